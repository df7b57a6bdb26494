#include "tickdesk/reports/HotBlockList.h"
#include <cstring>
#include <set>
#include "shared/market/StockEntry.h"

namespace {
std::unique_ptr<HotBlockList>& HotBlockListSlot()
{
    static std::unique_ptr<HotBlockList> list;
    return list;
}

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
    for (const auto& block : blocks)
        for (const StockEntry* stock : block->stocks)
            if (stock != nullptr && seen.insert(stock->key).second)
                stocks.push_back(stock);
    return stocks;
}

HotBlockList& GetHotBlockList()
{
    auto& list = HotBlockListSlot();
    if (!list)
        list = std::make_unique<HotBlockList>();
    return *list;
}

void ReleaseHotBlockList() { HotBlockListSlot().reset(); }
