// The grid's own sort: rows ordered on the texts of one column, as texts or as numbers.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include "chartlib/settings/NoValueText.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridRow.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
constexpr int32_t kSortNumeric = 0x20000 | 0x40000;
constexpr int32_t kSortAbsolute = 0x800000;
constexpr int32_t kSortMemo = 0x100000;
constexpr int32_t kSortDefaultStyle = 0x75;
}  // namespace

// Texts ascend byte-wise; numbers answer the other way round (larger first).
int CZqGridCtrl::CompareItems(const void* a, const void* b)
{
    const char* left = a != nullptr ? static_cast<const char*>(a) : "";
    const char* right = b != nullptr ? static_cast<const char*>(b) : "";
    if ((m_sortStyle & kSortNumeric) == 0) {
        const auto* x = reinterpret_cast<const unsigned char*>(left);
        const auto* y = reinterpret_cast<const unsigned char*>(right);
        while (*x != 0 && *x == *y)
            ++x, ++y;
        return *x < *y ? -1 : *x > *y ? 1 : 0;
    }
    double x = std::atof(left);
    double y = std::atof(right);
    if (m_sortStyle & kSortAbsolute) {
        x = std::fabs(x);
        y = std::fabs(y);
    }
    return x == y ? 0 : x > y ? -1 : 1;
}

void CZqGridCtrl::ExchangeRows(int a, int b)
{
    std::swap(m_rows[static_cast<size_t>(a)], m_rows[static_cast<size_t>(b)]);
    std::swap(m_rowHeights[static_cast<size_t>(a)], m_rowHeights[static_cast<size_t>(b)]);
}

BOOL CZqGridCtrl::SortTextItems(int col, BOOL direction, int low, int high)
{
    if (high == -1)
        high = m_rowCount - 1;
    if (col >= m_colCount || high <= low || low < 0 || high >= m_rowCount)
        return FALSE;
    // The smaller side recurses, the larger is looped on, so the depth stays logarithmic.
    while (low < high) {
        const CString pivot = GetItemText((low + high) / 2, col);
        int lo = low;
        int hi = high;
        while (lo <= hi) {
            if (direction) {
                while (lo < high && CompareItems(GetItemText(lo, col), pivot) > 0)
                    ++lo;
                while (hi > low && CompareItems(GetItemText(hi, col), pivot) < 0)
                    --hi;
            } else {
                while (lo < high && CompareItems(GetItemText(lo, col), pivot) < 0)
                    ++lo;
                while (hi > low && CompareItems(GetItemText(hi, col), pivot) > 0)
                    --hi;
            }
            if (lo <= hi) {
                if (CompareItems(GetItemText(lo, col), GetItemText(hi, col)) != 0)
                    ExchangeRows(lo, hi);
                ++lo;
                --hi;
            }
        }
        if (hi - low < high - lo) {
            if (low < hi)
                SortTextItems(col, direction, low, hi);
            low = lo;
        } else {
            if (lo < high)
                SortTextItems(col, direction, lo, high);
            high = hi;
        }
    }
    return TRUE;
}

BOOL CZqGridCtrl::SortByColumn(int col, int direction, int keepFocus)
{
    auto* column = static_cast<ColumnDescriptor*>(GetItemData(0, col));
    if (column == nullptr || m_hWnd == NULL || !IsWindowVisible())
        return FALSE;
    m_sortStyle = column->mask != nullptr ? *column->mask : kSortDefaultStyle;
    if (m_sortStyle & kSortMemo)
        return FALSE;
    SelectCells(-1, -1, -1, -1, FALSE);
    const GridCellId focus = m_focusCell;
    const GridCell* focused = GetCell(focus.row, focus.col);
    CClientDC dc(this);
    const BOOL result = SortTextItems(col, direction, m_fixedRowCount, -1);
    const int focusCol = std::max(m_mouseDownCell.col, m_fixedColCount);
    if (IsInside(focus.row, focus.col) && keepFocus && result) {
        if (m_pagedMode)
            return result;
        const int row = FindRowOfCell(focused, focus.col);
        if (row >= 0) {
            ChangeFocusCell(GridCellId{std::max(row, m_fixedRowCount), focusCol});
            m_previousSelection.clear();
            SetSelectedRange(&dc, row, row, TRUE, 0);
            const GridCellId top = GetTopLeftNonFixedCell();
            int distance = focus.row - top.row;
            if (!top.IsValid() || distance < 1 || distance >= row)
                distance = 0;
            ScrollToRow(row, distance + 1);
            m_focusCell.row = row;
            m_mouseDownCell.row = row;
        }
        return result;
    }
    const int row = std::max(focus.row, m_fixedRowCount);
    ChangeFocusCell(GridCellId{row, focusCol});
    SetSelectedRange(&dc, row, row, TRUE, 0);
    return result;
}

GridCellId CZqGridCtrl::FindFirstNoValueRow(int col)
{
    const CString none = GetNoValueText();
    for (int row = m_fixedRowCount; !none.IsEmpty() && row < m_rowCount; ++row)
        if (GetItemText(row, col) == none)
            return GridCellId{row, col};
    return GridCellId{m_rowCount, col};
}

BOOL CZqGridCtrl::ClearSort(int)
{
    if (m_sortColumn == -1)
        return FALSE;
    m_sortColumn = -1;
    m_listSorter.Clear();
    if (m_hWnd != NULL)
        InvalidateRect(nullptr, FALSE);
    return TRUE;
}
