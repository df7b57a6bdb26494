#include "shared/skin/VelShadeButton.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Pen.h"

IMPLEMENT_DYNAMIC(CVelShadeButton, CButton)

BEGIN_MESSAGE_MAP(CVelShadeButton, CButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CVelShadeButton::SubclassButton(HWND hButton)
{
    if (hButton == NULL || !SubclassWindow(hButton))
        return FALSE;
    const UINT style = GetButtonStyle();
    m_nOldType = style & BS_TYPEMASK;
    SetButtonStyle((style & ~BS_TYPEMASK) | BS_OWNERDRAW, TRUE);
    return TRUE;
}

void CVelShadeButton::UnsubclassButton()
{
    if (m_hWnd == NULL)
        return;
    if (::IsWindow(m_hWnd))
        SetButtonStyle((GetButtonStyle() & ~BS_TYPEMASK) | m_nOldType, FALSE);
    UnsubclassWindow();
}

BOOL CVelShadeButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CVelShadeButton::DrawShade(CDC* pDC, RECT* pFace)
{
    const int h = pFace->bottom - pFace->top;
    const int w = pFace->right - pFace->left;
    if (h <= 0 || w <= 0)
        return;  // no face, nothing to shade (and no division by its height)
    int a = 3, b = 5;
    if (m_bHot && m_bFocus) {
        a = 4; b = 3;
    } else if (m_bHot) {
        a = 4; b = 5;
    } else if (m_bFocus) {
        a = 3; b = 4;
    }
    for (int y = pFace->top; y <= h + 2; ++y) {
        int i = y * 63 / h;
        if (i > 63)
            i = 63;
        const COLORREF colour = RGB(255 - i / a, 255 - i / a, 255 - i / b);
        CRect row(pFace->left, y, w + 2, y + 1);
        pDC->FillSolidRect(&row, colour);
    }
}

void CVelShadeButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC dc;
    dc.Attach(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    const bool disabled = (lpDIS->itemState & ODS_DISABLED) != 0;
    const bool pushed = (lpDIS->itemState & ODS_SELECTED) != 0;
    const bool focused = (lpDIS->itemState & ODS_FOCUS) != 0;
    m_bHot = FALSE;
    m_bFocus = pushed && focused;

    // The rounded frame, then the shade inside the system edges.
    {
        CPen frame(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
        CPen* oldPen = dc.SelectObject(&frame);
        CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
        ::RoundRect(dc, rc.left, rc.top, rc.right, rc.bottom, 5, 5);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    CRect face = rc;
    face.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
    DrawShade(&dc, &face);
    if (m_bFocus) {
        CPen rim(PS_INSIDEFRAME, 2, RGB(162, 201, 255));
        CPen* oldPen = dc.SelectObject(&rim);
        CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(&face);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
        CRect focus = face;
        focus.DeflateRect(2, 2);
        ::DrawFocusRect(dc, &focus);
    }

    CString caption;
    GetWindowText(caption);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    dc.DrawText(caption, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
    dc.Detach();
}
