// The run state of the library's back-tests: -1 no test running, 0 start pending or stop
// asked, 1 a test running. Read and written under its mutex; a lock that cannot be had within
// 3000 ms is logged, makes a comparison false and a setting do nothing.
#pragma once
#include <atomic>
#include <cstdint>
#include "platform/classlib/Mutex.h"

class ExchRunState {
public:
    static constexpr int32_t kIdle = -1;
    static constexpr int32_t kPending = 0;
    static constexpr int32_t kRunning = 1;

    bool Is(int32_t state);
    void Set(int32_t state);
    // The state, or kIdle when the lock cannot be had.
    int32_t Get();
    // The last state set, read without the lock: the run loops look before every bar, and a
    // kernel mutex there would cost more than the rules.
    bool Peek(int32_t state) const { return m_published.load(std::memory_order_acquire) == state; }

private:
    CMutex m_mutex;
    int32_t m_state = kIdle;
    std::atomic<int32_t> m_published{kIdle};
};

ExchRunState& GetExchRunState();
