#include "tickdesk/shell/XPStyleButton.h"
#include <string>
#include "tickdesk/shell/ColorHLS.h"
#include "tickdesk/shell/XPDrawing.h"

IMPLEMENT_DYNAMIC(CXPStyleButton, CButton)

BEGIN_MESSAGE_MAP(CXPStyleButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

CXPStyleButton::~CXPStyleButton()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CXPStyleButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CButton::Create(lpszCaption, (dwStyle & ~0xFu) | BS_OWNERDRAW, rect, pParentWnd, nID))
        return FALSE;
    StartTracking();
    return TRUE;
}

BOOL CXPStyleButton::SubclassButton(HWND hWnd)
{
    if (!SubclassWindow(hWnd))
        return FALSE;
    ModifyStyle(0xF, BS_OWNERDRAW);
    StartTracking();
    return TRUE;
}

void CXPStyleButton::StartTracking() { m_tracker.Start(m_hWnd, CHoverTracker::kRepaint); }

void CXPStyleButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    m_tracker.OnMouseMove(m_hWnd);
}

LRESULT CXPStyleButton::OnMouseLeave(WPARAM, LPARAM)
{
    m_tracker.OnMouseLeave(m_hWnd);
    return 0;
}

void CXPStyleButton::DrawItem(LPDRAWITEMSTRUCT pDraw)
{
    const RECT rc = pDraw->rcItem;
    CXPMemDC mem(pDraw->hDC, rc);
    HDC hDC = mem.GetDC();
    CXPStockFont font(hDC, DEFAULT_GUI_FONT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const bool selected = (pDraw->itemState & ODS_SELECTED) != 0;
    const bool hovered = IsHovered() != FALSE;
    COLORREF pen = AdjustColorHLS(face, 20, 0);
    COLORREF brush = pen;
    COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    if (pDraw->itemState & ODS_DISABLED) {
        text = ::GetSysColor(COLOR_GRAYTEXT);
    } else if (hovered || selected) {
        pen = highlight;
        brush = selected ? AdjustColorHLS(highlight, 50, -50) : AdjustColorHLS(highlight, 80, -66);
        text = selected ? RGB(240, 240, 240) : RGB(0, 0, 0);
    }
    {
        CXPPen p(hDC, pen);
        CXPBrush b(hDC, brush);
        ::Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
    }
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    char caption[256] = "";
    ::GetWindowTextA(pDraw->hwndItem, caption, sizeof caption);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    RECT rcText = rc;
    if (hovered) {
        // A light shadow one pixel right and down, the text one pixel left and up.
        const COLORREF old = ::SetTextColor(hDC, RGB(180, 180, 180));
        ::OffsetRect(&rcText, 1, 1);
        ::DrawTextA(hDC, caption, -1, &rcText, format);
        ::SetTextColor(hDC, old);
        rcText = rc;
        ::OffsetRect(&rcText, -1, -1);
    }
    const COLORREF old = ::SetTextColor(hDC, text);
    ::DrawTextA(hDC, caption, -1, &rcText, format);
    ::SetTextColor(hDC, old);
    ::SetBkMode(hDC, oldMode);
}
