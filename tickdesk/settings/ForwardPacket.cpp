#include "tickdesk/settings/ForwardPacket.h"
#include <cstring>

std::vector<uint8_t> BuildForwardPacket(uint32_t password, uint16_t operation, const uint8_t* packet, size_t length)
{
    // The sum in 64 bits: a length near the limit must not wrap to a small envelope.
    const uint64_t total = static_cast<uint64_t>(length) + kForwardPacketExtra;
    if (packet == nullptr || length == 0 || total > kForwardFrameLimit) return {};
    std::vector<uint8_t> out(static_cast<size_t>(total), 0);
    const uint16_t type = kForwardPacketType;
    std::memcpy(out.data(), &type, 2);
    std::memcpy(out.data() + 4, &password, 4);
    std::memcpy(out.data() + 18, &operation, 2);
    std::memcpy(out.data() + 20, packet, length);
    return out;
}
