// One connection channel of a communication data manager: its state, its connection and the
// 1000 ms window timer that reconnects a dropped link and probes a live one.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include "platform/classlib/String.h"
#include "shared/market/CommConnection.h"
#include "shared/market/LoginRecord.h"

class CommDataManager;

constexpr uint16_t kNoPrerequisite = 0xFFFF;
constexpr UINT kChannelTimerMs = 1000;

class CommThreadData
{
public:
    // With a window and a server kind the connection is created; the timer starts when the
    // manager serves the application thread and its timers are enabled.
    CommThreadData(uint16_t channel, HWND owner, uint32_t serverKind, uint16_t prerequisite,
                   const LoginRecord* login, CommDataManager* manager);
    // Stops the timer and deletes the connection.
    virtual ~CommThreadData();
    CommThreadData(const CommThreadData&) = delete;
    CommThreadData& operator=(const CommThreadData&) = delete;

    // 1 at once when the connection exists, 0 without a window; else creates and fills it
    // (see the constructor) and answers whether the current site could be loaded.
    int CreateConnection(const LoginRecord* login);
    // Starts (on) or stops the window timer; returns the timer id.
    UINT_PTR SetTimerActive(int on);
    // Stops the timer; the channel keeps its connection.
    virtual void Stop();

    // The window-timer callback; the event id is the channel's own address.
    static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
    // One timer tick (what the callback does), for callers that drive the timer themselves.
    void OnTimerTick();

    uint16_t Channel() const { return channel_; }
    uint32_t ServerKind() const { return serverKind_; }
    HWND OwnerWindow() const { return owner_; }
    CommConnection* Connection() { return connection_.get(); }
    CommDataManager* Manager() const { return manager_; }
    UINT_PTR TimerId() const { return timerId_; }
    int Countdown() const { return countdown_; }
    bool FirstAttempt() const { return firstAttempt_ != 0; }
    bool AwaitingStart() const { return awaitingStart_ != 0; }
    bool SiteListStarted() const { return siteListStarted_ != 0; }
    const CString& CurrentSiteName() const { return currentSiteName_; }
    uint16_t ServedKinds() const { return servedKinds_; }

    void SetAwaitingStart(bool on) { awaitingStart_ = on ? 1 : 0; }
    void SetCountdown(int ticks) { countdown_ = static_cast<int8_t>(ticks); }
    void SetSiteListStarted(bool on) { siteListStarted_ = on ? 1 : 0; }
    void SetCurrentSiteName(const char* name) { currentSiteName_ = name; }
    void SetServedKinds(uint16_t bits) { servedKinds_ = bits; }
    // Shown by the status text while the link is down; empty shows "断开".
    void SetFailureText(const char* text) { failureText_ = text; }
    const CString& FailureText() const { return failureText_; }
    // The connection without its object (after a failed library init).
    void DeleteConnection() { connection_.reset(); }

    // The prerequisite channel of the process-wide manager exists and is not connected.
    bool PrerequisiteDown() const;

private:
    void Tick();
    bool IsProcessWide() const;
    void ShowLink(int on) const;
    void ChooseFirstSite();
    void WalkToNextSite();
    // Connects afresh; a session left from a failed attempt is released first.
    void Reconnect(int countdown);

    HWND owner_ = nullptr;
    uint16_t channel_ = 0;
    uint32_t serverKind_ = 0;
    uint16_t prerequisite_ = kNoPrerequisite;
    uint8_t firstAttempt_ = 1;
    uint8_t awaitingStart_ = 1;
    std::unique_ptr<CommConnection> connection_;
    UINT_PTR timerId_ = 0;
    CString currentSiteName_;
    uint8_t siteListStarted_ = 0;
    int8_t countdown_ = 0;
    CommDataManager* manager_ = nullptr;
    CString failureText_;
    uint16_t servedKinds_ = 0;
};
