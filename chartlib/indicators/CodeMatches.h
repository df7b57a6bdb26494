// The last selection's matches by stock, which the charts' data source shows as screening
// tips. Keyed by the whole StockKey: 000001 of Shanghai and of Shenzhen are two stocks.
#pragma once
#include <vector>
#include "chartlib/indicators/CalcMatch.h"
#include "shared/market/StockKey.h"

// Appends copies of the matches to the stock's list (an existing list is kept, never replaced).
void AddCodeMatches(const StockKey& key, const std::vector<CalcMatch>& matches);
// The stock's list, or null; valid until the next selection clears the map.
const std::vector<CalcMatch>* FindCodeMatches(const StockKey& key);
// Frees every list; deleteMap also drops the map itself.
void ClearCodeMatches(bool deleteMap);
int CodeMatchCount();
