// The working half of a session: its data socket, the send queue sent in pieces of at most
// 1024 bytes, one per writable event, the keep-alive answer, the deferred close, and every
// event reported to the client window as "VEL Comm Data" with a CommNotify.
//
// The stream protocol plugs in at three points (ExSessionProtocol.cpp):
//   OnBytesReceived  every block read from the socket goes through it;
//   PrepareOutgoing  every packet queued for a framed connection goes through it;
//   StartLoginStep   runs once the TCP connection stands.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <vector>
#include "commlib/ByteBuffer.h"
#include "shared/market/CommNotify.h"
#include "commlib/ProxyInfo.h"
#include "commlib/Session.h"
#include "platform/classlib/Mutex.h"
#include "shared/market/ConnectInfo.h"

class CDataSocket;
class ProxyHandshake;
class TunnelReader;
class SessionProtocol;

// Session flags (the ConnectInfo word at +340).
enum SessionFlag : uint16_t
{
    kFlagFirstPacket = 0x0001,
    kFlagDirectSend = 0x0002,
    kFlagMute = 0x0004,
    kFlagPullMode = 0x0010,
    kFlagPullFile = 0x0020,
    kFlagSendExtraFirst = 0x0040,
    kFlagAnonymous = 0x0200,
    kFlagCloseOnConnect = 0x0400,
    kFlagOwnLogin = 0x0800,
    kFlagLoginBit3 = 0x1000,
    kFlagNoCompress = 0x2000,
    kFlagInflate = 0x4000,
    kFlagRaw = 0x8000,
};

// Status word of the connection.
enum SessionStatus : int
{
    kStatusIdle = 0,
    kStatusConnected = 1,   // TCP up; proxy hand-shake or login running
    kStatusConnecting = 2,
    kStatusLoggedIn = 3,
};

constexpr int kSendPieceSize = 1024;
constexpr int kReadBlockSize = 102400;
constexpr int kSenderUnframed = 0x200;  // a sender value that queues bytes as they are
constexpr time_t kWouldBlockLimit = 20;  // seconds a link may stay unwritable
constexpr time_t kPollSilenceLimit = 200;  // seconds a polled server may stay silent

class CExSession : public CSession
{
public:
    CExSession(HWND client, UINT message, CSession* owner);
    ~CExSession() override;

    int Connect(const char* host, UINT port, const char* user, const char* password, uint16_t flags,
                const ProxyInfo* proxy, const ConnectInfo* info);

    void OnConnect(int success) override;
    void OnReceive() override;
    void OnSendData() override;
    void OnClose() override;
    // `sender` is null for the client's data, this session's owner for its own packets, or
    // kSenderUnframed (as a pointer value) for bytes that go out as they are.
    int Send(const void* data, int length, CSession* sender) override;
    void SetOption(int value) override;
    BOOL CanClose() override;
    void Close() override;
    int IsConnect() override;
    int GetConnectStatus() override { return status_; }
    int ReadRecvData(void* buffer, int size) override;

    int CloseConnection();
    // Sends the message to the status window (when open) and, unless muted, to the client.
    LRESULT NotifyClient(HWND client, UINT message, WPARAM wParam, LPARAM lParam);

    // Notices of the session's events, filled with the owner's handle and server kind.
    void NotifyConnecting();
    void NotifyFailed(int subKind, const char* text);
    LRESULT NotifyLoggedIn(const void* packet, int length);
    // Received (0x20) and sent (0x40) notices: to the client while logged in, else to the
    // status window only.
    void NotifyTransfer(int event, int subKind, int marker, int total, int done, const void* data);
    // The connected message of raw and pull-mode sessions (message id as wParam, lParam 0).
    void NotifyConnectedMessage();

    // Packets the session sends itself (login, keep-alive) go out framed like client data.
    int SendOwn(const void* data, int length) { return Send(data, length, owner_); }
    // Bytes sent as they are (proxy requests, unframed login forms).
    int SendUnframed(const void* data, int length);
    // Unframed bytes holding a secret: their send notices carry no data.
    int SendSecretUnframed(const void* data, int length);

    // Pull mode: the latest block replaces the receive buffer and is announced.
    void OnPullBlock(const uint8_t* block, int length);
    // Pull mode: a failure text ready for TavoReadRecvData.
    void AnnouncePullText(const char* text);
    // Flag 0x20: appends to the file the connection's extra data names.
    void AppendPullFile(const void* data, size_t length);

    // The HTTP tunnel: the connection stands; a block of answers arrived; a packet to send.
    void StartTunnel();
    void OnTunnelBlock(const uint8_t* block, int length);
    int SendThroughTunnel(const uint8_t* data, int length);

    // Ends a proxy hand-shake that has not been answered in time.
    void OnHandshakeTimeout();

    int Status() const { return status_; }
    void SetStatus(int status) { status_ = status; }
    uint16_t SessionFlags() const { return flags_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    const std::string& Host() const { return host_; }
    UINT Port() const { return port_; }
    const ConnectInfo& Info() const { return info_; }
    CSession* Owner() const { return owner_; }
    ProxyInfo* Proxy() const { return proxy_.get(); }
    void DropProxy() { proxy_.reset(); }
    CDataSocket* DataSocket() const { return socket_.get(); }
    ByteBuffer& ReceiveBuffer() { return receive_; }
    ByteBuffer& HttpBodyBuffer() { return httpBody_; }
    int CommDataOption() const { return commDataOption_; }
    bool PollFlag() const { return pollFlag_; }
    void SetPollFlag(bool on) { pollFlag_ = on; }
    time_t PollTime() const { return pollTime_; }
    void TouchPollTime() { pollTime_ = time(nullptr); }
    bool ClosePending() const { return closePending_; }
    bool ClosedByServer() const { return closedByServer_; }
    size_t QueuedItems() const;
    bool IsBusy() const { return busy_ > 0; }

    // Marks session code as on the stack (blocking waits that pump messages).
    class BusyScope
    {
    public:
        explicit BusyScope(CExSession* s) : s_(s)
        {
            if (s_)
                ++s_->busy_;
        }
        ~BusyScope()
        {
            if (s_)
                --s_->busy_;
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CExSession* s_;
    };

    // -- Protocol points (ExSessionProtocol.cpp) --
    // A block read from the socket in status 1 or 3.
    void OnBytesReceived(uint8_t* block, int length);
    // Fills `out` with the bytes to queue for a packet on a framed connection.
    void PrepareOutgoing(const uint8_t* data, int length, std::vector<uint8_t>& out);
    // The connection (and any proxy hand-shake) is ready.
    void StartLoginStep();

private:
    struct SendItem
    {
        std::shared_ptr<std::vector<uint8_t>> bytes;  // shared with notices in progress
        size_t sent = 0;
        bool secret = false;  // notices show no data
    };

    int SendKeepAlive();
    int Queue(std::vector<uint8_t> bytes, bool secret);
    // SOCKS and CONNECT: the first request once the TCP connection stands.
    void StartHandshake();
    void OnHandshakeBytes(const uint8_t* block, int length);
    void EndHandshake();
    void RefuseByProxy(const char* text);
    void StartHandshakeTimer();
    void StopHandshakeTimer();
    void DropQueue();
    void LinkBroken();
    void ReselectEvents();
    // Each closed notice is posted with a record of its own (see CommNotify.h).
    void PostClosedNotice();
    void RetireSocket();

    CSession* owner_;
    std::unique_ptr<CDataSocket> socket_;
    std::vector<std::unique_ptr<CDataSocket>> retired_;  // closed, deleted with the session
    bool sending_ = false;
    ByteBuffer receive_;
    ByteBuffer httpBody_;
    std::vector<uint8_t> readBlock_;
    int reentry_ = 0;   // client notices in progress
    int busy_ = 0;      // notices and blocking waits in progress
    bool closePending_ = false;
    bool closedByServer_ = false;
    int status_ = kStatusIdle;
    uint16_t flags_ = 0;
    std::string user_;
    std::string password_;
    std::string host_;
    UINT port_ = 0;
    std::unique_ptr<ProxyInfo> proxy_;
    std::unique_ptr<ProxyHandshake> handshake_;
    std::unique_ptr<TunnelReader> tunnel_;
    UINT_PTR handshakeTimer_ = 0;
    ConnectInfo info_ = {};
    int commDataOption_ = 0;
    bool wouldBlock_ = false;
    time_t wouldBlockSince_ = 0;
    time_t pollTime_ = 0;
    bool pollFlag_ = false;

    mutable CMutex queueLock_;  // the send queue, against sends made inside a notice
    std::deque<SendItem> queue_;

    // Framing, login exchange and compression of this session (SessionProtocol.h).
    SessionProtocol& Protocol();
    std::shared_ptr<SessionProtocol> protocol_;
};
