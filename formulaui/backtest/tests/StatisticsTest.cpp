/*
 * Checks the figures worked out from one security's trades, the merging of such records into one
 * for the whole market, and how the records are copied, stored and read by kind. The fixture
 * resets the run-wide state before each of its tests, fills a book with hand-made trades and
 * compares the result with figures worked out by hand. The capital of 100000, set both run-wide
 * and in the book, is what the position percentages refer to. Tests of the set build their records
 * directly and need no book.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "BacktestTestUtil.h"
#include "formulaui/backtest/ExchStatistics.h"
#include "formulaui/backtest/ExchStatisticsSet.h"

// The records are packed: their fields are compared as values (+x), never bound to references.

namespace {

constexpr int16_t B = kExchTradeBuy, S = kExchTradeSell, F = kExchTradeForcedClose;

class ExchStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunWide();
        GetExchRunWide().initialCapital = 100000.0;
        // The computing reads this switch from the run-wide state at the time of the call, so a
        // test can change it between two computations over the same trades.
        GetExchRunWide().countForcedClose = 1;
    }
    // The default of 250 bars makes exactly one year (250 * 0.004), so the yearly figures equal
    // the plain ones unless a test passes another count.
    static ExchStatistics Compute(const std::vector<ExchTrade>& trades, int32_t bars = 250) {
        ExchStockTrades book(Key(0x1101, "600000"), "演示", 100000.0);
        book.m_barCount = bars;
        for (const ExchTrade& t : trades) book.AddTrade(&t);
        ExchStatistics s;
        EXPECT_EQ(&s, ExchStatistics::ComputeFromTrades(book, &s));
        return s;
    }
    // A closing trade that wins (profit > 0) or loses.
    static std::vector<ExchTrade> Rounds(const char* outcomes) {
        std::vector<ExchTrade> trades;
        for (const char* o = outcomes; *o != '\0'; ++o) {
            trades.push_back(Trade(B, 20200101, 10, 100, 0, 1));
            // Buy and sale have the same price, so the outcome rests on the profit written into
            // the closing trade and not on a difference of prices. Any letter other than W gives a
            // loss.
            trades.push_back(Trade(S, 20200102, 10, 100, *o == 'W' ? 50.0 : -50.0, 1));
        }
        return trades;
    }
};

TEST_F(ExchStatisticsTest, ABookOfTwoRoundsFollowsEveryStep) {
    GetExchRunWide().testStartDate = 20200101;
    GetExchRunWide().testEndDate = 20201231;
    ExchStockTrades book(Key(0x1101, "600000"), "演示", 100000.0);
    book.m_barCount = 250;
    book.m_cash = 100480.0;
    book.m_firstClose = 10.0;
    book.m_lastClose = 12.5;
    book.m_signalCount = 4;
    book.m_successfulSignals = 1;
    book.m_upAfter5 = 3;
    book.m_upAfter10 = 2;
    book.m_maxFloatingProfit = 1200.0;
    book.m_maxFloatingLoss = -300.0;
    // The amounts are 10000, 11000, 9200 and 8800, together 39000. The profits stand in the
    // closing trades: 930 and -450 leave 480.
    for (const ExchTrade& t : {Trade(B, 20200105, 10.0, 1000, 0, 3), Trade(S, 20200110, 11.0, 1000, 930.0, 4),
                               Trade(B, 20200201, 11.5, 800, 0, 1), Trade(kExchTradeStopLoss, 20200203, 11.0, 800, -450.0, 2)})
        book.AddTrade(&t);
    ExchStatistics s;
    ExchStatistics::ComputeFromTrades(book, &s);
    const double fee = 0.0035;
    EXPECT_EQ(Key(0x1101, "600000"), s.key);
    EXPECT_DOUBLE_EQ(39000.0, +s.turnover);
    EXPECT_DOUBLE_EQ(39000.0 * fee, +s.fees);
    EXPECT_EQ(2, +s.tradeCount);
    EXPECT_EQ(1, +s.winningTrades);
    EXPECT_EQ(1, +s.losingTrades);
    EXPECT_EQ(930.0, +s.grossProfit);
    EXPECT_EQ(-450.0, +s.grossLoss);
    EXPECT_EQ(480.0, +s.netProfit);
    EXPECT_EQ(930.0, +s.largestWin);
    EXPECT_EQ(-450.0, +s.largestLoss);
    EXPECT_EQ(10.0, +s.maxPosition);
    // The buys use 10 % and 9.2 % of the capital; divided by the two closed rounds that is 9.6 %.
    EXPECT_DOUBLE_EQ(19200.0 / 100000.0 / 2 * 100, +s.averagePosition);
    // The buy of 10000 with its fee of 0.35 % gives 10035. The profit rate is taken on this sum
    // and not on the capital: 480 / 10035 is about 4.78 %.
    EXPECT_DOUBLE_EQ(10000.0 * (1 + fee), +s.effectiveInvestment);
    EXPECT_DOUBLE_EQ(480.0 / (10000.0 * (1 + fee)) * 100, +s.netProfitRate);
    EXPECT_EQ(900.0, +s.averageHolding);
    EXPECT_EQ(1000.0, +s.maxHolding);
    // Periods come from the closing trades: (4 + 2) / 2 = 3. The 3 and 1 written into the buys do
    // not enter.
    EXPECT_EQ(3.0, +s.averagePeriods);
    EXPECT_EQ(4.0, +s.averageWinningPeriods);
    EXPECT_EQ(2.0, +s.averageLosingPeriods);
    EXPECT_EQ(50.0, +s.winRate);
    EXPECT_EQ(2.0, +s.tradesPerYear);
    EXPECT_EQ(100000.0, +s.totalInvestment);
    EXPECT_DOUBLE_EQ(+s.netProfitRate, +s.annualReturn);
    EXPECT_DOUBLE_EQ(480.0 * 100 / (10000.0 * (1 + fee)), +s.annualEffectiveReturn);
    // Buying at the first close and keeping to the last gives 12.5 / 10 - 1 = 25 %, whatever the
    // trades did.
    EXPECT_EQ(25.0, +s.buyAndHoldReturn);
    EXPECT_EQ(25.0, +s.buyAndHoldAnnualReturn);
    EXPECT_EQ(1200.0, +s.maxFloatingProfit);
    EXPECT_EQ(-300.0, +s.maxFloatingLoss);
    EXPECT_EQ(4.0, +s.signalCount);
    // The four signals are the divisor here and below: 1 / 4, 3 / 4 and 2 / 4. The count after 20
    // bars was left unset in the book, hence the 0.
    EXPECT_EQ(25.0, +s.signalSuccessRate);
    EXPECT_EQ(75.0, +s.winProbability5);
    EXPECT_EQ(50.0, +s.winProbability10);
    EXPECT_EQ(0.0, +s.winProbability20);
    EXPECT_EQ(250, +s.testPeriods);
    EXPECT_EQ(20200101, +s.startDate);
    EXPECT_EQ(20201231, +s.endDate);
    // Computed again over the same book: the same record.
    ExchStatistics again;
    ExchStatistics::ComputeFromTrades(book, &again);
    // A comparison of bytes works because the packed record has no padding whose content could
    // differ.
    EXPECT_EQ(0, std::memcmp(&s, &again, sizeof s));
}

TEST_F(ExchStatisticsTest, EdgeCasesOfTheSteps) {
    {
        SCOPED_TRACE("only buys");
        ExchStatistics s = Compute({Trade(B, 1, 10, 1000, 0, 1), Trade(B, 2, 20, 500, 0, 1)});
        EXPECT_EQ(0, +s.tradeCount);
        EXPECT_EQ(0.0, +s.winRate);
        // With no closing trade the sum is divided by 1: two buys of 10000 each give 20 %, where a
        // mean over the buys would give 10 %.
        EXPECT_EQ(20.0, +s.averagePosition);
        EXPECT_EQ(0.0, +s.effectiveInvestment);
        EXPECT_EQ(0.0, +s.netProfitRate);
        EXPECT_DOUBLE_EQ(20000.0, +s.turnover);
    }
    {
        SCOPED_TRACE("a close with profit 0 is a loss");
        ExchStatistics s = Compute({Trade(B, 1, 10, 100, 0, 1), Trade(S, 2, 10, 100, 0.0, 7)});
        EXPECT_EQ(0, +s.winningTrades);
        EXPECT_EQ(1, +s.losingTrades);
        EXPECT_EQ(1, +s.longestLosingRun);
        EXPECT_EQ(7.0, +s.averageLosingPeriods);
    }
    // The first and third rows end in their longest run, so a run must be counted even when no
    // opposite outcome follows to end it.
    struct Streak {
        const char* outcomes;
        int32_t winning, losing;
    } streaks[] = {{"WWLWWW", 3, 1}, {"WWL", 2, 1}, {"LLWLLL", 1, 3}, {"W", 1, 0}};
    for (const Streak& c : streaks) {
        SCOPED_TRACE(c.outcomes);
        ExchStatistics s = Compute(Rounds(c.outcomes));
        EXPECT_EQ(c.winning, +s.longestWinningRun);
        EXPECT_EQ(c.losing, +s.longestLosingRun);
    }
    {
        SCOPED_TRACE("firstClose 0");
        ExchStockTrades book;
        // A first close of 0 is replaced by 1 as the divisor, so the return is 400 % instead of a
        // division by zero.
        book.m_lastClose = 5.0;
        ExchStatistics s;
        ExchStatistics::ComputeFromTrades(book, &s);
        EXPECT_EQ((5.0 - 1.0) * 100.0, +s.buyAndHoldReturn);
    }
}

TEST_F(ExchStatisticsTest, AnUncountedForcedCloseAddsOnlyTurnoverAndFees) {
    const std::vector<ExchTrade> trades = {Trade(B, 1, 10, 1000, 0, 2), Trade(S, 2, 11, 1000, 900, 2),
                                           Trade(B, 3, 10, 2000, 0, 2), Trade(F, 4, 11, 2000, 1900, 9)};
    ExchStatistics counted = Compute(trades);
    EXPECT_EQ(2, +counted.tradeCount);
    EXPECT_EQ(15.0, +counted.averagePosition);
    // From here the forced close is left out of the counts while its money still passes through
    // turnover and fees.
    GetExchRunWide().countForcedClose = 0;
    ExchStatistics s = Compute(trades);
    EXPECT_EQ(+counted.turnover, +s.turnover);
    EXPECT_EQ(+counted.fees, +s.fees);
    EXPECT_EQ(1, +s.tradeCount);
    EXPECT_EQ(900.0, +s.grossProfit);
    EXPECT_EQ(900.0, +s.largestWin);
    // The buy of 20000 that the forced close ended is left out too: counted, the mean is (10 + 20)
    // / 2 = 15; uncounted, 10 remains for both mean and maximum.
    EXPECT_EQ(10.0, +s.averagePosition);
    EXPECT_EQ(10.0, +s.maxPosition);
    EXPECT_EQ(1000.0, +s.maxHolding);
    EXPECT_EQ(2.0, +s.averagePeriods);
}

TEST_F(ExchStatisticsTest, YearsAreTheBarsTimesAQuarterPercentInSinglePrecision) {
    const std::vector<ExchTrade> trades = Rounds("WWL");
    struct Case {
        // Zero bars count as one year, which keeps the divisor from being 0, while a negative
        // count keeps its sign.
        int32_t bars;
        float years;
    } cases[] = {{0, 1.0f}, {250, 1.0f}, {500, 2.0f}, {333, static_cast<float>(333 * 0.004)}, {-250, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bars);
        ExchStatistics s = Compute(trades, c.bars);
        // The years are rounded to float first and then widened, so the expected value must take
        // the same way to be equal to the last bit.
        EXPECT_EQ(3 / static_cast<double>(c.years), +s.tradesPerYear);
        EXPECT_EQ(+s.netProfitRate / static_cast<double>(c.years), +s.annualReturn);
    }
    EXPECT_NE(3 / (333 * 0.004), +Compute(trades, 333).tradesPerYear);  // not the double-precision years
    EXPECT_EQ(1.5, +Compute(trades, 500).tradesPerYear);
}

std::unique_ptr<ExchStatistics> Record(int32_t trades, double winRate, double effective, int32_t start, int32_t end) {
    auto r = std::make_unique<ExchStatistics>();
    r->Clear();
    r->key = Key(0x1101, "600000");
    r->tradeCount = trades;
    r->winRate = winRate;
    r->effectiveInvestment = effective;
    // The profit rate follows from the win rate and the largest loss from the trade count, so
    // records made with different arguments differ in these fields as well.
    r->netProfitRate = winRate / 10;
    r->startDate = start;
    r->endDate = end;
    r->testPeriods = 3;
    r->largestLoss = -trades;
    return r;
}

TEST(ExchStatisticsSet, AggregatesTheWholeMarket) {
    ExchStatisticsSet empty;
    // A leftover value shows that aggregating an empty set clears the old result. What remains is
    // a zero record with a security count of 1.
    empty.m_whole.netProfit = 5;
    EXPECT_EQ(1, empty.Aggregate(1));
    EXPECT_EQ(1, empty.m_whole.GetSecurityCount());
    ExchStatistics zero;
    zero.Clear();
    zero.SetSecurityCount(1);
    EXPECT_EQ(0, std::memcmp(&zero, &empty.m_whole, sizeof zero));

    for (int single : {1, 0}) {
        SCOPED_TRACE(single);
        ExchStatisticsSet set;
        set.Add(Record(10, 60.0, 1000.0, 20200105, 20201001));
        set.Add(Record(30, 40.0, 3000.0, 20200101, 20200901));
        set.Aggregate(single);
        const ExchStatistics& w = set.m_whole;
        EXPECT_TRUE(w.IsWholeMarket());
        EXPECT_EQ(2, w.GetSecurityCount());
        EXPECT_EQ(40, +w.tradeCount);
        // Weighted by trades: (10 * 60 + 30 * 40) / 40 = 45. An unweighted mean would be 50.
        EXPECT_EQ(45.0, +w.winRate);
        // The flag chooses between the sum of 1000 and 3000 and their mean.
        EXPECT_EQ(single ? 4000.0 : 2000.0, +w.effectiveInvestment);
        // Here the mean is unweighted: (6 + 4) / 2 = 5, where weighting by trades would give 4.5.
        EXPECT_EQ(5.0, +w.netProfitRate);
        EXPECT_EQ(3, +w.testPeriods);
        EXPECT_EQ(-30.0, +w.largestLoss);
        // The span covers both records: the earlier start comes from the second, the later end
        // from the first.
        EXPECT_EQ(20200101, +w.startDate);
        EXPECT_EQ(20201001, +w.endDate);
    }
}

TEST(ExchStatisticsSet, CopiesAndSerialisesDeep) {
    ExchStatisticsSet set;
    set.Add(Record(10, 60.0, 1000.0, 1, 2));
    set.Add(Record(3, 30.0, 10.0, 1, 2));
    set.Aggregate(1);
    ExchStatisticsSet copy;
    copy.CopyFrom(set);
    ASSERT_EQ(2, copy.GetCount());
    EXPECT_NE(set.m_records[0].get(), copy.m_records[0].get());
    Bytes bytes = StoreBytes([&](CArchive& ar) { set.Serialize(ar); });
    // The whole-market record and two single ones take 288 bytes each, and four more bytes make
    // 868.
    ASSERT_EQ(288u * 3 + 4, bytes.size());
    ExchStatisticsSet back;
    // The target already holds a record, so a load that appended instead of replacing would end
    // with three.
    back.Add(Record(1, 1, 1, 1, 1));
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(2, back.GetCount());
    EXPECT_EQ(0, std::memcmp(&set.m_whole, &back.m_whole, 288));
    EXPECT_EQ(0, std::memcmp(set.m_records[1].get(), back.m_records[1].get(), 288));
}

TEST(ExchStatistics, GetValueByKind) {
    ExchStatistics s;
    s.Clear();
    s.netProfitRate = 1;
    s.annualReturn = 2;
    s.winRate = 3;
    s.tradeCount = 4;
    s.signalSuccessRate = 5;
    // Kinds 0 and 6 give the net profit rate, the same as kind 1, so a kind outside 1 to 5 falls
    // back to it here.
    const double expected[] = {1, 1, 2, 3, 4, 5, 1};
    for (int kind = 0; kind <= 6; ++kind) EXPECT_EQ(expected[kind], s.GetValue(kind)) << kind;
    ExchRunResult run;
    run.m_runNumber = 9;
    run.m_statistics.m_whole = s;
    // The run number is answered by the run itself; the win rate is passed on to its whole-market
    // record.
    EXPECT_EQ(9.0, run.GetValue(kExchStatRunNumber));
    EXPECT_EQ(3.0, run.GetValue(kExchStatWinRate));
}

}  // namespace
