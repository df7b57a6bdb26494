#include "shared/market/DefaultStockEntry.h"
#include "shared/market/SeamRegistry.h"
#include <atomic>

namespace {
std::atomic<StockLookupHook> g_stockLookupHook{nullptr};
void* g_stockLookupSlot = nullptr;

StockEntry* MakeDefaultEntry()
{
    auto* entry = new StockEntry;
    entry->key.type = 0x1101;
    entry->key.SetCode("600000");
    return entry;
}
}  // namespace

ZQ_SEAM(StockLookupHook);
void SetStockLookupHook(StockLookupHook hook)
{
    ZQ_SEAM_SET(StockLookupHook, hook);
    g_stockLookupHook.store(hook);
}

StockLookupHook GetStockLookupHook()
{
    return g_stockLookupHook.load();
}

void** GetStockLookupSlot()
{
    return &g_stockLookupSlot;
}

StockEntry* GetDefaultStockEntry()
{
    static StockEntry* const entry = MakeDefaultEntry();  // lives until the process ends
    if (StockLookupHook hook = g_stockLookupHook.load())
        hook(entry, 0);
    return entry;
}
