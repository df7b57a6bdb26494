#include "shared/market/PacketHeader.h"
#include <cstddef>
#include <cstring>
#include "shared/market/Channels.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"

namespace {

// Bytes up to the first key of a list request's data.
constexpr uint32_t kMinRoutedLength = kPacketHeaderSize + sizeof(StockKey);
constexpr uint32_t kMinHeadLength = 16;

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
    StockKey key = ValueAt<StockKey>(bytes, offsetof(PacketHeader, key));
    if (key.type == 0)
        key = ValueAt<StockKey>(bytes, kPacketHeaderSize);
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
