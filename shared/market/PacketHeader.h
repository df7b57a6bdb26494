// The 20-byte head of every request and answer, and the channel a packet travels on.
#pragma once
#include <cstdint>
#include "shared/market/StockKey.h"

#pragma pack(push, 1)
struct PacketHeader {
    uint16_t type;        // request or answer type
    uint8_t sequence;     // request sequence byte
    uint8_t channel;      // bits 2-7 channel number, bits 0-1 a flag field every writer keeps
    uint32_t tag;         // requester tag
    StockKey key;         // first security, or all zero
    int16_t count;        // StockKey entries from offset 20 in list requests, else type-specific
    uint16_t extra;       // type-specific

    int GetChannelNumber() const { return channel >> 2; }
    int GetFlags() const { return channel & kFlagBits; }
    // Writes the channel number and keeps the flag field.
    void SetChannelNumber(int number) { channel = static_cast<uint8_t>(((number & 0x3F) << 2) | GetFlags()); }

    static constexpr uint8_t kFlagBits = 0x03;
};
#pragma pack(pop)
static_assert(sizeof(PacketHeader) == 20, "PacketHeader is 20 bytes");

constexpr uint32_t kPacketHeaderSize = sizeof(PacketHeader);
// Pushed data the server sends unasked.
constexpr bool IsPushedPacketType(uint16_t type) { return type >= 0x0A00 && type <= 0x0AFF; }

// The channel of a packet: the explicit channel bits, else the market of its first security;
// -1 when it has none or is too short to tell.
int GetPacketChannel(const void* packet, uint32_t length);
// Writes the channel of a server kind into the channel byte (flag field kept; an unknown
// kind clears the channel bits). Packets shorter than 28 bytes stay untouched.
void SetPacketChannel(void* packet, uint32_t length, int serverKind);
