// The grids of the right-hand view's small panes, made as children of their pane.
#pragma once
#include <windows.h>

class CWnd;
class CGridFinance;
class CGridRightPlacing;

constexpr DWORD kRightPaneGridStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;

// A label and value grid; name: its display name, or null for the grid's own.
CGridFinance* CreateFinanceGrid(CWnd* pane, UINT id, const char* name);
// The rights-issue list.
CGridRightPlacing* CreatePlacingGrid(CWnd* pane, UINT id);
