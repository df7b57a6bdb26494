// One channel's link: its connection parameters and session handle, and the library binder
// through which every call to the communication library goes.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "shared/market/CommLibrary.h"
#include "shared/market/CommNotify.h"
#include "shared/market/ConnectInfo.h"

class CommConnection
{
public:
    // Creates the binder (which loads the library when needed); the parameters are zero.
    CommConnection();
    // Drops the session and releases the binder.
    ~CommConnection();
    CommConnection(const CommConnection&) = delete;
    CommConnection& operator=(const CommConnection&) = delete;

    int CommInit(const char* text);
    int Connect();
    int IsConnected();
    int GetConnectStatus(int value);
    // Drops the session; the handle is 0 afterwards. The library's result.
    int Disconnect();
    int SendData(const void* data, int length);
    // Lets the library release its session object at once; the handle is 0 afterwards.
    int ReleaseSession(int value);
    // Identity probe first, then the library's options call with the parameters.
    int SetCommOptions(int code, HWND window);
    void SetExtraData(const void* data, int16_t length, uint32_t value);

    bool HasSession() const { return session_ != 0; }
    bool IsSession(uint32_t handle) const { return session_ == handle; }
    bool IsNotifyFor(const CommNotify* notify) const { return notify && notify->session == session_; }

    uint32_t SessionHandle() const { return session_; }
    void SetSessionHandle(uint32_t handle) { session_ = handle; }
    ConnectInfo& Info() { return info_; }
    const ConnectInfo& Info() const { return info_; }
    CommLibrary* Library() { return library_.get(); }
    uint32_t ExtraValue() const { return extraValue_; }

private:
    uint32_t session_ = 0;
    std::unique_ptr<CommLibrary> library_;
    ConnectInfo info_ = {};
    int16_t extraLength_ = 0;
    std::vector<uint8_t> extra_;
    uint32_t extraValue_ = 0;
};
