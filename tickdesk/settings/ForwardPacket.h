// The forwarding envelope (0x0406) in which the server edition's download window hands each
// packet it received on to a target server: the target's send password, the download
// operation and the received packet exactly as it came, then 8 zero bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint16_t kForwardPacketType = 0x0406;
constexpr size_t kForwardPacketExtra = 28;
// The communication library's frame limit: a larger envelope is not forwarded.
constexpr uint64_t kForwardFrameLimit = 0x7FFFFFFF;

// Empty when the envelope would exceed the frame limit or there is no packet.
std::vector<uint8_t> BuildForwardPacket(uint32_t password, uint16_t operation, const uint8_t* packet, size_t length);
