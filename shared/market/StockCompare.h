// Whether two keys name the same security.
#pragma once
#include "shared/market/StockKey.h"

// Same market word and the same code, letter case aside; false when either is null.
bool IsSameStock(const StockKey* a, const StockKey* b);
