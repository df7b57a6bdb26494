/*
 * Builds the head of a local answer from its request and reads the count and type fields that the
 * room check relies on.
 */
#include "datastore/AnswerHeader.h"
#include <cstddef>
#include <cstring>
#include "shared/market/PacketBytes.h"
#include "shared/market/PacketHeader.h"

void CopyAnswerHeader(uint8_t* answer, const void* request)
{
    std::memset(answer, 0, kAnswerHeaderSize);
    if (request == nullptr)
        return;
    std::memcpy(answer, request, kAnswerHeaderSize);
    answer[offsetof(PacketHeader, channel)] = 0;
}

int16_t PacketCount(const void* packet)
{
    return ValueAt<int16_t>(packet, offsetof(PacketHeader, count));
}

uint16_t PacketType(const void* packet)
{
    return ValueAt<uint16_t>(packet, offsetof(PacketHeader, type));
}

int RequestHasData(const void* packet, int needed, uint16_t type)
{
    if (packet == nullptr)
        return 0;
    if (type != 0 && type != PacketType(packet))
        return 0;
    const int count = PacketCount(packet);
    // With needed at 100, a count of 13 gives 104 and passes, while 12 gives 96 and is refused.
    if (count > 0)
        return static_cast<uint16_t>(count * 8) >= static_cast<uint16_t>(needed) ? 1 : 0;
    if (count == 0)
        return 1;
    // A negative count states bytes directly: -100 has room for 100 but not for 101.
    return -count >= needed ? 1 : 0;
}
