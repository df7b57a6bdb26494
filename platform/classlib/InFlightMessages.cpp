#include "platform/classlib/InFlightMessages.h"

CInFlightMessages& CInFlightMessages::Instance()
{
    // Never destroyed: workers may still send while the process ends.
    static CInFlightMessages* const instance = new CInFlightMessages;
    return *instance;
}

bool CInFlightMessages::Same(const Message& a, const Message& b)
{
    return a.hWnd == b.hWnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

void CInFlightMessages::DropOldestPosted()
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->posted) {
            m_entries.erase(it);
            --m_posted;
            return;
        }
    }
}

uint64_t CInFlightMessages::Enter(const Message& message, bool posted)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (posted) {
        if (m_posted >= kMaxPosted)
            DropOldestPosted();
        ++m_posted;
    }
    const uint64_t token = m_nextToken++;
    m_entries.push_back(Entry{message, posted, token});
    return token;
}

void CInFlightMessages::Leave(uint64_t token)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->token == token) {
            if (it->posted)
                --m_posted;
            m_entries.erase(it);
            return;
        }
    }
}

bool CInFlightMessages::Check(const Message& message)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto posted = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!Same(it->message, message))
            continue;
        if (!it->posted)
            return true;
        if (posted == m_entries.end())
            posted = it;
    }
    if (posted == m_entries.end())
        return false;
    m_entries.erase(posted);
    --m_posted;
    return true;
}

std::size_t CInFlightMessages::Count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.size();
}
