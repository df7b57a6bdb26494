// Week folding over calendar weeks, and the chip distribution behind WINNER.
#include <gtest/gtest.h>
#include <algorithm>
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/ChipDistribution.h"
#include "formula/functions/WeekFoldingFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

// Two weeks Monday to Friday; bar 0 is Monday 2024-01-01.
const Values kTwoWeeks = {20240101, 20240102, 20240103, 20240104, 20240105,
                          20240108, 20240109, 20240110, 20240111, 20240112};

// Fixture that gives the kit four price series and their dates and runs one folding routine over
// them. The tests compute the expected weeks from bars_, so whatever is passed to a routine must
// agree with what the kit holds.
class WeekFolding : public ::testing::Test {
protected:
    void SetUp() override { SetBars(kTwoWeeks); }
    void SetBars(const Values& dates) {
        Values open, high, low, close;
        for (size_t i = 0; i < dates.size(); ++i) {
            open.push_back(20000 + 10 * i);
            // The factor 7 modulo 5 puts each week's peak, 20500 + 37*4 = 20648, on bars 2 and 7,
            // inside the week. Taking the first or last bar would therefore not pass for the
            // maximum.
            high.push_back(20500 + 37 * ((i * 7) % 5));
            low.push_back(19000 - 11 * ((i * 3) % 4));
            close.push_back(20100 + 5 * i);
        }
        kit_.SetBarSeries(kSeriesOpen, open);
        kit_.SetBarSeries(kSeriesHigh, high);
        kit_.SetBarSeries(kSeriesLow, low);
        kit_.SetBarSeries(kSeriesClose, close);
        kit_.SetBarSeries(kSeriesDate, dates);
        bars_ = {open, high, low, close};
    }
    // The routine's result; its scalar must be 1.
    Values Fold(FormulaRoutine routine, const Values& x) {
        FormulaSeries result;
        EXPECT_EQ(1.0, kit_.Run(routine, {kit_.Series(x)}, result));
        Values out;
        // A result without elements gives an empty vector, so the comparison in the test fails
        // instead of reading through null.
        for (int32_t i = 0; result.elements != nullptr && i < result.count; ++i) out.push_back(result.elements[i].value);
        return out;
    }
    // Both ends are inclusive; the + 1 turns the last bar into the end iterator the algorithm
    // needs.
    static double Max(const Values& v, int from, int to) { return *std::max_element(v.begin() + from, v.begin() + to + 1); }
    static double Min(const Values& v, int from, int to) { return *std::min_element(v.begin() + from, v.begin() + to + 1); }

    CountingAllocator counting_;
    RoutineKit kit_;
    std::vector<Values> bars_;  // open, high, low, close
};

TEST_F(WeekFolding, EachKindFoldsItsWeeks) {
    const Values& open = bars_[0];
    const Values& high = bars_[1];
    const Values& low = bars_[2];
    const Values& close = bars_[3];
    // The folded weeks are packed to the front: slot 0 stays INV, slot 1 holds bars 1 to 4, slot 2
    // holds bars 5 to 9, and the rest is 0. Bar 0 belongs to no week, so the first one starts on
    // Tuesday.
    EXPECT_EQ(Values({INV, Max(high, 1, 4), Max(high, 5, 9), 0, 0, 0, 0, 0, 0, 0}), Fold(&WeekaRoutine, high));
    // Lows above 10000: each week's lowest low, not a fixed start value.
    EXPECT_EQ(Values({INV, Min(low, 1, 4), Min(low, 5, 9), 0, 0, 0, 0, 0, 0, 0}), Fold(&WeekaRoutine, low));
    // Fold passes nothing but values, so the kind of fold follows from the price series they
    // match: highest high, lowest low, first open or last close. A series of 3.0 matches none and
    // gives INV.
    EXPECT_EQ(Values({INV, open[1], open[5], 0, 0, 0, 0, 0, 0, 0}), Fold(&WeekaRoutine, open));
    EXPECT_EQ(Values({INV, close[4], close[9], 0, 0, 0, 0, 0, 0, 0}), Fold(&WeekaRoutine, close));
    FormulaSeries result;
    EXPECT_EQ(INV, kit_.Run(&WeekaRoutine, {kit_.Series(Values(10, 3.0))}, result)) << "no price series";
}

TEST_F(WeekFolding, BarsWithoutValuesTakeNoPart) {
    Values high = bars_[1];
    high[2] = INV;  // a suspended day: not the week's high
    for (int i = 5; i <= 9; ++i) high[i] = INV;
    // The kit's high series has to change along with the argument, or the two would no longer
    // match and the values would not be folded as highs.
    kit_.SetBarSeries(kSeriesHigh, high);
    Values y = Fold(&WeekaRoutine, high);
    // Bar 2 held the peak of 20648. Without it the week's high is bar 4 with 20500 + 37*3 = 20611.
    EXPECT_EQ(std::max({high[1], high[3], high[4]}), y[1]);
    EXPECT_EQ(INV, y[2]) << "a week without any value";
}

TEST_F(WeekFolding, ABreakOfSevenDaysEndsTheWeekEvenWhenTheWeekdayRises) {
    SetBars({20240101, 20240102, 20240103, 20240111, 20240112});  // Wed 3rd, then Thu 11th
    // Take this reference after SetBars, which replaces the contents of bars_.
    const Values& high = bars_[1];
    EXPECT_EQ(Values({INV, Max(high, 1, 2), Max(high, 3, 4), 0, 0}), Fold(&WeekaRoutine, high));
}

TEST_F(WeekFolding, WeeklyDataIsCopied) {
    kit_.source.m_periodType = 7;
    Values expected = bars_[3];
    // Even the copy leaves bar 0 without a value, as folding does.
    expected[0] = INV;
    EXPECT_EQ(expected, Fold(&WeekaRoutine, bars_[3]));
    EXPECT_EQ(expected, Fold(&WeektRoutine, bars_[3]));
}

TEST_F(WeekFolding, WeektSpreadsTheSlotsOverTheirWeeks) {
    // Slot 1 goes to bars 1 to 4 and slot 2 to bars 5 to 9. The zeros behind them belong to no
    // week and must not show up in the result.
    const Values packed = {INV, 7, 9, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Values({INV, 7, 7, 7, 7, 9, 9, 9, 9, 9}), Fold(&WeektRoutine, packed));
    // Folding and spreading back gives each bar its week's high.
    const Values folded = Fold(&WeekaRoutine, bars_[1]);
    const Values spread = Fold(&WeektRoutine, folded);
    EXPECT_EQ(folded[1], spread[3]);
    EXPECT_EQ(folded[2], spread[9]);
}

TEST(ChipDistribution, BinScaleOfTheRange) {
    float s = 0;
    // The range 5 at 100 bins per unit gives 500 bins, plus 10 spare ones. Below, 1500 * 0.01 =
    // 15, again plus 10, makes 25.
    EXPECT_EQ(510, GetPriceBinScale(15, 10, &s));
    EXPECT_EQ(100.0f, s);
    EXPECT_EQ(25, GetPriceBinScale(2500, 1000, &s));
    EXPECT_EQ(0.01f, s);
    EXPECT_EQ(0, GetPriceBinScale(0, 90000000, &s)) << "no bars: no bins";
    // Both are read as well as written: they start beyond any price here, so the first valid bar
    // replaces them. With no valid bar they stay as they are, which is the case of 0 bins above.
    float hi = 0, lo = 90000000;
    const CalcValue high[] = {CalcValue(12), CalcValue(INV), CalcValue(15)};
    const CalcValue low[] = {CalcValue(10), CalcValue(INV), CalcValue(11)};
    ScanHighLowRange(high, low, 3, &hi, &lo);
    EXPECT_EQ(15.0f, hi) << "a suspended bar does not stretch the range to the cap";
    EXPECT_EQ(10.0f, lo);
}

TEST(ChipDistribution, UpdatesKeepTheSharesInTheBins) {
    ChipDistribution chips(1000, 15, 10);
    ASSERT_EQ(510, chips.BinCount());
    // The bar covers (11 - 10.5) * 100 = 50 bins starting at (10.5 - 10) * 100 = 50, and 1000
    // shares over 50 bins are 20 each.
    chips.Update(11, 10.5f, 50, 0);  // bar 0: all shares over its 50 bins
    for (int k = 0; k < chips.BinCount(); ++k) EXPECT_EQ(k >= 50 && k < 100 ? 20.0f : 0.0f, chips.Bin(k)) << k;
    std::vector<float> before;
    for (int k = 0; k < chips.BinCount(); ++k) before.push_back(chips.Bin(k));
    chips.Update(12, 11, 0, 1);   // no volume
    chips.Update(12, 12, 30, 2);  // high equals low: no bins
    chips.Update(16, 11, 30, 3);  // above the range's high
    for (int k = 0; k < chips.BinCount(); ++k) EXPECT_EQ(before[k], chips.Bin(k)) << k;
    // 100 of the 1000 shares change hands: the old bins shrink to 900 in total and the 100 go to
    // 13..14. The sum stays 1000, and 900/1000 = 0.9 lies below 12.5.
    chips.Update(14, 13, 100, 4);
    float total = 0;
    for (int k = 0; k < chips.BinCount(); ++k) total += chips.Bin(k);
    EXPECT_NEAR(1000.0f, total, 0.01f);
    EXPECT_NEAR(0.9, chips.ShareBelow(12.5f), 1e-5) << "a tenth was traded in 13..14";
}

TEST(ChipDistribution, ALowUnderTheRangeStaysInsideTheBins) {
    ChipDistribution chips(1000, 5, 0.001f);
    chips.Update(4, -300, 10, 0);  // starts at bin 0 and would run far past the last bin
    // Cutting the run at the last bin must not lose shares, so the total is checked as well as the
    // last bin.
    float total = 0;
    for (int k = 0; k < chips.BinCount(); ++k) total += chips.Bin(k);
    EXPECT_NEAR(1000.0f, total, 0.1f);
    EXPECT_GT(chips.Bin(chips.BinCount() - 1), 0.0f);
}

// Fixture with five bars that climb one unit each inside a range of 10 to 15. Bar 2 has no volume,
// so the distribution must pass through it unchanged.
class Winner : public ::testing::Test {
protected:
    void SetUp() override {
        kit_.SetBarSeries(kSeriesHigh, {11, 12, 13, 14, 15});
        kit_.SetBarSeries(kSeriesLow, {10, 11, 12, 13, 14});
        kit_.SetBarSeries(kSeriesVolume, {100, 200, 0, 150, 100});
        kit_.source.m_finance[9] = 10.0f;  // 1000 circulating shares
    }
    CountingAllocator counting_;
    RoutineKit kit_;
};

TEST_F(Winner, PricesOutsideTheRange) {
    // 16 lies above the highest high and 9 below the lowest low, so all shares or none are below
    // the price on each bar.
    EXPECT_EQ(Values(5, 1.0), kit_.RunSeries(&WinnerRoutine, {kit_.Const(16)}));
    EXPECT_EQ(Values(5, 0.0), kit_.RunSeries(&WinnerRoutine, {kit_.Const(9)}));
}

TEST_F(Winner, ShareBelowThePriceBarByBar) {
    Values y = kit_.RunSeries(&WinnerRoutine, {kit_.Series({10.5, INV, 11.5, 15, 12.25})});
    EXPECT_NEAR(0.51, y[0], 1e-5) << "bar 0 spreads the shares over 10..11: bins 0..50 lie at or below 10.5";
    EXPECT_EQ(INV, y[1]) << "a price without a value";
    // Bar 2 is compared with bar 1 at the same price of 11.5: with no trade in between, the two
    // shares must be exactly equal.
    EXPECT_EQ(y[2], kit_.RunSeries(&WinnerRoutine, {kit_.Const(11.5)})[1]) << "no volume: the distribution stays";
    EXPECT_NEAR(1.0, y[3], 1e-5);
    EXPECT_GT(y[4], 0.0);
    EXPECT_LT(y[4], 1.0);
}

TEST_F(Winner, NeedsSharesAndAnArgument) {
    FormulaSeries result;
    int status = -1;
    // A missing argument answers 0 and writes the status, while missing shares, tested below,
    // answer INV.
    EXPECT_EQ(0.0, kit_.Run(&WinnerRoutine, std::vector<ExprNode*>{}, result, &status));
    EXPECT_EQ(0, status);
    kit_.source.m_finance[9] = 0.0f;
    FormulaSeries other;
    EXPECT_EQ(INV, kit_.Run(&WinnerRoutine, {kit_.Const(12)}, other));
}

}  // namespace
