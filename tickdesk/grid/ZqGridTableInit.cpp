// Setting a report table up from its init record, and the fixed-cell state around it.
#include <algorithm>
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
// Sets a table up from its init record and keeps the sort, numbering and request state that go
// with it. InitTable runs the steps its flags ask for in a fixed order, columns before rows,
// because the row steps write through the fixed columns. Row counts come from m_rowStocks or from
// the record, and paged tables leave them to RecalcSectionRows. RenumberRows follows a sort, and
// OpenReport drops the formula results so that they are worked out again.
bool IsValidRecord(const ReportTabSetting& record)
{
    // Rows and fixed rows come from page files: a count past what a table can hold is refused.
    return record.rows <= kReportMaxInitRows && record.fixedRows >= 0 && record.fixedRows <= kReportMaxInitRows;
}
}  // namespace

int CZqGridTable::InitTable(ReportTabSetting* record)
{
    // A refused record leaves the table as it was. Negative rows do pass: the column step takes
    // them as 0, and the step for empty rows skips them.
    if (record == nullptr || !IsValidRecord(*record))
        return -1;
    const uint32_t flags = record->flags;
    if (flags & kInitColumns) {
        // The sort is lost with each column setup; a caller that wants to keep it must save it
        // first, as RebuildWithFormulaColumns does.
        ClearSortState();
        SetColumnList(record->columnList);
        const int count = static_cast<int>(m_columns.size());
        // The record is also an answer: the caller finds the real number of columns in it.
        record->columns = count;
        if (count >= 1) {
            // Held over SetColumnCount and set again, so the number of fixed columns does not
            // depend on what that call does to it.
            const int fixedCols = m_fixedColCount;
            SetRowCount(std::max(0, record->rows));
            SetColumnCount(count);
            SetFixedColumnCount(fixedCols);
            SetFixedRowCount(record->fixedRows);
            for (int row = 0; row < m_fixedRowCount; ++row)
                for (int col = 0; col < m_colCount; ++col) {
                    // In the first fixed row the index is the column itself. With 10 columns, the
                    // second row takes descriptors 0, 2, 4, 6 and 8 and stops at column 5.
                    const int index = (row + 1) * col;
                    if (index >= count)
                        break;
                    if (GridCell* cell = GetCell(row, col))
                        cell->itemData = m_columns[static_cast<size_t>(index)];
                }
            ResetColumnWidths();
        }
    }
    const int n = static_cast<int>(m_rowStocks.size());
    if (flags & kInitRows) {
        if (m_pagedMode) {
            RecalcSectionRows(n, -1, 0);
        } else if (n <= kReportFirstBoundRows) {
            SetRowCountForStocks(n, 1);
        } else {
            // A long list binds only its first rows at once. The full count waits in
            // m_deferredRowCount for the timer, which is started only when there is a window.
            SetRowCountForStocks(kReportFirstBoundRows, 1);
            m_deferredRowCount = n;
            if (m_hWnd != NULL) {
                KillTimer(kReportDeferredRowsTimer);
                m_deferredRowsTimer = SetTimer(kReportDeferredRowsTimer, kReportDeferredRowsDelay);
            }
        }
    }
    if (flags & kInitNames) {
        if (m_pagedMode) {
            RecalcSectionRows(n, -1, 0);
        } else if (n > m_fixedRowCount) {
            // The old count is read before the grid grows, so only the added rows are written:
            // going from 5 rows to 9 writes rows 5 to 8.
            const int from = m_rowCount;
            SetRowCount(n);
            WriteNameCells(std::max(from, m_fixedRowCount));
        }
    }
    if ((flags & kInitEmptyRows) && record->rows >= 0) {
        const int v = record->rows;
        if (!m_pagedMode) {
            const int from = m_rowCount;
            SetRowCount(m_fixedRowCount + v);
            const CString none = GetNoValueText();
            for (int row = std::max(from, m_fixedRowCount); row < m_rowCount; ++row)
                for (int col = 0; col < m_fixedColCount; ++col)
                    SetCellText(row, col, none, 0);
        } else {
            const int total = v + m_fixedRowCount;
            // With v = 20 and one fixed row, total is 21, and the second argument is row 20 if
            // QueryPageShift agrees, else -1.
            RecalcSectionRows(total, QueryPageShift(v) ? total - 1 : -1, flags);
        }
    }
    return 0;
}

void CZqGridTable::WriteNameCells(int from)
{
    // Only column 0 takes the name, and a fixed code column takes the code; if column 0 is the
    // code column, the code wins.
    const int nameCol = m_fixedColCount > 0 ? 0 : -1;
    for (int row = from; row < m_rowCount; ++row) {
        const StockEntry* stock = GetRowStock(row);
        if (stock == nullptr)
            continue;
        for (int col = 0; col < m_fixedColCount; ++col) {
            ColumnDescriptor* column = GetColumnObject(col);
            const bool code = column != nullptr && column->ColumnId() == kColCode;
            if (col != nameCol && !code)
                continue;
            SetCellText(row, col, code ? CPublicData::GetCodeText(&stock->key) : stock->GetName(), 0);
            // The column's colour is copied into the cell; a column without one leaves the cell's
            // colour alone.
            if (COLORREF* text = GetItemTextColourPtr(row, col))
                if (column != nullptr && column->textColour != nullptr)
                    *text = *column->textColour;
            if (COLORREF* back = GetItemBkColourPtr(row, col))
                if (column != nullptr && column->backColour != nullptr)
                    *back = *column->backColour;
        }
    }
}

void CZqGridTable::ClearSortState()
{
    m_pageStockCount = 0;
    m_blockFirst = 0;
    m_blockEnd = 0;
    // -1 means unsorted, since 0 is a real column index.
    m_sortColumn = -1;
    m_extraSortColumn = -1;
    m_listSorter.Clear();
    m_listSorter.columnId = -1;
}

void CZqGridTable::ClearNonFixedCells()
{
    // Only the sort state goes; the texts of the cells stay.
    ClearSortState();
}

void CZqGridTable::RefreshLineStyle(BOOL on, int ignored)
{
    CZqGridCtrl::RefreshLineStyle(on, ignored);
    // Compared with 1, so another nonzero value does not reset the widths.
    if (on == 1)
        ResetColumnWidths();
    InvalidateGrid();
}

void CZqGridTable::RenumberRows()
{
    const int col = LookupColumnIndex(kColRowNumber);
    if (col < 0)
        return;
    const GridPageRange* range = m_pagedMode ? GetSelectedRowItem() : nullptr;
    // In paged mode a range that starts at 41 numbers its rows 41, 42 and so on; without a range
    // they start at 1.
    int number = range != nullptr ? range->first : 1;
    int longest = 0;
    for (int row = m_fixedRowCount; row < m_rowCount; ++row, ++number) {
        CString text;
        text.Format("%i", number);
        SetCellText(row, col, text, 0);
        longest = std::max(longest, text.GetLength());
    }
    RequestColumnWidth(col, longest + 1);
    CalcAllColumnWidths();
}

void CZqGridTable::OnSortDone()
{
    // A number belongs to the row's place and not to its stock, so it is written anew after the
    // order changes.
    RenumberRows();
}

void CZqGridTable::SetReportRequest(const ChartOpenRequest* request)
{
    if (request != nullptr)
        m_reportRequest = *request;
}

int CZqGridTable::OpenReport(const ChartOpenRequest*, void*)
{
    // A report opened again reads its rows' day bars again for the formula columns.
    m_formulaTexts.clear();
    // Gives the timer its full number of tries again; a timer already running is not started
    // twice.
    m_formulaRetries = 0;
    if (!m_rowFormula.IsEmpty() && m_hWnd != NULL && m_formulaRetryTimer == 0)
        m_formulaRetryTimer = SetTimer(kReportFormulaRetryTimer, kReportFormulaRetryDelay);
    RefreshLineStyle(0, 0);
    return 1;
}

BOOL CZqGridTable::IsOwnAnswerType(uint16_t type)
{
    return type == m_ownAnswerType;
}

BOOL CZqGridTable::IsSameReportRequest(const ChartOpenRequest* request)
{
    // The code is not compared: two requests for different stocks of one type count as the same.
    return request != nullptr && request->openType == m_reportRequest.openType &&
           request->flags == m_reportRequest.flags && request->key.type == m_reportRequest.key.type;
}
