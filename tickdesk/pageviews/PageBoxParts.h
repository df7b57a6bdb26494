// The floating page box is built above the views (tickdesk/pages/); it puts in place how a
// page makes its box and hands it values.
#pragma once
#include <windows.h>

class CStringArray;
class CViewCutPage;
class CWnd;
class StockEntry;

// Makes the box for the page (created with the page as parent, the owner, "CCutPageBox");
// null when it cannot be made.
using CutPageBoxMaker = CWnd* (*)(CViewCutPage* pPage, CWnd* pOwner);
// New values, stock, mode and owner for a box the maker made.
using CutPageBoxUpdater = void (*)(CWnd* pBox, const CStringArray* pValues, const StockEntry* pStock, int nFlags,
                                CWnd* pOwner);
void SetPageBoxParts(CutPageBoxMaker maker, CutPageBoxUpdater updater);
CWnd* MakePageBox(CViewCutPage* pPage, CWnd* pOwner);
void UpdatePageBoxValues(CWnd* pBox, const CStringArray* pValues, const StockEntry* pStock, int nFlags, CWnd* pOwner);
