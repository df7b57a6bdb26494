// The one stock of a detail table: a copy of its entry, bound by the first open request whose
// key is found and kept for the table's life.
#pragma once
#include <memory>
#include "shared/market/StockEntry.h"

class DetailStockBinding {
public:
    // Binds a copy of the key's entry when none is bound; true when one is bound afterwards.
    bool BindOnce(const StockKey& key);
    const StockEntry* Get() const { return m_stock.get(); }
    StockEntry* Get() { return m_stock.get(); }

private:
    std::unique_ptr<StockEntry> m_stock;
};
