/*
 * Makes right-column panes through one replaceable function pointer per family, with built-in
 * classes while none is set.
 */
#include "chartlib/panes/RightPaneFactory.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/panes/CutIndexRDetail.h"
#include "chartlib/panes/CutIndexRDetailEx.h"
#include "chartlib/panes/CutIndexRTrend.h"
#include "chartlib/panes/CutRIndicatorPane.h"

namespace {
RightIndexPaneMaker s_indexMaker = nullptr;
CostPaneMaker s_costMaker = nullptr;
}  // namespace

void SetRightIndexPaneMaker(RightIndexPaneMaker maker) { s_indexMaker = maker; }

CCutBase* MakeRightIndexPane(int kind, const RECT& rect, StockEntry* stock, CZqView* host)
{
    if (s_indexMaker != nullptr)
        return s_indexMaker(kind, rect, stock, host);
    switch (kind) {
    case 5: return new CCutIndexRTrend(rect, stock, host);
    case 6: return new CCutIndexRDetail(rect, stock, host);
    // Kind 7 lands here, and so does any value other than 5 and 6.
    default: return new CCutIndexRDetailEx(rect, stock, host);
    }
}

void SetCostPaneMaker(CostPaneMaker maker) { s_costMaker = maker; }

CZqDrawObj* MakeCostPane(int variant, int page, CZqView* host)
{
    if (s_costMaker != nullptr)
        return s_costMaker(variant, page, host);
    // The built-in pane starts with an empty rectangle and is told only the variant; page matters
    // only to a maker that was set.
    return new CCutRIndicatorPane(RECT{}, host, variant);
}
