#include "shared/market/FileRequest.h"
#include <cstring>
#include "shared/market/DownloadStamps.h"
#include "shared/market/PathParts.h"
#include "shared/market/ProgramFolders.h"

namespace {

constexpr int kStampAt = 20;
constexpr int kStampFlagAt = 32;

void PutStamp(uint8_t* packet, const char* path)
{
    CString local(path);
    if (PathFolderLength(path) == 0)
        local = GetFolderPath(kFolderSetting) + local;  // synchronised files live in Setting
    if (const auto stamp = ReadDownloadStamp(local))
        std::memcpy(packet + kStampAt, stamp->data(), stamp->size());
    // The flag says "compare my stamp", found or not: a zero stamp matches nothing the server
    // holds, so a file never received is sent; only a forced request leaves it clear.
    const int32_t one = 1;
    std::memcpy(packet + kStampFlagAt, &one, 4);
}

}  // namespace

uint8_t* BuildFileRequest(const char* path, uint8_t sequence, int16_t* length, bool noStamp, int32_t stampOverride)
{
    if (path == nullptr || path[0] == '\0')
        return nullptr;
    const char* name = path + PathFolderLength(path);
    if (name[0] == '\0')
        return nullptr;
    auto* packet = new uint8_t[kFileRequestLength]();
    std::memcpy(packet, &kFileRequestType, 2);
    packet[2] = sequence;
    const int16_t units = 51;
    std::memcpy(packet + 16, &units, 2);
    if (!noStamp)
        PutStamp(packet, path);
    if (stampOverride != 0)
        std::memcpy(packet + kStampAt, &stampOverride, 4);
    std::strncpy(reinterpret_cast<char*>(packet + 228), name, 191);
    if (length != nullptr)
        *length = kFileRequestLength;
    return packet;
}

uint8_t* BuildFileRequest(const char* path, uint8_t sequence, int16_t* length, int32_t stampOverride)
{
    return BuildFileRequest(path, sequence, length, false, stampOverride);
}
