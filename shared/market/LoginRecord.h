// A login typed in by the user and handed to a connect in place of the stored site's.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct LoginRecord
{
    uint8_t callerOwn[6];  // the caller's own, not read here
    char userId[64];
    char password[64];
    uint16_t port;
    char host[128];
};
#pragma pack(pop)

static_assert(offsetof(LoginRecord, userId) == 6);
static_assert(offsetof(LoginRecord, password) == 70);
static_assert(offsetof(LoginRecord, port) == 134);
static_assert(offsetof(LoginRecord, host) == 136);
static_assert(sizeof(LoginRecord) == 264);
