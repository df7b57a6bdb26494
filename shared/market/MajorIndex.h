// Kind numbers of the main indices.
#pragma once
#include "shared/market/StockEntry.h"

// 96 for null or a key that is not an index of group 0x1; 40 for an index not in the table.
int GetMajorIndexKind(const StockKey* key);
// The key of a kind number; word 0xFFFF and an empty code for kinds outside 16 to 34.
void GetMajorIndexKey(int kind, CString& code, MarketType& word);
// The entry of the kind's key in the stock tables, or null (never the default entry).
StockEntry* FindMajorIndexEntry(int kind);
// The leading index of a market by a default-index number: 17 Shanghai's, any other
// number Shenzhen's; null when the tables lack it.
StockEntry* FindIndexByKind(int kind);
