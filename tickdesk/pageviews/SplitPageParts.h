// The split pages' splitter and unit view are built above the views (tickdesk/pages/); they
// put in place how a page makes them.
#pragma once
#include <windows.h>

class CSplitterWnd;
class CWnd;
struct CRuntimeClass;

// Makes the page splitter as a static child of the parent with rows x columns cells, in
// the page style; null when it cannot be made (nothing is left behind then).
using PageSplitterMaker = CSplitterWnd* (*)(CWnd* pParent, int nRows, int nCols);
void SetSplitPageParts(PageSplitterMaker maker, CRuntimeClass* pUnitClass);
CSplitterWnd* MakePageSplitter(CWnd* pParent, int nRows, int nCols);
// The view class of a split page's cells (the analysis unit); null until it is in place.
CRuntimeClass* GetSplitUnitClass();
