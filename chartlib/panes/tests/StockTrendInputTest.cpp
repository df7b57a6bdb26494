// The minute pane's input as tables: the lower-figure cycle by market, paging with the pane's
// own delayed request (and its timer after the pane is gone), the cursor keys at the edges,
// Enter on an index code, refused drops, the context menu ids and items, and drags from
// another process.
#include <windows.h>
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/panes/ChartInputPorts.h"
#include "chartlib/panes/KeyboardText.h"
#include "formula/engine/Expression.h"
#include "platform/classlib/InProcessMessage.h"
#include "InputTestSupport.h"
#include "StockTrendFixture.h"

namespace {
class StockTrendInputTest : public StockTrendTest {
protected:
    // Works for any key, not just End. It expects the key to be consumed even where the lower kind
    // stays as it was, as on a foreign-exchange pane.
    int LowerAfterEnd(std::unique_ptr<CCutStockTrend>& pane, UINT key)
    {
        EXPECT_EQ(1, pane->OnKeyMessage(key, 0, 0));
        return pane->lowerKind;
    }
};
}  // namespace

// From 48, End takes futures through 51, 49, 50 and back to 48, and Home runs the same ring
// backwards. A stock has no 51, so its ring is 49, 50, 48, and the multiply and period keys step
// it forward just as End does.
TEST_F(StockTrendInputTest, EndAndHomeCycleTheLowerFigureByMarket)
{
    auto futures = MakePane(Futures());
    futures->lowerKind = 48;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i)
        seen.push_back(LowerAfterEnd(futures, VK_END));
    EXPECT_EQ((std::vector<int>{51, 49, 50, 48}), seen) << "futures have the open-interest figure";
    seen.clear();
    for (int i = 0; i < 4; ++i)
        seen.push_back(LowerAfterEnd(futures, VK_HOME));
    EXPECT_EQ((std::vector<int>{50, 49, 51, 48}), seen);

    auto stock = MakePane(Stock());
    seen.clear();
    for (UINT key : {UINT{VK_END}, UINT{VK_MULTIPLY}, UINT{VK_OEM_PERIOD}})
        seen.push_back(LowerAfterEnd(stock, key));
    EXPECT_EQ((std::vector<int>{49, 50, 48}), seen);
    EXPECT_EQ(1, stock->requestFlags[0] == 0 && stock->requestFlags[1] == 0) << "48 clears both request flags";
    // The pane stands on 48 with both flags clear, so this one step to 49 shows that the flag is
    // set by the change itself.
    LowerAfterEnd(stock, VK_END);
    EXPECT_EQ(1, stock->requestFlags[0]) << "49 asks for buy and sell force";
    EXPECT_EQ(48u, host.GetOpenRequest()->subType & 0xFFu) << "the cycle leaves the open request alone";

    auto forex = MakePane(Forex());
    EXPECT_EQ(48, LowerAfterEnd(forex, VK_END)) << "consumed, unchanged";
    auto tick = MakePane(Stock(), 48, kTrendTickChart);
    EXPECT_EQ(48, LowerAfterEnd(tick, VK_HOME));
}

// Ten paging keys must lead to one set of requests, sent when the timer fires. The timer handler
// is called directly with the window and id, so nothing here waits for real time.
TEST_F(StockTrendInputTest, PagingWaitsForThePanesTimerAndADeadPanesTimerReachesNothing)
{
    TestHost& shown = SharedHost();
    shown.SetDataObject(&data);
    auto pane = std::make_unique<CCutStockTrend>(nullptr, CRect(0, 0, 400, 100), &shown, 0, Stock());
    // Opening a pane may queue requests of its own. They are sent and forgotten here, so that
    // whatever appears later comes from paging.
    FlushPendingRequests();
    SentComposites().clear();
    // Static so that the lambda can count without capturing anything; it is zeroed separately
    // because a static keeps its value if the test is repeated.
    static int cleared;
    cleared = 0;
    SetSelectedDayClearer([](CZqView*) { ++cleared; });
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(1, pane->OnKeyMessage(VK_NEXT, 0, 0));
    SetSelectedDayClearer(nullptr);
    EXPECT_EQ(10, cleared) << "each paging key clears the page's selected day";
    FlushPendingRequests();
    EXPECT_TRUE(SentComposites().empty()) << "nothing asked while the key steps";
    ASSERT_NE(0, pane->switchTimer);
    // Kept in a local because it is needed again after the pane has been destroyed.
    const UINT_PTR id = pane->SwitchTimerId();
    EXPECT_LT(id, 0x10000u) << "a small id, not the pane's address";
    // A static method that finds the pane from the id: 1 means a waiting pane was found and
    // served, 0 that there was none.
    EXPECT_EQ(1, CCutStockTrend::OnSwitchTimer(shown.window, id));
    FlushPendingRequests();
    EXPECT_FALSE(SentComposites().empty()) << "one request set when the timer fires";
    EXPECT_EQ(0, pane->switchTimer) << "a one-shot";
    SentComposites().clear();
    EXPECT_EQ(0, CCutStockTrend::OnSwitchTimer(shown.window, id)) << "fired once";

    // Starts a new wait, so the pane is destroyed with its timer pending. The late call must
    // return 0 and queue nothing.
    pane->OnKeyMessage(VK_PRIOR, 0, 0);
    pane.reset();
    EXPECT_EQ(0, CCutStockTrend::OnSwitchTimer(shown.window, id)) << "the pane is gone";
    FlushPendingRequests();
    EXPECT_TRUE(SentComposites().empty());
    // The shared host outlives this fixture, whose data object is about to be destroyed, so the
    // host must let go of it.
    shown.SetDataObject(nullptr);
}

// A key that can't move the cursor returns 0 and goes on to the page; one that is used returns 1.
// Slot i holds the price 1000 + i, so the slot reached can be told from its price.
TEST_F(StockTrendInputTest, CursorKeysAtTheEdgesAndByQuarterScreens)
{
    auto pane = MakePane(Stock());
    Fill(*pane, 200, 1000, 1);
    CDrawTStockTrend* trend = pane->trendFigure;
    ASSERT_NE(nullptr, trend);
    trend->firstVisible = 0;
    pane->SetCursor(0, 10, &host);
    ASSERT_EQ(0, pane->cursorIndex);
    EXPECT_EQ(0, pane->OnKeyDown(VK_LEFT, 1, 0, &host)) << "slot 0 unscrolled: left to the page";
    EXPECT_EQ(0, pane->cursorIndex);

    pane->SetCursor(10, 10, &host);
    // Set by hand so the Ctrl step is known: 120 / 4 = 30, which takes the cursor from slot 10 to
    // 40.
    trend->visibleCount = 120;
    {
        // Ctrl counts as held to the end of this block only, so the next Right is a plain one and
        // moves a single slot, to 41.
        CtrlHeld ctrl;
        EXPECT_EQ(1, pane->OnKeyDown(VK_RIGHT, 1, 0, &host));
    }
    EXPECT_EQ(40, pane->cursorIndex) << "a quarter of 120 visible slots";
    EXPECT_EQ(1, pane->OnKeyDown(VK_RIGHT, 1, 0, &host));
    EXPECT_EQ(41, pane->cursorIndex);
    // The expected height comes from the figure's own mapping of slot 41 and its price, so the
    // check holds whatever the scale is.
    const POINT at = trend->AnchorToPoint(41, pane->PriceAt(41));
    EXPECT_EQ(at.y, pane->cursorHeight()) << "the horizontal line on the cursor's price";

    EXPECT_EQ(1, pane->OnKeyDown(VK_ESCAPE, 1, 0, &host));
    // -1 is the value for no cursor, as 0 is a real slot.
    EXPECT_EQ(-1, pane->cursorIndex);
}

// End has two meanings by entry point: OnKeyMessage steps the lower figure, while OnKeyDown with a
// shown cursor moves it. With 100 filled slots the last is 99, not the end of the pane's capacity.
TEST_F(StockTrendInputTest, EndPutsTheShownCursorOnTheLastFilledMinute)
{
    auto pane = MakePane(Stock());
    Fill(*pane, 100, 1000, 1);
    ASSERT_NE(nullptr, pane->trendFigure);
    pane->trendFigure->firstVisible = 0;
    pane->SetCursor(10, 10, &host);
    ASSERT_EQ(10, pane->cursorIndex);
    EXPECT_EQ(1, pane->OnKeyDown(VK_END, 1, 0, &host));
    EXPECT_EQ(99, pane->cursorIndex);
}

// An index code is not taken by a stock pane: the key returns 0 and neither the security nor the
// typed text changes. A stock code switches the pane and uses up the text.
TEST_F(StockTrendInputTest, EnterOnAnIndexCodeKeepsTheStockChart)
{
    SetDefaultStock(StockKey{});
    TypedText typed("1A0001");
    auto pane = MakePane(Stock());
    EXPECT_EQ(0, pane->OnKeyDown(VK_RETURN, 1, 0, &host));
    EXPECT_EQ(pane->stock->key, Stock()->key);
    EXPECT_EQ(CString("1A0001"), TypedText::Text()) << "the typed text stays";
    // Text() gives the live text by reference, so assigning to it acts as if the user had typed
    // another code.
    TypedText::Text() = "600004";
    EXPECT_EQ(1, pane->OnKeyDown(VK_RETURN, 1, 0, &host));
    EXPECT_EQ(pane->stock->key, Find(0x1101, "600004")->key);
    EXPECT_TRUE(TypedText::Text().IsEmpty());
}

TEST_F(StockTrendInputTest, FormulasDroppedOnTheTickOrMultiDayChartAreRefused)
{
    CExpression formula;
    CCutStockTrend::MinuteDropRecord record;
    record.kind = 14;
    record.data = &formula;
    for (uint32_t styleBits : {kTrendTickChart, kTrendMultiDay}) {
        auto pane = MakePane(Stock(), 48, styleBits);
        // A marker value. Taking a formula moves the tick page, so a 3 that is still there shows
        // that the drop changed nothing.
        pane->pageIndex = 3;
        // The record travels as an address inside the LPARAM, so it has to stay alive until the
        // call returns.
        EXPECT_EQ(0, pane->OnDropData(0, reinterpret_cast<LPARAM>(&record)));
        EXPECT_EQ(3, pane->pageIndex) << "nothing replaced";
    }
    auto pane = MakePane(Stock());
    pane->pageIndex = 3;
    pane->OnDropData(0, reinterpret_cast<LPARAM>(&record));
    EXPECT_NE(3, pane->pageIndex) << "the day chart takes it and scrolls its tick page";
    EXPECT_EQ(1, pane->OnDropData(4096, reinterpret_cast<LPARAM>(&record)));
    EXPECT_EQ(0, pane->OnDropData(4117, reinterpret_cast<LPARAM>(&record)));
}

TEST_F(StockTrendInputTest, MenuIdsAndTheMenuItemsByMarket)
{
    auto small = MakePane(Stock(), 48, kTrendSmallChart);
    EXPECT_EQ(-1, small->GetMenuId(0, 0, 0));
    auto pane = MakePane(Stock());
    EXPECT_EQ(24300, pane->GetMenuId(0, 0, 0));
    host.SetPageFlags(kZqFlagSpecialPage, FALSE);
    // The page flags add up: the special-page flag alone gives 31901, and with the second flag
    // also on the result is 24310, so that one takes precedence.
    EXPECT_EQ(31901, pane->GetMenuId(0, 0, 0));
    host.SetPageFlags(0x1000000, FALSE);
    EXPECT_EQ(24310, pane->GetMenuId(0, 0, 0));
    // The pane reads the flags from the host on each call, so both are taken off before the menu
    // checks below.
    host.ClearPageFlags(kZqFlagSpecialPage | 0x1000000, FALSE);

    auto menuWith = [](std::initializer_list<UINT> ids) {
        HMENU menu = ::CreatePopupMenu();
        for (UINT id : ids)
            ::AppendMenuA(menu, MF_STRING, id, "item");
        return menu;
    };
    HMENU menu = menuWith({28403, 28404, 28405, 28406});
    pane->lowerKind = 49;
    // The method works on the menu handed to it, removing and checking items, and returns null
    // instead of a text.
    EXPECT_EQ(nullptr, pane->GetBackMenuText(reinterpret_cast<LPARAM>(menu)));
    // GetMenuState gives -1 for an id the menu doesn't hold, so this says that the item was
    // removed and not merely greyed.
    EXPECT_EQ(static_cast<UINT>(-1), ::GetMenuState(menu, 28406, MF_BYCOMMAND)) << "no open interest for a stock";
    EXPECT_NE(0u, ::GetMenuState(menu, 28405, MF_BYCOMMAND) & MF_CHECKED) << "49 is the buy/sell item";
    EXPECT_EQ(0u, ::GetMenuState(menu, 28403, MF_BYCOMMAND) & MF_CHECKED);
    ::DestroyMenu(menu);
    auto futures = MakePane(Futures());
    // Built afresh, because the stock pane has already taken the open-interest item out of the
    // first menu.
    menu = menuWith({28403, 28404, 28405, 28406});
    futures->lowerKind = 51;
    futures->GetBackMenuText(reinterpret_cast<LPARAM>(menu));
    EXPECT_NE(0u, ::GetMenuState(menu, 28406, MF_BYCOMMAND) & MF_CHECKED);
    ::DestroyMenu(menu);
    EXPECT_EQ(1, pane->OnCommand(30091, 30091) == (pane->scaleMode == 2 ? 1 : 0));
}

namespace {
CCutStockTrend* g_dropPane = nullptr;
// Starts at -1, which is neither of the answers expected, so a 0 read later proves that the
// message did arrive.
int g_dropAnswer = -1;
LRESULT CALLBACK DropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window procedure has no object of its own, so the pane is reached through a global. Its
    // answer is kept aside, and the sender gets 0 either way.
    if (message == WM_USER + 58 && g_dropPane != nullptr) {
        g_dropAnswer = g_dropPane->OnDropMessage(window, message, wParam, lParam);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

// The same record is sent twice to the same window. Only the sending function differs, so the pane
// must judge by how a message was sent before it follows the pointer in it.
TEST_F(StockTrendInputTest, ASecurityDragFromAnotherProcessChangesNothing)
{
    MessageTarget target("StockTrendDropTarget", DropWindowProc);
    const HWND window = target.window;
    ASSERT_NE(nullptr, window);
    auto pane = MakePane(Stock());
    g_dropPane = pane.get();
    // A dropped security is an int followed by its key, so the key has to sit behind that word for
    // the pane to find it.
    struct {
        int32_t word = 0;
        StockKey key{};
    } code;
    code.key = Find(0x1101, "600004")->key;
    CCutStockTrend::MinuteDropRecord record;
    record.kind = 13;
    record.data = &code;
    ::SendMessageA(window, WM_USER + 58, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(0, g_dropAnswer);
    EXPECT_EQ(0, pane->HasOverlays()) << "a plain message is not read";
    AfxSendInProcess(window, WM_USER + 58, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(1, pane->HasOverlays()) << "the same drag from this process overlays";
    // The pane is destroyed before the window, which was created first. Clearing the pointer keeps
    // the window's last messages from reaching a dead pane.
    g_dropPane = nullptr;
}

namespace {
// A hover figure that answers pane commands with its answer and counts them.
class CommandTaker : public CZqDrawObj {
public:
    int answer = 1, asked = 0;
    int OnPaneCommand(int, int, int) override
    {
        ++asked;
        return answer;
    }
};
}  // namespace

// The pane hands back the figure's own answer, 1 and then 0. Once the figure is hidden the count
// stays at 2, so it isn't even asked.
TEST_F(StockTrendInputTest, PaneCommandsGoToTheShownHoverFigureAlone)
{
    auto pane = MakePane(Stock());
    CommandTaker hover;
    pane->hoverFigure = &hover;
    EXPECT_EQ(1, pane->OnPaneCommand(1, 0, 0));
    hover.answer = 0;
    EXPECT_EQ(0, pane->OnPaneCommand(1, 0, 0));
    EXPECT_EQ(2, hover.asked);
    hover.SetVisible(false, nullptr);
    EXPECT_EQ(0, pane->OnPaneCommand(1, 0, 0)) << "a hidden hover figure takes nothing";
    EXPECT_EQ(2, hover.asked);
    EXPECT_EQ(0, pane->OnRButtonDown(0, 10, 10, 0, 0)) << "a hidden hover figure takes no right click";
    // The figure is a local declared after the pane and so is destroyed first. The pane must not
    // still point at it in its own destructor.
    pane->hoverFigure = nullptr;
}

namespace {
int g_backCommands = 0;
HWND g_commandWindow = NULL;
LRESULT CALLBACK CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The low word of wParam is the command id. Counting doesn't consume the message, which still
    // goes on to the default procedure.
    if (message == WM_COMMAND && LOWORD(wParam) == CCutStockTrend::kEtfBackCommand)
        ++g_backCommands;
    return ::DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

TEST_F(StockTrendInputTest, TheEtfLineMenuChecksTogglesAndGoesBack)
{
    auto pane = MakePane(Stock());
    pane->lowerKind = kLowerEtf;
    EXPECT_EQ(-100, pane->GetMenuId(0, 0, 0)) << "the page shows no menu of its own";

    // The line items in pop-ups, checked where the price-line map holds the line.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, CCutStockTrend::kEtfBackCommand, "back");
    // The line items sit one level down, so MarkEtfLines has to go into pop-ups to find them.
    // Destroying the outer menu frees this one too.
    HMENU sub = ::CreatePopupMenu();
    for (UINT id : {12u, 13u, 26u})
        ::AppendMenuA(sub, MF_STRING, id, "line");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "lines");
    pane->etfLineMaps[0].RemoveAll();
    // The second argument gives the new line its length, one value for each slot the pane can
    // hold.
    pane->etfLineMaps[0].AddKeys({26}, pane->pointCapacity);
    pane->MarkEtfLines(menu);
    EXPECT_NE(0u, ::GetMenuState(sub, 26, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(0u, ::GetMenuState(sub, 12, MF_BYCOMMAND) & MF_CHECKED);
    ::DestroyMenu(menu);

    // A choice toggles its line; a new line has a value for every slot.
    pane->ApplyEtfLineChoice(12);
    ASSERT_NE(nullptr, pane->etfLineMaps[0].Find(12));
    EXPECT_EQ(static_cast<size_t>(pane->pointCapacity), pane->etfLineMaps[0].Find(12)->values.size());
    pane->ApplyEtfLineChoice(26);
    EXPECT_EQ(nullptr, pane->etfLineMaps[0].Find(26));

    // Back goes to the page's command window and leaves the lines alone.
    MessageTarget target("EtfMenuCommandTarget", CommandWindowProc);
    g_commandWindow = target.window;
    g_backCommands = 0;
    SetCommandWindowSource([](CZqView*) { return g_commandWindow; });
    // The count is checked straight afterwards with no message loop in between, so the command has
    // to be sent and not posted.
    pane->ApplyEtfLineChoice(static_cast<int>(CCutStockTrend::kEtfBackCommand));
    SetCommandWindowSource(nullptr);
    EXPECT_EQ(1, g_backCommands);
    EXPECT_EQ((std::vector<int>{12}), pane->etfLineMaps[0].CollectKeys());
}
