// The length of the market-class part of a quote record, by the market group of the word.
#pragma once
#include "shared/market/MarketType.h"

// base + the length for the group of the record's leading MarketType: 0x1000 112 (80 for
// index kinds: a category nibble set and a low nibble of 0 or 0xE), 0x2000 108, 0x4000 and
// 0x5000 104, 0x6000 92, 0x7000 48, 0x8000 24; 0 (not the base) for any other group or null.
int GetMarketSpecificPart(const void* record, int base);
// The same for a market word, base 0.
int QuoteSizeOf(MarketType word);
