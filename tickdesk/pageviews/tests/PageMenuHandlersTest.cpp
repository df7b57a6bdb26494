// The page's remaining menu commands: the minute pane's lower figure and the tick-chart
// refusal, the index charts' hand-over, 29036, the right-hand panels and the update handlers.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/pageviews/ChartMenuFill.h"
#include "tickdesk/pageviews/ContextMenuItems.h"
#include "tickdesk/pageviews/PageChartCommands.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageMenuCommands.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// A pane whose replies the test sets. OnPaneCommand returns answer for the one code in answered
// and 0 for the rest, so a handler asking with another code gets a refusal. Each code asked is
// kept in queries.
class LowerPane : public CCutBase {
public:
    void SetLowerFigure(int kind) override { lower = kind; }
    int OnContextMenuAt(UINT, int, int) override { return claims; }
    int OnPaneCommand(int code, int a, int) override
    {
        queries.push_back(code);
        return code == answered ? answer : 0;
    }
    // An empty text is reported as null, and otherwise the caller gets a pointer into this pane,
    // valid only while the pane lives.
    CString* GetBackMenuText(LPARAM) override { return backText.IsEmpty() ? nullptr : &backText; }
    int lower = 0;
    int answered = -1;
    int answer = 0;
    std::vector<int> queries;
    CString backText;
    int claims = 0;
};

// Finds no page and opens nothing, so the only visible effect a chart command can have through it
// is a recorded message.
class MessageFrames : public ChartCommandFrames {
public:
    ChartCommandPage* FindChartFramePage(ChartCommandPage&) override { return nullptr; }
    ChartCommandPage* ActiveFramePageOf(ChartCommandPage&) override { return nullptr; }
    ChartCommandPage* FindPageForStock(const StockKey&, UINT) override { return nullptr; }
    BOOL OpenPageByName(ChartCommandPage&, LPCSTR, const StockKey*) override { return FALSE; }
    void SavePageFile(ChartCommandPage&, LPCSTR) override {}
    void ChooseStock(ChartCommandPage*) override {}
    void ShowMessage(LPCSTR text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// A page frame that records the commands it receives and the settings page it is asked for.
class RecordingFrame : public CFrameWnd, public PageFrameHost {
public:
    explicit RecordingFrame(LPCSTR title) { Create(NULL, title, WS_POPUP, CRect(0, 0, 400, 300)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    void ShowSettingsSheetAt(int page) override { settingsPages.push_back(page); }
    // The command is noted first and then passed on, so recording does not change how the frame
    // handles it. The id is the low word of wParam.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override {}
    std::vector<UINT> commands;
    std::vector<int> settingsPages;
};
// These let the capture-free finder lambdas see frames local to a test, and let a test change the
// answer without registering a new finder.
RecordingFrame* g_active = nullptr;
RecordingFrame* g_chart = nullptr;

// Notes commands before the normal page handling runs, so a command sent on from another page
// shows up here whether or not this page acts on it.
class RecordingPage : public CViewCutPage {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
};

// The -1 defaults mark a call that never came, so a test can tell an untouched item from one that
// was disabled or unchecked.
class TestCmdUI : public CCmdUI {
public:
    explicit TestCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    void SetText(LPCSTR value) override { text = value; }
    int enabled = -1;
    int checked = -1;
    std::string text;
};

// One page inside its own frame, built afresh for each test. The frame is constructed before the
// body runs because the page needs it as parent window.
struct PageWorld {
    PageWorld() : frame("page menu handlers")
    {
        page = new RecordingPage;
        EXPECT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 0xE900, nullptr));
    }
    ~PageWorld()
    {
        // Panes are mostly locals declared after the world, so they are already gone when this
        // runs. The pointers are only overwritten, never followed, and this must happen before
        // DestroyWindow so that the page's teardown finds no pane.
        page->activePane = nullptr;
        for (CCutBase*& slot : page->ownPanes)
            slot = nullptr;
        frame.DestroyWindow();
    }
    RecordingFrame frame;
    RecordingPage* page;
};

TEST(PageMenuHandlersTest, LowerFigureCommandsSwitchOnlyTheMinutePaneAndRefuseTheTickChart)
{
    PageWorld world;
    MessageFrames frames;
    SetChartCommandFrames(&frames);
    LowerPane trend;
    // The pane is entered both as the page's trend pane and as the current one, because the
    // command acts only when the current pane is one of the page's minute panes.
    world.page->ownPanes[kPaneTrend] = &trend;
    world.page->activePane = &trend;
    // Each command must set the pane's lower figure and also the low byte of the open request's
    // subType. 28403 comes last so that 48 is the value in place when the tick chart is tried.
    const struct {
        UINT id;
        int kind;
    } kCases[] = {{28404, 50}, {28405, 49}, {28406, 51}, {28403, 48}};
    for (const auto& c : kCases) {
        world.page->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(trend.lower, c.kind) << c.id;
        EXPECT_EQ(world.page->GetOpenRequest()->subType & 0xFF, static_cast<uint32_t>(c.kind)) << c.id;
    }
    // With this style set, 28404 would change 48 to 50 if it were not refused, so an unchanged 48
    // together with the message proves the refusal.
    trend.AddStyle(kTrendTickChart);
    world.page->SendMessage(WM_COMMAND, 28404, 0);
    EXPECT_EQ(trend.lower, 48) << "the tick chart keeps its lower figure";
    EXPECT_EQ(frames.messages, std::vector<std::string>{kTickChartNoSwitch});

    LowerPane other;  // a current pane that is none of the page's minute panes
    world.page->activePane = &other;
    world.page->SendMessage(WM_COMMAND, 28405, 0);
    EXPECT_EQ(other.lower, 0);
    // Still one message: a foreign pane is passed over silently, unlike the tick chart.
    EXPECT_EQ(frames.messages.size(), 1u);
    // The registered object is a local of this test, so it is unregistered before it goes out of
    // scope.
    SetChartCommandFrames(nullptr);
}

TEST(PageMenuHandlersTest, IndexCommandsGoOnceToTheDefaultChartFrame)
{
    PageWorld world;
    RecordingFrame chart("default chart frame");
    g_active = &world.frame;
    g_chart = &chart;
    SetActivePageFrameFinder([]() -> CFrameWnd* { return g_active; });
    // Only type -1, the default chart frame, is answered, so a request for another type finds
    // nothing.
    SetPageFrameOfTypeFinder([](int type) -> CFrameWnd* { return type == -1 ? g_chart : nullptr; });
    const int before = world.page->GetOpenRequest()->openType;
    world.page->SendMessage(WM_COMMAND, 28469, 0);
    EXPECT_EQ(chart.commands, std::vector<UINT>{28469}) << "a page outside a split view hands the command on";
    EXPECT_EQ(world.page->GetOpenRequest()->openType, before);
    // The chart frame is the active one: this page handles it (28484 is nothing).
    g_chart = &world.frame;
    // Emptied so that the next check sees only what 28484 causes. If the page handed it on, it
    // would arrive at this same frame.
    world.frame.commands.clear();
    world.page->SendMessage(WM_COMMAND, 28484, 0);
    EXPECT_TRUE(world.frame.commands.empty());
    EXPECT_EQ(world.page->GetOpenRequest()->openType, before);
    SetPageFrameOfTypeFinder(nullptr);
    SetActivePageFrameFinder(nullptr);
    chart.DestroyWindow();
}

TEST(PageMenuHandlersTest, IndicatorSettingsOpenTheFramesSheetAtItsPage)
{
    PageWorld world;
    g_active = &world.frame;
    // The settings sheet is opened through the active frame, not the page's parent, which is why
    // removing the finder below stops it although the parent is still there.
    SetActivePageFrameFinder([]() -> CFrameWnd* { return g_active; });
    LowerPane pane;
    world.page->activePane = &pane;
    world.page->SendMessage(WM_COMMAND, kCmdCommonIndicatorSettings, 0);
    EXPECT_EQ(world.frame.settingsPages, std::vector<int>{30849});
    SetActivePageFrameFinder(nullptr);
    world.page->SendMessage(WM_COMMAND, kCmdCommonIndicatorSettings, 0);
    EXPECT_EQ(world.frame.settingsPages.size(), 1u) << "no active frame: nothing";
}

TEST(PageMenuHandlersTest, PanelCommandsGoToTheMasterAndCostEndsOnTheRight)
{
    PageWorld world;
    auto* master = new RecordingPage;
    ASSERT_TRUE(master->Create(NULL, NULL, WS_CHILD, CRect(0, 0, 10, 10), &world.frame, 0xE901, nullptr));
    // The page created above becomes the master only through this pointer. Both pages are children
    // of the same frame and differ in their child window ids.
    world.page->ownerPage = master;
    world.page->SendMessage(WM_COMMAND, 40002, 0);
    EXPECT_EQ(master->commands, std::vector<UINT>{40002});
    // A reference into data shared by the whole process, so the test sets the bits directly and
    // must put the old value back at the end.
    uint32_t& flags = GetPublicData()->m_displayFlags[0];
    const uint32_t saved = flags;
    // 0x200000 is the cost on the K-line. The command adds 0x400000 and keeps the first bit:
    // 0x200000 | 0x400000 = 0x600000.
    flags = 0x200000;
    world.page->SendMessage(WM_COMMAND, kCmdCostDistribution, 0);
    EXPECT_EQ(flags, 0x600000u);
    EXPECT_EQ(master->commands.size(), 1u) << "with the cost on the K-line the master is not asked";
    flags = 0;
    // Starting from 0 the same command does go to the master, where it is recorded as 40008, and
    // the flags end at 0x400000.
    world.page->SendMessage(WM_COMMAND, kCmdCostDistribution, 0);
    EXPECT_EQ(flags, 0x400000u);
    EXPECT_EQ(master->commands, (std::vector<UINT>{40002, 40008}));
    // The world's destructor does not reset ownerPage, so it is cleared here, which also sets up
    // the case without a master.
    world.page->ownerPage = nullptr;
    flags = 0;
    world.page->SendMessage(WM_COMMAND, kCmdCostDistribution, 0);
    EXPECT_EQ(flags, 0x400000u) << "without a master the flag still ends set";
    flags = saved;
}

// Searches upward from 0 to 1023 and returns the lowest open type that maps to the kind, or -1 if
// none does.
int OpenTypeOfKind(int kind)
{
    for (int t = 0; t < 1024; ++t)
        if (PaneKindOfOpenType(t) == kind)
            return t;
    return -1;
}

TEST(PageMenuHandlersTest, ChartObjectUpdatesFollowThePaneKindAndAnswers)
{
    PageWorld world;
    TestCmdUI none(28716);
    none.DoUpdate(world.page, FALSE);
    EXPECT_EQ(none.enabled, -1) << "no current pane: left alone";

    LowerPane pane;
    // The pane says 1 to query 1 only, which the handlers take as "indicator shown". Changing
    // answer to -1 further down means hidden.
    pane.answered = 1;
    pane.answer = 1;
    world.page->activePane = &pane;
    struct Case {
        int kind;
        UINT id;
        int enabled;
        int checked;
        const char* text;
    };
    // The expected -1 means the handler must not make that call. 28716 is enabled for kind 4 but
    // not for kind 2, and 28751 gets its text for kind 4 while kind 8 disables it with no text.
    // 28731 is disabled here with a plain pane and enabled below once the pane is a
    // CCutTechAnalysis.
    const Case kCases[] = {
        {4, 28716, 1, -1, ""},  {2, 28716, 0, -1, ""},       {4, 28751, 1, -1, "隐藏指标"},
        {4, 28750, 0, -1, ""},  {8, 28751, 0, -1, ""},       {4, 28731, 0, -1, ""},
        {4, 28748, -1, 0, ""},  {4, 28720, -1, -1, ""},
    };
    // A new TestCmdUI for each row keeps one row's results from passing as the next one's.
    for (const Case& c : kCases) {
        world.page->SetPaneKind(c.kind);
        TestCmdUI ui(c.id);
        ui.DoUpdate(world.page, FALSE);
        EXPECT_EQ(ui.enabled, c.enabled) << c.kind << " " << c.id;
        EXPECT_EQ(ui.checked, c.checked) << c.kind << " " << c.id;
        EXPECT_EQ(ui.text, c.text) << c.kind << " " << c.id;
    }
    // The caption offers the opposite of the present state: 隐藏指标 while shown, 显示指标 while hidden.
    pane.answer = -1;  // the indicator is hidden
    world.page->SetPaneKind(3);
    TestCmdUI shown(28751);
    shown.DoUpdate(world.page, FALSE);
    EXPECT_EQ(shown.text, "显示指标");

    // The technical-analysis pane: the bar merge radio and the backward adjustment.
    auto* tech = new CCutTechAnalysis;
    // The mode holds the command id itself, so the radio mark falls on the item whose id equals
    // it: 28749 is checked and 28748 is not.
    tech->barMergeMode = 28749;
    world.page->activePane = tech;
    world.page->SetPaneKind(4);
    for (UINT id : {28748u, 28749u}) {
        TestCmdUI ui(id);
        ui.DoUpdate(world.page, FALSE);
        EXPECT_EQ(ui.checked, id == 28749 ? 1 : 0) << id;
    }
    TestCmdUI joined(28731);
    joined.DoUpdate(world.page, FALSE);
    EXPECT_EQ(joined.enabled, 1);
    // From here the pane is also the page's K-line pane, and the update function is called
    // directly instead of through DoUpdate.
    world.page->ownPanes[kPaneKLine] = tech;
    uint32_t& flags = GetPublicData()->m_displayFlags[0];
    const uint32_t saved = flags;
    // Bit 0x80000 is the backward adjustment that 30136 shows as checked. It is added with |= so
    // the other display flags keep their values.
    flags |= 0x80000;
    TestCmdUI backward(30136);
    UpdateChartObjectCommand(world.page, &backward);
    EXPECT_EQ(backward.checked, 1);
    TestCmdUI candle(28724);
    UpdateChartObjectCommand(world.page, &candle);
    EXPECT_EQ(candle.checked, 0) << "no K-line figure: no mark";
    flags = saved;
    // Both references to the pane are dropped before the delete, since the page would otherwise
    // hold a freed pointer in two places.
    world.page->activePane = nullptr;
    world.page->ownPanes[kPaneKLine] = nullptr;
    delete tech;
    EXPECT_GE(OpenTypeOfKind(4), 0);
}

// The cost item is enabled only when three things hold: there is a current pane, it is one of the
// page's own panes, and it answers query 6 with non-zero. The steps below add one condition at a
// time and then take the last away.
TEST(PageMenuHandlersTest, CostAndAlwaysEnabledUpdates)
{
    PageWorld world;
    TestCmdUI always(1234);
    UpdateAlwaysEnabled(&always);
    EXPECT_EQ(always.enabled, 1);
    TestCmdUI noPane(1);
    UpdateCostCommand(world.page, &noPane);
    EXPECT_EQ(noPane.enabled, 0);
    LowerPane pane;
    pane.answered = 6;
    pane.answer = 1;
    world.page->activePane = &pane;
    TestCmdUI loose(1);
    UpdateCostCommand(world.page, &loose);
    EXPECT_EQ(loose.enabled, 0) << "a pane that is none of the page's chart panes";
    world.page->ownPanes[kPaneKLine] = &pane;
    TestCmdUI own(1);
    UpdateCostCommand(world.page, &own);
    EXPECT_EQ(own.enabled, 1);
    // Same pane and slot as before, so only the pane's answer can have turned the item off.
    pane.answer = 0;
    TestCmdUI refused(1);
    UpdateCostCommand(world.page, &refused);
    EXPECT_EQ(refused.enabled, 0);
}

TEST(PageMenuHandlersTest, BackItemTakesThePanesText)
{
    PageWorld world;
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, kCmdBack, "返回");
    LowerPane pane;
    pane.backText = "取消放大(&B)";
    world.page->activePane = &pane;
    // The item is found by command id and its caption replaced with the pane's text, accelerator
    // mark included.
    FillIndicatorSubMenus(menu, world.page);
    char text[64] = {};
    ::GetMenuStringA(menu, kCmdBack, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ(text, "取消放大(&B)");
    // An empty text makes the pane return null. The caption is set back to 返回 first, so finding it
    // afterwards shows that the fill left it alone.
    pane.backText.Empty();
    ::ModifyMenuA(menu, kCmdBack, MF_BYCOMMAND | MF_STRING, kCmdBack, "返回");
    FillIndicatorSubMenus(menu, world.page);
    ::GetMenuStringA(menu, kCmdBack, text, sizeof(text), MF_BYCOMMAND);
    EXPECT_STREQ(text, "返回") << "a pane without a text leaves the item";
    EXPECT_TRUE(ShownMaFormula(world.page).IsEmpty()) << "no technical-analysis pane";
    ::DestroyMenu(menu);
}

// Joins the records as text:command/group with single spaces, so one string comparison checks
// content, order and count. The first item, for example, gives 成交明细:28402/0.
std::string DescribeItems(const MenuListRecord* records, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i > 0 ? " " : "") + std::string(records[i].text) + ":" + std::to_string(records[i].commandId) + "/" +
               std::to_string(records[i].group);
    return out;
}

TEST(PageMenuHandlersTest, ContextMenuItemsOfThePaneKindAndNoneWhenThePaneTakesTheClick)
{
    PageWorld world;
    world.page->SetPaneKind(3);
    // Starts at -1, a value no valid call leaves, and the null results below must write 0 into it
    // as well.
    int count = -1;
    const MenuListRecord* records = world.page->GetContextMenuItems(CPoint(10, 10), &count);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(DescribeItems(records, count), "成交明细:28402/0 分价表:28407/0 加入到板块:-1/-1 新建板块...:26258/3");
    world.page->SetPaneKind(15);
    EXPECT_EQ(world.page->GetContextMenuItems(CPoint(10, 10), &count), nullptr) << "no item menu for the kind";
    EXPECT_EQ(count, 0);
    LowerPane pane;
    pane.claims = 1;
    world.page->activePane = &pane;
    // Back to kind 3, which gave four items above, so the null can only come from the pane
    // claiming the click.
    world.page->SetPaneKind(3);
    EXPECT_EQ(world.page->GetContextMenuItems(CPoint(10, 10), &count), nullptr) << "the pane took the click";
    EXPECT_EQ(count, 0);
}

}  // namespace

// A pane that records the commands it is given.
class CommandPane : public CCutBase {
public:
    int OnCommand(UINT id, LPARAM) override
    {
        commands.push_back(id);
        return 1;
    }
    std::vector<UINT> commands;
};

// An active frame that hands its stock to a chart page it names (null: no chart frame).
class HandingFrame : public RecordingFrame {
public:
    HandingFrame() : RecordingFrame("handing frame") {}
    // Counts each request and returns whatever chartPage holds, so a test can switch between
    // having a chart frame and having none.
    CViewCutPage* HandStockToDefaultChartPage() override
    {
        ++handOvers;
        return chartPage;
    }
    CViewCutPage* chartPage = nullptr;
    int handOvers = 0;
};
HandingFrame* g_handing = nullptr;

TEST(PageMenuHandlersTest, CommonIndicatorsGoToThePaneOfTheChartShowingTheActiveFramesStock)
{
    PageWorld world;
    PageWorld chartWorld;
    HandingFrame active;
    g_handing = &active;
    SetActivePageFrameFinder([]() -> CFrameWnd* { return g_handing; });
    // One pane per page, so the list that grows shows which page's pane received the command.
    CommandPane own, chart;
    world.page->activePane = &own;
    chartWorld.page->activePane = &chart;

    active.chartPage = chartWorld.page;
    world.page->SendMessage(WM_COMMAND, 29037, 0);
    world.page->SendMessage(WM_COMMAND, 29066, 0);
    EXPECT_EQ(chart.commands, (std::vector<UINT>{29037, 29066})) << "the chart frame's current pane";
    EXPECT_TRUE(own.commands.empty());
    // The hand-over acts on the frame, so asking twice for one command would show here as more
    // than 2.
    EXPECT_EQ(active.handOvers, 2) << "handed over once per command";

    active.chartPage = nullptr;  // no default chart frame: the page's own pane
    world.page->SendMessage(WM_COMMAND, 29040, 0);
    EXPECT_EQ(own.commands, std::vector<UINT>{29040});
    // The chart pane is still current on its own page, yet its count stays at 2 because that page
    // is no longer returned.
    EXPECT_EQ(chart.commands.size(), 2u);

    // A different way to the same fallback: here no frame is found at all, while before the frame
    // was found but named no page.
    SetActivePageFrameFinder(nullptr);  // no active frame: the page's own pane still
    world.page->SendMessage(WM_COMMAND, 29041, 0);
    EXPECT_EQ(own.commands, (std::vector<UINT>{29040, 29041}));
    g_handing = nullptr;
    active.DestroyWindow();
}
