// The focus cell, the selected-cells map and the highlighted rows.
#include <algorithm>
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
constexpr uint32_t kSelectedAndHighlighted = kCellSelected | kCellHighlighted;
constexpr UINT kCtrlKeyFlag = MK_CONTROL;
}  // namespace

GridCellId CZqGridCtrl::SetFocusCell(int row, int col)
{
    const GridCellId previous = m_focusCell;
    m_focusCell = GridCellId{row, col};
    return previous;
}

GridCellId CZqGridCtrl::ChangeFocusCell(GridCellId cell)
{
    return SetFocusCell(cell.row, cell.col);
}

void CZqGridCtrl::SelectCells(int minRow, int minCol, int maxRow, int maxCol, BOOL redraw)
{
    if ((m_style & kGridSelectable) == 0)
        return;
    const GridCellRange range{minRow, minCol, maxRow, maxCol};
    const bool clearing = minRow == -1 && minCol == -1 && maxRow == -1 && maxCol == -1;
    if (!clearing && (!IsInside(minRow, minCol) || !IsInside(maxRow, maxCol)))
        return;
    CDC* dc = nullptr;
    CClientDC* clientDC = nullptr;
    if (redraw && m_hWnd != NULL)
        dc = clientDC = new CClientDC(this);
    auto redrawCell = [&](int row, int col) {
        if (dc != nullptr)
            RedrawCell(row, col, dc);
        else {
            RECT rect;
            if (m_hWnd != NULL && GetCellRect(row, col, &rect))
                InvalidateCellRect(&rect);
        }
    };
    // Cells that leave the selection.
    for (auto it = m_selectedCells.begin(); it != m_selectedCells.end();) {
        const GridCellId id = it->second;
        if (!clearing && range.Contains(id.row, id.col)) {
            ++it;
            continue;
        }
        if (GridCell* cell = GetCell(id.row, id.col))
            cell->state &= ~kCellSelected;
        it = m_selectedCells.erase(it);
        redrawCell(id.row, id.col);
    }
    // What was selected before the extension began stays selected.
    for (const auto& [key, id] : m_previousSelection) {
        if (!IsInside(id.row, id.col))
            continue;
        m_selectedCells[key] = id;
        if (GridCell* cell = GetCell(id.row, id.col))
            if ((cell->state & kCellSelected) == 0) {
                cell->state |= kCellSelected;
                redrawCell(id.row, id.col);
            }
    }
    if (!clearing)
        for (int row = minRow; row <= maxRow; ++row)
            for (int col = minCol; col <= maxCol; ++col) {
                m_selectedCells[SelectionKey(row, col)] = GridCellId{row, col};
                GridCell* cell = GetCell(row, col);
                if (cell != nullptr && (cell->state & kCellSelected) == 0) {
                    cell->state |= kCellSelected;
                    redrawCell(row, col);
                }
            }
    delete clientDC;
}

void CZqGridCtrl::SelectColumns(GridCellId cell)
{
    if (!IsInside(cell.row, cell.col) || !IsInside(m_selectionAnchor.row, m_selectionAnchor.col))
        return;
    SelectCells(m_fixedRowCount, std::min(m_selectionAnchor.col, cell.col), m_rowCount - 1,
                std::max(m_selectionAnchor.col, cell.col), FALSE);
}

void CZqGridCtrl::SelectRows(GridCellId cell)
{
    if (!IsInside(cell.row, cell.col) || !IsInside(m_selectionAnchor.row, m_selectionAnchor.col))
        return;
    SelectCells(std::min(m_selectionAnchor.row, cell.row), m_fixedColCount, std::max(m_selectionAnchor.row, cell.row),
                m_colCount - 1, FALSE);
}

void CZqGridCtrl::SelectCellRange(GridCellId cell)
{
    if (!IsInside(cell.row, cell.col) || !IsInside(m_selectionAnchor.row, m_selectionAnchor.col))
        return;
    SelectCells(std::min(m_selectionAnchor.row, cell.row), std::min(m_selectionAnchor.col, cell.col),
                std::max(m_selectionAnchor.row, cell.row), std::max(m_selectionAnchor.col, cell.col), FALSE);
}

void CZqGridCtrl::ExtendSelection(GridCellId cell)
{
    switch (m_mouseMode) {
    case kMouseSelectAll: OnEditSelectAll(); break;
    case kMouseSelectColumns: SelectColumns(cell); break;
    case kMouseSelectRows: SelectRows(cell); break;
    case kMouseSelectCells: SelectCellRange(cell); break;
    default: break;
    }
}

void CZqGridCtrl::OnEditSelectAll()
{
    if (m_rowCount > m_fixedRowCount && m_colCount > m_fixedColCount)
        SelectCells(m_fixedRowCount, m_fixedColCount, m_rowCount - 1, m_colCount - 1, FALSE);
}

void CZqGridCtrl::SetSelectedRange(CDC* dc, int fromRow, int toRow, BOOL select, UINT keyFlags)
{
    if (fromRow > toRow)
        std::swap(fromRow, toRow);
    if (IsFixedRow(fromRow) || fromRow < 0 || toRow >= m_rowCount)
        return;
    for (int row = fromRow; row <= toRow; ++row)
        for (int col = 0; col < m_colCount; ++col) {
            GridCell* cell = GetCell(row, col);
            if (cell == nullptr)
                continue;
            if (select) {
                m_selectedCells[SelectionKey(row, col)] = GridCellId{row, col};
                cell->state |= kSelectedAndHighlighted;
            } else if (keyFlags & kCtrlKeyFlag) {
                cell->state &= ~kCellHighlighted;
            } else {
                m_selectedCells.erase(SelectionKey(row, col));
                cell->state &= ~kSelectedAndHighlighted;
            }
            if (dc != nullptr && IsCellVisible(row, col))
                RedrawCell(row, col, dc);
        }
    if (dc == nullptr && m_hWnd != NULL)
        for (int row = fromRow; row <= toRow; ++row)
            RedrawRow(row);
}

GridCellRange CZqGridCtrl::GetSelectedCellRange() const
{
    GridCellRange range;
    if (m_selectedCells.empty())
        return range;
    range = GridCellRange{m_rowCount, m_colCount, 0, 0};
    for (const auto& [key, id] : m_selectedCells) {
        range.minRow = std::min(range.minRow, id.row);
        range.minCol = std::min(range.minCol, id.col);
        range.maxRow = std::max(range.maxRow, id.row);
        range.maxCol = std::max(range.maxCol, id.col);
    }
    return range;
}

void CZqGridCtrl::ResetSelection()
{
    for (const auto& [key, id] : m_selectedCells)
        if (GridCell* cell = GetCell(id.row, id.col))
            cell->state &= ~kSelectedAndHighlighted;
    ResetSelectedRange();
    m_focusCell = GridCellId{};
    m_selectionAnchor = GridCellId{};
    if (m_hWnd != NULL)
        InvalidateGrid();
}

void CZqGridCtrl::OnFixedColumnClick(GridCellId& cell)
{
    if (!IsInside(cell.row, cell.col))
        return;
    m_mouseMode = IsFixedRow(cell.row) ? kMouseSelectAll : kMouseSelectRows;
    ExtendSelection(cell);
}
