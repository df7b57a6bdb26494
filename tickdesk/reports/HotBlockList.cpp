/*
 * Keeps one process-wide list of blocks and answers lookups on it by name, index or stock key.
 * Membership comes from the block records and prices from the separate quote map, so a stock can
 * be a member and still have no quote. The list is created on first use and lives until it is
 * released.
 */
#include "tickdesk/reports/HotBlockList.h"
#include <cstring>
#include <set>
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"

namespace {
std::unique_ptr<HotBlockList>& HotBlockListSlot()
{
    static std::unique_ptr<HotBlockList> list;
    return list;
}

// Byte order rather than numeric order; it serves to tell keys apart, not to rank them.
bool KeyLess(const StockKey& a, const StockKey& b) { return std::memcmp(&a, &b, sizeof a) < 0; }
}  // namespace

int HotBlockList::Find(const CString& name) const
{
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i]->name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

std::vector<const StockEntry*> HotBlockList::CollectExclusiveStocks() const
{
    std::set<StockKey, bool (*)(const StockKey&, const StockKey&)> seen(&KeyLess);
    std::vector<const StockEntry*> stocks;
    // insert reports false for a key already seen, so a stock in two blocks keeps the place of its
    // first one.
    for (const auto& block : blocks)
        for (const StockEntry* stock : block->stocks)
            if (stock != nullptr && seen.insert(stock->key).second)
                stocks.push_back(stock);
    return stocks;
}

bool HotBlockList::GetBlock(int index, CString& indexCode, std::vector<StockKey>& members) const
{
    // Emptied before the index check, so a failed call leaves members empty but indexCode
    // unchanged.
    members.clear();
    if (index < 0 || index >= GetBlockCount() || !blocks[static_cast<size_t>(index)])
        return false;
    const HotBlockRecord& block = *blocks[static_cast<size_t>(index)];
    indexCode = block.name;
    for (const StockEntry* stock : block.stocks)
        if (stock != nullptr)
            members.push_back(stock->key);
    return true;
}

bool HotBlockList::FindMember(const StockKey& key, BlockMemberQuote& quote) const
{
    const auto found = quotes.find(key);
    if (found == quotes.end() || !found->second)
        return false;
    const BlockNowQuote& now = *found->second;
    // Fields not set below read as zero, previousClose among them when FindStock returns null.
    std::memset(&quote, 0, sizeof quote);
    quote.key = key;
    quote.latestPrice = now.latestPrice;
    quote.volume = static_cast<uint32_t>(now.volume);
    quote.amount = now.amount;
    quote.volumeUnit = 1;  // the answer counts the volume in lots
    if (const StockEntry* stock = FindStock(&key, false))
        quote.previousClose = stock->previousClose;
    return true;
}

HotBlockList& GetHotBlockList()
{
    auto& list = HotBlockListSlot();
    // Also true after a release: the next call builds a new empty list, and references taken
    // before the release are dangling.
    if (!list)
        list = std::make_unique<HotBlockList>();
    return *list;
}

void ReleaseHotBlockList() { HotBlockListSlot().reset(); }
