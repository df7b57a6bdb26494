// The indicator family's calling sequence and the cases its definitions single out.
#include <gtest/gtest.h>
#include <cmath>
#include "formula/functions/LaggedCloseIndicators.h"
#include "formula/functions/MeanExtremeIndicators.h"
#include "formula/functions/SignalIndicators.h"
#include "formula/functions/SlopeStrengthIndicators.h"
#include "formula/functions/StochasticIndicators.h"
#include "formula/functions/TrendIndicators.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

// Each value is computed from its index, not by repeated adding, so Ramp(20, 10, 1) is exactly 10
// to 29 and no rounding builds up along the series.
Values Ramp(size_t n, double from, double step) {
    Values v;
    for (size_t i = 0; i < n; ++i) v.push_back(from + step * static_cast<double>(i));
    return v;
}

// The open series repeats the close; volume and amount stay unset, so this suits routines that
// read prices alone.
void SetBars(RoutineKit& kit, const Values& high, const Values& low, const Values& close) {
    kit.SetBarSeries(kSeriesOpen, close);
    kit.SetBarSeries(kSeriesHigh, high);
    kit.SetBarSeries(kSeriesLow, low);
    kit.SetBarSeries(kSeriesClose, close);
}

// Turns the numbers into constant nodes, runs the routine and copies the element values out. An
// empty return means the result has a count of 0. Pass keep to inspect the series itself
// afterwards, as the local one ends with the call.
Values Call(RoutineKit& kit, FormulaRoutine routine, std::initializer_list<double> args, double* answer = nullptr,
           FormulaSeries* keep = nullptr) {
    std::vector<ExprNode*> nodes;
    for (double a : args) nodes.push_back(kit.Const(a));
    FormulaSeries local;
    FormulaSeries& result = keep != nullptr ? *keep : local;
    double v = kit.Run(routine, nodes, result);
    if (answer != nullptr) *answer = v;
    Values out;
    for (int32_t i = 0; i < result.count; ++i) out.push_back(result.elements[i].value);
    return out;
}

// An empty list also passes, so callers that expect a sized result check its length as well.
bool AllInvalid(const Values& v) {
    for (double x : v)
        if (x != INV) return false;
    return true;
}

// J = 3K - 2D and w K / w round on the way back to the value.
void ExpectNear(const Values& expected, const Values& got) {
    // A failed ASSERT leaves this helper but not the test that called it. Stopping here keeps the
    // loop from indexing past the shorter list.
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        if (expected[i] == INV) EXPECT_EQ(INV, got[i]) << i;
        else EXPECT_NEAR(expected[i], got[i], 1e-9) << i;
    }
}

}  // namespace

TEST(IndicatorCalls, HalfLengthsMapAsDefined) {
    // ZMTKC(N, 1) = C[i - hl(N)] - C[i] on a close rising by 1 a bar: -hl(N) wherever defined.
    RoutineKit kit;
    const Values c = Ramp(20, 10, 1);
    SetBars(kit, c, c, c);
    // The half length is (N - 1) / 2 cut toward zero: 5 gives 2, and 10 gives 4.5 and so 4.
    const std::pair<double, double> cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {10, 4}, {20, 9}};
    for (auto [n, half] : cases) {
        // The second argument 1 has half length 0 and stands for the bar itself. For N = 5, bar 2
        // gives C[0] - C[2] = 10 - 12 = -2.
        Values out = Call(kit, &ZmtkcRoutine, {n, 1});
        EXPECT_EQ(-half, out[static_cast<size_t>(half)]) << n;
        EXPECT_EQ(-half, out[19]) << n;
        // One bar earlier the lagged close would lie before bar 0. With half length 0 there is no
        // such bar to look at.
        if (half > 0) {
            EXPECT_EQ(INV, out[static_cast<size_t>(half) - 1]) << n;
        }
    }
}

TEST(IndicatorCalls, FailuresBeforeComputingLeaveTheResultAlone) {
    RoutineKit kit;
    const Values c = Ramp(20, 10, 1);
    SetBars(kit, c, Ramp(20, 9, 1), c);
    // A short list: status 0 and the invalid value.
    FormulaSeries result;
    // Starts at a value other than 0, so that the check below shows the run wrote the status.
    int status = -1;
    std::vector<ExprNode*> one = {kit.Const(9)};
    EXPECT_EQ(INV, kit.Run(&ZmtkjRoutine, one, result, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(nullptr, result.elements);
    // Range checks: G = hl(2) = 0, a negative ZMTKD length.
    double answer = 0;
    EXPECT_TRUE(Call(kit, &ZmtkjRoutine, {9, 2, 3}, &answer).empty());
    EXPECT_EQ(INV, answer);
    EXPECT_TRUE(Call(kit, &ZmtkdRoutine, {-1, 3}, &answer).empty());
    EXPECT_EQ(INV, answer);
    // The lengths are good here (9 and 3 give 4 and 1), so it is the selector 0.9 that is refused.
    // A selector above the range behaves differently: see the call with 5 further down.
    EXPECT_TRUE(Call(kit, &ZmtkasRoutine, {9, 3, 3, 0.9}, &answer).empty());
    EXPECT_EQ(INV, answer);
    // No bars.
    RoutineKit empty(0);
    EXPECT_TRUE(Call(empty, &ZmtkoRoutine, {}, &answer).empty());
    EXPECT_EQ(INV, answer);
    // A missing series.
    RoutineKit closeOnly;
    // ZMTKAU needs the window high and low as well as the close.
    closeOnly.SetBarSeries(kSeriesClose, c);
    EXPECT_TRUE(Call(closeOnly, &ZmtkauRoutine, {9}, &answer).empty());
    EXPECT_EQ(INV, answer);
}

TEST(IndicatorCalls, ChangeRatiosNeedMoreThanFiveBarsAndNeverGiveNonFiniteValues) {
    RoutineKit shortKit;
    // The ratio looks five bars back, so bar 5 would be the first with a value. With five bars the
    // call still succeeds: it answers the series marker and a full-length invalid result, not an
    // empty one.
    const Values five = Ramp(5, 10, 1);
    SetBars(shortKit, five, five, five);
    for (FormulaRoutine r : {&ZmtkeRoutine, &ZmtkfRoutine, &ZmtkgRoutine, &ZmtkhRoutine, &ZmtkiRoutine}) {
        double answer = 0;
        Values out = Call(shortKit, r, {}, &answer);
        EXPECT_EQ(kSeriesMarker, answer);
        EXPECT_EQ(5u, out.size());
        EXPECT_TRUE(AllInvalid(out));
    }
    // A zero close divides by zero: that bar has no value.
    RoutineKit kit;
    Values c = Ramp(8, 10, 1);
    // Bar 6 is the divisor only for its own ratio. Bar 7 compares 17 with bar 2's 12 and stays
    // finite.
    c[6] = 0;
    SetBars(kit, c, c, c);
    for (FormulaRoutine r : {&ZmtkeRoutine, &ZmtkfRoutine, &ZmtkhRoutine, &ZmtkiRoutine}) {
        Values out = Call(kit, r, {});
        EXPECT_EQ(INV, out[6]);
        EXPECT_NE(INV, out[5]);
        EXPECT_TRUE(std::isfinite(out[7]));
    }
    // ZMTKG keeps falling closes invalid.
    Values falling = Ramp(8, 20, -1);
    RoutineKit down;
    SetBars(down, falling, falling, falling);
    EXPECT_TRUE(AllInvalid(Call(down, &ZmtkgRoutine, {})));
    // Bar 5 closes at 15 and bar 0 at 20, so the ratio is 5 / 15 and the result is minus its arc
    // tangent.
    EXPECT_EQ(-1 * std::atan((20.0 - 15.0) / 15.0), Call(down, &ZmtkiRoutine, {})[5]);
}

TEST(IndicatorCalls, UpCountIsHundredFromBarFourteenOnARisingClose) {
    RoutineKit kit;
    const Values c = Ramp(30, 10, 0.5);
    SetBars(kit, c, c, c);
    Values out = Call(kit, &ZmtkoRoutine, {});
    // Twelve closes are compared with the one three bars before; the oldest pair reaches back 14
    // bars, so bar 14 is the first complete one.
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(INV, out[i]) << i;
    for (size_t i = 14; i < 30; ++i) EXPECT_DOUBLE_EQ(100.0, out[i]) << i;
}

TEST(IndicatorCalls, StochasticMembersAgreeWhereTheirDefinitionsMeet) {
    RoutineKit kit;
    Values h, l, c;
    for (int i = 0; i < 40; ++i) {
        c.push_back(10 + std::sin(i * 0.7) * 3);
        // High and low keep a gap of at least 0.9 around the close, so no window has equal
        // extremes and a zero divisor.
        h.push_back(c.back() + 0.5 + (i % 3) * 0.1);
        l.push_back(c.back() - 0.4 - (i % 2) * 0.2);
    }
    SetBars(kit, h, l, c);
    const Values rsv = Call(kit, &ZmtkauRoutine, {9});
    // Makes sure the comparisons below are not between two wholly invalid series.
    EXPECT_NE(INV, rsv[10]);
    // A length of 3 has half length 1, and smoothing over 1 with weight 1 returns its input
    // exactly, so D equals the raw value to the bit.
    EXPECT_EQ(rsv, Call(kit, &ZmtkjRoutine, {9, 3, 3}));
    ExpectNear(rsv, Call(kit, &ZmtkkRoutine, {9, 3, 3}));
    EXPECT_EQ(rsv, Call(kit, &ZmtkasRoutine, {9, 7, 7, 1}));
    ExpectNear(rsv, Call(kit, &ZmtkbRoutine, {9, 7, 7}));  // weight equal to the length
    double answer = 0;
    // Selector 5 is past the last line, yet the call succeeds with 40 invalid values.
    Values none = Call(kit, &ZmtkasRoutine, {9, 7, 7, 5}, &answer);
    EXPECT_EQ(kSeriesMarker, answer);
    EXPECT_EQ(40u, none.size());
    EXPECT_TRUE(AllInvalid(none));
}

TEST(IndicatorCalls, SmoothedCloseLeavesItsRunningValueInTheCurrentValue) {
    RoutineKit kit;
    Values c = Ramp(12, 10, 1);
    // The average has to seed itself at bar 2, whose close is 12.
    c[0] = c[1] = INV;
    SetBars(kit, c, c, c);
    FormulaSeries result;
    Values out = Call(kit, &ZmtkaRoutine, {3, 5}, nullptr, &result);  // window 1: the close itself
    EXPECT_EQ(INV, out[1]);
    EXPECT_EQ(12.0, out[2]);
    // Length 5 gives period 2, so the step is ((2 - 1) * old + 2 * close) / (2 + 1).
    EXPECT_EQ((1 * 12.0 + 2 * 13.0) / 3, out[3]);
    EXPECT_EQ(out[11], result.current.value);
}

TEST(IndicatorCalls, NegativeHalfLengthsReachNoBarOutsideTheSeries) {
    RoutineKit kit;
    const Values c = Ramp(10, 10, 1);
    SetBars(kit, c, c, c);
    // Bars 8 and 9 would read closes 10 and 11 of a ten-bar series, so they have no value.
    Values out = Call(kit, &ZmtkcRoutine, {-3, 1});  // g = -2: C[i + 2] - C[i]
    ASSERT_EQ(10u, out.size());
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(2.0, out[i]) << i;
    EXPECT_EQ(INV, out[8]);
    EXPECT_EQ(INV, out[9]);
}

TEST(IndicatorCalls, PivotBarsMarkOnlyTheBarHoldingTheExtreme) {
    RoutineKit kit;
    const Values h = {1, 2, 5, 2, 1, 2, 3};
    SetBars(kit, h, Values(7, 0.5), Values(7, 1.0));
    // Length 5 looks two bars to each side, 2 picks the high series and 1 asks for highs. Bar 2
    // holds the 5; the closing rise to 3 is not marked, since the 5 is still in its window.
    EXPECT_EQ((Values{0, 0, 1, 0, 0, 0, 0}), Call(kit, &ZmtkazRoutine, {5, 2, 1}));
    double answer = 0;
    EXPECT_TRUE(Call(kit, &ZmtkazRoutine, {5, -1, 1}, &answer).empty());
    EXPECT_EQ(INV, answer);
}

TEST(IndicatorCalls, AFlatCloseGivesNoRatioInsteadOfANonFiniteOne) {
    RoutineKit kit;
    const Values flat(30, 8.0);
    SetBars(kit, flat, flat, flat);
    // Both divide by a sum of close-to-close moves, which is 0 on a flat close.
    for (auto [routine, arg] : {std::pair<FormulaRoutine, double>{&ZmtkatRoutine, 5}, {&ZmtkadRoutine, 7}}) {
        double answer = 0;
        Values out = Call(kit, routine, {arg}, &answer);
        EXPECT_EQ(kSeriesMarker, answer);
        ASSERT_EQ(30u, out.size());
        EXPECT_TRUE(AllInvalid(out));
    }
    // A rising close moves only one way: efficiency 1.
    RoutineKit up;
    // Steps of 0.25 are exact in binary, so net move and summed moves agree. Half length 2 makes
    // bar 2 the first with a value.
    const Values c = Ramp(20, 5, 0.25);
    SetBars(up, c, c, c);
    Values eff = Call(up, &ZmtkatRoutine, {5});
    EXPECT_EQ(INV, eff[1]);
    for (size_t i = 2; i < 20; ++i) EXPECT_DOUBLE_EQ(1.0, eff[i]) << i;
}

TEST(IndicatorCalls, TrendMeansGiveUpAfterSizingOnlyForAnUnknownSelector) {
    RoutineKit kit;
    const Values c = Ramp(30, 5, 0.1);
    SetBars(kit, c, c, c);
    FormulaSeries sized;
    double answer = 0;
    // Selector 6 is noticed after the result has its 30 invalid elements, and the answer is INV
    // instead of the series marker. Selector 0 below is refused earlier and leaves the result
    // empty.
    Values out = Call(kit, &ZmtkavRoutine, {6}, &answer, &sized);
    EXPECT_EQ(INV, answer);
    ASSERT_EQ(30u, out.size());
    EXPECT_TRUE(AllInvalid(out));
    EXPECT_TRUE(Call(kit, &ZmtkavRoutine, {0}, &answer).empty());
    EXPECT_EQ(INV, answer);
}

TEST(IndicatorCalls, MacdLinesAreThoseOfPeriodsTwelveTwentySixAndNine) {
    RoutineKit kit;
    Values c;
    for (int i = 0; i < 60; ++i) c.push_back(10 + std::sin(i * 0.3) + i * 0.05);
    // Moves the seed of both averages to bar 1, where their difference, and so the signal, starts
    // at 0.
    c[0] = INV;
    SetBars(kit, c, c, c);
    Values dif(60, INV), dea(60, INV), bar(60, INV);
    double fast = c[1], slow = c[1], signal = 0;
    for (size_t i = 1; i < 60; ++i) {
        // The expected lines are compared with exact equality, so the order of operations in these
        // steps matters.
        if (i > 1) fast = (11 * fast + 2 * c[i]) / 13, slow = (25 * slow + 2 * c[i]) / 27;
        dif[i] = fast - slow;
        signal = i == 1 ? dif[i] : (8 * signal + 2 * dif[i]) / 10;
        dea[i] = signal;
        bar[i] = dif[i] - dea[i];
    }
    // Half lengths of 25, 53 and 19 are 12, 26 and 9.
    EXPECT_EQ(dif, Call(kit, &ZmtkarRoutine, {25, 53, 19, 1}));
    EXPECT_EQ(dea, Call(kit, &ZmtkarRoutine, {25, 53, 19, 2}));
    EXPECT_EQ(bar, Call(kit, &ZmtkarRoutine, {25, 53, 19, 3}));
}
