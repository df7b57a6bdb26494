/*
 * Holds the splitter factory and the unit view class in two process-wide pointers;
 * SetSplitPageParts must run before either getter can answer anything but null.
 */
#include "tickdesk/pageviews/SplitPageParts.h"

namespace {
PageSplitterMaker g_maker = nullptr;
CRuntimeClass* g_unitClass = nullptr;
}  // namespace

void SetSplitPageParts(PageSplitterMaker maker, CRuntimeClass* pUnitClass)
{
    g_maker = maker;
    g_unitClass = pUnitClass;
}

CSplitterWnd* MakePageSplitter(CWnd* pParent, int nRows, int nCols)
{
    return g_maker != nullptr && pParent != nullptr ? g_maker(pParent, nRows, nCols) : nullptr;
}

CRuntimeClass* GetSplitUnitClass() { return g_unitClass; }
