// Paged mode: the long list of data rows is cut into pages of one screenful, which the
// vertical bar and the page keys step through.
#include <algorithm>
#include "tickdesk/grid/GridOwnerLookup.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
// RecalcSectionRows without moving to the data row.
constexpr uint32_t kKeepPage = 0x1000000;
// Milliseconds, as SetTimer counts them; OnPageKey passes it as the period of its timer.
constexpr UINT kPageKeyDelay = 50;
}  // namespace

// Rounds up, so a part-filled section counts as a whole one. With count 101, one fixed row and 20
// rows per section it gives (100 + 19) / 20 = 5. A count of zero or an empty data rectangle gives
// 0 for both results, which RecalcSectionRows turns into no pages.
int CZqGridCtrl::CountSections(int count, int* rowsPerSection)
{
    *rowsPerSection = 0;
    if (count <= 0)
        return 0;
    UpdateDataRect();
    if (m_dataRect.IsRectEmpty())
        return 0;
    if (m_defaultRowHeight <= 0)
        m_defaultRowHeight = 10;
    const int n = std::max(1, m_dataRect.Height() / m_defaultRowHeight);
    *rowsPerSection = n;
    return std::max(1, (count - m_fixedRowCount + n - 1) / n);
}

BOOL CZqGridCtrl::RecalcSectionRows(int total, int dataRow, uint32_t flags)
{
    int n = 0;
    const int needed = CountSections(total, &n);
    const int sections = std::max(1, m_sectionCount);
    // A page is all sections side by side: 5 needed sections shown two at a time make 3 pages of
    // 40 rows. With one fixed row and a total of 101 the ranges are 1-40, 41-80 and 81-100, both
    // ends included.
    const int pages = (needed + sections - 1) / sections;
    const int pageRows = sections * n;
    m_dataRowTotal = total;
    m_pageCount = pages;
    m_rowsPerSection = n;
    m_pageRanges.resize(static_cast<size_t>(std::max(0, pages)));
    // The total, the page count of 0 and the rows per section are already stored when this
    // returns; m_currentPage keeps its old value.
    if (m_pageRanges.empty())
        return FALSE;
    for (int k = 0; k < pages; ++k) {
        GridPageRange& range = m_pageRanges[static_cast<size_t>(k)];
        range.first = m_fixedRowCount + k * pageRows;
        range.last = k == pages - 1 ? total - 1 : m_fixedRowCount + (k + 1) * pageRows - 1;
    }
    ResetPagedScrollBars();
    if (!(flags & kKeepPage))
        GoToDataRow(dataRow, 1);
    return TRUE;
}

// Returns the page count, not the page found. The result of the search is m_currentPage, which
// stays as it was when no range holds the row.
int CZqGridCtrl::FindPage(int dataRow)
{
    for (int k = static_cast<int>(m_pageRanges.size()) - 1; k >= 0; --k) {
        const GridPageRange& range = m_pageRanges[static_cast<size_t>(k)];
        if (dataRow >= range.first && dataRow <= range.last) {
            m_currentPage = k;
            break;
        }
    }
    return m_pageCount;
}

GridPageRange* CZqGridCtrl::GetSelectedRowItem()
{
    if (m_currentPage < 0 || m_currentPage >= static_cast<int>(m_pageRanges.size()))
        return nullptr;
    // Points into m_pageRanges, so it must be fetched again after anything that resizes or appends
    // to that vector.
    return &m_pageRanges[static_cast<size_t>(m_currentPage)];
}

void CZqGridCtrl::GoToDataRow(int dataRow, int move)
{
    // A pending row stands in once for a missing one; an explicit dataRow leaves it pending.
    if (m_pendingDataRow != -1 && dataRow == -1) {
        dataRow = m_pendingDataRow;
        m_pendingDataRow = -1;
    }
    if (move) {
        if (dataRow == -1)
            m_currentPage = 0;
        else
            FindPage(dataRow);
    }
    GridPageRange* range = GetSelectedRowItem();
    if (range == nullptr)
        return;
    if (dataRow != -1) {
        // The focus row counts within the page: data row 45 on the page 41-80 becomes row 5.
        m_focusCell = GridCellId{dataRow - range->first + 1, m_fixedColCount};
        if (move)
            SetScrollPos32(SB_VERT, m_currentPage);
    }
    OnPageChanged(range);
}

int CZqGridCtrl::GetFocusDataRow()
{
    const GridPageRange* range = GetSelectedRowItem();
    const int first = range != nullptr ? range->first : -1;
    return m_focusCell.row + first - m_fixedRowCount;
}

BOOL CZqGridCtrl::AppendRowsToPages(int count)
{
    if (count <= 0)
        return FALSE;
    m_dataRowTotal += count;
    if (m_pageRanges.empty()) {
        m_pageRanges.push_back(GridPageRange{m_fixedRowCount, m_fixedRowCount});
        m_pageCount = static_cast<int>(m_pageRanges.size());
    }
    const int capacity = std::max(1, std::max(1, m_sectionCount) * m_rowsPerSection);
    GridPageRange* last = &m_pageRanges.back();
    // Ranges include both ends, so last - first is one less than the rows held. With capacity 40,
    // the page 81-100 takes 20 more rows (19 + 20 = 39) and still returns FALSE.
    if (last->last - last->first + count < capacity) {
        last->last += count;
        return FALSE;
    }
    // However many rows overflow, every one of them gets a page.
    const int followsCurrent = static_cast<int>(m_pageRanges.size()) - 1 == m_currentPage;
    int remaining = count;
    int firstNew = -1;
    // Adding 70 rows to 81-100 closes that page at 120 with 49 remaining, then 121-160 with 9
    // remaining, and ends with 161-170. The pointer is taken anew after each push_back, which may
    // move the vector's storage.
    while (last->last - last->first + remaining >= capacity) {
        const int closedLast = last->first + capacity - 1;
        remaining -= closedLast - last->last + 1;  // rows that filled the page, and the new page's first
        last->last = closedLast;
        m_pageRanges.push_back(GridPageRange{closedLast + 1, closedLast + 1});
        last = &m_pageRanges.back();
        if (firstNew == -1)
            firstNew = last->first;
    }
    last->last += remaining;
    m_pageCount = static_cast<int>(m_pageRanges.size());
    // Only a view that stood on the last page before the append moves on, to the first page added.
    // firstNew also serves as the nonzero move flag.
    if (followsCurrent)
        GoToDataRow(firstNew, firstNew);
    return TRUE;
}

void CZqGridCtrl::RefreshPage(int flag)
{
    if (flag == 0 && m_pageCount > 1)
        RecalcSectionRows(m_dataRowTotal, GetFocusDataRow(), 0);
    // Taken after the recalculation, and cleared even when no page is selected. The row is focused
    // relative to the current page; no page is looked up for it.
    const int pending = m_pendingDataRow;
    m_pendingDataRow = -1;
    GridPageRange* range = GetSelectedRowItem();
    if (range == nullptr)
        return;
    if (pending != -1)
        m_focusCell = GridCellId{pending - range->first + 1, m_fixedColCount};
    OnPageChanged(range);
}

BOOL CZqGridCtrl::OnPageKey(UINT key, int)
{
    if (!m_pagedMode || m_pageCount <= 0)
        return FALSE;
    const int last = m_pageCount - 1;
    switch (key) {
    case VK_PRIOR:
        // Paging wraps round at both ends.
        m_currentPage = m_currentPage > 0 ? m_currentPage - 1 : last;
        break;
    case VK_NEXT:
        m_currentPage = m_currentPage < last ? m_currentPage + 1 : 0;
        break;
    case VK_END:
        m_currentPage = last;
        break;
    case VK_HOME:
        m_currentPage = 0;
        break;
    default:
        return FALSE;
    }
    // Coming to the first page cuts the pages anew. kKeepPage stops the recalculation from moving
    // to the focus row, which would undo the key.
    if (m_currentPage == 0 && m_pageCount > 1)
        RecalcSectionRows(m_dataRowTotal, GetFocusDataRow(), kKeepPage);
    GridPageRange* range = GetSelectedRowItem();
    if (range == nullptr)
        return TRUE;
    OnPageChanged(range);
    // m_pageCount is read again because the recalculation may have changed it. On the last page
    // the bar goes one past the page index, except after Home.
    const bool toLast = m_currentPage == m_pageCount - 1 && key != VK_HOME;
    SetScrollPos32(SB_VERT, toLast ? m_currentPage + 1 : m_currentPage);
    if (m_hWnd != NULL)
        m_pageKeyTimer = SetTimer(PageKeyTimerId(), kPageKeyDelay);
    return TRUE;
}

void CZqGridCtrl::RefreshLayout(BOOL requestData)
{
    if (m_pagedMode && IsGridLayoutPermitted(this) && UpdateDataRect()) {
        // The focus row is worked out from the old ranges before they are replaced, so the view
        // goes to the page that now holds it.
        RecalcSectionRows(m_dataRowTotal, GetFocusDataRow(), 0);
        if (requestData)
            OnVisibleRowsChanged(0, 0);
    }
    if (m_style & kGridFillSection)
        ExpandColumnsToFit();
    ResetScrollBars();
}

void CZqGridCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (cx <= 0)
        return;
    RefreshLayout(TRUE);
    // Outside paged mode the layout asks for nothing: rows that a larger window shows would
    // stay empty until the next answer that happens to name them.
    const int shown = GetVisibleRowCount();
    // m_visibleRowsSeen is a high-water mark. Growing from 20 rows to 25 asks for data; shrinking
    // to 15 and growing back to 25 does not. The first size, with the mark at 0, asks for nothing
    // here.
    if (!m_pagedMode && shown > m_visibleRowsSeen && m_visibleRowsSeen > 0)
        OnVisibleRowsChanged(0, 0);
    m_visibleRowsSeen = std::max(m_visibleRowsSeen, shown);
}
