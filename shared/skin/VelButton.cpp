#include "shared/skin/VelButton.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/ResourceHandle.h"
#include "shared/market/MenuDrawPalette.h"
#include "shared/skin/GlyphStrip.h"

IMPLEMENT_DYNAMIC(CVelButton, CButton)

BEGIN_MESSAGE_MAP(CVelButton, CButton)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CVelButton::CVelButton()
{
    MenuDrawPalette& palette = GetMenuDrawPalette();
    m_pFont = &palette.menuFont;
    m_pFaceColor = &palette.faceColour;
    m_pTextColor = &palette.buttonTextColour;
}

CVelButton::~CVelButton()
{
    ResetPictures();
}

BOOL CVelButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CButton::Create(caption, style, rect, parent, id))
        return FALSE;
    MakeOwnerDrawn();
    return TRUE;
}

BOOL CVelButton::SubclassButton(HWND hButton)
{
    if (hButton == NULL || !SubclassWindow(hButton))
        return FALSE;
    MakeOwnerDrawn();
    return TRUE;
}

void CVelButton::MakeOwnerDrawn()
{
    const UINT style = GetButtonStyle() & ~(BS_TYPEMASK | BS_DEFPUSHBUTTON);
    SetButtonStyle(style | BS_OWNERDRAW, FALSE);
}

void CVelButton::RepaintNow()
{
    Invalidate(FALSE);
    UpdateWindow();
}

void CVelButton::ResetPictures()
{
    if (m_bOwnsPictures) {
        if (m_hIcon != NULL)
            ::DestroyIcon(m_hIcon);
        if (m_hHotIcon != NULL && m_hHotIcon != m_hIcon)
            ::DestroyIcon(m_hHotIcon);
        if (m_hBitmap != NULL)
            ::DeleteObject(m_hBitmap);
        if (m_hHotBitmap != NULL && m_hHotBitmap != m_hBitmap)
            ::DeleteObject(m_hHotBitmap);
    }
    m_hIcon = m_hHotIcon = NULL;
    m_hBitmap = m_hHotBitmap = NULL;
    m_bOwnsPictures = FALSE;
    m_nPictureWidth = m_nPictureHeight = 0;
    m_nGlyph = -1;
}

void CVelButton::SetBitmaps(HBITMAP normal, BOOL own, HBITMAP hot)
{
    ResetPictures();
    if (normal == NULL)
        return;
    m_hBitmap = normal;
    m_hHotBitmap = hot;
    m_bOwnsPictures = own;
    BITMAP info{};
    ::GetObjectA(normal, sizeof info, &info);
    m_nPictureWidth = info.bmWidth;
    m_nPictureHeight = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
}

void CVelButton::SetIcons(HICON normal, BOOL own, HICON hot)
{
    ResetPictures();
    if (normal == NULL)
        return;
    m_hIcon = normal;
    m_hHotIcon = hot;
    m_bOwnsPictures = own;
    ICONINFO info{};
    if (::GetIconInfo(normal, &info)) {
        BITMAP mask{};
        ::GetObjectA(info.hbmMask, sizeof mask, &mask);
        m_nPictureWidth = mask.bmWidth;
        m_nPictureHeight = info.hbmColor != NULL ? mask.bmHeight : mask.bmHeight / 2;
        if (info.hbmColor != NULL)
            ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
    }
}

void CVelButton::LoadBitmaps(LPCSTR name, LPCSTR hotName)
{
    ResetPictures();
    if (name == NULL)
        return;
    const UINT flags = LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS;
    auto normal = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), name, IMAGE_BITMAP, 0, 0, flags));
    if (normal == NULL) {
        if (m_hWnd != NULL)
            ShowWindow(SW_HIDE);
        return;
    }
    HBITMAP hot = NULL;
    if (hotName != NULL)
        hot = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), hotName, IMAGE_BITMAP, 0, 0, flags));
    SetBitmaps(normal, TRUE, hot);
}

void CVelButton::SetTooltipText(const char* text)
{
    if (text != nullptr) {
        if (m_toolTip.m_hWnd == NULL) {
            if (!m_toolTip.Create(this, TTS_ALWAYSTIP))
                return;
            m_toolTip.AddTool(this, text);
        } else {
            m_toolTip.UpdateTipText(text, this);
        }
    }
    if (m_toolTip.m_hWnd != NULL)
        m_toolTip.Activate(text != nullptr);
}

BOOL CVelButton::PreTranslateMessage(MSG* pMsg)
{
    if (m_toolTip.m_hWnd != NULL &&
        (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP))
        m_toolTip.RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

BOOL CVelButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CVelButton::DrawFocus(CDC* pDC, RECT* pRect)
{
    CRect focus(*pRect);
    const int inset = m_nFrameStyle == kFlat ? 2 : 3;
    focus.DeflateRect(inset, inset);
    ::DrawFocusRect(pDC->GetSafeHdc(), &focus);
}

void CVelButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC dc;
    dc.Attach(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    const MenuDrawPalette& palette = GetMenuDrawPalette();
    dc.FillSolidRect(&rc, *m_pFaceColor);
    if (lpDIS->itemState & ODS_FOCUS)
        DrawFocus(&dc, &rc);
    if (m_nFrameStyle != kNoEdge) {
        if ((m_bPressed && m_bMouseOver) || (lpDIS->itemState & ODS_SELECTED)) {
            dc.Draw3dRect(&rc, palette.darkShadowColour, palette.highlightColour);
            rc.DeflateRect(1, 1);
            if (m_nFrameStyle != kFlat) {
                dc.Draw3dRect(&rc, palette.shadowColour, palette.lightColour);
                rc.DeflateRect(1, 1);
            }
            rc.OffsetRect(m_nPressOffsetX, m_nPressOffsetY);
        } else if (m_nFrameStyle != kFlat || m_bMouseOver) {
            dc.Draw3dRect(&rc, palette.highlightColour, palette.darkShadowColour);
            rc.DeflateRect(1, 1);
            if (m_nFrameStyle == kRaised || (m_nFrameStyle == kHalfFlat && m_bMouseOver))
                dc.Draw3dRect(&rc, palette.lightColour, palette.shadowColour);
            rc.DeflateRect(1, 1);
        } else {
            rc.DeflateRect(2, 2);
        }
    }
    DrawContent(&dc, &rc, lpDIS->itemState);
    dc.Detach();
}

void CVelButton::DrawContent(CDC* pDC, RECT* pRect, UINT itemState)
{
    const CRect rect(*pRect);
    CRect picture = rect;
    CRect text = rect;
    CString caption;
    GetWindowText(caption);
    if (m_nPictureWidth != 0) {
        if (!caption.IsEmpty()) {
            if (m_bPictureRight) {
                picture.left = rect.right - m_nPictureWidth - 5;
                picture.right = rect.right - 5;
                text.right = picture.left;
            } else {
                picture.left = rect.left + 5;
                picture.right = rect.left + m_nPictureWidth + 5;
                text.left = picture.right;
            }
        }
        const int cx = (picture.left + picture.right - m_nPictureWidth) / 2;
        picture.left = cx;
        picture.right = cx + m_nPictureWidth;
        if (rect.Height() > m_nPictureHeight) {
            const int cy = (picture.top + picture.bottom - m_nPictureHeight) / 2;
            picture.top = cy;
            picture.bottom = cy + m_nPictureHeight;
        }
    } else if (m_nGlyph < 0) {
        picture.SetRectEmpty();
    } else {
        // A glyph has the strip's size, centred like a picture.
        const int cx = (picture.left + picture.right - kGlyphSize) / 2;
        const int cy = (picture.top + picture.bottom - kGlyphSize) / 2;
        picture.SetRect(cx, cy, cx + kGlyphSize, cy + kGlyphSize);
    }

    CFont* oldFont = m_pFont != nullptr ? pDC->SelectObject(m_pFont) : nullptr;
    pDC->SetBkMode(TRANSPARENT);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (itemState & ODS_DISABLED) {
        CRect embossed = text;
        embossed.OffsetRect(1, 1);
        pDC->SetTextColor(GetMenuDrawPalette().highlightColour);
        pDC->DrawText(caption, &embossed, format);
        pDC->SetTextColor(GetMenuDrawPalette().greyTextColour);
    } else {
        pDC->SetTextColor(*m_pTextColor);
    }
    pDC->DrawText(caption, &text, format);
    if (oldFont != nullptr)
        pDC->SelectObject(oldFont);
    if (!picture.IsRectEmpty())
        DrawPicture(pDC, picture, itemState);
}

void CVelButton::DrawPicture(CDC* pDC, const CRect& picture, UINT itemState)
{
    const bool disabled = (itemState & ODS_DISABLED) != 0;
    if (m_nGlyph >= 0 && m_nPictureWidth == 0) {
        DrawGlyph(pDC, m_nGlyph, &picture);
        return;
    }
    if (m_hIcon != NULL) {
        HICON icon = (m_bMouseOver && m_hHotIcon != NULL) ? m_hHotIcon : m_hIcon;
        ::DrawStateA(pDC->GetSafeHdc(), NULL, NULL, reinterpret_cast<LPARAM>(icon), 0, picture.left, picture.top,
                     m_nPictureWidth, m_nPictureHeight, DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
    } else if (m_hBitmap != NULL) {
        HBITMAP bitmap = (m_bMouseOver && m_hHotBitmap != NULL) ? m_hHotBitmap : m_hBitmap;
        ::DrawStateA(pDC->GetSafeHdc(), NULL, NULL, reinterpret_cast<LPARAM>(bitmap), 0, picture.left, 0,
                     m_nPictureWidth, m_nPictureHeight, DST_BITMAP | (disabled ? DSS_DISABLED : DSS_NORMAL));
    }
}

CSize CVelButton::SizeToContent(BOOL noResize)
{
    CString caption;
    GetWindowText(caption);
    CClientDC dc(this);
    CFont* oldFont = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
    CSize textSize(0, 0);
    if (!caption.IsEmpty())
        ::GetTextExtentPoint32A(dc, caption, caption.GetLength(), &textSize);
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
    CSize size(m_nPictureWidth + textSize.cx + 10, (m_nPictureHeight > textSize.cy ? m_nPictureHeight : textSize.cy) + 10);
    if (!caption.IsEmpty())
        size.cx += 10;
    if (!noResize)
        SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

void CVelButton::OnMouseMove(UINT nFlags, CPoint point)
{
    m_bInside = FALSE;
    const bool leftDown = (nFlags & MK_LBUTTON) != 0;
    if (leftDown || m_nFrameStyle != kRaised) {
        CRect client;
        GetClientRect(&client);
        bool changed = false;
        if (client.PtInRect(point)) {
            m_bInside = TRUE;
            if (!m_bMouseOver) {
                m_bMouseOver = TRUE;
                changed = true;
            }
            if (leftDown && !m_bPressed) {
                m_bPressed = TRUE;
                changed = true;
            }
            if (!m_bCaptured) {
                ::SetCapture(m_hWnd);
                m_bCaptured = TRUE;
                RepaintNow();
                CButton::OnMouseMove(nFlags, point);
                return;
            }
        } else {
            if (leftDown) {
                changed = changed || m_bPressed;
                m_bPressed = FALSE;
            } else {
                changed = changed || m_bMouseOver;
                m_bMouseOver = FALSE;
            }
            if (m_bCaptured && (nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
                ::ReleaseCapture();
                m_bCaptured = FALSE;
                changed = true;
            }
        }
        if (changed)
            RepaintNow();
    }
    CButton::OnMouseMove(nFlags, point);
}

void CVelButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bPressed = TRUE;
    m_bMouseOver = TRUE;
    if (!m_bCaptured) {
        ::SetCapture(m_hWnd);
        m_bCaptured = TRUE;
    }
    RepaintNow();
    CButton::OnLButtonDown(nFlags, point);
}

void CVelButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bPressed = FALSE;
    m_bMouseOver = FALSE;
    RepaintNow();
    CButton::OnLButtonUp(nFlags, point);
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

LRESULT CVelButton::OnCancelMode(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        RepaintNow();
    }
    return result;
}

BOOL CVelButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_hCursor != NULL && nHitTest == HTCLIENT) {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}
