// The analysis unit of split pages is built above the views (tickdesk/pages/). The views and
// the page frame reach it through the cast that the unit's class puts in place.
#pragma once
#include <windows.h>

class CWnd;
class CViewCutPage;
class CZqSplitViewBase;

// The commands a page frame hands to its analysis unit: the unit menu's and the inserts.
constexpr UINT kUnitCommandFirst = 40508;
constexpr UINT kUnitCommandLast = 40513;
constexpr UINT kInsertCommandFirst = 40531;
constexpr UINT kInsertCommandLast = 40611;
inline bool IsUnitMenuCommand(UINT id)
{
    return (id >= kUnitCommandFirst && id <= kUnitCommandLast) || (id >= kInsertCommandFirst && id <= kInsertCommandLast);
}

using SplitUnitCastFn = CZqSplitViewBase* (*)(CWnd* pWnd);
using SplitUnitPageFn = CViewCutPage* (*)(CZqSplitViewBase* pUnit);
void SetSplitUnitCast(SplitUnitCastFn cast, SplitUnitPageFn page);
// The window as an analysis unit; null when it is none (or no unit class is in place).
CZqSplitViewBase* AsSplitUnit(CWnd* pWnd);
// The unit as the page view it is (its flags, its window), null for none.
CViewCutPage* SplitUnitPage(CZqSplitViewBase* pUnit);
