// Makers of the panes of the right-hand column that come with the index right-hand panes:
// the three index panes of the group and the cost-distribution panes of the bottom pane.
// A maker set here replaces the built-in panes (tests put their own in).
#pragma once
#include <windows.h>

class CCutBase;
class CZqDrawObj;
class CZqView;
class StockEntry;

// Group kinds 5 (index trend), 6 (index details) and 7 (index details, second class).
using RightIndexPaneMaker = CCutBase* (*)(int kind, const RECT& rect, StockEntry* stock, CZqView* host);
void SetRightIndexPaneMaker(RightIndexPaneMaker maker);
CCutBase* MakeRightIndexPane(int kind, const RECT& rect, StockEntry* stock, CZqView* host);

// variant 0 normal, 1 dealer cost, 2 unlock cost; page 40008, 40041 or 40046. Its cost
// query is LookupItem(page, 0): the display source, null for none.
using CostPaneMaker = CZqDrawObj* (*)(int variant, int page, CZqView* host);
void SetCostPaneMaker(CostPaneMaker maker);
CZqDrawObj* MakeCostPane(int variant, int page, CZqView* host);
