// The handle object of one connection: what the client's 32-bit handle names. The real work
// is done by the session's CExSession, created on the first connect.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include "platform/classlib/Object.h"

struct ConnectInfo;
struct ProxyInfo;
class CExSession;

class CSession : public CObject
{
public:
    CSession(HWND client, UINT message);
    ~CSession() override;

    uint32_t Handle() const { return handle_; }
    void SetHandle(uint32_t handle) { handle_ = handle; }
    HWND ClientWindow() const { return client_; }
    UINT MessageId() const { return message_; }
    uint16_t Flags() const { return flags_; }
    int ServerKind() const { return serverKind_; }

    // Opens the connection; 1 when it was started, 0 when it could not be.
    int Connect(const char* host, UINT port, const char* user, const char* password, uint16_t flags,
                const ProxyInfo* proxy, int serverKind, const ConnectInfo* info);
    // The client's disconnect: 1 when the close must wait (a notice is being handled), 0 when done.
    int CloseConnection();
    // The extra data given at connection (kept by address, as the caller owns it).
    void SetExtraData(const void* data, int length);
    const void* ExtraData() const { return extra_; }
    int ExtraLength() const { return extraLength_; }
    CExSession* GetExSession();
    CExSession* ExSession() const { return ex_.get(); }
    // True while session code is on the stack (a client notice or a blocking wait): the
    // session must not be deleted then.
    bool IsBusy() const;
    // The client released the handle while the session was busy: delete it once idle.
    void ReleaseWhenIdle();
    // Runs what was deferred (ScheduleSessionWork): the deletion, or a pending close.
    void RunDeferredWork();

    static const char* GetServerKindName(int serverKind);

    virtual void OnConnect(int success) {}
    virtual void OnReceive() {}
    virtual void OnSendData() {}
    virtual void OnClose() {}
    virtual int Send(const void* data, int length, CSession* sender);
    virtual void SetOption(int value);
    virtual BOOL CanClose();
    virtual void Close() {}
    virtual int SendDirect(const void* data, int length);
    virtual int IsConnect();
    virtual int GetConnectStatus();
    virtual int ReadRecvData(void* buffer, int size);

private:
    uint32_t handle_ = 0;
    bool released_ = false;
    HWND client_;
    UINT message_;
    std::unique_ptr<CExSession> ex_;
    uint16_t flags_ = 0;
    int serverKind_ = 0;
    std::string host_;
    UINT port_ = 0;
    std::string user_;
    std::string password_;
    const void* extra_ = nullptr;
    int extraLength_ = 0;
};
