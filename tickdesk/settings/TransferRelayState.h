// The state of one transfer relay apart from its window: the queue of request packets the page
// frame hands over (from the application thread) and the relay's thread sends, the login copied
// from the main program's live connection, and the watchdog that cuts a relay whose server fell
// silent after answering its 0x1905 mark.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "shared/market/LoginRecord.h"

constexpr uint16_t kRelayMarkType = 0x1905;
constexpr int kRelayMarkLength = 4;
// Seconds of silence after which an armed watchdog cuts the relay.
constexpr int64_t kRelaySilenceLimit = 120;

class TransferRelayState {
public:
    TransferRelayState() = default;
    ~TransferRelayState();
    TransferRelayState(const TransferRelayState&) = delete;
    TransferRelayState& operator=(const TransferRelayState&) = delete;

    // Copies the packet into the queue; an empty packet is not queued. Any thread.
    bool Queue(const void* data, int length, uint16_t option);
    uint16_t Option() const;
    size_t QueuedCount() const;

    // Logged in: every queued packet is sent in order and removed, then the 4-byte mark.
    // The queue is taken out under the lock and sent outside it.
    void FlushOnLogin(const std::function<void(const uint8_t*, int)>& send);

    // Data arrived at `now` (seconds). A complete 4-byte 0x1905 packet arms the watchdog.
    void OnData(int64_t now, const uint8_t* packet, int length, bool complete);
    bool WatchdogArmed() const { return m_watchdogArmed; }
    // True (and the watchdog disarmed) when armed and the limit of silence has passed.
    bool WatchdogCuts(int64_t now);
    void Disarm() { m_watchdogArmed = false; }

    bool LoggedIn() const { return m_loggedIn; }
    void SetLoggedIn(bool on) { m_loggedIn = on; }

    // The main connection's site; the password stays in memory only, wiped when replaced.
    // Set on the application thread, read on the relay's: all four under the lock.
    void SetLogin(const char* host, uint16_t port, const char* user, const char* password);
    // A copy, for the caller to wipe when done.
    LoginRecord Login() const;
    // "%s:%i", the address trimmed on both sides.
    std::string Caption() const;
    // An address and a port above 0.
    bool CanConnect() const;
    void WipeLogin();

    static bool IsRelayMark(const uint8_t* packet, int length);

private:
    std::string CaptionLocked() const;
    void WipeLoginLocked();

    mutable std::mutex m_lock;
    std::vector<std::vector<uint8_t>> m_queue;
    uint16_t m_option = 0;
    LoginRecord m_login{};
    int64_t m_lastData = 0;
    bool m_watchdogArmed = false;
    bool m_loggedIn = false;
};
