// A lock for a few instructions' worth of work that is seldom contended (a data source's series
// converted by two readers at once): one atomic exchange where the thread library's mutex costs
// tens of nanoseconds a call, taken several times for every security a screening evaluates.
#pragma once
#include <atomic>
#include <thread>

class SpinLock {
public:
    void lock() {
        while (held_.exchange(true, std::memory_order_acquire))
            while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};
