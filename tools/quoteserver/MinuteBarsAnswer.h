// The K-line answer (0x0402) to a five-minute-based request (kind 48): the newest
// count x multiplier five-minute bars before the start offset, as they are filed. The chart
// builds its 15-, 30-, 60- and 180-minute bars from them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/BarRecord.h"

// Empty for a request too short for its period block, of another kind or multiplier (1, 3, 6,
// 12, 36), or when no bar lies before the start offset. fiveMinutes: the security's file,
// oldest first.
std::vector<uint8_t> BuildMinuteBarsAnswer(const uint8_t* request, size_t length,
                                           const std::vector<BarRecord>& fiveMinutes);
