/*
 * Turns mouse messages forwarded by a parent window into a drag of the bar between two controls.
 * OnLButtonDown tests the gap, captures the mouse and draws an inverted tracker, OnMouseMove
 * shifts that tracker, and OnLButtonUp sends the parent the total delta. The controls stay put
 * during the drag. Points must be in the parent's client coordinates, and without both controls no
 * drag starts.
 */
#include "tickdesk/pages/DialogSplitter.h"
#include <algorithm>
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"

namespace {

CRect ChildRect(HWND hWnd, HWND hParent)
{
    // Both corners are mapped in one call, which lets Windows keep left below right when the
    // parent is mirrored.
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    ::MapWindowPoints(HWND_DESKTOP, hParent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

DialogSplitter::DialogSplitter()
{
    m_hCursor = ::LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(kSplitterCursorId));
}

DialogSplitter::~DialogSplitter()
{
    if (m_hCursor != NULL)
        ::DestroyCursor(m_hCursor);
}

HWND DialogSplitter::WindowOf(CWnd* pWnd) { return pWnd != nullptr ? pWnd->m_hWnd : NULL; }

void DialogSplitter::SetSplitterCursor() const
{
    if (m_hCursor != NULL)
        ::SetCursor(m_hCursor);
}

BOOL DialogSplitter::GetSplitterRect(CRect& rect)
{
    if (m_hFirst == NULL || m_hSecond == NULL || m_hParent == NULL)
        return FALSE;
    const CRect first = ChildRect(m_hFirst, m_hParent);
    const CRect second = ChildRect(m_hSecond, m_hParent);
    if (IsSideBySide()) {
        // The bar is the gap itself: a first control ending at x 200 and a second starting at 206
        // give a bar from 200 to 206. The thickness, 6, is kept for ClampedPosition.
        rect.SetRect(first.right, first.top, second.left, first.bottom);
        m_nThickness = second.left - first.right;
        m_nLength = first.Height();
        return TRUE;
    }
    rect.SetRect(first.left, first.bottom, first.right, second.top);
    m_nLength = first.Width();
    m_nThickness = second.top - first.bottom;
    return first.bottom < second.top;
}

int DialogSplitter::ClampedPosition(CPoint point) const
{
    CRect client;
    ::GetClientRect(m_hParent, &client);
    const int margin = 2 * m_nThickness;
    const int pos = IsSideBySide() ? point.x : point.y;
    const int low = (IsSideBySide() ? client.left : client.top) + margin;
    const int high = (IsSideBySide() ? client.right : client.bottom) - margin;
    // In a client 400 wide with a bar 6 thick, positions are held to 12 to 388, so 395 becomes
    // 388. A parent too small for both margins gives the low limit, since std::clamp is undefined
    // when high is below low.
    return high < low ? low : std::clamp(pos, low, high);
}

void DialogSplitter::OnLButtonDown(UINT, CPoint point, CWnd* pWnd)
{
    if (pWnd != nullptr)
        m_hParent = pWnd->m_hWnd;
    CRect bar;
    if (!GetSplitterRect(bar) || !bar.PtInRect(point))
        return;
    ::SetCapture(m_hParent);
    SetSplitterCursor();
    m_bDragging = true;
    // The start stays fixed for the final delta, while the last point follows the mouse for the
    // single steps.
    m_ptStart = m_ptLast = point;
    m_rcTracker = bar;
    DrawTracker(m_rcTracker);
}

void DialogSplitter::OnMouseMove(UINT, CPoint point, CWnd* pWnd)
{
    if (pWnd != nullptr)
        m_hParent = pWnd->m_hWnd;
    CRect bar;
    if (!m_bDragging) {
        if (GetSplitterRect(bar) && bar.PtInRect(point))
            SetSplitterCursor();
        return;
    }
    SetSplitterCursor();
    if (point == m_ptLast)
        return;
    const int pos = ClampedPosition(point);
    CPoint clamped = point;
    (IsSideBySide() ? clamped.x : clamped.y) = pos;
    // Drawing at the old place erases the tracker and drawing after the shift shows it again.
    // Changing the rectangle first would leave an inverted strip behind.
    DrawTracker(m_rcTracker);
    if (IsSideBySide())
        m_rcTracker.OffsetRect(clamped.x - m_ptLast.x, 0);
    else
        m_rcTracker.OffsetRect(0, clamped.y - m_ptLast.y);
    DrawTracker(m_rcTracker);
    // The clamped point is kept, not the mouse's, so the next step is measured from where the
    // tracker was drawn even after the mouse went past a limit.
    m_ptLast = clamped;
}

void DialogSplitter::OnLButtonUp(UINT, CPoint point, CWnd* pWnd)
{
    if (pWnd != nullptr)
        m_hParent = pWnd->m_hWnd;
    if (!m_bDragging)
        return;
    const int pos = ClampedPosition(point);
    const int delta = pos - (IsSideBySide() ? m_ptStart.x : m_ptStart.y);
    // Pressed at 203 and released at 260, the delta is 57. It is sent, not posted, so the parent
    // has handled it before the tracker's area is invalidated.
    if (delta != 0)
        ::SendMessageA(m_hParent, kSplitterMovedMessage, IsSideBySide() ? 1 : 0, static_cast<LPARAM>(delta));
    ::InvalidateRect(m_hParent, &m_rcTracker, TRUE);
    if (::GetCapture() == m_hParent)
        ::ReleaseCapture();
    m_ptStart = m_ptLast = CPoint(-1, -1);
    m_bDragging = false;
}

void DialogSplitter::DrawTracker(const CRect& rect)
{
    if (m_hParent == NULL)
        return;
    HDC hdc = ::GetDC(m_hParent);
    if (hdc == NULL)
        return;
    const int oldRop = ::SetROP2(hdc, R2_NOTXORPEN);
    HBRUSH brush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    // The old brush is selected back below before the new one is deleted, as GDI does not delete a
    // brush still selected into a DC.
    HGDIOBJ oldBrush = ::SelectObject(hdc, brush);
    ::PatBlt(hdc, rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    ::SelectObject(hdc, oldBrush);
    ::DeleteObject(brush);
    ::SetROP2(hdc, oldRop);
    ::ReleaseDC(m_hParent, hdc);
}

void DialogSplitter::MoveControlEdge(CWnd* pControl, int nDelta, int nEdge, BOOL bHorizontal)
{
    if (pControl == nullptr || pControl->m_hWnd == NULL)
        return;
    HWND hParent = ::GetParent(pControl->m_hWnd);
    CRect rect = ChildRect(pControl->m_hWnd, hParent);
    // The references choose the axis once. For a control from 100 to 200 and a delta of 10, edge 0
    // gives 110 to 200, edge 1 gives 100 to 210 and edge 2 gives 110 to 210.
    LONG& low = bHorizontal ? rect.left : rect.top;
    LONG& high = bHorizontal ? rect.right : rect.bottom;
    if (nEdge == 0) {
        low += nDelta;
    } else if (nEdge == 1) {
        high += nDelta;
    } else if (nEdge == 2) {
        low += nDelta;
        high += nDelta;
    }
    ::MoveWindow(pControl->m_hWnd, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    ::InvalidateRect(pControl->m_hWnd, nullptr, TRUE);
}
