// The demo market's current finance items of a share or fund, made up from its code so that the
// program's file and the loopback server's answers agree: earnings per share (11195),
// circulating A shares in 10,000s (11157) and the total shares (11151) of which they are 80%.
#pragma once
#include "shared/market/FinanceFile.h"
#include "shared/market/StockKey.h"

// Items 1 to 39 in file order into kFinanceItemCount floats.
void DemoFinanceItems(const StockKey& key, float* items);
