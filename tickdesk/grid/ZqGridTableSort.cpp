// The report table's sort state: which column the server (or the table itself) sorts by.
#include <cmath>
#include "chartlib/objects/DataRequestDispatch.h"
#include "platform/classlib/WaitCursor.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ZqGridTable.h"

void CZqGridTable::SortRowStocksLocally(int columnId)
{
    if (IsRowFormulaColumn(columnId)) {
        // Every row's value is calculated first (once per stock); rows without day bars go last.
        CWaitCursor wait;
        const auto line = static_cast<size_t>(columnId - kColFirstFormula);
        m_listSorter.SortStockListByValues(&m_rowStocks, columnId, m_sortAscending, [this, line](const StockEntry* stock) {
            const FormulaRowValues* row = FormulaRowOf(stock);
            return row != nullptr && line < row->values.size() ? row->values[line] : std::nan("");
        });
    } else {
        m_listSorter.SortStockList(&m_rowStocks, columnId, m_sortAscending);
    }
    // The rows now hold the order themselves: they are bound from the list again.
    if (GridPageRange* range = GetSelectedRowItem()) {
        OnPageChanged(range);
    } else if (IsRowFormulaColumn(columnId)) {
        // Without pages row r shows the list's entry r: every row is bound again.
        for (int row = m_fixedRowCount; row < m_rowCount; ++row)
            RefillRow(row, nullptr, 1);
        InvalidateGrid();
    }
}

void CZqGridTable::SetSortState(int extraColumn, uint8_t direction)
{
    m_sortColumn = m_fixedColCount;
    m_sortAscending = direction;
    m_extraSortColumn = extraColumn;
}

int CZqGridTable::GetExtraSortColumn()
{
    return m_extraSortColumn;
}

void CZqGridTable::SortByFirstDataColumn(int extraColumn)
{
    m_sortColumn = m_fixedColCount;
    m_sortAscending = 0;
    m_extraSortColumn = extraColumn;
    SetColumnList(m_columnListText);
    if (ColumnDescriptor* column = GetColumnObject(m_sortColumn))
        ApplyColumnWidth(column->ColumnId());
    InvalidateGrid();
    RequestSorted(m_sortColumn, -1, TRUE);
}

BOOL CZqGridTable::ClearSort(int)
{
    if (m_sortColumn < 0)
        return FALSE;
    m_sortColumn = -1;
    if (m_extraSortColumn >= 0) {
        m_extraSortColumn = -1;
        SetColumnList(m_columnListText);
        for (int col = 0; col < m_fixedColCount; ++col)
            ApplyColumnWidthAt(col);
    }
    m_listSorter.Clear();
    m_listSorter.columnId = -1;
    // A changed first code character makes the report class take it as a new request and
    // load its stocks again.
    ChartOpenRequest reopened = m_reportRequest;
    reopened.key.code[0] = static_cast<char>(reopened.key.code[0] + 1);
    OpenReport(&reopened, nullptr);
    m_sortAscending = 1;
    m_sortColumn = GetColumnIndexById(kColCode);
    RequestSorted(m_sortColumn, -1, FALSE);
    m_sortColumn = -1;
    return TRUE;
}

BOOL CZqGridTable::CanSortColumn(int row, int col)
{
    ColumnDescriptor* column = GetColumnObject(col);
    // A stock report's formula values come from the rows' own day bars: sorted here.
    if (column != nullptr && IsRowFormulaColumn(column->ColumnId()))
        return TRUE;
    int count = 0;
    uint16_t kind = 0;
    ChartOpenRequest request = m_reportRequest;
    if (column == nullptr || !GetRequestScope(&request, column->ColumnId(), &count, &kind))
        return CZqGridCtrl::CanSortColumn(row, col);
    const uint16_t group = kind & 0xF000;
    if (kind == kReportKindList || kind == kReportKindBlock || group == 0x1000 || group == 0x2000 || group == 0x4000 || group == 0x7000 ||
        group == 0x8000)
        return CZqGridCtrl::CanSortColumn(row, col);
    return FALSE;
}
