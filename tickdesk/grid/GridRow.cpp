/*
 * Manages one row's cells by raw pointer with checked column indexes. The row owns what it holds
 * and deletes it in its destructor; SetAt and RemoveAt release a cell without deleting it, so the
 * caller must take care of that cell.
 */
#include "tickdesk/grid/GridRow.h"
#include "tickdesk/grid/GridCell.h"

GridRow::~GridRow()
{
    // Counts down from size to 1 because an unsigned index never falls below 0.
    for (size_t i = m_cells.size(); i > 0; --i)
        delete m_cells[i - 1];
}

GridCell* GridRow::GetAt(int col) const
{
    return col >= 0 && col < GetSize() ? m_cells[static_cast<size_t>(col)] : nullptr;
}

bool GridRow::SetAt(int col, GridCell* cell)
{
    if (col < 0 || col >= GetSize())
        return false;
    m_cells[static_cast<size_t>(col)] = cell;
    return true;
}

void GridRow::InsertAt(int col, GridCell* cell)
{
    // Any index outside the row appends: in a row of 3 cells, both -1 and 9 insert at 3.
    if (col < 0 || col > GetSize())
        col = GetSize();
    m_cells.insert(m_cells.begin() + col, cell);
}

GridCell* GridRow::RemoveAt(int col)
{
    if (col < 0 || col >= GetSize())
        return nullptr;
    GridCell* cell = m_cells[static_cast<size_t>(col)];
    m_cells.erase(m_cells.begin() + col);
    return cell;
}
