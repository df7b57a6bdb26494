#include "tickdesk/info/ZqHtmlManView.h"
#include <shlobj.h>
#include <exdisp.h>
#include <algorithm>
#include "platform/classlib/Archive.h"
#include "platform/classlib/Menu.h"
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
#include "chartlib/settings/FormerNames.h"
#include "chartlib/settings/MainWndTip.h"
#include "chartlib/settings/PublicData.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ChildFrameSplit.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/pages/TipInfo.h"
#include "tickdesk/pages/ZqDialogFavHis.h"
#include "tickdesk/globals/RegisteredMessages.h"

IMPLEMENT_DYNCREATE(CZqHtmlManView, CZqTabManagerView)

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
constexpr UINT kCmdPageBack = 30219;
constexpr UINT kCmdClosePage = 40508;
constexpr UINT kCmdTabsAtTop = 40520;
constexpr int kPageTypeInsertable = 26043;
constexpr DWORD kHostShowsBrowserMenu = 0x20000;
constexpr int32_t kHelpTipFlags = 0x1000000;
constexpr int16_t kPageBackgroundColour = 4;  // "背景"
constexpr UINT kMenuTrackFlags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON;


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
    if (GetSafeHwnd() != NULL)
        LayoutContent(CRect());
}

void CZqHtmlManView::LayoutContent(const CRect& rect)
{
    if (GetSafeHwnd() == NULL)
        return;
    // The draw rectangle leaves out the tab strip, at the top or the bottom.
    CRect area(rect);
    if (area.IsRectEmpty())
        CalcDrawRect(area);
    int top = area.top;
    if (IsAddressBarShown()) {
        m_pAddressBar->MoveWindow(area.left, top, area.Width(), kAddressBarHeight);
        top += kAddressBarHeight;
    }
    CWnd* view = GetActiveTabView();
    if (view == nullptr || view->GetSafeHwnd() == NULL)
        return;
    const int width = area.Width() + 2;
    const int height = std::max(0, static_cast<int>(area.bottom) - top);
    view->MoveWindow(area.left, top, width, height);
    view->ShowWindow(SW_SHOW);
    view->SendMessage(WM_SIZE, SIZE_MAXSHOW, MAKELPARAM(width, height));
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

CZqIEView* CZqHtmlManView::GetCurrentTab() const
{
    CWnd* view = GetActiveTabView();
    if (view == nullptr || view->GetSafeHwnd() == NULL || !view->IsKindOf(RUNTIME_CLASS(CZqIEView)))
        return nullptr;
    return static_cast<CZqIEView*>(view);
}

CString CZqHtmlManView::GetCurrentUrl() const
{
    CZqIEView* tab = GetCurrentTab();
    return tab != nullptr ? tab->GetLocationURL() : CString();
}

CZqIEView* CZqHtmlManView::OpenNewTab(BOOL bActivate)
{
    if (GetSafeHwnd() == NULL)
        return nullptr;
    CVelCoolTab* strip = EnsureTabStrip();
    const int before = strip != nullptr ? strip->GetCurSel() : -1;
    CWnd* made = CreateTabView(RUNTIME_CLASS(CZqIEView));
    if (made == nullptr)
        return nullptr;  // a view that failed to be made freed itself
    auto* tab = static_cast<CZqIEView*>(made);
    const BOOL activate = bActivate || GetActiveNewWnd() != 0 || GetCurrentTab() == nullptr;
    AddTab(kWaitCaption, tab, -1, activate, 11, nullptr);
    if (!activate)
        SelectTab(before >= 0 && before < GetTabCount() ? before : 0);
    RecalcLayout();
    return tab;
}

CZqIEView* CZqHtmlManView::EnsureTab()
{
    if (CZqIEView* tab = GetCurrentTab())
        return tab;
    return OpenNewTab(TRUE);
}

CString CZqHtmlManView::GetTabCaption() const
{
    CWnd* view = GetActiveTabView();
    CVelCoolTab* strip = const_cast<CZqHtmlManView*>(this)->GetCoolTab();
    const int index = strip != nullptr && view != nullptr ? strip->FindItemByData(view) : -1;
    TabItem* item = index >= 0 ? strip->GetItemPtr(index) : nullptr;
    return item != nullptr ? item->text : CString();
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
        if (CWnd* view = GetActiveTabView())
            SetTabTextForWindow(name, view);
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
    if (pView != nullptr)
        SetTabTextForWindow(caption, pView);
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

int CZqHtmlManView::CloseCurrentTab()
{
    // The last tab stays and shows a blank page.
    if (GetTabCount() < 2) {
        if (CZqIEView* tab = EnsureTab())
            tab->Navigate("about:blank");
        return 0;
    }
    const int closed = CZqTabManagerView::CloseCurrentTab();
    RecalcLayout();
    return closed;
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
    CZqIEView* tab = GetCurrentTab();
    if (tab == nullptr)
        return;
    VARIANT out;
    ::VariantInit(&out);
    tab->ExecWB(kHtmlCmdZoom, kHtmlExecDontPrompt, nullptr, &out);
    HMENU menu = BuildBrowserMenu(out.lVal, tab->m_bCanGoBack, tab->m_bCanGoForward, GetActiveNewWnd() != 0,
                                  TestFlag(0x10) != 0);
    const UINT id = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                       ptScreen.x, ptScreen.y, 0, GetSafeHwnd(), nullptr));
    ::DestroyMenu(menu);
    if (id != 0)
        RunBrowserMenuItem(id);
}

void CZqHtmlManView::RunBrowserMenuItem(UINT id)
{
    CZqIEView* tab = GetCurrentTab();
    if (tab == nullptr)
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
        m_nActiveNewWnd = m_nActiveNewWnd != 0 ? 0 : 1;
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(kTabSection, kActiveNewWnd, m_nActiveNewWnd);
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
    CZqIEView* tab = GetCurrentTab();
    if (url.IsEmpty() || tab == nullptr)
        return;
    IShellUIHelper* helper = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellUIHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IShellUIHelper,
                                  reinterpret_cast<void**>(&helper))) ||
        helper == nullptr)
        return;  // no shell helper: nothing happens
    const std::wstring wideUrl = HtmlWiden(url);
    const std::wstring wideTitle = HtmlWiden(tab->m_strTitle);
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
    CZqIEView* tab = GetCurrentTab();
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
        return CZqTabManagerView::OnCommand(wParam, lParam);
    }
}

int CZqHtmlManView::RunPageBack()
{
    if (GoBack() != 0)
        return 1;
    // Nothing of its own to go back to: "返回" of the page that shows it (the information
    // page holding it, or itself), which brings the page behind it to the front.
    CWnd* parent = GetParent();
    if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CViewCutPage)))
        return static_cast<CViewCutPage*>(parent)->OnKeyEscape();
    return OnKeyEscape();
}

bool CZqHtmlManView::IsOverFavoritesSpot(const MSG& msg) const
{
    if (!IsAddressBarShown())
        return false;
    CWnd& spot = m_pAddressBar->GetFavoritesSpot();
    if (spot.GetSafeHwnd() == NULL || !spot.IsWindowVisible())
        return false;
    CRect rect;
    spot.GetWindowRect(&rect);
    POINT at{};
    ::GetCursorPos(&at);
    return rect.PtInRect(at) != FALSE || msg.hwnd == spot.GetSafeHwnd();
}

BOOL CZqHtmlManView::PreTranslateMessage(MSG* pMsg)
{
    const bool key = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    if (key && pMsg->wParam == VK_RETURN && IsAddressBarShown()) {
        const HWND box = m_pAddressBar->GetAddressField().GetSafeHwnd();
        if (box != NULL && (pMsg->hwnd == box || ::IsChild(box, pMsg->hwnd))) {
            if (pMsg->message == WM_KEYDOWN)
                GoToAddressBoxText();
            return TRUE;
        }
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        RunPageBack();
        return TRUE;
    }
    if (pMsg->message == WM_LBUTTONUP && IsOverFavoritesSpot(*pMsg))
        AddCurrentToFavorites();  // the click goes on to the spot as well
    return CZqTabManagerView::PreTranslateMessage(pMsg);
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
    // The stored string is only shown, never run.
    if (!relation.IsEmpty() && GetSafeHwnd() != NULL)
        NavigateUrl(relation);
    if (!name.IsEmpty())
        if (CWnd* view = GetActiveTabView())
            SetTabTextForWindow(name, view);
}

int CZqHtmlManView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CZqTabManagerView::OnCreate(lpcs) == -1)
        return -1;
    SetShowAddressBar(m_nShowAddressBar);
    return 0;
}

void CZqHtmlManView::OnDraw(CDC* pDC)
{
    // A browser tab paints itself; anything else leaves the page background.
    if (pDC == nullptr || GetCurrentTab() != nullptr)
        return;
    CRect area;
    CalcDrawRect(area);
    pDC->FillSolidRect(&area, FindColorOr(kPageBackgroundColour, RGB(0, 0, 0)));
}

void CZqHtmlManView::OnTimer(UINT_PTR nId)
{
    // The address bar's own timer carries this view's address.
    if (nId == reinterpret_cast<UINT_PTR>(this) && IsAddressBarShown())
        return;
    CZqTabManagerView::OnTimer(nId);
}

void CZqHtmlManView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if ((GetPublicData()->m_displayFlags[0] & kHelpTipModeBit) != 0)
        return;  // the help tip comes with the button's release
    CWnd* parent = GetParent();
    if (parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CViewCutPage))) {
        if (CFrameWnd* frame = static_cast<CViewCutPage*>(parent)->GetParentFrame())
            frame->SetActiveView(static_cast<CView*>(parent));
        return;
    }
    CZqTabManagerView::OnLButtonDown(nFlags, point);
}

void CZqHtmlManView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (ShowHelpTip(point) != 0)
        return;
    CZqTabManagerView::OnLButtonUp(nFlags, point);
}

int CZqHtmlManView::ShowHelpTip(CPoint point)
{
    uint32_t& options = GetPublicData()->m_displayFlags[0];
    if ((options & kHelpTipModeBit) == 0)
        return 0;
    options &= ~kHelpTipModeBit;
    TipInfo tip;
    tip.flags = kHelpTipFlags;
    tip.key = m_strHelpKey;
    tip.text = m_strHelpKey.IsEmpty() ? CString() : GetHelpIdFileEntry(m_strHelpKey.GetString());
    if (tip.text.IsEmpty())
        return 1;  // the mode ends with the click either way
    CPoint screen = point;
    if (GetSafeHwnd() != NULL)
        ClientToScreen(&screen);
    ShowMessageForMainWnd(screen.x, screen.y, tip.key.GetString(), tip.text.GetString(), nullptr,
                          static_cast<DWORD>(tip.flags));
    return 1;
}

void CZqHtmlManView::Say(LPCSTR lpszText) { ::MessageBoxA(GetSafeHwnd(), lpszText, "提示", MB_OK | MB_ICONINFORMATION); }

BOOL CZqHtmlManView::OpenControlPanelApplet(LPCWSTR lpszApplet) { return OpenShellControlPanelItem(lpszApplet); }

BOOL CZqHtmlManView::ShowInternetOptions()
{
    if (OpenControlPanelApplet(L"inetcpl.cpl"))
        return TRUE;
    // The built-in browser fetches nothing from the network, so there are no connection,
    // proxy or cache options of its own to set here; say so instead of doing nothing.
    Say("本系统没有Internet选项面板。内置浏览器只显示本地页面，不联网，没有可设置的Internet选项。");
    return FALSE;
}

int CZqHtmlManView::TabMenuKindOf(const CZqChildFrame* pFrame)
{
    if (pFrame == nullptr || pFrame->m_nPageType == kPageTypeInsertable)
        return kTabMenuFull;
    return pFrame->IsKindOf(RUNTIME_CLASS(CChildFrameSplit)) ? kTabMenuSplit : kTabMenuBackOnly;
}

HMENU CZqHtmlManView::BuildTabMenu(int* pKind)
{
    CZqChildFrame* frame = GetActiveChildFrame();
    const int kind = TabMenuKindOf(frame);
    if (pKind != nullptr)
        *pKind = kind;
    // A frame adds its page items ("窗口操作", "插入内容") to the full menu.
    return BuildTabMenuOfKind(kind, TestFlag(kTabFlagAtTop) != 0,
                              kind == kTabMenuFull && frame != nullptr ? this : nullptr);
}

HMENU CZqHtmlManView::BuildTabMenuOfKind(int kind, BOOL bTabsAtTop, CZqBaseView* pFrameItemsOf)
{
    HMENU loaded = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTabPageMenu));
    HMENU first = loaded != NULL ? ::GetSubMenu(loaded, 0) : NULL;
    HMENU menu = ::CreatePopupMenu();
    const int count = first != NULL ? ::GetMenuItemCount(first) : 0;
    for (int i = 0; i < count; ++i) {
        if (kind == kTabMenuBackOnly && i > 0)
            break;  // other frames: only the first item
        const UINT id = ::GetMenuItemID(first, i);
        if (kind == kTabMenuSplit && (i == 1 || id == kCmdClosePage || id == kCmdTabsAtTop))
            continue;
        char text[128] = "";
        ::GetMenuStringA(first, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const UINT state = ::GetMenuState(first, static_cast<UINT>(i), MF_BYPOSITION);
        if ((state & MF_SEPARATOR) != 0)
            ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            ::AppendMenuA(menu, MF_STRING, id, text);
    }
    if (loaded != NULL)
        ::DestroyMenu(loaded);
    if (kind != kTabMenuBackOnly) {
        ::CheckMenuItem(menu, kCmdTabsAtTop, MF_BYCOMMAND | (bTabsAtTop ? MF_CHECKED : MF_UNCHECKED));
        if (kind == kTabMenuFull && pFrameItemsOf != nullptr) {
            CMenu items;
            items.Attach(menu);
            AddViewContextMenuItems(&items, pFrameItemsOf, TRUE);
            items.Detach();
        }
        ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(menu, MF_STRING, kTabMenuRelation, "设置关联字串...");
    }
    return menu;
}

int CZqHtmlManView::RunTabMenuItem(UINT id, int kind)
{
    if (id == 0)
        return 0;
    if (kind == kTabMenuBackOnly) {
        if (id == kCmdPageBack)
            RunPageBack();
        return 1;
    }
    if (id == kTabMenuRelation) {
        EditRelation();
        return 1;
    }
    if (id == kCmdTabsAtTop) {
        UpdateTabStrip(kTabToggleEdge);
        RecalcLayout();
        return 1;
    }
    // The frame takes the rest, with this page made its active one.
    CZqChildFrame* frame = GetActiveChildFrame();
    if (frame == nullptr)
        return 0;
    frame->SetActiveView(this);
    frame->SendMessage(WM_COMMAND, id, 0);
    return 1;
}

LRESULT CZqHtmlManView::OnTabRightClick(WPARAM wParam, const TabNotify* pRecord)
{
    if (pRecord == nullptr)
        return 0;
    // On a tab: the tab is selected and the browser menu shows; beside the tabs, the tab
    // menu in every frame (its kind follows the frame).
    if (static_cast<int>(wParam) != pRecord->code) {
        OnTabNotify(wParam, pRecord);
        POINT at{};
        ::GetCursorPos(&at);
        ShowBrowserMenu(CPoint(at));
        return 1;
    }
    return pRecord->code == -7 ? TrackTabMenu() : 0;
}

int CZqHtmlManView::TrackTabMenu()
{
    // Not in the notice window.
    CRuntimeClass* prompt = CRuntimeClass::FromName("CDlgPrompt");
    for (CWnd* w = GetParent(); w != nullptr && prompt != nullptr; w = w->GetParent())
        if (w->IsKindOf(prompt))
            return 0;
    POINT at{};
    ::GetCursorPos(&at);
    int kind = kTabMenuFull;
    HMENU menu = BuildTabMenu(&kind);
    if (kind == kTabMenuBackOnly && TestFlag(kHostShowsBrowserMenu) != 0) {
        ::DestroyMenu(menu);
        ShowBrowserMenu(CPoint(at));
        return 1;
    }
    const int id = TrackVelMenuPopup(this, menu, at.x, at.y, kMenuTrackFlags);
    ::DestroyMenu(menu);
    RunTabMenuItem(static_cast<UINT>(id), kind);
    return 1;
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
    case kMsgNewTabRequest:
        return reinterpret_cast<LRESULT>(OpenNewTab(wParam != 0));
    case kMsgDocumentFinished:
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    default:
        return CZqTabManagerView::WindowProc(message, wParam, lParam);
    }
}

namespace {
void ShowBrowserInternetOptions(CWnd* pBrowserView)
{
    if (auto* page = dynamic_cast<CZqHtmlManView*>(pBrowserView))
        page->ShowInternetOptions();
}
}  // namespace

void InstallBrowserPageServices()
{
    InstallBrowserTabTitles();
    SetOrganizeFavoritesAction(&CZqHtmlManView::OrganizeFavorites);
    SetInternetOptionsAction(&ShowBrowserInternetOptions);
}
