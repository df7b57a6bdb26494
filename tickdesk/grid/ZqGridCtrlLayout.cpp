// Where the cells of the grid lie: the side-by-side sections, the visible range, cell
// rectangles and hit tests.
#include <algorithm>
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
// Converts between cell numbers and client pixels. GetTopLeftNonFixedCell turns the scroll
// positions into the first visible data cell, and the visible range, cell origins, visibility
// tests and hit tests start from it. Rows can run on through equal side-by-side sections, so
// GetCellRect folds a row number into section and line, and GetCellFromPoint reverses that. The
// remaining functions spread spare width over the columns and invalidate the areas that need
// painting.
int CeilDiv(int value, int divisor)
{
    // Adding divisor - 1 rounds up: 20 by 20 gives 1 and 21 by 20 gives 2. A divisor of zero or
    // less gives 0 instead of a division fault.
    return divisor > 0 ? (value + divisor - 1) / divisor : 0;
}
}  // namespace

void CZqGridCtrl::GetSectionRect(RECT* rect) const
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd != NULL)
        GetClientRect(&client);
    // This is the first section's rectangle; the others are offset by multiples of its width. The
    // division drops the remainder, so 1000 pixels in three sections give 333 each.
    if (m_sectionCount > 1)
        client.right /= m_sectionCount;
    *rect = client;
}

int CZqGridCtrl::GetSectionWidth() const
{
    RECT rect;
    GetSectionRect(&rect);
    return rect.right - rect.left;
}

void CZqGridCtrl::SetSectionCount(int count)
{
    m_sectionCount = std::max(1, count);
    // The old line bits go first, since setting the new ones alone would leave both line styles
    // on.
    m_style &= ~kGridLineBits;
    m_style |= kGridLineStyleCleared | kGridNoLines;
}

BOOL CZqGridCtrl::UpdateDataRect()
{
    CRect rect;
    GetSectionRect(&rect);
    if (rect.IsRectEmpty() && m_hWnd != NULL) {
        // Not laid out yet: the farthest of the three windows above that exists.
        HWND farthest = NULL;
        HWND up = ::GetParent(m_hWnd);
        // The loop keeps the last ancestor found, so a shorter parent chain still yields a
        // rectangle.
        for (int level = 0; level < 3 && up != NULL; ++level, up = ::GetParent(up))
            farthest = up;
        if (farthest != NULL)
            ::GetClientRect(farthest, &rect);
    }
    rect.top += GetHeaderHeight();
    // Height alone decides. A change in width returns FALSE and leaves m_dataRect as it was.
    if (rect.Height() == m_dataRect.Height())
        return FALSE;
    m_dataRect = rect;
    return TRUE;
}

GridCellId CZqGridCtrl::GetTopLeftNonFixedCell()
{
    GridCellId cell{m_fixedRowCount, m_fixedColCount};
    // Paged mode shows its rows from the first data row, so the vertical scroll position is left
    // out.
    const int vertical = m_pagedMode ? 0 : GetScrollPos32(SB_VERT);
    const int height = GetRowHeight(m_fixedRowCount);
    if (m_rowCount - m_fixedRowCount > 1 && height > 0)
        cell.row = m_fixedRowCount + CeilDiv(std::max(0, vertical), height);
    const int horizontal = GetScrollPos32(SB_HORZ);
    int sum = 0;
    int col = m_fixedColCount;
    // Columns are skipped whole until their widths cover the scroll position. With 80-pixel
    // columns and position 100, two are skipped; a position beyond all widths leaves col equal to
    // m_colCount.
    while (col < m_colCount && sum < horizontal)
        sum += GetColumnWidth(col++);
    cell.col = col;
    return cell;
}

void CZqGridCtrl::GetVisibleNonFixedCellRange(RECT* range, const RECT* rect)
{
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    CRect section;
    GetSectionRect(&section);
    const int height = GetRowHeight(topLeft.row);
    // Without a row under the heading the range is empty: bottom above top.
    int bottom = topLeft.row - 1;
    if (height > 0)
        bottom = std::min(m_rowCount - 1, topLeft.row + static_cast<int>((section.bottom - height - GetHeaderHeight()) / height));
    int right = topLeft.col - 1;
    int x = GetFixedColumnWidth();
    // The test is on a column's left edge, so a column cut off at the right still counts as
    // visible.
    for (int col = topLeft.col; col < m_colCount && x < section.right; ++col) {
        x += GetColumnWidth(col);
        right = col;
    }
    // This RECT carries cell numbers, left and right as columns and top and bottom as rows, both
    // ends inclusive. The other output, rect, is in pixels.
    if (range != nullptr)
        *range = RECT{topLeft.col, topLeft.row, right, bottom};
    if (rect != nullptr)
        *const_cast<RECT*>(rect) = RECT{0, 0, x, section.bottom};
}

int CZqGridCtrl::GetVisibleRowCount()
{
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    // Both ends are inclusive, so rows 4 to 26 give 23, and a bottom one above the top gives 0.
    return range.bottom - range.top + 1;
}

int CZqGridCtrl::GetTopRowAboveData()
{
    return GetTopLeftNonFixedCell().row - 1;
}

BOOL CZqGridCtrl::GetCellOrigin(int row, int col, POINT* point)
{
    if (!IsInside(row, col) || point == nullptr)
        return FALSE;
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    // Cells scrolled off to the left or above have no origin. Cells beyond the right or bottom
    // edge still get one, so success does not mean the cell is on screen.
    if ((!IsFixedCol(col) && col < topLeft.col) || (!IsFixedRow(row) && row < topLeft.row))
        return FALSE;
    int x = 0;
    if (IsFixedCol(col)) {
        for (int c = 0; c < col; ++c)
            x += GetColumnWidth(c);
    } else {
        x = GetFixedColumnWidth();
        // Summing starts at the first visible column, since scrolled-off columns take no room
        // beside the fixed ones.
        for (int c = topLeft.col; c < col; ++c)
            x += GetColumnWidth(c);
    }
    int y = 0;
    if (IsFixedRow(row)) {
        for (int r = 0; r < row; ++r)
            y += GetRowHeight(r);
    } else {
        y = GetFixedRowHeight();
        for (int r = topLeft.row; r < row; ++r)
            y += GetRowHeight(r);
    }
    *point = POINT{x, y};
    return TRUE;
}

// The right and bottom edges are the cell's last pixels, not one past them: a column of 80
// starting at 100 ends at 179. Callers that need exclusive edges add 1.
BOOL CZqGridCtrl::GetCellRect(int row, int col, RECT* rect)
{
    if (rect == nullptr || !IsInside(row, col))
        return FALSE;
    const int n = m_rowsPerSection;
    int placed = row;
    int section = 0;
    if (n > 0 && row > n) {
        section = CeilDiv(row, n) - 1;
        placed = (row - 1) % n + 1;
    }
    POINT origin;
    if (!GetCellOrigin(placed, col, &origin))
        return FALSE;
    origin.x += section * GetSectionWidth();
    *rect = RECT{origin.x, origin.y, origin.x + GetColumnWidth(col) - 1, origin.y + GetRowHeight(placed) - 1};
    return TRUE;
}

BOOL CZqGridCtrl::IsCellVisible(int row, int col)
{
    if (!IsInside(row, col))
        return FALSE;
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    CRect section;
    GetSectionRect(&section);
    int x = 0;
    if (IsFixedCol(col)) {
        for (int c = 0; c < col; ++c)
            x += GetColumnWidth(c);
    } else {
        if (col < topLeft.col)
            return FALSE;
        x = GetFixedColumnWidth();
        for (int c = topLeft.col; c < col; ++c)
            x += GetColumnWidth(c);
    }
    // A column counts once its left edge is inside the section, while a data row must fit down to
    // its bottom edge.
    if (x >= section.right)
        return FALSE;
    if (IsFixedRow(row)) {
        int y = 0;
        for (int r = 0; r < row; ++r)
            y += GetRowHeight(r);
        return y < section.bottom;
    }
    if (row < topLeft.row)
        return FALSE;
    // The top row's height is used for all rows up to this one, so the result is exact just for
    // equal row heights.
    int bottom = GetHeaderHeight() + GetRowHeight(topLeft.row) * (row - topLeft.row + 1);
    // Rows spread over several sections need about that fraction of the depth: 930 pixels over
    // three sections count as 310.
    if (m_sectionCount > 1)
        bottom /= m_sectionCount;
    return bottom <= section.bottom;
}

// Row and column are found separately, so one may be -1 while the other is valid; callers must
// check both with IsInside. Without allowFixed a point on a heading leaves its part at -1.
GridCellId CZqGridCtrl::GetCellFromPoint(int x, int y, BOOL allowFixed)
{
    const GridCellId none{-1, -1};
    const GridCellId topLeft = GetTopLeftNonFixedCell();
    const int width = GetSectionWidth();
    const int sections = m_sectionCount > 1 ? m_sectionCount : 1;
    int section = 0;
    if (sections > 1) {
        if (width <= 0 || x < 0)
            return none;
        section = x / width;
        // The strip left by the rounded section width belongs to no section: with widths of 333, x
        // = 999 gives section 3 of three.
        if (section >= sections)
            return none;
        x -= section * width;
    }
    GridCellId cell = none;
    const int fixedWidth = GetFixedColumnWidth();
    if (x >= 0 && x < fixedWidth) {
        if (allowFixed) {
            int left = 0;
            for (int col = 0; col < m_fixedColCount; ++col) {
                left += GetColumnWidth(col);
                if (x < left) {
                    cell.col = col;
                    break;
                }
            }
        }
    } else if (x >= fixedWidth) {
        int left = fixedWidth;
        for (int col = topLeft.col; col < m_colCount; ++col) {
            left += GetColumnWidth(col);
            if (x < left) {
                cell.col = col;
                break;
            }
        }
    }
    const int fixedHeight = GetFixedRowHeight();
    if (y >= 0 && y < fixedHeight) {
        if (allowFixed) {
            int top = 0;
            for (int row = 0; row < m_fixedRowCount; ++row) {
                top += GetRowHeight(row);
                if (y < top) {
                    cell.row = row;
                    break;
                }
            }
        }
    } else if (y >= fixedHeight) {
        int top = fixedHeight;
        for (int row = topLeft.row; row < m_rowCount; ++row) {
            top += GetRowHeight(row);
            if (y < top) {
                cell.row = row;
                break;
            }
        }
    }
    if (section > 0) {
        // The heading line of a right-hand section, or a line not found, gives no cell.
        if (cell.row <= 0)
            return none;
        cell.row += section * m_rowsPerSection;
        cell.col = 1;
        // A line of the right section below the last row holds nothing.
        if (cell.row >= m_rowCount || cell.col >= m_colCount)
            return none;
    }
    return cell;
}

void CZqGridCtrl::ExpandColumnsToFit()
{
    if (m_colCount < 1)
        return;
    const int free = GetSectionWidth() - 2 - GetVirtualWidth();
    const int share = free / m_colCount;
    // The leftover pixels go one each to the first columns. For 103 spare pixels and 10 columns
    // each gets 10 and the first three 11; a shortage of 103 takes the same amounts away.
    const int remainder = (free < 0 ? -free : free) % m_colCount;
    for (int col = 0; col < m_colCount; ++col) {
        int width = m_colWidths[static_cast<size_t>(col)] + share;
        if (col < remainder)
            width += free > 0 ? 1 : -1;
        // A column cannot give more than it has.
        m_colWidths[static_cast<size_t>(col)] = std::max(0, width);
    }
    if (CanDraw())
        Invalidate(FALSE);
}

void CZqGridCtrl::InvalidateGrid(BOOL)
{
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

void CZqGridCtrl::InvalidateCellRect(const RECT* rect, BOOL erase)
{
    if (m_hWnd != NULL && rect != nullptr)
        InvalidateRect(rect, erase);
}

void CZqGridCtrl::SetStyleBits(uint32_t bits, BOOL redraw)
{
    m_style |= bits;
    if (redraw && m_hWnd != NULL)
        Invalidate(FALSE);
}

HDC CZqGridCtrl::GetGridDC()
{
    // The caller owns the device context and has to give it back with ReleaseDC.
    return m_hWnd != NULL ? ::GetDC(m_hWnd) : NULL;
}

BOOL CZqGridCtrl::RedrawCellRect(GridCellId cell)
{
    if (!CanDraw() || !IsCellVisible(cell.row, cell.col))
        return FALSE;
    RECT rect;
    if (!GetCellRect(cell.row, cell.col, &rect))
        return FALSE;
    // GetCellRect returns inclusive edges and InvalidateRect takes exclusive ones; without the
    // extra pixel the last line and column would keep their old picture.
    rect.right += 1;
    rect.bottom += 1;
    InvalidateCellRect(&rect, FALSE);
    return TRUE;
}
