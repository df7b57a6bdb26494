#include <gtest/gtest.h>
#include "formulaui/backtest/ExchTradeRules.h"
#include "formulaui/backtest/tests/BacktestTestUtil.h"
#include "formulaui/backtest/tests/ExchRecordFixture.h"

namespace {

class TradeRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunWide();
        // The rules book into this run, so it must be set before a test asks for a book or buys.
        rules.SetRun(&run);
        settings.model.m_capitalPerStock = 100000.0;
    }
    ExchSettings settings;
    ExchRunResult run;
    // Built from the settings and watching them afterwards, so the settings must be declared above
    // it: members are built in order of declaration and destroyed in reverse.
    ExchTradeRules rules{settings, nullptr};
    StockKey key = Key(0x1101, "600000");
};

struct BuyCase {
    const char* name;
    int op;
    // One value for each bar; the length also sets how many bars the record has.
    std::vector<double> x;
    const char* a;
    const char* b;
    int bar;
    bool buys;
};

TEST_F(TradeRulesTest, BuySignalByComparison) {
    // Bounds are exclusive, and a crossing needs a valid value on the bar before, so bar 0 cannot
    // cross. In operations 6 and 7 the first operand is a number of bars and the second the level.
    // With 3 and 5 the bar index must be at least 3, yet the two bars before it are the ones
    // compared: {6, 1, 1, 9} buys although bar 0 lies above 5. The formula condition wants a full
    // 1, so 0.5 does not buy.
    const BuyCase cases[] = {
        {"greater", 0, {6}, "5", "0", 0, true},
        {"greater not", 0, {5}, "5", "0", 0, false},
        {"less", 1, {4}, "5", "0", 0, true},
        {"less not", 1, {5}, "5", "0", 0, false},
        {"equal small x", 2, {1}, "5", "0", 0, false},
        {"equal within", 2, {5.00005}, "5", "0", 0, true},
        {"equal negative", 2, {-5}, "5", "0", 0, false},
        {"between", 3, {5}, "4", "6", 0, true},
        {"between edge", 3, {6}, "4", "6", 0, false},
        {"cross up", 4, {4, 6}, "5", "0", 1, true},
        {"cross up bar 0", 4, {6}, "5", "0", 0, false},
        {"cross up invalid before", 4, {kNone, 6}, "5", "0", 1, false},
        {"cross up stays above", 4, {6, 7}, "5", "0", 1, false},
        {"cross down", 5, {6, 4}, "5", "0", 1, true},
        {"cross down bar 0", 5, {4}, "5", "0", 0, false},
        {"cross down invalid before", 5, {kNone, 4}, "5", "0", 1, false},
        {"held then up", 6, {1, 1, 1, 9}, "3", "5", 3, true},
        {"held then up bar too early", 6, {1, 1, 9}, "3", "5", 2, false},
        {"held then up older bar free", 6, {6, 1, 1, 9}, "3", "5", 3, true},
        {"held then up one above", 6, {1, 1, 6, 9}, "3", "5", 3, false},
        {"held then up invalid", 6, {1, kNone, 1, 9}, "3", "5", 3, false},
        {"held then up not reached", 6, {1, 1, 1, 4}, "3", "5", 3, false},
        {"held then down", 7, {9, 9, 9, 1}, "3", "5", 3, true},
        {"held then down one below", 7, {9, 9, 1, 1}, "3", "5", 3, false},
        {"held then down invalid", 7, {kNone, kNone, kNone, 1}, "3", "5", 3, false},
        {"formula condition", 8, {1}, "5", "0", 0, true},
        {"formula condition fraction", 9, {0.5}, "5", "0", 0, false},
        {"formula condition off", 10, {0}, "5", "0", 0, false},
        {"always", 11, {0}, "5", "0", 0, true},
        {"invalid x", 11, {kNone}, "5", "0", 0, false},
        {"bar beyond test", 11, {0}, "5", "0", 1, false},
    };
    for (const BuyCase& c : cases) {
        FixtureRecord record(std::vector<double>(c.x.size(), 10));
        record.SetLine(0, c.x);
        // The settings outlive the round, so operation and both operands are set anew for each
        // case.
        settings.buy.m_conditionOp = static_cast<uint8_t>(c.op);
        settings.buy.m_conditionValue1 = c.a;
        settings.buy.m_conditionValue2 = c.b;
        EXPECT_EQ(rules.IsBuy(record.request, c.bar), c.buys ? 1 : 0) << c.name;
    }
}

TEST_F(TradeRulesTest, OperandsNotStartingWithADigitAreLines) {
    FixtureRecord record({10, 10});
    record.SetLine(0, {3, 3});
    // The first operand's line is valid on bar 0 alone, so the same settings buy on bar 0 (2 < 3 <
    // 9) and fail on bar 1.
    record.SetLine(1, {2, kNone});
    record.SetLine(2, {7, 7});
    settings.buy.m_conditionOp = 3;
    // A sign or a point in front is enough to make the text a line: "-5" gives the line's 2 and
    // not minus five.
    for (const char* text : {"-5", ".5", "ENTER"}) {
        settings.buy.m_conditionValue1 = text;
        settings.buy.m_conditionValue2 = "9";
        EXPECT_DOUBLE_EQ(rules.GetOperandValue(record.request, 0, 0), 2.0) << text;
        EXPECT_EQ(rules.IsBuy(record.request, 0), 1) << text;
        // The line has no value on bar 1: the comparison fails.
        EXPECT_EQ(rules.IsBuy(record.request, 1), 0) << text;
    }
    // Leading blanks are skipped before the first character is judged, so this is still a number.
    settings.buy.m_conditionValue2 = "  4.5";
    EXPECT_DOUBLE_EQ(rules.GetOperandValue(record.request, 1, 0), 4.5);
    settings.buy.m_conditionValue2 = "B";
    EXPECT_DOUBLE_EQ(rules.GetOperandValue(record.request, 1, 0), 7.0);
}

TEST_F(TradeRulesTest, MinutePeriodsBoundByTheLineNotTheTestDays) {
    FixtureRecord record({10, 10, 10, 10});
    record.SetLine(0, {1, 1, 1, 1});
    // For daily bars this word limits the tested bars, and bar 3 lies beyond it. With several bars
    // a day the limit is the length of the line, so the same bar buys below.
    record.request.searchWord = 1;
    settings.buy.m_conditionOp = 8;
    EXPECT_EQ(rules.IsBuy(record.request, 3), 0);
    record.request.period = 1;  // five-minute bars
    ASSERT_GT(GetExchBarsPerDay(record.request.period), 1);
    EXPECT_EQ(rules.IsBuy(record.request, 3), 1);
}

// A held position of one buy at price 10 bought `held` bars ago.
void Hold(ExchTradeRules& rules, const StockKey& key, double price, int periods) {
    ExchStockTrades* book = rules.GetBook(key);
    ExchTrade buy = Trade(kExchTradeBuy, 20200102, price, 100, 0, periods);
    book->AddTrade(&buy);
    book->m_sharesHeld = 100;
}

TEST_F(TradeRulesTest, CloseRulesInTheirOrder) {
    FixtureFormulas formulas;
    CExpression* system = formulas.Add("SYS", 4);
    settings.formula.m_pFormula = system;
    ExchCloseSetting& c = settings.close;
    // All rules are on together, so the answer shows which comes first. Each step below then
    // switches off or defuses the rule that has just fired to let the next one through.
    c.m_targetPeriodOn = c.m_takeProfitOn = c.m_stopLossOn = c.m_retreatOn = c.m_sidewaysOn = 1;
    c.m_targetPeriods = 3;
    c.m_takeProfitPercent = 10;
    c.m_stopLossPercent = 10;
    c.m_retreatPercent = 10;
    c.m_retreatPeriods = 5;
    c.m_sidewaysPercent = 5;
    c.m_sidewaysPeriods = 2;

    FixtureRecord record({100, 100, 100, 120});
    record.SetLine(0, {0, 0, 0, 0});
    record.SetLine(1, {0, 0, 0, 1});
    Hold(rules, key, 100, 3);
    EXPECT_EQ(rules.CheckCloseRules(record.request, 3, key), kExchTradeSell) << "EXITLONG first";
    // An invalid exit value counts as no signal, and the three held periods reach the target of 3.
    record.SetLine(1, {0, 0, 0, kNone});
    EXPECT_EQ(rules.CheckCloseRules(record.request, 3, key), kExchTradeTargetClose);
    c.m_targetPeriodOn = 0;
    // (120 - 100) / 120 = 16.7 % against the current close.
    EXPECT_EQ(rules.CheckCloseRules(record.request, 3, key), kExchTradeTakeProfit);
    c.m_takeProfitOn = 0;
    record.bars[3].close = 89;  // (89 - 100) / 89 = -12.4 %
    EXPECT_EQ(rules.CheckCloseRules(record.request, 3, key), kExchTradeStopLoss);
    // The highest close of the held bars is still 100, so the fall to 91 stays under 10 % for the
    // retreat rule as well.
    record.bars[3].close = 91;  // -9.9 % against the close, -9 % against the buy
    EXPECT_EQ(rules.CheckCloseRules(record.request, 3, key), -1);
    record.bars[2].close = 110;  // 91 is 17 % below the highest close of the three held bars
    EXPECT_EQ(rules.CheckCloseRules(record.request, 3, key), kExchTradeRetreat);
    // With retreat left on, the same fall would answer first and hide the sideways rule. That one
    // stays quiet here because 110 is 10 % above the buy price.
    c.m_retreatOn = 0;
    EXPECT_EQ(rules.CheckCloseRules(record.request, 3, key), -1);
    // Two bars held, the highest close 102 within 5 % of the buy price.
    rules.GetBook(key)->GetLastTrade()->periods = 2;
    record.bars[2].close = 102;
    EXPECT_EQ(rules.CheckCloseRules(record.request, 3, key), kExchTradeSideways);
    // A highest close of 120 is 20 % above the buy price and leaves the 5 % band, so no rule is
    // left to fire.
    record.bars[2].close = 120;
    EXPECT_EQ(rules.CheckCloseRules(record.request, 3, key), -1);
}

TEST_F(TradeRulesTest, TakeProfitUsesTheCurrentCloseAsDenominator) {
    settings.close.m_targetPeriodOn = 0;
    settings.close.m_takeProfitOn = 1;
    settings.close.m_takeProfitPercent = 10;
    FixtureRecord record({100, 111});
    record.SetLine(0, {0, 0});
    Hold(rules, key, 100, 1);
    // (111 - 100) / 111 = 9.9 %: not yet, though 11 % above the buy price.
    EXPECT_EQ(rules.CheckCloseRules(record.request, 1, key), -1);
    // Now (112 - 100) / 112 = 10.7 % passes the 10 % limit.
    record.bars[1].close = 112;
    EXPECT_EQ(rules.CheckCloseRules(record.request, 1, key), kExchTradeTakeProfit);
}

TEST_F(TradeRulesTest, RepeatedBuys) {
    FixtureRecord record({10, 10});
    settings.buy.m_capitalMode = 2;
    // Mode 2 spends a fixed amount: 20000 at a price of 10 gives 2000 shares. The fee comes on
    // top; taken out of the amount first, it would leave 1993 shares and so 1900 in full hundreds.
    settings.buy.m_capitalAmount = 20000;
    settings.buy.m_repeatMode = 0;
    ASSERT_EQ(rules.Buy(key, record.bars.data(), 0, true), 1);
    EXPECT_EQ(rules.Buy(key, record.bars.data(), 1, false), 0) << "mode 0 books nothing";
    settings.buy.m_repeatMode = 2;
    // A repeated buy takes half the size of the first, 1000 shares.
    settings.buy.m_repeatPercent = 50;
    ASSERT_EQ(rules.Buy(key, record.bars.data(), 1, false), 1);
    ExchStockTrades* book = rules.FindBook(&key);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetTradeCount(), 2);
    EXPECT_EQ(+book->GetTrade(0)->volume, 2000);
    EXPECT_EQ(+book->GetTrade(1)->volume, 1000);
    EXPECT_EQ(book->m_sharesHeld, 3000);
    // The open cost is kept without fees, while the cash pays them: 30000 against 30105.
    EXPECT_DOUBLE_EQ(book->m_openCost, 30000.0);
    EXPECT_NEAR(book->m_cash, 100000.0 - 30000.0 * 1.0035, 1e-6);
}

TEST_F(TradeRulesTest, LessThanAHundredSharesBuysNothing) {
    // Once the fee is set aside 990 remains, which is 99 shares at 10 and rounds down to no full
    // hundred.
    settings.model.m_capitalPerStock = 99 * 10 / (1 - 0.0035);
    FixtureRecord record({10});
    EXPECT_EQ(rules.Buy(key, record.bars.data(), 0, true), 0);
    // The refused buy still leaves a book for the security, an empty one.
    EXPECT_EQ(rules.FindBook(&key)->GetTradeCount(), 0);
}

TEST_F(TradeRulesTest, WholeMarketAllCashSpendsAShareOfThePool) {
    settings.model.m_singleStock = 0;
    // The limit of 10 buys is above the three securities of the model, so the pool is divided by
    // 3.
    settings.model.m_maxBuyPerBar = 10;
    StockKey keys[3] = {Key(0x1101, "600000"), Key(0x1201, "000001"), Key(0x1101, "000001")};
    for (const StockKey& k : keys) settings.model.m_stocks.push_back(FixtureEntry(k));
    GetExchRunWide().poolCash = 300000.0;
    FixtureRecord record({1});  // one yuan a share: the shares are the money
    ASSERT_EQ(rules.Buy(keys[0], record.bars.data(), 0, true), 1);
    // 298950 / 3 = 99650, and the whole-number division cuts it to 99600 shares. The fee is taken
    // out before sharing, so the pool can still pay it on top of the price.
    const int32_t expected = static_cast<int32_t>(300000.0 * (1 - 0.0035) / 3) / 100 * 100;
    EXPECT_EQ(+rules.FindBook(&keys[0])->GetTrade(0)->volume, expected);
    EXPECT_NEAR(GetExchRunWide().poolCash, 300000.0 - expected * 1.0035, 1e-6);
    EXPECT_TRUE(rules.IsHeld(keys[0]));
    EXPECT_FALSE(rules.IsHeld(keys[2])) << "the other market's 000001";
}

TEST_F(TradeRulesTest, SellBooksTheProfitNetOfBothFees) {
    FixtureRecord record({10, 12});
    // Mode 3 buys a fixed number of shares, here 1000.
    settings.buy.m_capitalMode = 3;
    settings.buy.m_capitalAmount = 1000;
    ASSERT_EQ(rules.Buy(key, record.bars.data(), 0, true), 1);
    // Must run before the sale: it counts the held period that the sale then records, and keeps
    // the best floating profit.
    rules.UpdateOpenPositions(key, record.bars[1]);
    ASSERT_EQ(rules.Sell(key, record.bars.data(), 1, kExchTradeTargetClose), 1);
    ExchStockTrades* book = rules.FindBook(&key);
    const ExchTrade* sell = book->GetLastTrade();
    // 12000 less its fee is 11958, and the buy cost 10035 with its fee, so the profit is 1923. The
    // cash below grows by the same sum.
    EXPECT_NEAR(+sell->profit, 0.9965 * 12 * 1000 - 1.0035 * 10000, 1e-9);
    EXPECT_EQ(+sell->periods, 1);
    EXPECT_EQ(book->m_sharesHeld, 0);
    EXPECT_EQ(GetExchRunWide().lastClosedTradeCount, 2);
    EXPECT_NEAR(book->m_cash, 100000 - 10000 * 1.0035 + 12000 * 0.9965, 1e-6);
    // Measured at 13, one above the close of 12, and without fees, so it is higher than the sale
    // could earn.
    EXPECT_DOUBLE_EQ(book->m_maxFloatingProfit, 1000 * (13 - 10.0));
    EXPECT_EQ(rules.Sell(key, record.bars.data(), 1, kExchTradeTargetClose), 0) << "nothing held";
}

TEST_F(TradeRulesTest, BarsOutsideTheDatesAreNotTraded) {
    // The record starts one day before the first date that is traded under the reset run-wide
    // state.
    FixtureRecord record({10}, 19700101);
    ExchStockTrades* book = rules.GetBook(key);
    EXPECT_EQ(rules.Buy(key, record.bars.data(), 0, true), 0);
    rules.RecordPriceRange(key, record.bars[0], true, 1);
    EXPECT_EQ(book->GetTradeCount(), 0);
    EXPECT_EQ(book->m_firstClose, 0.0);
    // Moving the same bar on by one day is enough for its close to be taken.
    record.bars[0].date = 19700102;
    rules.RecordPriceRange(key, record.bars[0], true, 1);
    EXPECT_EQ(book->m_firstClose, 10.0);
}

}  // namespace
