#include "shared/market/MarketTablesLock.h"
#include <shared_mutex>

namespace {
std::shared_mutex& TablesMutex()
{
    static std::shared_mutex* mutex = new std::shared_mutex;  // lives until the process ends
    return *mutex;
}

enum class Held { none, read, write };
thread_local Held t_held = Held::none;
thread_local int t_depth = 0;
}  // namespace

MarketTablesLock::ReadGuard::ReadGuard() : m_locked(t_depth == 0)
{
    if (m_locked) {
        TablesMutex().lock_shared();
        t_held = Held::read;
    }
    ++t_depth;
}

MarketTablesLock::ReadGuard::~ReadGuard()
{
    --t_depth;
    if (m_locked) {
        t_held = Held::none;
        TablesMutex().unlock_shared();
    }
}

MarketTablesLock::WriteGuard::WriteGuard() : m_locked(t_depth == 0), m_held(true)
{
    if (m_locked) {
        TablesMutex().lock();
        t_held = Held::write;
    } else if (t_held == Held::read) {
        m_held = false;
    }
    ++t_depth;
}

MarketTablesLock::WriteGuard::~WriteGuard()
{
    --t_depth;
    if (m_locked) {
        t_held = Held::none;
        TablesMutex().unlock();
    }
}
