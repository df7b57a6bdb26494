#include "tickdesk/frame/PickRangeStocks.h"
#include <cstring>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/StockPickRequest.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/reports/ReportStockCollection.h"

namespace {

int AppendAll(const std::vector<StockEntry*>& found, CPtrArray& stocks)
{
    for (StockEntry* stock : found)
        stocks.Add(stock);
    return static_cast<int>(found.size());
}

// The market words of a list request: the trailing area's words up to the first zero, the
// key's word when it holds none.
std::vector<MarketType> ListedWords(const StockPickRequest& request)
{
    std::vector<MarketType> words;
    for (size_t at = 0; at + sizeof(MarketType) <= sizeof request.trailing; at += sizeof(MarketType)) {
        MarketType word = 0;
        std::memcpy(&word, request.trailing + at, sizeof word);
        if (word == 0)
            break;
        words.push_back(word);
    }
    if (words.empty() && request.key.type != 0)
        words.push_back(request.key.type);
    return words;
}

int EveryMarket(CPtrArray& stocks)
{
    std::vector<StockEntry*> found;
    ForEachMarket([&](MarketType word, MarketInfo* market) {
        if (market == nullptr || word == kMarketLongNames || MarketGroupOf(word) == kMarketPlaceholder)
            return true;
        for (int i = 0; i < market->GetStockCount(); ++i)
            if (StockEntry* stock = market->GetStock(i))
                found.push_back(stock);
        return true;
    });
    return AppendAll(found, stocks);
}

}  // namespace

int CollectPickRangeStocks(const StockPickRequest& request, CPtrArray& stocks)
{
    switch (request.Range()) {
    case kPickSystemBlock:
    case kPickUserBlock: {
        // The block reader turns plain names only into paths.
        CPublicData* data = GetPublicData();
        const CString name = request.GetName();
        if (data == nullptr || name.IsEmpty())
            return 0;
        const INT_PTR before = stocks.GetSize();
        data->ReadBlockFile(&stocks, name, FALSE, nullptr, nullptr, nullptr);
        return static_cast<int>(stocks.GetSize() - before);
    }
    case kPickMarketList: {
        // A word of the Shanghai/Shenzhen group with bit 0x40 is an all-of-a-kind category,
        // which the collection spreads over both exchanges.
        std::vector<StockEntry*> found;
        for (MarketType word : ListedWords(request))
            CollectCategoryStocks(word, found);
        return AppendAll(found, stocks);
    }
    case kPickEveryMarket:
        return EveryMarket(stocks);
    default: {
        std::vector<StockEntry*> found;
        CollectCategoryStocks(request.key.type, found);
        return AppendAll(found, stocks);
    }
    }
}

int CZqChildFrame::GetRangeStocks(const StockPickRequest* pRequest, int* pCount, CPtrArray* pArray, int)
{
    const int count = pRequest != nullptr && pArray != nullptr ? CollectPickRangeStocks(*pRequest, *pArray) : 0;
    if (pCount != nullptr)
        *pCount = count;
    return count;
}
