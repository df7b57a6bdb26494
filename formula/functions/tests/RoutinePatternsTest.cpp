/*
 * Checks the building blocks that formula routines are put together from: the argument check, the
 * evaluation of arguments into scratch series, the choice and lending of source data, the
 * single-bar index and the sizing of a result. ScriptedFormula stands in for evaluation, so a node
 * is either a plain number or a short series, and it can be made to throw. A fixture supplies a
 * source that holds closes only. Where memory matters, a counting allocator is set up first and
 * asked for its balance once the arrays are released.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>
#include "formula/engine/DataSeries.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

// A formula whose evaluation the test decides: each node's number is its constant, and a node
// named "S" fills the series with the given values and answers the series marker.
class ScriptedFormula : public CExpression {
public:
    std::vector<double> seriesValues{1, 2, 3};
    bool throwAfterFilling = false;
    // The series each call was given, in call order; tests compare them to tell a scratch series
    // from the result.
    std::vector<FormulaSeries*> seen;
    double Evaluate(ExprNode* node, FormulaSeries* series) override {
        seen.push_back(series);
        if (node->operation != kOpName) return node->number;
        series->SetSize(static_cast<int32_t>(seriesValues.size()), CalcValue());
        for (int32_t i = 0; i < series->count; ++i) series->elements[i].value = seriesValues[i];
        // Throws only after the array exists, so that a leak would show in the allocation balance.
        if (throwAfterFilling) throw std::runtime_error("routine failure");
        return kSeriesMarker;
    }
};

ExprNode Constant(double x) {
    ExprNode n;
    n.operation = kOpConstant;
    n.number = x;
    return n;
}
ExprNode SeriesNode() {
    ExprNode n;
    n.operation = kOpName;
    n.name = nullptr;
    return n;
}

TEST(RoutinePatterns, MissingArgumentsSetStatusZero) {
    ExprNode a = Constant(1), b = Constant(2);
    FormulaArgs empty, one, two;
    one.Append(&a);
    two.Append(&a);
    two.Append(&b);
    struct Case { const FormulaArgs* args; int minimum; bool ok; };
    // A minimum of 2 splits the one- and two-argument lists; an empty list fails even with a
    // minimum of 0.
    const Case cases[] = {{nullptr, 1, false}, {&empty, 1, false}, {&one, 1, true}, {&one, 2, false},
                          {&two, 2, true}, {&empty, 0, false}};
    for (const Case& c : cases) {
        int status = -1;
        EXPECT_EQ(c.ok, CheckRoutineArguments(c.args, c.minimum, &status));
        // Success must leave the caller's status as it was; only a failure writes 0.
        EXPECT_EQ(c.ok ? -1 : 0, status);
    }
}

TEST(RoutinePatterns, ArgumentsEvaluateIntoScratchSeriesShapedLikeTheResult) {
    CountingAllocator counting;
    CZqDataSource source;
    ScriptedFormula formula;
    FormulaSeries result;
    result.dataSource = &source;
    int context = 0;
    result.context = &context;
    {
        // Inner block: the arguments release their scratch arrays at its end, before the balance
        // is checked.
        ExprNode constant = Constant(5), series = SeriesNode();
        RoutineArgument five(&formula, &constant, &result);
        RoutineArgument data(&formula, &series, &result);
        RoutineArgument missing(&formula, nullptr, &result);
        EXPECT_EQ(5.0, five.Value());
        EXPECT_FALSE(five.HasSeries());
        EXPECT_TRUE(data.HasSeries());
        EXPECT_EQ(kSeriesMarker, data.Value());
        EXPECT_EQ(3, data.Count());
        EXPECT_EQ(2.0, data.At(1));
        // The three values are at 0 to 2; an index on either side answers invalid instead of
        // reading outside the array.
        EXPECT_EQ(kInvalidValue, data.At(3));
        EXPECT_EQ(kInvalidValue, data.At(-1));
        EXPECT_FALSE(missing.IsPresent());
        EXPECT_TRUE(IsInvalidValue(missing.Value()));
        ASSERT_EQ(2u, formula.seen.size());
        for (FormulaSeries* s : formula.seen) {
            EXPECT_NE(&result, s);
            EXPECT_EQ(&source, s->dataSource);
            EXPECT_EQ(&context, s->context);
        }
    }
    counting.ExpectBalanced();
}

TEST(RoutinePatterns, ScratchSeriesIsReleasedWhenEvaluationThrows) {
    CountingAllocator counting;
    ScriptedFormula formula;
    formula.throwAfterFilling = true;
    FormulaSeries result;
    ExprNode series = SeriesNode();
    // The exception leaves the constructor, so the destructor of RoutineArgument does not run and
    // the release has to come from what it had already built.
    EXPECT_THROW(RoutineArgument(&formula, &series, &result), std::runtime_error);
    // One array was allocated, which shows the throw came after the filling; without this the
    // balance would prove nothing.
    EXPECT_EQ(1, counting.Allocated(kAllocElements));
    counting.ExpectBalanced();
}

TEST(RoutinePatterns, ConstantArgumentsAreTruncatedTowardZero) {
    ScriptedFormula formula;
    FormulaSeries result;
    // Toward zero, not down: -5.9 gives -5 where a floor would give -6. Infinity and NaN give 0,
    // while the invalid value passes as the plain number 2147483647.
    struct Case { double x; double expected; };
    // No 32-bit limit: a weight beyond it is still a weight.
    const Case cases[] = {{5.9, 5}, {-5.9, -5}, {0.0, 0}, {kInvalidValue, 2147483647}, {1e12 + 0.5, 1e12},
                          {-5e9 - 0.7, -5e9}, {HUGE_VAL, 0}, {NAN, 0}};
    for (const Case& c : cases) {
        ExprNode n = Constant(c.x);
        EXPECT_EQ(c.expected, EvaluateConstantArgument(&formula, &n, &result)) << c.x;
    }
    EXPECT_EQ(&result, formula.seen.front()) << "evaluated with the result series itself";
    EXPECT_EQ(0, EvaluateConstantArgument(&formula, nullptr, &result));
}

TEST(RoutinePatterns, FirstValidIndex) {
    // Fresh values count as invalid, so the search runs off the end and answers the count, 4.
    CalcValue v[4];
    EXPECT_EQ(4, FirstValidIndex(v, 4));
    // Zero is a valid value: only invalid ones are skipped.
    v[2].value = 0.0;
    EXPECT_EQ(2, FirstValidIndex(v, 4));
    v[0].value = -1.0;
    EXPECT_EQ(0, FirstValidIndex(v, 4));
    EXPECT_EQ(0, FirstValidIndex(nullptr, 0));
}

TEST(RoutinePatterns, SingleBarIndexInsideTheBarsOnly) {
    FormulaSeries s(kSeriesSingleBar);
    EXPECT_TRUE(IsSingleBarMode(&s));
    EXPECT_FALSE(IsSingleBarMode(nullptr));
    struct Case { int32_t index; int32_t bars; int32_t expected; };
    const Case cases[] = {{-1, 5, -1}, {0, 5, 0}, {4, 5, 4}, {5, 5, -1}, {0, 0, -1}};
    for (const Case& c : cases) {
        s.barIndex = c.index;
        EXPECT_EQ(c.expected, SingleBarIndex(&s, c.bars)) << c.index << "/" << c.bars;
    }
}

// A source of three closes, 10, 11 and 12, and no other series. The counter is declared first so
// that it is destroyed after the source.
class SourceWithCloses : public ::testing::Test {
protected:
    void SetUp() override {
        DataSeries* close = source_.GetOrCreateSeries(3, 0, kSeriesClose, false);
        for (int i = 0; i < 3; ++i) close->Elements()[i].value = 10.0 + i;
    }
    CountingAllocator counting_;
    CZqDataSource source_;
};

TEST_F(SourceWithCloses, DataRoutinesLendTheSourceSeries) {
    FormulaSeries result;
    EXPECT_EQ(kSeriesMarker, LendSourceSeries(&result, &source_, kSeriesClose));
    EXPECT_EQ(source_.LookupSeries(kSeriesClose), result.elements);
    EXPECT_EQ(3, result.count);
    EXPECT_TRUE(result.TestFlags(kSeriesNotOwned));
    result.Release();
    EXPECT_EQ(11.0, source_.LookupSeries(kSeriesClose)[1].value) << "a lent array is never released";
    // A series the source lacks and a missing source both answer invalid and leave the target
    // without an array.
    FormulaSeries other;
    EXPECT_EQ(kInvalidValue, LendSourceSeries(&other, &source_, kSeriesVolume));
    EXPECT_EQ(kInvalidValue, LendSourceSeries(&other, nullptr, kSeriesClose));
    EXPECT_EQ(nullptr, other.elements);
}

TEST_F(SourceWithCloses, SingleBarDataValueAtTheBarIndex) {
    FormulaSeries s(kSeriesSingleBar);
    struct Case { int32_t index; double expected; };
    const Case cases[] = {{-1, kInvalidValue}, {0, 10.0}, {2, 12.0}, {3, kInvalidValue}};
    for (const Case& c : cases) {
        s.barIndex = c.index;
        EXPECT_EQ(c.expected, SourceSeriesValueAt(&s, &source_, kSeriesClose)) << c.index;
    }
    // Bar 0 is a good index, so the missing amount series alone makes this invalid.
    s.barIndex = 0;
    EXPECT_EQ(kInvalidValue, SourceSeriesValueAt(&s, &source_, kSeriesAmount));
}

TEST_F(SourceWithCloses, DataSourceComesFromSeriesThenFormulaThenDefault) {
    CZqDataSource active, fallback;
    // The formula holds the address of this cell, so changing the cell later changes its source
    // without touching the formula.
    CZqDataSource* cell = nullptr;
    CExpression formula;
    formula.m_ppDataSourceCell = &cell;
    SetDefaultDataSources(&fallback, nullptr);
    FormulaSeries result;
    EXPECT_EQ(&fallback, RoutineDataSource(&result, &formula));
    cell = &active;
    EXPECT_EQ(&active, RoutineDataSource(&result, &formula));
    result.dataSource = &source_;
    EXPECT_EQ(&source_, RoutineDataSource(&result, &formula));
    // The default outlives this test and points to a local, so it is cleared before the local
    // goes.
    SetDefaultDataSources(nullptr, nullptr);
    formula.m_ppDataSourceCell = nullptr;
    EXPECT_EQ(nullptr, RoutineDataSource(nullptr, &formula));
}

TEST_F(SourceWithCloses, SeriesAndPeriodExchangeRoles) {
    ScriptedFormula formula;
    FormulaSeries result;
    ExprNode five = Constant(5), closes = SeriesNode(), three = Constant(3);
    RoutineArgument c1(&formula, &closes, &result), p1(&formula, &five, &result);
    RoutineArgument p2(&formula, &five, &result), c2(&formula, &closes, &result);
    RoutineArgument a(&formula, &five, &result), b(&formula, &three, &result);
    SeriesAndPeriod normal = ExchangeRoles(c1, p1);
    // The constant comes first here: the series is still taken as data and the constant as period.
    SeriesAndPeriod exchanged = ExchangeRoles(p2, c2);
    EXPECT_EQ(&c1, normal.data);
    EXPECT_EQ(5.0, normal.period);
    EXPECT_EQ(&c2, exchanged.data);
    EXPECT_EQ(5.0, exchanged.period);
    // With no series on either side the second value, 3, is still the period.
    SeriesAndPeriod none = ExchangeRoles(a, b);
    EXPECT_EQ(nullptr, none.data);
    EXPECT_EQ(3.0, none.period);
}

TEST(RoutinePatterns, SizingFillsInvalidAndReportsAFailedAllocation) {
    CountingAllocator counting;
    {
        FormulaSeries s;
        EXPECT_TRUE(SizeResultSeries(&s, 4));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(kInvalidValue, s.elements[i].value);
        counting.FailAllocations(true);
        FormulaSeries t;
        EXPECT_FALSE(SizeResultSeries(&t, 4));
        EXPECT_EQ(nullptr, t.elements);
        counting.FailAllocations(false);
        EXPECT_FALSE(SizeResultSeries(nullptr, 4));
    }
    counting.ExpectBalanced();
}

}  // namespace
