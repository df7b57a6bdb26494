#include "tickdesk/info/InfoServiceAccount.h"
#include <atomic>
#include <cstring>

InfoServiceAccount& GetInfoServiceAccount()
{
    static InfoServiceAccount account;
    return account;
}

CString GetInfoServiceUser()
{
    const InfoServiceAccount& a = GetInfoServiceAccount();
    return CString(a.user, static_cast<int>(strnlen(a.user, sizeof a.user - 1)));
}

namespace {
std::atomic<int32_t> g_lastNotified{0};
}

int32_t GetLastNotifiedInfoId() { return g_lastNotified; }
void SetLastNotifiedInfoId(int32_t id) { g_lastNotified = id; }
