/*
 * Runs EvaluateBinaryOperator and EvaluateUnaryOperator over numbers, series and mixtures of both,
 * and checks the numbers, the invalid bars and the length of what comes back. The fixture's a and
 * b are the operands and s takes the result. A result in s is announced by the return value
 * kSeriesMarker, while a plain number is returned directly and leaves s without elements. Several
 * tests reuse s without releasing it, so a call has to replace whatever the previous one left
 * there.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "CountingAllocator.h"
#include "SeriesTestUtil.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/SeriesOperators.h"

namespace {

class SeriesOperatorsTest : public ::testing::Test {
protected:
    // The three series must give up their arrays before the balance check, or arrays still held
    // would count as unbalanced.
    void TearDown() override {
        a.Release();
        b.Release();
        s.Release();
        alloc.ExpectBalanced();
    }
    // Declared ahead of the series, so it is destroyed after them and is still there when their
    // destructors run.
    CountingAllocator alloc;
    FormulaSeries a, b, s;
};

// Closes over 100 bars with every seventh bar invalid.
std::vector<double> Closes(int n) {
    std::vector<double> c;
    // Bars 3, 10, 17 and so on are invalid; bar 4 is 12.0. Steps of 0.5 are exact in binary, so
    // the results can be compared with ==.
    for (int i = 0; i < n; ++i) c.push_back(i % 7 == 3 ? INV : 10.0 + i * 0.5);
    return c;
}

TEST_F(SeriesOperatorsTest, ClosePlusOneKeepsInvalidBarsInvalid) {
    std::vector<double> closes = Closes(100);
    FillSeries(a, closes);
    // b is empty here, so the right operand is the number 1.0 and every bar of a is combined with
    // it.
    EXPECT_EQ(kSeriesMarker, EvaluateBinaryOperator(kOpAdd, kSeriesMarker, a, 1.0, b, s));
    ASSERT_EQ(100, s.count);
    for (int i = 0; i < 100; ++i) {
        if (closes[i] == INV) EXPECT_EQ(INV, s.elements[i].value) << i;
        else EXPECT_EQ(closes[i] + 1.0, s.elements[i].value) << i;
        EXPECT_EQ(nullptr, s.elements[i].attachment);
    }
}

TEST_F(SeriesOperatorsTest, LongerSeriesAgainstShorterLeavesTheTailInvalid) {
    struct Case { int code; int leftCount, rightCount; };
    // The longer series is on the left in some cases and on the right in others, since the result
    // must take the longer count from either side.
    for (Case c : {Case{kOpGreater, 100, 80}, Case{kOpLess, 80, 100}, Case{kOpAnd, 100, 80},
                   Case{kOpAdd, 80, 100}}) {
        FillSeries(a, std::vector<double>(c.leftCount, 5.0));
        FillSeries(b, std::vector<double>(c.rightCount, 3.0));
        EXPECT_EQ(kSeriesMarker, EvaluateBinaryOperator(c.code, kSeriesMarker, a, kSeriesMarker, b, s));
        ASSERT_EQ(100, s.count) << c.code;
        // The scalar operation supplies the expected number, which ties the series path to it: for
        // kOpAdd bars 0 to 79 hold 5 + 3 = 8, and bars 80 to 99 have only one operand and hold
        // INV.
        double expected = ApplyBinaryOperation(c.code, 5.0, 3.0);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(i < 80 ? expected : INV, s.elements[i].value) << c.code << " " << i;
    }
}

TEST_F(SeriesOperatorsTest, NotOfASeries) {
    FillSeries(a, {0.0, 3.0, INV});
    EXPECT_EQ(kSeriesMarker, EvaluateUnaryOperator(kOpNot, kSeriesMarker, a, s));
    // An invalid bar stays INV here, whereas NOT of the single number INV gives 0.
    EXPECT_EQ((std::vector<double>{1.0, 0.0, INV}), SeriesValues(s));
}

// The operand keeps its side whichever test decides: L op s with the series on the right.
TEST_F(SeriesOperatorsTest, ScalarKeepsItsSideOfTheSeries) {
    // seriesNumber is the number passed along with the series. Elements take precedence over it:
    // in the 4 >= S case it is 7.0, yet the result is 1, 1, INV, 0 from the bars 1, 4, INV and 12.
    struct Case { int code; bool seriesOnLeft; double scalar; double seriesNumber; std::vector<double> expected; };
    const std::vector<double> x = {1.0, 4.0, INV, 12.0};
    const Case cases[] = {
        {kOpSubtract, false, 10.0, kSeriesMarker, {9.0, 6.0, INV, -2.0}},   // 10 - S
        {kOpSubtract, true, 10.0, kSeriesMarker, {-9.0, -6.0, INV, 2.0}},   // S - 10
        {kOpSubtract, false, 1.0, INV, {0.0, -3.0, INV, -11.0}},            // 1 - X, X's number invalid
        {kOpPower, false, 2.0, kSeriesMarker, {2.0, 16.0, INV, 4096.0}},    // 2 ^ S
        {kOpPower, true, 2.0, kSeriesMarker, {1.0, 16.0, INV, 144.0}},      // S ^ 2
        {kOpLess, false, 4.0, kSeriesMarker, {0.0, 0.0, INV, 1.0}},         // 4 < S
        {kOpLess, true, 4.0, kSeriesMarker, {1.0, 0.0, INV, 0.0}},          // S < 4
        {kOpGreaterEqual, false, 4.0, 7.0, {1.0, 1.0, INV, 0.0}},           // 4 >= S
        {kOpSubtract, false, INV, kSeriesMarker, {INV, INV, INV, INV}},     // nothing to combine
        {kOpSubtract, true, kSeriesMarker, kSeriesMarker, {INV, INV, INV, INV}},
    };
    for (const Case& c : cases) {
        // Stands in for the series on the scalar's side. In the last case that side passes
        // kSeriesMarker with no elements behind it, so there is nothing to combine and all bars
        // become INV.
        FormulaSeries empty;
        FillSeries(c.seriesOnLeft ? a : b, x);
        double l = c.seriesOnLeft ? c.seriesNumber : c.scalar;
        double r = c.seriesOnLeft ? c.scalar : c.seriesNumber;
        EXPECT_EQ(kSeriesMarker, EvaluateBinaryOperator(c.code, l, c.seriesOnLeft ? a : empty, r,
                                                        c.seriesOnLeft ? empty : b, s));
        EXPECT_EQ(c.expected, SeriesValues(s)) << "code " << c.code << (c.seriesOnLeft ? " series left" : " series right");
        a.Release();
        b.Release();
    }
}

TEST_F(SeriesOperatorsTest, TwoNumbers) {
    struct Case { int code; double l, r, expected; };
    // Arithmetic with INV gives INV, but comparisons and logical operators give 0, even for INV OR
    // 2. A negative base with a fractional exponent yields NaN and 1e300 * 1e300 yields infinity;
    // both come back as INV.
    const Case cases[] = {
        {kOpAdd, 2, 3, 5}, {kOpSubtract, 2, 3, -1}, {kOpMultiply, 2, 3, 6}, {kOpPower, 2, 3, 8},
        {kOpAdd, INV, 3, INV}, {kOpPower, 2, INV, INV},
        {kOpLess, 2, 3, 1}, {kOpGreater, 2, 3, 0}, {kOpEqual, 3, 3, 1}, {kOpNotEqual, 3, 3, 0},
        {kOpGreaterEqual, 3, 3, 1}, {kOpLessEqual, 4, 3, 0},
        {kOpLess, INV, 3, 0}, {kOpNotEqual, 2, INV, 0}, {kOpEqual, INV, INV, 0},
        {kOpOr, 0, 0, 0}, {kOpOr, 0, 2, 1}, {kOpOr, INV, 2, 0},
        {kOpAnd, 1, 2, 1}, {kOpAnd, 0, 2, 0}, {kOpAnd, INV, 2, 0},
        {kOpPower, -8, 1.0 / 3, INV},   // not a number: stored as invalid
        {kOpMultiply, 1e300, 1e300, INV},  // overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, EvaluateBinaryOperator(c.code, c.l, a, c.r, b, s)) << c.code << " " << c.l << " " << c.r;
        EXPECT_FALSE(s.HasElements());
    }
}

TEST_F(SeriesOperatorsTest, SeriesComparisonLeavesInvalidPositionsInvalid) {
    FillSeries(a, {1.0, INV, 3.0});
    FillSeries(b, {1.0, 2.0, INV});
    EvaluateBinaryOperator(kOpEqual, kSeriesMarker, a, kSeriesMarker, b, s);
    // Between series an invalid bar on either side gives INV, not the 0 that the same comparison
    // of two numbers returns.
    EXPECT_EQ((std::vector<double>{1.0, INV, INV}), SeriesValues(s));
    EvaluateBinaryOperator(kOpOr, kSeriesMarker, a, kSeriesMarker, b, s);
    EXPECT_EQ((std::vector<double>{1.0, INV, INV}), SeriesValues(s));
}

TEST_F(SeriesOperatorsTest, UnaryOperationsOfNumbers) {
    struct Case { int code; double x, expected; };
    // The last row leaves the domain or the range: asin and acos accept only -1 to 1, the
    // cotangent has a pole at 0, and exp(1000) overflows a double.
    const Case cases[] = {
        {kOpNot, 0, 1}, {kOpNot, 5, 0}, {kOpNot, INV, 0},
        {kOpAbs, -2.5, 2.5}, {kOpAbs, INV, INV},
        {kOpSin, 0, 0}, {kOpCos, 0, 1}, {kOpExp, 0, 1}, {kOpTg, 0, 0}, {kOpTan, 0, 0},
        {kOpAtg, 0, 0}, {kOpAtan, 0, 0}, {kOpAsin, 1, std::asin(1.0)}, {kOpAcos, 1, 0},
        {kOpAsin, 2, INV}, {kOpAcos, -3, INV}, {kOpCtg, 0, INV}, {kOpExp, 1000, INV}, {kOpSin, INV, INV},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, EvaluateUnaryOperator(c.code, c.x, a, s)) << c.code << " " << c.x;
}

TEST_F(SeriesOperatorsTest, DomainErrorsInASeriesBecomeInvalid) {
    // Only 2.0 lies outside the domain of asin; the bars around it must still be computed.
    FillSeries(a, {0.5, 2.0, INV, -1.0});
    EvaluateUnaryOperator(kOpAsin, kSeriesMarker, a, s);
    std::vector<double> v = SeriesValues(s);
    ASSERT_EQ(4u, v.size());
    EXPECT_EQ(std::asin(0.5), v[0]);
    EXPECT_EQ(INV, v[1]);
    EXPECT_EQ(INV, v[2]);
    EXPECT_EQ(std::asin(-1.0), v[3]);
    FillSeries(a, {0.0, 1.0});
    FillSeries(b, {0.0, 0.5});
    EvaluateBinaryOperator(kOpPower, kSeriesMarker, a, kSeriesMarker, b, s);
    // Zero to the power zero is 1, as std::pow defines it, and not an invalid bar.
    EXPECT_EQ((std::vector<double>{1.0, 1.0}), SeriesValues(s));
    FillSeries(a, {-8.0, 1e300});
    // Without this the two bars left in b would be used in place of the number 1e300.
    b.Release();
    EvaluateBinaryOperator(kOpMultiply, kSeriesMarker, a, 1e300, b, s);
    EXPECT_EQ((std::vector<double>{-8e300, INV}), SeriesValues(s));
}

TEST_F(SeriesOperatorsTest, ResultWithoutAnArrayWhenAllocationFails) {
    // Filled before allocations start to fail, because the operand needs an array of its own.
    FillSeries(a, {1.0, 2.0});
    alloc.FailAllocations(true);
    // The marker is returned even though no result array could be made, so a caller has to look at
    // the count or HasElements before reading elements.
    EXPECT_EQ(kSeriesMarker, EvaluateBinaryOperator(kOpAdd, kSeriesMarker, a, 1.0, b, s));
    EXPECT_EQ(0, s.count);
    EXPECT_FALSE(s.HasElements());
    alloc.FailAllocations(false);
}

}  // namespace
