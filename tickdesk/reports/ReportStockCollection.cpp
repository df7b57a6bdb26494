#include "tickdesk/reports/ReportStockCollection.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketTablesLock.h"
#include "tickdesk/reports/OpenRequestFields.h"

namespace {
ReportStockCollector g_collector = nullptr;
}  // namespace

void SetReportStockCollector(ReportStockCollector collector) { g_collector = collector; }

int CollectReportStocks(const void* request, std::vector<StockEntry*>& out)
{
    return g_collector ? g_collector(request, out) : CollectStocksFromTables(request, out);
}

int CollectCategoryStocks(MarketType word, std::vector<StockEntry*>& out)
{
    // An all-securities category (所有A股, ...) holds no stocks of its own: it lists the
    // category of its kind in Shanghai, then in Shenzhen.
    if (word >= kVirtualCategoryFirst && word <= kVirtualCategoryLast) {
        const MarketType kind = word & 0x0F;
        const int shanghai = CollectCategoryStocks(kMarketShanghai | kind, out);
        return shanghai + CollectCategoryStocks(kMarketShenzhen | kind, out);
    }
    MarketTablesLock::ReadGuard guard;
    const MarketInfo* market = GetMarketInfo(word);
    if (market == nullptr)
        return 0;
    const int count = market->block.categoryCount;
    for (int c = 0; c >= 0 && c < count && c < kMaxMarketCategories; ++c) {
        const MarketCategory& category = market->block.categories[c];
        if (category.type != word)
            continue;
        int added = 0;
        for (int i = 0; i < category.stockCount; ++i)
            if (StockEntry* stock = market->GetStock(category.firstIndex + i)) {
                out.push_back(stock);
                ++added;
            }
        return added;
    }
    return 0;
}

int CollectStocksFromTables(const void* request, std::vector<StockEntry*>& out)
{
    const int32_t kind = ReadOpenKind(request);
    if (kind == kOpenKindMarket)
        return CollectCategoryStocks(ReadOpenMarketWord(request), out);
    if (!IsBlockOpenKind(kind))
        return 0;
    const CString name = ReadOpenBlockName(request);
    CPublicData* data = GetPublicData();
    if (name.IsEmpty() || data == nullptr)
        return 0;
    CPtrArray stocks;
    data->ReadBlockFile(&stocks, name, FALSE, nullptr, nullptr, nullptr);
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        out.push_back(static_cast<StockEntry*>(stocks[i]));
    return static_cast<int>(stocks.GetSize());
}
