// The page's context-menu commands: favourite groups and MA groups to the active frame, chart
// commands to the current pane, and the trade-detail update.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/FavouriteGroups.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageMenuCommands.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// Takes the part of the active page frame and keeps one text line per accepted drag message: the
// number in wParam, plus the group name when the kind is kDragFavouriteGroup. Only that kind has
// lParam read as a string, so other kinds must not be dereferenced here.
class DragFrame : public CFrameWnd {
public:
    DragFrame() { Create(NULL, "menu commands", WS_POPUP, CRect(0, 0, 300, 200)); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == GetRegisteredMessageId(kMsgCompileDragData) && AcceptRegisteredMessage(m_hWnd, message, wParam, lParam)) {
            heard.push_back(std::to_string(wParam) +
                            (wParam == kDragFavouriteGroup ? " " + std::string(reinterpret_cast<LPCSTR>(lParam)) : ""));
            return 1;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override {}
    std::vector<std::string> heard;
};
// The finder lambda captures nothing, so it reaches the test's local frame through this pointer.
DragFrame* g_dragFrame = nullptr;

class CommandPane : public CCutBase {
public:
    int OnCommand(UINT id, LPARAM) override
    {
        commands.push_back(id);
        return 1;
    }
    std::vector<UINT> commands;
};

class TestCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    // Stays -1 until Enable is called, which tells "left alone" from disabled (0) and enabled (1).
    int enabled = -1;
};

TEST(PageMenuCommandsTest, FavouriteAndMaGroupsGoToTheActiveFrame)
{
    MarketTempFolder folder;
    const CString oldSettings = GetSettingsFilePath();
    SetSettingsFilePath((folder.Path() + "Peltomark.ini").c_str());
    DragFrame frame;
    g_dragFrame = &frame;
    SetActivePageFrameFinder([]() -> CFrameWnd* { return g_dragFrame; });
    ASSERT_TRUE(WriteFavouriteEntry("缺省", "VOL;MACD"));
    ASSERT_TRUE(WriteFavouriteEntry("短线", "KDJ"));
    // Groups are numbered from 29068 in the order written: 29068 is 缺省, 29069 is 短线, and 29070
    // would be a third that does not exist. 29067 lies just below the range.
    EXPECT_EQ(RunFavouriteGroupCommand(29069), 1);
    EXPECT_EQ(RunFavouriteGroupCommand(29067), 0) << "the settings item applies nothing";
    EXPECT_EQ(RunFavouriteGroupCommand(29070), 0) << "no third group";
    EXPECT_EQ(RunMaGroupCommand(29454), 0) << "无均线";
    EXPECT_EQ(RunMaGroupCommand(29443), 0) << "no MA formula: nothing sent";
    // The exact comparison also proves that the calls returning 0 sent no drag message.
    EXPECT_EQ(frame.heard, std::vector<std::string>{"4102 短线"});
    // The finder must go before the frame is destroyed, or it would keep returning a dead window.
    SetActivePageFrameFinder(nullptr);
    EXPECT_EQ(RunFavouriteGroupCommand(29068), 0) << "without an active frame";
    frame.DestroyWindow();
    SetSettingsFilePath(oldSettings);
}

TEST(PageMenuCommandsTest, ChartCommandsReachThePaneAndTradeDetailsAreOffOnType144)
{
    CFrameWnd frame;
    frame.Create(NULL, "pane commands", WS_POPUP, CRect(0, 0, 300, 200));
    auto* page = new CViewCutPage;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 0xE900, nullptr));
    page->SendMessage(WM_COMMAND, 30252, 0);  // no pane: nothing
    auto* pane = new CommandPane;
    page->activePane = pane;
    for (UINT id : {30252u, 28413u, 28751u, 29040u})
        page->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(pane->commands, (std::vector<UINT>{30252, 28413, 28751, 29040}));

    ChartOpenRequest request;
    request.openType = 144;
    page->SetOpenRequest(request);
    // DoUpdate with FALSE does not disable a command that lacks a handler, so a 0 comes from a
    // handler calling Enable, and 28403 staying at -1 means nobody touched it.
    for (UINT id : {28402u, 28407u, 28403u}) {
        TestCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(page, FALSE);
        EXPECT_EQ(ui.enabled, id == 28403 ? -1 : 0) << id;
    }
    // For type 96 the item is not switched on but left alone, hence -1 and not 1.
    request.openType = 96;
    page->SetOpenRequest(request);
    TestCmdUI ui;
    ui.m_nID = 28402;
    ui.DoUpdate(page, FALSE);
    EXPECT_EQ(ui.enabled, -1);
    // The pane belongs to the test, so the page lets go of it before the windows are destroyed and
    // the pane is deleted.
    page->activePane = nullptr;
    frame.DestroyWindow();
    delete pane;
}

}  // namespace
