// The information browser reached the user's way: 资讯 → 实时解盘 on a page frame lists the
// commentary favourites in the pop-up, through the shell's dialogue windows.
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "platform/bars/ToolBar.h"
#include "shared/market/InfoIndexRecord.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/info/DlgInfoSearch.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoBrowserTools.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tickdesk/info/ViewInfo.h"
#include "formula/engine/DragStockInfo.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/ShellDialogueWindows.h"
#include "tickdesk/shell/ShellInfoServices.h"

namespace {

// Drives the information browser through the shell: commands and keys go in as messages, and
// captions, list rows and recorded messages are read back. Each test first installs the shell's
// information services, and those that send menu commands also connect the dialogue windows and
// disconnect them at the end. A page frame with a main page stands in the main frame, and the
// pop-up's keys and maximised place depend on which frame is active. The pop-up is shared state,
// reached through GetInfoBrowsePopup, so the tests destroy it before they finish.
class InfoBrowserRoad : public PageTestApp {};

TEST_F(InfoBrowserRoad, CommentaryMenuOpensTheBrowserOnTheFiledItems)
{
    InstallInfoShellServices();
    ConnectDialogueWindows(true);
    // The names have to agree: 演示解盘 in this section is also the stem of the .fav file, and 实时解盘 is
    // both the start of the section name and the folder.
    WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "serversetting.ini", "[实时解盘-258]\r\n1=演示解盘;demo\r\n");
    const std::string favorites = std::string(GetFolderPath(kFolderInfoData)) + "实时解盘\\";
    ::CreateDirectoryA(favorites.c_str(), nullptr);
    FavoriteRecord item{};
    item.record.date = 20261216;
    // The number is a time of day without its leading zero: 93000 is shown as 09:30:00 behind the
    // date 20261216.
    item.record.number = 93000;
    std::strcpy(item.record.title, "演示解盘 1");
    // The file is the bare bytes of one record with no header, so it gives one row. The empty
    // initialiser above keeps the fields that are not set at zero.
    WriteBytes(favorites + "演示解盘.fav", std::string(reinterpret_cast<const char*>(&item), sizeof(item)));

    auto* main = static_cast<CMainFrame*>(app->m_pMainWnd);
    auto* frame = new CZqChildFrame;
    ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), main));
    auto* page = new CViewCutPage;
    page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0xE900, nullptr);
    frame->SetMainCutPage(page, FALSE);
    // The command is sent to the main frame, so the page frame is made the active one beforehand.
    main->MDIActivate(frame);

    main->SendMessage(WM_COMMAND, 28512, 0);  // the menu item 实时解盘(&R)
    // SendMessage returns only after the command has been handled, so the pop-up can be asked for
    // at once.
    CDlgZqInfoDataBrowse* browser = GetInfoBrowsePopup();
    ASSERT_NE(browser, nullptr);
    char title[64] = "";
    ::GetWindowTextA(browser->GetSafeHwnd(), title, sizeof(title));
    EXPECT_STREQ(title, "实时解盘");
    ASSERT_EQ(browser->GetList().GetItemCount(), 1);
    EXPECT_EQ(std::string(browser->GetList().GetItemText(0, 0)), "2026年12月16日09:30:00   演示解盘 1");
    EXPECT_EQ(browser->GetList().GetItemImage(0), 1);

    // The menu names the item where the user looks for it.
    HMENU menu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(24101));
    char text[64] = "";
    ::GetMenuStringA(menu, 28512, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ(text, "实时解盘(&R)");
    ::DestroyMenu(menu);

    browser->DestroyWindow();
    // Destroying the window also clears the shared pointer, so nobody is handed a browser that is
    // gone.
    EXPECT_EQ(GetInfoBrowsePopup(), nullptr);
    frame->DestroyWindow();
    ConnectDialogueWindows(false);
}

// A page frame and its page that record what reaches them.
class RecordingFrame : public CZqChildFrame {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only this command is counted and stopped. All other messages keep the real frame's
        // handling, so the frame still works as a page frame.
        if (message == WM_COMMAND && LOWORD(wParam) == 29122) {
            ++trades;
            return 0;
        }
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    int trades = 0;
};

class RecordingPage : public CViewCutPage {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A key ends here, so each recorded key did reach the page and no page action follows that
        // could disturb the next case.
        if (message == WM_KEYDOWN) {
            keys.push_back(static_cast<UINT>(wParam));
            return 0;
        }
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> keys;
};

TEST_F(InfoBrowserRoad, KeysReachTheActivePageAsFunctionKeys)
{
    InstallInfoShellServices();
    auto* main = static_cast<CMainFrame*>(app->m_pMainWnd);
    FavoriteRecord item{};
    std::strcpy(item.record.title, "甲");
    // The list holds a pointer to the record's bytes, the record size and a count of 1. It is no
    // copy, so the record has to live as long as the list is used.
    const FavoriteList list{reinterpret_cast<const uint8_t*>(&item), sizeof(item), 1};
    auto* browser = static_cast<CDlgZqInfoDataBrowse*>(
        ShowInfoDataBrowse(main, "", nullptr, nullptr, nullptr, nullptr, "t", "", "", "", list, 0, 0));
    ASSERT_NE(browser, nullptr);
    // Hands the browser a key as a message loop does before dispatching it. TRUE means the key was
    // eaten, and neither focus nor a real keyboard is needed.
    auto press = [&](UINT key, LPARAM lParam) {
        MSG msg{browser->GetSafeHwnd(), WM_KEYDOWN, key, lParam, 0, {0, 0}};
        return browser->PreTranslateMessage(&msg);
    };
    // Without an active page frame nothing is sent, and the key is still eaten.
    EXPECT_TRUE(press(VK_F3, 0));

    auto* frame = new RecordingFrame;
    ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), main));
    auto* page = new RecordingPage;
    page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0xE900, nullptr);
    frame->SetMainCutPage(page, FALSE);
    main->MDIActivate(frame);
    struct Case {
        const char* text;
        UINT key;
        LPARAM lParam;
        std::vector<UINT> reached;
    };
    // The text stands for what was typed before the key. With 03, Enter reaches the page as F3;
    // with 07 it is eaten and nothing arrives; with abc it arrives as Enter itself. With no text,
    // F5 goes through unchanged.
    for (const Case& c : {Case{"03", VK_RETURN, 0x1000, {VK_F3}}, Case{"07", VK_RETURN, 0x1000, {}},
                          Case{"abc", VK_RETURN, 0x1000, {VK_RETURN}}, Case{"", VK_F5, 0, {VK_F5}}}) {
        SCOPED_TRACE(c.text);
        KeyboardWizardRecord().SetText(c.text);  // the record the active frame points at
        // Emptied for each case, so that 07 can show that nothing arrived.
        page->keys.clear();
        EXPECT_TRUE(press(c.key, c.lParam));
        EXPECT_EQ(page->keys, c.reached);
    }
    press(VK_F12, 0);
    EXPECT_EQ(frame->trades, 1);
    // F12 takes another way: the frame gets a command and the page gets no key. The list still
    // holds the F5 of the last case, so its last entry is what tells; the empty test guards
    // back().
    EXPECT_TRUE(page->keys.empty() || page->keys.back() != VK_F12);
    // The record is shared beyond this test, so no typed text may stay in it.
    KeyboardWizardRecord().SetText("");
    browser->DestroyWindow();
    frame->DestroyWindow();
}

// A maximised pop-up lies over the active page frame, 4 and 2 pixels in.
TEST_F(InfoBrowserRoad, MaximisedPopupLiesOverTheActiveFrame)
{
    InstallInfoShellServices();
    auto* main = static_cast<CMainFrame*>(app->m_pMainWnd);
    main->ShowWindow(SW_SHOW);
    auto* frame = new CZqChildFrame;
    ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 400, 300), main));
    auto* page = new CViewCutPage;
    page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0xE900, nullptr);
    frame->SetMainCutPage(page, FALSE);
    main->MDIActivate(frame);
    FavoriteRecord item{};
    std::strcpy(item.record.title, "甲");
    auto* browser = static_cast<CDlgZqInfoDataBrowse*>(ShowInfoDataBrowse(
        main, "", nullptr, nullptr, nullptr, nullptr, "t", "", "", "",
        FavoriteList{reinterpret_cast<const uint8_t*>(&item), sizeof(item), 1}, 0, 0));
    ASSERT_NE(browser, nullptr);
    browser->ShowWindow(SW_MAXIMIZE);
    CRect over, under;
    frame->GetWindowRect(&under);
    browser->GetWindowRect(&over);
    // Only the left and top edges move in. A frame from (100, 100) to (500, 400) on the screen
    // gives a pop-up from (104, 102) to (500, 400).
    EXPECT_EQ(over, CRect(under.left + 4, under.top + 2, under.right, under.bottom));
    browser->DestroyWindow();
    frame->DestroyWindow();
}

// Without a title the pop-up names the list's stock; a stock that is not found leaves the list empty.
TEST_F(InfoBrowserRoad, UntitledListsNameTheirStock)
{
    InstallInfoShellServices();
    // The markets let a stock code be turned into a name. They are freed at the end, after the
    // windows that use them.
    RegisterFixtureMarkets();
    auto* main = static_cast<CMainFrame*>(app->m_pMainWnd);
    CDlgZqInfoDataBrowse* fresh = nullptr;
    // The result of new is not kept: the constructor hands the dialog back through the pointer to
    // fresh.
    new CDlgZqInfoDataBrowse(main, &fresh, nullptr, kInfoBrowsePopupTemplate, TRUE);
    ASSERT_NE(fresh, nullptr);
    char title[64] = "";
    ::GetWindowTextA(fresh->GetSafeHwnd(), title, sizeof(title));
    EXPECT_STREQ(title, "资讯浏览") << "the template's caption before a fill";
    fresh->DestroyWindow();

    auto* frame = new CZqChildFrame;
    ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), main));
    auto* page = new CViewCutPage;
    page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0xE900, nullptr);
    frame->SetMainCutPage(page, FALSE);
    main->MDIActivate(frame);
    InfoIndexRecord item{};
    std::strcpy(item.title, "公告");
    InfoDayGroup group;
    group.date = 20070305;
    group.items.Add(&item);
    CPtrArray groups;
    // The stock is passed as a word followed by its key. The word stays 0, and only the key is
    // filled in.
    struct {
        int32_t word;
        StockKey key;
    } stock{};
    stock.key.type = 0x1101;
    for (const char* code : {"600000", "600009"}) {
        SCOPED_TRACE(code);
        stock.key.SetCode(code);
        // The array is filled again on each pass, so the second call does not rely on what the
        // first one left in it.
        groups.RemoveAll();
        groups.Add(&group);
        auto* browser = static_cast<CDlgZqInfoDataBrowse*>(ShowInfoDataBrowse(
            main, "", nullptr, &stock, &groups, nullptr, "", "", "", "", FavoriteList{}, 0, 2));
        ASSERT_NE(browser, nullptr);
        ::GetWindowTextA(browser->GetSafeHwnd(), title, sizeof(title));
        if (std::strcmp(code, "600000") == 0) {
            // The call passes an empty title, so the stock's name has to be looked up by its code.
            EXPECT_STREQ(title, "浦发银行-信息地雷");
            EXPECT_EQ(browser->GetList().GetItemCount(), 1);
        } else {
            // The call gets the same group with one item as before, so the empty list is due to
            // the code. The first pass's pop-up was not closed, so this also shows that its row
            // does not stay behind.
            EXPECT_EQ(browser->GetList().GetItemCount(), 0) << "an unknown stock leaves the list empty";
        }
    }
    // The loop leaves its pop-up open, and the loop's own pointer is out of scope here, so the
    // window is fetched through the shared one.
    GetInfoBrowsePopup()->DestroyWindow();
    frame->DestroyWindow();
    FreeAllMarkets();
}

// Mode 1 on a page frame hands the list to its information view, which shows it in its own
// browser form; no pop-up is made.
TEST_F(InfoBrowserRoad, ModeOneHandsTheListToTheActiveInformationView)
{
    InstallInfoShellServices();
    auto* main = static_cast<CMainFrame*>(app->m_pMainWnd);
    auto* frame = new CZqChildFrame;
    ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), main));
    FavoriteRecord item{};
    std::strcpy(item.record.title, "甲");
    const FavoriteList list{reinterpret_cast<const uint8_t*>(&item), sizeof(item), 1};
    auto* plain = new CViewCutPage;
    plain->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0xE900, nullptr);
    frame->SetMainCutPage(plain, FALSE);
    // The page frame itself is the first argument here, where the pop-up tests pass the main
    // frame. Its main page is a plain one, so the call returns null.
    EXPECT_EQ(ShowInfoDataBrowse(frame, "", nullptr, nullptr, nullptr, nullptr, "t", "", "", "", list, 45, 1), nullptr)
        << "no information view: nothing shows it";
    // The plain page goes first, because the information view takes over its child ID and its
    // place as main page.
    plain->DestroyWindow();
    auto* view = new CViewInfo;
    view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame, 0xE900, nullptr);
    frame->SetMainCutPage(view, FALSE);
    // In this mode the result is the view and not a browser, so the cast to CDlgZqInfoDataBrowse
    // used for the pop-ups would be wrong here.
    EXPECT_EQ(ShowInfoDataBrowse(frame, "", nullptr, nullptr, nullptr, nullptr, "t", "", "", "", list, 45, 1), view);
    EXPECT_EQ(GetInfoBrowsePopup(), nullptr);
    ASSERT_NE(view->GetListBrowser(), nullptr);
    // The form inside the view has its own template, not kInfoBrowsePopupTemplate.
    EXPECT_EQ(view->GetListBrowser()->GetTemplateId(), kInfoBrowsePageTemplate);
    EXPECT_EQ(view->GetListBrowser()->GetList().GetItemCount(), 1);
    frame->DestroyWindow();
}

// Collects the message box texts. It stands outside the test because the hook is a plain function
// and cannot capture a local variable.
std::vector<std::string> g_said;
int Say(HWND, LPCSTR text, LPCSTR, UINT)
{
    g_said.push_back(text);
    // Answers as if OK had been pressed, so no modal box holds up the test.
    return IDOK;
}

// 资讯检索(&F)... (28509) opens a new search dialog over the page frame each time; the
// browser's 加入收藏夹 writes 最近收藏.fav, which 资讯收藏夹(&S)... (28510) then lists.
TEST_F(InfoBrowserRoad, SearchAndFavouritesOpenFromTheMenuAndTheBrowser)
{
    InstallInfoShellServices();
    ConnectDialogueWindows(true);
    const ToolMessageBoxFn previous = SetToolMessageBox(&Say);
    auto* main = static_cast<CMainFrame*>(app->m_pMainWnd);
    auto* frame = new CZqChildFrame;
    ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), main));
    auto* page = new CViewCutPage;
    page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0xE900, nullptr);
    frame->SetMainCutPage(page, FALSE);
    main->MDIActivate(frame);

    std::vector<HWND> searches;
    for (int i = 0; i < 2; ++i) {
        main->SendMessage(WM_COMMAND, 28509, 0);
        HWND found = NULL;
        // Each search goes on after the window found last, so the loop passes over the dialogs
        // already known and stops at the first new one. If there is none, found ends as NULL and
        // the assertion below fails.
        while ((found = ::FindWindowExA(NULL, found, "#32770", "资讯检索")) != NULL)
            if (std::find(searches.begin(), searches.end(), found) == searches.end())
                break;
        ASSERT_NE(found, HWND(NULL)) << "a new dialog each time";
        EXPECT_TRUE(::IsWindowVisible(found));
        searches.push_back(found);
    }
    for (HWND search : searches) {
        ::SendMessageA(search, WM_COMMAND, IDCANCEL, 0);
        EXPECT_FALSE(::IsWindow(search)) << "an idle dialog closes on 取消";
    }

    InfoIndexRecord item{};
    std::strcpy(item.title, "演示公告");
    // Date and number are set in the item itself, since they have to come back from the favourites
    // file: 20261216 and 93000 are shown as 2026年12月16日09:30:00.
    item.date = 20261216;
    item.number = 93000;
    InfoDayGroup group;
    group.items.Add(&item);
    CPtrArray groups;
    groups.Add(&group);
    auto* browser = static_cast<CDlgZqInfoDataBrowse*>(ShowInfoDataBrowse(
        main, "%s特色资讯路径", nullptr, nullptr, &groups, nullptr, "资讯", "巨潮资讯", "", "", FavoriteList{}, 0, 0));
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->GetToolBar(), nullptr);
    // The tool bar's button, as a click on it sends it.
    ::SendMessageA(browser->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kInfoAddFavorite, BN_CLICKED),
                   reinterpret_cast<LPARAM>(browser->GetToolBar()->GetSafeHwnd()));
    // Exactly one message is expected, so a second box or an error text would fail here too.
    EXPECT_EQ(g_said, std::vector<std::string>{"成功加入资讯收藏夹!"});
    // Closed before the menu command, so the pop-up found afterwards is a new one and its row
    // cannot be left over from this list.
    browser->DestroyWindow();
    main->SendMessage(WM_COMMAND, 28510, 0);
    browser = GetInfoBrowsePopup();
    ASSERT_NE(browser, nullptr) << std::string(GetRecentFavoritesFile());
    char title[64] = "";
    ::GetWindowTextA(browser->GetSafeHwnd(), title, sizeof(title));
    EXPECT_STREQ(title, "最近收藏");
    ASSERT_EQ(browser->GetList().GetItemCount(), 1);
    EXPECT_EQ(std::string(browser->GetList().GetItemText(0, 0)), "2026年12月16日09:30:00   演示公告");
    browser->DestroyWindow();
    frame->DestroyWindow();
    // The hook stays in place until the windows are gone, so a box raised while they close would
    // still be caught.
    SetToolMessageBox(previous);
    ConnectDialogueWindows(false);
}

}  // namespace
