// One cell of the grid, made by the grid's CreateCell and deleted through its virtual
// destructor.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

// Cell state bits.
constexpr uint32_t kCellSelected = 0x02;
constexpr uint32_t kCellFramed = 0x04;
constexpr uint32_t kCellReadOnly = 0x08;
constexpr uint32_t kCellHighlighted = 0x20;
constexpr uint32_t kCellMarked = 0x40;

class GridCell {
public:
    GridCell() = default;
    virtual ~GridCell() = default;
    GridCell(const GridCell&) = delete;
    GridCell& operator=(const GridCell&) = delete;

    uint32_t state = 0;
    CString text;
    CString altText;  // a copy made by SetCellText
    void* itemData = nullptr;  // the report table keeps the column descriptor in heading cells
};
