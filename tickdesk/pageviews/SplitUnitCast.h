// The analysis unit of split pages is built above the views (tickdesk/pages/). The views and
// the page frame reach it through the cast that the unit's class puts in place.
#pragma once

class CWnd;
class CZqSplitViewBase;

using SplitUnitCastFn = CZqSplitViewBase* (*)(CWnd* pWnd);
void SetSplitUnitCast(SplitUnitCastFn cast);
// The window as an analysis unit; null when it is none (or no unit class is in place).
CZqSplitViewBase* AsSplitUnit(CWnd* pWnd);
