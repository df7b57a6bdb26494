#include "commlib/PageFrame.h"

#include "platform/classlib/DC.h"
#include "platform/classlib/Wnd.h"

CRect CPageFrame::FrameClientRect()
{
    CRect client(0, 0, 0, 0);
    CWnd* wnd = GetFrameWindow();
    if (wnd && wnd->GetSafeHwnd())
        wnd->GetClientRect(&client);
    return client;
}

void CPageFrame::InvalidateArea(bool caption)
{
    CWnd* wnd = GetFrameWindow();
    if (!wnd || !wnd->GetSafeHwnd())
        return;
    CRect area = caption ? GetStripRect() : GetMessageRect();
    wnd->InvalidateRect(&area, TRUE);
}

void CPageFrame::ShowCaptionStrip(bool show)
{
    m_bShowCaption = show ? 1 : 0;
    InvalidateArea(true);
}

void CPageFrame::SetStripHeight(int height)
{
    m_nCaptionHeight = height;
    InvalidateArea(true);
}

void CPageFrame::SetCaptionContent(const char* text, HICON icon)
{
    m_strCaption = text ? text : "";
    m_hCaptionIcon = icon;
    InvalidateArea(true);
}

void CPageFrame::SetMessage(const char* text)
{
    m_strMessage = text ? text : "";
    InvalidateArea(false);
}

void CPageFrame::SetMessageFlags(UINT flags)
{
    m_nMessageFormat = flags;
    InvalidateArea(false);
}

void CPageFrame::PaintFrame(CDC* dc)
{
    if (m_bShowCaption)
        PaintStrip(dc, GetStripRect(), m_strCaption, m_hCaptionIcon);
    PaintMessage(dc, GetMessageRect(), m_strMessage, m_nMessageFormat);
}

CRect CPageFrame::GetMessageRect()
{
    CRect rect = FrameClientRect();
    if (m_bShowCaption)
        rect.top += m_nCaptionHeight;
    return rect;
}

void CPageFrame::PaintMessage(CDC* dc, CRect rect, const char* text, UINT flags)
{
    HDC hdc = dc->GetSafeHdc();
    HGDIOBJ oldFont = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    ::DrawTextA(hdc, text ? text : "", -1, &rect, flags);
    ::SetBkMode(hdc, oldMode);
    ::SelectObject(hdc, oldFont);
}

CRect CPageFrame::GetStripRect()
{
    CRect client = FrameClientRect();
    return CRect(client.left, client.top, client.right, client.top + (m_bShowCaption ? m_nCaptionHeight : 0));
}

void CPageFrame::PaintStrip(CDC*, CRect, const char*, HICON) {}
