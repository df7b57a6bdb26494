/*
 * Keeps one state value under a mutex and publishes a copy of it for readers that do not lock.
 */
#include "formulaui/backtest/ExchRunState.h"
#include "formulaui/backtest/ExchLog.h"
#include "platform/classlib/SingleLock.h"

namespace {
constexpr DWORD kLockWait = 3000;
}

bool ExchRunState::Is(int32_t state) {
    CSingleLock lock(&m_mutex);
    if (!lock.Lock(kLockWait)) {
        LogExchError("%s", "加锁失败");
        return false;
    }
    return m_state == state;
}

void ExchRunState::Set(int32_t state) {
    CSingleLock lock(&m_mutex);
    if (!lock.Lock(kLockWait)) {
        LogExchError("%s", "加锁失败");
        return;
    }
    m_state = state;
    // Stored while the lock is still held, so two setters cannot leave the published copy
    // different from m_state.
    m_published.store(state, std::memory_order_release);
}

int32_t ExchRunState::Get() {
    CSingleLock lock(&m_mutex);
    if (!lock.Lock(kLockWait)) {
        LogExchError("%s", "加锁失败");
        // Callers cannot tell this answer from a truly idle state.
        return kIdle;
    }
    return m_state;
}

ExchRunState& GetExchRunState() {
    static ExchRunState state;
    return state;
}
