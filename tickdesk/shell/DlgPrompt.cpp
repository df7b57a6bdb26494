#include "tickdesk/shell/DlgPrompt.h"
#include <richedit.h>
#include <algorithm>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/UpdateSignature.h"
#include "shared/skin/ControlSkinner.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/InfoServiceAccount.h"
#include "tickdesk/shell/NoticeText.h"

IMPLEMENT_DYNAMIC(CDlgPrompt, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgPrompt, CVelBaseDialog)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_REGISTERED_MESSAGE_NAME("OnTitleChange", OnTitleChange)
END_MESSAGE_MAP()

namespace {

constexpr int kInfoTextFontId = 2009;  // "资讯浏览"

CFont* InfoTextFont()
{
    CPublicData* data = GetPublicData();
    FontItem* item = data ? data->FindFontItem(kInfoTextFontId) : nullptr;
    return item ? item->font : nullptr;
}

std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    int start = 0;
    for (;;) {
        int end = text.Find("\r\n", start);
        if (end < 0) {
            lines.push_back(text.Mid(start));
            return lines;
        }
        lines.push_back(text.Mid(start, end - start));
        start = end + 2;
    }
}

// The width and height of the application's main window (0 without one).
CSize MainWindowSize()
{
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    if (!main || !main->m_hWnd)
        return CSize(0, 0);
    CRect r;
    main->GetWindowRect(&r);
    return CSize(r.Width(), r.Height());
}

CString FromWide(LPCWSTR text)
{
    if (!text)
        return CString();
    int n = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 1, '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
    return CString(out.c_str());
}

} // namespace

CDlgPrompt::CDlgPrompt(CWnd* pParent, const CString& notice, CDlgPrompt** ppOwner)
    : CVelBaseDialog(kPromptDialog, pParent), m_notice(notice), m_ppOwner(ppOwner)
{
    Create(kPromptDialog, pParent);
}

CDlgPrompt::~CDlgPrompt() = default;

CString CDlgPrompt::NoticeFilePath()
{
    return CString(GetFolderPath(kFolderSetting)) + "Notice.cfg";
}

void CDlgPrompt::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    if (m_text.m_hWnd)
        return;
    DDX_SkinControl(pDX, kPromptSaveAsButton, m_saveAs);
    DDX_SkinControl(pDX, kPromptTextBox, m_text);
    m_text.SendMessageA(EM_AUTOURLDETECT, TRUE, 0);
    m_text.SendMessageA(EM_SETEVENTMASK, 0, m_text.SendMessageA(EM_GETEVENTMASK, 0, 0) | ENM_LINK);
    m_text.SendMessageA(EM_SETWORDWRAPMODE, WBF_WORDWRAP, 0);
}

BOOL CDlgPrompt::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
    int w = static_cast<int>(screenW * 0.382), h = static_cast<int>(screenH * 0.618);
    int fullW = ::GetSystemMetrics(SM_CXFULLSCREEN), fullH = ::GetSystemMetrics(SM_CYFULLSCREEN);
    MoveWindow(fullW - w, fullH - h, w, h);
    SetNoticeText(m_notice);
    return FALSE;
}

CString CDlgPrompt::GetBoxText() const
{
    if (!m_text.m_hWnd)
        return CString();
    // The box's length may count more bytes than its text has: read up to the terminator.
    std::string buffer(static_cast<size_t>(::GetWindowTextLengthA(m_text.m_hWnd)) * 2 + 2, '\0');
    ::GetWindowTextA(m_text.m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
    return CString(buffer.c_str());
}

BOOL CDlgPrompt::ShowPrompt(int nCmdShow)
{
    // Only with something to show: an HTML notice whose file could not be written leaves the
    // box empty and no page, and shown so the window would be a bare "提示：" frame.
    const bool showsPage = m_browser != nullptr && m_browser->GetSafeHwnd() != NULL;
    if (nCmdShow == SW_SHOW && !showsPage && GetBoxText().IsEmpty())
        return FALSE;
    return ShowWindowAnimated(nCmdShow);
}

void CDlgPrompt::SetNoticeText(const CString& notice)
{
    m_notice = notice;
    int kind = ClassifyNoticeText(notice);
    if (kind == kNoticeText) {
        LayOutText();
        return;
    }
    if (kind == kNoticeWeb) {
        WebNotice web;
        bool sized = ParseWebNotice(notice, web);
        ShowInBrowser(web.address, true, sized ? web.width : 0, sized ? web.height : 0, web.title);
        return;
    }
    // HTML: written beside and moved over Notice.cfg; not shown when it cannot be written.
    CString path = NoticeFilePath();
    if (!WriteFileAside(path, notice.GetString(), static_cast<size_t>(notice.GetLength()))) {
        WriteRunLog("notice not shown: " + path + " could not be written");
        return;
    }
    ShowInBrowser(path, false, 0, 0, CString());
}

void CDlgPrompt::LayOutText()
{
    std::vector<CString> lines = SplitLines(m_notice);
    CFont* font = InfoTextFont();
    int widest = 0, lineHeight = 0;
    {
        CClientDC dc(&m_text);
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        lineHeight = dc.GetTextExtent(m_notice).cy;
        for (const CString& line : lines)
            widest = std::max(widest, static_cast<int>(dc.GetTextExtent(line).cx));
        if (old)
            dc.SelectObject(old);
    }
    CSize main = MainWindowSize();
    int width = std::max(widest + 20, 200);
    if (main.cx > 0)
        width = std::min(width, static_cast<int>(main.cx) - 40);
    int height = std::max((lineHeight + 7) * (static_cast<int>(lines.size()) + 1) + 40, 100);
    if (main.cy > 0)
        height = std::min(height, static_cast<int>(main.cy) - 40);
    CRect r;
    GetWindowRect(&r);
    MoveWindow(r.left, r.top, width, height);
    CenterWindow();
    SetWindowText("信息提示");
    m_text.SetWindowText("");
    m_text.SendMessageA(EM_SETREADONLY, TRUE, 0);
    if (font)
        m_text.SetFont(static_cast<HFONT>(font->GetSafeHandle()));
    m_text.SendMessageA(EM_SETBKGNDCOLOR, 0, RGB(255, 255, 255));
    m_text.SetWindowText(m_notice);
    m_text.SendMessageA(EM_SETSEL, 0, 0);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->SetFocus();
}

void CDlgPrompt::ShowInBrowser(const CString& address, bool webAddress, int width, int height, const CString& title)
{
    if (!m_browser) {
        m_browser = std::make_unique<CHtmlCtrl>();
        CRect client;
        GetClientRect(&client);
        m_browser->Create(client, this, kPromptBrowserId);
    }
    CString target = address;
    // Only the user part goes into the address: a password (or its digest) in an address
    // lands in server logs and histories and works as the password.
    CString user = GetInfoServiceUser();
    if (webAddress && !user.IsEmpty())
        target += "user=" + Md5HexDigest(user);
    m_browser->Navigate(target.GetString());
    CString shown = title;
    if (shown.IsEmpty())
        shown = FromWide(m_browser->GetTitle().c_str());
    SetWindowText(shown.IsEmpty() ? CString("提示") : shown);
    for (UINT id : {kPromptTextBox, static_cast<UINT>(IDOK), kPromptSaveAsButton}) {
        if (CWnd* w = GetDlgItem(id)) {
            w->ShowWindow(SW_HIDE);
            w->EnableWindow(FALSE);
        }
    }
    if (width > 0 && height > 0) {
        // Kept inside the screen.
        width = std::min(width, static_cast<int>(::GetSystemMetrics(SM_CXSCREEN)));
        height = std::min(height, static_cast<int>(::GetSystemMetrics(SM_CYSCREEN)));
        MoveWindow(0, 0, width, height);
    }
    CRect client;
    GetClientRect(&client);
    m_browser->MoveWindow(&client);
}

void CDlgPrompt::OnSize(UINT nType, int cx, int cy)
{
    CVelBaseDialog::OnSize(nType, cx, cy);
    CRect client;
    GetClientRect(&client);
    if (m_browser && m_browser->m_hWnd) {
        m_browser->MoveWindow(&client);
        return;
    }
    CWnd* ok = GetDlgItem(IDOK);
    if (!m_text.m_hWnd || !ok)
        return;
    CRect button;
    ok->GetWindowRect(&button);
    CRect box(client.left, client.top, client.right, client.bottom - (button.Height() + 10));
    m_text.MoveWindow(&box);
    ok->SetFocus();
    ok->MoveWindow(box.right - button.Width() - 5, box.bottom + 5, button.Width(), button.Height());
}

BOOL CDlgPrompt::OnEraseBkgnd(CDC* pDC)
{
    if (m_browser)
        return TRUE;
    return CVelBaseDialog::OnEraseBkgnd(pDC);
}

LRESULT CDlgPrompt::OnTitleChange(WPARAM wParam, LPARAM lParam)
{
    // lParam is an address: only a sender of this process may hand one over.
    if (!lParam || !AcceptRegisteredMessage(m_hWnd, FindRegisteredMessage("OnTitleChange"), wParam, lParam))
        return 0;
    TakeTitle(reinterpret_cast<LPCSTR>(lParam));
    return 0;
}

BOOL CDlgPrompt::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (m_browser && hdr && hdr->hwndFrom == m_browser->m_hWnd && hdr->code == HTMLN_TITLECHANGE) {
        TakeTitle(FromWide(reinterpret_cast<NMHTMLTITLE*>(lParam)->title));
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

void CDlgPrompt::TakeTitle(const CString& title)
{
    CString own;
    own.Format("res://%s.exe/%d", AfxGetAppName() ? AfxGetAppName() : "", 131);
    if (title.CompareNoCase(NoticeFilePath()) == 0 || title.CompareNoCase("Notice.cfg") == 0 ||
        title.CompareNoCase(own) == 0)
        return;
    SetWindowText(title);
}

void CDlgPrompt::OnOK() { DestroyWindow(); }

void CDlgPrompt::OnCancel() { DestroyWindow(); }

void CDlgPrompt::PostNcDestroy()
{
    if (m_ppOwner)
        *m_ppOwner = nullptr;
    delete this;
}
