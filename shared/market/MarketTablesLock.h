// The one reader-writer lock of the stock tables. Guards nest on a thread: a thread that
// holds the lock (either way) passes further guards without waiting.
#pragma once

class MarketTablesLock {
public:
    class ReadGuard {
    public:
        ReadGuard();
        ~ReadGuard();
        ReadGuard(const ReadGuard&) = delete;
        ReadGuard& operator=(const ReadGuard&) = delete;

    private:
        bool m_locked;
    };

    // A thread that holds only a read guard cannot take a write guard (it would wait for
    // itself): such a guard returns at once and IsHeld() tells it.
    class WriteGuard {
    public:
        WriteGuard();
        ~WriteGuard();
        WriteGuard(const WriteGuard&) = delete;
        WriteGuard& operator=(const WriteGuard&) = delete;
        bool IsHeld() const { return m_held; }

    private:
        bool m_locked;
        bool m_held;
    };
};
