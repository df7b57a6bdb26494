// Reading what a request carries, bounded by the bytes received: its stock keys, the parts
// of a composite packet, and the stocks of a sorted report answer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>
#include "shared/market/StockKey.h"

constexpr uint16_t kCompositeType = 0x8FFE;
constexpr size_t kMaxStocksKept = 4000;

// Up to count keys from +20, as many as the bytes hold; zero keys skipped.
std::vector<StockKey> RequestKeys(const uint8_t* packet, size_t length);
// The parts of a composite packet (count at +16, one 16-bit length per part from +18, then
// the parts): false, and no part, when the lengths do not fit; parts of length 0 or less
// are left out.
bool SplitComposite(const uint8_t* packet, size_t length, std::vector<std::pair<const uint8_t*, size_t>>& parts);
// The stocks of a sorted report answer, walked as its receivers walk it.
std::vector<StockKey> ReportAnswerKeys(const uint8_t* answer, size_t length);
