#include "tickdesk/shell/InfoScrollBtn.h"
#include <cstdlib>
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/SkinPictures.h"
#include "tickdesk/shell/TitleButton.h"

IMPLEMENT_DYNAMIC(CInfoScrollBtn, CButton)

BEGIN_MESSAGE_MAP(CInfoScrollBtn, CButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CInfoScrollBtn::LoadInfo(const char* section, const char* fileName)
{
    const CString path = GetFolderPath(kFolderSetting) + fileName;
    CStringArray keys;
    if (!ReadProfileKeys(section, keys, path) || keys.GetSize() == 0)
        return FALSE;
    CString value;
    ReadProfileString(section, keys[0], value, path);
    CStringArray f;
    SplitTitleRecord(value, f);
    auto num = [&f](int i) { return i < f.GetSize() ? atoi(f[i]) : 0; };
    m_textArea.SetRect(num(1), num(2), num(1) + num(3), num(2) + num(4));
    if (f.GetSize() > 5 && num(5) > 0)
        m_nPoints = num(5);
    m_picture.DeleteObject();
    return !f[0].IsEmpty() && LoadBitmapFile(&m_picture, GetSkinImagePath(f[0], 3), nullptr);
}

CSize CInfoScrollBtn::GetPictureSize() const
{
    BITMAP bm = {};
    if (m_picture.GetSafeHandle() == NULL || !m_picture.GetBitmap(&bm))
        return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

void CInfoScrollBtn::DrawPicture(HDC hdc, int x, int y) const
{
    const CSize size = GetPictureSize();
    if (size.cx > 0) {
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, (HBITMAP)m_picture.GetSafeHandle());
        BitBlt(hdc, x, y, size.cx, size.cy, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    if (m_strText.IsEmpty() || m_textArea.IsRectEmpty())
        return;
    const int height = -MulDiv(m_nPoints, GetDeviceCaps(hdc, LOGPIXELSY), 72);
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ oldFont = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    RECT text = {x + m_textArea.left, y + m_textArea.top, x + m_textArea.right, y + m_textArea.bottom};
    DrawTextA(hdc, m_strText, m_strText.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, oldFont);
    DeleteObject(font);
}

void CInfoScrollBtn::PaintInto(HDC hdc, const CRect& rc)
{
    const CSize size = GetPictureSize();
    const int x = rc.left + (rc.Width() - size.cx) / 2;
    const int y = rc.top + (rc.Height() - size.cy) / 2;
    DrawPicture(hdc, x, y);
    if (m_hWnd != NULL && size.cx > 0)
        MoveWindow(CRect(x, y, x + size.cx, y + size.cy), FALSE);
}

void CInfoScrollBtn::OnPaint()
{
    CPaintDC dc(this);
    DrawPicture(dc.GetSafeHdc(), 0, 0);
}
