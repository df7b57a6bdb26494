/*
 * Lists a stock's rights events in a grid of one wide column: the base owns and places the grid,
 * ShowStock has it filled, and LayoutGrid then fits the column.
 */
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
    if (m_grid == nullptr || m_grid->GetSafeHwnd() == NULL)
        return;
    // Comes after the base has moved the grid, because the column takes the new client width. A
    // missing column or an empty client area changes nothing.
    const int col = m_grid->LookupColumnIndex(kRightPlacingColumn);
    CRect client;
    m_grid->GetClientRect(&client);
    if (col >= 0 && client.Width() > 0) {
        m_grid->SetColumnWidth(col, client.Width());
        m_grid->ResetScrollBars();
        m_grid->Invalidate(FALSE);
    }
}
