/*
 * Keeps the two functions that make and update a page box; without a maker MakePageBox gives null,
 * and without an updater or a box the update does nothing.
 */
#include "tickdesk/pageviews/PageBoxParts.h"

namespace {
CutPageBoxMaker g_maker = nullptr;
CutPageBoxUpdater g_updater = nullptr;
}  // namespace

void SetPageBoxParts(CutPageBoxMaker maker, CutPageBoxUpdater updater)
{
    g_maker = maker;
    g_updater = updater;
}

CWnd* MakePageBox(CViewCutPage* pPage, CWnd* pOwner) { return g_maker != nullptr ? g_maker(pPage, pOwner) : nullptr; }

void UpdatePageBoxValues(CWnd* pBox, const CStringArray* pValues, const StockEntry* pStock, int nFlags, CWnd* pOwner)
{
    if (g_updater != nullptr && pBox != nullptr)
        g_updater(pBox, pValues, pStock, nFlags, pOwner);
}
