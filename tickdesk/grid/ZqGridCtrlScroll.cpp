// Scroll state of the grid (through a hosting table window's bars when it has them), the
// scroll messages and the wheel.
#include <algorithm>
#include "tickdesk/grid/GridScrollHost.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
GridScrollHost* HostOf(const CWnd* grid)
{
    if (grid->m_hWnd == NULL)
        return nullptr;
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(grid->m_hWnd));
    return parent != nullptr ? dynamic_cast<GridScrollHost*>(parent) : nullptr;
}

HWND HostBar(const CWnd* grid, int bar)
{
    GridScrollHost* host = HostOf(grid);
    if (host == nullptr)
        return NULL;
    CWnd* window = bar == SB_VERT ? host->GetVerticalBar() : host->GetHorizontalBar();
    return window != nullptr ? window->m_hWnd : NULL;
}

int ReadPosition(HWND wnd, int bar, BOOL track)
{
    SCROLLINFO info = {sizeof(info), static_cast<UINT>(track ? SIF_TRACKPOS : SIF_POS)};
    if (!::GetScrollInfo(wnd, bar, &info))
        return 0;
    return track ? info.nTrackPos : info.nPos;
}

bool WriteRange(HWND wnd, int bar, int max, int page)
{
    SCROLLINFO old = {sizeof(old), SIF_RANGE | SIF_PAGE};
    ::GetScrollInfo(wnd, bar, &old);
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE};
    info.nMin = 0;
    info.nMax = max;
    info.nPage = static_cast<UINT>(std::max(0, page));
    ::SetScrollInfo(wnd, bar, &info, TRUE);
    return old.nMax != max || old.nMin != 0 || old.nPage != info.nPage;
}
}  // namespace

int CZqGridCtrl::GetScrollPos32(int bar, BOOL track)
{
    if (m_hWnd == NULL)
        return 0;
    if (HWND hostBar = HostBar(this, bar))
        return ReadPosition(hostBar, SB_CTL, track);
    if (bar == SB_VERT && m_pagedMode && !track)
        return 0;
    return ReadPosition(m_hWnd, bar, track);
}

BOOL CZqGridCtrl::SetScrollPos32(int bar, int position, BOOL redraw)
{
    if (m_hWnd == NULL)
        return FALSE;
    SCROLLINFO info = {sizeof(info), SIF_POS};
    info.nPos = position;
    ::SetScrollInfo(m_hWnd, bar, &info, redraw);
    if (HWND hostBar = HostBar(this, bar))
        ::SetScrollInfo(hostBar, SB_CTL, &info, redraw);
    return TRUE;
}

void CZqGridCtrl::UpdateHorizontalScrollRange()
{
    if (m_hWnd == NULL)
        return;
    const int fixedWidth = GetFixedColumnWidth();
    m_hScrollMax = std::max(0, GetVirtualWidth() - fixedWidth - 1);
    const int page = GetSectionWidth() - fixedWidth;
    if (HWND hostBar = HostBar(this, SB_HORZ))
        WriteRange(hostBar, SB_CTL, m_hScrollMax, page);
    else if (HasHorizontalScrollBar())
        WriteRange(m_hWnd, SB_HORZ, m_hScrollMax, page);
}

void CZqGridCtrl::ResetScrollBars()
{
    if (m_pagedMode) {
        if (m_hWnd != NULL)
            Invalidate(FALSE);
        return;
    }
    if (!CanDraw() || m_colCount <= 0)
        return;
    UpdateDataRect();
    if (m_dataRect.IsRectEmpty())
        return;
    const int dataHeight = m_dataRect.Height();
    const int rowsHeight = GetVirtualHeight() - GetFixedRowHeight();
    m_vScrollMax = rowsHeight > dataHeight ? rowsHeight - 1 : 0;
    if (HWND hostBar = HostBar(this, SB_VERT)) {
        WriteRange(hostBar, SB_CTL, m_vScrollMax, dataHeight);
    } else if (HasVerticalScrollBar()) {
        WriteRange(m_hWnd, SB_VERT, m_vScrollMax, dataHeight);
    }
    if (IsTitleMode() || !HasVerticalScrollBar())
        ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
    UpdateHorizontalScrollRange();
}

void CZqGridCtrl::ResetPagedScrollBars()
{
    if (!m_pagedMode || m_hWnd == NULL)
        return;
    UpdateHorizontalScrollRange();
    m_vScrollMax = m_pageCount;
    if (HWND hostBar = HostBar(this, SB_VERT)) {
        if (WriteRange(hostBar, SB_CTL, m_pageCount, 1)) {
            SCROLLINFO info = {sizeof(info), SIF_POS};
            info.nPos = 0;
            ::SetScrollInfo(hostBar, SB_CTL, &info, TRUE);
        }
        HostOf(this)->RecalcLayout();
    } else {
        WriteRange(m_hWnd, SB_VERT, m_pageCount, 1);
    }
}

void CZqGridCtrl::OnVScroll(UINT code, UINT, CWnd* bar)
{
    if (m_pagedMode)
        OnPagedVScroll(code);
    else
        OnNormalVScroll(code, bar);
}

void CZqGridCtrl::OnPagedVScroll(UINT code)
{
    const int last = m_pageCount - 1;
    switch (code) {
    case SB_LINEUP:
        HandleKey(VK_UP, 1, 0);
        break;
    case SB_LINEDOWN:
        HandleKey(VK_DOWN, 1, 0);
        break;
    case SB_PAGEUP:
        if (m_currentPage > 0) {
            --m_currentPage;
            SetScrollPos32(SB_VERT, m_currentPage);
            RefreshPage(m_currentPage);
        }
        break;
    case SB_PAGEDOWN:
        if (m_currentPage < last) {
            ++m_currentPage;
            SetScrollPos32(SB_VERT, m_currentPage == last ? m_currentPage + 1 : m_currentPage);
            RefreshPage(m_currentPage);
        }
        break;
    case SB_THUMBPOSITION: {
        const int track = GetScrollPos32(SB_VERT, TRUE);
        m_currentPage = std::max(0, std::min(track, last));
        SetScrollPos32(SB_VERT, track);
        RefreshPage(m_currentPage);
        break;
    }
    case SB_TOP:
        if (m_currentPage > 0) {
            m_currentPage = 0;
            SetScrollPos32(SB_VERT, 0);
            RefreshPage(0);
        }
        break;
    case SB_BOTTOM:
        if (m_currentPage < last) {
            m_currentPage = last;
            SetScrollPos32(SB_VERT, m_pageCount);
            RefreshPage(m_pageCount);
        }
        break;
    default:
        break;
    }
}

void CZqGridCtrl::OnNormalVScroll(UINT code, CWnd* bar)
{
    const int oldTop = GetTopLeftNonFixedCell().row;
    const int position = GetScrollPos32(SB_VERT);
    const int dataHeight = m_dataRect.Height();
    const int max = m_vScrollMax;
    bool visibleRowsChanged = false;
    switch (code) {
    case SB_LINEUP:
        if (position > 0 && oldTop > m_fixedRowCount) {
            SetScrollPos32(SB_VERT, std::max(0, position - GetRowHeight(oldTop - 1)));
            InvalidateCellRect(&m_dataRect);
        }
        break;
    case SB_LINEDOWN:
        if (position < max) {
            SetScrollPos32(SB_VERT, position + GetRowHeight(oldTop));
            if (GetScrollPos32(SB_VERT) != position)
                InvalidateCellRect(&m_dataRect);
        }
        break;
    case SB_PAGEUP:
        if (position > 0) {
            SetSelectedRange(nullptr, m_focusCell.row, m_focusCell.row, FALSE, 0);
            SetScrollPos32(SB_VERT, std::max(0, position - dataHeight));
            InvalidateCellRect(&m_dataRect);
        }
        visibleRowsChanged = true;
        break;
    case SB_PAGEDOWN:
        if (position < max) {
            SetSelectedRange(nullptr, m_focusCell.row, m_focusCell.row, FALSE, 0);
            SetScrollPos32(SB_VERT, std::min(max, position + dataHeight));
            InvalidateCellRect(&m_dataRect);
        }
        visibleRowsChanged = true;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetScrollPos32(SB_VERT, GetScrollPos32(SB_VERT, TRUE));
        InvalidateCellRect(&m_dataRect);
        break;
    case SB_TOP:
        if (position > 0) {
            SetScrollPos32(SB_VERT, 0);
            InvalidateGrid();
        }
        visibleRowsChanged = true;
        break;
    case SB_BOTTOM:
        if (position < max) {
            SetScrollPos32(SB_VERT, max);
            InvalidateGrid();
        }
        visibleRowsChanged = true;
        break;
    default:
        return;
    }
    if (bar != nullptr)
        FollowScrollWithFocus(code, oldTop);
    if (visibleRowsChanged)
        OnVisibleRowsChanged(0, 0);
}

void CZqGridCtrl::FollowScrollWithFocus(UINT code, int oldTop)
{
    if (m_rowCount <= m_fixedRowCount)
        return;
    const int newTop = GetTopLeftNonFixedCell().row;
    const int oldRow = m_focusCell.row;
    int row = std::max(m_fixedRowCount, std::min(m_rowCount - 1, oldRow + newTop - oldTop));
    // A line step that cannot scroll any more wraps the focus round.
    if (newTop == oldTop && code == SB_LINEUP)
        row = m_rowCount - 1;
    else if (newTop == oldTop && code == SB_LINEDOWN)
        row = m_fixedRowCount;
    if (row == oldRow)
        return;
    SetSelectedRange(nullptr, oldRow, oldRow, FALSE, 0);
    SetSelectedRange(nullptr, row, row, TRUE, 0);
    m_focusCell.row = row;
    if (m_focusCell.col < 0)
        m_focusCell.col = m_fixedColCount;
}

void CZqGridCtrl::OnHScroll(UINT code, UINT, CWnd* bar)
{
    SetFocus();
    const int left = GetTopLeftNonFixedCell().col;
    if (bar != nullptr)
        m_focusCell.col = left;
    const int position = GetScrollPos32(SB_HORZ);
    const int max = m_hScrollMax;
    const int page = GetSectionWidth() - GetFixedColumnWidth();
    int next = position;
    switch (code) {
    case SB_LINELEFT:
        if (position >= 1 && left > m_fixedColCount)
            next = std::max(0, position - GetColumnWidth(left - 1));
        break;
    case SB_LINERIGHT:
        if (position < max)
            next = position + GetColumnWidth(left);
        break;
    case SB_PAGELEFT:
        next = std::max(0, position - page);
        break;
    case SB_PAGERIGHT:
        next = std::min(max, position + page);
        break;
    case SB_LEFT:
        if (position >= 1)
            next = 0;
        break;
    case SB_RIGHT:
        if (position < max)
            next = max;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        next = GetScrollPos32(SB_HORZ, TRUE);
        break;
    default:
        return;
    }
    if (next == position)
        return;
    SetScrollPos32(SB_HORZ, next);
    InvalidateGrid();
}

BOOL CZqGridCtrl::OnMouseWheel(UINT, short delta, CPoint)
{
    if (m_wheelLines == -1) {
        // A page per notch: up pages up.
        const int pages = delta / WHEEL_DELTA;
        for (int i = 0; i < (pages < 0 ? -pages : pages); ++i)
            PostMessage(WM_VSCROLL, pages > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return TRUE;
    }
    const int lines = m_wheelLines * delta / WHEEL_DELTA;
    for (int i = 0; i < (lines < 0 ? -lines : lines); ++i)
        PostMessage(WM_KEYDOWN, lines > 0 ? VK_UP : VK_DOWN, 0);
    return TRUE;
}

void CZqGridCtrl::EnsureVisible(int row, int col, int right, int left)
{
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    if (right == -1)
        right = col - range.right;
    if (left == -1)
        left = range.left - col;
    for (int i = 0; i < right; ++i)
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    for (int i = 0; i < left; ++i)
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    const int n = m_rowsPerSection > 0 ? m_rowsPerSection : 1;
    const int section = m_rowsPerSection > 0 ? (row + n - 1) / n : 1;
    for (int i = 0; i < row - section * range.bottom; ++i)
        OnNormalVScroll(SB_LINEDOWN, nullptr);
    for (int i = 0; i < range.top - row; ++i)
        OnNormalVScroll(SB_LINEUP, nullptr);
}

void CZqGridCtrl::ScrollToRow(int row, int offset)
{
    if (row < m_fixedRowCount || row >= m_rowCount || offset >= row)
        return;
    int position = GetFixedRowHeight();
    for (int r = m_fixedRowCount; r <= row - offset - 1; ++r)
        position += GetRowHeight(r);
    SetScrollPos32(SB_VERT, position);
}
