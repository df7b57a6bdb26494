// A stock's current data in one 208-byte block, for the formula library's request for it.
#pragma once
#include <cstdint>
#include "shared/market/StockKey.h"

constexpr int kStockSnapshotSize = 208;

// The 52-byte stock entry at 0, the minute state at 52, the first 112 quote bytes at 76,
// earnings per share (double) at 188, circulating lots (double) at 196 and the market's
// minute points (16 bits) at 204. Null without a key, an open store or the stock's record.
// Valid until the next call.
const uint8_t* GetStockSnapshot(const StockKey* key);
