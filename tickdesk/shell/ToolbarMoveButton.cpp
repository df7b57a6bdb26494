#include "tickdesk/shell/ToolbarMoveButton.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/SkinPictures.h"

IMPLEMENT_DYNAMIC(CToolbarMoveButton, CButton)

BEGIN_MESSAGE_MAP(CToolbarMoveButton, CButton)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

namespace {
constexpr int kPictureSkin = 3;
}

void CToolbarMoveButton::SetTag(int nTag)
{
    if (m_bTagSet)
        return;
    m_nTag = nTag;
    m_bTagSet = TRUE;
}

void CToolbarMoveButton::LoadPictures(const char* section, const char* fileName)
{
    const CString path = GetFolderPath(kFolderSetting) + fileName;
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return;
    CStringArray keys;
    if (!ReadProfileKeys(section, keys, path) || keys.GetSize() == 0)
        return;
    CString value;
    ReadProfileString(section, keys[0], value, path);
    const int comma = value.Find(',');
    const CString name = comma >= 0 ? value.Left(comma) : value;
    if (name.IsEmpty())
        return;
    CBitmap normal;
    CBitmap hover;
    if (!LoadBitmapFile(&normal, GetSkinImagePath(name, kPictureSkin), nullptr) ||
        !LoadBitmapFile(&hover, GetSkinImagePath(name + ".bmp", kPictureSkin), nullptr))
        return;
    m_normal.DeleteObject();
    m_hover.DeleteObject();
    m_normal.Attach(normal.Detach());
    m_hover.Attach(hover.Detach());
    if (m_hWnd != NULL)
        Invalidate();
}

void CToolbarMoveButton::SetButtonRect(const CRect& rect)
{
    m_rect = rect;
    if (m_hWnd != NULL)
        MoveWindow(&m_rect, TRUE);
}

void CToolbarMoveButton::Step()
{
    if (m_pPosition == nullptr)
        return;
    const int visible = m_pVisibleCount != nullptr ? *m_pVisibleCount : 0;
    if (m_nDirection == 1) {
        if (*m_pPosition <= 0)
            return;
        --*m_pPosition;
    } else {
        // The last step shows the last item: position + visible stays within the total.
        if (*m_pPosition + visible > m_nTotal - 1)
            return;
        ++*m_pPosition;
    }
    if (m_pTarget != nullptr && m_pTarget->m_hWnd != NULL)
        m_pTarget->Invalidate();
}

BOOL CToolbarMoveButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        Step();
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
    return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

void CToolbarMoveButton::OnPaint()
{
    CPaintDC dc(this);
    if (!HasPictures())
        return;
    const HBITMAP hPicture = static_cast<HBITMAP>((m_bHover ? m_hover : m_normal).GetSafeHandle());
    BITMAP bm = {};
    ::GetObjectA(hPicture, sizeof bm, &bm);
    HDC hMem = ::CreateCompatibleDC(dc.GetSafeHdc());
    HGDIOBJ hOld = ::SelectObject(hMem, hPicture);
    ::BitBlt(dc.GetSafeHdc(), 0, 0, bm.bmWidth, bm.bmHeight, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
}

void CToolbarMoveButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    if (m_bHover)
        return;
    m_bHover = TRUE;
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    Invalidate();
}

LRESULT CToolbarMoveButton::OnMouseLeave(WPARAM, LPARAM)
{
    m_bHover = FALSE;
    Invalidate();
    return 0;
}
