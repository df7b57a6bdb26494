#include "tickdesk/info/ZqHtmlManView.h"
#include <shlobj.h>
#include <exdisp.h>
#include <algorithm>
#include "platform/classlib/Archive.h"
#include "platform/classlib/WinApp.h"
#include "platform/bars/BarStyles.h"
#include "platform/html/HtmlCtrl.h"
#include "shared/market/CommConnection.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/info/HtmlAddressBar.h"
#include "tickdesk/info/ZqIEView.h"
#include "tickdesk/info/ZqIERelationStrSetDlg.h"
#include "tickdesk/infoservice/OrnReplaceText.h"
#include "tickdesk/pages/ZqDialogFavHis.h"
#include "tickdesk/globals/RegisteredMessages.h"

IMPLEMENT_DYNCREATE(CZqHtmlManView, CZqBaseView)

namespace {
constexpr char kDefaultCode[] = "600000";
constexpr char kWaitCaption[] = "请稍候……";
constexpr char kTabSection[] = "VelViewTab";
constexpr char kActiveNewWnd[] = "ActiveNewWnd";
constexpr char kPartnerLoginKey[] = "PartnerLoginPage";
constexpr UINT kEditCopy = 0xE122;
constexpr UINT kCmdBack = 16130;
constexpr UINT kCmdForward = 16131;
constexpr UINT kCmdStop = 16132;
constexpr UINT kCmdRefresh = 16133;
constexpr UINT kCmdFavoritesMenu = 33161;
constexpr UINT kCmdAddFavorite = 33162;
constexpr UINT kCmdGoToAddress = 33165;
constexpr UINT kCmdFavoritesDialog = 4096;
constexpr int kFavoritesFirstId = 1000;

struct FavoriteName {
    CString name;
    CString path;
};

std::vector<FavoriteName> ListFolder(const CString& folder, bool folders)
{
    std::vector<FavoriteName> found;
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA(folder + (folders ? "*" : "*.url"), &data);
    if (find == INVALID_HANDLE_VALUE)
        return found;
    do {
        const CString name = data.cFileName;
        const bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folders != directory || name == "." || name == "..")
            continue;
        if (!folders && (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
            continue;
        found.push_back({folders ? name : name.Left(name.GetLength() - 4), folder + name});
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
    std::sort(found.begin(), found.end(),
              [](const FavoriteName& a, const FavoriteName& b) { return a.name.CompareNoCase(b.name) < 0; });
    return found;
}

void CopyField(char* field, size_t size, const CString& text)
{
    // Cut on a character boundary: a double-byte character is never split.
    size_t n = 0;
    const size_t limit = size - 1;
    while (n < static_cast<size_t>(text.GetLength())) {
        const size_t step = ::IsDBCSLeadByte(static_cast<BYTE>(text[static_cast<int>(n)])) ? 2 : 1;
        if (n + step > limit)
            break;
        n += step;
    }
    memset(field, 0, size);
    memcpy(field, text.GetString(), std::min(n, static_cast<size_t>(text.GetLength())));
}

CString FieldText(const char* field, size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); }

}  // namespace

CZqHtmlManView::CZqHtmlManView() = default;

CZqHtmlManView::~CZqHtmlManView() = default;

void CZqHtmlManView::OnInitialUpdate() { SetScrollSizes(MM_TEXT, CSize(0, 0)); }

BOOL CZqHtmlManView::IsAddressBarShown() const
{
    return m_pAddressBar != nullptr && m_pAddressBar->GetSafeHwnd() != NULL;
}

void CZqHtmlManView::SetShowAddressBar(int show)
{
    m_nShowAddressBar = show != 0 ? 1 : 0;
    if (GetSafeHwnd() == NULL)
        return;
    if (m_nShowAddressBar == 0) {
        if (IsAddressBarShown())
            m_pAddressBar->DestroyWindow();
        m_pAddressBar.reset();
    } else if (!IsAddressBarShown()) {
        auto bar = std::make_unique<CHtmlAddressBar>();
        if (bar->Create(this, kAddressBarTemplate, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY | CBRS_TOOLTIPS,
                        kAddressBarId))
            m_pAddressBar = std::move(bar);
    }
    RecalcLayout();
}

void CZqHtmlManView::RecalcLayout()
{
    if (GetSafeHwnd() == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    int top = 0;
    if (IsAddressBarShown()) {
        m_pAddressBar->MoveWindow(0, 0, client.Width(), kAddressBarHeight);
        top = kAddressBarHeight;
    }
    if (m_pTab != nullptr && m_pTab->GetSafeHwnd() != NULL) {
        m_pTab->MoveWindow(0, top, client.Width() + 2, std::max(0, client.Height() - top));
        m_pTab->ShowWindow(SW_SHOW);
    }
}

CString CZqHtmlManView::StockCode() const
{
    CString code = const_cast<CZqHtmlManView*>(this)->GetOpenRequest()->stock.GetCode();
    code.Trim();
    return code;
}

CString CZqHtmlManView::ExpandTemplate(const CString& url) const
{
    CString code = StockCode();
    if (code.IsEmpty())
        code = kDefaultCode;
    CString out = url;
    if (out.Find("%S") >= 0)
        out.Replace("%S", code);
    else
        out.Replace("%s", code);
    return out;
}

CString CZqHtmlManView::GetPartnerLoginPage() const
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(kTabSection, kPartnerLoginKey, "") : CString();
}

CString CZqHtmlManView::GetQuoteUserName() const
{
    CommConnection* connection = GetCommDataManager().FindChannelByKind(1);
    if (connection == nullptr)
        return CString();
    const ConnectInfo& info = connection->Info();
    return CString(info.userId, static_cast<int>(strnlen(info.userId, sizeof(info.userId))));
}

CString CZqHtmlManView::GetCurrentUrl() const
{
    return m_pTab != nullptr && m_pTab->GetSafeHwnd() != NULL ? m_pTab->GetLocationURL() : CString();
}

CZqIEView* CZqHtmlManView::EnsureTab()
{
    if (m_pTab != nullptr && m_pTab->GetSafeHwnd() != NULL)
        return m_pTab;
    m_pTab = nullptr;
    if (GetSafeHwnd() == NULL)
        return nullptr;
    auto* tab = new CZqIEView;
    if (!tab->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kBrowserTabId))
        return nullptr;  // a view that failed to be made freed itself
    tab->OnInitialUpdate();
    m_pTab = tab;
    m_strTabCaption = kWaitCaption;
    RecalcLayout();
    return m_pTab;
}

BOOL CZqHtmlManView::NavigateUrl(LPCSTR lpszUrl, DWORD dwFlags, LPCSTR lpszTarget, LPCSTR lpszHeaders, void* pPost,
                                 DWORD dwPostSize)
{
    if (lpszUrl == nullptr)
        return FALSE;
    CZqIEView* tab = EnsureTab();
    if (tab == nullptr)
        return FALSE;
    CString address = lpszUrl;
    if (address.IsEmpty()) {
        address = tab->GetLocationURL();
        if (address.IsEmpty())
            return tab->GoHome();
    }
    m_strRelationString = lpszUrl;
    CString expanded = ExpandTemplate(address);
    if (expanded.CompareNoCase(tab->GetLocationURL()) == 0)
        return TRUE;  // no reload
    // The partner's login page hears the user name; no password ever goes into an address.
    const CString partner = GetPartnerLoginPage();
    if (!partner.IsEmpty() && expanded.Find(partner) >= 0) {
        const CString user = GetQuoteUserName();
        if (!user.IsEmpty())
            expanded += user;
    }
    m_strAddress = expanded;
    const BOOL shown = tab->Navigate2(expanded, dwFlags, lpszTarget, lpszHeaders, pPost, dwPostSize);
    return shown;
}

BOOL CZqHtmlManView::SetPageInfo(const CString& text)
{
    if (text.IsEmpty())
        return FALSE;
    return NavigateUrl(text);
}

BOOL CZqHtmlManView::SetPageInfo(const HtmlPageInfo& info)
{
    m_strRelationName = FieldText(info.relationName, sizeof(info.relationName));
    m_strRelationName.Trim();
    m_strRelationString = FieldText(info.relationString, sizeof(info.relationString));
    m_strRelationString.Trim();
    const CString address = FieldText(info.address, sizeof(info.address));
    return address.IsEmpty() ? FALSE : NavigateUrl(address);
}

void CZqHtmlManView::FillPageInfo(HtmlPageInfo& info)
{
    CopyField(info.address, sizeof(info.address), GetCurrentUrl());
    CopyField(info.relationName, sizeof(info.relationName), m_strRelationName);
    CopyField(info.relationString, sizeof(info.relationString), m_strRelationString);
}

void CZqHtmlManView::SetRelation(const CString& name, const CString& relation)
{
    m_strRelationName = name;
    m_strRelationString = relation;
    if (!name.IsEmpty())
        m_strTabCaption = name;
}

BOOL CZqHtmlManView::OpenInCurrentTab(const CString& address)
{
    CZqIEView* tab = EnsureTab();
    if (tab == nullptr)
        return FALSE;
    m_strAddress = address;
    return tab->Navigate(address.IsEmpty() ? "about:blank" : address.GetString());
}

void CZqHtmlManView::SetTabCaption(CZqIEView* pView, const CString& caption)
{
    if (pView == m_pTab)
        m_strTabCaption = caption;
}

void CZqHtmlManView::UpdateAddressBox(const CString& address)
{
    if (!IsAddressBarShown() || address.IsEmpty())
        return;
    CString shown = address;
    shown.MakeUpper();
    shown.Replace('/', '\\');
    shown.Replace("%20", " ");
    if (shown.Find(CZqIEView::GetDefaultPagePath()) >= 0)
        return;  // the local default page stays out of the box
    m_pAddressBar->GetAddressField().SetWindowText(address);
    LearnRelationString(address);
}

int CZqHtmlManView::LearnRelationString(const CString& address)
{
    if (m_strRelationString.IsEmpty())
        return 0;
    const CString code = StockCode();
    const int at = code.IsEmpty() ? -1 : address.Find(code);
    if (at < 0)
        return 0;
    m_strRelationString = address.Left(at) + "%s" + address.Mid(at + code.GetLength());
    return 1;
}

CString CZqHtmlManView::DownloadFileOf(const CString& name)
{
    if (name.IsEmpty() || name.FindOneOf("\\/:*?\"<>|") >= 0 || name.Find("..") >= 0)
        return CString();
    const CString folder = GetFolderPath(kFolderSetting) + "OutTxt\\";
    ::CreateDirectoryA(folder, nullptr);
    return folder + name + ".txt";
}

LRESULT CZqHtmlManView::OnClickUrl(const CString& address)
{
    CString upper = address;
    upper.MakeUpper();
    const int token = upper.Find("ZQINFOZQURL");
    if (token <= 1)
        return 1;
    const int last = address.ReverseFind('&');
    if (last < 0)
        return 0;
    const CString file = DownloadFileOf(address.Mid(last + 1));
    if (file.IsEmpty())
        return 0;
    const CString source = address.Left(token - 1);
    CString text = COrnReplaceText::GetFromWeb(source, file, FALSE, NULL, TRUE);
    text.Trim();
    if (text.IsEmpty())
        return 0;
    // The downloaded text is only shown, as a page of OutTxt\ (its links run nothing).
    NavigateUrl("file:\\" + file);
    return 1;
}

void CZqHtmlManView::EditRelation()
{
    CString name = m_strRelationName;
    CString relation = m_strRelationString;
    CZqIERelationStrSetDlg dialog(this, &name, &relation);
    if (dialog.DoModal() != IDOK)
        return;
    SetRelation(name, relation);
}

void CZqHtmlManView::CloseCurrentTab()
{
    // One tab: the last one stays and shows a blank page.
    if (CZqIEView* tab = EnsureTab())
        tab->Navigate("about:blank");
}

BOOL CZqHtmlManView::GetActiveNewWnd() const
{
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->GetProfileInt(kTabSection, kActiveNewWnd, 1) != 0;
}

HMENU CZqHtmlManView::BuildBrowserMenu(int zoom, BOOL canBack, BOOL canForward, BOOL activeNewWnd, BOOL withClose)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING | (canBack ? 0 : MF_GRAYED), kBrowserBack, "后退(&B)");
    ::AppendMenuA(menu, MF_STRING | (canForward ? 0 : MF_GRAYED), kBrowserForward, "前进(&F)");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, kBrowserStop, "停止(&P)");
    ::AppendMenuA(menu, MF_STRING, kBrowserRefresh, "刷新(&R)");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, kBrowserCopy, "复制(&C)");
    ::AppendMenuA(menu, MF_STRING, kBrowserPrint, "打印");
    ::AppendMenuA(menu, MF_STRING, kBrowserSaveAs, "另存为(&A)...");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    HMENU sizes = ::CreatePopupMenu();
    static const char* const kSizeTexts[5] = {"最小(&A)", "较小(&S)", "中(&M)", "较大(&L)", "最大(&G)"};
    for (int size = 0; size <= 4; ++size)
        ::AppendMenuA(sizes, MF_STRING | (size == zoom ? MF_CHECKED : 0), kBrowserSmallest - size, kSizeTexts[size]);
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sizes), "字体大小(&X)");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING | (activeNewWnd ? MF_CHECKED : 0), kBrowserActiveNewWnd, "总是激活最后一个窗口(&W)");
    if (withClose) {
        ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(menu, MF_STRING, kBrowserClose, "关闭(&C)");
    }
    // The page has one tab: the tab menu's association item sits here.
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, kBrowserRelation, "设置关联字串...");
    return menu;
}

void CZqHtmlManView::ShowBrowserMenu(CPoint ptScreen)
{
    CZqIEView* tab = m_pTab;
    if (tab == nullptr || tab->GetSafeHwnd() == NULL)
        return;
    VARIANT out;
    ::VariantInit(&out);
    tab->ExecWB(kHtmlCmdZoom, kHtmlExecDontPrompt, nullptr, &out);
    HMENU menu = BuildBrowserMenu(out.lVal, tab->m_bCanGoBack, tab->m_bCanGoForward, GetActiveNewWnd(),
                                  TestFlag(0x10) != 0);
    const UINT id = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                       ptScreen.x, ptScreen.y, 0, GetSafeHwnd(), nullptr));
    ::DestroyMenu(menu);
    if (id != 0)
        RunBrowserMenuItem(id);
}

void CZqHtmlManView::RunBrowserMenuItem(UINT id)
{
    CZqIEView* tab = m_pTab;
    if (tab == nullptr || tab->GetSafeHwnd() == NULL)
        return;
    if (id >= kBrowserLargest && id <= kBrowserSmallest) {
        VARIANT in;
        ::VariantInit(&in);
        in.vt = VT_I4;
        in.lVal = static_cast<LONG>(kBrowserSmallest - id);
        tab->ExecWB(kHtmlCmdZoom, kHtmlExecDontPrompt, &in, nullptr);
        return;
    }
    switch (id) {
    case kBrowserBack: tab->GoBack(); break;
    case kBrowserForward: tab->GoForward(); break;
    case kBrowserStop: tab->Stop(); break;
    case kBrowserRefresh: tab->Refresh(); break;
    case kBrowserCopy: tab->SendMessage(WM_COMMAND, kEditCopy, 0); break;
    case kBrowserPrint: tab->ExecWB(kHtmlCmdPrint, kHtmlExecDefault, nullptr, nullptr); break;
    case kBrowserSaveAs: tab->ExecWB(kHtmlCmdSaveAs, kHtmlExecDefault, nullptr, nullptr); break;
    case kBrowserActiveNewWnd:
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(kTabSection, kActiveNewWnd, GetActiveNewWnd() ? 0 : 1);
        break;
    case kBrowserClose: CloseCurrentTab(); break;
    case kBrowserRelation: EditRelation(); break;
    default: break;
    }
}

int CZqHtmlManView::BuildFavoritesMenu(const CString& folder, int first, HMENU menu, std::vector<CString>& addresses)
{
    CString root = folder;
    if (!root.IsEmpty() && root[root.GetLength() - 1] != '\\')
        root += "\\";
    int made = 0;
    // Sub-folders first, each only when it yields an item.
    for (const FavoriteName& sub : ListFolder(root, true)) {
        HMENU popup = ::CreatePopupMenu();
        const int inside = BuildFavoritesMenu(sub.path, first + made, popup, addresses);
        if (inside == 0) {
            ::DestroyMenu(popup);
            continue;
        }
        ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), sub.name);
        made += inside;
    }
    for (const FavoriteName& item : ListFolder(root, false)) {
        ++made;
        ::AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(first + made), item.name);
        const size_t at = static_cast<size_t>(first + made - 1);
        if (addresses.size() <= at)
            addresses.resize(at + 1);
        addresses[at] = CZqIEView::ReadShortcutUrl(item.path);
    }
    return made;
}

void CZqHtmlManView::ShowFavoritesMenu()
{
    const CString folder = ReadFavoritesFolder();
    if (folder.IsEmpty())
        return;
    std::vector<CString> addresses(static_cast<size_t>(kFavoritesFirstId));
    HMENU items = ::CreatePopupMenu();
    BuildFavoritesMenu(folder, kFavoritesFirstId, items, addresses);
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(items), "新建");
    POINT at{};
    ::GetCursorPos(&at);
    const UINT id = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, GetSafeHwnd(), nullptr));
    ::DestroyMenu(menu);
    if (id > static_cast<UINT>(kFavoritesFirstId) && id - 1 < addresses.size() && !addresses[id - 1].IsEmpty())
        OpenInCurrentTab(addresses[id - 1]);
}

void CZqHtmlManView::AddCurrentToFavorites()
{
    const CString url = GetCurrentUrl();
    if (url.IsEmpty() || m_pTab == nullptr)
        return;
    IShellUIHelper* helper = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellUIHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IShellUIHelper,
                                  reinterpret_cast<void**>(&helper))) ||
        helper == nullptr)
        return;  // no shell helper: nothing happens
    const std::wstring wideUrl = HtmlWiden(url);
    const std::wstring wideTitle = HtmlWiden(m_pTab->m_strTitle);
    BSTR address = ::SysAllocString(wideUrl.c_str());
    VARIANT title;
    ::VariantInit(&title);
    title.vt = VT_BSTR;
    title.bstrVal = ::SysAllocString(wideTitle.c_str());
    helper->AddFavorite(address, &title);
    ::VariantClear(&title);
    ::SysFreeString(address);
    helper->Release();
}

void CZqHtmlManView::OrganizeFavorites(CWnd* pWnd)
{
    HMODULE library = ::LoadLibraryA("shdocvw.dll");
    if (library == nullptr)
        return;
    using OrganizeFn = BOOL(WINAPI*)(HWND, LPSTR);
    auto organize = reinterpret_cast<OrganizeFn>(::GetProcAddress(library, "DoOrganizeFavDlg"));
    char folder[MAX_PATH] = "";
    if (organize != nullptr && ::SHGetSpecialFolderPathA(nullptr, folder, CSIDL_FAVORITES, TRUE))
        organize(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, folder);
    ::FreeLibrary(library);
}

void CZqHtmlManView::GoToAddressBoxText()
{
    if (!IsAddressBarShown())
        return;
    CString text;
    m_pAddressBar->GetAddressField().GetWindowText(text);
    text.Trim();
    if (!text.IsEmpty())
        OpenInCurrentTab(text);
}

BOOL CZqHtmlManView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CZqIEView* tab = m_pTab != nullptr && m_pTab->GetSafeHwnd() != NULL ? m_pTab : nullptr;
    switch (LOWORD(wParam)) {
    case kCmdBack:
        if (tab != nullptr)
            tab->GoBack();
        return TRUE;
    case kCmdForward:
        if (tab != nullptr)
            tab->GoForward();
        return TRUE;
    case kCmdStop:
        if (tab != nullptr)
            tab->Stop();
        return TRUE;
    case kCmdRefresh:
        if (tab != nullptr)
            tab->Refresh();
        return TRUE;
    case kCmdFavoritesMenu:
        ShowFavoritesMenu();
        return TRUE;
    case kCmdAddFavorite:
        AddCurrentToFavorites();
        return TRUE;
    case kCmdGoToAddress:
        GoToAddressBoxText();
        return TRUE;
    case kCmdFavoritesDialog:
        ShowFavoritesDialog(this);
        return TRUE;
    default:
        return CZqBaseView::OnCommand(wParam, lParam);
    }
}

BOOL CZqHtmlManView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        if (m_pTab != nullptr && m_pTab->GetSafeHwnd() != NULL)
            m_pTab->GoBack();
        return TRUE;
    }
    return CZqBaseView::PreTranslateMessage(pMsg);
}

void CZqHtmlManView::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << GetCurrentUrl();
        ar << m_strRelationName;
        ar << m_strRelationString;
        return;
    }
    CString address, name, relation;
    ar >> address;
    ar >> name;
    ar >> relation;
    m_strRelationName = name;
    m_strRelationString = relation;
    if (!name.IsEmpty())
        m_strTabCaption = name;
    // The stored string is only shown, never run.
    if (!relation.IsEmpty() && GetSafeHwnd() != NULL)
        NavigateUrl(relation);
}

LRESULT CZqHtmlManView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT clickUrl = GetRegisteredMessageId(kMsgHtmlClickUrl);
    if (message == clickUrl && clickUrl != 0) {
        if (!AcceptRegisteredMessage(GetSafeHwnd(), message, wParam, lParam))
            return 0;
        if (wParam == clickUrl) {
            CloseCurrentTab();
            return 0;
        }
        return lParam != 0 ? OnClickUrl(reinterpret_cast<LPCSTR>(lParam)) : 0;
    }
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CZqBaseView::WindowProc(message, wParam, lParam);
        if (result == -1)
            return -1;
        SetShowAddressBar(m_nShowAddressBar);
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = CZqBaseView::WindowProc(message, wParam, lParam);
        RecalcLayout();
        return result;
    }
    case kMsgNewTabRequest:
        return reinterpret_cast<LRESULT>(EnsureTab());
    case kMsgDocumentFinished:
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    default:
        return CZqBaseView::WindowProc(message, wParam, lParam);
    }
}

void InstallBrowserPageServices()
{
    InstallBrowserTabTitles();
    SetOrganizeFavoritesAction(&CZqHtmlManView::OrganizeFavorites);
}
