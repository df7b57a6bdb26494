// The head that every local answer copies from its request, and the room check of the
// request handlers.
#pragma once
#include <cstdint>

constexpr int kAnswerHeaderSize = 16;

// type, sequence byte, a zero channel byte, the request id and the StockKey at 8; all 16
// bytes zero without a request.
void CopyAnswerHeader(uint8_t* answer, const void* request);
// Whether the request shows room for needed bytes of body: 0 without a packet; the type
// matches when type is 0 or equals the packet's; a positive count needs count x 8 of at
// least needed (unsigned 16-bit compare), a negative one a magnitude of at least needed.
int RequestHasData(const void* packet, int needed, uint16_t type);
// The signed count at offset 16 of a packet head.
int16_t PacketCount(const void* packet);
uint16_t PacketType(const void* packet);
