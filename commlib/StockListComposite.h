// The requests VelDelphiConnect builds for a list of securities, wrapped in one composite.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/market/StockKey.h"

// The stock-list request: type, n at +16, the keys from +20, eight zero bytes after them.
std::vector<uint8_t> BuildStockListRequest(uint16_t type, const StockKey* keys, size_t n);
// Each security once, in first-seen order (market word equal, codes equal ignoring case).
std::vector<StockKey> DistinctKeys(const StockKey* keys, size_t n);
// The composite of type 0x8FFE around the requests; false when a length does not fit 16 bits.
bool BuildCompositeRequest(const std::vector<std::vector<uint8_t>>& requests, std::vector<uint8_t>& out);
// 0x0201 (with its 0x0A01 companion of distinct keys) or 0x0A03; false when not buildable.
bool BuildStockListComposite(uint16_t type, const StockKey* keys, size_t n, std::vector<uint8_t>& out);
