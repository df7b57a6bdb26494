// The compressed answer 0x8001 as the page frame takes it: u16 type, two bytes not read,
// i32 compressed length, i32 inflated length, the zlib stream.
#pragma once
#include <cstdint>
#include <vector>
#include "shared/market/CommNotify.h"

constexpr uint16_t kCompressedAnswerType = 0x8001;

// The packet to work with. An answer that is not compressed is the record's own bytes; a
// compressed one is inflated into `buffer`, the record's packet, total and received length
// then describe the inflated bytes and `allocated` is set (the caller puts the record back).
// Null when the record holds no bytes, or when a compressed answer claims more than arrived,
// an inflated length at or above the frame limit, or does not inflate to its stated length
// (each logged; the answer is dropped).
const uint8_t* DecompressPacket(CommNotify& record, std::vector<uint8_t>& buffer, bool& allocated);
