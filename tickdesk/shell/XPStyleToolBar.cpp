#include "tickdesk/shell/XPStyleToolBar.h"
#include "platform/classlib/PaintDC.h"
#include "tickdesk/shell/ColorHLS.h"
#include "tickdesk/shell/XPDrawing.h"

IMPLEMENT_DYNAMIC(CXPStyleToolBar, CToolBarEx)

BEGIN_MESSAGE_MAP(CXPStyleToolBar, CToolBarEx)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
constexpr int kArrowPart = 13;
constexpr int kArrowRect = 14;

void Line(HDC hDC, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(hDC, x0, y0, NULL);
    ::LineTo(hDC, x1, y1);
}
}  // namespace

BOOL CXPStyleToolBar::LoadToolBar(UINT nIDResource)
{
    if (!CToolBarEx::LoadToolBar(nIDResource))
        return FALSE;
    m_rcBorders = CRect(0, 0, 0, 0);
    ::SendMessageA(m_hWnd, TB_SETEXTENDEDSTYLE, TBSTYLE_EX_DRAWDDARROWS, TBSTYLE_EX_DRAWDDARROWS);
    return TRUE;
}

CSize CXPStyleToolBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    m_nLayoutMode = (nMode & LM_VERTDOCK) ? 1 : 2;
    const CSize size = CToolBarEx::CalcDynamicLayout(nLength, nMode);
    m_nLayoutMode = 0;
    return size;
}

LRESULT CXPStyleToolBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CToolBarEx::DefWindowProc(message, wParam, lParam);
    // While a layout runs, a control's place holder is hidden when docked vertically.
    if (message == TB_GETBUTTON && result != 0 && lParam != 0 && m_nLayoutMode != 0) {
        auto* pButton = reinterpret_cast<TBBUTTON*>(lParam);
        if ((pButton->fsStyle & BTNS_SEP) && pButton->idCommand != 0) {
            if (m_nLayoutMode == 1)
                pButton->fsState |= TBSTATE_HIDDEN;
            else
                pButton->fsState &= ~TBSTATE_HIDDEN;
        }
    }
    return result;
}

void CXPStyleToolBar::OnPaint()
{
    if (m_bDelayedButtonLayout)
        CalcFixedLayout(!IsVerticalSide());
    CPaintDC dc(this);
    RECT clip = {};
    ::GetClipBox(dc.GetSafeHdc(), &clip);
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    PaintButtons(dc.GetSafeHdc(), clip, cursor, (::GetKeyState(VK_LBUTTON) & 0x8000) != 0);
}

void CXPStyleToolBar::PaintButtons(HDC hTarget, const RECT& rcClip, POINT ptCursor, BOOL bLeftDown)
{
    CXPMemDC mem(hTarget, rcClip);
    HDC hDC = mem.GetDC();
    HBRUSH hBack = ::CreateSolidBrush(AdjustColorHLS(::GetSysColor(COLOR_BTNFACE), 20, 0));
    ::FillRect(hDC, &mem.GetRect(), hBack);
    ::DeleteObject(hBack);
    CXPStockFont font(hDC, DEFAULT_GUI_FONT);
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    auto hImages = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TB_GETIMAGELIST, 0, 0));
    const int hot = static_cast<int>(::SendMessageA(m_hWnd, TB_GETHOTITEM, 0, 0));
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b;
        if (!GetButton(i, &b) || (b.fsState & TBSTATE_HIDDEN))
            continue;
        RECT rc = {};
        GetItemRect(i, &rc);
        RECT meet = {};
        if (!::IntersectRect(&meet, &rc, &mem.GetRect()))
            continue;
        PaintButton(hDC, i, b, rc, ptCursor, bLeftDown, hot, hImages);
    }
    ::SetBkMode(hDC, oldMode);
}

void CXPStyleToolBar::PaintButton(HDC hDC, int index, const TBBUTTON& b, const RECT& rcButton, POINT ptCursor,
                                  BOOL bLeftDown, int hotItem, HIMAGELIST hImages)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    RECT rc = rcButton;
    const bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
    const bool checked = (b.fsState & TBSTATE_CHECKED) != 0;
    const bool indeterminate = (b.fsState & TBSTATE_INDETERMINATE) != 0;
    const bool dropDown = (b.fsStyle & BTNS_DROPDOWN) != 0;
    const bool separator = (b.fsStyle & BTNS_SEP) != 0;
    bool hot = index == hotItem && enabled;
    RECT rcMain = rc;
    if (dropDown)
        rcMain.right -= kArrowPart;
    const bool pressed = bLeftDown && ::PtInRect(&rcMain, ptCursor) && !separator;

    if (indeterminate) {
        CXPPen pen(hDC, ::GetSysColor(COLOR_3DDKSHADOW));
        CXPBrush brush(hDC, CLR_INVALID);
        ::Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
        hot = true;
    }
    if ((hot || checked) && !separator) {
        const COLORREF fill = pressed || (hot && checked) ? AdjustColorHLS(highlight, 50, -50)
                              : hot                       ? AdjustColorHLS(highlight, 70, -57)
                                                          : AdjustColorHLS(highlight, 80, -66);
        {
            CXPPen pen(hDC, highlight);
            CXPBrush brush(hDC, fill);
            ::Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
        }
        if (dropDown) {
            CXPPen pen(hDC, highlight);
            if (pressed) {
                CXPBrush brush(hDC, AdjustColorHLS(highlight, 70, -66));
                ::Rectangle(hDC, rc.right - kArrowRect, rc.top, rc.right, rc.bottom);
            } else {
                Line(hDC, rc.right - kArrowRect, rc.top, rc.right - kArrowRect, rc.bottom);
            }
        }
    }
    if (separator) {
        if (b.idCommand != 0)
            return;
        CXPPen pen(hDC, AdjustColorHLS(face, -15, 0));
        if (b.fsState & TBSTATE_WRAP) {
            RECT client = {};
            ::GetClientRect(m_hWnd, &client);
            Line(hDC, client.left, rc.bottom - 4, client.right, rc.bottom - 4);
        } else {
            const int x = (rc.left + rc.right) / 2;
            Line(hDC, x, rc.top + 2, x, rc.bottom - 2);
        }
        return;
    }
    RECT rcImage = rc;
    if (dropDown) {
        const COLORREF arrow = hot && !indeterminate ? RGB(0, 0, 0)
                               : enabled             ? ::GetSysColor(COLOR_BTNTEXT)
                                                     : ::GetSysColor(COLOR_GRAYTEXT);
        CXPPen pen(hDC, arrow);
        const int y = (rc.top + rc.bottom) / 2 - 1;
        Line(hDC, rc.right - 9, y, rc.right - 4, y);
        Line(hDC, rc.right - 8, y + 1, rc.right - 5, y + 1);
        ::SetPixel(hDC, rc.right - 7, y + 2, arrow);
        rcImage.right -= kArrowRect;
    }
    if (b.iBitmap < 0 || hImages == NULL)
        return;
    if (!enabled || (hot && !pressed)) {
        const int d = hot ? 4 : 3;
        const COLORREF shade = !hot ? AdjustColorHLS(face, -27, 0)
                               : indeterminate ? AdjustColorHLS(face, -20, 0)
                                               : AdjustColorHLS(highlight, 50, -66);
        DrawImageSilhouette(hDC, hImages, b.iBitmap, rcImage.left + d, rcImage.top + d, shade);
    }
    if (enabled) {
        const int e = hot && !pressed ? 2 : 3;
        ::ImageList_Draw(hImages, b.iBitmap, hDC, rcImage.left + e, rcImage.top + e, ILD_TRANSPARENT);
    }
}
