/*
 * Shows favourites or browser history in one modeless window and sends the chosen address to the
 * active page frame. ShowFavoritesDialog reuses the dialog held in g_pFavHis or builds one, gives
 * it the folder read from the registry and creates the window; OnInitDialog then fills the tree
 * and restores the saved placement. A selection arrives in OnSelChanged, which uses m_tree.mode to
 * tell how to read the item before it calls OpenUrl. The buttons set that mode to -1 while they
 * refill the tree, so selection changes made by the refill open nothing.
 */
#include "tickdesk/pages/ZqDialogFavHis.h"
#include "shared/market/SeamRegistry.h"
#include <oleauto.h>
#include <algorithm>
#include <cstring>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/UrlShortcut.h"

IMPLEMENT_DYNAMIC(CZqDialogFavHis, CVelBaseDialog)

namespace {

constexpr WPARAM kDragDataLink = 4105;
constexpr const char* kPlacementSection = "Favorite";
constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr GUID kShellAutomationClassId = {0x13709620, 0xC279, 0x11CE, {0xA4, 0x9E, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

OrganizeFavoritesAction g_organize = nullptr;
InternetOptionsAction g_internetOptions = nullptr;
// Its address is also handed to the dialog as the holder, so ShowFavoritesDialog tests both the
// pointer and the window handle before reusing it.
CZqDialogFavHis* g_pFavHis = nullptr;

}  // namespace

BOOL OpenShellControlPanelItem(LPCWSTR lpszApplet)
{
    // CoInitialize also succeeds when COM is already up on this thread, and each success needs its
    // own CoUninitialize. If it fails because the thread uses another threading model, COM is
    // still usable and must not be uninitialised here.
    const bool com = SUCCEEDED(::CoInitialize(nullptr));
    BOOL opened = FALSE;
    IDispatch* shell = nullptr;
    if (SUCCEEDED(::CoCreateInstance(kShellAutomationClassId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                     IID_IDispatch, reinterpret_cast<void**>(&shell))) &&
        shell != nullptr) {
        LPOLESTR name = const_cast<LPOLESTR>(L"ControlPanelItem");
        // The method is called by name through IDispatch: its id is looked up first, then invoked
        // with the applet name as the single unnamed argument.
        DISPID id = 0;
        if (SUCCEEDED(shell->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) {
            VARIANT argument;
            ::VariantInit(&argument);
            argument.vt = VT_BSTR;
            // The string belongs to the variant, so the VariantClear after the call frees it
            // whether or not Invoke succeeded.
            argument.bstrVal = ::SysAllocString(lpszApplet);
            DISPPARAMS parameters{&argument, nullptr, 1, 0};
            opened = SUCCEEDED(shell->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr,
                                             nullptr, nullptr));
            ::VariantClear(&argument);
        }
        // The object has to be released before CoUninitialize, which may unload the server behind
        // it.
        shell->Release();
    }
    if (com)
        ::CoUninitialize();
    return opened;
}

ZQ_SEAM(InternetOptionsAction);
void SetInternetOptionsAction(InternetOptionsAction action) { ZQ_SEAM_SET(InternetOptionsAction, action); g_internetOptions = action; }

ZQ_SEAM(OrganizeFavoritesAction);
void SetOrganizeFavoritesAction(OrganizeFavoritesAction action) { ZQ_SEAM_SET(OrganizeFavoritesAction, action); g_organize = action; }

BEGIN_MESSAGE_MAP(CZqDialogFavHis, CVelBaseDialog)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_BN_CLICKED(kFavHisFavorites, OnFavorites)
    ON_BN_CLICKED(kFavHisHistory, OnHistory)
    ON_BN_CLICKED(kFavHisOrganize, OnOrganize)
    ON_BN_CLICKED(kFavHisInternetOptions, OnInternetOptions)
    ON_NOTIFY(TVN_SELCHANGEDA, kFavHisTree, OnSelChanged)
END_MESSAGE_MAP()

CZqDialogFavHis::CZqDialogFavHis(CWnd* pBrowserView, CZqDialogFavHis** ppHolder)
    : CVelBaseDialog(kFavHisDialog, nullptr, ppHolder), m_pBrowserView(pBrowserView)
{
}

BOOL CZqDialogFavHis::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // The tree must be attached to its control before DisplayTree, which works on the control's
    // window.
    m_tree.SubclassDlgItem(kFavHisTree, this);
    m_tree.DisplayTree(m_folder, 1);
    CWinApp* pApp = AfxGetApp();
    const int left = static_cast<int>(pApp->GetProfileInt(kPlacementSection, "NormalLeft", 400));
    const int top = static_cast<int>(pApp->GetProfileInt(kPlacementSection, "NormalTop", 200));
    const int right = static_cast<int>(pApp->GetProfileInt(kPlacementSection, "NormalRight", 650));
    const int bottom = static_cast<int>(pApp->GetProfileInt(kPlacementSection, "NormalBottom", 500));
    // The profile holds edges while MoveWindow wants a size: the defaults 400, 200, 650 and 500
    // give a window 250 wide and 300 high.
    MoveWindow(left, top, right - left, bottom - top, TRUE);
    char current[MAX_PATH] = "";
    if (::GetCurrentDirectoryA(MAX_PATH, current) > 0)
        m_tree.SetSelPath(current);
    return TRUE;
}

void CZqDialogFavHis::OnSize(UINT nType, int cx, int cy)
{
    CVelBaseDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the dialog is being created, before OnInitDialog has attached the
    // tree.
    if (m_tree.GetSafeHwnd() == NULL)
        return;
    // The tree keeps its top left corner and is stretched to the client edges. With a client area
    // of 250 by 300 and the tree starting at 30, it becomes 249 by 270.
    RECT tree{};
    ::GetWindowRect(m_tree.m_hWnd, &tree);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&tree), 2);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::SetWindowPos(m_tree.m_hWnd, NULL, 0, 0, client.right - 1, client.bottom - tree.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZqDialogFavHis::OnClose()
{
    // A minimised window reports the place of its icon, not its normal rectangle, so the stored
    // placement is left alone then.
    if (!::IsIconic(m_hWnd)) {
        RECT r{};
        ::GetWindowRect(m_hWnd, &r);
        CWinApp* pApp = AfxGetApp();
        pApp->WriteProfileInt(kPlacementSection, "NormalLeft", r.left);
        pApp->WriteProfileInt(kPlacementSection, "NormalTop", r.top);
        pApp->WriteProfileInt(kPlacementSection, "NormalRight", r.right);
        pApp->WriteProfileInt(kPlacementSection, "NormalBottom", r.bottom);
    }
    CVelBaseDialog::OnClose();
}

void CZqDialogFavHis::OnFavorites()
{
    // Emptying and filling the tree can change the selection; -1 makes OnSelChanged ignore that.
    // The real mode is set only after the new items are in place.
    m_tree.mode = -1;
    m_tree.DisplayTree(m_folder, 1);
    m_tree.mode = 0;
}

void CZqDialogFavHis::OnHistory()
{
    m_tree.mode = -1;
    m_tree.DisplayHistory();
    // From here on item data is read as a history entry pointer instead of the folder or shortcut
    // mark.
    m_tree.mode = 1;
}

bool CZqDialogFavHis::IsBrowserParent() const
{
    // The class is recognised by the exact runtime class name, so a class derived from it does not
    // count.
    const CRuntimeClass* pClass = m_pBrowserView != nullptr ? m_pBrowserView->GetRuntimeClass() : nullptr;
    return pClass != nullptr && std::strcmp(pClass->m_lpszClassName, "CZqHtmlManView") == 0;
}

void CZqDialogFavHis::OnOrganize()
{
    if (IsBrowserParent() && g_organize != nullptr)
        g_organize(m_pBrowserView);
}

void CZqDialogFavHis::OnInternetOptions()
{
    if (!IsBrowserParent())
        return;
    if (g_internetOptions != nullptr)
        g_internetOptions(m_pBrowserView);
    else
        OpenShellControlPanelItem(L"inetcpl.cpl");
}

void CZqDialogFavHis::ShowCannotOpen() { ::MessageBoxA(m_hWnd, "不能打开！", nullptr, MB_OK); }

void CZqDialogFavHis::OnSelChanged(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    // The new item is null when the selection is merely cleared, for instance when the tree is
    // emptied.
    const HTREEITEM hItem = reinterpret_cast<NMTREEVIEWA*>(pNotify)->itemNew.hItem;
    if (m_tree.mode == -1 || hItem == NULL)
        return;
    if (m_tree.mode == 1) {
        // A failure here is the browser's; the tree stays as it is.
        if (const HistoryEntry* pEntry = m_tree.GetHistoryEntry(hItem))
            OpenUrl(pEntry->url);
        return;
    }
    // Nonzero data marks a folder. Expanding it makes the tree read its contents; only a shortcut
    // goes on to be opened.
    if (m_tree.GetItemData(hItem) != 0) {
        m_tree.Expand(hItem, TVE_EXPAND);
        return;
    }
    // The label lacks the extension, so GetFullPath rebuilds the file name from which the address
    // is read.
    const CString url = ReadUrlShortcut(m_tree.GetFullPath(hItem));
    if (url.IsEmpty() || !OpenUrl(url))
        ShowCannotOpen();
}

bool CZqDialogFavHis::OpenUrl(const CString& url)
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    DragStockInfo record;
    // A cut address would open another page.
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == NULL || url.IsEmpty() ||
        url.GetLength() >= static_cast<int>(sizeof record.text))
        return false;
    // The record lives on this stack frame, so the receiver must copy whatever it wants to keep.
    // The length test above leaves room for the terminator, and true means the message was sent,
    // not that the page loaded.
    record.Reset();
    record.SetText(url);
    AfxSendInProcess(pFrame->m_hWnd, GetRegisteredMessageId(kMsgCompileDragData), kDragDataLink,
                     reinterpret_cast<LPARAM>(&record));
    return true;
}

CString ReadFavoritesFolder()
{
    HKEY key = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CString();
    char raw[MAX_PATH] = "";
    // Registry strings may be stored without a terminator. One byte is held back, so the
    // terminator written below fits even when the value fills the rest; a longer value makes the
    // query fail and the folder stays empty.
    DWORD size = sizeof raw - 1;
    DWORD type = 0;
    CString folder;
    if (::RegQueryValueExA(key, "Favorites", nullptr, &type, reinterpret_cast<BYTE*>(raw), &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        raw[std::min<DWORD>(size, sizeof raw - 1)] = '\0';
        char expanded[MAX_PATH] = "";
        const DWORD length = ::ExpandEnvironmentStringsA(raw, expanded, MAX_PATH);
        // The returned length counts the terminator and exceeds MAX_PATH when the expansion did
        // not fit, in which case the folder stays empty.
        if (length > 0 && length <= MAX_PATH)
            folder = expanded;
    }
    ::RegCloseKey(key);
    return folder;
}

CZqDialogFavHis* ShowFavoritesDialog(CWnd* pBrowserView)
{
    if (g_pFavHis != nullptr && g_pFavHis->GetSafeHwnd() != NULL) {
        g_pFavHis->ShowWindow(SW_SHOWNORMAL);
        return g_pFavHis;
    }
    HKEY key = NULL;
    // The key is opened only to see that it exists; without it no dialog is made. If only the
    // value is missing the folder is empty, and DisplayTree then lists the drives.
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    ::RegCloseKey(key);
    if (g_pFavHis == nullptr)
        g_pFavHis = new CZqDialogFavHis(pBrowserView, &g_pFavHis);
    // Create runs OnInitDialog, which already reads m_folder, so the folder cannot be set later.
    g_pFavHis->m_folder = ReadFavoritesFolder();
    if (!g_pFavHis->Create(kFavHisDialog, nullptr)) {
        delete g_pFavHis;
        g_pFavHis = nullptr;
        return nullptr;
    }
    g_pFavHis->ShowWindow(SW_SHOW);
    return g_pFavHis;
}
