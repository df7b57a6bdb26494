// The library-wide session manager behind the exports: opens, uses and closes sessions by
// their 32-bit handles, and keeps the last-error text (both in the SessionRegistry).
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <cstdint>
#include "platform/classlib/Object.h"

struct ConnectInfo;
struct ProxyInfo;
class CSession;

// Texts of the last error.
extern const char kErrorBadHandle[];     // "非法的通讯句柄"
extern const char kErrorDisconnected[];  // "连接断开"
extern const char kErrorGeneral[];       // "一般性错误"
extern const char kErrorNoMemory[];      // "内存不足"
extern const char kErrorNotAvailable[];  // a feature this library does not carry

class CommManager : public CObject
{
public:
    ~CommManager() override = default;  // the sessions are deleted by the library's exit

    virtual int CommInit(const char* profile, int unused);
    virtual int Connect(ConnectInfo* info, int useBrowser, const ProxyInfo* proxy, const void* extra,
                        int extraLength);
    virtual int CreateSession(ConnectInfo* info, int useBrowser, const ProxyInfo* proxy,
                              const void* extra, int extraLength);
    virtual int IsConnect(uint32_t handle);
    virtual int IsdllConnect() { return 1; }
    virtual int Disconnect(uint32_t handle);
    virtual int SendData(uint32_t handle, const void* data, int length);
    virtual int SendFile(uint32_t handle, int unused);
    virtual int GetLastError(char* buffer, int size);
    virtual int ReleaseSession(uint32_t handle);
    virtual int SetCommOptions(const char* text, HWND window, void* pointer, int code, int value);
    virtual int GetConnectStatus(uint32_t handle, int unused);

    // The live session of a handle, or null (sets no error).
    CSession* FindSession(uint32_t handle);
    // Deletes every session still open (the library is being unloaded).
    void ReleaseAll();
    // Answers an export whose feature the library does not carry: 0 with a last-error text.
    int NotAvailable();
};

CommManager& GetCommManager();
