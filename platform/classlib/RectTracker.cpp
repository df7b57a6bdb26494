#include "platform/classlib/RectTracker.h"
#include <algorithm>
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Wnd.h"

namespace {

// Which edges a handle moves: left, top, right, bottom (1 moves, 0 stays).
struct HandleEdges { int left, top, right, bottom; };
constexpr HandleEdges kEdges[9] = {
    {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 1},  // corners
    {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0},  // edges
    {1, 1, 1, 1},                                            // middle: moves all
};

}  // namespace

HCURSOR CRectTracker::GetHandleCursor(int nHandle)
{
    static const LPCSTR kCursors[9] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                                       IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_HAND};
    if (nHandle < 0 || nHandle > 8)
        return ::LoadCursorA(NULL, IDC_ARROW);
    return ::LoadCursorA(NULL, kCursors[nHandle]);
}

UINT CRectTracker::GetHandleMask() const
{
    // Handles show only where the rectangle is big enough to hold them apart.
    UINT mask = 0x0F;
    const int size = HandleSize() * 3;
    if (std::abs(m_rect.Width()) - size > 4)
        mask |= 0x50;
    if (std::abs(m_rect.Height()) - size > 4)
        mask |= 0xA0;
    return mask;
}

void CRectTracker::GetHandleRect(int nHandle, CRect* pHandleRect) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    const int size = HandleSize();
    // Inside handles sit within the rectangle; outside ones just beyond it.
    const int inset = (m_nStyle & resizeOutside) ? -size : 0;
    CRect outer = rect;
    outer.InflateRect(-inset, -inset);
    const int cx = rect.left + (rect.Width() - size) / 2;
    const int cy = rect.top + (rect.Height() - size) / 2;
    int x = 0, y = 0;
    switch (nHandle) {
    case hitTopLeft: x = outer.left; y = outer.top; break;
    case hitTopRight: x = outer.right - size; y = outer.top; break;
    case hitBottomRight: x = outer.right - size; y = outer.bottom - size; break;
    case hitBottomLeft: x = outer.left; y = outer.bottom - size; break;
    case hitTop: x = cx; y = outer.top; break;
    case hitRight: x = outer.right - size; y = cy; break;
    case hitBottom: x = cx; y = outer.bottom - size; break;
    case hitLeft: x = outer.left; y = cy; break;
    default: break;
    }
    pHandleRect->SetRect(x, y, x + size, y + size);
}

void CRectTracker::GetTrueRect(LPRECT lpTrueRect) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    if (m_nStyle & resizeOutside)
        rect.InflateRect(HandleSize(), HandleSize());
    if (m_nStyle & (solidLine | dottedLine | hatchedBorder))
        rect.InflateRect(1, 1);
    *lpTrueRect = rect;
}

int CRectTracker::HitTest(CPoint point) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    if (m_nStyle & (resizeInside | resizeOutside)) {
        int hit = hitNothing;
        ForEachHandle([&](int i, const CRect& handle) {
            if (hit == hitNothing && handle.PtInRect(point))
                hit = NormalizeHit(i);
        });
        if (hit != hitNothing)
            return hit;
    }
    CRect outer;
    GetTrueRect(&outer);
    if (!outer.PtInRect(point))
        return hitNothing;
    return rect.PtInRect(point) ? hitMiddle : hitNothing;
}

int CRectTracker::NormalizeHit(int nHandle) const
{
    // A rectangle turned inside out swaps the handles' sides.
    if (nHandle == hitMiddle || nHandle == hitNothing)
        return nHandle;
    static const int kFlipX[8] = {1, 0, 3, 2, 4, 7, 6, 5};
    static const int kFlipY[8] = {3, 2, 1, 0, 6, 5, 4, 7};
    if (m_rect.Width() < 0)
        nHandle = kFlipX[nHandle];
    if (m_rect.Height() < 0)
        nHandle = kFlipY[nHandle];
    return nHandle;
}

BOOL CRectTracker::SetCursor(CWnd* pWnd, UINT nHitTest) const
{
    if (nHitTest != HTCLIENT)
        return FALSE;
    POINT point;
    ::GetCursorPos(&point);
    ::ScreenToClient(pWnd->m_hWnd, &point);
    const int hit = HitTest(point);
    if (hit < 0)
        return FALSE;
    ::SetCursor(GetHandleCursor(hit));
    return TRUE;
}

void CRectTracker::Draw(CDC* pDC) const
{
    CRect rect = m_rect;
    rect.NormalizeRect();
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    if (m_nStyle & (solidLine | dottedLine)) {
        HPEN pen = ::CreatePen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
        HGDIOBJ oldPen = ::SelectObject(*pDC, pen);
        HGDIOBJ oldBrush = ::SelectObject(*pDC, ::GetStockObject(NULL_BRUSH));
        CRect frame = rect;
        frame.InflateRect(1, 1);
        pDC->Rectangle(&frame);
        ::SelectObject(*pDC, oldBrush);
        ::SelectObject(*pDC, oldPen);
        ::DeleteObject(pen);
    }
    if (m_nStyle & (resizeInside | resizeOutside))
        ForEachHandle([&](int, const CRect& handle) { pDC->FillSolidRect(&handle, RGB(0, 0, 0)); });
    pDC->RestoreDC(saved);
}

void CRectTracker::DrawTrackerRect(LPCRECT lpRect, CWnd*, CDC* pDC, CWnd*)
{
    CRect rect = *lpRect;
    rect.NormalizeRect();
    pDC->DrawFocusRect(&rect);
}

void CRectTracker::AdjustRect(int, LPRECT) {}

void CRectTracker::OnChangedRect(const CRect&) {}

BOOL CRectTracker::Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert, CWnd* pWndClipTo)
{
    const int hit = HitTest(point);
    if (hit < 0)
        return FALSE;
    m_bAllowInvert = bAllowInvert;
    return TrackHandle(hit, pWnd, point, pWndClipTo);
}

BOOL CRectTracker::TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert)
{
    m_bAllowInvert = bAllowInvert;
    m_rect.SetRect(point.x, point.y, point.x, point.y);
    return TrackHandle(hitBottomRight, pWnd, point, nullptr);
}

BOOL CRectTracker::TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo)
{
    if (pWnd == nullptr || ::GetCapture() != NULL)
        return FALSE;
    const CRect original = m_rect;
    const HandleEdges edges = kEdges[nHandle];
    const CPoint start = point;
    ::SetCapture(pWnd->m_hWnd);
    ::UpdateWindow(pWnd->m_hWnd);
    CClientDC dc(pWndClipTo != nullptr ? pWndClipTo : pWnd);
    bool drawn = false;
    BOOL changed = FALSE;
    bool done = false;
    while (!done) {
        MSG msg;
        const BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
        if (got <= 0) {
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (::GetCapture() != pWnd->m_hWnd)
            break;
        switch (msg.message) {
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE: {
            const CPoint now(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            const CRect before = m_rect;
            const int dx = now.x - start.x, dy = now.y - start.y;
            CRect next = original;
            next.left += edges.left * dx;
            next.top += edges.top * dy;
            next.right += edges.right * dx;
            next.bottom += edges.bottom * dy;
            if (!m_bAllowInvert) {
                if (next.Width() < 0)
                    edges.left ? next.left = next.right : next.right = next.left;
                if (next.Height() < 0)
                    edges.top ? next.top = next.bottom : next.bottom = next.top;
            }
            AdjustRect(nHandle, &next);
            if (drawn)
                DrawTrackerRect(&m_rectLast, pWndClipTo, &dc, pWnd);
            m_rect = next;
            if (m_rect != before) {
                changed = TRUE;
                OnChangedRect(before);
            }
            if (msg.message == WM_LBUTTONUP) {
                drawn = false;
                done = true;
                break;
            }
            m_rectLast = m_rect;
            DrawTrackerRect(&m_rectLast, pWndClipTo, &dc, pWnd);
            drawn = true;
            break;
        }
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE) {
                if (drawn)
                    DrawTrackerRect(&m_rectLast, pWndClipTo, &dc, pWnd);
                drawn = false;
                const CRect before = m_rect;
                m_rect = original;
                if (before != original)
                    OnChangedRect(before);
                changed = FALSE;
                done = true;
            }
            break;
        case WM_RBUTTONDOWN:
            break;
        default:
            ::DispatchMessageA(&msg);
            break;
        }
    }
    if (drawn)
        DrawTrackerRect(&m_rectLast, pWndClipTo, &dc, pWnd);
    ::ReleaseCapture();
    return changed && m_rect != original;
}
