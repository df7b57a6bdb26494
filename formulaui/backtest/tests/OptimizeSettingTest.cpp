/*
 * Checks how marked parameter ranges become numbered optimisation runs and which values each run
 * writes into a result. Build fills a set directly through its item and mark arrays, and Walk
 * applies the runs in order to one shared result. That order matters, because a run leaves the
 * parameters above its highest non-zero digit untouched and relies on what the result already
 * holds. Other cases build a set from a formula, with and without a narrowed window, and take it
 * through copying and serialising, including damaged counts that must leave it empty.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "BacktestTestUtil.h"
#include "formulaui/backtest/ExchOptimizeSetting.h"

namespace {

struct Range {
    double min, max, step;
    bool marked;
};

void Build(ExchOptimizeSetting& set, const std::vector<Range>& ranges) {
    ASSERT_EQ(1, set.Allocate(static_cast<int32_t>(ranges.size())));
    for (size_t i = 0; i < ranges.size(); ++i) {
        ExchOptimizeParam& p = set.m_pItems[i];
        // Zeroes the bytes behind the short name too, since the round-trip case compares whole
        // items with memcmp.
        std::memset(&p, 0, sizeof p);
        p.SetName("P", 1);
        p.min = ranges[i].min;
        p.max = ranges[i].max;
        p.step = ranges[i].step;
        set.m_pMarks[i] = ranges[i].marked ? 'y' : 'n';
    }
    // The count is set by hand once the items and marks are filled; Allocate is only asked for the
    // room.
    set.m_count = static_cast<int32_t>(ranges.size());
}

// The values each run leaves, every run starting from the previous one's, the first from the
// parameters' minima (as the engine runs them).
std::vector<std::vector<double>> Walk(const ExchOptimizeSetting& set, const std::vector<double>& start) {
    ExchRunResult result;
    result.m_parameterValues = start;
    std::vector<std::vector<double>> runs;
    for (int32_t run = 0; run < set.GetRunCount(); ++run) {
        // The result is not reset between runs, so each one builds on the values left by the run
        // before.
        EXPECT_EQ(1, set.ApplyRun(run, result));
        runs.push_back(result.m_parameterValues);
    }
    return runs;
}

// Run 3 of the first case is 1 * 2 + 1: digit 1 of 5..15 gives 10 and digit 1 of 1..2 gives 2. A
// range has the whole steps that fit plus one, so 1..10 by 4 has three values, 1, 5 and 9.
TEST(ExchOptimizeSetting, RunsAsMixedRadixWithTheLastMarkedParameterLeastSignificant) {
    struct Case {
        const char* name;
        std::vector<Range> ranges;
        std::vector<double> start;
        int32_t runs;
        std::vector<std::vector<double>> values;  // per run; empty: not checked
    } cases[] = {
        {"two marked: 5..15/5 and 1..2/1", {{5, 15, 5, true}, {1, 2, 1, true}}, {5, 1}, 6,
         {{5, 1}, {5, 2}, {10, 1}, {10, 2}, {15, 1}, {15, 2}}},
        {"first and third of three", {{1, 2, 1, true}, {7, 9, 1, false}, {3, 4, 1, true}}, {1, 8, 3}, 4,
         {{1, 8, 3}, {1, 8, 4}, {2, 8, 3}, {2, 8, 4}}},
        {"step 0 counts as 1, every value the minimum", {{1, 3, 0, true}}, {1}, 3, {{1}, {1}, {1}}},
        {"1..10 step 4", {{1, 10, 4, true}}, {1}, 3, {{1}, {5}, {9}}},
        {"1..10.5 step 4.5", {{1, 10.5, 4.5, true}}, {1}, 3, {{1}, {5.5}, {10}}},
        {"max below min by less than the step", {{5, 4, 2, true}}, {5}, 1, {{5}}},
        {"no mark", {{1, 10, 1, false}, {1, 5, 1, false}}, {1, 1}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExchOptimizeSetting set;
        Build(set, c.ranges);
        EXPECT_EQ(c.runs, set.GetRunCount());
        EXPECT_EQ(c.values, Walk(set, c.start));
    }
}

TEST(ExchOptimizeSetting, SingleRunsWriteOnlyTheirDigitsAndRunZeroNothing) {
    ExchOptimizeSetting set;
    Build(set, {{5, 15, 5, true}, {1, 2, 1, true}});
    ExchRunResult result;
    for (auto [run, expected] : std::vector<std::pair<int, std::vector<double>>>{
             {5, {15, 2}}, {3, {10, 2}}, {2, {10, 1}}, {1, {-1, 2}}, {0, {-1, -1}}}) {
        // The -1 marks a value the run did not write. Run 2 has digits 1 and 0 and writes both,
        // while run 1 has a leading 0 and leaves the first value at -1.
        result.m_parameterValues = {-1, -1};
        EXPECT_EQ(1, set.ApplyRun(run, result));
        EXPECT_EQ(expected, result.m_parameterValues) << "run " << run;
    }
    // Six runs are numbered 0 to 5, so 6 and -1 are both refused.
    EXPECT_EQ(0, set.ApplyRun(6, result));
    EXPECT_EQ(0, set.ApplyRun(-1, result));
    result.m_parameterValues.clear();
    // A result without room for the parameter values is refused as well.
    EXPECT_EQ(0, set.ApplyRun(1, result));
}

TEST(ExchOptimizeSetting, RunCountSaturatesInsteadOfOverflowing) {
    ExchOptimizeSetting set;
    Build(set, std::vector<Range>(9, Range{0, 10, 1, true}));  // 11^9 runs
    // 11^9 is 2357947691, above the largest int32_t, so the count stops at 2147483647.
    EXPECT_EQ(2147483647, set.GetRunCount());
    ExchRunResult result;
    result.m_parameterValues.assign(9, 0.0);
    // The last run number under the capped count must still give each parameter a digit from 0 to
    // 10.
    EXPECT_EQ(1, set.ApplyRun(2147483646, result));
    for (double v : result.m_parameterValues) EXPECT_LE(v, 10.0);
}

TEST(ExchOptimizeSetting, SelectionQueriesCountMarksOnlyAndAnInvalidSetAnswersNothing) {
    ExchOptimizeSetting set;
    EXPECT_FALSE(set.IsValid());
    EXPECT_EQ(0, set.GetRunCount());
    EXPECT_EQ(-1, set.GetSelectedIndex(0));
    EXPECT_EQ(nullptr, set.GetSelectedItem(0));
    Build(set, {{1, 2, 1, false}, {3, 4, 1, true}, {5, 6, 1, true}});
    EXPECT_EQ(2, set.CountSelected());
    // GetSelectedIndex counts marked items only and returns the position among all items: the
    // first marked one is item 1. IsSelected below takes the position itself.
    EXPECT_EQ(1, set.GetSelectedIndex(0));
    EXPECT_EQ(2, set.GetSelectedIndex(1));
    EXPECT_EQ(-1, set.GetSelectedIndex(2));
    EXPECT_EQ(5.0, set.GetSelectedItem(1)->min);
    EXPECT_EQ(0, set.IsSelected(0));
    EXPECT_EQ(1, set.IsSelected(2));
    EXPECT_EQ(0, set.IsSelected(3));
    ExchOptimizeSetting copy;
    copy.CopyFrom(set);
    EXPECT_EQ(set.m_count, copy.m_count);
    EXPECT_EQ(4, copy.GetRunCount());
}

TEST(ExchOptimizeSetting, BuiltFromAFormulaWithAndWithoutTheWindow) {
    FixtureFormulas formulas;
    CExpression* f = formulas.Add("MACD", 4);
    f->AddParameter("LONG", MakeParam(12, 1, 100));         // no step: a tenth of the range
    f->AddParameter("SHORT", MakeParam(3, 2, 6, 0.5));      // own step; too narrow for the window
    f->AddParameter("ZERO", MakeParam(4, 4, 4));            // an empty range: step 1
    ExchOptimizeSetting set;
    ASSERT_EQ(1, set.InitFromFormula(f, false));
    ASSERT_EQ(3, set.m_count);
    EXPECT_STREQ("LONG", set.m_pItems[0].name);
    EXPECT_EQ(1.0, set.m_pItems[0].min);
    EXPECT_EQ(100.0, set.m_pItems[0].max);
    EXPECT_DOUBLE_EQ(9.9, set.m_pItems[0].step);
    EXPECT_EQ(0.5, set.m_pItems[1].step);
    EXPECT_EQ(1.0, set.m_pItems[2].step);
    EXPECT_EQ(0, set.CountSelected());

    // The window reaches 5 to each side of the current value, so 12 gives 7..17 by 1, eleven
    // values. SHORT keeps its own range and step, and every parameter is now marked.
    ASSERT_EQ(1, set.InitFromFormula(f, true));
    EXPECT_EQ(7.0, set.m_pItems[0].min);
    EXPECT_EQ(17.0, set.m_pItems[0].max);
    EXPECT_EQ(1.0, set.m_pItems[0].step);
    EXPECT_EQ(11, set.m_pItems[0].GetStepCount());
    EXPECT_EQ(2.0, set.m_pItems[1].min);
    EXPECT_EQ(6.0, set.m_pItems[1].max);
    EXPECT_EQ(0.5, set.m_pItems[1].step);
    EXPECT_EQ(3, set.CountSelected());
    // A null formula fails and leaves the set of three as it was.
    EXPECT_EQ(0, set.InitFromFormula(nullptr, true));
    EXPECT_EQ(3, set.m_count);

    CExpression bare;
    // A formula without parameters returns success yet leaves an invalid set, so a caller must
    // check IsValid as well as the return value.
    EXPECT_EQ(1, set.InitFromFormula(&bare, true));
    EXPECT_FALSE(set.IsValid());
}

TEST(ExchOptimizeParam, LongNamesAreCutTo63BytesOnACharacterBoundary) {
    ExchOptimizeParam p{};
    // Bytes 63 and 64 form one character. Cutting at 63 would keep half of it, so the name ends
    // after 62 bytes, while plain ASCII below fills all 63.
    std::string name(62, 'a');
    name += "参数";  // a double-byte character across byte 63
    p.SetName(name.c_str(), static_cast<int>(name.size()));
    EXPECT_EQ(62u, std::strlen(p.name));
    std::string ascii(80, 'b');
    p.SetName(ascii.c_str(), 80);
    EXPECT_EQ(63u, std::strlen(p.name));
}

TEST(ExchOptimizeSetting, SerialisedFormRoundTripsAndDamagedCountsLeaveTheSetEmpty) {
    ExchOptimizeSetting set;
    Build(set, {{5, 15, 5, true}, {1, 2, 1, false}});
    Bytes bytes = StoreBytes([&](CArchive& ar) { set.Serialize(ar); });
    // count, capacity, two items of "P" and three doubles, the marks "yn".
    ASSERT_EQ(8u + 2 * (2 + 24) + 3, bytes.size());
    ExchOptimizeSetting back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(2, back.m_count);
    EXPECT_EQ(0, std::memcmp(set.m_pItems, back.m_pItems, 2 * sizeof(ExchOptimizeParam)));
    EXPECT_EQ(1, back.IsSelected(0));
    EXPECT_EQ(0, back.IsSelected(1));

    struct Damage {
        const char* name;
        int32_t count, capacity;
    } damages[] = {{"count above capacity", 3, 2}, {"negative count", -1, 2}, {"capacity beyond the data", 2, 1000000}};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Bytes bad = bytes;
        // The count is the first four bytes and the capacity the next four, so each can be damaged
        // alone.
        std::memcpy(bad.data(), &d.count, 4);
        std::memcpy(bad.data() + 4, &d.capacity, 4);
        ExchOptimizeSetting loaded;
        // The target starts with two items, so that the checks below prove a failed load empties
        // it.
        loaded.CopyFrom(set);
        bool thrown = false;
        try {
            LoadBytes(bad, [&](CArchive& ar) { loaded.Serialize(ar); });
        } catch (CArchiveException* e) {
            thrown = true;
            // A class library exception caught by pointer has to be released through Delete.
            e->Delete();
        }
        EXPECT_TRUE(thrown);
        EXPECT_FALSE(loaded.IsValid());
        EXPECT_EQ(0, loaded.m_count);
        EXPECT_EQ(0, loaded.m_capacity);
    }
}

}  // namespace
