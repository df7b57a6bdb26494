// A proxy as Communication.ini keeps it (264 bytes).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ProxyEntry
{
    char userId[64];
    char password[64];
    char host[128];
    int32_t port;
    int32_t type;
};
#pragma pack(pop)
static_assert(sizeof(ProxyEntry) == 264);
