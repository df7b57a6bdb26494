// The compressed packet 0x8001: u16 type, u16 0, i32 compressed length C, i32 original length,
// C bytes of zlib data and one zero byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kCompressThreshold = 148;       // sessions compress packets longer than this
constexpr size_t kCompressedHeadSize = 12;
constexpr uint32_t kInflateLimit = 104857600;    // never inflate to the frame limit or more

// Fills `out` with the 0x8001 form of the packet and returns true when that form is shorter;
// false (send uncompressed) for packets under 50 bytes or data zlib cannot shrink.
bool DeflatePacket(const uint8_t* packet, size_t length, std::vector<uint8_t>& out);

enum class InflateResult { NotCompressed, Inflated, Bad };

// For a 0x8001 packet, `out` receives the original bytes (Inflated). A 0x8001 packet whose
// lengths do not fit what arrived or whose data does not inflate to the stated length is Bad
// (the sessions hand such a packet on as it came); anything else is NotCompressed. `out` is
// changed only on Inflated.
InflateResult InflatePacket(const uint8_t* packet, size_t length, std::vector<uint8_t>& out);
