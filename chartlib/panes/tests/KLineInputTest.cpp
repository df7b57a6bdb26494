// The K-line pane's input as tables: the zoom steps and the zoom undo stack, the older-bar
// request of the zoom and scroll keys, the cross-hair switch and the magnifier, the cursor
// keys, Enter on a past day, Ctrl+Enter, Delete, the indicator keys, the bar time texts, the
// title buttons, the double click, the context menu ids, the drop-target highlight and zoom
// records from another process.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/objects/tests/FigureFakes.h"
#include "chartlib/panes/ChartInputPorts.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/RightPageNotice.h"
#include "chartlib/panes/tests/KLineFigureNames.h"
#include "InputTestSupport.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExpressionMap.h"
#include "chartlib/panes/KeyboardText.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"

namespace {
// A box that stands for the magnifier.
class FakeMagnifier : public CZqDrawObj {
public:
    explicit FakeMagnifier(const RECT& rect) : CZqDrawObj(rect) {}
};
// A bare CZqDrawObj is enough here, because the tests read back nothing but the box's visibility
// and its bounds.
CZqDrawObj* MakeFakeMagnifier(const RECT& rect, CZqView*) { return new FakeMagnifier(rect); }

struct Command {
    int id;
    PageNotice notice;
};
// Stands for the page around the pane. It keeps each chart command in the order of arrival and
// answers 1, so a test can check both what was sent and that nothing further was sent.
class RecordingHost : public PlainHost {
public:
    RecordingHost() : PlainHost(CRect(0, 0, 600, 400)) {}
    int ChartCommand(int command, LPARAM param) override
    {
        Command c{command, {}};
        // The parameter is an address in the sender's memory, so the notice is copied during the
        // call and can still be read after the key handler has returned. A command other than
        // 40003 keeps a zeroed notice.
        if (command == 40003 && param != 0)
            c.notice = *reinterpret_cast<const PageNotice*>(param);
        commands.push_back(c);
        return 1;
    }
    std::vector<Command> commands;
};

// A zoom into 20 bars up to bar 150 whose saved state returns to unit width back.
struct SelectionZoom {
    // The 13 item bytes are the value 2 in byte 0, the unit width to return to in bytes 1 to 4,
    // the float 120 in bytes 5 to 8, and zeros in the rest. The floats start at odd offsets, hence
    // memcpy instead of a float pointer.
    explicit SelectionZoom(float back)
    {
        item[0] = 2;
        std::memcpy(item + 1, &back, 4);
        const float at = 120;
        std::memcpy(item + 5, &at, 4);
        record.kind = 1;
        record.value = 20;
        record.index = 150;
        // The record points into this same object. The object must outlive each use of the record,
        // and a copied SelectionZoom would still point at the item of the first one.
        record.item = item;
    }
    uint8_t item[13] = {};
    FigureSelection record;
};

// The request messages in the order they were sent, one byte vector each. The sender lambda
// captures nothing and so reaches the list through this function. The list outlives a single test,
// which is why SetUp and Make clear it.
std::vector<std::vector<uint8_t>>& Sent()
{
    static std::vector<std::vector<uint8_t>> sent;
    return sent;
}

// All prices follow from one number and keep low < open < close < high: for 1000 the bar opens at
// 1000, closes at 1005, and ranges from 990 to 1010.
BarRecord Bar(uint32_t date, int price)
{
    BarRecord b{};
    b.date = static_cast<int32_t>(date);
    b.open = price;
    b.close = price + 5;
    b.high = price + 10;
    b.low = price - 10;
    b.volume = 1000;
    return b;
}

// Consecutive dates as yyyymmdd numbers, with every month cut to 28 days so that each date is
// valid without a calendar. From 20230101, bar 27 is 20230128 and bar 28 is 20230201. Open prices
// repeat every 50 bars, from 1000 to 1049.
std::vector<BarRecord> Days(uint32_t from, int count)
{
    std::vector<BarRecord> bars;
    int y = static_cast<int>(from / 10000), m = static_cast<int>(from / 100 % 100), d = static_cast<int>(from % 100);
    for (int i = 0; i < count; ++i) {
        bars.push_back(Bar(static_cast<uint32_t>(y * 10000 + m * 100 + d), 1000 + i % 50));
        if (++d > 28) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
    return bars;
}

// Runs a real pane on a one-stock market with a recording host. Options, the request sender, the
// market tables and the box maker are shared by the whole process, so SetUp puts them into a known
// state and TearDown undoes that. A test calls Make before it touches pane or main.
class KLineInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetPublicData()->LoadDefaults();
        savedOptions = GetPublicData()->m_displayFlags[0];
        // Each test starts with the cross-hair option off; otherwise the first press or cursor key
        // would find it already on. The saved word goes back in TearDown.
        GetPublicData()->m_displayFlags[0] &= ~CCutTechAnalysis::kCrossHairOption;
        // Flushed before the recorder is installed, so that requests still queued from earlier
        // work do not end up in this test's list.
        FlushPendingRequests();
        Sent().clear();
        SetDataRequestSender([](const void* p, int n, uint32_t, int) {
            Sent().emplace_back(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        });
        FreeAllMarkets();
        // The stock must be registered before Make, which looks it up by code 0x1101 and "600000".
        // The trading date 20240105 is later than the bars of a 30-bar or 300-bar pane.
        RegisterMarketInfo(BuildMarket(0x1100, 20240105, {{"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 10000}}}}));
        host.SetDataObject(&data);
        SetMagnifierBoxMaker(MakeFakeMagnifier);
    }
    void TearDown() override
    {
        // The pane goes first, while the host, the data object and the market entry it was built
        // on still exist.
        pane.reset();
        SetMagnifierBoxMaker(nullptr);
        SetBarInfoBrowser(nullptr);
        host.SetDataObject(nullptr);
        // Flushed while the recorder is still installed, so that no request of this test waits for
        // the next sender.
        FlushPendingRequests();
        SetDataRequestSender(nullptr);
        FreeAllMarkets();
        GetPublicData()->m_displayFlags[0] = savedOptions;
    }
    // Builds the pane, loads made-up daily bars and processes them, then clears the traces of
    // loading, so a test sees requests caused by its own keys and not by the setup. With the
    // default 300 bars, the last one is bar 299, dated 20231120.
    void Make(int bars = 300, int period = 6)
    {
        const StockKey key = FixtureKey(0x1101, "600000");
        security = FindStock(&key, false);
        ASSERT_NE(nullptr, security);
        pane = std::make_unique<CCutTechAnalysis>(RECT{0, 0, 600, 400}, &host, security, 3, period, 0, 0, nullptr);
        pane->AttachHost(&host, 1);
        std::vector<BarRecord> days = Days(20230101, bars);
        pane->mainDataSet->SetRawBars(days.data(), bars);
        // The raw bars must be set before this call, and the main figure is fetched after it, so
        // the tests work on a figure that already has its data.
        pane->ProcessDataSet(pane->mainDataSet, &host, 1, nullptr, nullptr);
        main = pane->GetFigure(kFigureMainKLine);
        ASSERT_NE(nullptr, main);
        pane->periodBlock.startOffset = -1;  // all history loaded
        pane->requestPending = 0;
        FlushPendingRequests();
        Sent().clear();
    }
    // Sends a key as the page would. The result matters to the tests: 1 for a key the pane used, 0
    // for one left to the page, and other values for Enter.
    int Key(UINT key, UINT repeat = 1, UINT flags = 0) { return pane->OnKeyDown(key, repeat, flags, &host); }

    RecordingHost host;
    MainDataObject data;
    FakeServices services;
    StockEntry* security = nullptr;
    // Declared after the host, data and services, so it would be destroyed before them even
    // without the reset in TearDown.
    std::unique_ptr<CCutTechAnalysis> pane;
    // Borrowed from the pane and not owned; it is invalid once the pane is gone.
    CDrawTechKLine* main = nullptr;
    uint32_t savedOptions = 0;
};
}  // namespace

TEST_F(KLineInputTest, ZoomStepsFromNoLevelAndBelowLevelZero)
{
    // With 2000 bars in a pane 600 pixels wide, fitting them all leaves at most 0.3 pixels a bar.
    // That is what the check for a width below 1 at the end relies on.
    Make(2000);
    pane->zoomLevel = -1;
    pane->OnKeyMessage(VK_DOWN, 0, 0);
    EXPECT_EQ(9, pane->zoomLevel) << "no level chosen yet: level 9";
    EXPECT_EQ(kZoomUnitsNormal[9], main->unitWidth);
    pane->zoomLevel = -1;
    pane->OnKeyMessage(VK_UP, 0, 0);
    EXPECT_EQ(1, pane->zoomLevel) << "Up makes the level 0, then steps";
    EXPECT_EQ(kZoomUnitsNormal[1], main->unitWidth);
    pane->OnKeyMessage(VK_DOWN, 0, 0);
    EXPECT_EQ(0, pane->zoomLevel);
    pane->OnKeyMessage(VK_DOWN, 0, 0);
    EXPECT_EQ(0, pane->zoomLevel) << "below level 0 through -2 back to 0";
    EXPECT_LT(main->unitWidth, 1.0f) << "all 2000 bars fit the plot";
    EXPECT_EQ(17, CCutTechAnalysis::GetZoomLevelCount());
}

TEST_F(KLineInputTest, AZoomIntoASelectionIsUndoneByTheBackItem)
{
    Make();
    const float before = main->unitWidth;
    CString* text = pane->GetBackMenuText(0);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(CString("返回(&B)"), *text);
    // The width travels as raw float bytes in the record, so after the undo it can be compared for
    // exact equality.
    SelectionZoom zoom(before);
    EXPECT_EQ(1, pane->TakeZoomRecord(1025, &zoom.record));
    EXPECT_NE(before, main->unitWidth);
    EXPECT_EQ(CString("取消放大(&B)"), *pane->GetBackMenuText(0));
    EXPECT_EQ(1, pane->RestoreState());
    EXPECT_EQ(before, main->unitWidth) << "the unit width of before the zoom";
    EXPECT_EQ(CString("返回(&B)"), *pane->GetBackMenuText(0));
    // The undo takes its entry off the stack, and with the stack empty the menu text is the plain
    // one again.
    EXPECT_EQ(0, pane->zoomStack.GetSize());
}

TEST_F(KLineInputTest, OlderBarsAreAskedOnlyWhileHistoryIsLeft)
{
    Make();
    pane->OnKeyMessage(VK_LEFT, 0, 0);
    pane->OnKeyMessage(VK_DOWN, 0, 0);
    FlushPendingRequests();
    EXPECT_TRUE(Sent().empty()) << "start offset -1: everything is loaded";

    // Three conditions for a request are set up: older bars remain before offset 300, no earlier
    // request for them is open, and level 5 leaves room to zoom out.
    pane->periodBlock.startOffset = 300;
    pane->moreHistoryPending = 0;
    pane->zoomLevel = 5;
    pane->OnKeyMessage(VK_DOWN, 0, 0);
    // Requests wait in a queue until they are flushed; without this call the list would still be
    // empty.
    FlushPendingRequests();
    ASSERT_EQ(1u, Sent().size()) << "the older bars with the zoom out";
    // The message is a composite, so the type bytes and the stock key are searched for anywhere in
    // it instead of at fixed offsets.
    const std::vector<uint8_t>& composite = Sent().front();
    const uint8_t type[] = {0x02, 0x04};
    EXPECT_NE(composite.end(), std::search(composite.begin(), composite.end(), std::begin(type), std::end(type)));
    const StockKey key = security->key;
    const auto* k = reinterpret_cast<const uint8_t*>(&key);
    EXPECT_NE(composite.end(), std::search(composite.begin(), composite.end(), k, k + sizeof(key)));
    // No answer arrives in the test, so the request still counts as open.
    EXPECT_EQ(1, pane->requestPending);
}

TEST_F(KLineInputTest, TheCrossHairSwitchAndTheMagnifier)
{
    Make();
    // Two pixels a bar is narrow enough for the magnifier, so the press below can be expected to
    // show it.
    main->SetZoom(2, &host, nullptr, -1);
    ASSERT_NE(nullptr, pane->magnifierBox);
    // A press on a bar as the page view makes it: the hit test, then the hook after it.
    const auto press = [&] {
        const int x = static_cast<int>(main->GetBarXByIndex(20));
        const int y = (main->bounds.top + main->bounds.bottom) / 2;
        const int code = pane->HitTestHandles(x, y, &host, 1, 0);
        EXPECT_GE(code, 1) << "a bar under the press";
        // The hook takes the code that the hit test returned, so the two calls must keep this
        // order.
        static_cast<CZqDrawObj*>(pane.get())->AfterHitTest(code, &host);
    };
    press();
    EXPECT_TRUE(CCutTechAnalysis::IsCrossHairOption());
    EXPECT_EQ(1, pane->crossHair);
    EXPECT_EQ(1, pane->magnifierBox->IsVisible()) << "2 pixels a bar";
    pane->SetCursor(20, 100, &host);
    EXPECT_EQ(20, pane->cursorBar);
    // The option is every pane's.
    CCutTechAnalysis other;
    other.host = &host;
    EXPECT_TRUE(other.IsCrossHairOption());
    // The same press now switches off. Here -1 stands for no cursor bar and for no cross-hair,
    // since bar 0 is a valid position.
    press();
    EXPECT_FALSE(CCutTechAnalysis::IsCrossHairOption());
    EXPECT_EQ(-1, pane->cursorBar);
    EXPECT_EQ(-1, pane->crossHair);
    EXPECT_EQ(0, pane->magnifierBox->IsVisible());

    // The option was switched off by the second press, so from here the box depends on the bar
    // width that PlaceFloating finds: hidden at 12 pixels, shown at 3.
    main->SetZoom(12, &host, nullptr, -1);
    pane->PlaceFloating(1, RECT{});
    EXPECT_EQ(0, pane->magnifierBox->IsVisible()) << "wide bars need no magnifier";
    main->SetZoom(3, &host, nullptr, -1);
    pane->PlaceFloating(1, RECT{});
    EXPECT_EQ(1, pane->magnifierBox->IsVisible());
    RECT box;
    pane->magnifierBox->GetBounds(&box);
    EXPECT_EQ(150, box.right - box.left);
    EXPECT_EQ(120, box.bottom - box.top);
    pane->SetMode(0);
    EXPECT_EQ(-1, pane->cursorBar);
    EXPECT_EQ(0, pane->magnifierBox->IsVisible());
}

TEST_F(KLineInputTest, CursorKeysFromTheEdgesAndByQuarterScreens)
{
    Make();
    main->SetZoom(2, &host, nullptr, -1);
    // Scrolled away from bar 0, so that the first visible bar differs from the first bar of the
    // data.
    main->ScrollTo(&host, 100);
    const int first = main->firstVisible;
    // The end is one past the last visible bar, so the cursor is expected on end - 1.
    const int end = CCutTechAnalysis::GetVisibleEnd(main);
    ASSERT_GT(end, first + 1);
    EXPECT_EQ(1, Key(VK_LEFT));
    EXPECT_EQ(end - 1, pane->cursorBar) << "Left switches the cross-hair on at the last visible bar";
    EXPECT_TRUE(CCutTechAnalysis::IsCrossHairOption());
    // Drops the cursor again; otherwise Right would step on from the bar that Left chose.
    pane->SetMode(0);
    EXPECT_EQ(1, Key(VK_RIGHT));
    EXPECT_EQ(first, pane->cursorBar) << "Right at the first visible bar";

    struct Case {
        int visible, from, expected;
    };
    // With Ctrl the step is a quarter of the visible bars: 60 / 4 = 15 takes bar 150 to 165, and 7
    // / 4 = 1 in whole numbers takes it to 151.
    for (const Case& c : {Case{60, 150, 165}, Case{7, 150, 151}}) {
        pane->SetCursor(c.from, 100, &host);
        // Written directly into the figure, after the cursor is placed, so that the step is
        // computed from the number of this case.
        main->visibleCount = c.visible;
        // Lives until the end of the loop body, so the keys after the loop are sent without Ctrl.
        CtrlHeld ctrl;
        EXPECT_EQ(1, Key(VK_RIGHT));
        EXPECT_EQ(c.expected, pane->cursorBar) << c.visible << " visible bars";
    }
    // Flags of 0xFFFF mark the repeat count as a bar position, stored negative in 16 bits: 0xFFFF
    // - 41 is 0xFFD6, which is -42 as a signed number and so means bar 42.
    EXPECT_EQ(1, Key(VK_RIGHT, 0xFFFF - 41, 0xFFFF)) << "a synthesized position";
    EXPECT_EQ(43, pane->cursorBar) << "placed on bar 42, then one to the right";

    main->ScrollTo(&host, 0);
    pane->SetCursor(0, 100, &host);
    // The result 0 tells the page that the key is still free, while Right on the last bar below is
    // used up with 1 although the cursor does not move.
    EXPECT_EQ(0, Key(VK_LEFT)) << "bar 0 of an unscrolled chart: left to the page";
    EXPECT_EQ(0, pane->cursorBar);
    pane->SetCursor(299, 100, &host);
    EXPECT_EQ(1, Key(VK_RIGHT));
    EXPECT_EQ(299, pane->cursorBar) << "the last bar stays";
}

TEST_F(KLineInputTest, HomeAndEndStepTheIndicatorWithoutTheCrossHair)
{
    Make();
    CStringArray order;
    for (const char* name : {"KDJ", "MACD", "RSI"})
        order.Add(name);
    SetIndicatorOrder(order);
    CDrawTechKLine* indicator = pane->FindIndicatorFigure();
    ASSERT_NE(nullptr, indicator);
    ASSERT_NE(nullptr, indicator->GetSeriesPort());
    // Copied as a string, because the key that follows changes which indicator the figure shows.
    const CString start = indicator->GetSeriesPort()->GetName();
    EXPECT_EQ(1, Key(VK_END));
    // The figure is looked up again after each key, so the test does not rely on the old pointer
    // surviving the step.
    const CString next = pane->FindIndicatorFigure()->GetSeriesPort()->GetName();
    EXPECT_EQ(GetAdjacentIndicatorName(start, 1), next);
    EXPECT_EQ(1, Key(VK_HOME));
    EXPECT_EQ(GetAdjacentIndicatorName(next, 0), pane->FindIndicatorFigure()->GetSeriesPort()->GetName());
    EXPECT_EQ(-1, pane->cursorBar) << "the cursor did not move";
    EXPECT_EQ(CString("RSI"), GetAdjacentIndicatorName("MACD", 1));
    EXPECT_EQ(CString("KDJ"), GetAdjacentIndicatorName("RSI", 1)) << "wraps";
    EXPECT_EQ(CString("RSI"), GetAdjacentIndicatorName("KDJ", 0));
    // WR is not in the list: forward then gives the last entry, RSI, and backward the first, KDJ.
    EXPECT_EQ(CString("RSI"), GetAdjacentIndicatorName("WR", 1));
    EXPECT_EQ(CString("KDJ"), GetAdjacentIndicatorName("WR", 0));
    // The order is shared by all panes, so the test's three names are taken out again.
    SetIndicatorOrder(CStringArray());
}

TEST_F(KLineInputTest, EnterOnAnEarlierDayAsksForItsMinuteChart)
{
    Make(30);
    const BarRecord* bars = pane->mainDataSet->GetBars();
    // The market's trading date is 2024/01/05 (no bar has it).
    pane->SetCursor(5, 100, &host);
    EXPECT_EQ(40003, Key(VK_RETURN));
    ASSERT_EQ(1u, host.commands.size());
    EXPECT_EQ(40003, host.commands[0].id);
    EXPECT_EQ(40003, host.commands[0].notice.action);
    EXPECT_EQ(bars[5].date, host.commands[0].notice.value);
    // The notice carries the address of the pane's own cursor field, so the pane must still exist
    // when the receiver uses it.
    EXPECT_EQ(static_cast<void*>(&pane->cursorBar), host.commands[0].notice.lengthOut);
    EXPECT_EQ(pane->stock, host.commands[0].notice.stock);
    EXPECT_EQ(bars[5].date, pane->lastCursorDate);

    // Moves the market's trading date onto bar 10, 20230111, so that the bar counts as today.
    // SetUp builds the market afresh for the next test.
    GetMarketInfo(0x1101)->block.tradingDate = bars[10].date;
    pane->SetCursor(10, 100, &host);
    // The key result is 40003 in all three cases, so the count of recorded commands is what shows
    // whether something was sent.
    EXPECT_EQ(40003, Key(VK_RETURN)) << "the current trading day: nothing sent";
    EXPECT_EQ(1u, host.commands.size());
    pane->SetCursor(29, 100, &host);
    EXPECT_EQ(40003, Key(VK_RETURN)) << "the last bar: nothing sent";
    EXPECT_EQ(1u, host.commands.size());
}

namespace {
// The item is kept as a pointer, so that a test can check which element was passed. The texts are
// copied, as the caller's strings need not outlive the call.
struct BrowserCall {
    const InfoMineRecord* item;
    std::string key, file;
    int mode;
};
std::vector<BrowserCall>& BrowserCalls()
{
    static std::vector<BrowserCall> calls;
    return calls;
}
int RecordBrowser(HWND, const InfoMineRecord* item, const StockEntry*, const std::vector<InfoMineRecord>*, LPCSTR file,
                  LPCSTR key, int mode)
{
    BrowserCalls().push_back({item, key, file, mode});
    return 1;
}
}  // namespace

TEST_F(KLineInputTest, CtrlEnterOpensTheBrowserWithTheBarsItemOrNone)
{
    Make(30);
    SetBarInfoBrowser(RecordBrowser);
    // This list belongs to no fixture, so the test clears it itself. The browser hook is removed
    // in TearDown.
    BrowserCalls().clear();
    pane->SetCursor(5, 100, &host);
    CtrlHeld ctrl;
    // Ctrl+Enter gives 2 whether or not a browser opens, so the recorded calls have to be checked
    // as well.
    EXPECT_EQ(2, Key(VK_RETURN));
    EXPECT_TRUE(BrowserCalls().empty()) << "no information list yet";
    pane->markers = std::make_unique<KLineBarMarkers>();
    InfoMineRecord other;
    other.date = pane->mainDataSet->GetBars()[7].date;
    // The item is dated like bar 7, so bar 5 finds none and the browser opens without an item,
    // while bar 7 finds this one.
    pane->infoMines.push_back(other);
    EXPECT_EQ(2, Key(VK_RETURN));
    ASSERT_EQ(1u, BrowserCalls().size());
    EXPECT_EQ(nullptr, BrowserCalls()[0].item) << "bar 5 has no item";
    // The key reaches the browser with its %s still in place; the pane does not fill it in.
    EXPECT_EQ("%s盘后资讯路径", BrowserCalls()[0].key);
    EXPECT_EQ("infopath.ini", BrowserCalls()[0].file);
    EXPECT_EQ(2, BrowserCalls()[0].mode);
    pane->SetCursor(7, 100, &host);
    Key(VK_RETURN);
    ASSERT_EQ(2u, BrowserCalls().size());
    // Comparing addresses shows that the pane passes its own list element and not a copy. Nothing
    // is added to the vector in between, so the address stays valid.
    EXPECT_EQ(&pane->infoMines[0], BrowserCalls()[1].item);
}

TEST_F(KLineInputTest, DeleteKeepsTheMainFigure)
{
    Make();
    // The key counts as used even though the figure stays.
    EXPECT_EQ(1, Key(VK_DELETE));
    EXPECT_NE(nullptr, pane->GetFigure(kFigureMainKLine));
}

TEST_F(KLineInputTest, BarTimesByPeriod)
{
    Make();
    struct Case {
        int period, multiKind;
        const char* text;
        const char* expected;
    };
    // Minute times pack the years since 2010 before MMDDhhmm: 14 * 100000000 + 1050930 =
    // 1401050930 is 2024/01/05 09:30, which still fits a 32-bit int.
    const int thisYear = 2024 - 2010;
    const CString minute = std::to_string(thisYear * 100000000 + 1050930).c_str();
    // Daily dates get a weekday: 20240105 is a Friday, 20240107 a Sunday. For period 9 of kind 2,
    // 105093015 reads as 01/05 09:30:15 with the month's leading zero dropped. An empty text,
    // letters, a month of 13 and period 11 give the text back unchanged.
    for (const Case& c : {Case{6, 0, "20240105", "2024/01/05,五"}, Case{8, 0, "20240107", "2024/01/07,日"},
                          Case{9, 2, "105093015", "01/05-09:30:15"}, Case{6, 0, "", ""},
                          Case{6, 0, "abc", "abc"}, Case{6, 0, "20241340", "20241340"}, Case{11, 0, "20240105", "20240105"}}) {
        pane->periodType = c.period;
        pane->multiPeriodKind = c.multiKind;
        EXPECT_EQ(CString(c.expected), pane->FormatBarTime(c.text)) << c.text;
    }
    pane->periodType = 1;
    EXPECT_EQ(CString("2024/01/05/09:30,五"), pane->FormatBarTime(minute));
    // The same minute number as for period 1, but now with a dash before the time and no weekday.
    pane->periodType = 9;
    pane->multiPeriodKind = 1;
    EXPECT_EQ(CString("2024/01/05-09:30"), pane->FormatBarTime(minute));
}

TEST_F(KLineInputTest, TheCloseButtonDeletesTheIndicatorAndTheDoubleClickShowsItAlone)
{
    Make();
    CExpression formula;
    formula.SetName("MACD");
    CExpressionMap* common = GetPublicData()->GetCommonTechMap();
    common->SetAt("MACD", &formula);
    std::vector<std::string> groups = GroupSeriesNames(*pane);
    ASSERT_EQ(3u, groups.size());
    CDrawTechKLine* indicator = FigureNamed(*pane, "MACD");
    ASSERT_NE(nullptr, indicator);
    auto* series = static_cast<FakeSeries*>(indicator->GetSeriesPort());
    series->barSeries = false;

    // Double click: the indicator alone, then the remembered ones back.
    pane->focusFigure = indicator;
    const POINT inside{indicator->plotRect.left + 5, indicator->plotRect.top + 5};
    EXPECT_EQ(1, pane->OnLButtonDblClk(0, inside.x, inside.y, 0));
    EXPECT_EQ((std::vector<std::string>{groups[0], "MACD"}), GroupSeriesNames(*pane));
    // The double click regroups the figures, so the indicator is found again by name and its
    // series flag set again before the second one.
    pane->focusFigure = FigureNamed(*pane, "MACD");
    static_cast<FakeSeries*>(pane->focusFigure->GetSeriesPort())->barSeries = false;
    EXPECT_EQ(1, pane->OnLButtonDblClk(0, inside.x, inside.y, 0));
    // The full list is compared, so the second double click must bring back the hidden groups in
    // their old order as well.
    EXPECT_EQ(groups, GroupSeriesNames(*pane));

    // The close button of the title: the click is performed on the next mouse move.
    indicator = FigureNamed(*pane, "MACD");
    static_cast<FakeSeries*>(indicator->GetSeriesPort())->BindExpression(&formula);
    const int bx = indicator->plotRect.left + 20;
    // Stands in for a painted title: the test sets the button position itself, and the move below,
    // 35 pixels to the right and 1 below the top, lands on the close button.
    SetPainterTitleButtons(POINT{bx, indicator->bounds.top});
    pane->focusFigure = indicator;
    // Set by hand in place of a real press; the move uses it up and resets it to 0, so the click
    // runs once.
    pane->clickPending = 1;
    EXPECT_EQ(1, pane->OnMouseMove(0, bx + 35, indicator->bounds.top + 1, 0));
    EXPECT_EQ(nullptr, FigureNamed(*pane, "MACD")) << "deleted without a question";
    EXPECT_EQ(0, pane->clickPending);
    // The common map was given the address of a local formula, so the entries must go before the
    // test returns.
    common->RemoveAllEntries();
}

TEST_F(KLineInputTest, MenuIdsAndDropTargetsOverThePane)
{
    Make();
    CDrawTechKLine* bottom = pane->bottomFigure;
    ASSERT_NE(nullptr, bottom);
    // Two pixels above the lower edge of the bottom figure, which is on the time axis and not in
    // the plot.
    const int axisY = bottom->bounds.bottom - 2;
    EXPECT_EQ(26033, pane->GetMenuId(0, bottom->bounds.left + 50, axisY));
    const POINT inMain{main->bounds.left + 50, main->bounds.top + 50};
    EXPECT_EQ(24400, pane->GetMenuId(0, inMain.x, inMain.y));
    // The point lies outside the 600 by 400 pane and gets the same id as the main chart.
    EXPECT_EQ(24400, pane->GetMenuId(0, 700, 700)) << "over no child";
    host.SetPageFlags(kZqFlagSpecialPage, FALSE);
    EXPECT_EQ(31900, pane->GetMenuId(0, inMain.x, inMain.y));
    // Added while the special-page flag is still set, so 24410 shows that this flag takes
    // precedence over it.
    host.SetPageFlags(0x1000000, FALSE);
    EXPECT_EQ(24410, pane->GetMenuId(0, inMain.x, inMain.y));
    // Both flags are cleared first, so that 26034 can be put down to the mode byte alone.
    host.ClearPageFlags(kZqFlagSpecialPage | 0x1000000, FALSE);
    pane->modeByte = 1;
    EXPECT_EQ(26034, pane->GetMenuId(0, inMain.x, inMain.y));
    pane->modeByte = 0;

    // Ten pixels from the upper edge gives -100 and ten from the lower edge -200; further inside,
    // the result is the id of the figure under the point.
    EXPECT_EQ(-100, pane->DropTargetHighlightAt(POINT{100, 10}, nullptr, -1));
    EXPECT_EQ(-200, pane->DropTargetHighlightAt(POINT{100, pane->bounds.bottom - 10}, nullptr, -1));
    CDrawTechKLine* volume = FigureNamed(*pane, "VOL");
    ASSERT_NE(nullptr, volume);
    EXPECT_EQ(volume->id, pane->DropTargetHighlightAt(POINT{volume->bounds.left + 100, volume->bounds.top + 20},
                                                      nullptr, -1));
    ASSERT_GT(pane->dividers.GetSize(), 0);
    auto* divider = static_cast<CZqBase*>(pane->dividers.GetAt(0));
    // Half way down the divider's height, so that the point is on the strip itself and not on a
    // figure beside it.
    const POINT onDivider{divider->bounds.left + 100, (divider->bounds.top + divider->bounds.bottom) / 2};
    const int target = pane->DropTargetHighlightAt(onDivider, nullptr, -1);
    EXPECT_NE(volume->id, target) << "a divider ends the search";
    EXPECT_NE(main->id, target);
}

namespace {
// A window procedure has no place for test state, so it reaches the pane through this pointer.
// While the pointer is null, key messages take the default path too.
CCutTechAnalysis* g_zoomPane = nullptr;
LRESULT CALLBACK ZoomWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && g_zoomPane != nullptr)
        return g_zoomPane->OnZoomRecordMessage(window, message, wParam, lParam);
    return ::DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

TEST_F(KLineInputTest, ZoomRecordsAreReadOnlyFromThisProcess)
{
    Make();
    MessageTarget target("KLineZoomTarget", ZoomWindowProc);
    const HWND window = target.window;
    ASSERT_NE(nullptr, window);
    g_zoomPane = pane.get();
    const float before = main->unitWidth;
    SelectionZoom zoom(before);
    FigureSelection& selection = zoom.record;
    // The record address is the same in both ways of sending. With a plain SendMessage the pane
    // answers 0 and leaves stack and width alone; with AfxSendInProcess it reads the record and
    // pushes an entry.
    EXPECT_EQ(0, ::SendMessageA(window, WM_KEYDOWN, 1025, reinterpret_cast<LPARAM>(&selection)));
    EXPECT_EQ(0, pane->zoomStack.GetSize());
    EXPECT_EQ(before, main->unitWidth) << "a plain key message is not read";
    FigureSelection reset;
    reset.kind = 5;
    EXPECT_EQ(1, AfxSendInProcess(window, WM_KEYDOWN, 1025, reinterpret_cast<LPARAM>(&selection)));
    EXPECT_EQ(1, pane->zoomStack.GetSize());
    // Sent while one entry is on the stack, so a reset that was wrongly read would show as an
    // empty stack.
    EXPECT_EQ(0, ::SendMessageA(window, WM_KEYDOWN, 1024, reinterpret_cast<LPARAM>(&reset)));
    EXPECT_EQ(1, pane->zoomStack.GetSize());
    EXPECT_EQ(1, AfxSendInProcess(window, WM_KEYDOWN, 1024, reinterpret_cast<LPARAM>(&reset)));
    EXPECT_EQ(0, pane->zoomStack.GetSize()) << "kind 5 clears the stack";
    EXPECT_EQ(0, pane->OnKeyMessage(1025, 0, 0)) << "the key path never reads an address";
    // Cleared before TearDown destroys the pane, so the window procedure is not left with a dead
    // pointer.
    g_zoomPane = nullptr;
}

TEST_F(KLineInputTest, EnterWithAMainChartFormulaNameDropsThatFormula)
{
    Make();
    CPublicData* publicData = GetPublicData();
    // The map may not exist yet after the defaults are loaded, so it is made on demand.
    if (publicData->m_formulaMaps[0] == nullptr)
        publicData->m_formulaMaps[0] = new CExpressionMap;
    auto* formula = new CExpression;
    formula->SetName("KEYDROP");
    formula->m_kind = 8;
    formula->m_scanPosition = -1;  // compiled
    auto* value = new CExpValue;
    value->SetFormula(formula);
    publicData->m_formulaMaps[0]->SetAt(MakeFormulaKey("KEYDROP", 1), value);
    // Typed in lower case while the formula is stored as KEYDROP, so the lookup has to ignore
    // case.
    TypedText typed("keydrop");
    // The front entry is the main group with its series names in one string, so a formula added to
    // that group makes it longer.
    const size_t before = GroupSeriesNames(*pane).front().size();
    EXPECT_EQ(1, Key(VK_RETURN));
    EXPECT_TRUE(TypedText::Text().IsEmpty()) << "the keyboard text was used";
    EXPECT_GT(GroupSeriesNames(*pane).front().size(), before) << "the formula went onto the main group";
}
