#include "tickdesk/info/InfoServiceAccount.h"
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
