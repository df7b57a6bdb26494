#include "tickdesk/settings/DataMaintenanceServices.h"
#include <vector>
#include "datastore/DayDataExporter.h"
#include "tickdesk/tools/RangeStocks.h"

void InstallDataMaintenanceServices()
{
    // Read on the job's thread while the build page, which filled it, waits for the hand-over.
    SetSelectedStockRange([] {
        const CPtrArray& range = RangeStockArray();
        std::vector<const StockEntry*> stocks;
        stocks.reserve(static_cast<size_t>(range.GetSize()));
        for (INT_PTR i = 0; i < range.GetSize(); ++i)
            stocks.push_back(static_cast<const StockEntry*>(range[i]));
        return stocks;
    });
}
