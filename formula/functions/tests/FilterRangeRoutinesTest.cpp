// Series filters, window tests and rounding; the range statistics of the analysis reports; the
// fixed-value routines.
#include <gtest/gtest.h>
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/FilterFunctions.h"
#include "formula/functions/FixedRoutines.h"
#include "formula/functions/RangeStatisticsFunctions.h"
#include "formula/functions/RoundingFunctions.h"
#include "formula/functions/WeightedAverageFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

// Runs formula routines on small argument lists and compares the results with literal values, INV
// standing for a bar without a value. Series routines go through a kit that hands back either the
// filled series or the returned value, with the series marker telling the two apart. The range
// statistics read their bars through a data source cell instead and give a plain number. Where
// allocations are counted, the balance is checked while the kit is still alive.
class SeriesFilters : public ::testing::Test {
protected:
    void TearDown() override { counting_.ExpectBalanced(); }
    CountingAllocator counting_;
    RoutineKit kit_;
};

TEST_F(SeriesFilters, FilterBlanksNBarsForAConstantAndNMinusOneForASeries) {
    const Values x = {0, 0, 1, 1, 0, 1, 1, 0, 0, 0};
    // A constant 3 passes the signal at bar 2 and blanks bars 3 to 5, so the next one out is bar
    // 6. A series of 3s blanks only bars 3 and 4, which lets bar 5 through.
    EXPECT_EQ(Values({0, 0, 1, 0, 0, 0, 1, 0, 0, 0}), kit_.RunSeries(&FilterRoutine, {kit_.Series(x), kit_.Const(3)}));
    EXPECT_EQ(Values({0, 0, 1, 0, 0, 1, 0, 0, 0, 0}), kit_.RunSeries(&FilterRoutine, {kit_.Series(x), kit_.Series(Values(10, 3))}));
    EXPECT_EQ(Values({0, 0, 1, 0, 0, 0, 1, 0, 0, 0}), kit_.RunSeries(&FilterRoutine, {kit_.Const(3), kit_.Series(x)}))
        << "exchanged roles";
    // With a length of 1 the invalid bars stay INV, even bar 2 right after the signal; with 1e300
    // the same bars come out as 0.
    const Values gaps = {INV, 1, INV, 0};
    EXPECT_EQ(gaps, kit_.RunSeries(&FilterRoutine, {kit_.Series(gaps), kit_.Const(1)}));
    EXPECT_EQ(Values({0, 1, 0, 0}), kit_.RunSeries(&FilterRoutine, {kit_.Series(gaps), kit_.Const(1e300)}))
        << "a length beyond any integer blanks to the end";
}

TEST_F(SeriesFilters, AllAndAnyWindows) {
    const Values x = {1, 1, 1, 0, 1, 1, 1, 1};
    Values all3 = kit_.RunSeries(&AllRoutine, {kit_.Series(x), kit_.Const(3)});
    Values allSeries3 = kit_.RunSeries(&AllRoutine, {kit_.Series(x), kit_.Series(Values(8, 3))});
    // The single zero at bar 3 shows the width of the window: it pulls down bars 3 to 5 for the
    // constant and bars 3 to 6 for the series.
    EXPECT_EQ(Values({INV, INV, 1, 0, 0, 0, 1, 1}), all3) << "three bars";
    EXPECT_EQ(Values({1, 1, 1, 0, 0, 0, 0, 1}), allSeries3) << "four bars; before a full window ALL is 1";
    // A window of 100 is never full over eight bars, so the series form gives its unfilled value
    // whatever the input holds: 0 for ANY, 1 for ALL.
    const Values big(8, 100);
    EXPECT_EQ(Values(8, 0.0), kit_.RunSeries(&AnyRoutine, {kit_.Series(x), kit_.Series(big)}));
    EXPECT_EQ(Values(8, 1.0), kit_.RunSeries(&AllRoutine, {kit_.Series(x), kit_.Series(big)}));
    EXPECT_EQ(Values({INV, INV, 1, 1, 1, 1, 1, 1}), kit_.RunSeries(&AnyRoutine, {kit_.Series(x), kit_.Const(3)}));
    EXPECT_EQ(Values({1, 1, 1, 0, 0, 0, 0, 0}), kit_.RunSeries(&AllRoutine, {kit_.Series(x), kit_.Const(1)}))
        << "a period of 1 tests every bar so far";
    EXPECT_EQ(Values(8, INV), kit_.RunSeries(&AllRoutine, {kit_.Series(x), kit_.Const(1e19)}));
}

TEST_F(SeriesFilters, ConstTmaAndWma) {
    RoutineKit kit(4);
    EXPECT_EQ(Values(4, 7.5), kit.RunSeries(&ConstRoutine, {kit.Series({1, 2, 3, 7.5})}));
    EXPECT_EQ(Values(4, 6.0), kit.RunSeries(&ConstRoutine, {kit.Series({6})})) << "a one-element series, not its marker";
    EXPECT_EQ(Values(4, 2.0), kit.RunSeries(&ConstRoutine, {kit.Const(2)}));
    // Each bar is 0.5 times the previous result plus 2 times the input. The first valid bar has no
    // previous result and gives 2 * 1 = 2; then come 1 + 8 = 9 and 4.5 + 2 = 6.5.
    EXPECT_EQ(Values({INV, 2, 0.5 * 2 + 2 * 4, 0.5 * 9 + 2 * 1}),
              kit.RunSeries(&TmaRoutine, {kit.Series({INV, 1, 4, 1}), kit.Const(0.5), kit.Const(2)}));
    FormulaSeries result;
    EXPECT_EQ(INV, kit.Run(&TmaRoutine, {kit.Series({1, 2}), kit.Const(INV), kit.Const(2)}, result))
        << "a weight without a value";
    const Values c = {INV, 2, 4, INV, 8};
    RoutineKit five(5);
    EXPECT_EQ(c, five.RunSeries(&WmaRoutine, {five.Series(c), five.Const(1)}));
    // The newer bar weighs 2 and the older 1. After the first full window an invalid bar drops out
    // with its weight, so bar 3 is 4 alone and bar 4 is 16 / 2 = 8; bar 1 stays INV because the
    // window has not filled yet.
    EXPECT_EQ(Values({INV, INV, (2 + 2 * 4) / 3.0, 4, 8}),
              five.RunSeries(&WmaRoutine, {five.Series(c), five.Const(2)}));
    // A length of 0 and one longer than the five bars both give INV as the returned value, with no
    // series.
    for (double n : {0.0, 6.0}) {
        FormulaSeries r;
        EXPECT_EQ(INV, five.Run(&WmaRoutine, {five.Series(c), five.Const(n)}, r)) << n;
    }
}

TEST_F(SeriesFilters, RoundingOnDoubles) {
    RoutineKit kit(6);
    // Halves round away from zero (-2.5 to -3), while the integer part cuts towards zero (-2.7 to
    // -2). 3e9 and -1e15 - 0.5 do not fit 32 bits, so a detour through such an integer would show
    // here.
    const Values x = {-2.5, 2.45, -2.7, 3e9, -1e15 - 0.5, INV};
    EXPECT_EQ(Values({-3, 2, -3, 3e9, -1e15 - 1, INV}), kit.RunSeries(&RoundRoutine, {kit.Series(x)}));
    EXPECT_EQ(Values({-2, 2, -2, 3e9, -1e15, INV}), kit.RunSeries(&IntPartRoutine, {kit.Series(x)}));
    FormulaSeries result;
    EXPECT_EQ(INV, kit.Run(&IntPartRoutine, {kit.Const(3.7)}, result));
}

TEST_F(SeriesFilters, RefxBetweenRangeLongCrossAndLastBar) {
    RoutineKit kit(5);
    const Values c = {1, 2, 3, 4, 5};
    EXPECT_EQ(Values({2, 3, 4, 5, INV}), kit.RunSeries(&RefxRoutine, {kit.Series(c), kit.Const(1)}));
    EXPECT_EQ(Values({INV, 1, 2, 3, 4}), kit.RunSeries(&RefxRoutine, {kit.Series(c), kit.Const(-1)}));
    // Offsets are read bar by bar: bar 0 reaches before the start, bar 1 takes bar 0, bar 3 takes
    // bar 4, and an invalid or huge offset gives INV.
    EXPECT_EQ(Values({INV, 1, INV, 5, INV}),
              kit.RunSeries(&RefxRoutine, {kit.Series(c), kit.Series({-1, -1, INV, 1, 1e300})}));
    // Bar 1 has its bounds reversed (9 and 1): BETWEEN accepts either order, RANGE does not. Bars
    // 2 and 3 equal a bound and fail, so both comparisons are strict.
    const Values open = {0, 9, 3, 4, 5}, high = {3, 1, 9, 9, INV};
    EXPECT_EQ(Values({1, 1, 0, 0, INV}), kit.RunSeries(&BetweenRoutine, {kit.Series(c), kit.Series(open), kit.Series(high)}));
    EXPECT_EQ(Values({1, 0, 0, 0, INV}), kit.RunSeries(&RangeRoutine, {kit.Series(c), kit.Series(open), kit.Series(high)}));
    FormulaSeries result;
    // A constant first argument still yields a series of full length, but with no value on its
    // bars.
    EXPECT_EQ(kSeriesMarker, kit.Run(&BetweenRoutine, {kit.Const(2), kit.Series(open), kit.Series(high)}, result));
    EXPECT_EQ(5, result.count);
    for (int32_t i = 0; i < result.count; ++i) EXPECT_EQ(INV, result.elements[i].value);
    // Below for three bars, then above.
    const Values a = {1, 1, 1, 5, 1}, b = {2, 2, 2, 2, 2};
    EXPECT_EQ(Values({INV, INV, INV, 1, 0}), kit.RunSeries(&LongCrossRoutine, {kit.Series(a), kit.Series(b), kit.Const(3)}));
    EXPECT_EQ(Values({INV, INV, INV, 1, 0}), kit.RunSeries(&LongCrossRoutine, {kit.Series(a), kit.Const(2), kit.Const(3)}));
    // The first four bars cannot have four bars before them, so the cross at bar 3 is INV here
    // rather than 1.
    EXPECT_EQ(Values({INV, INV, INV, INV, 0}), kit.RunSeries(&LongCrossRoutine, {kit.Series(a), kit.Const(2), kit.Const(4)}));
    // The constant 3 starts above the series and ends below it; a crossing downwards does not
    // count.
    EXPECT_EQ(Values({INV, INV, 0, 0, 0}), kit.RunSeries(&LongCrossRoutine, {kit.Const(3), kit.Series(c), kit.Const(2)}));
    FormulaSeries last;
    EXPECT_EQ(kSeriesMarker, kit.Run(&IsLastBarRoutine, std::vector<ExprNode*>{}, last)) << "takes no argument";
    EXPECT_EQ(Values({0, 0, 0, 0, 1}), Values({last.elements[0].value, last.elements[1].value, last.elements[2].value,
                                               last.elements[3].value, last.elements[4].value}));
}

class RangeStatistics : public ::testing::Test {
protected:
    RangeStatistics() { kit_.formula.m_ppDataSourceCell = &active_; }
    // Members are destroyed in reverse order, so kit_ outlives active_; without the reset the
    // formula would hold a dangling cell meanwhile.
    ~RangeStatistics() override { kit_.formula.m_ppDataSourceCell = nullptr; }
    double Call(FormulaRoutine routine, std::initializer_list<ExprNode*> args, int* status = nullptr) {
        FormulaSeries result;
        // 77 is a mark that a routine writing to the result series would overwrite.
        result.barIndex = 77;
        const double v = kit_.Run(routine, args, result, status);
        EXPECT_EQ(nullptr, result.elements) << "the result series is not touched";
        EXPECT_EQ(77, result.barIndex);
        return v;
    }
    RoutineKit kit_;
    CZqDataSource source_;
    // The cell holds the address of this pointer, so a test changes the source by assigning here,
    // without touching the formula.
    CZqDataSource* active_ = &source_;
};

void SetBars(CZqDataSource& source, WORD key, const Values& values) {
    DataSeries* s = source.GetOrCreateSeries(static_cast<int32_t>(values.size()), 0, key, false);
    for (size_t i = 0; i < values.size(); ++i) s->Elements()[i].value = values[i];
    // The bar count belongs to the whole source, so the last call decides it for the series set
    // earlier too.
    source.m_barCount = static_cast<int32_t>(values.size());
}

TEST_F(RangeStatistics, StrengthOfTheCloses) {
    SetBars(source_, kSeriesClose, {10, 11, INV, 10.5, 12});
    // The invalid close is skipped and 10.5 is compared with 11, which leaves two rises and one
    // fall: 100 * 2 / 3. The size of a move does not matter.
    EXPECT_NEAR(200.0 / 3, Call(&QiangDuRoutine, {}), 1e-9);
    EXPECT_NEAR(100.0, Call(&QiangDuRoutine, {kit_.Const(2.9)}), 1e-9) << "a count of 2.9 is the last two bars";
    EXPECT_EQ(INV, Call(&QiangDuRoutine, {kit_.Const(1)})) << "one close has no move";
    SetBars(source_, kSeriesClose, {7, 7, 7});
    // Equal closes have neither rises nor falls, so there is no share to give; the count of 5
    // exceeds the three bars.
    EXPECT_EQ(INV, Call(&QiangDuRoutine, {kit_.Const(5)}));
    // The result series' source and the default source are not used.
    active_ = nullptr;
    kit_.SetBarSeries(kSeriesClose, {10, 11, 10.5, 12});
    EXPECT_EQ(INV, Call(&QiangDuRoutine, {}));
}

TEST_F(RangeStatistics, MeanVolumeRatio) {
    SetBars(source_, kSeriesVolume, {10, 10, 10, 10, 10});
    EXPECT_EQ(INV, Call(&LiangBiFuDuRoutine, {})) << "five bars or fewer";
    SetBars(source_, kSeriesVolume, {10, 10, 10, 10, 10, 10, 20, 30});
    // Bar 7: 30 / mean(2..6) = 30 / 12; bar 6: 20 / 10.
    EXPECT_NEAR((30 / 12.0 + 2.0) / 2, Call(&LiangBiFuDuRoutine, {kit_.Const(2)}), 1e-12);
    // Bar 1 lies in the mean for bar 6 (bars 1 to 5) but not in that for bar 7 (bars 2 to 6), so
    // only the ratio of bar 7 is left.
    SetBars(source_, kSeriesVolume, {10, INV, 10, 10, 10, 10, 20, 30});
    EXPECT_NEAR(30 / 12.0, Call(&LiangBiFuDuRoutine, {kit_.Const(2)}), 1e-12)
        << "a mean over a bar without volume has no value, so its ratio does not count";
}

TEST_F(RangeStatistics, RangeValuesAndDates) {
    EXPECT_EQ(INV, Call(&BetweenOpenRoutine, {})) << "no bars";
    SetBars(source_, kSeriesOpen, {5, 6, 7, 8});
    SetBars(source_, kSeriesClose, {1, 2, 3, 4});
    SetBars(source_, kSeriesHigh, {INV, INV, INV, INV});
    SetBars(source_, kSeriesLow, {3, 1, INV, 2});
    SetBars(source_, kSeriesVolume, {INV, 100, 200, INV});
    EXPECT_EQ(5.0, Call(&BetweenOpenRoutine, {}));
    // The count selects the last bars: with 2 of 4, the opening value is that of bar 2.
    EXPECT_EQ(7.0, Call(&BetweenOpenRoutine, {kit_.Const(2)}));
    EXPECT_EQ(INV, Call(&BetweenOpenRoutine, {kit_.Const(0)}));
    EXPECT_EQ(4.0, Call(&BetweenCloseRoutine, {}));
    EXPECT_EQ(INV, Call(&BetweenHighRoutine, {}));
    EXPECT_EQ(1.0, Call(&BetweenLowRoutine, {}));
    // An invalid bar is passed over by the minimum as well as by the sum below: the last two lows
    // are INV and 2.
    EXPECT_EQ(2.0, Call(&BetweenLowRoutine, {kit_.Const(2)}));
    EXPECT_EQ(300.0, Call(&BetweenVolRoutine, {}));
    EXPECT_EQ(200.0, Call(&BetweenVolRoutine, {kit_.Const(2)}));
    EXPECT_EQ(0.0, Call(&BetweenAmountRoutine, {})) << "no amount series";
    EXPECT_EQ(INV, Call(&CenterPriceRoutine, {}));
    // Literal counts beyond any integer stay defined.
    EXPECT_EQ(INV, Call(&BetweenOpenRoutine, {kit_.Const(-1e300)}));
    EXPECT_EQ(0.0, Call(&BetweenVolRoutine, {kit_.Const(-1e300)}));
    Values dates;
    // These are consecutive numbers rather than calendar dates; only their positions matter, so a
    // count of 10 begins at 250 - 10 = 240.
    for (int i = 0; i < 250; ++i) dates.push_back(20250101 + i);
    SetBars(source_, kSeriesDate, dates);
    int status = -1;
    EXPECT_EQ(dates.back(), Call(&BetweenEndDateRoutine, {}, &status));
    EXPECT_EQ(kStatusWholeNumber, status);
    status = -1;
    EXPECT_EQ(dates[240], Call(&BetweenBeginDateRoutine, {kit_.Const(10)}, &status));
    EXPECT_EQ(kStatusWholeNumber, status);
    EXPECT_EQ(dates[0], Call(&BetweenBeginDateRoutine, {}));
    // The -1 set beforehand shows that a price routine leaves the status alone, unlike the two
    // date routines.
    status = -1;
    Call(&BetweenHighRoutine, {}, &status);
    EXPECT_EQ(-1, status);
}

TEST(FixedValueRoutines, ProfFinBuySellAndSysParam) {
    CountingAllocator counting;
    RoutineKit kit(5);
    int status = -1;
    FormulaSeries result;
    EXPECT_EQ(INV, kit.Run(&ProfFinRoutine, {kit.Const(1), kit.Const(2)}, result, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(0, kit.formula.evaluations) << "PROFFIN evaluates nothing";
    status = -1;
    EXPECT_EQ(INV, kit.Run(&BuySellRoutine, {kit.Const(1)}, result, &status));
    EXPECT_EQ(-1, status);
    EXPECT_EQ(INV, kit.Run(&SysParamRoutine, {kit.Const(1)}, result)) << "no open and close";
    kit.SetBarSeries(kSeriesOpen, {1, 1, 1, 1, 1});
    kit.SetBarSeries(kSeriesClose, {1, 1, INV, 1, 1});
    // Each bar gives its zero-based index, except where the close is invalid.
    EXPECT_EQ(Values({0, 1, INV, 3, 4}), kit.RunSeries(&SysParamRoutine, {kit.Const(1)}));
    // A single-bar call gives 4 - 3 = 1, not the 3 that the series holds at bar 3. Position 2 is
    // the middle of five bars, the one with the invalid close, and -1 is out of range.
    EXPECT_EQ(1.0, kit.RunAt(&SysParamRoutine, {kit.Const(1)}, 3));
    EXPECT_EQ(INV, kit.RunAt(&SysParamRoutine, {kit.Const(1)}, 2));
    EXPECT_EQ(INV, kit.RunAt(&SysParamRoutine, {kit.Const(1)}, -1));
    EXPECT_EQ(0, kit.formula.evaluations);
    counting.ExpectBalanced();
}

}  // namespace
