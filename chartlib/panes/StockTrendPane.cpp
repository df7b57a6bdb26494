/*
 * Registers the maker that turns a pane opening into a minute pane, sized by the host when there
 * is one.
 */
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/panes/CutStockTrend.h"

CCutBase* MakeStockTrendPane(const PaneOpening& opening)
{
    CRect area;
    if (opening.host != nullptr)
        opening.host->GetDrawRect(area);
    return new CCutStockTrend(nullptr, area, opening.host, opening.style, opening.stock);
}

void InstallStockTrendPane()
{
    SetPaneMaker(kPaneTrend, MakeStockTrendPane);
}
