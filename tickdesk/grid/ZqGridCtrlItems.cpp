// Cells and cell items of the grid.
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridRow.h"
#include "tickdesk/grid/ZqGridCtrl.h"

// Reaches cells by row and column and reads or changes what belongs to them. Text, data and state
// sit in the GridCell, found through its row's record, while formats and colours come from the
// column or from default words. A missing record or cell shows as null, which the accessors turn
// into FALSE, 0 or null. Selection is recorded twice, in m_selectedCells and as the kCellSelected
// bit, and SelectCell and ResetSelectedRange change both together.
GridRow* CZqGridCtrl::GetRowRecord(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)] : nullptr;
}

GridCell* CZqGridCtrl::GetCell(int row, int col) const
{
    if (!IsInside(row, col))
        return nullptr;
    GridRow* record = GetRowRecord(row);
    return record != nullptr ? record->GetAt(col) : nullptr;
}

// A result of 0 can mean a cell with no bits set or no cell at all; GetItemStatePtr tells the two
// apart.
uint32_t CZqGridCtrl::GetItemState(int row, int col) const
{
    GridCell* cell = GetCell(row, col);
    return cell != nullptr ? cell->state : 0;
}

// Replaces the whole state word, kCellSelected included, and leaves m_selectedCells alone. To
// change one bit, read the state first and pass the rest back.
BOOL CZqGridCtrl::SetItemState(int row, int col, uint32_t state)
{
    GridCell* cell = GetCell(row, col);
    if (cell == nullptr)
        return FALSE;
    cell->state = state;
    return TRUE;
}

uint32_t* CZqGridCtrl::GetItemStatePtr(int row, int col) const
{
    GridCell* cell = GetCell(row, col);
    return cell != nullptr ? &cell->state : nullptr;
}

BOOL CZqGridCtrl::GetItem(GridCellItem* item)
{
    if (item == nullptr)
        return FALSE;
    GridCell* cell = GetCell(item->row, item->col);
    if (cell == nullptr)
        return FALSE;
    // The mask picks the fields to fill; the others keep what the caller had in them. Format and
    // colours are handed out as pointers, so a write through them reaches the shared value and not
    // a copy.
    const int32_t mask = item->MaskBits();
    if (mask & kItemText)
        item->text = GetItemText(item->row, item->col);
    if (mask & kItemData)
        item->itemData = cell->itemData;
    if (mask & kItemState)
        item->state = cell->state;
    if (mask & kItemFormat)
        item->format = GetItemFormatPtr(item->row, item->col);
    if (mask & kItemBackColour)
        item->backColour = GetItemBkColourPtr(item->row, item->col);
    if (mask & kItemTextColour)
        item->textColour = GetItemTextColourPtr(item->row, item->col);
    return TRUE;
}

BOOL CZqGridCtrl::SetItem(const GridCellItem* item)
{
    return item != nullptr && ReplaceCellFromItem(item->row, item->col, item);
}

// Takes over text, data and state only; mask bits for format or colours have no effect here,
// because those belong to the column.
BOOL CZqGridCtrl::ReplaceCellFromItem(int row, int col, const GridCellItem* item)
{
    GridCell* cell = GetCell(row, col);
    if (cell == nullptr || item == nullptr)
        return FALSE;
    const int32_t mask = item->MaskBits();
    if (mask & kItemText)
        cell->text = item->text;
    if (mask & kItemData)
        cell->itemData = item->itemData;
    if (mask & kItemState)
        cell->state = item->state;
    // GetCell has already found a cell in this row, so the record cannot be null here.
    GetRowRecord(row)->SetAt(col, cell);
    return TRUE;
}

// Unlike GetItem, this fills text, format and colours whatever the mask says; the mask governs
// only data and state. The caller supplies the column and the data format, so neither is looked up
// here.
BOOL CZqGridCtrl::GetDisplayItem(GridCellItem* item, ColumnDescriptor* column, int32_t* dataFormat)
{
    if (item == nullptr)
        return FALSE;
    GridCell* cell = GetCell(item->row, item->col);
    if (cell == nullptr)
        return FALSE;
    const bool fixedRow = IsFixedRow(item->row);
    if (!fixedRow) {
        item->text = cell->text;
    } else if (column == nullptr) {
        item->text.Empty();
    } else {
        CString heading;
        // A heading set through SetHeadingOverride wins over the column's own text.
        item->text = GetHeadingOverride(column->ColumnId(), heading) ? heading : column->GetHeadingText();
    }
    const int32_t mask = item->MaskBits();
    if (mask & kItemData)
        item->itemData = cell->itemData;
    if (mask & kItemState)
        item->state = cell->state;
    if (column == nullptr)
        item->format = GridDefaultFormatWord();
    else if (fixedRow)
        item->format = column->format != nullptr ? column->format : GridDefaultFormatWord();
    else
        item->format = dataFormat;
    // Column colours apply to fixed rows and fixed columns only; data cells get the default word
    // here.
    const bool fixedCell = fixedRow || IsFixedCol(item->col);
    item->backColour = fixedCell && column != nullptr && column->backColour != nullptr ? column->backColour
                                                                                         : GridDefaultColourWord();
    item->textColour = fixedCell && column != nullptr && column->textColour != nullptr ? column->textColour
                                                                                         : GridDefaultColourWord();
    return TRUE;
}

BOOL CZqGridCtrl::SetCellText(int row, int col, LPCSTR text, int flags, int extra)
{
    GridCell* cell = GetCell(row, col);
    if (cell == nullptr)
        return FALSE;
    cell->text = text;
    cell->altText = text;
    // Bit 4 redraws the cell and then the fixed cells of its row: with two fixed columns, columns
    // 0 and 1 are redrawn too. Without it the new text is stored but not drawn.
    if (flags & 4) {
        RedrawCell(row, col, nullptr, extra);
        for (int fixed = 0; fixed < m_fixedColCount; ++fixed)
            RedrawCell(row, fixed, nullptr, extra);
    }
    return TRUE;
}

int32_t* CZqGridCtrl::GetItemFormatPtr(int row, int col)
{
    ColumnDescriptor* column = GetColumnObject(col);
    if (column == nullptr)
        return GridDefaultFormatWord();
    if (IsFixedRow(row))
        return column->format != nullptr ? column->format : GridDefaultFormatWord();
    return column->GetDataFormatPtr();
}

// The format belongs to the column, so setting it for one data cell changes it for the column's
// other data rows as well. A fixed row sets the heading's format instead.
BOOL CZqGridCtrl::SetItemFormat(int row, int col, int32_t format)
{
    ColumnDescriptor* column = GetColumnObject(col);
    if (column == nullptr)
        return FALSE;
    column->SetFormat(format, !IsFixedRow(row));
    return TRUE;
}

COLORREF* CZqGridCtrl::GetItemBkColourPtr(int row, int col)
{
    if (IsFixedRow(row) || IsFixedCol(col))
        if (ColumnDescriptor* column = GetColumnObject(col); column != nullptr && column->backColour != nullptr)
            return column->backColour;
    return GridDefaultColourWord();
}

COLORREF* CZqGridCtrl::GetItemTextColourPtr(int row, int col)
{
    if (IsFixedRow(row) || IsFixedCol(col))
        if (ColumnDescriptor* column = GetColumnObject(col); column != nullptr && column->textColour != nullptr)
            return column->textColour;
    return GridDefaultColourWord();
}

// Compares addresses, not contents, from the first data row down. A column out of range is
// replaced by column 0, and -1 means that no row holds the cell.
int CZqGridCtrl::FindRowOfCell(const GridCell* cell, int col) const
{
    if (col < 0 || col >= m_colCount)
        col = 0;
    for (int row = m_fixedRowCount; row < m_rowCount; ++row)
        if (GetCell(row, col) == cell)
            return row;
    return -1;
}

// Null removes the override, while an empty text is stored and shows as an empty heading. Ids are
// cut to 16 bits here and in the lookup, so 65537 and 1 share one entry.
void CZqGridCtrl::SetHeadingOverride(int id, LPCSTR text)
{
    if (text == nullptr)
        m_headingOverrides.erase(static_cast<uint16_t>(id));
    else
        m_headingOverrides[static_cast<uint16_t>(id)] = text;
}

BOOL CZqGridCtrl::GetHeadingOverride(int id, CString& text) const
{
    auto it = m_headingOverrides.find(static_cast<uint16_t>(id));
    if (it == m_headingOverrides.end())
        return FALSE;
    text = it->second;
    return TRUE;
}

uint64_t CZqGridCtrl::SelectionKey(int row, int col)
{
    // The column fills the upper half and the row the lower: row 5, column 2 gives
    // 0x0000000200000005. Casting the row to 32 unsigned bits first keeps a negative one from
    // spilling into the column's half.
    return (static_cast<uint64_t>(static_cast<uint32_t>(col)) << 32) | static_cast<uint32_t>(row);
}

void CZqGridCtrl::SelectCell(int row, int col)
{
    if (!IsInside(row, col))
        return;
    // The position is recorded even if it has no GridCell yet, so the map and not the state bit
    // answers IsCellSelected.
    m_selectedCells[SelectionKey(row, col)] = GridCellId{row, col};
    if (GridCell* cell = GetCell(row, col))
        cell->state |= kCellSelected;
}

BOOL CZqGridCtrl::IsCellSelected(int row, int col) const
{
    auto it = m_selectedCells.find(SelectionKey(row, col));
    return it != m_selectedCells.end() && it->second == GridCellId{row, col};
}

void CZqGridCtrl::ResetSelectedRange()
{
    // The bits must be cleared before the map is, since the map is what tells which cells carry
    // them.
    for (const auto& [key, id] : m_selectedCells)
        if (GridCell* cell = GetCell(id.row, id.col))
            cell->state &= ~kCellSelected;
    m_selectedCells.clear();
    m_previousSelection.clear();
}


