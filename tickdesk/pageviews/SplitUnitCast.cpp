/*
 * Forwards to two registered functions, so code here can reach the analysis unit without knowing
 * its class; until SetSplitUnitCast has run, both lookups answer null.
 */
#include "tickdesk/pageviews/SplitUnitCast.h"

namespace {
SplitUnitCastFn g_splitUnitCast = nullptr;
SplitUnitPageFn g_splitUnitPage = nullptr;
}

void SetSplitUnitCast(SplitUnitCastFn cast, SplitUnitPageFn page)
{
    g_splitUnitCast = cast;
    g_splitUnitPage = page;
}

CZqSplitViewBase* AsSplitUnit(CWnd* pWnd) { return pWnd != nullptr && g_splitUnitCast != nullptr ? g_splitUnitCast(pWnd) : nullptr; }

CViewCutPage* SplitUnitPage(CZqSplitViewBase* pUnit)
{
    return pUnit != nullptr && g_splitUnitPage != nullptr ? g_splitUnitPage(pUnit) : nullptr;
}
