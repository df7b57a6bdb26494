// The chart-opening commands on a recording page: open types and sub-types of every command,
// the target frame's page against this page, the trend style bits, the command page names by
// style and market, and the index-kind steps.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/pageviews/PageChartCommands.h"
#include "tickdesk/pageviews/PageDetailOpen.h"

namespace {

// Stands in for a page view without any window. What a command asks of it is stored or counted,
// and what it answers is set by the test through the plain fields.
class RecordingPage : public ChartCommandPage {
public:
    ChartOpenRequest& OpenRequest() override { return request; }
    const StockEntry* CurrentStock() override { return stock; }
    BOOL IsRightPage() override { return right; }
    BOOL UsesOwnBox() override { return ownBox; }
    // Besides recording the request it adopts it, as a real page would, so the next command starts
    // from the result of the last one. Tests that need the original sub-type therefore set
    // kCarried again before each call.
    int OpenChart(const ChartOpenRequest& r) override
    {
        opened.push_back(r);
        request = r;
        return 1;
    }
    BOOL HasCurrentPane() override { return TRUE; }
    void AddPaneStyle(uint32_t bits) override { style |= bits; }
    void ClearPaneStyle(uint32_t bits) override { style &= ~bits; }
    void PaneDayCount(UINT command) override { dayCounts.push_back(command); }
    void Relayout() override { ++relayouts; }
    std::vector<StockKey> GetStockList() override { return stocks; }
    void SetStockList(const std::vector<StockKey>& s, int index) override
    {
        stocks = s;
        listIndex = index;
        ++listsSet;
    }
    void RefreshFrameRequests() override { ++refreshes; }
    void ActivateInFrame() override { ++activations; }
    // The two queries answer differently, 7 for the alternative one and 8 otherwise, so the
    // sub-type of the opened chart tells which was asked.
    int CurrentPeriod(BOOL alt) override { return alt ? 7 : 8; }
    // A value no other method here returns: a command answering 55 went through this switch.
    int SwitchToTechnical() override { return 55; }
    void RunCommand(UINT command) override { commands.push_back(command); }
    // Kept apart from opened, so a test can tell a detail page opening from a change of the page's
    // own chart.
    BOOL OpenInPageType(int pageType, const ChartOpenRequest& r) override
    {
        pageOpens.emplace_back(pageType, r);
        return TRUE;
    }

    ChartOpenRequest request;
    const StockEntry* stock = nullptr;
    BOOL right = FALSE;
    BOOL ownBox = FALSE;
    uint32_t style = 0;
    std::vector<ChartOpenRequest> opened;
    std::vector<UINT> dayCounts;
    std::vector<UINT> commands;
    std::vector<StockKey> stocks;
    std::vector<std::pair<int, ChartOpenRequest>> pageOpens;
    int listIndex = 0, listsSet = 0, relayouts = 0, refreshes = 0, activations = 0;
};

// Plays the frames around the page. All three page lookups answer the same page, other; while it
// is null, a command has to work in the page it was given.
class RecordingFrames : public ChartCommandFrames {
public:
    ChartCommandPage* FindChartFramePage(ChartCommandPage&) override { return other; }
    ChartCommandPage* ActiveFramePageOf(ChartCommandPage&) override { return other; }
    ChartCommandPage* FindPageForStock(const StockKey&, UINT command) override
    {
        // Only this lookup keeps the command, which lets a test see how far a command got before
        // it stopped.
        stockLookups.push_back(command);
        return other;
    }
    BOOL OpenPageByName(ChartCommandPage&, LPCSTR name, const StockKey*) override
    {
        openedPages.push_back(name);
        // Set to FALSE to act out a command page that can't be opened.
        return openSucceeds;
    }
    void SavePageFile(ChartCommandPage&, LPCSTR name) override { savedPages.push_back(name); }
    void ChooseStock(ChartCommandPage*) override { ++chooser; }
    void ShowMessage(LPCSTR text) override { messages.push_back(text); }
    ChartCommandPage* MainCutPageOf(ChartCommandPage&) override { return main; }

    RecordingPage* other = nullptr;
    RecordingPage* main = nullptr;
    BOOL openSucceeds = TRUE;
    std::vector<UINT> stockLookups;
    std::vector<std::string> openedPages, savedPages, messages;
    int chooser = 0;
};

// Both pages start with the same marked sub-type, and target with a day chart. The frames are
// registered globally for each test and withdrawn after it, since they are a member of the
// fixture.
class ChartCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtureMarkets();
        SetChartCommandFrames(&frames);
        // No command page in the style tests' plain style without a page settings file
        // would save one: the style flag 1 of the defaults names none for 30222.
        const StockKey keys[] = {FixtureKey(0x1101, "600000"), FixtureKey(0x1100, "1A0001"),
                                 FixtureKey(0x1100, "1A0002")};
        shanghaiStock = FindStock(&keys[0], false);
        shanghaiIndex = FindStock(&keys[1], false);
        otherIndex = FindStock(&keys[2], false);
        ASSERT_NE(shanghaiStock, nullptr);
        ASSERT_NE(shanghaiIndex, nullptr);
        ASSERT_NE(otherIndex, nullptr);
        // Built by hand and not looked up, so the commands get an entry that did not come from a
        // table search.
        hongKong.key = FixtureKey(0x2101, "00700");
        std::strcpy(hongKong.name, "腾讯");
        page.request.subType = kCarried;
        target.request.subType = kCarried;
        target.request.openType = 105;
    }
    void TearDown() override
    {
        SetChartCommandFrames(nullptr);
        FreeAllMarkets();
    }
    // Bits 8-15 and 24-31 of the input survive every command.
    static constexpr uint32_t kCarried = 0xAB12CD05;
    // The mask leaves 0xAB00CD00 of kCarried. The low byte and bits 16-23 are free for the command
    // to set, and the message prints the whole sub-type in hex.
    static void ExpectCarried(const ChartOpenRequest& r)
    {
        EXPECT_EQ(r.subType & 0xFF00FF00u, kCarried & 0xFF00FF00u) << std::hex << r.subType;
    }

    RecordingFrames frames;
    RecordingPage page;
    RecordingPage target;
    const StockEntry* shanghaiStock = nullptr;
    const StockEntry* shanghaiIndex = nullptr;
    const StockEntry* otherIndex = nullptr;
    StockEntry hongKong;
};

TEST_F(ChartCommandsTest, TrendOpenTypesByStockInThisPage)
{
    struct Case {
        const StockEntry* stock;
        int openType;
    };
    // An index key other than the two looked up in SetUp, for the general index chart.
    StockEntry anotherIndex;
    anotherIndex.key = FixtureKey(0x1100, "1B0099");
    std::strcpy(anotherIndex.name, "其他指数");
    // The stock decides the open type of the one trend command: 96 for a stock, 18 for the index
    // 1A0001 and 40 for an index without a type of its own.
    const Case cases[] = {{shanghaiStock, 96}, {shanghaiIndex, 18}, {&anotherIndex, 40}};
    for (const Case& c : cases) {
        page.opened.clear();
        // The previous round's request was adopted by the page, so without this the display mode
        // bits would already be zero and the check below would show nothing.
        page.request.subType = kCarried;
        ASSERT_EQ(OpenChartForStock(page, c.stock, kCmdTrend, nullptr), 1);
        ASSERT_EQ(page.opened.size(), 1u);
        const ChartOpenRequest& r = page.opened[0];
        EXPECT_EQ(r.openType, c.openType);
        // With the carried bits the whole sub-type goes from 0xAB12CD05 to 0xAB00CD30.
        EXPECT_EQ(r.subType & 0xFF, 48u);
        EXPECT_EQ(r.subType & 0x00FF0000u, 0u) << "the display mode is cleared";
        ExpectCarried(r);
        EXPECT_EQ(r.stock, c.stock->key);
    }
    EXPECT_EQ(page.style, 0u) << "a plain trend clears both style bits";
}

TEST_F(ChartCommandsTest, TickAndRecentDaysInAnotherFrameAndInThisPage)
{
    frames.other = &target;
    // Both bits are set beforehand, so that the result shows the tick command clearing the
    // multi-day bit and not merely setting its own.
    target.style = kPaneMultiDayStyle | kPaneTickStyle;
    ASSERT_EQ(OpenChartForStock(page, shanghaiStock, kCmdTickTrend, nullptr), 1);
    EXPECT_TRUE(page.opened.empty()) << "the chart opens in the other frame's page";
    ASSERT_EQ(target.opened.size(), 1u);
    // In another frame's page the tick chart has an open type of its own; in this page the same
    // command stays at 96 and differs by the style bit.
    EXPECT_EQ(target.opened[0].openType, 113);
    ExpectCarried(target.opened[0]);
    EXPECT_EQ(target.style, kPaneTickStyle);
    EXPECT_EQ(target.activations, 1);
    EXPECT_EQ(target.refreshes, 1);
    EXPECT_EQ(target.listIndex, -1);

    // The first command left its tick style and its request behind; both are set back so that the
    // checks on 30150 stand alone.
    target.style = 0;
    target.request.subType = kCarried;
    ASSERT_EQ(OpenChartForStock(page, shanghaiStock, 30150, nullptr), 1);
    EXPECT_EQ(target.opened.back().openType, 115);
    ExpectCarried(target.opened.back());
    EXPECT_EQ(target.style, 0u) << "open type 115 leaves the style bits alone";
    EXPECT_TRUE(target.dayCounts.empty());

    // Without another frame the recent days command turns into a 96 chart, and the days are told
    // to the pane by a style bit and the command number.
    frames.other = nullptr;
    page.style = kPaneTickStyle;
    ASSERT_EQ(OpenChartForStock(page, shanghaiStock, 30150, nullptr), 1);
    ASSERT_EQ(page.opened.size(), 1u);
    EXPECT_EQ(page.opened[0].openType, 96);
    EXPECT_EQ(page.style, kPaneMultiDayStyle);
    EXPECT_EQ(page.dayCounts, std::vector<UINT>{30150});
    ASSERT_EQ(OpenChartForStock(page, shanghaiStock, kCmdTickTrend, nullptr), 1);
    EXPECT_EQ(page.opened.back().openType, 96) << "in this page TICK stays 96";
    EXPECT_EQ(page.style, kPaneTickStyle);
    ASSERT_EQ(OpenChartForStock(page, shanghaiStock, kCmdTodayTrend, nullptr), 1);
    EXPECT_EQ(page.style, 0u);
    // Two entries after three commands: the tick trend between them asks for no day count.
    EXPECT_EQ(page.dayCounts, (std::vector<UINT>{30150, kCmdTodayTrend}));
}

TEST_F(ChartCommandsTest, StarFieldAndGannCharts)
{
    // The star field doesn't take over the stock it is given: the entry 00700 is replaced by
    // 000001.
    ASSERT_EQ(OpenChartForStock(page, &hongKong, kCmdStarField, nullptr), 1);
    ASSERT_EQ(page.opened.size(), 1u);
    EXPECT_EQ(page.opened[0].openType, 114);
    EXPECT_EQ(page.opened[0].stock.GetCode(), "000001");
    ExpectCarried(page.opened[0]);
    // A page showing the star field keeps its stock.
    ASSERT_EQ(OpenChartForStock(page, shanghaiStock, kCmdStarField, nullptr), 1);
    EXPECT_EQ(page.opened.back().stock.GetCode(), "000001");

    // The star field request was adopted by the page, so the marker is set again before the Gann
    // command.
    page.request.subType = kCarried;
    ASSERT_EQ(OpenChartForStock(page, shanghaiStock, 30286, nullptr), 1);
    EXPECT_EQ(page.opened.back().openType, 116);
    // The command number gives the value: 30286 - 30172 = 114. It fills the whole low half, so the
    // carried 0xCD is replaced here and only bits 24-31 are compared.
    EXPECT_EQ(page.opened.back().subType & 0xFFFF, 114u);
    EXPECT_EQ(page.opened.back().subType & 0xFF000000u, kCarried & 0xFF000000u);
}

TEST_F(ChartCommandsTest, TechnicalAnalysisOpensTheDayChart)
{
    // With no stock passed in, the command falls back on the page's current stock. For this index
    // the day chart has open type 36, for the stock further down 105.
    page.stock = shanghaiIndex;
    ASSERT_EQ(OpenTechAnalysis(page, nullptr), 1);
    ASSERT_EQ(page.opened.size(), 1u);
    EXPECT_EQ(page.opened[0].openType, 36);
    // 0xAB12CD05 keeps 0xAB00CD00 and takes mode 3 and period 6, which gives 0xAB03CD06.
    EXPECT_EQ(page.opened[0].subType, ((kCarried & 0xFF00FF00u) | 0x00030006u));
    EXPECT_EQ(page.activations, 1);

    frames.other = &target;
    // The list belongs to the page that gives the command, but the chart opens in the other one,
    // which needs the list to step through the same stocks.
    page.stocks = {shanghaiStock->key, shanghaiIndex->key};
    ASSERT_EQ(OpenTechAnalysis(page, shanghaiStock), 1);
    ASSERT_EQ(target.opened.size(), 1u);
    EXPECT_EQ(target.opened[0].openType, 105);
    EXPECT_EQ(target.opened[0].subType & 0xFF00FFu, 0x030006u);
    ExpectCarried(target.opened[0]);
    EXPECT_EQ(target.stocks, page.stocks) << "the page's stock list goes with it";

    // The placeholder 000001 without a name does nothing; nor does a page without a stock.
    StockEntry placeholder;
    placeholder.key = FixtureKey(0x1201, "000001");
    // Emptied once for both refused calls, so the check after them covers the two together.
    target.opened.clear();
    EXPECT_EQ(OpenTechAnalysis(page, &placeholder), 0);
    page.stock = nullptr;
    EXPECT_EQ(OpenTechAnalysis(page, nullptr), 0);
    EXPECT_TRUE(target.opened.empty());

    // A right-hand page passes the command on.
    page.right = TRUE;
    // The stock is set again, since the page lost it for the case above, and a page without one
    // would be refused. The other frame's page is still target and receives the command.
    page.stock = shanghaiStock;
    EXPECT_EQ(OpenTechAnalysis(page, nullptr), 1);
    EXPECT_EQ(target.commands, std::vector<UINT>{kCmdTechAnalysis});
}

TEST_F(ChartCommandsTest, TheSubTypeCarriesThroughEveryCommand)
{
    // The Gann commands set the whole low half (30284 → 112): only bits 24-31 carry there.
    for (UINT command : {30284u, 30289u}) {
        // Set again in each round, because the page adopts the sub-type written by the command
        // before.
        page.request.subType = kCarried;
        ASSERT_EQ(OpenChartForStock(page, shanghaiStock, command, nullptr), 1);
        // The whole value is compared, which shows bits 16-23 cleared as well: 30284 gives
        // 0xAB000070 and 30289 gives 0xAB000075.
        EXPECT_EQ(page.request.subType, (kCarried & 0xFF000000u) | (command - 30172u));
    }
    for (UINT command : {kCmdTrend, kCmdTodayTrend, 30147u, 30157u, kCmdStarField, kCmdTickTrend}) {
        for (RecordingPage* other : {static_cast<RecordingPage*>(nullptr), &target}) {
            frames.other = other;
            // The page that should receive the chart: the other frame's if there is one, else the
            // page giving the command. Marker and record are reset on that one, since it is the
            // one written to.
            RecordingPage& opened = other != nullptr ? *other : page;
            opened.request.subType = kCarried;
            opened.opened.clear();
            ASSERT_EQ(OpenChartForStock(page, shanghaiStock, command, nullptr), 1) << command;
            ASSERT_EQ(opened.opened.size(), 1u) << command;
            ExpectCarried(opened.opened[0]);
        }
    }
    page.request.subType = kCarried;
    page.stock = shanghaiStock;
    frames.other = nullptr;
    // A day chart, because the alternative period command on a trend page would go through
    // SwitchToTechnical and open nothing here.
    page.request.openType = 105;
    for (int period : {0, 5}) {
        page.request.subType = kCarried;
        EXPECT_EQ(OpenTechnicalPeriod(page, period, period), 1);
        ExpectCarried(page.request);
        page.request.subType = kCarried;
        EXPECT_EQ(OpenTechnicalPeriodAlt(page, period, period), 1);
        ExpectCarried(page.request);
    }
}

TEST_F(ChartCommandsTest, TheCommandPageIsSavedOpenedOrItsAbsenceShown)
{
    // The plain style names 股票技术 for a Shanghai stock; without its definition the current
    // page is saved under that name first, then opened.
    page.stock = shanghaiStock;
    ASSERT_EQ(OpenTechAnalysis(page, nullptr), 1);
    // Exactly one save and one opening under the same name, and the chart is opened as well, since
    // the opening succeeded.
    EXPECT_EQ(frames.savedPages, std::vector<std::string>{"股票技术"});
    EXPECT_EQ(frames.openedPages, std::vector<std::string>{"股票技术"});
    EXPECT_EQ(page.opened.size(), 1u);

    frames.openSucceeds = FALSE;
    // The first call's chart would otherwise still be in the record and hide whether the failed
    // call opened one.
    page.opened.clear();
    EXPECT_EQ(OpenTechAnalysis(page, nullptr), 0);
    EXPECT_EQ(frames.messages, std::vector<std::string>{"页面文件 [股票技术] 不存在,请重新建立！"});
    EXPECT_TRUE(page.opened.empty()) << "nothing else happens";

    frames.messages.clear();
    // The trend command looks for its own page name, so a missing page is reported for each kind
    // of chart separately.
    EXPECT_EQ(OnTrendCommand(page), 0);
    EXPECT_EQ(frames.messages, std::vector<std::string>{"页面文件 [股票分时] 不存在,请重新建立！"});
    frames.openSucceeds = TRUE;
    EXPECT_EQ(OnTrendCommand(page), 1);
    // One lookup after two trend commands: the failed one stopped at the missing command page and
    // did not get as far as looking for a page showing the stock.
    EXPECT_EQ(frames.stockLookups, std::vector<UINT>{kCmdTrend});
    ASSERT_EQ(page.opened.size(), 1u);
    EXPECT_EQ(page.opened[0].openType, 96);
}

TEST_F(ChartCommandsTest, PeriodAndIndexOperations)
{
    page.stock = shanghaiStock;
    page.request.openType = 96;
    page.request.subType = kCarried;
    // From a trend page the command also changes the open type to 105. Period 0 arrives as 1, so
    // 0xAB12CD05 becomes 0xAB03CD01.
    EXPECT_EQ(OpenTechnicalPeriod(page, 0, 0), 1);
    EXPECT_EQ(page.request.openType, 105);
    EXPECT_EQ(page.request.subType, (kCarried & 0xFF00FF00u) | 0x00030001u);
    EXPECT_EQ(OpenTechnicalPeriod(page, 7, 7), 1);
    EXPECT_EQ(page.request.subType & 0xFF, 7u);
    // The two numbers differ here, and the period comes from CurrentPeriod(FALSE), which answers
    // 8, not from either argument.
    EXPECT_EQ(OpenTechnicalPeriod(page, 2, 0), 1);
    EXPECT_EQ(page.request.subType & 0xFF, 8u) << "the chart's current period";
    page.ownBox = TRUE;
    EXPECT_EQ(OpenTechnicalPeriod(page, 0, 0), 1);
    // With a box of its own the page gets 1 in the whole upper half, so bits 24-31, which the
    // other cases carry, are gone too.
    EXPECT_EQ(page.request.subType >> 16, 1u);

    page.ownBox = FALSE;
    page.request.openType = 96;
    // The answer 55 is passed through from SwitchToTechnical, so on a trend page the two zeros
    // play no part.
    EXPECT_EQ(OpenTechnicalPeriodAlt(page, 0, 0), 55) << "the technical switch of a trend page";
    page.request.openType = 105;
    // Windows gives the same number for the same string throughout a session, so the test obtains
    // the very value that the command code compares with, without sharing a constant.
    const UINT parent = ::RegisterWindowMessageA("VEL_PARENT_MSG");
    // With the registered message as the second number the given period 4 is taken as it is. With
    // 4 and 4 below, the period is asked from the page, which answers 7.
    EXPECT_EQ(OpenTechnicalPeriodAlt(page, 4, static_cast<int>(parent)), 1);
    EXPECT_EQ(page.request.subType & 0xFF, 4u);
    EXPECT_EQ(OpenTechnicalPeriodAlt(page, 4, 4), 1);
    EXPECT_EQ(page.request.subType & 0xFF, 7u) << "the other period query";

    // Kind 18 is skipped, so 17 goes to 19, and the request's stock changes along with the open
    // type.
    page.request.openType = 17;
    EXPECT_EQ(OnIndexNext(page), 1);
    EXPECT_EQ(page.request.openType, 19);
    EXPECT_EQ(page.request.stock.GetCode(), "1A0002");
    // Type 272 lies outside the ring of index kinds; the step reports success, and the page still
    // counts as 272 afterwards.
    page.request.openType = 272;
    EXPECT_EQ(OnIndexNext(page), 1);
    EXPECT_EQ(IsType272(page), 1);
    // Stock and report charts have no index to step to, so the answer is 0.
    for (int type : {130, 153, 96, 105}) {
        page.request.openType = type;
        EXPECT_EQ(OnIndexPrevious(page), 0) << type;
        EXPECT_EQ(IsType272(page), 0) << type;
    }
    // The page given as the second argument is the one stepped; the first page's request takes no
    // part.
    target.request.openType = 20;
    EXPECT_EQ(OnIndexPrevious(page, &target), 1) << "the given page's request";
    EXPECT_EQ(target.request.openType, 19);
    // The step from 19 leads to 20. The lookup fails, the answer is 0 and the request stays at 19
    // instead of being left half changed.
    EXPECT_EQ(OnIndexNext(page, &target), 0) << "kind 20's index 1A0003 is not in the tables";
    EXPECT_EQ(target.request.openType, 19);
}

TEST(CommandPageNames, ByStyleAndMarket)
{
    struct Case {
        int style;
        int command;
        int word;
        int result;
        const char* name;
    };
    // Style, command and market word together choose the name. Most rows answer 1 with a name or 0
    // without one; style 1 with 30223 and 0x1101 is a third case, answering 30112 with an empty
    // name, so a result other than 0 does not by itself mean that a name was given.
    const Case cases[] = {
        {0, 30222, 0x1101, 1, "股票技术"},     {0, 30222, 0x2101, 1, "港股技术"},   {0, 30222, 0x2103, 1, "股证技术"},
        {0, 30222, 0x2301, 1, "港股指数"},     {0, 30222, 0x4501, 1, "股指期货技术"}, {0, 30222, 0x4401, 1, "黄金期货技术"},
        {0, 30222, 0x4101, 1, "期货技术"},     {0, 30222, 0x8101, 1, "外汇技术"},   {0, 30222, 0x1100, 0, ""},
        {2, 30222, 0x1101, 1, "股票技术页"},   {2, 30222, 0x2101, 1, "港股技术页"}, {2, 30222, 0x2103, 1, "股证技术页"},
        {2, 30222, 0x8101, 1, "外汇技术页"},   {2, 30222, 0x4101, 1, "期货技术页"}, {4, 30222, 0x4101, 1, "技术分析图"},
        {1, 30222, 0x1101, 0, ""},
        {0, 30223, 0x1101, 1, "股票分时"},     {0, 30223, 0x2101, 1, "港股实时"},   {0, 30223, 0x2103, 1, "股证实时"},
        {0, 30223, 0x2301, 1, "港股指数"},     {0, 30223, 0x4501, 1, "股指期货分时"}, {0, 30223, 0x4401, 1, "黄金期货分时"},
        {0, 30223, 0x4101, 1, "期货分时"},     {0, 30223, 0x8101, 1, "外汇分时"},   {0, 30223, 0x1100, 0, ""},
        {2, 30223, 0x1101, 1, "股票分时页"},   {2, 30223, 0x2103, 1, "股证分时页"}, {2, 30223, 0x4501, 1, "期货分时页"},
        {4, 30223, 0x1101, 1, "股票大利市"},   {4, 30223, 0x2101, 1, "港股大利市"}, {4, 30223, 0x2103, 1, "股证大利市"},
        {4, 30223, 0x4401, 1, "期货大利市"},   {4, 30223, 0x8101, 1, "外汇大利市"}, {4, 30223, 0x2301, 1, "港股指数"},
        {1, 30223, 0x1101, 30112, ""},         {1, 30223, 0x2301, 1, "港股指数"},
        {0, 26201, 0x1101, 1, "报价"},         {2, 28402, 0x1101, 1, "成交明细页"}, {4, 28407, 0x1101, 1, "分价图"},
        {0, 30224, 0x1101, 1, "资料"},         {1, 30224, 0x1101, 0, ""},         {0, 30000, 0x1101, 0, ""},
    };
    for (const Case& c : cases) {
        // The code is the same in every row, so differences in the name come from the market word
        // and not from the stock.
        const StockKey key = FixtureKey(static_cast<MarketType>(c.word), "600000");
        // Filled beforehand to show that the function empties the name when it has none to give,
        // instead of leaving the caller's old text.
        CString name = "stale";
        EXPECT_EQ(GetCommandPageNameForStyle(&key, c.command, c.style, name), c.result)
            << c.style << " " << c.command << " " << std::hex << c.word;
        EXPECT_STREQ(name, c.name) << c.style << " " << c.command << " " << std::hex << c.word;
    }
}

// The detail kinds: 112 the trade detail, 113 the price table, by open type and index or not;
// the request opens in the detail page and the operation answers "handled".
TEST_F(ChartCommandsTest, QuoteAndTopPagesOpenTheDetailKindsInTheDetailPage)
{
    struct Case {
        const StockEntry* stock;
        int openType;
        bool top;
        int detail;
    };
    // For trend types the quote page gives 97 for a stock and 102 for an index, the top page 98
    // and 103. From the stock's day chart 105 the quote page gives 101, while the top page stays
    // at 98.
    const Case cases[] = {
        {shanghaiStock, 96, false, 97},  {shanghaiStock, 96, true, 98},   {shanghaiIndex, 18, false, 102},
        {shanghaiIndex, 18, true, 103},  {shanghaiStock, 105, false, 101}, {shanghaiStock, 105, true, 98},
        {shanghaiIndex, 36, true, 103},  {shanghaiStock, 114, false, 97},
    };
    for (const Case& c : cases) {
        page.pageOpens.clear();
        ChartOpenRequest given;
        given.openType = c.openType;
        given.subType = kCarried;
        given.stock = c.stock->key;
        // A request passed in is used directly, without another page or the main cut page being
        // asked.
        const int result = c.top ? OpenInTopPage(page, nullptr, &given) : OpenInQuotePage(page, nullptr, &given);
        EXPECT_EQ(result, kHandledNoResult) << c.openType;
        ASSERT_EQ(page.pageOpens.size(), 1u) << c.openType;
        EXPECT_EQ(page.pageOpens[0].first, 26023);
        EXPECT_EQ(page.pageOpens[0].second.openType, c.detail) << c.openType << (c.top ? " top" : " quote");
        // The sub-type goes through whole, with bits 16-23 still 0x12, unlike the chart commands,
        // which set those bits themselves.
        EXPECT_EQ(page.pageOpens[0].second.subType, kCarried);
        EXPECT_TRUE(page.pageOpens[0].second.stock == c.stock->key);
    }
    EXPECT_TRUE(page.opened.empty()) << "this page's own chart stays";
    // Still 0 from the start, so the page's request was not used as working space for the detail
    // request.
    EXPECT_EQ(page.request.openType, 0);
}

TEST_F(ChartCommandsTest, QuoteAndTopPagesTakeTheOtherOrTheMainPagesRequest)
{
    // The other page's request with its current stock, not the request's old one.
    target.request.stock = shanghaiIndex->key;
    target.stock = shanghaiStock;
    ASSERT_EQ(OpenInQuotePage(page, &target, nullptr), kHandledNoResult);
    ASSERT_EQ(page.pageOpens.size(), 1u);
    EXPECT_TRUE(page.pageOpens[0].second.stock == shanghaiStock->key);
    EXPECT_EQ(page.pageOpens[0].second.openType, 101) << "from the other page's day chart (105)";
    EXPECT_EQ(target.request.openType, 105) << "a copy: the other page's request is unchanged";

    // Without another page: the frame's main cut page.
    RecordingPage main;
    // A trend type with an index: the top page answers 103, so the detail kind follows the stock
    // and not just the open type, which for a share would give 98.
    main.request.openType = 96;
    main.request.stock = shanghaiIndex->key;
    frames.main = &main;
    ASSERT_EQ(OpenInTopPage(page, nullptr, nullptr), kHandledNoResult);
    ASSERT_EQ(page.pageOpens.size(), 2u);
    EXPECT_EQ(page.pageOpens[1].second.openType, 103);
    EXPECT_TRUE(page.pageOpens[1].second.stock == shanghaiIndex->key) << "no current stock: the request's own";

    // No page to take a request from, or a request no detail table shows: nothing opens.
    frames.main = nullptr;
    // Neither another page, a request nor a main cut page is there. The answer 0 differs from
    // kHandledNoResult, so a caller can tell that nothing was opened.
    EXPECT_EQ(OpenInQuotePage(page, nullptr, nullptr), 0);
    ChartOpenRequest analysis;
    analysis.openType = 144;
    EXPECT_EQ(OpenInTopPage(page, nullptr, &analysis), 0);
    // Still the two from above, so neither refused call opened a page.
    EXPECT_EQ(page.pageOpens.size(), 2u);
    EXPECT_EQ(FillDetailRequest(nullptr, kDetailKindTrade), 0);
    EXPECT_EQ(FillDetailRequest(&analysis, 5), 0) << "only the two detail kinds";
}

TEST(IndexKinds, NextAndPreviousWithTheirSkipsAndWraps)
{
    // Indexed by kind minus 16, for kinds 16 to 34. Kinds such as 18, 21 to 23 and 27 are skipped
    // as targets but accepted as a start: from 22 the next is 24 and the previous 20. At the ends
    // 34 goes on to 16, and 16 back to 34.
    const int next[] = {17, 19, 19, 20, 24, 24, 24, 24, 25, 26, 28, 28, 29, 33, 33, 33, 33, 34, 16};
    const int previous[] = {34, 16, 17, 17, 19, 20, 20, 20, 20, 24, 25, 26, 26, 28, 29, 29, 29, 29, 33};
    for (int type = 16; type <= 34; ++type) {
        EXPECT_EQ(NextIndexKind(type), next[type - 16]) << type;
        EXPECT_EQ(PreviousIndexKind(type), previous[type - 16]) << type;
    }
    // A type outside 16 to 34 enters the ring at the end that fits the direction: 16 going
    // forward, 34 going back.
    EXPECT_EQ(NextIndexKind(40), 16);
    EXPECT_EQ(PreviousIndexKind(3), 34);
}

}  // namespace
