/*
 * Draws a push button itself and tracks the mouse for it. SubclassButton turns an existing button
 * owner-drawn; DrawItem then picks a look from the item state and calls DrawFrame, which sets the
 * hot, rim and focus flags that DrawShade and DrawRim read. The mouse handlers keep two other
 * flags, pointer inside and pressed, and invalidate the button when these change.
 */
#include "shared/skin/VelShadeButton.h"
#include "platform/classlib/DC.h"
#include "shared/skin/ZqDataTip.h"

IMPLEMENT_DYNAMIC(CVelShadeButton, CButton)

BEGIN_MESSAGE_MAP(CVelShadeButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CVelShadeButton::CVelShadeButton() : m_textColor(::GetSysColor(COLOR_BTNTEXT))
{
    // The pens are made once and reused by each paint. In both sets of four the order is left,
    // right, top, bottom, as DrawRim selects them.
    m_framePen.CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
    m_hotPens[0].CreatePen(PS_INSIDEFRAME, 3, RGB(250, 196, 88));
    m_hotPens[1].CreatePen(PS_INSIDEFRAME, 3, RGB(251, 202, 106));
    m_hotPens[2].CreatePen(PS_INSIDEFRAME, 2, RGB(252, 210, 121));
    m_hotPens[3].CreatePen(PS_INSIDEFRAME, 2, RGB(229, 151, 0));
    m_focusPens[0].CreatePen(PS_INSIDEFRAME, 3, RGB(153, 198, 252));
    m_focusPens[1].CreatePen(PS_INSIDEFRAME, 3, RGB(162, 189, 252));
    m_focusPens[2].CreatePen(PS_INSIDEFRAME, 2, RGB(162, 201, 255));
    m_focusPens[3].CreatePen(PS_INSIDEFRAME, 2, RGB(162, 201, 255));
    m_hotBrush.CreateSolidBrush(RGB(223, 222, 236));
    m_plainBrush.CreateSolidBrush(RGB(222, 223, 236));
}

BOOL CVelShadeButton::SubclassButton(HWND hButton)
{
    if (hButton == NULL || !SubclassWindow(hButton))
        return FALSE;
    const UINT style = GetButtonStyle();
    // The type is kept before owner drawing replaces it, so that UnsubclassButton can restore it.
    // A default push button (type 1) becomes BS_OWNERDRAW and later gets its 1 back.
    m_nOldType = style & BS_TYPEMASK;
    SetButtonStyle((style & ~BS_TYPEMASK) | BS_OWNERDRAW, TRUE);
    return TRUE;
}

void CVelShadeButton::UnsubclassButton()
{
    if (m_hWnd == NULL)
        return;
    // The style goes back while the object is still bound to the window, since SetButtonStyle
    // works through that binding.
    if (::IsWindow(m_hWnd))
        SetButtonStyle((GetButtonStyle() & ~BS_TYPEMASK) | m_nOldType, FALSE);
    UnsubclassWindow();
}

// Claims the erasing as done, so no background flashes up before DrawItem paints.
BOOL CVelShadeButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CVelShadeButton::DrawShade(CDC* pDC, RECT* pFace)
{
    const int h = pFace->bottom - pFace->top;
    const int w = pFace->right - pFace->left;
    if (h <= 0 || w <= 0)
        return;  // no face, nothing to shade (and no division by its height)
    // Divisors for red and green (a) and for blue (b): the smaller the divisor, the deeper the
    // tint at the bottom.
    int a = 3, b = 5;
    if (m_bHot && m_bFocus) {
        a = 4; b = 3;
    } else if (m_bHot) {
        a = 4; b = 5;
    } else if (m_bFocus) {
        a = 3; b = 4;
    }
    for (int y = pFace->top; y <= h + 2; ++y) {
        // Maps the row to a step from 0 to 63. With h = 20, a = 3 and b = 5, row 10 gives step 31
        // and RGB(245, 245, 249); row 20 gives step 63 and RGB(234, 234, 243). Rows past h would
        // exceed 63 and are held there.
        int i = y * 63 / h;
        if (i > 63)
            i = 63;
        const COLORREF colour = RGB(255 - i / a, 255 - i / a, 255 - i / b);
        CRect row(pFace->left, y, w + 2, y + 1);
        pDC->FillSolidRect(&row, colour);
    }
}

void CVelShadeButton::DrawRim(CDC* pDC, RECT* pFace)
{
    // The hot colours win when both flags are set; the focus set is used only for a rim without
    // heat.
    CPen* pens = (m_bHot || !m_bRim) ? m_hotPens : m_focusPens;
    const CRect r(*pFace);
    CPen* oldPen = pDC->SelectObject(&pens[0]);
    const CPoint oldPosition = pDC->MoveTo(r.left, r.bottom - 1);
    pDC->LineTo(r.left, r.top + 1);
    pDC->SelectObject(&pens[1]);
    pDC->MoveTo(r.right - 1, r.bottom - 1);
    pDC->LineTo(r.right - 1, r.top);
    pDC->SelectObject(&pens[2]);
    pDC->MoveTo(r.left - 1, r.top);
    pDC->LineTo(r.right - 1, r.top);
    pDC->SelectObject(&pens[3]);
    pDC->MoveTo(r.left, r.bottom);
    pDC->LineTo(r.right - 1, r.bottom);
    // Pen and position are put back because the DC belongs to the caller.
    pDC->SelectObject(oldPen);
    pDC->MoveTo(oldPosition);
    if (m_bRim && !m_bHot)
        ::DrawFocusRect(pDC->GetSafeHdc(), &r);
}

BOOL CVelShadeButton::DrawFrame(HDC hDC, RECT rect, int state)
{
    if (hDC == NULL)
        return FALSE;
    CDC dc;
    dc.Attach(hDC);
    CRect face(rect);
    {
        CPen* oldPen = dc.SelectObject(&m_framePen);
        // With the null brush RoundRect draws only the outline and leaves the face to DrawShade.
        CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
        ::RoundRect(dc, face.left, face.top, face.right, face.bottom, 5, 5);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    face.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
    if (state == 1) {
        m_bHot = TRUE; m_bRim = TRUE; m_bFocus = FALSE;
    } else if (state == 2) {
        // Without a mouse press, state 2 changes no flag, so the second call from DrawItem repeats
        // the look the first one chose. A button focused by keyboard thus gets no blue rim.
        if (m_bPressed) {
            m_bFocus = TRUE; m_bRim = TRUE; m_bHot = FALSE;
        }
    } else {
        m_bHot = m_bRim = m_bFocus = FALSE;
    }
    CBrush* oldBrush = dc.SelectObject(m_bHot ? &m_hotBrush : &m_plainBrush);
    DrawShade(&dc, &face);
    if (m_bHot || m_bRim)
        DrawRim(&dc, &face);
    dc.SelectObject(oldBrush);
    // Detached so that the local CDC does not delete a handle it was only lent.
    dc.Detach();
    return TRUE;
}

void CVelShadeButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // During a mouse press the pointer decides the pushed look first; the change repaints.
    if (m_bPressed && ::GetCapture() == m_hWnd) {
        CPoint pointer;
        ::GetCursorPos(&pointer);
        ScreenToClient(&pointer);
        CRect client;
        GetClientRect(&client);
        const BOOL over = client.PtInRect(pointer);
        const BOOL pushed = (GetState() & BST_PUSHED) != 0;
        // SetState makes the button draw again with the new state, so this outdated paint is
        // dropped.
        if (over && !pushed) {
            SetState(TRUE);
            return;
        }
        if (!over && pushed) {
            SetState(FALSE);
            return;
        }
    }
    CDC dc;
    dc.Attach(lpDIS->hDC);
    const CRect rc(lpDIS->rcItem);
    const bool disabled = (lpDIS->itemState & ODS_DISABLED) != 0;
    const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const bool focused = (lpDIS->itemState & ODS_FOCUS) != 0;
    CRect edge = rc;
    if (disabled) {
        DrawFrame(dc, rc, 0);
        if (m_b3DEdges)
            ::DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    } else if (selected) {
        DrawFrame(dc, rc, 0);
        if (m_b3DEdges)
            ::DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    } else {
        DrawFrame(dc, rc, m_bInside ? 1 : 0);
        if (m_b3DEdges) {
            if ((GetStyle() & BS_DEFPUSHBUTTON) == BS_DEFPUSHBUTTON) {
                ::DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
                edge.DeflateRect(1, 1);
            }
            ::DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
        }
    }
    // Comes after the frame above because state 2 builds on the flags that call left behind.
    if (focused && !disabled)
        DrawFrame(dc, rc, 2);

    CString caption;
    GetWindowText(caption);
    HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(disabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_textColor);
    CRect text = rc;
    dc.DrawText(caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
    dc.Detach();
}

void CVelShadeButton::FollowPointerWhilePressed(CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    const BOOL over = ::WindowFromPoint(screen) == m_hWnd;
    const BOOL pushed = (GetState() & BST_PUSHED) != 0;
    // Acts only on a change, so moving about inside the button during a press causes no repaints.
    if (over != pushed) {
        SetState(over);
        Invalidate(FALSE);
    }
}

void CVelShadeButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    ShowDataTip(screen.x, screen.y, m_tipTitle, "", kTipKeyedText, this, FALSE);
    if (m_bPressed && ::GetCapture() == m_hWnd) {
        FollowPointerWhilePressed(point);
    } else if (!m_bInside) {
        // One request yields a single WM_MOUSELEAVE, so it is renewed at each entry. The inside
        // flag is set only if the request succeeded; otherwise nothing would ever clear the hot
        // look.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
        if (::TrackMouseEvent(&track)) {
            m_bInside = 1;
            Invalidate(FALSE);
        }
    }
    CButton::OnMouseMove(nFlags, point);
}

void CVelShadeButton::OnMouseLeave()
{
    m_bInside = 0;
    Invalidate(FALSE);
}

void CVelShadeButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Cancels the pending leave notice and drops the hot look for the press. As the inside flag is
    // now 0, the first move after the release asks for tracking again.
    TRACKMOUSEEVENT track{sizeof track, TME_CANCEL | TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    m_bInside = 0;
    // Set before the base call, which may already draw the pushed button.
    m_bPressed = 1;
    CButton::OnLButtonDown(nFlags, point);
    // A press made by program code (no keys, at the corner) clicks at once.
    if (nFlags == 0 && point.x == 0 && point.y == 0) {
        CWnd* parent = GetParent();
        if (parent != nullptr)
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), 0);
    }
}

void CVelShadeButton::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Turns the second press of a double click into an ordinary one, so fast clicking sets the
    // pressed flag each time.
    SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void CVelShadeButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Done before the base call, because that sends the click to the parent, whose handler may run
    // long or close the dialog.
    m_bPressed = 0;
    Invalidate(FALSE);
    CButton::OnLButtonUp(nFlags, point);
}

void CVelShadeButton::OnKillFocus(CWnd* pNewWnd)
{
    // Losing the focus in mid-press ends the press, so the button does not keep the mouse
    // captured.
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
        m_bPressed = 0;
    }
    CButton::OnKillFocus(pNewWnd);
}
