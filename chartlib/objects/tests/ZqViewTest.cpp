// The pane host: pane kinds and periods, opening charts over a recording pane factory,
// history and going back, shared panes, the paging list and the key actions.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/CutGannAnalysis.h"
#include "chartlib/objects/DrawGannSquare.h"
#include "chartlib/objects/DrawGannHexagon.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/settings/HotKeys.h"
#include "chartlib/settings/MainDataObject.h"
#include "platform/classlib/File.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockCompare.h"
#include "shared/market/tests/MarketFixture.h"
#include "ArchiveBytes.h"
#include "ChartTestHost.h"
#include "RunLogText.h"

namespace {

// Shanghai with the index 000001 and a stock, Shenzhen with a stock of the same code.
void RegisterPagingMarkets()
{
    // 000001 exists under 0x1100 and under 0x1201, so any lookup by the code alone would confuse
    // an index with a stock.
    RegisterMarketInfo(BuildMarket(0x1100, 20240102,
        {{"指数", 0x1100, 1000, 0, {{"000001", "上证指数", "SZZS", 3000000}}},
         {"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 10000}, {"600004", "白云机场", "BYJC", 0}}}}));
    RegisterMarketInfo(BuildMarket(0x1200, 20240102,
        {{"指数", 0x1200, 1000, 0, {{"399001", "成份指数", "CFZS", 0}}},
         {"A股", 0x1201, 1000, 0, {{"000001", "平安银行", "PAYH", 0}}}}));
}

// Slots in the order their panes were made. An empty list after an open means that a pane was
// re-used or none was needed.
std::vector<int> g_made;

// Records what the host asks of it.
class StubPane : public CCutBase {
public:
    void SetLowerFigure(int kind) override { lower.push_back(kind); }
    void ClearTickFlag() override { ++tickCleared; }
    int SwitchPeriod(int period, StockEntry* stock) override
    {
        periods.push_back(period);
        switchedTo = stock;
        return 1;
    }
    int SetStock(StockEntry* stock) override
    {
        stocks.push_back(stock);
        return 1;
    }
    void RequestData() override { ++requests; }
    std::vector<int> lower;
    std::vector<int> periods;
    std::vector<StockEntry*> stocks;
    StockEntry* switchedTo = nullptr;
    int tickCleared = 0;
    int requests = 0;
};
// The most recent opening as a copy, so its period, style and indicator set can be read after the
// maker has returned.
PaneOpening g_lastOpening;

CCutBase* RecordingMaker(const PaneOpening& opening)
{
    g_made.push_back(opening.slot);
    g_lastOpening = opening;
    // The pane passes to the host that asked for it, and the tests never delete one themselves.
    auto* pane = new StubPane;
    pane->SetHost(opening.host);
    return pane;
}

// A host as the page views are: every request opens through the pane table.
class OpenHost : public PlainHost {
public:
    OpenHost() { SetDataObject(&data); }
    // Released here and not left to the base destructor: by then the data member would be
    // destroyed already, and virtual calls would no longer reach this class.
    ~OpenHost() override { ReleaseAll(); }
    // Answering 1 for each type keeps the base host from rewriting a request that got no pane to
    // type 105.
    int IsKLineType(const ChartOpenRequest*) const override { return 1; }
    int TestViewOption(DWORD bits) const override { return static_cast<int>(viewOptions & bits); }
    void* OpenPageWindow(int openType, const ChartOpenRequest&) override
    {
        windows.push_back(openType);
        return nullptr;
    }
    int32_t KeyAction(int32_t type, int32_t value, int32_t first, int32_t second) override
    {
        actions.push_back({type, value, first, second});
        // Any value does here, as the tests look at the recorded arguments.
        return type + 100;
    }
    void* GetIndicatorSet(LPCSTR setName) override
    {
        indicatorSetName = setName;
        // The address serves as an identity: the opening handed to the maker must carry this same
        // pointer.
        return &indicatorSet;
    }

    MainDataObject data;
    DWORD viewOptions = 0;
    std::vector<int> windows;
    std::vector<std::vector<int32_t>> actions;
    CString indicatorSetName;
    int indicatorSet = 0;
};

ChartOpenRequest Request(int type, MarketType word, const char* code, uint32_t subType = 0)
{
    ChartOpenRequest r;
    r.openType = type;
    r.subType = subType;
    r.stock = FixtureKey(word, code);
    return r;
}

class ZqViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The markets come first, because opening a chart looks its stock up in the registered
        // tables.
        RegisterPagingMarkets();
        g_made.clear();
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, RecordingMaker);
    }
    void TearDown() override
    {
        // The pane table and the markets are global. Left in place, they would carry over into the
        // tests that run after this one.
        for (int slot = 0; slot < kPaneSlotCount; ++slot)
            SetPaneMaker(slot, nullptr);
        FreeAllMarkets();
    }
};

}  // namespace

TEST(ZqViewKinds, PeriodsStepThroughTheTableAndFallBackToTheDay)
{
    PlainHost host;
    // Index: the code -1 .. 10; -1 is the current period (set to 5 below).
    const int next[] = {6, 6, 2, 3, 4, 5, 6, 7, 8, 9, 1, 6};
    const int previous[] = {4, 6, 9, 1, 2, 3, 4, 5, 6, 7, 8, 6};
    host.openRequest.subType = 0x0000AB00;
    host.SetPeriod(5);
    EXPECT_EQ(host.GetPeriod(), 5);
    // SetPeriod replaces the lowest byte and sets the part above the scope bits: 0x0000AB00
    // becomes 0x0003AB05 with AB untouched.
    EXPECT_EQ(host.openRequest.subType, 0x0003AB05u);  // 3 above the code, the scope bits kept
    for (int code = -1; code <= 10; ++code) {
        EXPECT_EQ(host.NextPeriod(code), next[code + 1]) << code;
        EXPECT_EQ(host.PreviousPeriod(code), previous[code + 1]) << code;
    }
    host.SetPageFlags(kZqFlagSpecialPage, FALSE);
    host.SetPeriod(8);
    // Without the special page flag the part above is 1 and not 3, while AB is kept again.
    EXPECT_EQ(host.openRequest.subType, 0x0001AB08u);
}

TEST(ZqViewKinds, PaneKindOfAndKLineTypes)
{
    PlainHost host;
    // Pairs of open type and pane kind. Kind 0 stands for types without a kind, the unlisted 300
    // among them.
    const int kinds[][2] = {{16, 6}, {18, 9}, {21, 7}, {24, 0}, {33, 0}, {34, 0}, {36, 5},  {40, 0},
                            {96, 3}, {105, 4}, {114, 15}, {116, 17}, {140, 0}, {300, 0}};
    for (auto& c : kinds) {
        ChartOpenRequest r;
        r.openType = c[0];
        EXPECT_EQ(host.PaneKindOf(&r), c[1]) << c[0];
        EXPECT_EQ(host.IsKLineType(&r), c[0] == 36 || c[0] == 105 ? 1 : 0) << c[0];
    }
    host.SetPaneKind(7);
    // Without a request the host answers with its own kind.
    EXPECT_EQ(host.PaneKindOf(nullptr), 7);
    EXPECT_EQ(host.IsPaneKind(7), 1);
    // A fresh host's page flags.
    EXPECT_EQ(host.pageFlags, kZqInitialPageFlags);
    EXPECT_EQ(host.drawTool, kZqMouseNone);
    host.drawTool = kZqDragState | 5;
    EXPECT_EQ(host.GetViewState(), 0x7667);
}

TEST_F(ZqViewTest, OpenChartPicksThePaneOfTheAdjustedType)
{
    // Slot and kind are separate numberings: both K-line kinds, 4 for a stock and 5 for an index,
    // use the slot kPaneKLine.
    struct Case {
        const char* what;
        ChartOpenRequest request;
        DWORD viewOptions;
        int forceTrend;
        int slot;       // -1: no pane made
        int paneKind;
        int lastType;   // -2: lastRequest unchanged
    } cases[] = {
        {"index K-line", Request(105, 0x1100, "000001"), 0, 0, kPaneKLine, 5, 36},
        {"stock K-line", Request(36, 0x1101, "600000"), 0, 0, kPaneKLine, 4, 105},
        {"forced trend", Request(105, 0x1101, "600000"), 0, 1, kPaneTrend, 3, 96},
        {"view option", Request(105, 0x1101, "600000"), 0x400, 0, kPaneTrend, 3, 96},
        {"info page 104", Request(80, 0x1101, "600000", 104), 0, 0, -1, 0, 80},
        {"closing only", Request(112, 0x1101, "600000"), 0, 0, -1, 0, 112},
        {"unknown type", Request(200, 0x1101, "600000"), 0, 0, -1, 0, -2},
        {"unknown stock", Request(105, 0x1101, "999999"), 0, 0, -1, 0, -2},
        {"gann", Request(116, 0x1101, "600000"), 0, 0, kPaneGann, 17, 116},
    };
    for (const Case& c : cases) {
        // A new host for each case, so neither a pane nor a history entry of the case before can
        // satisfy the checks.
        OpenHost host;
        host.viewOptions = c.viewOptions;
        // -2 is no open type, so finding it afterwards shows that the request was dropped before
        // it was recorded. Unknown types and stocks end that way, while closing requests are
        // recorded.
        host.lastRequest.openType = -2;
        g_made.clear();
        host.OpenChart(c.request, 1, 1, 0, c.forceTrend);
        if (c.slot < 0) {
            EXPECT_TRUE(g_made.empty()) << c.what;
            EXPECT_EQ(host.GetActivePane(), nullptr) << c.what;
        } else {
            EXPECT_EQ(g_made, std::vector<int>{c.slot}) << c.what;
            EXPECT_NE(host.GetActivePane(), nullptr) << c.what;
            // The new pane has to be known in three places: as the active one, in its slot and in
            // the register.
            EXPECT_EQ(host.OwnPane(c.slot), host.GetActivePane()) << c.what;
            EXPECT_TRUE(host.IsRegistered(host.GetActivePane())) << c.what;
        }
        EXPECT_EQ(host.paneKind, c.paneKind) << c.what;
        EXPECT_EQ(host.lastRequest.openType, c.lastType) << c.what;
        EXPECT_TRUE(host.windows.empty()) << c.what;
    }
}

TEST_F(ZqViewTest, AMissingPaneMakerOpensNothingAndTheClosingStepsRun)
{
    SetPaneMaker(kPaneKLine, nullptr);
    OpenHost host;
    // The call still returns 1 and records the request although no pane came of it, so callers
    // cannot take 1 as proof of a pane.
    EXPECT_EQ(host.OpenChart(Request(105, 0x1101, "600000"), 1, 0, 0, 0), 1);
    EXPECT_EQ(host.GetActivePane(), nullptr);
    EXPECT_EQ(host.lastRequest.openType, 105);
    // The base host's own rule: a non-K-line type without a pane is stored as 105.
    PlainHost plain;
    // Declared after the host and therefore destroyed before it, so the host's destructor must
    // manage without its data object.
    MainDataObject data;
    plain.SetDataObject(&data);
    plain.OpenChart(Request(96, 0x1101, "600000"), 1, 0, 0, 0);
    EXPECT_EQ(plain.openRequest.openType, 105);
    EXPECT_EQ(plain.GetActivePane(), nullptr);
}

TEST_F(ZqViewTest, GoingBackTwiceReturnsToTheFirstChart)
{
    OpenHost host;
    host.OpenChart(Request(105, 0x1101, "600000"), 1, 1, 0, 0);
    host.OpenChart(Request(105, 0x1201, "000001"), 1, 1, 0, 0);
    host.OpenChart(Request(105, 0x1100, "000001"), 1, 1, 0, 0);
    // The index request turns into type 36 on the way but shares the slot of the stocks.
    EXPECT_EQ(g_made.size(), 1u);  // one K-line pane for all three
    EXPECT_EQ(host.GoBack(), 1);
    EXPECT_TRUE(host.openRequest.stock == FixtureKey(0x1201, "000001"));
    EXPECT_EQ(host.GoBack(), 1);
    EXPECT_TRUE(host.openRequest.stock == FixtureKey(0x1101, "600000"));
    // The 0 leaves the first chart open, so going back can be repeated without harm.
    EXPECT_EQ(host.GoBack(), 0);  // nothing before the first
    // A pane that undoes a zoom keeps the chart.
    host.OpenChart(Request(105, 0x1201, "000001"), 1, 1, 0, 0);
    // A pane in this state uses up one step back itself: GoBack returns 1 and resets crossHair,
    // but the chart stays.
    host.GetActivePane()->crossHair = 3;
    EXPECT_EQ(host.GoBack(), 1);
    EXPECT_TRUE(host.openRequest.stock == FixtureKey(0x1201, "000001"));
    EXPECT_EQ(host.GetActivePane()->crossHair, 0);
}

TEST_F(ZqViewTest, TakeHistoryModes)
{
    OpenHost host;
    host.OpenChart(Request(105, 0x1101, "600000"), 1, 1, 0, 0);
    host.OpenChart(Request(105, 0x1101, "600004"), 1, 1, 0, 0);
    host.OpenChart(Request(105, 0x1201, "000001"), 1, 1, 0, 0);
    ASSERT_EQ(host.history.size(), 3u);
    const int32_t k1 = host.history[0].key, k2 = host.history[1].key, k3 = host.history[2].key;
    // TakeHistory removes the entry it returns, so each mode starts from this copy again.
    ZqHistory copy = host.history;
    ZqHistoryEntry out;
    // Modes seen from the key of the middle entry: 0 takes the entry after it, 1 the one before it
    // and 2 the entry itself.
    ASSERT_TRUE(host.TakeHistory(&host.history, k2, &out, 0));
    EXPECT_EQ(out.key, k3);
    host.history = copy;
    ASSERT_TRUE(host.TakeHistory(&host.history, k2, &out, 1));
    EXPECT_EQ(out.key, k1);
    EXPECT_EQ(host.history.size(), 2u);
    host.history = copy;
    ASSERT_TRUE(host.TakeHistory(&host.history, k2, &out, 2));
    EXPECT_EQ(out.key, k2);
    EXPECT_TRUE(out.request.stock == FixtureKey(0x1101, "600004"));
    EXPECT_EQ(host.history[1].key, k3);
    // k1 and k3 are left. Nothing follows the last and nothing precedes the first, so both calls
    // fail.
    EXPECT_FALSE(host.TakeHistory(&host.history, k3, &out, 0));
    EXPECT_FALSE(host.TakeHistory(&host.history, k1, &out, 1));
    // With key 0 the entry is searched by its request.
    EXPECT_NE(host.FindHistory(&host.history, 0, &copy[0].request), nullptr);
}

TEST_F(ZqViewTest, SharedPanesAreClearedWhenTheirHostReleasesThem)
{
    // Held by pointer so that it can be destroyed while the host sharing its panes lives on.
    auto first = std::make_unique<OpenHost>();
    OpenHost second;
    first->OpenChart(Request(96, 0x1101, "600000"), 1, 1, 0, 0);
    CCutBase* trend = first->OwnPane(kPaneTrend);
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(second.ShareFrom(first.get()), 1);
    EXPECT_EQ(second.ShareFrom(nullptr), 0);
    g_made.clear();
    second.OpenChart(Request(96, 0x1101, "600004"), 1, 1, 0, 0);
    // The second host shows its stock in the first one's pane and makes none of its own.
    EXPECT_TRUE(g_made.empty());
    EXPECT_EQ(second.GetActivePane(), trend);
    // The history is shared by address. The link has to be cut before the first host dies, or the
    // second would read freed memory.
    EXPECT_EQ(second.sharedHistory, &first->history);
    first->ReleaseAll();
    EXPECT_EQ(second.SharedPane(kPaneTrend), nullptr);
    EXPECT_EQ(second.GetActivePane(), nullptr);
    EXPECT_EQ(second.sharedHistory, nullptr);
    EXPECT_FALSE(second.IsRegistered(trend));
    first.reset();
    second.OpenChart(Request(96, 0x1101, "600000"), 1, 1, 0, 0);
    // With the sharing ended the host has to make a trend pane, which now belongs to its own slot.
    EXPECT_EQ(g_made, std::vector<int>{kPaneTrend});
    EXPECT_EQ(second.GetActivePane(), second.OwnPane(kPaneTrend));
}

TEST_F(ZqViewTest, PagingMatchesTheWholeKeyAndSurvivesAReload)
{
    OpenHost host;
    const std::vector<StockKey> list = {FixtureKey(0x1101, "600000"), FixtureKey(0x1201, "000001"), FixtureKey(0x1100, "000001")};
    // The result is the position of the requested stock. Comparing codes alone would stop at
    // position 1 for both requests.
    EXPECT_EQ(host.BuildPagingList(Request(105, 0x1100, "000001"), &list, -1), 2);
    EXPECT_EQ(host.BuildPagingList(Request(105, 0x1201, "000001"), &list, -1), 1);
    StockEntry* next = host.NextPagingStock(nullptr, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->key == FixtureKey(0x1100, "000001"));
    next = host.NextPagingStock(nullptr, 1);  // wraps to the first
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->key == FixtureKey(0x1101, "600000"));
    // The tables are built again: the list still names the same securities.
    FreeAllMarkets();
    RegisterPagingMarkets();
    std::vector<StockKey> seen;
    for (int i = 0; i < 3; ++i) {
        StockEntry* s = host.NextPagingStock(nullptr, 1);
        ASSERT_NE(s, nullptr);
        seen.push_back(s->key);
    }
    // The position was 0 before the reload, so the steps give 1, 2 and then 0 by wrapping.
    EXPECT_TRUE(seen[0] == list[1] && seen[1] == list[2] && seen[2] == list[0]);
    StockEntry* back = host.NextPagingStock(nullptr, 0);
    // One step back from position 0 wraps to the last entry.
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->key == list[2]);
}

TEST_F(ZqViewTest, KeyActionsRunOnlyTheSixteenTypesBut8)
{
    ClearHotKeys();
    const struct {
        // 0, 7 and 15 are in the accepted range, 8 is the gap in it and 99 is outside.
        UINT key;
        int32_t type;
    } bound[] = {{'A', 0}, {'B', 7}, {'C', 8}, {'D', 15}, {'E', 99}};
    for (auto& b : bound)
        SetChordCommand(static_cast<uint32_t>(b.key) << 16, b.type);
    OpenHost host;
    for (auto& b : bound)
        host.OnKeyAction(b.key, 11, 12);
    ClearHotKeys();
    // Type 7 passes on the two numbers of the call, 11 and 12, while types 0 and 15 get zeros.
    const std::vector<std::vector<int32_t>> expected = {{0, 'A', 0, 0}, {7, 'B', 11, 12}, {15, 'D', 0, 0}};
    EXPECT_EQ(host.actions, expected);
}

TEST_F(ZqViewTest, PaneOpenersReuseTheirPaneAndHandItTheRequestsDetail)
{
    // Added to the paging markets for this test. TearDown frees it with the rest.
    RegisterMarketInfo(BuildMarket(0x4100, 20240102, {{"期货", 0x4101, 1000, 0, {{"IF2401", "沪深主连", "HSZL", 0}}}}));
    OpenHost host;
    // A new K-line pane is made with the period and the page's indicator set.
    host.OpenChart(Request(105, 0x1101, "600000", 0x00030004), 1, 1, 0, 0);
    // The period is the low byte of the sub type 0x00030004.
    EXPECT_EQ(g_lastOpening.period, 4);
    EXPECT_EQ(g_lastOpening.indicatorSet, &host.indicatorSet);
    EXPECT_STREQ(host.indicatorSetName, "日线初始指标组合");
    auto* kline = static_cast<StubPane*>(host.GetActivePane());
    ASSERT_NE(kline, nullptr);
    // A new pane learns its period from the opening, so no extra switch may follow, which would
    // load the data twice.
    EXPECT_TRUE(kline->periods.empty());
    // Re-used, it switches to the request's period for the new stock.
    host.OpenChart(Request(105, 0x1101, "600004", 0x00030007), 1, 1, 0, 0);
    // The re-used pane gets period and stock in a single SwitchPeriod call.
    EXPECT_EQ(kline->periods, std::vector<int>{7});
    ASSERT_NE(kline->switchedTo, nullptr);
    EXPECT_TRUE(kline->switchedTo->key == FixtureKey(0x1101, "600004"));

    // A futures trend pane shows the open interest below; a stock's re-used pane the
    // request's figure, and its "TICK" flag is cleared.
    host.OpenChart(Request(96, 0x4101, "IF2401", 0x12), 1, 1, 0, 0);
    EXPECT_EQ(g_lastOpening.style, 0x3000u);
    auto* trend = static_cast<StubPane*>(host.GetActivePane());
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->lower, std::vector<int>{kLowerFigureOpenInterest});
    // The request asked for 0x12. The replacement is written back to the request, so stored and
    // shown figures agree.
    EXPECT_EQ(host.openRequest.subType & 0xFF, static_cast<uint32_t>(kLowerFigureOpenInterest));
    EXPECT_EQ(trend->tickCleared, 0);
    host.OpenChart(Request(96, 0x1101, "600000", 0x05), 1, 1, 0, 0);
    EXPECT_EQ(host.GetActivePane(), trend);
    // The stub keeps the calls in order: the futures figure first, then the 5 of the stock's
    // request.
    EXPECT_EQ(trend->lower, (std::vector<int>{kLowerFigureOpenInterest, 5}));
    EXPECT_EQ(trend->tickCleared, 1);
    ASSERT_FALSE(trend->stocks.empty());
    EXPECT_TRUE(trend->stocks.back()->key == FixtureKey(0x1101, "600000"));
}

TEST_F(ZqViewTest, AGannPaneThatCannotBeMadeIsLogged)
{
    SetPaneMaker(kPaneGann, nullptr);
    MakeRunLogFolder();
    // The log may hold older text, so the search covers what was added after this length.
    const size_t before = ReadRunLog().size();
    OpenHost host;
    // The failure shows in the log and in the missing pane, not in the return value.
    EXPECT_EQ(host.OpenChart(Request(116, 0x1101, "600000"), 1, 1, 0, 0), 1);
    EXPECT_EQ(host.GetActivePane(), nullptr);
    const std::string text = RunLogSince(before);
    EXPECT_NE(text.find("DrawBaseLib"), std::string::npos);
    EXPECT_NE(text.find("ZqViewObj"), std::string::npos);
    EXPECT_NE(text.find("无可分配内存"), std::string::npos);
}

TEST_F(ZqViewTest, WithoutAListTheDataObjectFillsThePagingList)
{
    OpenHost host;
    // Position 1 in the category 0x1101, which holds 600000 and 600004. The index and the other
    // market are left out.
    EXPECT_EQ(host.BuildPagingList(Request(105, 0x1101, "600004"), nullptr, -1), 1);
    ASSERT_NE(host.pagingList, nullptr);
    ASSERT_EQ(host.pagingList->size(), 2u);
    EXPECT_TRUE((*host.pagingList)[0] == FixtureKey(0x1101, "600000"));
    StockEntry* next = host.NextPagingStock(nullptr, 1);
    ASSERT_NE(next, nullptr);
    // 600004 is the last of the two, so the next step wraps to the first.
    EXPECT_TRUE(next->key == FixtureKey(0x1101, "600000"));
}

TEST(ZqViewDefaultHost, TheFirstHostOfADataObjectIsItsDefaultUntilItGoes)
{
    MainDataObject data;
    auto first = std::make_unique<PlainHost>();
    PlainHost second;
    first->SetDataObject(&data);
    second.SetDataObject(&data);
    EXPECT_EQ(data.GetDefaultHost(), first.get());
    first.reset();
    // The second host is not moved up when the first goes, so the data object may have no default
    // host while hosts still use it.
    EXPECT_EQ(data.GetDefaultHost(), nullptr);
    // A host that outlives its data object does not touch it.
    auto gone = std::make_unique<MainDataObject>();
    auto host = std::make_unique<PlainHost>();
    host->SetDataObject(gone.get());
    gone.reset();
    host.reset();
}

namespace {
std::vector<std::string> g_infoKeys;
// The length the next packet reports. 0 plays a builder that has nothing to send.
int16_t g_infoLength = 0;
uint8_t* RecordingInfoBuilder(const StockKey* key, uint8_t, int16_t* length, int type, LPCSTR pathKey, LPCSTR ini)
{
    g_infoKeys.push_back(std::string(pathKey) + "|" + ini + "|" + std::to_string(type) + "|" +
                         (key != nullptr ? key->GetCode().GetString() : ""));
    *length = g_infoLength;
    // The array passes to the caller, which must append it to the batch or free it with delete[],
    // also when the reported length is 0.
    return new uint8_t[420]();
}
}  // namespace

TEST_F(ZqViewTest, InformationListRequestsJoinTheCallersBatch)
{
    OpenHost host;
    const StockKey key = FixtureKey(0x1101, "600000");
    StockEntry* stock = FindStock(&key, false);
    ASSERT_NE(stock, nullptr);
    DispatchArgs batch(1);
    // Without the market core's builder nothing is asked for.
    EXPECT_EQ(host.AddInfoListRequest(stock, 1, 105, batch), 0);
    SetInfoRequestBuilder(RecordingInfoBuilder);
    g_infoKeys.clear();
    g_infoLength = 420;
    // 200 has no path of its own and adds nothing, so the five types give four packets.
    for (int type : {105, 96, 80, 130, 200})
        host.AddInfoListRequest(stock, 1, type, batch);
    const std::vector<std::string> expected = {"%s盘后资讯路径|infopath.ini|1282|600000",
                                               "%s分时资讯路径|infopath.ini|1282|600000",
                                               "%sF10资讯路径|infopath.ini|1282|600000",
                                               "%s报表资讯路径|infopath.ini|1282|600000"};
    EXPECT_EQ(g_infoKeys, expected);
    EXPECT_EQ(batch.packets.size(), 4u);
    EXPECT_EQ(batch.lengths, std::vector<int16_t>(4, 420));
    // A packet of length 0 is freed, not appended.
    g_infoLength = 0;
    EXPECT_EQ(host.AddInfoListRequest(stock, 1, 96, batch), 0);
    EXPECT_EQ(batch.packets.size(), 4u);
    // The builder is global, and the recording one must not serve the tests that follow.
    SetInfoRequestBuilder(nullptr);
}

TEST_F(ZqViewTest, BackAndThePageKeysWalkTheHistoryAndThePagingList)
{
    OpenHost host;
    EXPECT_EQ(host.OnChartNavigationKey(VK_NEXT), 0);  // no chart yet
    host.OpenChart(Request(96, 0x1101, "600004"), 1, 1, 0, 0);
    const std::vector<StockKey> rows = {FixtureKey(0x1101, "600000"), FixtureKey(0x1201, "000001"), FixtureKey(0x1100, "000001")};
    // The list is given as null-free keys, and -1 leaves the starting position to be found from
    // the requested stock.
    ASSERT_EQ(host.OpenChartWithPaging(Request(96, 0x1101, "600000"), &rows, -1), 1);
    EXPECT_EQ(host.pagingIndex, 0);
    auto* pane = static_cast<StubPane*>(host.GetActivePane());
    ASSERT_NE(pane, nullptr);
    // Both sides have to agree: the host's request and the last stock handed to the pane.
    auto shows = [&](const StockKey& key) {
        return host.openRequest.stock == key && !pane->stocks.empty() && pane->stocks.back()->key == key;
    };
    // Taken after the chart is open, since opening may ask for data as well.
    const int requests = pane->requests;
    EXPECT_EQ(host.OnChartNavigationKey(VK_NEXT), 1);
    EXPECT_TRUE(shows(rows[1]));
    EXPECT_EQ(pane->requests, requests + 1) << "the stepped-to stock's data is asked for";
    EXPECT_EQ(host.OnChartNavigationKey(VK_PRIOR), 1);
    EXPECT_TRUE(shows(rows[0]));
    EXPECT_EQ(host.OnChartNavigationKey(VK_PRIOR), 1);  // wraps to the last row
    EXPECT_TRUE(shows(rows[2]));
    EXPECT_EQ(host.OnChartNavigationKey('A'), 0);
    // Back returns to the chart opened before the list.
    EXPECT_EQ(host.OnChartNavigationKey(VK_BACK), 1);
    EXPECT_TRUE(host.openRequest.stock == FixtureKey(0x1101, "600004"));
    // Without a list the pane pages through the stock's category.
    EXPECT_EQ(host.OnChartNavigationKey(VK_NEXT), 1);
    // 600004 is the last of its category, so going on wraps to 600000.
    EXPECT_TRUE(host.openRequest.stock == FixtureKey(0x1101, "600000"));
}

TEST_F(ZqViewTest, TheCurrentRequestAndTheActivePanesRecord)
{
    OpenHost host;
    EXPECT_EQ(host.GetCurrentRequest(), host.GetOpenRequest());
    host.OpenChart(Request(105, 0x1101, "600000", 6), 1, 1, 0, 0);
    ChartOpenRequest* current = host.GetCurrentRequest();
    ASSERT_NE(current, nullptr);
    // The pointer leads into the last history entry and is no copy, so a change made through it
    // changes the history, and it must not be kept once that entry is gone.
    EXPECT_EQ(current, &host.history.back().request);
    EXPECT_TRUE(current->stock == FixtureKey(0x1101, "600000"));
    // Preset to 5, so the 0 below shows that the length is written even though no request is
    // built.
    int16_t length = 5;
    EXPECT_EQ(host.BuildRequest(0, 0, &length, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(length, 0);
    // A pane's record follows a byte 1; without a pane a byte 0; a stored pane this host
    // cannot show stops the page with the archive's exception.
    std::vector<uint8_t> withPane = ArchiveBytes([&](CArchive& ar) { host.SerializeActivePane(ar); });
    ASSERT_GT(withPane.size(), 1u);
    EXPECT_EQ(withPane[0], 1);
    OpenHost empty;
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { empty.SerializeActivePane(ar); }), std::vector<uint8_t>{0});
    // The empty host has no such pane to read the record into. Reading on without it would take
    // the pane's bytes for the page's next fields.
    EXPECT_EQ(LoadArchive(withPane, [&](CArchive& ar) { empty.SerializeActivePane(ar); }), CArchiveException::badClass);
    EXPECT_EQ(LoadArchive(withPane, [&](CArchive& ar) { host.SerializeActivePane(ar); }), 0);
    // The byte 1 promises a record that is not there.
    EXPECT_EQ(LoadArchive({1}, [&](CArchive& ar) { host.SerializeActivePane(ar); }), CArchiveException::endOfFile);
    // The view rectangle repaints only when it changes.
    const int before = host.hostRedraws;
    host.SetViewRect(CRect(0, 0, 10, 10));
    host.SetViewRect(CRect(0, 0, 10, 10));
    EXPECT_EQ(host.hostRedraws, before + 1);
}

TEST_F(ZqViewTest, PanModeIsTheActivePanesPanBit)
{
    OpenHost host;
    EXPECT_FALSE(host.IsPanMode()) << "no pane";
    host.OpenChart(Request(105, 0x1101, "600000", 6), 1, 1, 0, 0);
    ASSERT_NE(host.GetActivePane(), nullptr);
    EXPECT_FALSE(host.IsPanMode());
    // The style is set through the host but kept by the pane, so without an active pane there is
    // no pan mode.
    host.AddStyle(kZqStylePanMode, 1);
    EXPECT_TRUE(host.IsPanMode());
    host.ClearStyle(kZqStylePanMode, 1);
    EXPECT_FALSE(host.IsPanMode());
}

TEST_F(ZqViewTest, APaneDeletedWithItsHistoryEntryLeavesNoHostHoldingIt)
{
    OpenHost first;
    OpenHost second;
    first.OpenChart(Request(96, 0x1101, "600000"), 1, 1, 0, 0);
    // From DropActiveHistory on this pointer is dead and serves for comparison alone.
    CCutBase* trend = first.GetActivePane();
    ASSERT_NE(trend, nullptr);
    second.ShareFrom(&first);
    second.OpenChart(Request(96, 0x1101, "600004"), 1, 1, 0, 0);
    ASSERT_EQ(second.GetActivePane(), trend);
    first.OpenChart(Request(96, 0x1101, "600000"), 1, 1, 0, 0);  // a second entry on the same pane
    ASSERT_EQ(first.history.size(), 2u);
    first.history.front().ownsPane = true;  // the entry that DropActiveHistory takes
    EXPECT_EQ(first.DropActiveHistory(), 1);
    // The pane was known to the first host as its own and to the second as a shared one. A pointer
    // left in a slot, a register or a history entry would later be used after the delete.
    for (const OpenHost* host : {&first, &second}) {
        EXPECT_EQ(host->GetActivePane(), nullptr);
        EXPECT_FALSE(host->IsRegistered(trend));
        for (int slot = 0; slot < kPaneSlotCount; ++slot) {
            EXPECT_NE(host->OwnPane(slot), trend);
            EXPECT_NE(host->SharedPane(slot), trend);
        }
        for (const ZqHistoryEntry& entry : host->history)
            EXPECT_NE(entry.pane, trend);
    }
    // Both open a pane of their own again.
    g_made.clear();
    second.OpenChart(Request(96, 0x1101, "600000"), 1, 1, 0, 0);
    EXPECT_EQ(g_made, std::vector<int>{kPaneTrend});
}

TEST(ZqViewRequestStock, TheLeadingIndexOfTheNumbersMarket)
{
    RegisterFixtureMarkets();
    PlainHost host;
    host.SetRequestStock(17);  // without a data object nothing changes
    EXPECT_EQ(host.openRequest.openType, 0);
    MainDataObject data;
    host.SetDataObject(&data);
    host.SetRequestStock(17);
    EXPECT_EQ(host.openRequest.openType, 17);
    EXPECT_TRUE(host.openRequest.stock == FixtureKey(0x1100, "1A0001"));
    host.SetRequestStock(40);
    EXPECT_EQ(host.openRequest.openType, 40);
    // Codes are six characters wide, so 2A01 is padded with two spaces. Without them the keys
    // would differ.
    EXPECT_TRUE(host.openRequest.stock == FixtureKey(0x1200, "2A01  "));
    FreeAllMarkets();
    // 26 would choose an index as well, but with the markets freed there is none to find, so the
    // key of the call before stays.
    host.SetRequestStock(26);  // tables without the index keep the key
    EXPECT_TRUE(host.openRequest.stock == FixtureKey(0x1200, "2A01  "));
    // data was declared after the host and is destroyed first, so the link is cut here.
    host.SetDataObject(nullptr);
}

TEST_F(ZqViewTest, GannCommandsOpenOnePaneWithTheFigureOfTheSubType)
{
    // Replaces the recording maker of SetUp, because the figure inside a real pane is looked at.
    SetPaneMaker(kPaneGann, MakeGannPane);
    OpenHost host;
    // The sub type chooses the figure: 112 the square and 113 the hexagon.
    ASSERT_EQ(host.OpenChart(Request(116, 0x1101, "600000", 112), 1, 1, 0, 0), 1);
    auto* pane = dynamic_cast<CCutGannAnalysis*>(host.GetActivePane());
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->Figure(), nullptr);
    EXPECT_EQ(pane->Figure()->id, kGannSquareId);
    EXPECT_FLOAT_EQ(pane->Figure()->startPrice, 10.0f);  // previous close 10000 over the divisor 1000
    // The figure is registered apart from its pane.
    EXPECT_TRUE(host.IsRegistered(pane->Figure()));
    host.OpenChart(Request(116, 0x1101, "600000", 113), 1, 1, 0, 0);
    // The same pane as before: a new sub type exchanges the figure inside it.
    EXPECT_EQ(host.GetActivePane(), pane);
    EXPECT_EQ(pane->Figure()->id, kGannHexagonId);
}
