#include "tickdesk/pageviews/LastShownStock.h"

namespace {
StockKey g_lastShown{};
bool g_hasShown = false;
}  // namespace

const StockKey* LastShownStockKey() { return g_hasShown ? &g_lastShown : nullptr; }

void NoteLastShownStock(const StockKey& key)
{
    g_lastShown = key;
    g_hasShown = true;
}
