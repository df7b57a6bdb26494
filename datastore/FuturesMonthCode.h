// The short month code of a futures contract ("cu1105" -> "cu05"), under which the store and
// the data maintenance files name a contract's bars.
#pragma once
#include "shared/market/StockKey.h"

// 1 with out set to the key carrying the short code (its unused code bytes zero), else 0:
// only futures keys whose six code bytes are not all letters are shortened.
int GetFuturesMonthCode(const StockKey& in, StockKey& out);
