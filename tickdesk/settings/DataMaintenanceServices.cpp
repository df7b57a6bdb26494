#include "tickdesk/settings/DataMaintenanceServices.h"
#include <mutex>
#include <utility>
#include "datastore/DayDataExporter.h"

namespace {

std::mutex& SelectionLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<const StockEntry*>& Selection()
{
    static std::vector<const StockEntry*> stocks;
    return stocks;
}

}  // namespace

void SetBuildSelection(std::vector<const StockEntry*> stocks)
{
    std::lock_guard<std::mutex> guard(SelectionLock());
    Selection() = std::move(stocks);
}

std::vector<const StockEntry*> GetBuildSelection()
{
    std::lock_guard<std::mutex> guard(SelectionLock());
    return Selection();
}

void InstallDataMaintenanceServices() { SetSelectedStockRange(&GetBuildSelection); }
