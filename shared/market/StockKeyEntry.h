// Lookups of a key with the default entry standing in for an unknown stock.
#pragma once
#include "shared/market/StockKey.h"

class StockEntry;

// FindStock with the fallback: the default entry for an unknown stock.
StockEntry* FindStockOrDefaultEntry(const StockKey* key);
