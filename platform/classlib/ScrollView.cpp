#include "platform/classlib/ScrollView.h"
#include <algorithm>
#include <cstdlib>
#include "platform/classlib/DC.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {

bool IsSupportedMode(int mode)
{
    switch (mode) {
    case MM_TEXT: case MM_LOMETRIC: case MM_HIMETRIC: case MM_LOENGLISH: case MM_HIENGLISH: case MM_TWIPS:
        return true;
    default:
        return false;
    }
}

}  // namespace

CScrollView::CScrollView() : m_nMapMode(0), m_bInUpdateBars(false) {}

CSize CScrollView::LogicalToDevice(SIZE size) const
{
    if (m_nMapMode == MM_TEXT)
        return CSize(size);
    HDC hdc = ::GetDC(m_hWnd);
    if (hdc == NULL)
        return CSize(size);
    ::SetMapMode(hdc, m_nMapMode);
    POINT pts[2] = {{0, 0}, {size.cx, size.cy}};
    ::LPtoDP(hdc, pts, 2);
    ::ReleaseDC(m_hWnd, hdc);
    return CSize(std::abs(pts[1].x - pts[0].x), std::abs(pts[1].y - pts[0].y));
}

BOOL CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    if (!IsSupportedMode(nMapMode) || sizeTotal.cx < 0 || sizeTotal.cy < 0)
        return FALSE;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = LogicalToDevice(sizeTotal);
    m_pageDev = LogicalToDevice(sizePage);
    m_lineDev = LogicalToDevice(sizeLine);
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd != NULL) {
        UpdateBars();
        Invalidate(TRUE);
    }
    return TRUE;
}

CPoint CScrollView::GetScrollPosition() const
{
    if (m_nMapMode == MM_TEXT || m_nMapMode == 0 || m_hWnd == NULL)
        return m_ptDevScroll;
    HDC hdc = ::GetDC(m_hWnd);
    if (hdc == NULL)
        return m_ptDevScroll;
    ::SetMapMode(hdc, m_nMapMode);
    POINT pt = m_ptDevScroll;
    ::DPtoLP(hdc, &pt, 1);
    ::ReleaseDC(m_hWnd, hdc);
    return CPoint(pt);
}

void CScrollView::ScrollToPosition(POINT pt)
{
    POINT dev = pt;
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0 && m_hWnd != NULL) {
        HDC hdc = ::GetDC(m_hWnd);
        if (hdc != NULL) {
            ::SetMapMode(hdc, m_nMapMode);
            ::LPtoDP(hdc, &dev, 1);
            ::ReleaseDC(m_hWnd, hdc);
            dev.y = std::abs(dev.y);
        }
    }
    OnScrollBy(CSize(dev.x - m_ptDevScroll.x, dev.y - m_ptDevScroll.y), TRUE);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC == nullptr || m_nMapMode == 0)
        return;
    pDC->SetMapMode(m_nMapMode);
    // A printed page starts at the drawing's origin; the screen shows the scrolled part.
    if (!pDC->IsPrinting())
        pDC->SetViewportOrg(-m_ptDevScroll.x, -m_ptDevScroll.y);
    CView::OnPrepareDC(pDC, pInfo);
}

int CScrollView::MaxPosition(int bar) const
{
    CRect client;
    GetClientRect(&client);
    const int total = bar == SB_HORZ ? m_totalDev.cx : m_totalDev.cy;
    const int shown = bar == SB_HORZ ? client.Width() : client.Height();
    return total > shown ? total - shown : 0;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    if (m_hWnd == NULL)
        return FALSE;
    CPoint target(m_ptDevScroll.x + sizeScroll.cx, m_ptDevScroll.y + sizeScroll.cy);
    target.x = std::max(0, std::min<int>(target.x, MaxPosition(SB_HORZ)));
    target.y = std::max(0, std::min<int>(target.y, MaxPosition(SB_VERT)));
    if (target == m_ptDevScroll)
        return FALSE;
    if (bDoScroll) {
        const CPoint old = m_ptDevScroll;
        m_ptDevScroll = target;
        ::ScrollWindowEx(m_hWnd, old.x - target.x, old.y - target.y, NULL, NULL, NULL, NULL,
                         SW_INVALIDATE | SW_SCROLLCHILDREN);
        if ((GetStyle() & WS_HSCROLL) != 0)
            ::SetScrollPos(m_hWnd, SB_HORZ, target.x, TRUE);
        if ((GetStyle() & WS_VSCROLL) != 0)
            ::SetScrollPos(m_hWnd, SB_VERT, target.y, TRUE);
    }
    return TRUE;
}

int CScrollView::PositionAfterCode(int bar, UINT nCode, UINT nPos) const
{
    const int pos = bar == SB_HORZ ? m_ptDevScroll.x : m_ptDevScroll.y;
    const int page = bar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
    const int line = bar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
    switch (nCode) {
    case SB_TOP: return 0;
    case SB_BOTTOM: return MaxPosition(bar);
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_THUMBTRACK: {
        // The 16-bit position of the message is too short for long drawings.
        SCROLLINFO info = {sizeof(info), SIF_TRACKPOS};
        if (::GetScrollInfo(m_hWnd, bar, &info))
            return info.nTrackPos;
        return static_cast<int>(nPos);
    }
    default: return pos;
    }
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    CSize delta;
    const UINT h = LOBYTE(nScrollCode);
    const UINT v = HIBYTE(nScrollCode);
    if (h != 0xFF)
        delta.cx = PositionAfterCode(SB_HORZ, h, nPos) - m_ptDevScroll.x;
    if (v != 0xFF)
        delta.cy = PositionAfterCode(SB_VERT, v, nPos) - m_ptDevScroll.y;
    return OnScrollBy(delta, bDoScroll);
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CWnd*) { OnScroll(MAKEWORD(nSBCode, 0xFF), nPos, TRUE); }

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CWnd*) { OnScroll(MAKEWORD(0xFF, nSBCode), nPos, TRUE); }

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_nMapMode != 0)
        UpdateBars();
}

void CScrollView::UpdateBars()
{
    // Showing a bar resizes the client area, which comes back here.
    if (m_bInUpdateBars || m_hWnd == NULL)
        return;
    m_bInUpdateBars = true;
    for (int pass = 0; pass < 2; ++pass) {
        CRect client;
        GetClientRect(&client);
        const bool h = m_totalDev.cx > client.Width();
        const bool v = m_totalDev.cy > client.Height();
        ::ShowScrollBar(m_hWnd, SB_HORZ, h);
        ::ShowScrollBar(m_hWnd, SB_VERT, v);
    }
    CRect client;
    GetClientRect(&client);
    CPoint pos(std::min<int>(m_ptDevScroll.x, MaxPosition(SB_HORZ)), std::min<int>(m_ptDevScroll.y, MaxPosition(SB_VERT)));
    pos.x = std::max(0, static_cast<int>(pos.x));
    pos.y = std::max(0, static_cast<int>(pos.y));
    if (pos != m_ptDevScroll) {
        m_ptDevScroll = pos;
        Invalidate(TRUE);
    }
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if ((GetStyle() & WS_HSCROLL) != 0) {
        info.nMax = m_totalDev.cx - 1;
        info.nPage = static_cast<UINT>(client.Width());
        info.nPos = pos.x;
        ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
    }
    if ((GetStyle() & WS_VSCROLL) != 0) {
        info.nMax = m_totalDev.cy - 1;
        info.nPage = static_cast<UINT>(client.Height());
        info.nPos = pos.y;
        ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    }
    m_bInUpdateBars = false;
}
