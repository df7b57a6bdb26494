// The information menu, the user-function items of ServiceTree.ini and the stock-information
// tools: each command finds its item in an item file or a profile section and runs it.
#include <windows.h>
#include "platform/classlib/Menu.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include <memory>
#include "datastore/DownloadedFiles.h"
#include "shared/market/ChatLibrary.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/CommentaryFavorites.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/frame/InfoItemLookups.h"
#include "tickdesk/frame/MainFrameArea.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "chartlib/objects/CutBase.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr char kNoInfo[] = "无此信息!";
constexpr char kLinkSection[] = "外部超连接设置";
constexpr char kTradingSection[] = "外部委托设置";
constexpr char kStockInfoSection[] = "网上个股资料";
constexpr char kMenuSeparator[] = "菜单分割条";

LPCSTR SectionCodeKey(int nId)
{
    static const char* const kKeys[] = {"上证信息", "深证信息", "券商信息1", "券商信息2", "财经信息", "紧急公告"};
    return nId <= -71 && nId >= -76 ? kKeys[-nId - 71] : nullptr;
}

CString SettingFile(LPCSTR lpszName) { return GetFolderPath(kFolderSetting) + lpszName; }

// The sections of an ini file in file order.
std::vector<CString> SectionNames(const CString& path)
{
    std::vector<char> buffer(64 * 1024);
    const DWORD size = ::GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(buffer.size()), path);
    std::vector<CString> names;
    for (DWORD at = 0; at < size && buffer[at] != '\0'; at += static_cast<DWORD>(std::strlen(&buffer[at])) + 1)
        names.emplace_back(&buffer[at]);
    return names;
}

// The keys and values of one section in file order.
std::vector<std::pair<CString, CString>> SectionEntries(const CString& path, const CString& section)
{
    std::vector<char> buffer(64 * 1024);
    const DWORD size =
        ::GetPrivateProfileSectionA(section, buffer.data(), static_cast<DWORD>(buffer.size()), path);
    std::vector<std::pair<CString, CString>> entries;
    for (DWORD at = 0; at < size && buffer[at] != '\0'; at += static_cast<DWORD>(std::strlen(&buffer[at])) + 1) {
        const CString line = &buffer[at];
        const int equals = line.Find('=');
        if (equals > 0)
            entries.emplace_back(line.Left(equals), line.Mid(equals + 1));
    }
    return entries;
}

// The one chat-library binder of the program, made on first use.
std::unique_ptr<ChatLibrary>& ChatBinder()
{
    static std::unique_ptr<ChatLibrary> binder;
    return binder;
}

constexpr int kBrowserPageType = 28691;

}  // namespace

void CZqChildFrame::OnInfoCommand(int nId)
{
    if ((nId >= 28513 && nId <= 28690) || SectionCodeKey(nId) != nullptr) {
        CString value, key, section;
        CWinApp* app = AfxGetApp();
        if (nId == 28585) {
            ShowSystemSettingsSheet(10020);
            return;
        }
        if (nId == 28586 || nId == 28579) {
            if (app != nullptr)
                value = app->GetProfileString("单独菜单项连接", nId == 28586 ? "Url" : "Url2", "");
        } else if (nId >= 28575 && nId <= 28578) {
            section = kLinkSection;
            value = ReadSectionItem("Peltomark.ini", nId - 28575, &key, kLinkSection, nullptr);
        } else if (nId >= 28581 && nId <= 28584) {
            section = kTradingSection;
            value = ReadSectionItem("Peltomark.ini", nId - 28581, &key, kTradingSection, nullptr);
        } else if (LPCSTR wanted = SectionCodeKey(nId)) {
            value = ReadInfoItem("InfoTree.ini", -1, &key, &section, wanted);
        } else {
            value = ReadInfoItem("InfoTree.ini", nId - 28514, &key, &section, nullptr);
        }
        if (!value.IsEmpty())
            ExecuteInfoItem(value, section, key);
        else if (SectionCodeKey(nId) != nullptr)
            FrameMessageBox(kNoInfo, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    if (nId == 28490) {
        CZqChildFrame* pBrowser = GetFrameDragServices().FindPageFrame(kBrowserPageType);
        CWnd* pView = pBrowser != nullptr && pBrowser->GetSafeHwnd() != NULL
                          ? CWnd::FromHandlePermanent(::GetWindow(pBrowser->m_hWnd, GW_CHILD))
                          : nullptr;
        if (pView != nullptr && IsViewOfClass(pView, "CViewInfo"))
            GetFrameDragServices().OpenUrlInView(pView, "", TRUE);
        return;
    }
    CViewCutPage* pPage = GetActiveCutPage();
    if (pPage == nullptr)
        return;
    switch (nId) {
    case 28495:
    case 28497: ShowInSplitPage(static_cast<int>(nId), pPage->GetCurrentStock(0)); return;
    case 28502: GetDialogueWindows().ShowProviderDialog(this); return;
    case 28503:
    case 28504:
    case 28505: RunChatAssistant(); return;
    case 28509: GetDialogueWindows().ShowInfoSearch(this); return;
    case 28512: {
        const std::vector<uint8_t> items = LoadCommentaryFavorites("实时解盘");
        if (items.empty())
            FrameMessageBox("没有发现任何实时解盘数据!", "提示", MB_OK | MB_ICONWARNING);
        else
            GetDialogueWindows().ShowInfoDataBrowse(this, items, static_cast<int>(items.size() / kFavoriteItemSize), 45,
                                                    "实时解盘");
        return;
    }
    case 28508: {
        // The bar map of the main frame, or the shell's bar where no map is set.
        MainFrameBars* bars = GetMainFrameBars();
        auto getBar = [bars](bool create) {
            return bars != nullptr ? bars->GetBar(kInfoTreeBarId, create) : GetDialogueWindows().GetInfoTreeBar(create);
        };
        CWnd* bar = getBar(false);
        const bool existed = bar != nullptr;
        if (!existed)
            bar = getBar(true);
        if (bar == nullptr || bar->GetSafeHwnd() == NULL)
            return;
        const bool show = !existed || !bar->IsWindowVisible();
        bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
        if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            static_cast<CFrameWnd*>(main)->RecalcLayout();
        if (show) {
            // The information tree ("资讯树"), key 1.
            GetDialogueWindows().ShowInfoTreePage(bar, 1);
            static const UINT commData = AfxRegisterWindowMessage("VEL Comm Data");
            // No address travels with it, and only inside the process.
            AfxPostInProcess(bar->GetSafeHwnd(), commData, commData, 0);
        }
        return;
    }
    case 28510: {
        // The default favourites folder, where the browser's 加入收藏夹 writes.
        const CString file = GetFavoritesFolder("") + "最近收藏.fav";
        if (::GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES)
            FrameMessageBox("资讯收藏夹是空的,不能打开。", nullptr, MB_OK);
        else
            GetDialogueWindows().ShowFavoritesFile(this, file);
        return;
    }
    case 28500: {
        CWinApp* app = AfxGetApp();
        CString path = app != nullptr && app->m_pszProfileName != nullptr ? app->m_pszProfileName : "";
        for (const auto& entry : SectionEntries(path, kTradingSection))
            if (!entry.second.IsEmpty()) {
                ExecuteInfoItem(entry.second, kTradingSection, "");
                return;
            }
        return;
    }
    default: return;
    }
}

void CZqChildFrame::ShowInSplitPage(int nPageType, StockEntry* pStock)
{
    const HWND hSelf = m_hWnd;
    CZqChildFrame* pFound = GetFrameDragServices().FindPageFrame(nPageType);
    // Opening the page may have closed this one or the found one.
    if (pFound == nullptr || !::IsWindow(pFound->GetSafeHwnd()) || !::IsWindow(hSelf))
        return;
    if (CViewCutPage* pTarget = pFound->GetActiveCutPage())
        pTarget->HandleStockCommand(nPageType, pStock);
    if (::IsWindow(pFound->GetSafeHwnd()))
        pFound->ActivateFrame(-1);
}

void CZqChildFrame::RunChatAssistant()
{
    if (::GetFileAttributesA(GetModuleFolder() + kChatLibraryFileName) == INVALID_FILE_ATTRIBUTES)
        return;
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->GetProfileInt("system", "畅聊助手", 1) == 0)
        return;
    std::unique_ptr<ChatLibrary>& chat = ChatBinder();
    if (!chat)
        chat = std::make_unique<ChatLibrary>();
    CString error;
    if (!chat->IsLoaded() && chat->Load() == 0)
        error = chat->MessageText();
    else if (chat->Start() == 0)
        error = chat->MessageText();
    if (error.IsEmpty())
        return;
    chat.reset();  // unloads it: the next command starts afresh
    FrameMessageBox(error, "错误", MB_OK | MB_ICONWARNING);
}

void CZqChildFrame::OnServiceCommand(UINT nId)
{
    if (nId == 41122)
        return;
    CString key, section;
    const CString value = ReadInfoItem("ServiceTree.ini", static_cast<int>(nId) - 41122, &key, &section, nullptr);
    if (value.IsEmpty())
        FrameMessageBox(kNoInfo, "提示", MB_OK | MB_ICONWARNING);
    else
        ExecuteServiceItem(value, section, key);
}

UINT CZqChildFrame::TrackStockInfoMenu(CMenu& menu)
{
    POINT at{};
    ::GetCursorPos(&at);
    return static_cast<UINT>(::TrackPopupMenu(menu.GetSafeHmenu(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                              at.x, at.y, 0, m_hWnd, nullptr));
}

void CZqChildFrame::OnStockInfoCommand(UINT nId)
{
    if (nId == 28694)
        GetDialogueWindows().ShowInfoPublish();
    if (nId == 28705 || nId == 28706) {
        // The quote page's chart object has these commands.
        CView* pView = GetActiveView();
        CCutBase* pPane =
            pView != nullptr && IsViewOfClass(pView, "CViewQuote") ? static_cast<CViewCutPage*>(pView)->GetActivePane()
                                                                     : nullptr;
        if (pPane != nullptr)
            pPane->OnCommand(nId, 0);
        return;
    }
    if (nId != 28696)
        return;
    const CString path = SettingFile("InfoTree.ini");
    CMenu menu;
    menu.CreatePopupMenu();
    std::vector<std::pair<CString, CString>> items;
    for (const CString& section : SectionNames(path)) {
        if (section.Find(kStockInfoSection) < 0)
            continue;
        for (const auto& entry : SectionEntries(path, section)) {
            if (entry.first == kMenuSeparator) {
                menu.AppendMenu(MF_SEPARATOR);
            } else if (!entry.second.IsEmpty()) {
                items.push_back(entry);
                menu.AppendMenu(MF_STRING, static_cast<UINT>(items.size()), entry.first);
            }
        }
    }
    if (items.empty())
        return;
    const UINT chosen = TrackStockInfoMenu(menu);
    if (chosen >= 1 && chosen <= items.size())
        ExecuteInfoItem(items[chosen - 1].second, kStockInfoSection, items[chosen - 1].first);
}
