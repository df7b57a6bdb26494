#include "tickdesk/reports/DetailStockBinding.h"
#include "shared/market/MarketTables.h"

bool DetailStockBinding::BindOnce(const StockKey& key)
{
    if (m_stock)
        return true;
    // The fallback entry stands for any unknown stock: a table bound to it would show nothing.
    const StockEntry* found = FindStock(&key, false);
    if (found == nullptr)
        return false;
    m_stock = std::make_unique<StockEntry>();
    m_stock->CopyFrom(found);
    return true;
}
