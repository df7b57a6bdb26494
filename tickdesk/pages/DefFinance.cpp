/*
 * Fills the finance pane's grid for one stock. ShowStock copies the stock's finance record into
 * m_finance, then AddFinanceRow writes a label and a value for each field id that has a label;
 * m_hasFinance tells it whether the copied record counts.
 */
#include "tickdesk/pages/DefFinance.h"
#include "shared/market/StockEntry.h"
#include "shared/market/ValueItems.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ReportTabSetting.h"
#include "tickdesk/pages/FinancePaneRows.h"
#include "tickdesk/pages/RightPaneGrids.h"
#include "tickdesk/reports/GridFinance.h"

IMPLEMENT_DYNAMIC(CDefFinance, CDefRightBase)

namespace {
constexpr int kCellFlags = 21;
}  // namespace

CString FinancePaneLabel(int fieldId)
{
    switch (fieldId) {
    case 11151: return "总股本";
    case 11172: return "总资产";
    case 11180: return "每股公积金";
    default: return GetColumnName(fieldId);
    }
}

CZqGridTable* CDefFinance::CreateGrid()
{
    if (m_grid != nullptr)
        return m_grid;
    return CreateFinanceGrid(this, kFinancePaneGridId, nullptr);
}

int CDefFinance::ShowStock(const StockEntry* stock)
{
    CDefRightBase::ShowStock(stock);
    auto* grid = dynamic_cast<CGridFinance*>(m_grid);
    if (stock == nullptr || grid == nullptr)
        return 0;
    const FinanceRecord* record = FindFinanceData(&stock->key);
    m_hasFinance = record != nullptr;
    m_finance = record != nullptr ? *record : FinanceRecord{};
    int row = 0;
    // A field without a label returns -1 and leaves row alone, so the next field takes its place
    // and no gap appears.
    for (int id : FinancePaneFieldIds())
        if (const int next = AddFinanceRow(grid, id, row); next >= 0)
            row = next;
    grid->ResetScrollBars();
    grid->Invalidate(FALSE);
    return row;
}

int CDefFinance::AddFinanceRow(CGridFinance* grid, int fieldId, int row)
{
    const CString label = FinancePaneLabel(fieldId);
    if (label.IsEmpty() || grid == nullptr)
        return -1;
    // Without a record, or for an invalid item, the row still appears, with the value 0.
    double value = 0;
    if (m_hasFinance) {
        value = GetFinanceValue(reinterpret_cast<const float*>(&m_finance), static_cast<unsigned>(fieldId));
        if (value == kInvalidItemValue)
            value = 0;
    }
    // Rows left from an earlier stock are overwritten, and one is inserted only past the end. With
    // 1 fixed row, row 3 goes to grid row 4.
    const int at = grid->GetFixedRowCount() + row;
    if (at >= grid->GetRowCount())
        grid->InsertRow(label);
    grid->SetCellString(at, kFinanceLabelColumn, label, kCellFlags, nullptr);
    grid->SetCellString(at, kFinanceValueColumn, FinanceValueText(fieldId, value), kCellFlags, nullptr);
    return row + 1;
}
