#include "tickdesk/globals/GlobalReleases.h"

GlobalReleases& GlobalReleases::Instance()
{
    // Never destroyed: releases registered from other files' initialisers must find it.
    static GlobalReleases* const instance = new GlobalReleases;
    return *instance;
}

void GlobalReleases::Register(const char* name, Release release)
{
    if (release == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_pending.push_back(Entry{name != nullptr ? name : "", release});
    m_registered.push_back(m_pending.back().name);
}

void GlobalReleases::RunAll()
{
    for (;;) {
        Entry entry;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_pending.empty())
                return;
            entry = m_pending.back();
            m_pending.pop_back();
            m_ran.push_back(entry.name);
        }
        // Outside the lock: a release may register or run others.
        entry.release();
    }
}

std::vector<std::string> GlobalReleases::RunLog() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ran;
}

std::vector<std::string> GlobalReleases::Pending() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> names;
    for (const Entry& entry : m_pending)
        names.push_back(entry.name);
    return names;
}

std::vector<std::string> GlobalReleases::Registered() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_registered;
}
