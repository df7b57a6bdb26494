#include "tickdesk/pages/DefRightPlacing.h"
#include "tickdesk/pages/RightPaneGrids.h"
#include "tickdesk/reports/GridRightPlacing.h"

IMPLEMENT_DYNAMIC(CDefRightPlacing, CDefRightBase)

CZqGridTable* CDefRightPlacing::CreateGrid()
{
    return m_grid != nullptr ? m_grid : CreatePlacingGrid(this, kPlacingPaneGridId);
}

int CDefRightPlacing::ShowStock(const StockEntry* stock)
{
    CDefRightBase::ShowStock(stock);
    auto* grid = dynamic_cast<CGridRightPlacing*>(m_grid);
    return stock != nullptr && grid != nullptr ? grid->FillRights(stock) : 0;
}

void CDefRightPlacing::LayoutGrid(const CRect& rect)
{
    CDefRightBase::LayoutGrid(rect);
    if (auto* grid = dynamic_cast<CGridRightPlacing*>(m_grid); grid != nullptr && grid->GetSafeHwnd() != NULL)
        grid->FitColumnToWidth();
}
