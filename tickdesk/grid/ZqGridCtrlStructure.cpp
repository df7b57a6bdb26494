// Rows and columns of the grid: counts, inserting and deleting.
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridRow.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
size_t Index(int value)
{
    return static_cast<size_t>(value);
}
}  // namespace

BOOL CZqGridCtrl::SetRowCount(int count)
{
    if (count < 0)
        return FALSE;
    if (count == m_rowCount)
        return TRUE;
    if (m_fixedRowCount > count)
        m_fixedRowCount = count;
    if (m_focusCell.row >= count)
        m_focusCell = GridCellId{};
    const int oldCount = m_rowCount;
    if (count < oldCount) {
        // The removed rows stay alive a while: code that still holds one of their cells keeps
        // a valid object until the release timer fires.
        ReleasePendingRows();
        m_pendingRows.assign(m_rows.begin() + count, m_rows.begin() + oldCount);
        m_rows.resize(Index(count));
        if (m_hWnd != NULL)
            m_releaseTimer = SetTimer(kGridReleaseTimer, kGridReleaseDelay);
    }
    m_rowHeights.resize(Index(count));
    m_rows.resize(Index(count), nullptr);
    m_rowCount = count;
    for (int row = oldCount; row < count; ++row) {
        m_rowHeights[Index(row)] = IsFixedRow(row) ? GetFixedRowDefaultHeight(row) : m_defaultRowHeight;
        auto* record = new GridRow;
        for (int col = 0; col < m_colCount; ++col)
            record->Append(new GridCell);
        m_rows[Index(row)] = record;
    }
    if (CanDraw())
        ResetScrollBars();
    return TRUE;
}

BOOL CZqGridCtrl::SetColumnCount(int count)
{
    if (count < 0)
        return FALSE;
    if (count == m_colCount)
        return TRUE;
    if (m_fixedColCount > count)
        m_fixedColCount = count;
    if (m_focusCell.col >= count)
        m_focusCell = GridCellId{};
    const int oldCount = m_colCount;
    if (count < oldCount) {
        for (int row = 0; row < m_rowCount; ++row) {
            GridRow* record = GetRowRecord(row);
            if (record == nullptr)
                continue;
            while (record->GetSize() > count) {
                const int col = record->GetSize() - 1;
                GridCell* cell = record->RemoveAt(col);
                if (cell != nullptr)
                    ResetCell(cell, row, col);
                delete cell;
            }
        }
    }
    m_colWidths.resize(Index(count));
    m_colCount = count;
    for (int col = oldCount; col < count; ++col) {
        m_colWidths[Index(col)] = GetDefaultColumnWidth(col);
        for (int row = 0; row < m_rowCount; ++row)
            if (GridRow* record = GetRowRecord(row))
                record->Append(CreateCell(row, col));
    }
    if (CanDraw()) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

BOOL CZqGridCtrl::SetFixedRowCount(int count)
{
    if (count < 0)
        return FALSE;
    if (count > m_rowCount && !SetRowCount(count))
        return FALSE;
    if (m_focusCell.row >= 0 && m_focusCell.row < count)
        m_focusCell = GridCellId{};
    m_fixedRowCount = count;
    if (CanDraw())
        Invalidate();
    return TRUE;
}

BOOL CZqGridCtrl::SetFixedColumnCount(int count)
{
    if (count < 0)
        return FALSE;
    if (count > m_colCount && !SetColumnCount(count))
        return FALSE;
    if (m_focusCell.col >= 0 && m_focusCell.col < count)
        m_focusCell = GridCellId{};
    m_fixedColCount = count;
    if (CanDraw())
        Invalidate();
    return TRUE;
}

int CZqGridCtrl::InsertRow(LPCSTR text, int before)
{
    if (before != -1 && (before < 0 || before >= m_rowCount))
        return -1;
    if (m_colCount == 0)
        SetColumnCount(1);
    const int row = before == -1 ? m_rowCount : before;
    auto* record = new GridRow;
    m_rows.insert(m_rows.begin() + row, record);
    m_rowHeights.insert(m_rowHeights.begin() + row, m_defaultRowHeight);
    ++m_rowCount;
    for (int col = 0; col < m_colCount; ++col)
        record->Append(CreateCell(row, col));
    SetCellText(row, 0, text, 0);
    ResetScrollBars();
    return row;
}

int CZqGridCtrl::InsertColumn(int id, int before, BOOL redraw)
{
    if (before != -1 && (before < 0 || before >= m_colCount))
        return -1;
    if (FindColumnObject(id) != nullptr)
        return -2;
    ResetSelectedRange();
    if (m_rowCount == 0)
        SetRowCount(1);
    const int col = before == -1 ? m_colCount : before;
    m_colWidths.insert(m_colWidths.begin() + col, GetColumnWidthForId(id));
    for (int row = 0; row < m_rowCount; ++row)
        if (GridRow* record = GetRowRecord(row))
            record->InsertAt(col, CreateCell(row, col));
    ++m_colCount;
    OnColumnInserted(id, col);
    if (redraw)
        ResetScrollBars();
    return col;
}

int CZqGridCtrl::InsertColumnCopy(int fromCol, int before, BOOL redraw)
{
    if (before != -1 && (before < 0 || before >= m_colCount))
        return -1;
    ResetSelectedRange();
    if (m_rowCount == 0)
        SetRowCount(1);
    const int col = before == -1 ? m_colCount : before;
    // A missing source column gives the default width rather than an unusable -1.
    const int width = fromCol >= 0 && fromCol < m_colCount ? GetColumnWidth(fromCol) : GetDefaultColumnWidth(col);
    const int source = before != -1 && fromCol >= col ? fromCol + 1 : fromCol;  // after the shift
    m_colWidths.insert(m_colWidths.begin() + col, width);
    for (int row = 0; row < m_rowCount; ++row) {
        GridRow* record = GetRowRecord(row);
        if (record == nullptr)
            continue;
        GridCell* cell = CreateCell(row, col);
        record->InsertAt(col, cell);
        if (GridCell* from = record->GetAt(source); from != nullptr && from != cell) {
            cell->state = from->state;
            cell->text = from->text;
            cell->altText = from->altText;
            cell->itemData = from->itemData;
        }
    }
    ++m_colCount;
    OnColumnCopied(fromCol, col);
    if (redraw)
        ResetScrollBars();
    return col;
}

int CZqGridCtrl::DeleteColumn(int col, BOOL redraw)
{
    if (col < 0 || col >= m_colCount)
        return 0;
    ResetSelectedRange();
    for (int row = 0; row < m_rowCount; ++row) {
        GridRow* record = GetRowRecord(row);
        if (record == nullptr)
            break;
        if (GridCell* cell = record->RemoveAt(col)) {
            ResetCell(cell, row, col);
            delete cell;
        }
    }
    m_colWidths.erase(m_colWidths.begin() + col);
    --m_colCount;
    if (col < m_fixedColCount)
        --m_fixedColCount;
    if (m_focusCell.col >= m_colCount)
        m_focusCell = GridCellId{};
    OnColumnDeleted(col);
    if (redraw)
        ResetScrollBars();
    return 0;
}

BOOL CZqGridCtrl::DeleteRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return FALSE;
    ResetSelectedRange();
    m_focusCell = GridCellId{};
    GridRow* record = m_rows[Index(row)];
    if (record != nullptr)
        for (int col = record->GetSize() - 1; col >= 0; --col)
            if (GridCell* cell = record->GetAt(col))
                ResetCell(cell, row, col);
    delete record;
    m_rows.erase(m_rows.begin() + row);
    m_rowHeights.erase(m_rowHeights.begin() + row);
    --m_rowCount;
    if (row < m_fixedRowCount)
        --m_fixedRowCount;
    ResetScrollBars();
    return TRUE;
}

BOOL CZqGridCtrl::DeleteNonFixedRows()
{
    for (int row = m_rowCount - 1; row >= m_fixedRowCount; --row)
        DeleteRow(row);
    m_sortColumn = -1;
    return TRUE;
}

BOOL CZqGridCtrl::DeleteAllItems(BOOL redraw)
{
    m_pageRanges.clear();
    if (redraw) {
        ResetSelectedRange();
        m_focusCell = GridCellId{};
    }
    m_colWidths.clear();
    m_rowHeights.clear();
    for (GridRow* record : m_rows)
        delete record;
    m_rows.clear();
    m_rowCount = m_colCount = m_fixedRowCount = m_fixedColCount = 0;
    m_focusCell = GridCellId{};
    if (redraw)
        ResetScrollBars();
    return TRUE;
}
