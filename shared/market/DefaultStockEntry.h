// The fallback entry of the lookups and the hook through which the display side fills it.
#pragma once
#include "shared/market/StockEntry.h"

// Installed by the real-time data table: copies the stock the user is looking at over entry.
using StockLookupHook = void (*)(StockEntry* entry, int reserved);
void SetStockLookupHook(StockLookupHook hook);
StockLookupHook GetStockLookupHook();
// The pointer-sized global beside the hook, whose address the formula library is handed (entry
// 10 of the shared formula objects); the library reads what it holds. Nothing fills it yet.
void** GetStockLookupSlot();

// One process-wide entry (0x1101 "600000", all else zero), made at first use and never freed.
// Each time it is handed out the hook, when installed, is called with it and 0.
StockEntry* GetDefaultStockEntry();
