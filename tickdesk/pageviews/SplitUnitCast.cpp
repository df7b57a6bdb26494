#include "tickdesk/pageviews/SplitUnitCast.h"

namespace {
SplitUnitCastFn g_splitUnitCast = nullptr;
}

void SetSplitUnitCast(SplitUnitCastFn cast) { g_splitUnitCast = cast; }

CZqSplitViewBase* AsSplitUnit(CWnd* pWnd) { return pWnd != nullptr && g_splitUnitCast != nullptr ? g_splitUnitCast(pWnd) : nullptr; }
