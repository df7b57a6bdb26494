// Adjusting a stock's bars with its list of the ex-rights map.
#pragma once
#include "shared/market/BarRecord.h"
#include "shared/market/StockKey.h"

// Adjusts count bars of the stock in place: direction 1 (or 0x20000) forward, other non-zero
// values backward, with the price unit of the key's market. -1 when bars or key is null,
// the direction is 0 or there is no ex-rights map; else count (a stock without items keeps
// its bars).
int ApplyExRightsToBars(BarRecord* bars, int count, const StockKey* key, int direction);
