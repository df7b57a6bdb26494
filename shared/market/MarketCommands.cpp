// Command numbers of market categories in the menus' and tab bars' command ranges.
#include "shared/market/MarketTables.h"
#include "shared/market/MarketTablesLock.h"

namespace {
bool IsListedCategory(const MarketCategory& category)
{
    return category.stockCount > 0 || category.type != 0;
}
}  // namespace

int GetGroupCommandBase(MarketType word)
{
    switch (MarketGroupOf(word)) {
    case 0x1000: return 26637;
    case 0x2000: return 26717;
    case 0x4000: return 26576;
    case 0x5000: return 26837;
    case 0x6000: return 26737;
    case 0x7000: return 26787;
    case 0x8000: return 26937;
    default: return -1;
    }
}

int NumberMarketCategories(MarketType word)
{
    const int base = GetGroupCommandBase(word);
    MarketTablesLock::WriteGuard guard;
    int next = base;
    ForEachMarket([&](MarketType registered, MarketInfo* market) {
        if (!market || MarketGroupOf(registered) != MarketGroupOf(word))
            return true;
        MarketBlock& block = market->block;
        for (int k = 0; k < kMaxMarketCategories; ++k) {
            block.commandNumbers[k] = 0;
            if (base != -1 && (block.categoryNames[k][0] != 0 || block.categories[k].stockCount > 0))
                block.commandNumbers[k] = next++;
        }
        return true;
    });
    return 1;
}

int GetCategoryCommandId(MarketType market, int category)
{
    const MarketType wanted = static_cast<MarketType>(market | category);
    int number = -1;
    ForEachMarket([&](MarketType registered, MarketInfo* info) {
        if (!info || MarketOf(registered) != MarketOf(market))
            return true;
        const MarketBlock& block = info->block;
        const int count = UsedCategoryCount(block);
        const int last = MarketOf(registered) == kMarketShanghai ? kMaxMarketCategories : count;
        for (int k = 0; k < last; ++k) {
            const MarketCategory& item = block.categories[k];
            const bool eligible = k < count ? IsListedCategory(item) : item.type != 0;
            if (eligible && item.type == wanted) {
                number = block.commandNumbers[k];
                return false;
            }
        }
        return true;
    });
    return number;
}

int GetCommandIdCategory(int number)
{
    int found = -1;
    ForEachMarket([&](MarketType registered, MarketInfo* info) {
        if (!info)
            return true;
        const MarketBlock& block = info->block;
        const int count = UsedCategoryCount(block);
        const int last = MarketOf(registered) == kMarketShanghai ? kMaxMarketCategories : count;
        for (int k = 0; k < last; ++k) {
            const MarketCategory& item = block.categories[k];
            const bool eligible = k < count ? item.stockCount > 0 : item.type != 0;
            if (eligible && block.commandNumbers[k] == number) {
                found = item.type;
                return false;
            }
        }
        return true;
    });
    return found;
}
