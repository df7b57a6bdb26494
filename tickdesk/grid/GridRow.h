// One row of the grid: its cells, one per column, owned (deleted last first).
#pragma once
#include <cstddef>
#include <vector>

class GridCell;

class GridRow {
public:
    GridRow() = default;
    ~GridRow();
    GridRow(const GridRow&) = delete;
    GridRow& operator=(const GridRow&) = delete;

    int GetSize() const { return static_cast<int>(m_cells.size()); }
    GridCell* GetAt(int col) const;
    // Replaces the cell at col (the old one is not deleted); false outside the row.
    bool SetAt(int col, GridCell* cell);
    void InsertAt(int col, GridCell* cell);
    void Append(GridCell* cell) { m_cells.push_back(cell); }
    // Takes the cell at col out of the row (not deleted); null outside the row.
    GridCell* RemoveAt(int col);

private:
    std::vector<GridCell*> m_cells;
};
