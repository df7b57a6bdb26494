// The information tab bar (4097) of a real main frame: the page frame's 30085 makes it over
// the active page's stock with its fixed and configured tabs, on its 信息地雷 tab, and leaves
// the focus where it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockKey.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/tests/FixtureMarketsScope.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/info/ViewInfo.h"
#include "tickdesk/info/ZqIEView.h"
#include "tickdesk/pages/ZqTabManagerView.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/shell/DialogBarBaseEx.h"
#include "tickdesk/shell/DockBars.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/ShellDialogueWindows.h"
#include "tickdesk/shell/Tickdesk.h"
#include "tickdesk/shell/VelSplitViewInfo.h"

namespace {

class CPlainPageFrame : public CZqChildFrame {
public:
    void PostNcDestroy() override {}  // the test owns it
};

class CPlainPage : public CViewCutPage {
public:
    void PostNcDestroy() override {}
};

std::vector<std::pair<std::string, std::string>> g_tips;
void RecordTip(LPCSTR caption, LPCSTR text) { g_tips.emplace_back(caption, text); }

StockKey Key600000()
{
    StockKey key = {};
    key.type = 0x1101;
    key.SetCode("600000");
    return key;
}

class InfoTabBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        SetProgramClosing(false);
        GetPublicData()->LoadDefaults();
        GetPublicData()->FindOptionByKey(kOptionConfirmExit)->value = "0";
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        std::free(const_cast<LPSTR>(app->m_pszProfileName));
        profile = folder.File("Peltomark.ini");
        app->m_pszProfileName = ::_strdup(profile.c_str());
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app->m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 800, 600);
        InstallInfoTabBar();
        ConnectDialogueWindows(true);

        page = new CPlainPageFrame;
        ASSERT_TRUE(page->Create(nullptr, "stub", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                 frame));
        frame->MDIActivate(page);
        ASSERT_EQ(GetActiveChildFrame(), page);
        ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), page, AFX_IDW_PANE_FIRST,
                                nullptr));
        view.GetOpenRequest()->stock = Key600000();
        page->SetMainCutPage(&view, FALSE);
        page->SetActiveView(&view, FALSE);
    }
    void TearDown() override
    {
        ConnectDialogueWindows(false);
        if (page != nullptr && page->m_hWnd != NULL)
            page->DestroyWindow();
        delete page;
        if (frame != nullptr && frame->m_hWnd != NULL)
            frame->DestroyWindow();
        app->m_pMainWnd = nullptr;
        delete app;
        SetModuleFolder("");
    }

    CDialogBarBaseEx* Bar() { return dynamic_cast<CDialogBarBaseEx*>(LookupControlBar(&frame->GetBarMap(), kBarKitBottom)); }
    std::vector<std::string> Captions(CVelSplitViewInfo* split)
    {
        std::vector<std::string> out;
        CVelCoolTab* strip = split->GetCoolTab();
        for (int i = 0; strip != nullptr && i < strip->GetItemCount(); ++i)
            out.emplace_back(strip->GetItemPtr(i)->text.GetString());
        return out;
    }
    ChartOpenRequest RequestOf(CVelSplitViewInfo* split, int i)
    {
        auto* tab = dynamic_cast<CViewCutPage*>(split->GetTabView(i));
        return tab != nullptr ? *tab->GetOpenRequest() : ChartOpenRequest{};
    }

    FixtureMarketsScope markets;
    MarketTempFolder folder;
    std::string profile;
    CTickdeskApp* app = nullptr;
    CMainFrame* frame = nullptr;
    CPlainPageFrame* page = nullptr;
    CPlainPage view;
};

// The focus kept where it was, as far as the shared display lets this thread tell: a window
// another test program activates meanwhile leaves no focus here at all, while a bar that took
// it would hold it.
bool FocusStayedOn(HWND focus)
{
    const HWND now = ::GetFocus();
    if (now == focus)
        return true;
    DWORD foreground = 0;
    ::GetWindowThreadProcessId(::GetForegroundWindow(), &foreground);
    return now == NULL && foreground != ::GetCurrentProcessId();
}

}  // namespace

// 30085 of the page frame makes the bar with 信息地雷, 分类资料 and the InfoTabPage entries
// whose second field is 3, each opened on the active page's stock, and keeps the focus.
TEST_F(InfoTabBarTest, CommandOpensTheBarOverTheActivePagesStock)
{
    ::WritePrivateProfileStringA("InfoTabPage", "a", "新闻;3", profile.c_str());
    ::WritePrivateProfileStringA("InfoTabPage", "b", "名;2;x", profile.c_str());
    ::WritePrivateProfileStringA("InfoTabPage", "c", "公告;3;x", profile.c_str());
    ::WritePrivateProfileStringA("InfoTabPage", "d", "单", profile.c_str());
    view.SetFocus();
    const HWND focus = ::GetFocus();
    ASSERT_EQ(focus, view.GetSafeHwnd());
    ASSERT_EQ(Bar(), nullptr);

    page->SendMessage(WM_COMMAND, kInfoMinePageId, 0);
    CDialogBarBaseEx* bar = Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(FocusStayedOn(focus)) << "the bar's pages never take the focus: " << ::GetFocus();
    CVelSplitViewInfo* split = bar->GetSplitView();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetParentBar(), bar);
    EXPECT_EQ(split->GetLinkedPage(), &view);
    EXPECT_EQ(Captions(split), (std::vector<std::string>{"信息地雷", "分类资料", "新闻", "公告"}));
    EXPECT_EQ(split->GetCurrentIndex(), 0);
    const uint32_t subTypes[] = {101, 96, 28490, 28490};
    for (int i = 0; i < 4; ++i) {
        const ChartOpenRequest request = RequestOf(split, i);
        EXPECT_EQ(request.openType, 80) << i;
        EXPECT_EQ(request.subType, subTypes[i]) << i;
        EXPECT_TRUE(request.stock == Key600000()) << i;
        EXPECT_NE(dynamic_cast<CViewInfo*>(split->GetTabView(i)), nullptr) << i;
    }
    EXPECT_EQ(dynamic_cast<CViewInfo*>(split->GetTabView(2))->GetPageAddress(), CString(""));
    EXPECT_EQ(dynamic_cast<CViewInfo*>(split->GetTabView(3))->GetPageAddress(), CString("x"));
    // The split view lies over the bar's client area less the pixel towards the pages.
    CRect client, inside;
    bar->GetClientRect(&client);
    split->GetWindowRect(&inside);
    bar->ScreenToClient(&inside);
    EXPECT_EQ(inside, CRect(client.left, client.top + 1, client.right, client.bottom));

    // Another tab made current by the strip shows the page's stock again; 30085 to the main
    // frame (a chart's Shift+Enter) goes back to 信息地雷 on the same bar.
    CVelCoolTab* strip = split->GetCoolTab();
    ASSERT_NE(strip, nullptr);
    const TabNotify select{-1, strip};
    EXPECT_EQ(split->OnTabNotify(1, &select), 1);
    EXPECT_EQ(split->GetCurrentIndex(), 1);
    ASSERT_NE(split->GetShownKey(), nullptr);
    EXPECT_TRUE(*split->GetShownKey() == Key600000());
    EXPECT_EQ(split->OnTabNotify(static_cast<WPARAM>(-1), &select), 0) << "no tab";
    EXPECT_EQ(split->OnTabNotify(9, &select), 0) << "no such tab";
    view.SetFocus();
    frame->SendMessage(WM_COMMAND, kInfoMinePageId, 0);  // the main frame passes it to the page frame
    EXPECT_EQ(Bar(), bar);
    EXPECT_EQ(split->GetCurrentIndex(), 0);
    EXPECT_TRUE(FocusStayedOn(focus)) << ::GetFocus();
    // The strip's buttons: the tab list and the bar menu.
    EXPECT_TRUE(strip->HasTabKey(kTabKeyList));
    EXPECT_TRUE(strip->HasTabKey(kInfoTabBarMenuKey));
    EXPECT_EQ(strip->GetTabStyle() & kInfoTabStripStyle, kInfoTabStripStyle);

    // Without a section the next bar has the two fixed tabs only.
    RemoveDockBar(&frame->GetBarMap(), kBarKitBottom, TRUE);
    ::WritePrivateProfileStringA("InfoTabPage", nullptr, nullptr, profile.c_str());
    page->SendMessage(WM_COMMAND, kInfoMinePageId, 0);
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Captions(Bar()->GetSplitView()), (std::vector<std::string>{"信息地雷", "分类资料"}));
    RemoveDockBar(&frame->GetBarMap(), kBarKitBottom, TRUE);
}

// A linked page that went is forgotten: a tab change shows the tab's own stock without it.
TEST_F(InfoTabBarTest, ALinkedPageThatWentIsNotTouched)
{
    ASSERT_NE(OpenInfoTabBar(&frame->GetBarMap(), frame), nullptr);
    CVelSplitViewInfo* split = Bar()->GetSplitView();
    ASSERT_EQ(split->GetLinkedPage(), &view);
    view.DestroyWindow();
    EXPECT_EQ(split->GetLinkedPage(), nullptr);
    const TabNotify select{-1, split->GetCoolTab()};
    EXPECT_EQ(split->OnTabNotify(1, &select), 1);
    ASSERT_NE(split->GetShownKey(), nullptr);
    EXPECT_TRUE(*split->GetShownKey() == Key600000());
    RemoveDockBar(&frame->GetBarMap(), kBarKitBottom, TRUE);
}

// The edge rectangles: the corner square, and the one pixel towards the frame's client area
// for each docking side.
TEST_F(InfoTabBarTest, EdgesFollowTheDockingSide)
{
    CDialogBarBaseEx* bar = OpenInfoTabBar(&frame->GetBarMap(), frame);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetDefaultSize(), CSize(200, 200));
    const CRect rc(0, 0, 100, 50);
    EXPECT_EQ(bar->GetEdgeRect(rc, 10, kEdgeCorner), CRect(90, 0, 100, 10));
    EXPECT_EQ(bar->GetEdgeRect(rc, 10, 7), rc) << "other modes leave it";
    const std::pair<UINT, CRect> sides[] = {
        {kBarDockLeft, CRect(0, 0, 99, 50)},
        {kBarDockTop, CRect(0, 0, 100, 49)},
        {kBarDockRight, CRect(1, 0, 100, 50)},
        {kBarDockBottom, CRect(0, 1, 100, 50)},
    };
    for (const auto& [command, expected] : sides) {
        bar->OnBarCommand(command);
        EXPECT_EQ(bar->GetEdgeRect(rc, 0, kEdgeContent), expected) << command;
    }
    RemoveDockBar(&frame->GetBarMap(), kBarKitBottom, TRUE);
}

// A hovered browser tab whose caption was cut short ("...") shows its page's full title
// under "提示"; a whole caption shows nothing.
TEST_F(InfoTabBarTest, ShortenedBrowserTabShowsItsTitle)
{
    InstallBrowserTabTitles();
    SetTabTipSink(&RecordTip);
    g_tips.clear();
    CDialogBarBaseEx* bar = OpenInfoTabBar(&frame->GetBarMap(), frame);
    ASSERT_NE(bar, nullptr);
    CVelSplitViewInfo* split = bar->GetSplitView();
    auto* browser = dynamic_cast<CZqIEView*>(split->CreateTabView(RUNTIME_CLASS(CZqIEView)));
    ASSERT_NE(browser, nullptr);
    browser->m_strTitle = "新闻标题全文";
    split->AddTab("新闻...", browser, -1, FALSE, 11, nullptr);
    CVelCoolTab* strip = split->GetCoolTab();
    const int at = strip->FindItemByData(browser);
    ASSERT_GE(at, 0);
    const TabNotify hover{-6, strip};
    EXPECT_EQ(split->OnTabNotify(reinterpret_cast<WPARAM>(strip->GetItemPtr(at)), &hover), 1);
    ASSERT_EQ(g_tips.size(), 1u);
    EXPECT_EQ(g_tips[0], std::make_pair(std::string("提示"), std::string("新闻标题全文")));
    EXPECT_EQ(split->OnTabNotify(reinterpret_cast<WPARAM>(strip->GetItemPtr(0)), &hover), 0);
    EXPECT_EQ(g_tips.size(), 1u);
    SetTabTipSink(nullptr);
    RemoveDockBar(&frame->GetBarMap(), kBarKitBottom, TRUE);
}
