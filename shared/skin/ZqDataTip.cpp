#include "shared/skin/ZqDataTip.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/DataTipStyle.h"

namespace {

CZqDataTip* g_pTip = nullptr;
int g_liveTips = 0;
HHOOK g_keyboardHook = NULL;

// Any key but F1 and Shift hides the tip, pinned or not; the key goes on.
LRESULT CALLBACK DataTipKeyboardHook(int code, WPARAM key, LPARAM info)
{
    if (code >= 0 && key != VK_F1 && key != VK_SHIFT && key != VK_LSHIFT && key != VK_RSHIFT && g_pTip != nullptr &&
        g_pTip->m_hWnd != NULL && ::IsWindowVisible(g_pTip->m_hWnd))
        g_pTip->Hide();
    return ::CallNextHookEx(g_keyboardHook, code, key, info);
}
constexpr int kTitleHeight = 18;
constexpr int kMargin = 4;
constexpr COLORREF kTitleBack = RGB(36, 62, 104);
constexpr COLORREF kTitleText = RGB(255, 255, 255);
constexpr COLORREF kTextBack = RGB(255, 255, 225);
constexpr COLORREF kTextColour = RGB(0, 0, 0);

// The style's colour or font when the display settings gave one, else the plain one.
COLORREF StyleColour(const COLORREF* styled, COLORREF plain) { return styled != nullptr ? *styled : plain; }

HGDIOBJ StyleFont(const CFont* styled)
{
    return styled != nullptr && styled->m_hObject != nullptr ? styled->m_hObject : ::GetStockObject(DEFAULT_GUI_FONT);
}

}  // namespace

BEGIN_MESSAGE_MAP(CZqDataTip, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CZqDataTip::CZqDataTip()
{
    // Hooked whenever the count rises from none, so a tip made again is hooked too.
    if (g_liveTips++ == 0 && g_keyboardHook == NULL)
        g_keyboardHook = ::SetWindowsHookExA(WH_KEYBOARD, DataTipKeyboardHook, NULL, ::GetCurrentThreadId());
}

CZqDataTip::~CZqDataTip()
{
    if (--g_liveTips == 0 && g_keyboardHook != NULL) {
        ::UnhookWindowsHookEx(g_keyboardHook);
        g_keyboardHook = NULL;
    }
    if (g_pTip == this)
        g_pTip = nullptr;
}

BOOL IsDataTipKeyboardHooked()
{
    return g_keyboardHook != NULL;
}

BOOL CZqDataTip::Create(CWnd* pArea, DWORD)
{
    HWND hOwner = pArea != nullptr ? pArea->m_hWnd : NULL;
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, NULL, "", WS_POPUP | WS_BORDER, 0, 0, 10, 10, hOwner, NULL);
}

void CZqDataTip::ShowAt(int x, int y, const CString& title, const CString& text, CWnd* pArea, DWORD flags)
{
    m_title = title;
    m_text = text;
    m_bPinned = (flags & kTipShowPinned) != 0;
    // Measure the text in the window's font, at most 300 pixels wide.
    CRect rc(0, 0, 300, 0);
    {
        CDC dc;
        dc.Attach(::GetDC(m_hWnd));
        HGDIOBJ old = ::SelectObject(dc, StyleFont(GetDataTipStyle().textFont));
        dc.DrawText(m_text.IsEmpty() ? CString(" ") : m_text, &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc.Detach());
    }
    int width = rc.Width() + 2 * kMargin + 2;
    if (width < 120)
        width = 120;
    const int height = kTitleHeight + rc.Height() + 2 * kMargin + 2;
    RECT area;
    if (pArea != nullptr && pArea->m_hWnd != NULL)
        pArea->GetWindowRect(&area);
    else
        ::GetWindowRect(::GetDesktopWindow(), &area);
    if (x + width > area.right)
        x = area.right - width;
    if (y + height > area.bottom)
        y = area.bottom - height;
    if (x < area.left)
        x = area.left;
    if (y < area.top)
        y = area.top;
    SetWindowPos(&wndTopMost, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
}

void CZqDataTip::Hide()
{
    m_bPinned = FALSE;
    if (m_hWnd != NULL)
        ShowWindow(SW_HIDE);
}

void CZqDataTip::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const DataTipStyle& style = GetDataTipStyle();
    HGDIOBJ old = ::SelectObject(dc, StyleFont(style.titleFont));
    dc.SetBkMode(TRANSPARENT);
    CRect band(0, 0, rc.right, kTitleHeight);
    dc.FillSolidRect(&band, StyleColour(style.titleBackColor, kTitleBack));
    dc.SetTextColor(StyleColour(style.titleColor, kTitleText));
    CRect titleRect(kMargin, 0, rc.right - kMargin, kTitleHeight);
    dc.DrawText(m_title, &titleRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    CRect body(0, kTitleHeight, rc.right, rc.bottom);
    dc.FillSolidRect(&body, StyleColour(style.textBackColor, kTextBack));
    dc.SetTextColor(StyleColour(style.textColor, kTextColour));
    ::SelectObject(dc, StyleFont(style.textFont));
    body.DeflateRect(kMargin, kMargin);
    dc.DrawText(m_text, &body, DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

void CZqDataTip::PostNcDestroy()
{
    if (g_pTip == this)
        g_pTip = nullptr;
    delete this;
}

CZqDataTip* GetDataTip()
{
    if (g_pTip != nullptr && g_pTip->IsWindow())
        return g_pTip;
    delete g_pTip;
    g_pTip = new CZqDataTip;
    if (!g_pTip->Create(AfxGetMainWnd(), 0)) {
        g_pTip = nullptr;  // a failed creation freed the object through PostNcDestroy
        return nullptr;
    }
    return g_pTip;
}

CZqDataTip* ShowDataTip(int x, int y, const CString& title, const CString& text, DWORD flags, CWnd* window,
                        BOOL close)
{
    if (close) {
        if (g_pTip != nullptr && g_pTip->IsWindow())
            g_pTip->Hide();
        return nullptr;
    }
    if (flags & kTipKeyedText)
        return ShowKeyedDataTip(x, y, title, text, flags, window);
    CZqDataTip* pTip = GetDataTip();
    if (pTip == nullptr)
        return nullptr;
    pTip->ShowAt(x, y, title, text, window, flags);
    return pTip;
}

CString ReadControlTipText(CWnd* pControl, CString& title)
{
    if (pControl == nullptr || pControl->m_hWnd == NULL)
        return CString();
    CString caption;
    pControl->GetWindowText(caption);
    if (title.IsEmpty())
        title = caption;
    CWnd* parent = pControl->GetParent();
    if (parent == nullptr)
        return CString();
    static const UINT openTip = AfxRegisterWindowMessage("Open DataTip");
    CString section;
    // The dialog answers only senders of this process that entered the register.
    AfxSendInProcess(parent->m_hWnd, openTip, 0, reinterpret_cast<LPARAM>(&section));
    if (section.IsEmpty())
        return CString();
    CString key;
    key.Format("%i", pControl->GetDlgCtrlID());
    const CString file = GetFolderPath(kFolderSetting) + "DialogTip.cfg";
    char value[256] = {};
    ::GetPrivateProfileStringA(section, key, "", value, sizeof value, file);
    CString text(value);
    if (text.IsEmpty()) {
        // A new control gets its caption as value: no tip until someone writes one.
        ::WritePrivateProfileStringA(section, key, title, file);
        return CString();
    }
    if (text.CompareNoCase(title) == 0)
        return CString();
    return text;
}

CZqDataTip* ShowKeyedDataTip(int x, int y, const CString& title, const CString& text, DWORD flags, CWnd* window)
{
    CString shownTitle = title;
    CString shownText = text;
    if (shownText.IsEmpty())
        shownText = ReadControlTipText(window, shownTitle);
    if (shownText.IsEmpty())
        return nullptr;
    CZqDataTip* pTip = GetDataTip();
    if (pTip == nullptr)
        return nullptr;
    CWinApp* app = AfxGetApp();
    pTip->ShowAt(x, y, shownTitle, shownText, app != nullptr ? app->m_pMainWnd : nullptr, flags);
    return pTip;
}
