// A cell of the grid by position.
#pragma once

// A cell position; (-1, -1) is none. Rows and columns are whole ints.
struct GridCellId {
    int row = -1;
    int col = -1;
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const GridCellId&) const = default;
};
