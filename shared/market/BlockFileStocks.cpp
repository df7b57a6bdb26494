/*
 * Delivers a block's members by name, either as raw keys in a caller's buffer or as stock records
 * in a pointer array. Both calls use the block reader for path and parsing, and answer 0 when the
 * block cannot be read.
 */
#include "shared/market/BlockFileStocks.h"
#include <cstring>
#include <vector>
#include "shared/market/BlockFileReader.h"
#include "shared/market/MarketTables.h"

int ReadBlockFileKeys(GlobalBuffer& buffer, const char* name)
{
    std::vector<char> bytes;
    std::vector<StockKey> keys;
    if (!ReadBlockFileBytes(GetBlockFilePath(name), bytes) || bytes.size() <= 4 ||
        !ParseBlockMembers(bytes.data(), bytes.size(), keys) || keys.empty())
        return 0;
    void* block = buffer.Allocate(static_cast<long long>(keys.size()) * sizeof(StockKey));
    if (block == nullptr)
        return 0;
    std::memcpy(block, keys.data(), keys.size() * sizeof(StockKey));
    return static_cast<int>(keys.size());
}

int LoadBlockFileStocks(CPtrArray* stocks, const char* name)
{
    std::vector<StockKey> keys;
    if (!ReadBlockMembers(GetBlockFilePath(name), keys))
        return 0;
    int count = 0;
    for (const StockKey& key : keys) {
        // The fallback can answer the same entry for several keys, and each one is added and
        // counted. Only keys with no entry at all are skipped.
        StockEntry* entry = FindStock(&key, true);
        if (entry == nullptr)
            continue;
        if (stocks != nullptr)
            stocks->Add(entry);
        ++count;
    }
    return count;
}
