#include <winsock2.h>
#include "commlib/MyBitmapButton.h"

#include "platform/classlib/DC.h"
#include "platform/classlib/Rect.h"
#include "shared/skin/SkinPictures.h"

BEGIN_MESSAGE_MAP(CMyBitmapButton, CBitmapButton)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

int CMyBitmapButton::LoadBitmaps(const char* path)
{
    if (!path)
        return 0;
    LoadBitmapFile(&m_hoverImage, path, nullptr);
    LoadBitmapFile(&m_normalImage, CString(path) + ".bmp", nullptr);
    return 0;
}

void CMyBitmapButton::PreSubclassWindow()
{
    CBitmapButton::PreSubclassWindow();
    ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | BS_OWNERDRAW);
}

void CMyBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->itemState & (ODS_SELECTED | ODS_DISABLED))
        return;
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    DrawBitmapAt(m_bHover ? &m_hoverImage : &m_normalImage, &dc, lpDrawItemStruct->rcItem.left,
                 lpDrawItemStruct->rcItem.top);
    dc.Detach();
}

void CMyBitmapButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bHover) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
        m_bHover = 1;
        Invalidate(TRUE);
    }
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        ::SetCapture(m_hWnd);
        ::SetCursor(::LoadCursorA(NULL, IDC_HAND));
        Invalidate(TRUE);
    } else {
        ::ReleaseCapture();
    }
    CBitmapButton::OnMouseMove(nFlags, point);
}

LRESULT CMyBitmapButton::OnMouseLeave(WPARAM, LPARAM)
{
    m_bHover = 0;
    Invalidate(TRUE);
    return 0;
}
