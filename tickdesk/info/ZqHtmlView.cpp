/*
 * Hosts one browser control inside a view and decides, for a navigation the control announces,
 * whether it loads as a page or runs as a program command. OnCreate builds the browse window and
 * its control, OnInitialUpdate picks the first address, and announced navigations pass through
 * OnBeforeNavigate2 into RunLinkFilter, which tests link kinds in a fixed order. m_pOwner splits
 * the behaviour: with an owner, clicks and completed documents are reported to it; without one,
 * the view shows the shared home address and handles keys itself. m_bProgramNavigation tells the
 * filter whether the program itself asked for the page.
 */
#include "tickdesk/info/ZqHtmlView.h"
#include "platform/html/HtmlCtrl.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/FrameLinkCommandHost.h"
#include "tickdesk/info/ZqHtmlDlg.h"
#include "tickdesk/pages/PagesByName.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/pages/PageTemplates.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/globals/RegisteredMessages.h"

IMPLEMENT_DYNCREATE(CZqHtmlView, CZqBaseView)

BEGIN_MESSAGE_MAP(CZqHtmlView, CZqBaseView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND_RANGE(30004, 30504, OnPageCommand)
END_MESSAGE_MAP()

namespace {
constexpr UINT kBrowseWndId = 1;
constexpr UINT kCmdConnectInfo = 30244;  // 连接到资讯...
constexpr UINT kCmdBack = 30219;         // 返回
}

CZqHtmlView::CZqHtmlView() : m_pBrowseWnd(nullptr) {}

// The view owns the browse window. After a failed OnCreate the pointer is null and delete does
// nothing.
CZqHtmlView::~CZqHtmlView() { delete m_pBrowseWnd; }

int CZqHtmlView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZqBaseView::OnCreate(lpcs) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    m_pBrowseWnd = new CZqBrowseWnd;
    if (!m_pBrowseWnd->Create(this, client, kBrowseWndId) || m_pBrowseWnd->CreateBrowserControl() == nullptr) {
        delete m_pBrowseWnd;  // destroys its window
        m_pBrowseWnd = nullptr;
        return -1;  // the view's window goes too
    }
    return 0;
}

BOOL CZqHtmlView::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style &= ~WS_BORDER;
    return CZqBaseView::PreCreateWindow(cs);
}

void CZqHtmlView::OnSize(UINT nType, int cx, int cy)
{
    CZqBaseView::OnSize(nType, cx, cy);
    // A size message can arrive while there is no browse window, so both the pointer and its
    // handle are tested.
    if (m_pBrowseWnd != nullptr && m_pBrowseWnd->m_hWnd != NULL)
        m_pBrowseWnd->MoveWindow(0, 0, cx, cy);
}

// Null until OnCreate has succeeded, so callers test the result.
CHtmlCtrl* CZqHtmlView::GetBrowserControl() const
{
    return m_pBrowseWnd != nullptr ? m_pBrowseWnd->GetBrowserControl() : nullptr;
}

BOOL CZqHtmlView::Navigate(LPCSTR lpszUrl)
{
    CHtmlCtrl* control = GetBrowserControl();
    if (control == nullptr)
        return FALSE;
    // Loads are synchronous: the filter hears this navigation before Navigate returns.
    const bool previous = m_bProgramNavigation;
    m_bProgramNavigation = true;
    const BOOL shown = control->Navigate(lpszUrl);
    // The earlier value is put back instead of false, so a navigation nested inside another leaves
    // the outer one marked as the program's.
    m_bProgramNavigation = previous;
    return shown;
}

// The address of the page shown when a link is followed, which is the page that holds the link.
// Empty for a navigation the program started or when there is no control.
CString CZqHtmlView::GetNavigationOrigin() const
{
    CHtmlCtrl* control = GetBrowserControl();
    if (m_bProgramNavigation || control == nullptr)
        return CString();
    return WideToAnsi(control->GetLocationUrl().c_str());
}

LinkCommandHost& CZqHtmlView::GetLinkCommandHost()
{
    static FrameLinkCommandHost host;
    return host;
}

void CZqHtmlView::OnBeforeNavigate2(LPCSTR lpszUrl, DWORD, LPCSTR, CByteArray&, LPCSTR, BOOL* pbCancel)
{
    RunLinkFilter(lpszUrl, pbCancel);
}

void CZqHtmlView::RefuseForeignCommand(LPCSTR lpszUrl)
{
    const CString origin = GetNavigationOrigin();
    // Repeated refusals from one page are logged once. Only the latest origin is remembered:
    // refusals from pages A, A, B, A write three lines.
    if (origin.CompareNoCase(m_strRefusedOrigin) == 0)
        return;
    m_strRefusedOrigin = origin;
    WriteRunLog("CZqHtmlView: command link refused in " + origin + ": " + CString(lpszUrl));
}

bool CZqHtmlView::IsMenuChartLink(LPCSTR lpszUrl) const
{
    // The main-menu pages of SelfMenu\ link charts as "<file>?<type>;<argument>".
    const CString origin = GetNavigationOrigin();
    // An empty origin ends the test here, so an address the program opens itself is never taken
    // for a menu chart link.
    if (origin.IsEmpty() || !IsOwnPageOrigin(origin, GetModuleFolder()))
        return false;
    CString lowerOrigin = origin;
    // Slashes and case are unified first, so an origin containing "/SelfMenu/" also matches the
    // folder test.
    lowerOrigin.Replace('/', '\\');
    lowerOrigin.MakeLower();
    if (lowerOrigin.Find("\\selfmenu\\") < 0)
        return false;
    const CString address = lpszUrl;
    // With "chart.htm?3;600000" the last '?' is at 9 and a digit follows, so the link counts.
    // "chart.htm?" fails the length test, which also keeps the index inside the string, and
    // "chart.htm?a=1" fails the digit test.
    const int query = address.ReverseFind('?');
    return query >= 0 && address.Find('.') >= 0 && query + 1 < address.GetLength() &&
           address[query + 1] >= '0' && address[query + 1] <= '9';
}

void CZqHtmlView::RunLinkFilter(LPCSTR lpszUrl, BOOL* pbCancel)
{
    if (lpszUrl == nullptr)
        return;
    // Stands before the branches that run commands, so a link refused here reaches none of them.
    if (IsCommandLink(lpszUrl) && !IsOwnPageOrigin(GetNavigationOrigin(), GetModuleFolder())) {
        *pbCancel = TRUE;
        RefuseForeignCommand(lpszUrl);
        return;
    }
    if (IsMenuChartLink(lpszUrl)) {
        *pbCancel = TRUE;
        const CString address = lpszUrl;
        // Only the part after the last '?' is passed on: "chart.htm?3;600000" gives "3;600000".
        OpenPageLink(GetLinkCommandHost(), address.Mid(address.ReverseFind('?') + 1), &m_lastOpenRequest);
        return;
    }
    if (ExecLinkCommand(GetLinkCommandHost(), lpszUrl, pbCancel)) {
        *pbCancel = TRUE;
        return;
    }
    CString address = lpszUrl;
    if (address.Find("local:") >= 0) {
        // "local:abc" asks for the page "abc". The navigation is cancelled whether or not that
        // page opens.
        address.Replace("local:", "");
        if (OpenPageWithDialog(address, TRUE) == nullptr)
            ::MessageBoxA(GetSafeHwnd(), address + " 不存在", "", MB_OK);
        *pbCancel = TRUE;
        return;
    }
    // The owner takes every other click first (not its own start address).
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != NULL && m_strStartUrl.CompareNoCase(lpszUrl) != 0) {
        const UINT id = GetRegisteredMessageId(kMsgHtmlClickUrl);
        // A nonzero answer means the owner took the click; zero lets the tests below go on. The
        // owner gets the raw pointer, which is good only during this call.
        if (AfxSendInProcess(m_pOwner->GetSafeHwnd(), id, 0, reinterpret_cast<LPARAM>(lpszUrl)) != 0) {
            *pbCancel = TRUE;
            return;
        }
    }
    const CString express = GetLinkValue(lpszUrl, "VelExpressCommand", '-');
    if (!express.IsEmpty()) {
        if (m_pOwner != nullptr)
            OnExpressCommand(express);
        *pbCancel = TRUE;
        return;
    }
    const CString word = GetLinkCommandWord(lpszUrl);
    if (word.CompareNoCase("VelAddUsrCommand=") == 0) {
        // The submission holds the operator's password: it is never navigated, kept or logged.
        CString query = GetLinkValue(lpszUrl, "", '?');
        *pbCancel = TRUE;
        if (!query.IsEmpty() && m_pOwner != nullptr)
            OnAddUserCommand(query);
        // Wiped while the length is still known, since ReleaseBuffer(0) then cuts the string to
        // nothing. Unlike a plain memset, SecureZeroMemory is not optimised away.
        if (!query.IsEmpty())
            ::SecureZeroMemory(query.GetBuffer(query.GetLength()), query.GetLength());
        query.ReleaseBuffer(0);
        return;
    }
    if (word.CompareNoCase("VelDownIndexCommand") == 0) {
        *pbCancel = TRUE;
        return;
    }
    if (word.CompareNoCase("VelHttpConnectCommand") == 0) {
        if (CZqChildFrame* frame = GetActiveChildFrame())
            ::SendMessageA(frame->GetSafeHwnd(), WM_COMMAND, kCmdConnectInfo, 0);
        *pbCancel = TRUE;
        return;
    }
    *pbCancel = FALSE;
}

CString& CZqHtmlView::HomeAddress()
{
    // One string for all views of this class, returned by reference so that OnInitialUpdate can
    // change it.
    static CString home;
    return home;
}

void CZqHtmlView::OnInitialUpdate()
{
    CZqBaseView::OnInitialUpdate();
    // A view with an owner loads just its own start address and leaves the shared home address
    // alone.
    if (m_pOwner != nullptr) {
        if (!m_strStartUrl.IsEmpty())
            Navigate(m_strStartUrl);
        return;
    }
    CString& home = HomeAddress();
    if (!m_strStartUrl.IsEmpty()) {
        // A start address also becomes the home address for later ownerless views that have none
        // of their own.
        home = m_strStartUrl;
    } else if (home.IsEmpty()) {
        // The setting is read only while the home address is empty. The fallback below then fills
        // it, so a later change to the setting is not seen while the address is kept.
        if (CWinApp* app = AfxGetApp())
            home = app->GetProfileString("首页超文本", "首页超文本", "");
        if (home.IsEmpty())
            home.Format("%swebmenu.htm", static_cast<LPCSTR>(GetFolderPath(kFolderSelfMenu)));
    }
    Navigate(home);
    m_bNavigated = 1;
}

void CZqHtmlView::OnDocumentComplete(LPCSTR)
{
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == NULL)
        return;
    // Completion uses the same message as a click. A click has wParam 0 and a string in lParam;
    // here both hold the message id, so the receiver must look at wParam before reading lParam as
    // text.
    const UINT id = GetRegisteredMessageId(kMsgHtmlClickUrl);
    ::SendMessageA(m_pOwner->GetSafeHwnd(), id, id, id);
}

void CZqHtmlView::OnExpressCommand(const CString& value) { CZqHtmlDlg::OnExpressCommand(value); }

void CZqHtmlView::OnAddUserCommand(const CString& query) { CZqHtmlDlg::OnAddUserCommand(query, this); }

void CZqHtmlView::SendCharToFrame(UINT nChar)
{
    if (CZqChildFrame* frame = GetActiveChildFrame())
        ::SendMessageA(frame->GetSafeHwnd(), WM_CHAR, nChar, 0);
}

BOOL CZqHtmlView::PreTranslateMessage(MSG* pMsg)
{
    // Tested before the owner, so function keys reach the active page with or without one.
    if (m_bKeysToPage && pMsg->message == WM_KEYDOWN && pMsg->wParam >= VK_F1 && pMsg->wParam <= VK_F12) {
        if (CZqChildFrame* frame = GetActiveChildFrame())
            if (CWnd* page = frame->GetActiveCutPage()) {
                ::SetActiveWindow(page->GetSafeHwnd());
                page->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            }
        return FALSE;  // the browser still sees the key
    }
    const bool key = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    // Every key message of an ownerless view is settled inside this block; the code below sees
    // keys only for views with an owner.
    if (m_pOwner == nullptr && key) {
        CHtmlCtrl* control = GetBrowserControl();
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
            if (control != nullptr)
                control->GoBack();
            return CZqBaseView::PreTranslateMessage(pMsg);
        }
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP)) {
            BYTE keys[256];
            ::GetKeyboardState(keys);
            const BYTE shift = keys[VK_SHIFT];
            // Left and Up become Shift+Tab. The high bit marks Shift as held while the base class
            // handles the Tab, and the saved byte is put back afterwards, or Shift would seem to
            // stay down.
            keys[VK_SHIFT] |= 0x80;
            ::SetKeyboardState(keys);
            pMsg->wParam = VK_TAB;
            const BOOL handled = CZqBaseView::PreTranslateMessage(pMsg);
            keys[VK_SHIFT] = shift;
            ::SetKeyboardState(keys);
            return handled;
        }
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_DOWN)) {
            pMsg->wParam = VK_TAB;
            return CZqBaseView::PreTranslateMessage(pMsg);
        }
        if (pMsg->message == WM_CHAR) {
            const WPARAM c = pMsg->wParam;
            if (c == VK_RETURN || c == VK_ESCAPE || (c >= 37 && c <= 40))
                return CZqBaseView::PreTranslateMessage(pMsg);
            // Other typed characters go to the active frame, and TRUE keeps them from the browser:
            // '6' arrives there as WM_CHAR 54.
            SendCharToFrame(static_cast<UINT>(c));
            return TRUE;
        }
        return CZqBaseView::PreTranslateMessage(pMsg);
    }
    if (pMsg->message == WM_CHAR) {
        // A form field with the caret takes what is typed (the add-account form is filled so).
        CHtmlCtrl* control = GetBrowserControl();
        if (control != nullptr && pMsg->hwnd == control->GetSafeHwnd() && !control->FocusedInputType().empty())
            return CZqBaseView::PreTranslateMessage(pMsg);
        SendCharToFrame(static_cast<UINT>(pMsg->wParam));
        return TRUE;
    }
    // Mouse messages skip the key block above, so this holds for views with and without an owner.
    if (pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONUP)
        return TRUE;  // no browser menu
    return CZqBaseView::PreTranslateMessage(pMsg);
}

void CZqHtmlView::OnPageCommand(UINT nID)
{
    CZqChildFrame* active = GetActiveChildFrame();
    if (active == nullptr)
        return;
    if (nID == kCmdBack) {
        // The next page window comes forward and asks for its page's data again.
        if (HWND client = ::GetParent(active->GetSafeHwnd()))
            ::SendMessageA(client, WM_MDINEXT, 0, 0);
        // The active frame is asked for again because WM_MDINEXT may have changed it; the earlier
        // pointer would refresh the page just left.
        if (CZqChildFrame* now = GetActiveChildFrame())
            now->RefreshPageData();
        return;
    }
    // Other commands go to the frame this search returns, which need not be the active one.
    if (CZqChildFrame* frame = FindPageFrame(-1, TRUE))
        frame->OnMainCommand(nID);
}

void CZqHtmlView::FocusBrowser()
{
    if (m_pBrowseWnd != nullptr && ::IsWindow(m_pBrowseWnd->GetSafeHwnd()))
        m_pBrowseWnd->SetFocus();
}
