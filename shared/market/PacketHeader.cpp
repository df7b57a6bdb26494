#include "shared/market/PacketHeader.h"
#include <cstddef>
#include <cstring>
#include "shared/market/RequestSequence.h"
#include "shared/market/Channels.h"

namespace {

// Bytes up to the first key of a list request's data.
constexpr uint32_t kMinRoutedLength = kPacketHeaderSize + sizeof(StockKey);
constexpr uint32_t kMinHeadLength = 16;

uint16_t ReadU16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

}  // namespace

int GetPacketChannel(const void* packet, uint32_t length)
{
    if (packet == nullptr || length < kMinHeadLength)
        return -1;
    const auto* bytes = static_cast<const uint8_t*>(packet);
    const uint8_t channelByte = bytes[offsetof(PacketHeader, channel)];
    if ((channelByte & ~PacketHeader::kFlagBits) != 0) {
        // A number outside the six channels names no channel.
        const int number = static_cast<int8_t>(channelByte) >> 2;
        return number >= 1 && number <= kChannelCount ? number : -1;
    }
    if (ReadU16(bytes) == kCompositeRequestType || length < kMinRoutedLength)
        return -1;
    StockKey key;
    std::memcpy(&key, bytes + offsetof(PacketHeader, key), sizeof(key));
    if (key.type == 0)
        std::memcpy(&key, bytes + kPacketHeaderSize, sizeof(key));
    return GetMarketChannel(&key);
}

void SetPacketChannel(void* packet, uint32_t length, int serverKind)
{
    if (packet == nullptr || length < kMinRoutedLength)
        return;
    auto* channelByte = static_cast<uint8_t*>(packet) + offsetof(PacketHeader, channel);
    const int number = ServerKindToChannel(serverKind);
    *channelByte = static_cast<uint8_t>((number << 2) | (*channelByte & PacketHeader::kFlagBits));
}
