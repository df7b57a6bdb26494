#include "commlib/PageFrameWnd.h"

#include "commlib/ThemeApiBinding.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/PaintDC.h"

namespace {

constexpr int kTabPanePart = 9;

const ThemeApiBinding* ActiveTheme()
{
    if (!GetThemeBinding())
        CreateThemeBinding();  // on first use, never inside the library's load
    const ThemeApiBinding* binding = GetThemeBinding();
    return binding && binding->Active() ? binding : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CPageFrameWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPageFrameWnd::~CPageFrameWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

bool CPageFrameWnd::CreateFrame(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    LPCSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(NULL, IDC_ARROW),
                                     ::GetSysColorBrush(COLOR_BTNFACE), NULL);
    return Create(cls, "Page Frame", style, rect, parent, id) != FALSE;
}

bool CPageFrameWnd::ThemedContent(CRect& client, CRect& content, bool& opened)
{
    client.SetRect(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    opened = false;
    const ThemeApiBinding* theme = ActiveTheme();
    if (!theme)
        return false;
    HANDLE data = theme->Api().openThemeData(m_hWnd, L"Tab");
    if (!data)
        return true;
    opened = true;
    CClientDC dc(this);
    RECT r = client;
    theme->Api().getThemeBackgroundContentRect(data, dc.GetSafeHdc(), kTabPanePart, 0, &client, &r);
    theme->Api().closeThemeData(data);
    content = r;
    return true;
}

CRect CPageFrameWnd::GetMessageRect()
{
    CRect client, content;
    bool opened = false;
    if (ThemedContent(client, content, opened)) {
        if (!opened)
            return client;
        if (m_bShowCaption)
            content.top = client.top + m_nCaptionHeight + 1;
        return content;
    }
    if (m_bShowCaption)
        client.top += m_nCaptionHeight + 1;
    return client;
}

CRect CPageFrameWnd::GetStripRect()
{
    CRect client, content;
    bool opened = false;
    if (ThemedContent(client, content, opened)) {
        if (!opened)
            return client;
        return CRect(content.left, content.top, content.right,
                     m_bShowCaption ? client.top + m_nCaptionHeight : content.top);
    }
    return CRect(client.left, client.top, client.right, client.top + (m_bShowCaption ? m_nCaptionHeight : 0));
}

void CPageFrameWnd::SetCaptionContent(const char* text, HICON icon)
{
    CPageFrame::SetCaptionContent(text, icon);
    m_captionIcons.DeleteImageList();
    ICONINFO info = {};
    if (!icon || !::GetIconInfo(icon, &info))
        return;
    BITMAP mask = {};
    if (info.hbmMask && ::GetObjectA(info.hbmMask, sizeof mask, &mask) &&
        m_captionIcons.Create(mask.bmWidth, mask.bmHeight, ILC_COLOR32 | ILC_MASK, 0, 1)) {
        if (::ImageList_AddIcon(m_captionIcons.GetSafeHandle(), icon) < 0)
            m_captionIcons.DeleteImageList();
    }
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
}

void CPageFrameWnd::FillGradientColumns(CDC* dc, const CRect& rect, COLORREF left, COLORREF right)
{
    if (rect.right < rect.left)
        return;
    HDC hdc = dc->GetSafeHdc();
    const int width = rect.right - rect.left;
    double r = GetRValue(left), g = GetGValue(left), b = GetBValue(left);
    double stepR = 0, stepG = 0, stepB = 0;
    if (width > 0) {
        stepR = (static_cast<double>(GetRValue(right)) - r) / width;
        stepG = (static_cast<double>(GetGValue(right)) - g) / width;
        stepB = (static_cast<double>(GetBValue(right)) - b) / width;
    }
    for (int x = rect.left; x <= rect.right; ++x) {
        HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)));
        HGDIOBJ old = ::SelectObject(hdc, pen);
        ::MoveToEx(hdc, x, rect.top, nullptr);
        ::LineTo(hdc, x, rect.bottom);
        ::SelectObject(hdc, old);
        ::DeleteObject(pen);
        r += stepR;
        g += stepG;
        b += stepB;
    }
}

void CPageFrameWnd::PaintStrip(CDC* dc, CRect rect, const char* text, HICON icon)
{
    HDC hdc = dc->GetSafeHdc();
    FillGradientColumns(dc, rect, ::GetSysColor(COLOR_INACTIVECAPTION), ::GetPixel(hdc, rect.right - 1, rect.top));
    if (icon && m_captionIcons.GetImageCount() == 1) {
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(m_captionIcons.GetSafeHandle(), &cx, &cy);
        ::ImageList_Draw(m_captionIcons.GetSafeHandle(), 0, hdc, 3, (rect.top + rect.bottom) / 2 - cy / 2, ILD_TRANSPARENT);
        rect.left += cx + 3;
    }
    rect.left += 2;
    COLORREF oldColour = ::SetTextColor(hdc, ::GetSysColor(COLOR_CAPTIONTEXT));
    int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(hdc, ::GetStockObject(SYSTEM_FIXED_FONT));
    ::DrawTextA(hdc, text ? text : "", -1, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    ::SelectObject(hdc, oldFont);
    ::SetBkMode(hdc, oldMode);
    ::SetTextColor(hdc, oldColour);
}

void CPageFrameWnd::OnPaint()
{
    CPaintDC dc(this);
    PaintFrame(&dc);
}

BOOL CPageFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    const ThemeApiBinding* theme = ActiveTheme();
    if (!theme)
        return static_cast<BOOL>(Default());
    HANDLE data = theme->Api().openThemeData(m_hWnd, L"Tab");
    if (data) {
        CRect client;
        GetClientRect(&client);
        theme->Api().drawThemeBackground(data, pDC->GetSafeHdc(), kTabPanePart, 0, &client, nullptr);
        theme->Api().closeThemeData(data);
    }
    return TRUE;
}
