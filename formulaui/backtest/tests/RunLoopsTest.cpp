/*
 * Runs the back-test loops over made-up price bars and compares the trades they book, first for a
 * few hand-worked cases and then against a second, plain implementation of the single-stock rules.
 * A host object stands in for the calculation engine: it hands out the bars and signal lines
 * stored under a security's code. Each test fills settings and host together, then runs the
 * single-stock or the whole-market loop as the settings say. The rules object writes into
 * whichever run result it was last given, so a test that wants a fresh result must set it before
 * running.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <random>
#include "formulaui/backtest/ExchRunLoops.h"
#include "formulaui/backtest/ExchTradeRules.h"
#include "formulaui/backtest/tests/BacktestTestUtil.h"
#include "formulaui/backtest/tests/ExchRecordFixture.h"

namespace {

// Answers the loaded security's fixture record; counts nothing else.
class FixtureHost : public ExchRunHost {
public:
    // Fills the request from the stored record: the bars are lent by pointer, the three output
    // lines are copied. The record must therefore stay in the map while a run uses it. An unknown
    // code answers 100, a line too long for the caller's buffer answers 1, and success is 0.
    int LoadStock(ExchCalcRequest& request) override {
        auto it = records.find(request.stock->GetCode().GetString());
        if (it == records.end()) return 100;
        FixtureRecord& f = *it->second;
        request.firstBar = f.bars.data();
        for (int k = 0; k < 3; ++k) {
            OutputLine& line = request.outputs->lines[k];
            // Checked before the copy, because the buffer belongs to the caller and holds only
            // capacity elements.
            if (f.counts[k] > line.capacity) return 1;
            for (int i = 0; i < f.counts[k]; ++i) line.elements[i] = CalcValue(f.lines[k][i].value);
            *line.count = f.counts[k];
        }
        return 0;
    }
    // Prices are stored in hundredths: a close of 1000 is a price of 10.00, which is why the
    // expected values below divide by 100.
    int32_t GetPriceUnit(const StockKey&) override { return 100; }
    bool IsStopRequested() override { return false; }
    void ReportProgress(double) override {}
    // Keyed by the bare code without the market, so two securities with the same code would share
    // one record.
    std::map<std::string, std::unique_ptr<FixtureRecord>> records;
};

class RunLoopsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunWide();
        settings.formula.m_pFormula = formulas.Add("SYS", 2);
        settings.buy.m_conditionOp = 8;
        settings.buy.m_testDays = 1000;
        settings.model.m_capitalPerStock = 100000.0;
        // The pool and the initial capital start equal, as before a first trade. The whole-market
        // sizes below are worked out from this 100000.
        GetExchRunWide().poolCash = GetExchRunWide().initialCapital = 100000.0;
        rules.SetRun(&run);
    }
    // Registers a security in both places a run needs: its data in the host and its entry in the
    // settings. The returned reference stays good when more are added, since the map owns the
    // record through a pointer and the record itself does not move.
    FixtureRecord& Add(const char* code, const std::vector<double>& closes, const std::vector<double>& signal) {
        auto record = std::make_unique<FixtureRecord>(closes);
        record->SetLine(0, signal);
        FixtureRecord& r = *record;
        host.records[code] = std::move(record);
        settings.model.m_stocks.push_back(FixtureEntry(Key(0x1101, code)));
        return r;
    }
    // Builds new loops for each call, so nothing kept inside them passes from one run to the next.
    // The trades land in the result last given to the rules.
    int Run() {
        ExchRunLoops loops(settings, rules, host);
        return settings.model.m_singleStock ? loops.RunSingleStock(0, 1) : loops.RunWholeMarket(0, 1);
    }
    FixtureFormulas formulas;
    ExchSettings settings;
    ExchRunResult run;
    // Built from settings, so it must stay declared below it. It starts without a run; SetUp
    // supplies one.
    ExchTradeRules rules{settings, nullptr};
    FixtureHost host;
};

TEST_F(RunLoopsTest, ABuyAndACloseOnOneBar) {
    // The target of 0 periods closes on the bar of the buy.
    settings.close.m_targetPeriods = 0;
    Add("600000", {1000, 1000, 1000}, {0, 1, 0});
    ASSERT_EQ(Run(), 0);
    const ExchStockTrades* book = run.m_books.GetAt(0);
    ASSERT_EQ(book->GetTradeCount(), 2) << "single stock: bought, then closed";
    EXPECT_TRUE(book->GetTrade(0)->IsBuy());
    // The unary plus hands the macro a plain value instead of a reference to the record's field.
    EXPECT_EQ(+book->GetTrade(1)->type, kExchTradeTargetClose);
    EXPECT_EQ(+book->GetTrade(1)->date, 20200103);

    // A new result keeps the first run's book out of the count. The same data now closes one bar
    // later: bought on bar 1 (20200103), closed on bar 2 (20200104).
    ExchRunResult market;
    rules.SetRun(&market);
    settings.model.m_singleStock = 0;
    ASSERT_EQ(Run(), 0);
    const ExchStockTrades* held = market.m_books.GetAt(0);
    ASSERT_GE(held->GetTradeCount(), 2);
    EXPECT_TRUE(held->GetTrade(0)->IsBuy()) << "whole market: a buy candidate only";
    EXPECT_EQ(+held->GetTrade(0)->date, 20200103);
    EXPECT_EQ(+held->GetTrade(1)->date, 20200104) << "closed on the next bar";
}

TEST_F(RunLoopsTest, WholeMarketAllCashSharesThePool) {
    settings.model.m_singleStock = 0;
    for (const char* code : {"600000", "600001", "600002"}) Add(code, {1000, 1000}, {1, 0});
    // With the target period off, nothing closes the positions before the data ends, so the second
    // trade has to be the forced close.
    settings.close.m_targetPeriodOn = 0;
    ASSERT_EQ(Run(), 0);
    // The pool less the fee is split three ways and cut to lots of 100: 99650 / 3 / 10 gives 3321
    // shares, and the integer division makes that 3300. The cast must come before the division, or
    // no rounding to lots would take place.
    const int32_t expected = static_cast<int32_t>(100000.0 * 0.9965 / 3 / 10) / 100 * 100;
    EXPECT_EQ(+run.m_books.GetAt(0)->GetTrade(0)->volume, expected);
    for (int k = 0; k < 3; ++k) {
        const ExchStockTrades* book = run.m_books.GetAt(k);
        ASSERT_EQ(book->GetTradeCount(), 2) << k;
        EXPECT_EQ(+book->GetTrade(1)->type, kExchTradeForcedClose);
    }
}

TEST_F(RunLoopsTest, NoBarsFailWholeMarketOnly) {
    // Goes past Add on purpose, so the host has no record and answers 100. The single-stock loop
    // carries on and keeps an empty book, while the whole-market loop passes the 100 on.
    settings.model.m_stocks.push_back(FixtureEntry(Key(0x1101, "699999")));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(run.m_books.GetCount(), 1);
    EXPECT_EQ(run.m_books.GetAt(0)->GetTradeCount(), 0);
    settings.model.m_singleStock = 0;
    EXPECT_EQ(Run(), 100);
}

// The single-stock rules written once more, plainly: all cash or a share of it, no repeated
// buys, target period and stop loss, the forced close.
struct SimTrade {
    int type;
    int bar;
    int volume;
    double profit;
};
// Walks the bars once and on each one buys, then looks for a reason to close, then forces a close
// at the end. The order matters: a position bought on a bar can be closed on that same bar.
// Results are the trades in order and the cash left in *cash.
std::vector<SimTrade> Simulate(const std::vector<double>& closes, const std::vector<double>& signal,
                               const ExchSettings& s, double* cash) {
    const double fee = 0.0035;
    std::vector<SimTrade> trades;
    *cash = 100000;
    int shares = 0, periods = 0;
    // A lastPrice of -1 means no price yet and keeps the stop loss out. After a sale it holds the
    // sale price rather than going back to -1.
    double cost = 0, lastPrice = -1;
    bool held = false, open = false;
    int repeats = 0;
    const int n = static_cast<int>(closes.size());
    for (int j = 0; j < n; ++j) {
        const double e = closes[j] / 100;
        // Counted before the buy, which sets it back to 0, so the buying bar has age 0 and a
        // target of 7 is reached seven bars later.
        if (open) ++periods;
        if (signal[j] != 0) {
            // A signal counts only if the cash less the fee pays for one lot. At a price of 10
            // that takes 1000 / 0.9965, about 1003.51.
            if ((1 - fee) * *cash >= e * 100) {
                if (repeats > 0) {
                    ++repeats;
                    held = true;  // mode 0: a repeated signal buys nothing
                } else {
                    repeats = 1;
                    held = true;
                    // All cash at a price of 10: 100000 * 0.9965 / 10 = 9965, cut to 9900 shares.
                    // With 40 percent it is 3986, cut to 3900. Taking the fee off first keeps the
                    // cash from going below zero when the fee is added to the cost.
                    const double c = (1 - fee) * *cash;
                    const double want = s.buy.m_capitalMode == 0 ? std::trunc(c / e)
                                                                 : std::trunc(s.buy.m_capitalAmount * c * 0.01 / e);
                    const int v = static_cast<int>(want) / 100 * 100;
                    // A share of the cash can be worth less than one lot. The signal is then used
                    // up and held is set, yet no trade is booked.
                    if (v > 0) {
                        trades.push_back({100, j, v, 0});
                        *cash -= v * e * (1 + fee);
                        shares += v;
                        cost += v * e;
                        lastPrice = e;
                        periods = 0;
                        open = true;
                    }
                }
            }
        }
        int r = -1;
        const int h = open ? periods : -1;
        // The target period goes before the stop loss when both apply. The loss is measured
        // against the current price, not the purchase price: bought at 10 with a limit of 3
        // percent, 9.71 gives -2.99 percent and holds, 9.70 gives -3.09 percent and sells.
        if (s.close.m_targetPeriodOn && s.close.m_targetPeriods <= h) r = 1;
        else if (s.close.m_stopLossOn && lastPrice != -1 && (e - lastPrice) / e < -s.close.m_stopLossPercent * 0.01) r = 4;
        auto sell = [&](int type, int bar) {
            // Needed because held can be true with no shares, after a buy that was cut to zero
            // lots.
            if (shares <= 0) return;
            const double p = closes[bar] / 100;
            // Both fees count in the profit. 9900 shares bought at 10 and sold at 11 give
            // 108518.85 - 99346.50 = 9172.35.
            trades.push_back({type, bar, shares, (1 - fee) * p * shares - (1 + fee) * cost});
            *cash += p * shares * (1 - fee);
            shares = 0;
            cost = 0;
            open = false;
            lastPrice = p;
        };
        if (r > 0) {
            // Cleared even when nothing is held, so that the next signal may buy again.
            repeats = 0;
            if (held) {
                sell(r, j);
                held = false;
            }
        }
        // A close by rule on the last bar has already cleared held, so one position is not sold
        // twice.
        if (j == n - 1 && held) sell(8, j);
    }
    return trades;
}

TEST_F(RunLoopsTest, MatchesAPlainSimulationOfTheRules) {
    // A fixed seed gives the same prices on each run with the same standard library. Both sides
    // are fed the same series.
    std::mt19937 random(151);
    struct Setting {
        int capitalMode;
        float amount;
        int target;
        int stopLoss;
    };
    // Target period alone, then 40 percent of the cash with both rules on, then stop loss alone
    // with all cash.
    const Setting variants[] = {{0, 0, 1, 0}, {1, 40, 1, 1}, {0, 0, 0, 1}};
    // Counts the expected trades by type over all variants. Without it, a rule that the random
    // data never triggers would pass unnoticed.
    std::map<int, int> typesSeen;
    for (const Setting& v : variants) {
        ExchRunResult result;
        // The result lives for one turn of the loop, so the rules must be given the new one before
        // Run. Records and securities are emptied for the same reason: Add would otherwise append
        // to the previous twenty.
        rules.SetRun(&result);
        host.records.clear();
        settings.model.m_stocks.clear();
        settings.buy.m_capitalMode = static_cast<int16_t>(v.capitalMode);
        settings.buy.m_capitalAmount = v.amount;
        settings.buy.m_repeatMode = 0;
        settings.close.m_targetPeriodOn = v.target;
        settings.close.m_targetPeriods = 7;
        settings.close.m_stopLossOn = v.stopLoss;
        settings.close.m_stopLossPercent = 3;
        std::vector<std::vector<double>> closes(20), signals(20);
        for (int s = 0; s < 20; ++s) {
            double price = 1000 + s * 37;
            for (int j = 0; j < 200; ++j) {
                price = std::max(100.0, price + std::uniform_int_distribution<int>(-40, 40)(random));
                closes[s].push_back(std::round(price));
                signals[s].push_back(std::uniform_int_distribution<int>(0, 9)(random) == 0 ? 1 : 0);
            }
            Add(("6000" + std::to_string(10 + s)).c_str(), closes[s], signals[s]);
        }
        ASSERT_EQ(Run(), 0);
        ASSERT_EQ(result.m_books.GetCount(), 20);
        for (int s = 0; s < 20; ++s) {
            double cash = 0;
            const std::vector<SimTrade> expected = Simulate(closes[s], signals[s], settings, &cash);
            const ExchStockTrades* book = result.m_books.GetAt(s);
            ASSERT_EQ(book->GetTradeCount(), static_cast<int>(expected.size())) << "security " << s;
            for (size_t t = 0; t < expected.size(); ++t) {
                ++typesSeen[expected[t].type];
                const ExchTrade* trade = book->GetTrade(static_cast<int>(t));
                EXPECT_EQ(+trade->type, expected[t].type) << s << "/" << t;
                // The fixture numbers its dates by plain addition, so bar 30 is 20200132, which is
                // no calendar date. Only equality matters here.
                EXPECT_EQ(+trade->date, 20200102 + expected[t].bar) << s << "/" << t;
                EXPECT_EQ(+trade->volume, expected[t].volume) << s << "/" << t;
                EXPECT_NEAR(+trade->profit, expected[t].profit, 1e-6) << s << "/" << t;
            }
            EXPECT_NEAR(book->m_cash, cash, 1e-6) << s;
        }
        EXPECT_EQ(result.m_statistics.GetCount(), 20);
    }
    // The fixture reaches every rule it compares.
    for (int type : {100, 1, 4, 8}) EXPECT_GT(typesSeen[type], 5) << type;
}

}  // namespace
