// The user's restricted-market set: markets whose stocks the user may not see. Filled from
// the settings block a server sends after login; read by the market loaders on any thread.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "shared/market/MarketType.h"

using MarketKeyMap = std::map<uint16_t, void*>;

// 1 when the word's key is in the set: the word printed as lower-case hexadecimal digits,
// read back as a decimal number (reading stops at the first non-digit), as a 16-bit key.
int IsListedMarketType(MarketType word);
void AddRestrictedMarket(int key);
void ClearRestrictedMarkets();
// The whole set at once: a reader sees the old set or the new one, never a mix.
void ReplaceRestrictedMarkets(const std::vector<int>& keys);
// The pointer stored under key, storing pointer first when the key is absent.
void* FindOrAddMapEntry(MarketKeyMap& map, uint16_t key, void* pointer);
