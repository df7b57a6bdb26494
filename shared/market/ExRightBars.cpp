#include "shared/market/ExRightBars.h"
#include <mutex>
#include "shared/market/ExRightFile.h"
#include "shared/market/ExRights.h"
#include "shared/market/MarketTables.h"

int ApplyExRightsToBars(BarRecord* bars, int count, const StockKey* key, int direction)
{
    if (bars == nullptr || key == nullptr || direction == 0)
        return -1;
    // Bars are read on the application thread and the background calculation thread: the
    // list is copied under a lock, and the bars adjusted are the caller's own.
    static std::mutex lock;
    ExRightList items;
    {
        std::lock_guard<std::mutex> guard(lock);
        const ExRightList* list = FindExRightList(key);
        if (list == nullptr)
            return -1;
        items = *list;
    }
    return ApplyExRightsToBarList(bars, count, &items, GetMarketPriceUnit(key->type), direction);
}
