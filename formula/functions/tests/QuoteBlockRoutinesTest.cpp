// Capital, finance and real-time items, the interval statistics, the block statistics over a
// member list, BLOCKCALC's block name, and the reference index aligned with the formula's bars.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "formula/engine/BlockMembers.h"
#include "formula/engine/SeriesSecurityContext.h"
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/engine/tests/FakeMainWindow.h"
#include "formula/functions/BlockFunctions.h"
#include "formula/functions/QuoteDataFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

// Kept apart from INV because the tests check which of the two comes back: an unknown item gives
// this from FinanceRoutine but INV from DynaInfoRoutine.
constexpr double NODATA = kLowSentinel;

// Joins a four-bar kit to a fake main window, so that a test can choose the current security and
// what the main program knows about it.
class QuoteRoutines : public ::testing::Test {
protected:
    QuoteRoutines() { kit.formula.m_ppDataSourceCell = &active_; }
    // active_ is declared after kit and so goes first; clearing the cell keeps the formula from
    // pointing at it while kit is destroyed.
    ~QuoteRoutines() override { kit.formula.m_ppDataSourceCell = nullptr; }
    // Runs while kit and main still exist, so the balance must already hold at the end of the test
    // body.
    void TearDown() override { counting_.ExpectBalanced(); }
    void SetSecurity(const char* code, MarketType market) {
        SourceRequest r{};
        r.key.type = market;
        r.key.SetCode(code);
        kit.source.SetRequest(&r, 0);
        // Leaves no finance figure of the previous security in the source.
        std::memset(kit.source.m_finance, 0, sizeof(kit.source.m_finance));
    }
    // Fits only routines that answer with a single number, since it also expects the result to
    // hold no elements. Routines that give a series go through kit.RunSeries instead.
    double Call(FormulaRoutine routine, std::initializer_list<ExprNode*> args, int* status = nullptr) {
        FormulaSeries result;
        const double v = kit.Run(routine, args, result, status);
        EXPECT_EQ(nullptr, result.elements) << "the result series is not touched";
        return v;
    }
    CountingAllocator counting_;
    FakeMainWindow main;
    RoutineKit kit{4};
    CZqDataSource* active_ = &kit.source;
};

TEST_F(QuoteRoutines, CapitalByCategory) {
    auto& a = main.Add("600000", 0x1101);
    a.hasFinance = true;
    a.finance[9] = 123.5f;  // item 11157
    a.finance[7] = 40.0f;   // item 11155
    main.Add("900901", 0x1102).hasFinance = true;
    main.securities["900901"].finance[7] = 40.0f;
    main.Add("000001", 0x1100).hasFinance = true;
    // A figure is present on purpose: the 0 expected for the index must come from its category,
    // not from an empty record.
    main.securities["000001"].finance[9] = 5.0f;
    SetSecurity("600000", 0x1101);
    // Capital is the finance item times 100: 123.5 gives 12350. Reading the other item by mistake
    // would give 4000.
    EXPECT_EQ(12350, Call(&CapitalRoutine, {}));
    SetSecurity("900901", 0x1102);
    EXPECT_EQ(4000, Call(&CapitalRoutine, {})) << "category 2 reads the B-share item";
    SetSecurity("000001", 0x1100);
    EXPECT_EQ(0, Call(&CapitalRoutine, {})) << "an index category has no capital";
    SetSecurity("", 0);
    EXPECT_EQ(0, Call(&CapitalRoutine, {})) << "no current security";
    SetSecurity("600001", 0x1101);
    EXPECT_EQ(NODATA, Call(&CapitalRoutine, {})) << "no finance record: the no-data value passes through";
}

TEST_F(QuoteRoutines, FinanceItemsAndRealtimeItems) {
    auto& a = main.Add("600000", 0x1101);
    a.hasFinance = true;
    a.finance[1] = 7.5f;
    a.finance[3] = 1.25f;
    a.finance[39] = 9.0f;
    a.quote.previousClose = 1250;
    a.priceUnit = 100;
    SetSecurity("600000", 0x1101);
    // Item n reads finance[n + 2] after the argument is cut to a whole number: -1 reads [1], 1.9
    // reads [3] and 37 reads [39]. Items -2 and 38 fall just outside the range.
    EXPECT_EQ(7.5, Call(&FinanceRoutine, {kit.Const(-1)})) << "the word at byte 4";
    EXPECT_EQ(1.25, Call(&FinanceRoutine, {kit.Const(1.9)}));
    EXPECT_EQ(9.0, Call(&FinanceRoutine, {kit.Const(37)}));
    EXPECT_EQ(NODATA, Call(&FinanceRoutine, {kit.Const(38)}));
    EXPECT_EQ(NODATA, Call(&FinanceRoutine, {kit.Const(-2)}));
    EXPECT_EQ(INV, Call(&FinanceRoutine, {}));
    // The previous close is held in price units: 1250 / 100 = 12.5.
    EXPECT_EQ(12.5, Call(&DynaInfoRoutine, {kit.Const(3)}));
    EXPECT_EQ(INV, Call(&DynaInfoRoutine, {kit.Const(24)}));
    EXPECT_EQ(INV, Call(&DynaInfoRoutine, {}));
    SetSecurity("600009", 0x1101);
    EXPECT_EQ(INV, Call(&DynaInfoRoutine, {kit.Const(3)})) << "a security the main program does not know";
    main.Destroy();
    // Setting the same security again also clears the source's finance figures, so the
    // FinanceRoutine call below has nothing left to answer from.
    SetSecurity("600000", 0x1101);
    EXPECT_EQ(INV, Call(&DynaInfoRoutine, {kit.Const(3)})) << "no main window";
    EXPECT_EQ(NODATA, Call(&FinanceRoutine, {kit.Const(1)}));
}

TEST_F(QuoteRoutines, IntervalStatistics) {
    auto& a = main.Add("600000", 0x1101);
    a.hasFinance = true;
    a.finance[9] = 2.0f;  // capital 200
    SetSecurity("600000", 0x1101);
    kit.SetBarSeries(kSeriesOpen, {0, 10, 11, 12});
    kit.SetBarSeries(kSeriesClose, {1, 11, 12, 13.2});
    kit.SetBarSeries(kSeriesHigh, {2, 12, 13, 14});
    kit.SetBarSeries(kSeriesLow, {0.5, 9, 10, 8});
    kit.SetBarSeries(kSeriesVolume, {50, 100, INV, 200});
    // The first argument counts bars back from the end, the last one included: 2 covers bars 2 and
    // 3, from an open of 11 to a close of 13.2, a rise of 20%. Without arguments the whole series
    // is used, and its first open is 0.
    EXPECT_NEAR(20.0, Call(&ZhangDieFuDuRoutine, {kit.Const(2), kit.Const(0)}), 1e-9);
    EXPECT_EQ(INV, Call(&ZhangDieFuDuRoutine, {})) << "a first open of 0";
    // Bars 1 to 3 have a highest high of 14 and a lowest low of 8: (14 - 8) / 8 = 75%.
    EXPECT_NEAR(75.0, Call(&ZhengDangFuDuRoutine, {kit.Const(3), kit.Const(0)}), 1e-9);
    // The invalid volume is skipped: (100 + 200) / 200 = 150%. The next check takes all bars, 350
    // / 200 = 175%.
    EXPECT_NEAR(150.0, Call(&HuanShouLvRoutine, {kit.Const(3), kit.Const(0)}), 1e-9);
    EXPECT_NEAR(175.0, Call(&BetweenShiChangBiLiRoutine, {}), 1e-9);
    // The lowest low is the divisor, so a low of 0 must give INV.
    kit.SetBarSeries(kSeriesLow, {0, 0, 0, 0});
    EXPECT_EQ(INV, Call(&ZhengDangFuDuRoutine, {}));
    SetSecurity("600001", 0x1101);
    // CapitalRoutine passes the no-data value on for such a security; here it must become INV
    // instead of entering the division.
    EXPECT_EQ(INV, Call(&HuanShouLvRoutine, {kit.Const(3), kit.Const(0)})) << "no capital";
}

// A block argument over members the test owns.
struct Block {
    std::vector<BlockMemberQuote> members;
    BlockMemberList list{};
    ExprNode node;
    void Add(const char* code, int32_t previous, int32_t latest, uint32_t volume, float amount, int32_t unit) {
        BlockMemberQuote m{};
        m.key.type = 0x1101;
        m.key.SetCode(code);
        m.previousClose = previous, m.latestPrice = latest, m.volume = volume, m.amount = amount, m.volumeUnit = unit;
        members.push_back(m);
    }
    // Call it again after each Add: push_back may move the members, and the list holds a plain
    // pointer and count. The returned node belongs to this Block, which must outlive the call that
    // uses it.
    ExprNode* Node() {
        list = BlockMemberList{static_cast<int32_t>(members.size()), members.empty() ? nullptr : members.data()};
        node.flags = kNodeBlockMembers;
        node.payload = &list;
        return &node;
    }
};

TEST_F(QuoteRoutines, BlockSumsCountsAndChanges) {
    main.Destroy();  // the members' own previous closes
    Block block;
    block.Add("600000", 100, 110, 1500, 1.5f, 1);
    block.Add("600001", 0, 3, 2000, 2.5f, 0);
    block.Add("600002", 100, 0, 9999, 9.0f, 1);  // not trading
    block.Add("600003", 200, 190, 0, 0.5f, 1);
    int status = -1;
    // A member with volume unit 0 counts at a hundredth: 1500 + 2000 / 100 + 0 = 1520. The member
    // with a latest price of 0 adds nothing.
    EXPECT_EQ(1520, Call(&BkVolRoutine, {block.Node()}, &status));
    EXPECT_EQ(-10000, status);
    EXPECT_EQ(4.5, Call(&BkAmountRoutine, {block.Node()}));
    // The changes are 10%, (3 - 1) / 1 = 200% and -5%, averaged over the three trading members.
    EXPECT_NEAR((10.0 + 200.0 - 5.0) / 3, Call(&BkZhangDieFuDuRoutine, {block.Node()}), 1e-9) << "a base of 0 counts as 1";
    EXPECT_EQ(0, Call(&BkLingZhangRoutine, {block.Node()})) << "the member with a base of 0 is skipped";
    // Positions count the whole list, so the idle member at 2 still takes a place and the only
    // faller is at 3.
    EXPECT_EQ(3, Call(&BkLingDieRoutine, {block.Node()}, &status));
    EXPECT_EQ(0, status) << "a member's position, which the block report names";
    // Unlike the sums, the count includes the member that is not trading.
    EXPECT_EQ(4, Call(&BkNumRoutine, {block.Node()}, &status));
    EXPECT_EQ(-20000, status);

    Block fell;
    fell.Add("600000", 100, 90, 1, 1, 1);
    fell.Add("600001", 100, 95, 1, 1, 1);
    // With no member up there is no leader, and the answer is -1 rather than the smallest loss.
    EXPECT_EQ(-1, Call(&BkLingZhangRoutine, {fell.Node()}));
    EXPECT_EQ(0, Call(&BkLingDieRoutine, {fell.Node()}));

    Block empty;
    EXPECT_EQ(INV, Call(&BkNumRoutine, {empty.Node()}, &status));
    EXPECT_EQ(-20000, status);
    EXPECT_EQ(INV, Call(&BkVolRoutine, {empty.Node()}));
    EXPECT_EQ(INV, Call(&BkVolRoutine, {})) << "no block";
    Block idle;
    idle.Add("600000", 100, 0, 5, 1, 1);
    EXPECT_EQ(INV, Call(&BkVolRoutine, {idle.Node()})) << "no member trades";
}

TEST_F(QuoteRoutines, BlockFiguresThroughEachMember) {
    for (const char* code : {"600000", "600001"}) {
        auto& s = main.Add(code, 0x1101);
        s.hasFinance = true;
        s.priceUnit = 100;
    }
    main.securities["600000"].finance[9] = 10.0f;   // capital 1000
    main.securities["600001"].finance[9] = 30.0f;   // capital 3000
    main.securities["600000"].finance[35] = 0.5f;   // earnings
    main.securities["600001"].finance[35] = 0.25f;
    // The blocks' members below carry a previous close of 0, so the expected changes can only come
    // from these values.
    main.securities["600000"].entry->previousClose = 1000;
    main.securities["600001"].entry->previousClose = 2000;
    auto& own = main.Add("000002", 0x1201);
    own.hasFinance = true;
    own.finance[9] = 7.0f;
    SetSecurity("000002", 0x1201);
    Block block;
    block.Add("600000", 0, 1100, 500, 1, 1);
    block.Add("600001", 0, 1800, 1500, 1, 1);
    // One ratio of totals, volume 500 + 1500 over capital 1000 + 3000. The turnover check that
    // follows averages the ratio of each member instead.
    EXPECT_NEAR(2000.0 / 4000, Call(&BkDealRoutine, {block.Node()}), 1e-12);
    EXPECT_NEAR((0.5 + 0.5) / 2, Call(&BkHuanShouLvRoutine, {block.Node()}), 1e-12);
    // Price over earnings for each member, then the mean: 1100 / 100 / 0.5 = 22 and 1800 / 100 /
    // 0.25 = 72 give 47.
    EXPECT_NEAR((1100 / 50.0 + 1800 / 25.0) / 2, Call(&BkShiYingRoutine, {block.Node()}), 1e-9);
    // Weighted by capital: +10% on 1000 and -10% on 3000 give -5, where a plain mean would give 0.
    EXPECT_NEAR((1000 * 10.0 + 3000 * -10.0) / 4000, Call(&BkQZhangDieFuDuRoutine, {block.Node()}), 1e-9)
        << "changes against the main program's previous closes";
    // Finding a member's figures switches the source to that member, so the formula's own
    // security, with capital 7 * 100, must be restored afterwards.
    EXPECT_EQ(700, Call(&CapitalRoutine, {})) << "the data source has its own security back";
    EXPECT_STREQ("000002", kit.source.GetRequest()->key.GetCode());
    block.Add("600009", 100, 100, 1, 1, 1);  // no finance record
    // A single member without a finance record makes the whole result invalid; it is not left out
    // of the totals.
    EXPECT_EQ(INV, Call(&BkDealRoutine, {block.Node()}));
    EXPECT_EQ(INV, Call(&BkHuanShouLvRoutine, {block.Node()}));
}

// Each call must return INV with the result series untouched, though no security has been set.
TEST_F(QuoteRoutines, BlockCalcNeedsABlockName) {
    EXPECT_EQ(INV, Call(&BlockCalcRoutine, {kit.Text("ITEM"), kit.Const(1)})) << "no block name and no context";
    EXPECT_EQ(INV, Call(&BlockCalcRoutine, {}));
    EXPECT_EQ(INV, Call(&ProfFinOnRoutine, {}));
}

TEST_F(QuoteRoutines, ReferenceIndexAlignedWithTheFormulasBars) {
    auto& index = main.Add("2A01", 0x1200);
    // The index has no bar for 3 January. Bars are matched by date, so the formula's middle bar
    // must stay INV instead of taking a neighbour's value.
    index.bars = {Bar(20240102, 3000), Bar(20240104, 3040)};
    auto& shanghai = main.Add("1A0001", 0x1100);
    shanghai.bars = {Bar(20240102, 5000)};
    std::vector<BarRecord> own = {Bar(20240102, 10), Bar(20240103, 11), Bar(20240104, 12)};
    SetSecurity("000002", 0x1201);
    kit.source.SetBars(own.data(), 3, 1, 1, 0, 1, 2, 0, false);
    // The kit was built with four bars; the count has to follow the three loaded here.
    kit.source.m_barCount = 3;
    EXPECT_EQ((Values{3000, INV, 3040}), kit.RunSeries(&IndexCloseRoutine, {})) << "Shenzhen's reference index";
    EXPECT_EQ((Values{2980, INV, 3020}), kit.RunSeries(&IndexLowRoutine, {}));
    // Bar 2 is the formula's position: the index itself has only two bars, and its second one
    // lands there.
    EXPECT_EQ(3040, kit.RunAt(&IndexCloseRoutine, {}, 2));
    EXPECT_EQ(INV, kit.RunAt(&IndexCloseRoutine, {}, 3)) << "one bar past the index's count";
    SetSecurity("600000", 0x1101);
    // Only the security changes, the formula's bars stay. The other index has a bar for the first
    // date alone, so the rest is INV.
    EXPECT_EQ((Values{5000, INV, INV}), kit.RunSeries(&IndexCloseRoutine, {}));
    main.Destroy();
    FormulaSeries none;
    EXPECT_EQ(INV, kit.Run(&IndexOpenRoutine, std::vector<ExprNode*>{}, none)) << "no main window";
}

}  // namespace
