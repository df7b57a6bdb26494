// The stock that a page view showed last, whichever page it was: an inserted content opens it.
#pragma once
#include "shared/market/StockKey.h"

// Null before any page showed a stock.
const StockKey* LastShownStockKey();
void NoteLastShownStock(const StockKey& key);
