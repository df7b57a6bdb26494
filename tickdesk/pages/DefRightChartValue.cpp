#include "tickdesk/pages/DefRightChartValue.h"
#include "tickdesk/pageviews/RightPanels.h"
#include "tickdesk/pages/RightPaneGrids.h"
#include "tickdesk/reports/GridFinance.h"

IMPLEMENT_DYNAMIC(CDefRightChartValue, CDefRightBase)

namespace {
CGridFinance* g_currentValueGrid = nullptr;
constexpr int kLabelColumn = 11080;
}  // namespace

CGridFinance* GetCurrentValueGrid() { return g_currentValueGrid; }

CDefRightChartValue::~CDefRightChartValue() { CDefRightChartValue::DeleteGrid(); }

void CDefRightChartValue::DeleteGrid()
{
    // Never left pointing at the grid about to be freed.
    if (m_grid != nullptr && g_currentValueGrid == m_grid)
        g_currentValueGrid = nullptr;
    CDefRightBase::DeleteGrid();
}

CZqGridTable* CDefRightChartValue::CreateGrid()
{
    if (m_grid != nullptr)
        return m_grid;
    CGridFinance* grid = CreateFinanceGrid(this, kValuePaneGridId, "[个股-右小图值]");
    if (grid == nullptr)
        return nullptr;
    grid->SetColumnWidths(kLabelColumn, kValuePaneLabelChars, 0, FALSE);
    g_currentValueGrid = grid;
    return grid;
}

int CDefRightChartValue::ShowStock(const StockEntry* stock)
{
    CDefRightBase::ShowStock(stock);
    auto* grid = dynamic_cast<CGridFinance*>(m_grid);
    if (stock == nullptr || grid == nullptr)
        return 0;
    grid->ResetScrollBars();
    grid->RequestData(0);
    return 1;
}

uint8_t* CDefRightChartValue::MakePanelRequest(int panelId, uint8_t sequence, int* length)
{
    if (length != nullptr)
        *length = 0;
    if (panelId != kPanelValue || m_grid == nullptr)
        return nullptr;
    uint32_t requester = 0;
    return m_grid->MakeReportRequest(&requester, sequence, length, 0, nullptr, nullptr, nullptr);
}
