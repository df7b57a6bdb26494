#include "tickdesk/shell/ShellDialogueWindows.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/DealcaseLibrary.h"
#include "tickdesk/frame/CommentaryFavorites.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/DlgInfoSearch.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/HtmlInfoDlg.h"
#include "tickdesk/info/ZqFloatWnd.h"
#include "tickdesk/infoservice/GradeServiceHooks.h"
#include "tickdesk/info/DlgToolBarInfoTree.h"
#include "tickdesk/info/InfoTreeDisp.h"
#include "tickdesk/info/InfoSend.h"
#include "tickdesk/info/ZqDlgZiXunSetting.h"
#include "tickdesk/shell/DialogBarBaseEx.h"
#include "tickdesk/shell/DlgPrompt.h"
#include "tickdesk/shell/InfoTreeBarHost.h"
#include "tickdesk/shell/MainFrame.h"

namespace {

CDlgPrompt* g_reminder = nullptr;  // cleared by the window when it goes

class ShellDialogueWindows : public DialogueWindows {
public:
    // The open grade wizard, which registers itself while it runs.
    HWND GetServiceGradeDialog() override { return GetGradeAnswerReceiver().window; }
    void ShowProviderDialog(CZqChildFrame* pFrame) override { ShowInfoProviderDialog(pFrame); }
    void OpenInfoTabBar(CZqChildFrame*) override
    {
        if (CMainFrame* frame = GetMainFrame(); frame != nullptr && frame->GetSafeHwnd() != NULL)
            ::OpenInfoTabBar(&frame->GetBarMap(), frame);
    }
    // 28509: a new modeless search dialog over the frame each time.
    void ShowInfoSearch(CZqChildFrame* pFrame) override { CDlgInfoSearch::OpenModeless(pFrame); }
    // 28694: a new publishing window over the main window each time.
    void ShowInfoPublish() override { OpenInfoSendDialog(AfxGetMainWnd()); }
    // The container that the order bar made, while its window lives.
    HWND GetOrderContainerWindow() override
    {
        const HWND container = GetDealcaseLibrary().GetContainerWindow();
        return container != NULL && ::IsWindow(container) ? container : NULL;
    }
    // The window made first keeps its text: one reminder a day says the same thing.
    void ShowAccountReminder(const CString& text) override
    {
        if (g_reminder == nullptr) {
            g_reminder = new CDlgPrompt(AfxGetMainWnd(), text, &g_reminder);
            if (!g_reminder->IsWindow()) {  // never made: no window will free it
                delete g_reminder;
                g_reminder = nullptr;
                return;
            }
        }
        g_reminder->CenterWindow();
        g_reminder->ShowPrompt(SW_SHOW);
    }
    // The frame's title list of a column: shown in the information-tree page.
    void ShowInfoInTreePage(CZqChildFrame* pFrame, const CString (&fields)[4], const std::vector<InfoItemCopy>& items,
                            const CString& caption) override
    {
        ShowTitleListInTreePage(pFrame, fields, items, caption);
    }
    CWnd* GetInfoTreeBar(bool bCreate) override { return GetMainInfoTreeBar(bCreate); }
    // The single floating commentary window of the page frames.
    HWND GetFloatingCommentary() override { return GetFloatingCommentaryWindow(); }
    HWND CreateFloatingCommentary(CZqChildFrame* pFrame, UINT nTemplate) override
    {
        return CreateFloatingCommentaryWindow(pFrame, nTemplate);
    }
    int GiveFloatingCommentary(HWND hWnd, CommNotify* pNotify) override
    {
        if (pNotify == nullptr)
            return GiveFloatingCommentaryPacket(hWnd, nullptr, 0);
        return GiveFloatingCommentaryPacket(hWnd, static_cast<const uint8_t*>(pNotify->data), pNotify->done);
    }
    // The prompt list's road into the information-tree page.
    CWnd* OpenInfoTreePage() override
    {
        return ::ShowInfoInTreePage(nullptr, "", nullptr, nullptr, nullptr, nullptr, "", "", "", "", FavoriteList{},
                                    0, 0);
    }
    void ShowInfoDownloadDialog(const CString& column, const CString& section, CWnd* pBrowser) override
    {
        ::ShowInfoDownloadDialog(column, section, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pBrowser)));
    }
    void SetPendingInfoItemId(CWnd* pBrowser, int32_t id) override
    {
        if (auto* browser = dynamic_cast<CDlgZqInfoDataBrowse*>(pBrowser))
            browser->PendingInfoItemId = id;
    }
    void ReloadInfoTree(CWnd* pBar) override;
    void ShowInfoTreePage(CWnd* pBar, int key) override;
    // The items become a favourites list under the title.
    void ShowInfoDataBrowse(CZqChildFrame* pFrame, const std::vector<uint8_t>& items, int count, int extra,
                            const CString& title) override
    {
        ::ShowInfoDataBrowse(pFrame, "", nullptr, nullptr, nullptr, nullptr, title, "", "", "",
                             FavoriteList{items.data(), items.size(), count}, extra, 0);
    }
    void ShowAnnouncementBrowse(CWnd* pOwner, const void* pSelected, const std::vector<uint8_t>& records, int count,
                                int extra, const CString& title, const CString& text2) override
    {
        ::ShowInfoDataBrowse(pOwner, "", pSelected, nullptr, nullptr, nullptr, title, text2, "", "",
                             FavoriteList{records.data(), records.size(), count}, extra, 0);
    }
    // The file's items under its file title, its path as the second request text.
    void ShowFavoritesFile(CZqChildFrame* pFrame, const CString& path) override
    {
        std::vector<uint8_t> items;
        AppendFavoriteItems(path, items);
        CString title = path.Mid(path.ReverseFind('\\') + 1);
        const int dot = title.ReverseFind('.');
        if (dot > 0)
            title = title.Left(dot);
        ::ShowInfoDataBrowse(pFrame, "", nullptr, nullptr, nullptr, nullptr, title, path, "", "",
                             FavoriteList{items.data(), items.size(), static_cast<int>(items.size() / sizeof(FavoriteRecord))},
                             0, 0);
    }
};

ShellDialogueWindows g_windows;

CDlgToolBarInfoTree* ContentOf(CWnd* pBar)
{
    auto* host = dynamic_cast<CInfoTreeBarHost*>(pBar);
    return host != nullptr ? host->GetContent() : nullptr;
}

}  // namespace

void ShellDialogueWindows::ReloadInfoTree(CWnd* pBar)
{
    if (CDlgToolBarInfoTree* tree = ContentOf(pBar))
        tree->LoadInfoTreeFile(tree->GetInfoTree(), "InfoTree.ini", nullptr);
}

void ShellDialogueWindows::ShowInfoTreePage(CWnd* pBar, int key)
{
    if (CDlgToolBarInfoTree* tree = ContentOf(pBar))
        tree->ShowTreePage(key);
}

void ConnectDialogueWindows(bool bConnect)
{
    if (bConnect)
        SetDialogueWindows(&g_windows);
    else if (&GetDialogueWindows() == &g_windows)
        SetDialogueWindows(nullptr);
}

void MakeDownloadNoticeWindow(CWnd* pOwner, const CString& text)
{
    // Made on the owner's thread: a download window's notice lives and ends with that thread.
    auto* prompt = new CDlgPrompt(pOwner, text, nullptr);
    if (!prompt->IsWindow()) {
        delete prompt;
        return;
    }
    prompt->CenterWindow(pOwner);
    prompt->ShowPrompt(SW_SHOW);
}

CDlgPrompt* GetAccountReminderWindow()
{
    return g_reminder;
}
