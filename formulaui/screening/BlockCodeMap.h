// The code map of one block category: each stock of the category's universe by its whole
// StockKey (market word and code), so two markets' stocks with one code stay apart.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "shared/market/StockKey.h"

struct BlockGroup;

class BlockCodeMap {
public:
    // Rebuilt from the universe; a stock listed twice keeps its first index.
    void Build(const BlockGroup& group);
    void Clear() { m_pairs.clear(); }
    // The universe index of the stock, or -1.
    int Find(const StockKey& key) const;
    size_t Size() const { return m_pairs.size(); }

private:
    static uint64_t KeyOf(const StockKey& key);
    std::vector<std::pair<uint64_t, int>> m_pairs;  // ascending by key
};
