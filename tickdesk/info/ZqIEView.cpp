#include "tickdesk/info/ZqIEView.h"
#include "tickdesk/infoservice/DlgDownloadAttachFile.h"
#include "tickdesk/infoservice/OrnStockYjbg.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "platform/html/HtmlCtrl.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/SplitString.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/FrameLinkCommandHost.h"
#include "tickdesk/info/ZqHtmlManView.h"
#include "tickdesk/info/ZqLinkGrammar.h"
#include "tickdesk/pages/ZqTabManagerView.h"

IMPLEMENT_DYNCREATE(CZqIEView, CMoreHtmlView)

namespace {

constexpr DWORD kFirstLoadError = 0x800C0002;
constexpr DWORD kLastLoadError = 0x800C0300;
constexpr MarketType kShanghai = 0x1100;
constexpr MarketType kShenzhen = 0x1200;

bool ContainsAnyInfoToken(const CString& upper)
{
    return upper.Find("ZQINFOATTATCH") >= 0 || upper.Find("ZQINFOQUICKUPDATE") >= 0 ||
           upper.Find("ZQINFORESERVATION") >= 0 || upper.Find("ZQINFOZQURL") >= 0;
}

// A plain file name: no folder, drive or parent step.
bool IsPlainFileName(const CString& name)
{
    return !name.IsEmpty() && name.FindOneOf("\\/:") < 0 && name != "." && name != ".." && name.Find("..") < 0;
}

}  // namespace

CZqIEView::CZqIEView() = default;

const CString& CZqIEView::GetDefaultPagePath()
{
    // Fixed once per program folder (the program has one).
    static CString folder;
    static CString path;
    const CString now = GetFolderPath(kFolderSetting);
    if (path.IsEmpty() || now != folder) {
        folder = now;
        path = now + "default.htm";
        path.MakeUpper();
    }
    return path;
}

CString CZqIEView::CutTabLabel(const CString& text)
{
    // Characters, not bytes: a double-byte character is never split.
    int bytes = 0;
    int characters = 0;
    while (bytes < text.GetLength() && characters < kTabLabelCharacters) {
        bytes += ::IsDBCSLeadByte(static_cast<BYTE>(text[bytes])) && bytes + 1 < text.GetLength() ? 2 : 1;
        ++characters;
    }
    return bytes < text.GetLength() ? text.Left(bytes) + "..." : text;
}

CString CZqIEView::ReadShortcutUrl(LPCSTR lpszFile)
{
    char url[2049] = "";
    ::GetPrivateProfileStringA("DEFAULT", "BASEURL", "", url, sizeof(url), lpszFile);
    if (url[0] == '\0')
        ::GetPrivateProfileStringA("InternetShortcut", "URL", "", url, sizeof(url), lpszFile);
    return url;
}

CZqHtmlManView* CZqIEView::GetBrowserPage() const
{
    CWnd* parent = GetParent();
    return parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CZqHtmlManView)) ? static_cast<CZqHtmlManView*>(parent)
                                                                              : nullptr;
}

bool CZqIEView::InSkinnedDialog() const
{
    for (CWnd* w = GetParent(); w != nullptr; w = w->GetParent())
        if (dynamic_cast<CVelBaseDialog*>(w) != nullptr)
            return true;
    return false;
}

void CZqIEView::SetTabLabel(const CString& text)
{
    if (CZqHtmlManView* page = GetBrowserPage())
        page->SetTabCaption(this, CutTabLabel(text));
}

CString CZqIEView::GetInputTypeAtPoint(const POINT* pPoint)
{
    CHtmlCtrl* control = GetHtmlControl();
    if (control == nullptr || control->GetSafeHwnd() == NULL)
        return CString();
    if (pPoint == nullptr)  // the field with the caret
        return ::GetFocus() == control->GetSafeHwnd() ? HtmlNarrow(control->FocusedInputType().c_str()) : CString();
    HWND under = ::WindowFromPoint(*pPoint);
    char name[64] = "";
    ::GetClassNameA(under, name, sizeof(name));
    if (lstrcmpA(name, "Internet Explorer_Server") != 0 || under != control->GetSafeHwnd())
        return CString();
    POINT point = *pPoint;
    ::ScreenToClient(under, &point);
    return HtmlNarrow(control->InputTypeAt(CPoint(point)).c_str());
}

void CZqIEView::OnInitialUpdate()
{
    CMoreHtmlView::OnInitialUpdate();
    if (!GetOffline())
        SetOffline(TRUE);
}

bool CZqIEView::IsOwnOrigin(LPCSTR lpszOrigin, bool contentFilesToo) const
{
    const CString folder = GetModuleFolder();
    if (IsOwnPageOrigin(lpszOrigin, folder))
        return true;
    if (!contentFilesToo)
        return false;
    // The html\ content files written from the information server's answers.
    CString path = lpszOrigin;
    if (path.Left(5).CompareNoCase("file:") == 0) {
        path = path.Mid(5);
        path.TrimLeft("/\\");
    }
    path.Replace('/', '\\');
    CString root = folder + "html\\";
    if (path.GetLength() <= root.GetLength() || path.Left(root.GetLength()).CompareNoCase(root) != 0)
        return false;
    const CString name = path.Mid(root.GetLength());
    return IsPlainFileName(name);
}

void CZqIEView::Refuse(LPCSTR lpszUrl)
{
    const CString origin = GetNavigationOrigin();
    if (origin.CompareNoCase(m_strRefusedOrigin) == 0)
        return;
    m_strRefusedOrigin = origin;
    WriteRunLog("CZqIEView: link keyword refused in " + origin + ": " + CString(lpszUrl));
}

void CZqIEView::OpenStockPage(const StockKey& key)
{
    // The technical-analysis page (技术分析, 30222) of the stock on the default page frame.
    FrameLinkCommandHost host;
    if (!host.HasActiveFrame())
        return;
    ChartOpenRequest request{};
    request.openType = 105;
    request.subType = 6;
    request.stock = key;
    host.OpenOnDefaultPage(request);
}

void CZqIEView::OpenStockPool()
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, kCmdStockPool, 0);
}

void CZqIEView::OpenDownload(LPCSTR lpszAddress, LPCSTR lpszFileName)
{
    // A report server's file goes to the download dialog, which opens it when it is whole.
    if (OpenLinkDownload(lpszAddress))
        return;
    // Else the page downloads the address into OutTxt\ and shows it (the user asked by clicking).
    if (CZqHtmlManView* page = GetBrowserPage()) {
        CString address = lpszAddress;
        (void)lpszFileName;
        page->OnClickUrl(address);
    }
}

void CZqIEView::SendCharToFrame(UINT nChar)
{
    if (CZqChildFrame* frame = GetActiveChildFrame())
        ::SendMessageA(frame->GetSafeHwnd(), WM_CHAR, nChar, 0);
}

bool CZqIEView::RunKeywords(const CString& address, LPCSTR lpszTargetFrameName, BOOL* pbCancel)
{
    CString upper = address;
    upper.MakeUpper();
    const CString origin = GetNavigationOrigin();
    if (upper.Find("STOCK:") >= 0) {
        *pbCancel = TRUE;
        if (!IsOwnOrigin(origin, false)) {
            Refuse(address);
            return true;
        }
        StockKey key{};
        key.type = upper.Find("SH.") >= 0 ? kShanghai : upper.Find("SZ.") >= 0 ? kShenzhen : 0;
        key.SetCode(upper.Right(6));
        OpenStockPage(key);
        return true;
    }
    if (upper.Find("LOCAL:POPOOL") >= 0) {
        *pbCancel = TRUE;
        if (!IsOwnOrigin(origin, false))
            Refuse(address);
        else
            OpenStockPool();
        return true;
    }
    if (upper.Find("CLOSEWINDOW") >= 0) {
        if (CZqHtmlManView* page = GetBrowserPage()) {
            *pbCancel = TRUE;
            const UINT id = GetRegisteredMessageId(kMsgHtmlClickUrl);
            AfxPostInProcess(page->GetSafeHwnd(), id, id, 0);
            return true;
        }
        return false;
    }
    if (ContainsAnyInfoToken(upper)) {
        const bool reportLink = upper.Find("ZQINFOZQURL") >= 0 && IsReportSearchPage(origin);
        if (!reportLink && !IsOwnOrigin(origin, true)) {
            *pbCancel = TRUE;
            Refuse(address);
            return true;
        }
        if (upper.Find("ZQINFOZQURL") >= 0) {
            *pbCancel = TRUE;
            CStringArray pieces;
            SplitString(address, "&", pieces);
            if (pieces.GetSize() > 1 && IsPlainFileName(pieces[pieces.GetSize() - 1]))
                OpenDownload(address, pieces[pieces.GetSize() - 2]);
            return true;
        }
        for (CWnd* w = GetParent(); w != nullptr; w = w->GetParent())
            if (dynamic_cast<CDlgZqInfoDataBrowse*>(w) != nullptr) {
                if (AfxSendInProcess(w->GetSafeHwnd(), GetRegisteredMessageId(kMsgHtmlClickUrl), 0,
                                     reinterpret_cast<LPARAM>(address.GetString())) != 0) {
                    *pbCancel = TRUE;
                    return true;
                }
                break;
            }
    }
    (void)lpszTargetFrameName;
    return false;
}

void CZqIEView::OnBeforeNavigate2(LPCSTR lpszUrl, DWORD, LPCSTR lpszTargetFrameName, CByteArray&, LPCSTR, BOOL* pbCancel)
{
    if (lpszUrl == nullptr)
        return;
    if (AfxGetApp() != nullptr && AfxGetApp()->GetProfileInt("过滤地址", lpszUrl, 0) != 0) {
        *pbCancel = TRUE;
        return;
    }
    if (RunKeywords(lpszUrl, lpszTargetFrameName, pbCancel))
        return;
    if (CZqHtmlManView* page = GetBrowserPage())
        page->RelayoutPage();
    *pbCancel = FALSE;
}

void CZqIEView::OnNavigateComplete2(LPCSTR lpszUrl)
{
    if (CZqHtmlManView* page = GetBrowserPage())
        page->UpdateAddressBox(GetLocationURL());
    CMoreHtmlView::OnNavigateComplete2(lpszUrl);
}

void CZqIEView::OnTitleChange(LPCSTR lpszText)
{
    SetTabLabel(lpszText);
    m_strTitle = lpszText;
    CWnd* parent = GetParent();
    CWnd* grandparent = parent != nullptr ? parent->GetParent() : nullptr;
    if (grandparent != nullptr)
        AfxSendInProcess(grandparent->GetSafeHwnd(), GetRegisteredMessageId(kMsgTitleChange), 0,
                         reinterpret_cast<LPARAM>(&m_strTitle));
    CMoreHtmlView::OnTitleChange(lpszText);
}

void CZqIEView::OnStatusTextChange(LPCSTR lpszText)
{
    m_strStatus = lpszText;
    if (m_strStatus.Find("完毕") >= 0 || m_strStatus.Find("正在打开网页") >= 0 ||
        m_strStatus.CompareNoCase(m_strTitle) == 0)
        m_strStatus.Empty();
}

void CZqIEView::OnCommandStateChange(long nCommand, BOOL bEnable)
{
    if (nCommand == kHtmlCommandBack)
        m_bCanGoBack = bEnable ? 1 : 0;
    else if (nCommand == kHtmlCommandForward)
        m_bCanGoForward = bEnable ? 1 : 0;
}

void CZqIEView::OnDocumentComplete(LPCSTR lpszUrl)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(kMsgDocumentFinished, 0, 0);
    CMoreHtmlView::OnDocumentComplete(lpszUrl);
}

void CZqIEView::OnNewWindow2(CHtmlView** ppTarget, BOOL* pbCancel)
{
    if (InSkinnedDialog()) {
        *pbCancel = TRUE;  // nothing opens beside a dialog
        return;
    }
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return;
    auto* view = reinterpret_cast<CWnd*>(parent->SendMessage(kMsgNewTabRequest, 0, 0));
    // Only a tab view of this page is handed back.
    if (view != nullptr && view->IsKindOf(RUNTIME_CLASS(CZqIEView)) && view->GetParent() == parent)
        *ppTarget = static_cast<CZqIEView*>(view);
}

void CZqIEView::OnNavigateError(LPCSTR, LPCSTR, DWORD dwError, BOOL* pbCancel)
{
    if (dwError < kFirstLoadError || dwError > kLastLoadError) {
        *pbCancel = FALSE;
        return;
    }
    *pbCancel = TRUE;
    AfxPostInProcess(GetSafeHwnd(), GetRegisteredMessageId(kMsgTitleChange), 0, 0);
}

LRESULT CZqIEView::ShowDefaultPage()
{
    const CString& path = GetDefaultPagePath();
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return 0;
    Navigate(path);
    return 1;
}

BOOL CZqIEView::OnShowContextMenu(CPoint ptScreen)
{
    if (InSkinnedDialog())
        return TRUE;
    if (CZqHtmlManView* page = GetBrowserPage()) {
        page->ShowBrowserMenu(ptScreen);
        return TRUE;
    }
    return TRUE;  // the browser's own menu never shows
}

BOOL CZqIEView::PreTranslateMessage(MSG* pMsg)
{
    const bool key = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    if (key && pMsg->wParam == VK_ESCAPE) {
        if (InSkinnedDialog()) {
            for (CWnd* w = GetParent(); w != nullptr; w = w->GetParent())
                if (dynamic_cast<CVelBaseDialog*>(w) != nullptr) {
                    w->SendMessage(WM_COMMAND, IDCANCEL, 0);
                    break;
                }
        } else if (pMsg->message == WM_KEYDOWN) {
            if (CZqHtmlManView* page = GetBrowserPage())
                page->RunPageBack();  // the page's "返回", not the browser's history
        }
        return TRUE;
    }
    if (pMsg->message == WM_CHAR && GetInputTypeAtPoint(nullptr).IsEmpty()) {
        SendCharToFrame(static_cast<UINT>(pMsg->wParam));
        return TRUE;
    }
    return CMoreHtmlView::PreTranslateMessage(pMsg);
}

LRESULT CZqIEView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == GetRegisteredMessageId(kMsgTitleChange) && message != 0) {
        if (!AcceptRegisteredMessage(GetSafeHwnd(), message, wParam, lParam))
            return 0;
        return wParam == 0 && lParam == 0 ? ShowDefaultPage() : 0;
    }
    if (message == WM_ERASEBKGND)
        return TRUE;
    return CMoreHtmlView::WindowProc(message, wParam, lParam);
}

namespace {
bool IEViewTitle(CWnd* pView, CString* pTitle)
{
    auto* view = dynamic_cast<CZqIEView*>(pView);
    if (view == nullptr)
        return false;
    *pTitle = view->m_strTitle;
    return true;
}
}  // namespace

void InstallBrowserTabTitles() { SetBrowserTitleSource(&IEViewTitle); }
