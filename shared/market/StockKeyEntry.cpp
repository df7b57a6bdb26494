// The StockKey helpers that work with a StockEntry.
#include <cstring>
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockKeyEntry.h"
#include "shared/market/StockKey.h"

int StockKey::CompareWithEntry(const StockEntry& entry) const
{
    const int c = std::memcmp(this, &entry.key, sizeof(StockKey));  // memcmp compares unsigned bytes
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int StockKey::CompareWithEntryOrNull(const StockEntry* entry) const
{
    return entry != nullptr ? CompareWithEntry(*entry) : 0;
}

void StockKey::SetFromEntry(const StockEntry* entry)
{
    if (entry != nullptr)
        *this = entry->key;
    else
        Clear();
}

StockEntry* FindStockOrDefaultEntry(const StockKey* key) { return FindStock(key, true); }
