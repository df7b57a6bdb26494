#include "tickdesk/frame/RelaySessions.h"
#include <map>
#include <mutex>

namespace {

std::mutex& SessionLock()
{
    static std::mutex lock;
    return lock;
}

std::map<uint32_t, int>& Sessions()
{
    static std::map<uint32_t, int> sessions;
    return sessions;
}

}  // namespace

void RegisterRelaySession(uint32_t session, int kind)
{
    if (session == 0 || kind < 1 || kind > 6)
        return;
    std::lock_guard<std::mutex> hold(SessionLock());
    Sessions()[session] = kind;
}

void ForgetRelaySession(uint32_t session)
{
    std::lock_guard<std::mutex> hold(SessionLock());
    Sessions().erase(session);
}

int FindRelaySessionKind(uint32_t session)
{
    if (session == 0)
        return 0;
    std::lock_guard<std::mutex> hold(SessionLock());
    auto found = Sessions().find(session);
    return found != Sessions().end() ? found->second : 0;
}
