// References and bar counters, conditions and crossing, and the arithmetic functions.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/ArithmeticFunctions.h"
#include "formula/functions/ConditionFunctions.h"
#include "formula/functions/ReferenceFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"

namespace {

// Feeds constants and short series through the formula routines and compares the results with
// values worked out by hand or by a plain loop. A test builds argument nodes with kit_, then calls
// RunSeries for the whole result, RunAt for a single bar, or Run, whose return value is either a
// number or kSeriesMarker with the bars left in a FormulaSeries. INV stands for an invalid value
// both in inputs and in expectations. Every fixture test ends with the allocation check in
// TearDown.
class LogicRoutines : public ::testing::Test {
protected:
    // Runs after the test body, so its local results are already destroyed, but before the members
    // are, so kit_ is still alive when the balance is checked.
    void TearDown() override { counting_.ExpectBalanced(); }
    CountingAllocator counting_;
    RoutineKit kit_;
};

TEST_F(LogicRoutines, References) {
    const Values c = {1, 2, 3, 4, 5};
    struct Case { const char* what; ExprNode* n; Values expected; };
    // The constant 2.7 shifts by 2. The per-bar 1.5 at bar 2 also reads two bars back and gives
    // C[0] = 1. At bar 4 the offset -1 points past the last bar, so the result is invalid.
    const Case cases[] = {
        {"REF(C,1)", kit_.Const(1), {INV, 1, 2, 3, 4}},
        {"REF(C,0)", kit_.Const(0), c},
        {"REF(C,-1)", kit_.Const(-1), {2, 3, 4, 5, INV}},
        {"REF(C,2.7)", kit_.Const(2.7), {INV, INV, 1, 2, 3}},
        {"REF per bar", kit_.Series({0, INV, 1.5, 3, -1}), {1, INV, 1, 1, INV}},
    };
    for (const Case& k : cases) EXPECT_EQ(k.expected, kit_.RunSeries(&RefRoutine, {kit_.Series(c), k.n})) << k.what;
    // A constant source has no bars to look back on: the result is invalid even where the offset
    // is 0.
    EXPECT_EQ((Values{INV, INV}), kit_.RunSeries(&RefRoutine, {kit_.Const(7), kit_.Series({0, 1})}));
    FormulaSeries result;
    EXPECT_EQ(INV, kit_.Run(&RefRoutine, {kit_.Const(7), kit_.Const(1)}, result));
}

TEST_F(LogicRoutines, BackSetMarksTheBarsBeforeATrueBar) {
    Values x(9, 0.0);
    x[5] = 1;
    EXPECT_EQ((Values{0, 0, 0, 1, 1, 1, 0, 0, 0}), kit_.RunSeries(&BackSetRoutine, {kit_.Series(x), kit_.Const(3)}));
    // The same arguments swapped give the same marks, so the series is recognised in either
    // position.
    EXPECT_EQ((Values{0, 0, 0, 1, 1, 1, 0, 0, 0}), kit_.RunSeries(&BackSetRoutine, {kit_.Const(3), kit_.Series(x)}));
    // Too close to the start: not even the true bar is written.
    EXPECT_EQ((Values{0, INV, 0, 0}), kit_.RunSeries(&BackSetRoutine, {kit_.Series({0, 1, 0, 0}), kit_.Const(3)}));
    // An invalid bar inside the window stays invalid.
    EXPECT_EQ((Values{0, 1, INV, 1}), kit_.RunSeries(&BackSetRoutine, {kit_.Series({0, 0, INV, 2}), kit_.Const(3)}));
    // An invalid period invalidates its own bar although the condition there is a plain 0. Bar 2,
    // with period 2, still marks bars 1 and 2.
    EXPECT_EQ((Values{0, 1, 1, INV}), kit_.RunSeries(&BackSetRoutine, {kit_.Series({0, 0, 1, 0}), kit_.Series({2, 2, 2, INV})}));
}

// Over constant periods, against marking every true bar's window in bar order: runs of true bars,
// invalid bars, NaN (true), both zeros, periods from below 1 to past the series.
TEST_F(LogicRoutines, BackSetOverConstantPeriodsIsTheMarkingInOrder) {
    // The fixed seed repeats the same series on every run, so a failing bar can be reproduced.
    std::mt19937 random(20261222u);
    const double kinds[] = {0.0, -0.0, 1.0, 2.5, INV, std::numeric_limits<double>::quiet_NaN()};
    Values x(700);
    for (size_t i = 0; i < x.size(); ++i) {
        // A 1.0 is followed by another with a chance of two in three, which yields runs whose
        // windows overlap. Other true values, 2.5 and NaN, do not start a run.
        const bool run = i > 0 && x[i - 1] == 1.0 && random() % 3 != 0;
        x[i] = run ? 1.0 : random() % 4 != 0 ? 0.0 : kinds[random() % 6];
    }
    RoutineKit kit(static_cast<int32_t>(x.size()));
    // The series has 700 bars, so period 700 fits at the last bar alone (699 - 700 + 1 = 0) and
    // 5000 fits nowhere.
    for (double period : {-2.0, 0.0, 0.7, 1.0, 2.0, 3.9, 17.0, 300.0, 699.0, 700.0, 5000.0}) {
        // Starting from INV matters: a true bar whose window would begin before bar 0 writes
        // nothing and stays invalid unless a later window covers it.
        Values want(x.size(), INV);
        // The cast drops the fraction, so 3.9 marks three bars and 0.7 becomes 0. For periods
        // below 1 the marking loop is empty and true bars stay invalid.
        const int64_t n = static_cast<int64_t>(period);
        for (int64_t i = 0; i < static_cast<int64_t>(x.size()); ++i) {
            const double v = x[static_cast<size_t>(i)];
            if (v == INV) continue;
            if (v != 0.0) {
                if (i - n + 1 < 0) continue;
                for (int64_t p = i - n + 1; p <= i; ++p)
                    if (x[static_cast<size_t>(p)] != INV) want[static_cast<size_t>(p)] = 1.0;
            } else {
                // A later true bar may overwrite this 0 with 1, which is why the bars are visited
                // in ascending order.
                want[static_cast<size_t>(i)] = 0.0;
            }
        }
        const Values got = kit.RunSeries(&BackSetRoutine, {kit.Series(x), kit.Const(period)});
        ASSERT_EQ(want.size(), got.size());
        // Comparing bytes tells 0.0 from -0.0, so a negative zero in the input must still come out
        // as positive zero.
        for (size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(0, std::memcmp(&want[i], &got[i], sizeof want[i]))
                << "BACKSET(X," << period << ") bar " << i << ": " << want[i] << " against " << got[i];
    }
}

TEST_F(LogicRoutines, BarCounters) {
    // The invalid bar 4 is skipped, not counted: BarsLast gives 1 at bar 5, not 2. BarsLast gives
    // 0 before the first true bar, where BarsSince is invalid, and restarts at bar 6, while
    // BarsSince runs on from bar 3.
    const Values x = {INV, 0, 0, 1, INV, 0, 1, 0};
    EXPECT_EQ((Values{INV, 1, 2, 3, INV, 4, 5, 6}), kit_.RunSeries(&BarsCountRoutine, {kit_.Series(x)}));
    EXPECT_EQ((Values{INV, 0, 0, 0, INV, 1, 0, 1}), kit_.RunSeries(&BarsLastRoutine, {kit_.Series(x)}));
    EXPECT_EQ((Values{INV, INV, INV, 0, INV, 1, 2, 3}), kit_.RunSeries(&BarsSinceRoutine, {kit_.Series(x)}));
    FormulaSeries result;
    EXPECT_EQ(INV, kit_.Run(&BarsCountRoutine, {kit_.Const(1)}, result));
}

TEST_F(LogicRoutines, Selection) {
    const Values a = {10, 11, 12, 13}, b = {20, 21, 22, 23};
    const FormulaRoutine routines[] = {&IfRoutine, &IfxRoutine};
    for (FormulaRoutine r : routines) {
        // An invalid bar in a condition series picks the third argument, hence 22 at bar 2, unlike
        // the constant invalid condition with series branches below.
        EXPECT_EQ((Values{20, 11, 22, 23}), kit_.RunSeries(r, {kit_.Series({0, 1, INV, 0}), kit_.Series(a), kit_.Series(b)}));
        EXPECT_EQ(b, kit_.RunSeries(r, {kit_.Const(0), kit_.Series(a), kit_.Series(b)}));
        EXPECT_EQ(a, kit_.RunSeries(r, {kit_.Const(INV), kit_.Series(a), kit_.Series(b)})) << "invalid counts as true";
        EXPECT_EQ((Values{0, 11, 0, 0}), kit_.RunSeries(r, {kit_.Series({0, 1, INV, 0}), kit_.Series(a), kit_.Const(0)}));
        EXPECT_EQ((Values{5, 5, 5}), kit_.RunSeries(r, {kit_.Const(2), kit_.Const(5), kit_.Series({1, 2, 3})}));
        FormulaSeries result;
        EXPECT_EQ(5.0, kit_.Run(r, {kit_.Const(1), kit_.Const(5), kit_.Const(6)}, result));
        // With three constants an invalid condition takes the third argument, the opposite of the
        // case with series branches.
        EXPECT_EQ(6.0, kit_.Run(r, {kit_.Const(INV), kit_.Const(5), kit_.Const(6)}, result));
        EXPECT_EQ(nullptr, result.elements);
        EXPECT_EQ(11.0, kit_.RunAt(r, {kit_.Series({0, 1}), kit_.Series(a), kit_.Series(b)}, 1));
        EXPECT_EQ(20.0, kit_.RunAt(r, {kit_.Series({INV, 1}), kit_.Series(a), kit_.Series(b)}, 0));
    }
}

TEST_F(LogicRoutines, CrossIsStrictOnBothBars) {
    // Bar 3 only touches 10, and bar 4 rises from exactly 10, so neither is a cross. Bar 1 is
    // invalid because the bar before it is.
    EXPECT_EQ((Values{INV, INV, 1, 0, 0, 0}),
              kit_.RunSeries(&CrossRoutine, {kit_.Series({INV, 9.5, 10.5, 10, 10.5, 11}), kit_.Const(10)}));
    EXPECT_EQ((Values{INV, 0, 1, INV, INV, 0}),
              kit_.RunSeries(&CrossRoutine, {kit_.Series({1, 2, 5, INV, 6, 7}), kit_.Series({3, 3, 4, 4, 4, 4})}));
    EXPECT_EQ((Values{INV, 0, 1}), kit_.RunSeries(&CrossRoutine, {kit_.Const(10), kit_.Series({12, 11, 9})}));
    FormulaSeries result;
    EXPECT_EQ(INV, kit_.Run(&CrossRoutine, {kit_.Const(1), kit_.Const(2)}, result));
}

TEST_F(LogicRoutines, Negation) {
    // 0.5 counts as true, so the value is not cut to an integer before the test.
    EXPECT_EQ((Values{1, 0, INV, 0}), kit_.RunSeries(&NotRoutine, {kit_.Series({0, 0.5, INV, -2})}));
    FormulaSeries result;
    EXPECT_EQ(INV, kit_.Run(&NotRoutine, {kit_.Const(0)}, result));
}

TEST(CalcValueModulo, TruncatesTowardZeroWithoutA32BitLimit) {
    struct Case { double a, b, expected; };
    // Both operands lose their fraction first: 7.9 mod 3.9 is 7 mod 3 = 1, not 0.1. The sign
    // follows the dividend.
    const Case cases[] = {
        {7, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {7.9, 3.9, 1}, {-7.9, 3.9, -1},
        {12345678901.0, 10, 1},                   // beyond 32 bits
        {5000000000.0, 3000000000.0, 2000000000.0},
    };
    for (const Case& c : cases) {
        CalcValue r = CalcValueModulo(CalcValue(c.a), CalcValue(c.b));
        EXPECT_EQ(c.expected, r.value) << c.a << " mod " << c.b;
        EXPECT_EQ(nullptr, r.attachment);
    }
}

// Inherits the members and the allocation check; the separate name gives these tests their own
// suite.
class ArithmeticRoutines : public LogicRoutines {};

TEST_F(ArithmeticRoutines, ConstantsAndSingleBar) {
    struct Case { const char* what; FormulaRoutine routine; Values args; double expected; };
    // The divisor 0.5 truncates to 0, so MOD(7,0.5) is as invalid as MOD(7,0). ABS, REVERSE and
    // SGN give INV for a lone constant, yet RunAt below gets 3 from ABS(-3).
    const Case cases[] = {
        {"MOD(7,3)", &ModRoutine, {7, 3}, 1},         {"MOD(-7,3)", &ModRoutine, {-7, 3}, -1},
        {"MOD(7.9,3.9)", &ModRoutine, {7.9, 3.9}, 1}, {"MOD(7,0.5)", &ModRoutine, {7, 0.5}, INV},
        {"MOD(7,0)", &ModRoutine, {7, 0}, INV},       {"MOD(INV,3)", &ModRoutine, {INV, 3}, INV},
        {"MAX(2,3)", &MaxRoutine, {2, 3}, 3},         {"MIN(2,3)", &MinRoutine, {2, 3}, 2},
        {"MAX(2,INV)", &MaxRoutine, {2, INV}, INV},   {"LN(e)", &LnRoutine, {std::exp(1.0)}, 1},
        {"LN(0)", &LnRoutine, {0}, INV},              {"LOG(1000)", &LogRoutine, {1000}, 3},
        {"LOG(-1)", &LogRoutine, {-1}, INV},          {"ABS(-3)", &AbsRoutine, {-3}, INV},
        {"REVERSE(5)", &ReverseRoutine, {5}, INV},    {"SGN(5)", &SgnRoutine, {5}, INV},
    };
    for (const Case& c : cases) {
        FormulaSeries result;
        double v = c.args.size() == 1 ? kit_.Run(c.routine, {kit_.Const(c.args[0])}, result)
                                      : kit_.Run(c.routine, {kit_.Const(c.args[0]), kit_.Const(c.args[1])}, result);
        if (c.expected == INV) EXPECT_EQ(INV, v) << c.what;
        else EXPECT_NEAR(c.expected, v, 1e-12) << c.what;
    }
    FormulaSeries result;
    // This logarithm falls about 7e-7 short of 1, so the tight tolerance would expose a base of
    // 2.71828 in place of e.
    EXPECT_NEAR(std::log(2.71828), kit_.Run(&LnRoutine, {kit_.Const(2.71828)}, result), 1e-15) << "natural logarithm";
    EXPECT_EQ(3.0, kit_.RunAt(&AbsRoutine, {kit_.Const(-3)}, 0));
    EXPECT_EQ(-1.0, kit_.RunAt(&ModRoutine, {kit_.Series({-7}), kit_.Const(3)}, 0));
    EXPECT_EQ(9.0, kit_.RunAt(&MaxRoutine, {kit_.Series({1, 9}), kit_.Series({4, 4})}, 1));
    EXPECT_EQ(INV, kit_.RunAt(&MinRoutine, {kit_.Series({1, INV}), kit_.Const(4)}, 1));
}

TEST_F(ArithmeticRoutines, Series) {
    const Values c = {9, INV, 11, 0, -2};
    struct Case { const char* what; FormulaRoutine routine; std::vector<ExprNode*> args; Values expected; };
    // An invalid constant leaves the series unchanged under MIN but invalidates every bar under
    // MAX. With series of unequal length the result keeps the longer length, and bars beyond the
    // shorter one are invalid.
    const Case cases[] = {
        {"ABS", &AbsRoutine, {kit_.Series(c)}, {9, INV, 11, 0, 2}},
        {"REVERSE", &ReverseRoutine, {kit_.Series(c)}, {-9, INV, -11, -0.0, 2}},
        {"SGN", &SgnRoutine, {kit_.Series(c)}, {1, INV, 1, 0, -1}},
        {"MAX(C,10)", &MaxRoutine, {kit_.Series(c), kit_.Const(10)}, {10, INV, 11, 10, 10}},
        {"MIN(C,INV)", &MinRoutine, {kit_.Series(c), kit_.Const(INV)}, c},
        {"MAX(C,INV)", &MaxRoutine, {kit_.Series(c), kit_.Const(INV)}, {INV, INV, INV, INV, INV}},
        {"MIN(10,C)", &MinRoutine, {kit_.Const(10), kit_.Series(c)}, {9, INV, 10, 0, -2}},
        {"MAX(A,B)", &MaxRoutine, {kit_.Series(c), kit_.Series({1, 1, 20})}, {9, INV, 20, INV, INV}},
        {"MOD(C,4)", &ModRoutine, {kit_.Series(c), kit_.Const(4)}, {1, INV, 3, 0, -2}},
        {"MOD(23,C)", &ModRoutine, {kit_.Const(23), kit_.Series(c)}, {5, INV, 1, INV, 1}},
        {"MOD(C,B)", &ModRoutine, {kit_.Series(c), kit_.Series({2, 2, 0.5, 3, 3})}, {1, INV, INV, 0, -2}},
        {"LN", &LnRoutine, {kit_.Series({1, 0, INV, -1})}, {0, INV, INV, INV}},
        {"LOG", &LogRoutine, {kit_.Series({100, 0.1})}, {2, -1}},
    };
    for (const Case& k : cases) {
        FormulaSeries result;
        // These checks must stop the test: without a series of the expected length, the loop would
        // index past the elements or the expected values.
        ASSERT_EQ(kSeriesMarker, kit_.Run(k.routine, k.args, result)) << k.what;
        ASSERT_EQ(static_cast<int32_t>(k.expected.size()), result.count) << k.what;
        for (int32_t i = 0; i < result.count; ++i) {
            if (k.expected[i] == INV) EXPECT_EQ(INV, result.elements[i].value) << k.what << " bar " << i;
            else EXPECT_NEAR(k.expected[i], result.elements[i].value, 1e-12) << k.what << " bar " << i;
        }
    }
}

}  // namespace
