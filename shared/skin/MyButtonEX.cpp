#include "shared/skin/MyButtonEX.h"
#include "platform/classlib/DC.h"

IMPLEMENT_DYNAMIC(CMyButtonEX, CButton)

BEGIN_MESSAGE_MAP(CMyButtonEX, CButton)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kButtonTypeMask = 0x0F;

}  // namespace

CMyButtonEX::~CMyButtonEX()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CMyButtonEX::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CButton::Create(lpszCaption, (dwStyle & ~kButtonTypeMask) | BS_OWNERDRAW, rect, pParentWnd, nID);
}

BOOL CMyButtonEX::SubclassWindow(HWND hWnd)
{
    if (!CButton::SubclassWindow(hWnd))
        return FALSE;
    const LONG_PTR style = ::GetWindowLongPtrA(hWnd, GWL_STYLE);
    ::SetWindowLongPtrA(hWnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(kButtonTypeMask)) | BS_OWNERDRAW);
    return TRUE;
}

void CMyButtonEX::FillAndFrame(HDC hDC, const RECT& rc, COLORREF fill) const
{
    const HBRUSH hFill = ::CreateSolidBrush(fill);
    ::FillRect(hDC, &rc, hFill);
    ::DeleteObject(hFill);
    const HBRUSH hFrame = ::CreateSolidBrush(m_frame);
    ::FrameRect(hDC, &rc, hFrame);
    ::DeleteObject(hFrame);
}

void CMyButtonEX::DrawText(HDC hDC, const RECT& rc)
{
    char text[256] = "";
    if (m_hWnd != NULL)
        ::GetWindowTextA(m_hWnd, text, sizeof text);
    const COLORREF old = ::SetTextColor(hDC, m_text);
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    RECT box = rc;
    ::DrawTextA(hDC, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetBkMode(hDC, oldMode);
    ::SetTextColor(hDC, old);
}

void CMyButtonEX::DrawItem(LPDRAWITEMSTRUCT lpDraw)
{
    if (lpDraw == nullptr)
        return;
    const HDC hDC = lpDraw->hDC;
    const RECT rc = lpDraw->rcItem;
    if (lpDraw->itemAction & ODA_DRAWENTIRE) {
        if (m_bTransparent)
            ::SetBkMode(hDC, TRANSPARENT);
        else
            FillAndFrame(hDC, rc, m_fill);
        DrawText(hDC, rc);
    }
    if (lpDraw->itemState & ODS_SELECTED) {
        if (lpDraw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))
            DrawText(hDC, rc);
        return;
    }
    if (lpDraw->itemAction & ODA_SELECT) {
        FillAndFrame(hDC, rc, kSelectionFill);
        DrawText(hDC, rc);
    }
}

void CMyButtonEX::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
        m_bTracking = true;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (::PtInRect(&client, POINT{point.x, point.y})) {
        ::SetCapture(m_hWnd);
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    } else if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
    CButton::OnMouseMove(nFlags, point);
}

LRESULT CMyButtonEX::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTracking = false;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

BOOL CMyButtonEX::OnEraseBkgnd(CDC*)
{
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
    return TRUE;
}
