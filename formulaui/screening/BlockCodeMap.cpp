/*
 * Turns the category's stocks into a sorted array of key and index pairs, which Find searches by
 * halving. Build must run again when the universe changes, because Find answers from the stored
 * pairs and never looks at the group.
 */
#include "formulaui/screening/BlockCodeMap.h"
#include <algorithm>
#include <cstring>
#include "formula/engine/BlockGroup.h"
#include "shared/market/StockEntry.h"

uint64_t BlockCodeMap::KeyOf(const StockKey& key)
{
    static_assert(sizeof(StockKey) == sizeof(uint64_t));
    uint64_t value = 0;
    std::memcpy(&value, &key, sizeof value);
    return value;
}

void BlockCodeMap::Build(const BlockGroup& group)
{
    m_pairs.clear();
    m_pairs.reserve(static_cast<size_t>(group.StockCount()));
    for (int k = 0; k < group.StockCount(); ++k)
        if (const StockEntry* stock = group.Stock(k))
            m_pairs.emplace_back(KeyOf(stock->key), k);
    // The stable sort keeps equal keys in universe order, so the erase below leaves the lowest
    // index: a stock at 4 and 9 is found as 4.
    std::stable_sort(m_pairs.begin(), m_pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_pairs.erase(std::unique(m_pairs.begin(), m_pairs.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  m_pairs.end());
}

int BlockCodeMap::Find(const StockKey& key) const
{
    const uint64_t wanted = KeyOf(key);
    const auto at = std::lower_bound(m_pairs.begin(), m_pairs.end(), wanted,
                                     [](const auto& pair, uint64_t value) { return pair.first < value; });
    return at != m_pairs.end() && at->first == wanted ? at->second : -1;
}
