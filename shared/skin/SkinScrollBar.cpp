/*
 * Draws a scroll bar from one skin bitmap and answers the mouse in its own handlers.
 * SBM_SETSCROLLINFO stores range, page and position; GetGeometry turns them and the bar's length
 * into part spans, which hit testing and drawing both read. The mouse and timer handlers change
 * the pressed, hot and drag state, redraw the parts concerned and send scroll codes to the parent.
 * The bar does not advance its own position: the parent answers a code by setting a new one.
 * SetSkinBitmap has to come first, since without a cell size nothing is hit or drawn.
 */
#include "shared/skin/SkinScrollBar.h"
#include <algorithm>
#include "platform/classlib/DC.h"
#include "platform/classlib/PaintDC.h"

IMPLEMENT_DYNAMIC(CSkinScrollBar, CScrollBar)

BEGIN_MESSAGE_MAP(CSkinScrollBar, CScrollBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr int kCapLength = 3;  // thumb end caps copied once from each end of the cell

// A memory DC holding the skin bitmap for the length of one drawing.
class SkinSource {
public:
    // dc() stays null when no memory DC can be made, and DrawPart then draws nothing.
    SkinSource(HDC hdcTarget, HBITMAP hSkin) : m_hdc(::CreateCompatibleDC(hdcTarget))
    {
        if (m_hdc != nullptr)
            m_old = ::SelectObject(m_hdc, hSkin);
    }
    // The skin has to leave the DC before it is deleted: GDI allows a bitmap in one DC at a time,
    // and the next SkinSource selects the same one.
    ~SkinSource()
    {
        if (m_hdc != nullptr) {
            ::SelectObject(m_hdc, m_old);
            ::DeleteDC(m_hdc);
        }
    }
    // A copy would restore and delete the same DC a second time.
    SkinSource(const SkinSource&) = delete;
    SkinSource& operator=(const SkinSource&) = delete;
    HDC dc() const { return m_hdc; }

private:
    HDC m_hdc;
    HGDIOBJ m_old = nullptr;
};

// Gives 0 for a null or unreadable bitmap, which makes RowOf fall back to the normal row.
int BitmapHeight(HBITMAP hBitmap)
{
    BITMAP bm = {};
    return hBitmap != nullptr && ::GetObjectA(hBitmap, sizeof(bm), &bm) != 0 ? bm.bmHeight : 0;
}

}  // namespace

// The cell size comes from the width: a bitmap 144 wide gives cells of 16, a null one gives 0,
// which HitTest and the painting methods check for. The length and the returned rectangle are read
// from the window, so before it exists the rectangle is empty.
CRect CSkinScrollBar::SetSkinBitmap(HBITMAP hBitmap)
{
    m_hSkin = hBitmap;
    BITMAP bm = {};
    m_nCell = hBitmap != nullptr && ::GetObjectA(hBitmap, sizeof(bm), &bm) != 0 ? bm.bmWidth / 9 : 0;
    CRect rc;
    if (m_hWnd == nullptr)
        return rc;
    CRect client;
    GetClientRect(&client);  // a bar already of the right size gets no WM_SIZE when moved
    m_nLength = IsVertical() ? client.Height() : client.Width();
    GetWindowRect(&rc);
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(&rc);
    if (IsVertical())
        rc.right = rc.left + m_nCell;
    else
        rc.bottom = rc.top + m_nCell;
    return rc;
}

SkinScrollGeometry CSkinScrollBar::GeometryAt(int position) const
{
    return ComputeSkinScrollGeometry(m_nLength, m_nCell, m_nMin, m_nMax, m_nPage, position);
}

// While a drag runs the thumb follows the track position, so a position the parent sets meanwhile
// does not pull it from under the pointer.
SkinScrollGeometry CSkinScrollBar::GetGeometry() const
{
    return GeometryAt(m_nTrackPos >= 0 && m_bDragging ? m_nTrackPos : m_nPos);
}

// Only the coordinate along the bar counts, so with the mouse captured a pointer that slid off
// sideways is still over its part.
int CSkinScrollBar::HitTest(POINT point) const
{
    if (m_hSkin == nullptr || m_nCell <= 0)
        return kSkinPartNone;
    return GetGeometry().HitTest(Along(point));
}

// The scroll info messages end here and do not reach the system control; the members are the state
// that gets drawn. The second press of a double click is swallowed and starts no scroll.
LRESULT CSkinScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETSCROLLINFO:
        OnSetScrollInfo(static_cast<BOOL>(wParam), reinterpret_cast<const SCROLLINFO*>(lParam));
        return 1;
    case SBM_GETSCROLLINFO:
        OnGetScrollInfo(reinterpret_cast<SCROLLINFO*>(lParam));
        return 1;
    case WM_LBUTTONDBLCLK:
        return 1;
    default:
        return CScrollBar::WindowProc(message, wParam, lParam);
    }
}

void CSkinScrollBar::OnSetScrollInfo(BOOL bRedraw, const SCROLLINFO* pInfo)
{
    if (pInfo == nullptr)
        return;
    if (pInfo->fMask & SIF_RANGE) {
        m_nMin = pInfo->nMin;
        m_nMax = pInfo->nMax;
    }
    // nPage is unsigned; a value above INT_MAX would turn negative in the int.
    if (pInfo->fMask & SIF_PAGE)
        m_nPage = static_cast<int>(std::min<UINT>(pInfo->nPage, INT_MAX));
    if (pInfo->fMask & SIF_POS)
        m_nPos = pInfo->nPos;
    // As a system bar does: the position stays where a whole page still fits, so that a
    // scroll to the end leaves the last page in view.
    if (pInfo->fMask & (SIF_RANGE | SIF_PAGE | SIF_POS))
        m_nPos = ClampPosition(m_nPos);
    // Only the track and thumb are redrawn, as the arrows do not depend on these values.
    if (bRedraw && m_hWnd != nullptr && m_hSkin != nullptr && m_nCell > 0) {
        HDC hdc = ::GetDC(m_hWnd);
        CDC dc;
        dc.Attach(hdc);
        const SkinScrollGeometry g = GetGeometry();
        DrawTrackAndThumb(&dc, g, m_bDragging ? kRowPressed : (m_nHot == kSkinPartThumb ? kRowHot : kRowNormal));
        // The handle goes back through ReleaseDC, so the CDC must not still hold it when it is
        // destroyed.
        dc.Detach();
        ::ReleaseDC(m_hWnd, hdc);
    }
}

void CSkinScrollBar::OnGetScrollInfo(SCROLLINFO* pInfo) const
{
    if (pInfo == nullptr)
        return;
    if (pInfo->fMask & SIF_RANGE) {
        pInfo->nMin = m_nMin;
        pInfo->nMax = m_nMax;
    }
    if (pInfo->fMask & SIF_PAGE)
        pInfo->nPage = static_cast<UINT>(std::max(m_nPage, 0));
    if (pInfo->fMask & SIF_POS)
        pInfo->nPos = m_nPos;
    // The whole 32-bit track position while a thumb code is being sent, and -1 when no drag runs.
    if (pInfo->fMask & SIF_TRACKPOS)
        pInfo->nTrackPos = m_nTrackPos;
}

void CSkinScrollBar::OnSize(UINT, int cx, int cy)
{
    m_nLength = IsVertical() ? cy : cx;
}

// The call waits for the parent, which may set a new position before it returns. The position
// shares wParam with the code and has 16 bits there; SIF_TRACKPOS gives it in full.
void CSkinScrollBar::SendScroll(int nCode, int nTrackPos)
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    const WPARAM wParam = MAKEWPARAM(nCode, (nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION) ? nTrackPos : 0);
    ::SendMessageA(pParent->m_hWnd, IsVertical() ? WM_VSCROLL : WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(m_hWnd));
}

int CSkinScrollBar::ClampPosition(int position) const
{
    if (m_nMax < m_nMin)
        return position;  // no range: nothing to hold to
    // For 0 to 99 with a page of 10 the last position is 99 - 9 = 90, so 95 becomes 90; a page of
    // 0 or 1 allows 99.
    const int64_t last = int64_t(m_nMax) - std::max<int64_t>(int64_t(m_nPage) - 1, 0);
    // A page longer than the range puts last below the minimum; raising it keeps the bounds in the
    // order std::clamp requires.
    return static_cast<int>(std::clamp<int64_t>(position, m_nMin, std::max<int64_t>(last, m_nMin)));
}

int CSkinScrollBar::ClampTrack(int64_t position) const
{
    // From the minimum to the last thumb position, the same bound for every minimum (and never
    // past the maximum).
    const int64_t range = GeometryAt(m_nPos).range;
    // For 0 to 99 a page of 10 gives 90, while a page of 0 gives a range of 100, cut here to 99.
    const int64_t high = std::min<int64_t>(std::max<int64_t>(range, m_nMin), std::max(m_nMax, m_nMin));
    return static_cast<int>(std::clamp<int64_t>(position, m_nMin, high));
}

void CSkinScrollBar::StartRepeatTimer(UINT_PTR nID, UINT nElapse) { SetTimer(nID, nElapse); }
void CSkinScrollBar::StopRepeatTimer(UINT_PTR nID) { KillTimer(nID); }

// --- Mouse and timers.

void CSkinScrollBar::OnLButtonDown(UINT, CPoint point)
{
    // Kept for Repeat, which gets no pointer position from the timer.
    m_ptLast = point;
    const int part = HitTest(point);
    if (part == kSkinPartNone)
        return;
    ::SetCapture(m_hWnd);
    // Pressing the thumb sends nothing yet; its codes come from OnMouseMove and OnLButtonUp.
    if (part == kSkinPartThumb) {
        m_bDragging = TRUE;
        m_nDragStartX = point.x;
        m_nDragStartY = point.y;
        // A position outside the range (the owner may set any) starts the drag at the nearest bound.
        m_nDragStartPos = ClampTrack(m_nPos);
        m_nTrackPos = m_nDragStartPos;
        return;
    }
    m_nPressed = part;
    m_bOutside = FALSE;
    // Part codes equal the SB_ codes, so the part is sent as it is. The first scroll goes out at
    // once; a held button adds more after about 500, 600 and 700 ms.
    SendScroll(part);
    StartRepeatTimer(kDelayTimer, kDelayMs);
    if (part == kSkinPartFirstArrow || part == kSkinPartLastArrow)
        DrawPartNow(part, kRowPressed);
}

void CSkinScrollBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kDelayTimer) {
        // SetTimer fires until it is killed, so this makes the delay a single shot.
        StopRepeatTimer(kDelayTimer);
        if (m_nPressed < 0)
            return;
        // Tells OnLButtonUp which of the two timers is running.
        m_bAutoRepeat = TRUE;
        StartRepeatTimer(kRepeatTimer, kRepeatMs);
        Repeat();
    } else if (nIDEvent == kRepeatTimer) {
        Repeat();
    }
}

void CSkinScrollBar::Repeat()
{
    if (m_nPressed < 0) {
        StopRepeatTimer(kRepeatTimer);
        return;
    }
    // The timer keeps running, so scrolling resumes when the pointer comes back over the part.
    if (m_bOutside)
        return;
    switch (m_nPressed) {
    case kSkinPartFirstArrow:
        // Nothing is left to scroll, so the timer stops although the arrow stays pressed.
        if (m_nPos <= m_nMin) {
            StopRepeatTimer(kRepeatTimer);
            return;
        }
        break;
    case kSkinPartLastArrow:
        if (m_nPos >= m_nMax) {
            StopRepeatTimer(kRepeatTimer);
            return;
        }
        break;
    default: {
        // The track repeats until the thumb reaches the pointer; a thumb that jumped past it
        // leaves the pointer on the other span, which does not page back.
        const int under = GetGeometry().HitTest(Along(m_ptLast));
        if (under == kSkinPartThumb) {
            StopRepeatTimer(kRepeatTimer);
            return;
        }
        if (under != m_nPressed)
            return;
        break;
    }
    }
    SendScroll(m_nPressed);
}

void CSkinScrollBar::OnMouseMove(UINT, CPoint point)
{
    m_ptLast = point;
    // WM_MOUSELEAVE comes once per request, so it is asked for again after a leave. The negative x
    // passed by OnMouseLeave must not ask for it.
    if (!m_bTrackingLeave && point.x >= 0) {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        m_bTrackingLeave = ::TrackMouseEvent(&tme);
    }
    if (m_bDragging) {
        // The pointer's way is measured from the start of the drag, so rounding does not add up
        // over many moves. With a range of 90, a free length of 168 and a thumb of 16, moving 38
        // pixels gives 90 * 38 / 152 = 22 positions.
        const SkinScrollGeometry g = GeometryAt(m_nTrackPos);
        const int moved = IsVertical() ? point.y - m_nDragStartY : point.x - m_nDragStartX;
        const int64_t room = int64_t(g.freeLength) - g.thumb;
        int64_t track = m_nDragStartPos;
        if (room > 0)
            track += g.range * moved / room;
        track = ClampTrack(track);
        // Moves too small to change the position neither redraw nor send.
        if (track != m_nTrackPos) {
            m_nTrackPos = static_cast<int>(track);
            DrawPartNow(-1, kRowPressed);  // the track over the old thumb, the thumb pressed at its new place
            SendScroll(SB_THUMBTRACK, m_nTrackPos);
        }
        return;
    }
    if (m_nPressed >= 0) {
        // The press stays with its part wherever the pointer goes; only the outside flag changes.
        m_bOutside = HitTest(point) != m_nPressed;
        if (m_nPressed == kSkinPartFirstArrow || m_nPressed == kSkinPartLastArrow)
            DrawPartNow(m_nPressed, m_bOutside ? kRowNormal : kRowPressed);
        return;
    }
    const int part = HitTest(point);
    if (part == m_nHot)
        return;
    const int old = m_nHot;
    m_nHot = part;
    if (old == kSkinPartFirstArrow || old == kSkinPartLastArrow || old == kSkinPartThumb)
        DrawPartNow(old, kRowNormal);
    if (part == kSkinPartFirstArrow || part == kSkinPartLastArrow || part == kSkinPartThumb)
        DrawPartNow(part, kRowHot);
}

void CSkinScrollBar::OnMouseLeave()
{
    m_bTrackingLeave = FALSE;
    // This point hits no part, so the ordinary move code takes the hot look away.
    OnMouseMove(0, CPoint(-1, -1));
}

void CSkinScrollBar::OnLButtonUp(UINT, CPoint point)
{
    m_ptLast = point;
    if (m_bDragging) {
        // Cleared before the message, so that a position the parent sets in reply is drawn instead
        // of the track position.
        m_bDragging = FALSE;
        const int track = m_nTrackPos;
        SendScroll(SB_THUMBPOSITION, track);
        // Reset only after the message, during which the parent may still ask for it.
        m_nTrackPos = -1;
        // The thumb now lies at m_nPos, not where it was dropped: if the parent did not take the
        // new position, it goes back. The hot part is therefore looked up again.
        m_nHot = HitTest(point);
        DrawPartNow(-1, m_nHot == kSkinPartThumb ? kRowHot : kRowNormal);
    } else if (m_nPressed >= 0) {
        StopRepeatTimer(m_bAutoRepeat ? kRepeatTimer : kDelayTimer);
        m_bAutoRepeat = FALSE;
        const int part = m_nPressed;
        m_nPressed = -1;
        if (part == kSkinPartFirstArrow || part == kSkinPartLastArrow)
            DrawPartNow(part, kRowNormal);
    }
    // The parent's handler may have moved the capture elsewhere; only this bar's own is released.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// --- Drawing.

int CSkinScrollBar::Column(int part) const
{
    // The horizontal images start at column 4, so a horizontal thumb is column 6.
    const int base = IsVertical() ? 0 : 4;
    switch (part) {
    case kSkinPartFirstArrow: return base;
    case kSkinPartLastArrow: return base + 1;
    case kSkinPartThumb: return base + 2;
    default: return base + 3;  // the track
    }
}

// With cells of 16 the pressed row needs a bitmap 48 high; one of 32 has the hot row but shows
// normal for pressed.
int CSkinScrollBar::RowOf(int row) const
{
    // A skin of one row (the default resource) has only the normal images.
    return BitmapHeight(m_hSkin) >= (row + 1) * m_nCell ? row : kRowNormal;
}

// along and extent lie on the bar, cellFrom and cellExtent inside the cell, both in the bar's
// direction; across it the whole cell is copied. Unequal extents stretch the image.
void CSkinScrollBar::CopyCell(HDC hdc, HDC hSkin, int col, int row, int along, int extent, int cellFrom,
                              int cellExtent)
{
    if (extent <= 0 || cellExtent <= 0)
        return;
    const int S = m_nCell;
    const int sx = col * S, sy = RowOf(row) * S;
    if (IsVertical())
        ::StretchBlt(hdc, 0, along, S, extent, hSkin, sx, sy + cellFrom, S, cellExtent, SRCCOPY);
    else
        ::StretchBlt(hdc, along, 0, extent, S, hSkin, sx + cellFrom, sy, cellExtent, S, SRCCOPY);
}

void CSkinScrollBar::TileCell(HDC hdc, HDC hSkin, int col, int row, int begin, int end, int cellFrom, int cellExtent)
{
    // A step of 0 would never reach the end of the span.
    if (cellExtent <= 0)
        return;
    // Tiles of 10 over a span of 24 come out as 10, 10 and 4.
    for (int at = begin; at < end; at += cellExtent) {
        const int piece = std::min(cellExtent, end - at);  // the last tile is cut
        CopyCell(hdc, hSkin, col, row, at, piece, cellFrom, piece);
    }
}

void CSkinScrollBar::DrawPart(CDC* pDC, const SkinScrollGeometry& g, int part, int row)
{
    SkinSource skin(pDC->m_hDC, m_hSkin);
    if (skin.dc() == nullptr)
        return;
    HDC hdc = pDC->m_hDC;
    int begin = 0, end = 0;
    g.PartSpan(part, &begin, &end);
    const int S = m_nCell;
    switch (part) {
    case kSkinPartFirstArrow:
    case kSkinPartLastArrow:
        CopyCell(hdc, skin.dc(), Column(part), row, begin, end - begin, 0, S);  // stretched to a half arrow
        break;
    case kSkinPartThumb:
        // The thumb is too short for two caps, or the cell has no middle left between them, so the
        // whole image is stretched.
        if (end - begin < 2 * kCapLength || S < 2 * kCapLength + 1) {
            CopyCell(hdc, skin.dc(), Column(part), row, begin, end - begin, 0, S);
            break;
        }
        // The caps keep their shape and only the middle repeats. For a thumb from 92 to 108 and
        // cells of 16, the caps fill 92 to 95 and 105 to 108, and the cell's middle 10 pixels fill
        // the rest.
        CopyCell(hdc, skin.dc(), Column(part), row, begin, kCapLength, 0, kCapLength);
        CopyCell(hdc, skin.dc(), Column(part), row, end - kCapLength, kCapLength, S - kCapLength, kCapLength);
        TileCell(hdc, skin.dc(), Column(part), row, begin + kCapLength, end - kCapLength, kCapLength,
                 S - 2 * kCapLength);
        break;
    default:
        // The row argument is ignored: the track looks the same in every state, which is why
        // callers redraw only arrows and thumb for hot and pressed.
        TileCell(hdc, skin.dc(), Column(part), kRowNormal, begin, end, 0, S);
        break;
    }
}

// The three spans join without overlapping, so the old thumb is covered without erasing first.
void CSkinScrollBar::DrawTrackAndThumb(CDC* pDC, const SkinScrollGeometry& g, int thumbRow)
{
    DrawPart(pDC, g, kSkinPartTrackBefore, kRowNormal);
    if (g.thumb > 0)
        DrawPart(pDC, g, kSkinPartThumb, thumbRow);
    DrawPart(pDC, g, kSkinPartTrackAfter, kRowNormal);
}

// part -1: the track spans and the thumb in the given row.
void CSkinScrollBar::DrawPartNow(int part, int row)
{
    if (m_hWnd == nullptr || m_hSkin == nullptr || m_nCell <= 0)
        return;
    // Draws into the window at once instead of waiting for WM_PAINT. Callers set the drag and
    // position state first, because GetGeometry reads it.
    HDC hdc = ::GetDC(m_hWnd);
    CDC dc;
    dc.Attach(hdc);
    const SkinScrollGeometry g = GetGeometry();
    if (part < 0)
        DrawTrackAndThumb(&dc, g, row);
    else if (part != kSkinPartThumb || g.thumb > 0)
        DrawPart(&dc, g, part, row);
    dc.Detach();
    ::ReleaseDC(m_hWnd, hdc);
}

void CSkinScrollBar::PaintBar(CDC* pDC)
{
    if (m_hSkin == nullptr || m_nCell <= 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Stays visible only where no cell reaches, as in a client area thicker than one cell.
    pDC->FillSolidRect(&rc, RGB(0, 0, 0));
    const SkinScrollGeometry g = GetGeometry();
    // An arrow looks pressed only with the pointer still on it, and hot only while no part is
    // pressed.
    auto arrowRow = [&](int part) {
        if (m_nPressed == part && !m_bOutside)
            return kRowPressed;
        return m_nHot == part && m_nPressed < 0 ? kRowHot : kRowNormal;
    };
    DrawPart(pDC, g, kSkinPartFirstArrow, arrowRow(kSkinPartFirstArrow));
    DrawPart(pDC, g, kSkinPartLastArrow, arrowRow(kSkinPartLastArrow));
    DrawTrackAndThumb(pDC, g, m_bDragging ? kRowPressed : (m_nHot == kSkinPartThumb ? kRowHot : kRowNormal));
}

void CSkinScrollBar::OnPaint()
{
    // Constructed before the early return, because it validates the update region; otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (m_hSkin == nullptr || m_nCell <= 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Drawn off the screen first, so the black fill never shows.
    HDC hMem = ::CreateCompatibleDC(dc.m_hDC);
    // Made from the window's DC, since a bitmap compatible with the new memory DC would be
    // monochrome. The size is at least 1 x 1 for an empty client area.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(dc.m_hDC, std::max(rc.Width(), 1), std::max(rc.Height(), 1));
    if (hMem == nullptr || hBitmap == nullptr) {
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
        if (hMem != nullptr)
            ::DeleteDC(hMem);
        // Without a buffer the bar is painted on the window directly.
        PaintBar(&dc);
        return;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    CDC mem;
    mem.Attach(hMem);
    PaintBar(&mem);
    // hMem is deleted below, so the CDC has to let go of it first.
    mem.Detach();
    ::BitBlt(dc.m_hDC, 0, 0, rc.Width(), rc.Height(), hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
}
