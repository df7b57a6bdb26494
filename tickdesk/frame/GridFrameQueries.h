// What the page frame answers the grids and tables inside it: which view becomes its focus
// view, whether a paged grid may lay its pages out again, where a stopped analysis reports,
// the facts of the detail tables' section rule and where a block row opens.
#pragma once
#include <windows.h>

class CWnd;

void SetFrameFocusViewOf(CWnd* pFrame, CWnd* pView);
// Only the active page frame's grids: a hidden frame's grids lay out when they show.
BOOL IsGridLayoutPermittedByFrame(CWnd* pGrid);
HWND GetActivePageFrameWindow();
bool GetDetailFrameFacts(CWnd* pTable, int* pageType, bool* split, bool* layoutInRange);
// A block index row of the big-order list: the active page opens the block in the report page.
void OpenBlockOnActivePage(CWnd* pTable, const struct ChartOpenRequest& request);

// Installs the above and the grid's stock keys into the grid and report seams.
void InstallGridFrameServices();
