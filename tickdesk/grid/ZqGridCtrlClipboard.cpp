// Copy, cut and paste of the grid, and the cells that can be edited.
#include <algorithm>
#include <cstring>
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/OleDataSource.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridPasteText.h"
#include "tickdesk/grid/ZqGridCtrl.h"

// Moves data between the grid and the clipboard. Copying puts the binary key of the selected stock
// there, not the texts of the cells, and ReadClipboardStockKey turns such a block back into a key,
// ignoring any bytes after it. Pasting goes the other way with plain text, which is split into
// lines and fields and written from a start cell onwards. Cut copies first and then clears, and
// the changing commands need kGridEditable and pass over cells marked kCellReadOnly.
bool ReadClipboardStockKey(const std::vector<BYTE>& block, StockKey* key)
{
    if (key == nullptr || block.size() < sizeof(StockKey))
        return false;
    std::memcpy(key, block.data(), sizeof(StockKey));
    return true;
}

BOOL CZqGridCtrl::IsCellEditable(int row, int col)
{
    if ((m_style & kGridEditable) == 0)
        return FALSE;
    GridCell* cell = GetCell(row, col);
    // A position without a GridCell counts as editable, and so does one outside the grid, because
    // GetCell returns null for both. Callers that need a real position must test IsInside as well.
    return cell == nullptr || (cell->state & kCellReadOnly) == 0;
}

// The caller owns the result and must cast it back to COleDataSource before deleting it. Null
// means that no stock is selected or that the key could not be cached.
void* CZqGridCtrl::CreateClipboardSource()
{
    const StockEntry* stock = GetSelectedStock();
    if (stock == nullptr)
        return nullptr;
    auto* source = new COleDataSource;
    // The key is 8 binary bytes; the source adds the zero byte that stops a text reader.
    if (!source->CacheBytes(CF_TEXT, &stock->key, sizeof(StockKey))) {
        delete source;
        return nullptr;
    }
    return source;
}

void CZqGridCtrl::OnEditCopy()
{
    auto* source = static_cast<COleDataSource*>(CreateClipboardSource());
    if (source == nullptr)
        return;
    source->SetClipboard();
    delete source;
}

void CZqGridCtrl::OnEditCut()
{
    if ((m_style & kGridEditable) == 0)
        return;
    OnEditCopy();
    ClearSelectedCells();
}

void CZqGridCtrl::ClearSelectedCells()
{
    if ((m_style & kGridEditable) == 0)
        return;
    // The loop walks m_selectedCells itself, so ResetCell must not add or remove entries there.
    for (const auto& [key, id] : m_selectedCells) {
        GridCell* cell = GetCell(id.row, id.col);
        if (cell != nullptr && (cell->state & kCellReadOnly) == 0)
            ResetCell(cell, id.row, id.col);
    }
    m_style |= kGridModified;
    InvalidateGrid();
}

void CZqGridCtrl::OnEditPaste()
{
    if ((m_style & kGridEditable) == 0)
        return;
    GridCellId start = m_focusCell;
    // Without a focus cell inside the grid, the paste starts at the first cell that is not fixed.
    if (!IsInside(start.row, start.col))
        start = GetTopLeftNonFixedCell();
    COleDataObject clipboard;
    if (clipboard.AttachClipboard())
        PasteData(start.row, start.col, &clipboard);
}

BOOL CZqGridCtrl::PasteData(int row, int col, void* data)
{
    auto* clipboard = static_cast<COleDataObject*>(data);
    if (clipboard == nullptr || !IsInside(row, col) || !IsCellEditable(row, col) ||
        !clipboard->IsDataAvailable(CF_TEXT))
        return FALSE;
    std::vector<BYTE> bytes;
    if (!clipboard->GetText(bytes))
        return FALSE;
    // The limits are the room left from the start cell: in a grid of 10 rows and 6 columns, a
    // paste at row 7, column 4 passes 3 lines and 2 fields.
    const auto lines = SplitPasteText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), m_rowCount - row,
                                      m_colCount - col);
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = 0; j < lines[i].size(); ++j) {
            const int r = row + static_cast<int>(i);
            const int c = col + static_cast<int>(j);
            if (!IsCellEditable(r, c))
                continue;  // a read-only cell keeps its text
            SetCellText(r, c, lines[i][j]);
            RedrawCell(r, c);
            // A pasted cell leaves the selection in both places that record it, the map and the
            // state bit. Dropping one alone would let IsCellSelected and the cell's state
            // disagree.
            m_selectedCells.erase(SelectionKey(r, c));
            if (GridCell* cell = GetCell(r, c))
                cell->state &= ~kCellSelected;
        }
    m_style |= kGridModified;
    return TRUE;
}

void CZqGridCtrl::OnUpdateEditCopy(CCmdUI* ui)
{
    ui->Enable(GetSelectedCellRange().IsValid());
}

void CZqGridCtrl::OnUpdateEditCut(CCmdUI* ui)
{
    ui->Enable((m_style & kGridEditable) != 0 && GetSelectedCellRange().IsValid());
}

void CZqGridCtrl::OnUpdateEditPaste(CCmdUI* ui)
{
    ui->Enable(IsCellEditable(m_focusCell.row, m_focusCell.col) && IsInside(m_focusCell.row, m_focusCell.col) &&
               ::IsClipboardFormatAvailable(CF_TEXT));
}

void CZqGridCtrl::OnUpdateEditSelectAll(CCmdUI* ui)
{
    // At least one cell outside the fixed rows and columns must exist: one row that is itself
    // fixed leaves the command disabled.
    ui->Enable(m_rowCount > m_fixedRowCount && m_colCount > m_fixedColCount);
}

LRESULT CZqGridCtrl::OnInitMenuPopupEntry(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(lParam) == 0)  // not the window menu
        UpdateMenuItems(this, reinterpret_cast<HMENU>(wParam), FALSE);
    return 0;
}
