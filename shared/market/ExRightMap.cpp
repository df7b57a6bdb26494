#include "shared/market/ExRightMap.h"
#include <map>
#include <mutex>
#include <string>
#include "shared/market/ExRights.h"
#include "shared/market/MarketTables.h"

namespace {

// Bars are adjusted on the application thread and on the background calculation thread.
struct ExRightTable {
    std::mutex lock;
    std::map<std::string, ExRightList> lists;
};

ExRightTable& Table()
{
    static ExRightTable* table = new ExRightTable;  // lives until the process ends
    return *table;
}

std::string CodeOf(const StockKey* key)
{
    return std::string(key->GetCode());
}

}  // namespace

void SetExRightList(const StockKey* key, const ExRightList& items)
{
    if (key == nullptr)
        return;
    ExRightTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.lists[CodeOf(key)] = items;
}

ExRightList GetExRightList(const StockKey* key)
{
    if (key == nullptr)
        return {};
    ExRightTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.lists.find(CodeOf(key));
    return found == table.lists.end() ? ExRightList() : found->second;
}

void FreeExRightMap()
{
    ExRightTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.lists.clear();
}

int ApplyExRightsToBars(BarRecord* bars, int count, const StockKey* key, int direction)
{
    if (bars == nullptr || key == nullptr || direction == 0)
        return -1;
    const ExRightList items = GetExRightList(key);
    if (items.empty())
        return -1;
    return ApplyExRightsToBarList(bars, count, &items, GetMarketPriceUnit(key->type), direction);
}
