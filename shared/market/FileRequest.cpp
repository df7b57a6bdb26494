#include "shared/market/FileRequest.h"
#include <cstring>

uint8_t* BuildFileRequest(const char* path, uint8_t sequence, int16_t* length, int32_t stampOverride)
{
    if (path == nullptr || path[0] == '\0')
        return nullptr;
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    if (name[0] == '\0')
        return nullptr;
    auto* packet = new uint8_t[kFileRequestLength]();
    std::memcpy(packet, &kFileRequestType, 2);
    packet[2] = sequence;
    const int16_t units = 51;
    std::memcpy(packet + 16, &units, 2);
    if (stampOverride != 0)
        std::memcpy(packet + 20, &stampOverride, 4);
    std::strncpy(reinterpret_cast<char*>(packet + 228), name, 191);
    if (length != nullptr)
        *length = kFileRequestLength;
    return packet;
}
