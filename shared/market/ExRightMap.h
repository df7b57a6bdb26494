// The process-wide ex-rights lists of the stocks, keyed by the six-character code, and the
// adjustment of a stock's bars with its list.
#pragma once
#include "shared/market/BarRecord.h"
#include "shared/market/ExRightItem.h"
#include "shared/market/StockKey.h"

// Replaces the stock's list (items oldest first).
void SetExRightList(const StockKey* key, const ExRightList& items);
// A copy of the stock's list; empty when it has none or the key is null.
ExRightList GetExRightList(const StockKey* key);
// Frees every list.
void FreeExRightMap();
// Adjusts count bars of the stock in place: direction 1 (or 0x20000) forward, other non-zero
// values backward, with the price unit of the key's market. -1 when bars or key is null,
// the direction is 0 or the stock has no list; else count.
int ApplyExRightsToBars(BarRecord* bars, int count, const StockKey* key, int direction);
