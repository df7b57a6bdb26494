// The stocks of the user's self-selected block, asked by the report rows that mark them.
#pragma once
#include "shared/market/StockKey.h"

// Rebuilds the set from the self-selected block ("自选板块" when no name is set).
void LoadSelfSelectedCodeMap();
// How many stocks are held (a start-up check reads it; nothing is loaded).
int CountSelfSelectedCodes();
// Whether a stock of that 6-character code is held, whatever its market.
bool IsSelfSelectedCode(const char* code);
// Whether exactly that stock (market and code) is held.
bool IsSelfSelectedStock(const StockKey& key);
