#include "tickdesk/tools/RangeStocks.h"
#include "shared/market/SeamRegistry.h"
#include <cstring>
#include <set>
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "formula/engine/RangeItem.h"

namespace {
RangeStockSource g_source = nullptr;

struct KeyLess {
    bool operator()(const StockKey& a, const StockKey& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

void CollectItem(const RangeItem& item, CPtrArray& stocks)
{
    if (item.code == kRangeItemStockCode) {
        // A code item is matched on its code: a name search never finds "600001" and gave
        // the default stock in its place. An unknown code still stands for the default stock.
        if (StockEntry* stock = FindStockByCode(item.name, 0, kSearchCode, true))
            stocks.Add(stock);
        return;
    }
    if (item.code == kRangeItemBlock && item.name.IsEmpty())
        return;
    if (g_source != nullptr)
        g_source(item, stocks);
}
}  // namespace

CPtrArray& RangeStockArray()
{
    static CPtrArray range;
    return range;
}

ZQ_SEAM(RangeStockSource);
void SetRangeStockSource(RangeStockSource source) { ZQ_SEAM_SET(RangeStockSource, source); g_source = source; }

void AppendRangeItemStocks(const RangeItem& item, CPtrArray& stocks) { CollectItem(item, stocks); }

void CollectBlockStocks(const CPtrArray* items)
{
    if (items == nullptr)
        return;
    CPtrArray& range = RangeStockArray();
    range.RemoveAll();
    // Keyed by market and code: 000001 of Shanghai and of Shenzhen are two securities.
    std::set<StockKey, KeyLess> seen;
    for (INT_PTR i = 0; i < items->GetSize(); ++i) {
        const auto* item = static_cast<const RangeItem*>(items->GetAt(i));
        if (item == nullptr)
            continue;
        CPtrArray stocks;
        CollectItem(*item, stocks);
        for (INT_PTR s = 0; s < stocks.GetSize(); ++s) {
            auto* stock = static_cast<StockEntry*>(stocks[s]);
            if (stock != nullptr && seen.insert(stock->key).second)
                range.Add(stock);
        }
    }
}
