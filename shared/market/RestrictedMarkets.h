// The user's restricted-market set: markets whose stocks the user may not see. Filled from
// the settings block a server sends after login; read by the market loaders on any thread.
#pragma once
#include "shared/market/MarketType.h"

// 1 when the word's key is in the set: the word printed as lower-case hexadecimal digits,
// read back as a decimal number (reading stops at the first non-digit), as a 16-bit key.
int IsListedMarketType(MarketType word);
void AddRestrictedMarket(int key);
void ClearRestrictedMarkets();
