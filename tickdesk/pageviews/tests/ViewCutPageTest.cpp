// The page view: pane kinds, return and settings commands, ShowStock's open types, the wheel,
// clicks in table mode, the paging timer's option, drag data, Escape and its key slot, the
// page lists a destroyed page leaves and the worker it waits for.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include "chartlib/panes/ChartDragRecord.h"
#include <atomic>
#include <memory>
#include <thread>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/SplitterWnd.h"
#include "shared/skin/VelMenuTracking.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ZqBaseView.h"

// The finance chart's page class, as the page templates name it.
class CZqGraphicFinanceView : public CViewCutPage {
    DECLARE_DYNCREATE(CZqGraphicFinanceView)
};
// The macro pair gives the class a run-time class with its name and a factory, so that a page can
// be recognised or made by that name.
IMPLEMENT_DYNCREATE(CZqGraphicFinanceView, CViewCutPage)

namespace {

// A pane that records what the page hands it.
int g_paneRequests = 0;

// Notes each call it gets from the page. Its return values decide whether the page goes on with
// the key or the mouse release.
class RecordingPane : public CCutBase {
public:
    void RequestData() override
    {
        ++requests;
        // The second counter is shared by all panes. Opening a chart can replace the pane and with
        // it the first counter, so tests that cross such a change compare this one.
        ++g_paneRequests;
    }
    // Returning 0 leaves the key to the page, so a Page Down noted here still steps to the next
    // stock.
    int OnKeyDown(UINT key, UINT, UINT, CZqView*) override
    {
        keys.push_back(key);
        return 0;
    }
    int OnDropData(WPARAM code, LPARAM data) override
    {
        drops.emplace_back(code, data);
        // Codes 4096 and 4117 hand on the sender's address as it is, in the drag test that of a
        // plain int, so it must not be read as a record. With other codes data is a
        // ChartDragRecord, copied out during the call; recordSize receives its kind.
        if (code != 4096 && code != 4117) {
            const auto* record = reinterpret_cast<const ChartDragRecord*>(data);
            recordSize = record->kind;
            recordData = record->object;
        }
        return 1;
    }
    int GetMenuId(UINT, int, int) override { return menuId; }
    // A non-zero takesRelease means the pane has used the release and the page opens no menu.
    int OnRButtonUp(UINT, int, int, int, int) override
    {
        ++releases;
        return takesRelease;
    }
    int requests = 0;
    int releases = 0;
    int takesRelease = 0;
    int menuId = -1;
    std::vector<UINT> keys;
    std::vector<std::pair<WPARAM, LPARAM>> drops;
    int32_t recordSize = 0;
    void* recordData = nullptr;
};

// One maker serves each slot, so whichever chart type is opened, the pane is a RecordingPane and
// the casts in the tests hold.
CCutBase* MakeRecordingPane(const PaneOpening& opening)
{
    auto* pane = new RecordingPane;
    pane->SetHost(opening.host);
    return pane;
}

// The frame a page finds above itself: its page list and active page.
class TestFrame : public CFrameWnd, public PageFrameHost {
public:
    // The frame is 600 wide so that two pages of 300 can lie side by side in the wheel test.
    TestFrame() { Create(NULL, "pages", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 300)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    const std::vector<CViewCutPage*>* GetFramePages() const override { return &pages; }
    CViewCutPage* GetActiveFramePage() override { return active; }
    CViewCutPage* GetMainFramePage() const override { return main; }
    void ActivateFramePage(CViewCutPage* page) override { active = page; }
    void ForgetFramePage(CViewCutPage* page) override
    {
        pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
        if (active == page)
            active = nullptr;
    }
    void RunSettingsCommand(int command) override { commands.push_back(command); }
    // The Shanghai/Shenzhen variant of the market menus, none for other classes.
    int MapMarketMenuId(int id, int marketClass) override
    {
        // Only these three ids have variants. With class 0x1000, 24300 becomes 24301, with another
        // class -1; an id such as 26007 comes back unchanged.
        if (id != 24300 && id != 24400 && id != 24600)
            return id;
        return marketClass == 0x1000 ? id + 1 : -1;
    }
    void PostNcDestroy() override {}

    std::vector<CViewCutPage*> pages;
    CViewCutPage* active = nullptr;
    CViewCutPage* main = nullptr;
    std::vector<int> commands;
};

// A page that records the keys its slot and Escape see.
class KeyPage : public CViewCutPage {
public:
    // Replaces the page's own Escape handling altogether, which is why the page box is tested on a
    // plain page instead.
    int OnKeyEscape() override
    {
        ++escapes;
        return 1;
    }
    int escapes = 0;
};

class WheelPage : public CViewCutPage {
public:
    // Returning 1 takes the key, so a wheel step is recorded and turns no page.
    int OnPageKey(UINT key, UINT, UINT) override
    {
        keys.push_back(key);
        return 1;
    }
    std::vector<UINT> keys;
};

// A page that records which of its context menus a right-button release opens.
class MenuPage : public CViewCutPage {
public:
    // This and the chart variant record the call and return at once. A real menu would wait for
    // the user and stop the test.
    int ShowTableContextMenu(CPoint point) override
    {
        menus.push_back(0);
        points.push_back(point);
        return 1;
    }
    int ShowChartContextMenu(CPoint point, int) override
    {
        menus.push_back(1);
        points.push_back(point);
        return 1;
    }
    std::vector<int> menus;  // 0 table, 1 chart
    std::vector<CPoint> points;
};

// The caller gets null if the window cannot be created. Pages made beside the fixture's own get
// ids other than the default 0xE900, which the fixture's page already has.
template <class Page = CViewCutPage>
Page* MakePage(CWnd* parent, const CRect& rect, UINT id = 0xE900)
{
    auto* page = new Page;
    if (!page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, rect, parent, id, nullptr)) {
        delete page;
        return nullptr;
    }
    page->OnInitialUpdate();
    return page;
}

// Handles what is queued now and returns without waiting, so callers that expect a timer have to
// call it in a loop.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The WM_KEYDOWN keys waiting for a window, taken out of its queue.
std::vector<UINT> TakeKeys(HWND hWnd)
{
    std::vector<UINT> keys;
    MSG msg;
    // The filter takes only key-down messages of this one window. They are removed without being
    // dispatched, so the page does not act on them.
    while (::PeekMessageA(&msg, hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        keys.push_back(static_cast<UINT>(msg.wParam));
    return keys;
}

class ViewCutPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterMarketInfo(BuildMarket(0x1100, 20261216,
            {{"指数", 0x1100, 1000, 0, {{"1A0001", "上证指数", "SZZS", 3000000}, {"000300", "沪深300", "HS300", 0}}},
             {"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}, {"600004", "白云机场", "BYJC", 0}}}}));
        // The makers are set before a page opens a chart, since the page gets its pane from them
        // at that moment.
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, MakeRecordingPane);
        // A static local runs once per process, so the options are not reset between tests. A test
        // that changes one has to put it back itself.
        static const bool loaded = GetPublicData()->LoadDefaults() != 0;  // the options, as at start-up
        ASSERT_TRUE(loaded);
        frame = std::make_unique<TestFrame>();
        ASSERT_TRUE(frame->IsWindow());
        page = MakePage(frame.get(), CRect(0, 0, 300, 300));
        ASSERT_NE(page, nullptr);
        // The page works on the fixture's own data object, so it must be gone before that member
        // is.
        page->SetDataObject(&data);
        frame->pages.push_back(page);
        frame->active = frame->main = page;
    }
    void TearDown() override
    {
        // The frame goes first, so that its pages can still use the makers and the market tables
        // while they close.
        if (frame->IsWindow())
            frame->DestroyWindow();
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, nullptr);
        FreeAllMarkets();
    }

    static ChartOpenRequest Request(int type, MarketType word, const char* code, uint32_t subType = 0)
    {
        ChartOpenRequest r;
        r.openType = type;
        r.subType = subType;
        r.stock = FixtureKey(word, code);
        return r;
    }
    // Gives a pointer into the registered tables, valid until TearDown frees them.
    static StockEntry* Stock(MarketType word, const char* code)
    {
        const StockKey key = FixtureKey(word, code);
        return FindStock(&key, false);
    }
    // The static cast relies on SetUp having put the recording maker into each slot. It gives null
    // while no chart is open.
    RecordingPane* Pane() const { return static_cast<RecordingPane*>(page->GetActivePane()); }

    // Declared before the frame on purpose: members are destroyed in reverse order, so the frame
    // ends before the data its pages point to.
    MainDataObject data;
    std::unique_ptr<TestFrame> frame;
    CViewCutPage* page = nullptr;
};

}  // namespace

TEST_F(ViewCutPageTest, PaneKindsFollowTheOpenedTypeAndOnlyChartKindsCount)
{
    struct Case {
        int type;
        MarketType word;
        const char* code;
        int kind;
        bool chart;
    } cases[] = {
        {96, 0x1101, "600000", 3, true},  {105, 0x1101, "600000", 4, true}, {36, 0x1100, "000300", 5, true},
        {18, 0x1100, "1A0001", 9, true},  {27, 0x1100, "1A0001", 9, true},  {21, 0x1100, "1A0001", 7, true},
        {114, 0x1101, "600000", 15, true}, {116, 0x1101, "600000", 17, true}, {8, 0x1101, "600000", 0, false},
        {999, 0x1101, "600000", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(PaneKindOfOpenType(c.type), c.kind);
        page->OpenChart(Request(c.type, c.word, c.code), 1, 1, 0, 0);
        // The cases run on one page. Types 8 and 999 come last, after a chart of kind 17, so the
        // page also has to fall back to kind 0 instead of keeping the old one.
        EXPECT_EQ(page->GetPaneKind(), c.kind);
        EXPECT_EQ(page->IsChartKind() != FALSE, c.chart);
    }
    EXPECT_FALSE(IsChartPaneKind(8));
    EXPECT_FALSE(IsChartPaneKind(1));
}

TEST_F(ViewCutPageTest, ReturnCommandsAlarmKindsAndThePageMessages)
{
    for (auto [type, command] : {std::pair{36, 30863}, {105, 30863}, {96, 30864}, {272, 30862}, {0, -1}}) {
        ChartOpenRequest request;
        request.openType = type;
        page->SetOpenRequest(request);
        EXPECT_EQ(page->GetReturnCommand(), command) << type;
    }
    // Entry n belongs to alarm kind n + 1. Kinds 4, 8 and 9 have no command, so ten messages leave
    // seven commands with the frame.
    const int expected[] = {26203, 26204, 26206, -1, 26201, 26202, 26205, -1, -1, 26221};
    for (WPARAM kind = 1; kind <= 10; ++kind)
        EXPECT_EQ(page->SendMessage(kPageAlarmKindMessage, kind, 0), expected[kind - 1]) << kind;
    EXPECT_EQ(frame->commands, (std::vector<int>{26203, 26204, 26206, 26201, 26202, 26205, 26221}))
        << "the settings command reaches the frame; an unknown kind sends none";

    EXPECT_EQ(page->SendMessage(kPagePaneMessage, 1, 2), -1) << "no current pane";
    // The answer is 0 and yet the request is not lost: with nobody to pass it to, the page
    // remembers it as pending.
    EXPECT_EQ(page->SendMessage(kPageRequestDataMessage, 0, 0), 0);
    EXPECT_TRUE(page->IsRequestPending()) << "without a pane or table the request waits";
    EXPECT_TRUE(page->HasNoContent());
}

TEST_F(ViewCutPageTest, ShowStockChoosesTheOpenTypeAndAsksForDataOnTheLowFlags)
{
    // The stock each case starts from, never one that is shown, so a changed key can be told from
    // a kept one.
    const StockKey before = FixtureKey(0x1101, "600004");
    struct Case {
        int type;
        uint32_t subType;
        MarketType word;
        const char* code;
        // Two parts in one number: the low bits ask for data when 1 and not when 0, and the high
        // word is the mode. 0x10001 is therefore mode 1 with a data request.
        int flags;
        int resultType;
        // Only the low bits give way to the new value 48, or 0x30: 0x0200 becomes 0x0230, and
        // 0x30048 becomes 0x30030 with its high word kept.
        uint32_t resultSub;
        bool keyChanged;
        bool requested;
    } cases[] = {
        {0, 0x0200, 0x1101, "600000", 1, 96, 0x0230, true, true},       // scope bits 8-15 survive
        {96, 48, 0x1101, "600000", 1, 96, 48, true, true},
        {96, 48, 0x1100, "1A0001", 0x10001, 96, 48, false, true},       // mode 1: an index leaves it
        {96, 0x30048, 0x1100, "1A0001", 1, 18, 0x30030, true, true},    // its trend type, bits 0-15 = 48
        {18, 48, 0x1101, "600000", 0, 96, 48, true, false},
        {105, 0x30006, 0x1101, "600000", 1, 105, 0x30006, true, true},
        {114, 0, 0x1101, "600000", 1, 96, 48, true, true},
        {160, 7, 0x1101, "600000", 1, 160, 7, true, true},
        {160, 7, 0x1101, "600000", 0x10001, 160, 7, false, true},
        {-5, 7, 0x1101, "600000", 1, -5, 7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.code << " flags " << std::hex << c.flags);
        ChartOpenRequest start;
        start.openType = c.type;
        start.subType = c.subType;
        start.stock = before;
        page->SetOpenRequest(start);
        // The shared counter is read here because ShowStock may replace the pane, whose own
        // counter would then start at zero.
        const int requestsBefore = g_paneRequests;
        StockEntry* stock = Stock(c.word, c.code);
        ASSERT_NE(stock, nullptr);
        const std::vector<StockKey> list{before, stock->key};
        EXPECT_EQ(page->ShowStock(stock, c.flags, 0, &list), 1);
        const ChartOpenRequest* shown = page->GetOpenRequest();
        EXPECT_EQ(shown->openType, c.resultType);
        EXPECT_EQ(shown->subType, c.resultSub);
        EXPECT_EQ(shown->stock, c.keyChanged ? stock->key : before);
        // A type without a pane has nobody to ask, so there a pending request counts as asked.
        const bool asked = g_paneRequests > requestsBefore || (Pane() == nullptr && page->IsRequestPending());
        EXPECT_EQ(asked, c.requested);
        // The last shown stock changes even where mode 1 leaves the request's own key alone.
        EXPECT_EQ(*page->GetLastShownStock(), stock->key);
    }
    // The handed list is the paging list: Page Down steps to its next stock.
    page->SetOpenRequest(ChartOpenRequest());
    const std::vector<StockKey> list{FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600004")};
    page->ShowStock(Stock(0x1101, "600000"), 1, 0, &list);
    page->SendMessage(WM_KEYDOWN, VK_NEXT, 1);
    // The step follows the list handed to ShowStock: from 600000 to 600004, its second entry.
    EXPECT_EQ(page->GetOpenRequest()->stock, list[1]);
    EXPECT_EQ(Pane()->keys, (std::vector<UINT>{VK_NEXT})) << "the pane was offered the key first";
    EXPECT_EQ(page->ShowStock(nullptr, 1, 0, nullptr), 0);
}

TEST_F(ViewCutPageTest, WheelStepsAMinutePageAndAnotherPageHandlesItsOwnWheelOnce)
{
    auto* left = MakePage<WheelPage>(frame.get(), CRect(0, 0, 300, 300), 0xE901);
    auto* right = MakePage<WheelPage>(frame.get(), CRect(300, 0, 600, 300), 0xE902);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The fixture's page covers the same area as the left one and would compete for the window
    // under the point. Its pointer is not used again in this test.
    page->DestroyWindow();
    for (WheelPage* p : {left, right}) {
        p->SetDataObject(&data);
        p->OpenChart(Request(96, 0x1101, "600000"), 1, 1, 0, 0);
        ASSERT_EQ(p->GetPaneKind(), 3);
    }
    Pump();
    CPoint overLeft(100, 100), overRight(100, 100);  // client points of each page
    left->ClientToScreen(&overLeft);
    right->ClientToScreen(&overRight);
    // The page under the cursor is the desktop's answer, and the test programs beside this one
    // put their windows on the same display: the frame is kept on top until both pages answer.
    const auto pagesOnTop = [&] {
        // Asks the desktop for both points, as RouteMouseWheel depends on the window that is
        // really under the cursor.
        return ::WindowFromPoint(overLeft) == left->GetSafeHwnd() && ::WindowFromPoint(overRight) == right->GetSafeHwnd();
    };
    const auto waitPagesOnTop = [&] {
        const DWORD start = ::GetTickCount();
        for (;;) {
            ::SetWindowPos(frame->GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            Pump();
            if (pagesOnTop())
                return true;
            // Gives up after 10 seconds, so a display held by another window fails the test
            // instead of hanging it.
            if (::GetTickCount() - start >= 10000)
                return false;
            ::Sleep(20);
        }
    };
    ASSERT_TRUE(waitPagesOnTop()) << "each page is the window at its point";

    // A wheel notch is 120, so 240 gives two Page Up keys, -120 one Page Down, and 60, half a
    // notch, none. The keys are posted, which is why they are read from the queue.
    EXPECT_EQ(left->RouteMouseWheel(0, 240, overLeft), 0);
    EXPECT_EQ(TakeKeys(left->GetSafeHwnd()), (std::vector<UINT>{VK_PRIOR, VK_PRIOR}));
    left->RouteMouseWheel(0, -120, overLeft);
    EXPECT_EQ(TakeKeys(left->GetSafeHwnd()), (std::vector<UINT>{VK_NEXT}));
    left->RouteMouseWheel(0, 60, overLeft);
    EXPECT_TRUE(TakeKeys(left->GetSafeHwnd()).empty());

    // Only a try throughout which the right page stayed on top at its point tells: another
    // program's window that came over it meanwhile makes it again.
    int routed = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        ASSERT_TRUE(waitPagesOnTop()) << "each page is the window at its point";
        // Keys left by an earlier try are taken out first, or they would be counted with this one.
        TakeKeys(left->GetSafeHwnd());
        left->keys.clear();
        right->keys.clear();
        routed = left->RouteMouseWheel(0, 120, overRight);
        if (pagesOnTop())
            break;
    }
    EXPECT_EQ(routed, 1) << "re-posted to the page under the cursor";
    // The re-posted wheel message and the key it turns into are still queued; only now does the
    // right page handle them.
    Pump();
    EXPECT_TRUE(left->keys.empty());
    EXPECT_EQ(right->keys, (std::vector<UINT>{VK_PRIOR})) << "handled there once, not sent back";
}

TEST_F(ViewCutPageTest, InTableModeAClickReachesTheGridWithItsFlagsAndPoint)
{
    struct Grid : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // Notes the click before the default handling, with both parameters unchanged.
            if (message == WM_LBUTTONDOWN)
                clicks.emplace_back(wParam, lParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
        std::vector<std::pair<WPARAM, LPARAM>> clicks;
    };
    struct Table : CTableBaseWnd {
        CWnd* GetGrid() override { return &grid; }
        Grid grid;
    };
    Table table;
    ASSERT_TRUE(table.CreateEx(0, NULL, "table", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, page->GetSafeHwnd(), NULL));
    ASSERT_TRUE(table.grid.CreateEx(0, NULL, "grid", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, table.GetSafeHwnd(), NULL));
    page->AttachTableWindow(&table);
    ASSERT_TRUE(page->IsTableMode());
    EXPECT_EQ(page->GetOpenRequest(), &table.m_request) << "a live table window's request is the page's";
    // Table and grid both lie at the origin of their parents, so 12, 34 is the same point in page,
    // table and grid.
    page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(12, 34));
    ASSERT_EQ(table.grid.clicks.size(), 1u);
    EXPECT_EQ(table.grid.clicks[0], std::make_pair(WPARAM(MK_LBUTTON | MK_SHIFT), LPARAM(MAKELPARAM(12, 34))));

    // Sets the flag in the public data, which outlives this test, so it is cleared again right
    // after the click and before the check.
    GetPublicData()->m_displayFlags[0] |= 0x10000000;  // help-cursor mode
    page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    GetPublicData()->m_displayFlags[0] &= ~0x10000000u;
    EXPECT_EQ(table.grid.clicks.size(), 1u) << "help-cursor mode takes no click";
    // While the page framework suppresses table mode the page is not in it.
    SetTableModeSuppressed(true);
    EXPECT_FALSE(page->IsTableMode());
    EXPECT_EQ(page->GetTableWnd(), nullptr);
    page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // Suppression is global too, so it ends before the checks that follow.
    SetTableModeSuppressed(false);
    EXPECT_EQ(table.grid.clicks.size(), 1u) << "no click reaches the grid then";
    EXPECT_TRUE(page->IsTableMode());
    // The table is a local object. The page has to let go of it before the function ends, or it
    // would keep the address of a dead window object.
    page->DetachTableWindow();
    EXPECT_FALSE(page->IsTableMode());
}

TEST_F(ViewCutPageTest, RightButtonReleaseOpensTheTableOrChartMenuUnlessThePaneTakesIt)
{
    auto* menuPage = MakePage<MenuPage>(frame.get(), CRect(0, 0, 300, 300), 0xE903);
    ASSERT_NE(menuPage, nullptr);
    menuPage->SetDataObject(&data);
    // An empty page: the table menu, at the release point on the screen.
    menuPage->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 30));
    ASSERT_EQ(menuPage->menus, (std::vector<int>{0}));
    // The release comes in client coordinates while the menu is handed screen coordinates, so the
    // expected point is converted.
    CPoint screen(20, 30);
    menuPage->ClientToScreen(&screen);
    EXPECT_EQ(menuPage->points[0], screen);

    menuPage->OpenChart(Request(96, 0x1101, "600000"), 1, 1, 0, 0);
    auto* pane = static_cast<RecordingPane*>(menuPage->GetActivePane());
    ASSERT_NE(pane, nullptr);
    menuPage->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 30));
    EXPECT_EQ(menuPage->menus, (std::vector<int>{0, 1})) << "the pane left it: the chart menu";
    EXPECT_EQ(pane->releases, 1);
    pane->takesRelease = 1;
    menuPage->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 30));
    EXPECT_EQ(menuPage->menus.size(), 2u) << "the pane took it: no menu";

    // Help-cursor mode and the no-mouse-menus style open nothing.
    pane->takesRelease = 0;
    GetPublicData()->m_displayFlags[0] |= 0x10000000;
    menuPage->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 30));
    GetPublicData()->m_displayFlags[0] &= ~0x10000000u;
    // Sets the no-mouse-menus style for one release; it is cleared again so that the menu key
    // below works.
    menuPage->SetFlag(0x10000, FALSE);
    menuPage->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 30));
    menuPage->ClearFlag(0x10000, FALSE);
    EXPECT_EQ(menuPage->menus.size(), 2u);
    // Still 2, so both conditions are checked before the pane is asked at all.
    EXPECT_EQ(pane->releases, 2);
    // The menu key: the same release at the cursor.
    menuPage->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(menuPage->GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(menuPage->menus, (std::vector<int>{0, 1, 1}));
    // WM_CONTEXTMENU carries screen coordinates. Getting the same point back shows that it passes
    // through the release handling without a shift.
    EXPECT_EQ(menuPage->points.back(), screen);
}

TEST_F(ViewCutPageTest, MaximiseUnitGivesTheChildsCellTheWholeExtentOrNone)
{
    EXPECT_EQ(page->MaximiseUnit(nullptr, TRUE), 0) << "no splitter";
    auto* split = new CSplitterWnd;
    // Two rows and one column, so the whole extent to be given away is a height.
    ASSERT_TRUE(split->CreateStatic(page, 2, 1));
    CWnd top, bottom, inner;
    // The splitter finds the window of a cell by its control id, so each child gets the id
    // belonging to its row and column.
    ASSERT_TRUE(top.CreateEx(0, NULL, "top", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, split->GetSafeHwnd(),
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(split->IdFromRowCol(0, 0)))));
    ASSERT_TRUE(bottom.CreateEx(0, NULL, "bottom", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, split->GetSafeHwnd(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(split->IdFromRowCol(1, 0)))));
    // A grandchild of the splitter: MaximiseUnit has to climb from it to bottom, the direct child,
    // to find row 1.
    ASSERT_TRUE(inner.CreateEx(0, NULL, "inner", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, bottom.GetSafeHwnd(), NULL));
    CRect client;
    page->GetClientRect(&client);
    // With the splitter at the page's client size, the ideal height of the favoured row can be
    // compared with client.Height().
    split->MoveWindow(&client);
    page->splitter = split;
    ASSERT_TRUE(page->HasLiveSplitter());

    const auto heights = [&] {
        CRect a, b;
        top.GetWindowRect(&a);
        bottom.GetWindowRect(&b);
        return std::make_pair(static_cast<int>(a.Height()), static_cast<int>(b.Height()));
    };
    EXPECT_EQ(page->MaximiseUnit(&inner, TRUE), 1);
    EXPECT_EQ(split->GetRowIdeal(1), client.Height()) << "the cell holding the child";
    EXPECT_EQ(split->GetRowIdeal(0), 0);
    // Real heights are only compared with each other, because the layout may keep room for bars
    // and borders that the ideal heights leave out.
    EXPECT_GT(heights().second, heights().first);
    EXPECT_EQ(page->MaximiseUnit(&inner, FALSE), 1);
    EXPECT_EQ(split->GetRowIdeal(0), client.Height()) << "the reverse";
    EXPECT_EQ(split->GetRowIdeal(1), 0);
    EXPECT_GT(heights().first, heights().second);
    // The innermost window goes first, and all three go before their local objects do.
    inner.DestroyWindow();
    top.DestroyWindow();
    bottom.DestroyWindow();
}

TEST_F(ViewCutPageTest, PagingPeriodOfTheOptionIsRepairedAndClamped)
{
    OptionItem* option = GetPublicData()->FindOptionByKey(kAutoSwitchOptionKey);
    ASSERT_NE(option, nullptr);
    // Kept as a copy, since the options are loaded once per process and later tests would see the
    // last case's text.
    const CString saved = option->value;
    EXPECT_EQ(page->EnableAutoSwitch(TRUE), 0) << "no pane: no paging";
    page->OpenChart(Request(96, 0x1101, "600000"), 1, 1, 0, 0);
    struct Case {
        const char* text;
        // The option is in seconds and the period in milliseconds: "2.5" gives 2500. The upper
        // limit is 3600000, one hour, reached by both "7200" and "1e30".
        UINT period;
        // A text that is no usable positive number is rewritten as "1". A value that is merely too
        // long keeps its text and only the period is cut. NaN needs care, as every ordered
        // comparison with it is false.
        const char* stored;
    } cases[] = {{"2.5", 2500, "2.5"}, {"0", 1000, "1"},     {"1e30", 3600000, "1e30"}, {"-3", 1000, "1"},
                 {"nan", 1000, "1"},   {"inf", 1000, "1"},   {"abc", 1000, "1"},       {"7200", 3600000, "7200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        option->value = c.text;
        EXPECT_EQ(page->EnableAutoSwitch(TRUE), 1);
        EXPECT_EQ(page->GetAutoSwitchPeriod(), c.period);
        EXPECT_EQ(option->value, CString(c.stored));
        EXPECT_EQ(page->autoSwitch, 1);
    }
    page->EnableAutoSwitch(FALSE);
    EXPECT_EQ(page->autoSwitch, 0);
    // Put back before the timer part, which starts the switch again and reads the option anew.
    option->value = saved;

    // The timer turns the page with Page Down and starts again.
    page->SendMessage(WM_TIMER, kAutoSwitchTimer, 0);
    EXPECT_EQ(Pane()->keys, (std::vector<UINT>{VK_NEXT}));
    EXPECT_EQ(page->autoSwitch, 1);
    // Stops the real timer that the handler has just started.
    page->EnableAutoSwitch(FALSE);
}

TEST_F(ViewCutPageTest, DragDataGoesToTheActivePagesPaneInItsForms)
{
    page->OpenChart(Request(96, 0x1101, "600000"), 1, 1, 0, 0);
    // Registering the same text again yields the same id within a session, so the message can be
    // sent without the program's own table.
    const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    int payload = 0;
    const LPARAM data = reinterpret_cast<LPARAM>(&payload);
    // The four codes take different ways: 4103 arrives as 4096, 4117 unchanged, 4111 not at all,
    // and 0x1005 with the address packed into a drag record. Hence three drops.
    page->OnCompileDragData(4103, data);
    page->OnCompileDragData(4117, data);
    page->OnCompileDragData(4111, data);
    page->OnCompileDragData(0x1005, data);
    using Drop = std::pair<WPARAM, LPARAM>;
    ASSERT_EQ(Pane()->drops.size(), 3u);
    EXPECT_EQ(Pane()->drops[0], Drop(4096, data));
    EXPECT_EQ(Pane()->drops[1], Drop(4117, data));
    EXPECT_EQ(Pane()->drops[2].first, 0x1005u);
    EXPECT_EQ(Pane()->recordSize, kDragFormula) << "the pane's drag record, a formula from anywhere";
    EXPECT_EQ(Pane()->recordData, &payload) << "the whole address, not 32 bits of it";

    frame->active = nullptr;
    page->OnCompileDragData(0x1005, data);
    EXPECT_EQ(Pane()->drops.size(), 3u) << "only the frame's active page";
    // A plain send of this process is not in the in-process register either.
    frame->active = page;
    // The data is the same as in the accepted call. Only the way differs: it was not announced as
    // a send of this process, so the address in it is not used.
    page->SendMessage(message, 0x1005, data);
    EXPECT_EQ(Pane()->drops.size(), 3u) << "an unregistered send is not acted on";
}

TEST_F(ViewCutPageTest, EscapeAndOtherKeysTakeThePageKeySlot)
{
    auto* keys = MakePage<KeyPage>(frame.get(), CRect(0, 0, 100, 100), 0xE903);
    ASSERT_NE(keys, nullptr);
    keys->SetDataObject(&data);
    keys->OpenChart(Request(96, 0x1101, "600000"), 1, 1, 0, 0);
    // Keys no operation takes go to the chart objects of the frame's active page.
    frame->active = keys;
    keys->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(keys->escapes, 1);
    keys->SendMessage(WM_KEYDOWN, 'A', 1);
    // Only the letter is in the pane's list: Escape went to the page's key slot and not to the
    // pane as a key.
    EXPECT_EQ(static_cast<RecordingPane*>(keys->GetActivePane())->keys, (std::vector<UINT>{'A'}));
    frame->active = page;

    // A visible page box is Escape's first step after the pane.
    page->pageBox = new CWnd;
    ASSERT_TRUE(page->pageBox->CreateEx(0, NULL, "box", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, page->GetSafeHwnd(), NULL));
    // Called directly, as the test is about the slot itself. The 1 says that hiding the box used
    // up this Escape, so no further step is taken.
    EXPECT_EQ(page->OnKeyEscape(), 1);
    EXPECT_FALSE(page->pageBox->IsWindowVisible());
}

TEST_F(ViewCutPageTest, ADestroyedPageLeavesEveryListAndIsNotWalked)
{
    auto* owner = MakePage(frame.get(), CRect(0, 0, 100, 100), 0xE904);
    auto* child = MakePage(frame.get(), CRect(0, 0, 100, 100), 0xE905);
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(child, nullptr);
    owner->AddChildPage(child);
    EXPECT_EQ(child->ownerPage, owner);
    EXPECT_EQ(child->GetMasterPage(), owner);
    frame->pages.push_back(child);
    // Makes the child the last clicked page too, so that one destruction has three places to clean
    // up: this one, the owner's children and the frame's list.
    SetLastClickedPage(child);
    ASSERT_EQ(GetLastClickedPage(), child);

    // An empty page does not follow a master, so not every page is independent.
    EXPECT_FALSE(page->AreAllPagesIndependent());
    child->DestroyWindow();
    EXPECT_EQ(GetLastClickedPage(), nullptr);
    EXPECT_TRUE(owner->childPages.empty());
    // From here child is only compared as an address; the page behind it may no longer be read.
    EXPECT_EQ(std::count(frame->pages.begin(), frame->pages.end(), child), 0);
    EXPECT_TRUE(page->AreAllPagesIndependent()) << "the main page alone is left";
}

TEST_F(ViewCutPageTest, StopWorkerWaitsForAWorkerThatStillTalksToThePage)
{
    std::atomic<bool> left{false};
    const HWND hPage = page->GetSafeHwnd();
    // The worker starts with state -2 and waits for 2, the value StopWorker writes as its stop
    // request.
    page->workerState = -2;
    // The thread gets the address of this local pair, so it must have ended before the function
    // returns.
    std::pair<CViewCutPage*, std::atomic<bool>*> args(page, &left);
    page->workerThread = ::CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* a = static_cast<std::pair<CViewCutPage*, std::atomic<bool>*>*>(p);
            while (a->first->workerState != 2)
                ::Sleep(1);
            // Still reading the page and sending to it after the stop request.
            ::SendMessageA(a->first->GetSafeHwnd(), kPageRequestDataMessage, 0, 0);
            ::Sleep(50);
            // Set only after the 50 ms sleep, so a StopWorker that returned right after the stop
            // request would be caught with left still false.
            a->second->store(true);
            return 0;
        },
        &args, 0, nullptr);
    ASSERT_NE(page->workerThread, nullptr);
    // The worker sends a message to the page, whose window belongs to this very thread. StopWorker
    // must therefore go on serving sent messages while it waits; a bare wait would block both
    // threads for good.
    page->StopWorker();
    EXPECT_TRUE(left.load()) << "the page waited for the worker to leave";
    EXPECT_EQ(page->workerState, 0);
    EXPECT_EQ(page->workerThread, nullptr);
    EXPECT_TRUE(::IsWindow(hPage));
}

namespace {
// The finder lambda below captures nothing and reads the frame from here.
CFrameWnd* g_financeFrame = nullptr;
}  // namespace

TEST_F(ViewCutPageTest, FinanceChartShowsTheActivePagesStockInTheFinancePage)
{
    page->ShowStock(Stock(0x1101, "600004"), 1, 0, nullptr);
    // At this point no finder is set, so the page must give up with 0 and not fall back to itself.
    EXPECT_EQ(page->ShowFinanceChart(), 0) << "no finance page frame to be found";

    // A second frame with its own page list and active page, so that showing the stock there
    // leaves the first frame alone.
    TestFrame financeFrame;
    auto* finance = MakePage<CZqGraphicFinanceView>(&financeFrame, CRect(0, 0, 300, 300));
    ASSERT_NE(finance, nullptr);
    finance->SetDataObject(&data);
    financeFrame.pages.push_back(finance);
    financeFrame.active = financeFrame.main = finance;
    g_financeFrame = &financeFrame;
    // The page asks for its target by frame type; only 30859 is answered, so a request for another
    // type would fail the test.
    SetPageFrameOfTypeFinder([](int type) { return type == 30859 ? g_financeFrame : nullptr; });
    const int before = g_paneRequests;
    EXPECT_EQ(page->ShowFinanceChart(), 1);
    ASSERT_NE(finance->GetLastShownStock(), nullptr);
    EXPECT_EQ(*finance->GetLastShownStock(), FixtureKey(0x1101, "600004")) << "the whole key of the shown stock";
    EXPECT_GT(g_paneRequests, before) << "and its data asked for";
    // On the finance page itself it shows the frame's active stock there.
    financeFrame.active = finance;
    // Now source and target are the same page, and the stock has to come through unchanged.
    finance->ShowStock(Stock(0x1101, "600000"), 1, 0, nullptr);
    EXPECT_EQ(finance->ShowFinanceChart(), 1);
    EXPECT_EQ(*finance->GetLastShownStock(), FixtureKey(0x1101, "600000"));
    // The finder goes before the frame, a local object, so that no later call can get its address.
    SetPageFrameOfTypeFinder(nullptr);
    g_financeFrame = nullptr;
    financeFrame.DestroyWindow();
}

TEST_F(ViewCutPageTest, PagingKeysAskOnceForTheSecurityTheyStopAt)
{
    const std::vector<StockKey> list{FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600004"),
                                     FixtureKey(0x1100, "000300")};
    page->SetOpenRequest(ChartOpenRequest());
    // Flag 0 shows the first stock without asking for data, so the count read below is a baseline
    // free of its own request.
    page->ShowStock(Stock(0x1101, "600000"), 0, 0, &list);
    ASSERT_NE(Pane(), nullptr);
    // This is the pane's own counter, so the comparison below holds only while the same pane stays
    // in place through the steps.
    const int before = Pane()->requests;
    page->SendMessage(WM_KEYDOWN, VK_NEXT, 1);
    page->SendMessage(WM_KEYDOWN, VK_NEXT, 1);
    // Two keys lead from 600000 over 600004 to 000300, so the list may cross from one market
    // section into another.
    EXPECT_EQ(page->GetOpenRequest()->stock, list[2]) << "every key steps";
    EXPECT_EQ(Pane()->requests, before) << "nothing asked while the key is held";
    const DWORD start = ::GetTickCount();
    // The request hangs on a timer that needs the message loop, so the queue is pumped until it
    // comes or 3 seconds are over.
    while (Pane()->requests == before && ::GetTickCount() - start < 3000) {
        Pump();
        ::Sleep(10);
    }
    EXPECT_EQ(Pane()->requests, before + 1) << "one request for the security it stopped at";
    // At least another 300 ms of messages, to catch a timer that was not stopped after its first
    // run.
    for (int i = 0; i < 30; ++i) {
        Pump();
        ::Sleep(10);
    }
    EXPECT_EQ(Pane()->requests, before + 1) << "the timer ran once";
}

TEST_F(ViewCutPageTest, ChartMenuByPaneKindAndPoint)
{
    std::vector<std::string> shown;
    SetVelMenuChooser([&](HMENU menu, UINT) {
        shown.push_back(DescribeMenu(menu));
        return 0;
    });
    struct Case {
        int type;
        MarketType word;
        const char* code;
        // What the pane answers when asked for its menu. -1 means none, yet type 20 still shows a
        // menu of its own.
        int paneMenu;
        const char* starts;  // the shown menu's start, null for no menu
    } cases[] = {
        {96, 0x1101, "600000", 24300, "返回:30219 - 成交明细:28402"},
        {105, 0x1101, "600000", 24400, "返回:30219 - 常用指标>{"},
        {105, 0x1101, "600000", 26033, nullptr},  // the time axis
        {105, 0x1101, "600000", -1, nullptr},
        {96, 0x1101, "600000", -1, nullptr},
        {20, 0x1100, "1A0001", -1, "大盘走势:28465 大盘K线:28466 量比:28467 涨跌率:28468 多空指标:28469*"},
        {114, 0x1101, "600000", 26007, "闪电买入:30030 闪电卖出:30031 - 明细:40001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.paneMenu);
        page->OpenChart(Request(c.type, c.word, c.code), 1, 1, 0, 0);
        ASSERT_NE(Pane(), nullptr);
        // Set after OpenChart, because opening may put in a new pane whose menuId is back at -1.
        Pane()->menuId = c.paneMenu;
        shown.clear();
        CPoint screen(40, 40);
        page->ClientToScreen(&screen);
        page->ShowChartContextMenu(screen, 1);
        if (c.starts == nullptr) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        // rfind with position 0 can match only at the start, so this compares the beginning and
        // leaves the rest of the menu open.
        EXPECT_EQ(shown[0].rfind(c.starts, 0), 0u) << shown[0];
    }
    // A Shanghai A-share keeps 个股资料; an index loses it.
    page->OpenChart(Request(105, 0x1101, "600000"), 1, 1, 0, 0);
    Pane()->menuId = 24400;
    shown.clear();
    page->ShowChartContextMenu(CPoint(10, 10), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("个股资料:30224"), std::string::npos);
    EXPECT_NE(shown[0].find("均线组切换>{"), std::string::npos);
    page->OpenChart(Request(105, 0x1100, "000300"), 1, 1, 0, 0);
    Pane()->menuId = 24400;
    shown.clear();
    // Same chart type and menu id as before; only the stock differs, so the lost entry 30224 comes
    // from the market and not from the pane.
    page->ShowChartContextMenu(CPoint(10, 10), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].find("30224"), std::string::npos) << shown[0];
    // The chooser refers to the local list shown, and this fixture's TearDown does not remove it,
    // so it has to go before the test ends.
    SetVelMenuChooser(nullptr);
}
