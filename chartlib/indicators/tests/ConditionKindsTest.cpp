/*
 * Checks how a stock-picking condition is evaluated over bars and how the matches of several
 * conditions become those of a group. The first tests feed hand-made lines or a value text to
 * RunConditionKind, which appends a CalcMatch of date and bar for every hit and returns their
 * number. CombineGroupMatches then merges such lists by date, and further tests cover the date
 * window, the table of matches per stock and the numbered description text. Bars, flags and the
 * match table are shared state, so tests put them back or clear them.
 */
#include <gtest/gtest.h>
#include "CalcTestSupport.h"
#include "chartlib/indicators/CalcConditions.h"
#include "chartlib/indicators/CalcGroup.h"
#include "chartlib/indicators/CodeMatches.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/UnionItem.h"
#include "formula/engine/Value.h"

namespace {

// Stands for a bar on which a line has no value; comparisons with it must not hold, even against
// -100.
constexpr double X = kInvalidValue;

std::vector<CalcValue> Elements(const std::vector<double>& values) {
    std::vector<CalcValue> elements;
    for (double v : values) elements.emplace_back(v);
    return elements;
}

// One item over fixture lines: line 1 and, when given, line 2 as operands.
struct KindCase {
    const char* name;
    int kind;
    std::vector<double> line1, line2;
    // Operand as a number in text, used when line2 is empty. Together with text3 it gives the two
    // bounds of kind 3.
    const char* text2;
    const char* text3;
    // When false, the last bar alone is tested.
    bool allBars;
    std::vector<int> bars;  // where it holds, in order
};

class ConditionKinds : public ::testing::Test {
protected:
    // The bars and the allBars flag live in shared objects and would otherwise still be set when
    // the next test runs.
    void TearDown() override {
        GetCalcState().allBars = 0;
        GetCalcDataSource()->SetBars(nullptr, 0, 0, 0, -1, 0, -1, 0, false);
    }
    // The matches of the kind over the lines (the date series holds consecutive days).
    std::vector<CalcMatch> Run(const KindCase& c, int* result) {
        const std::vector<BarRecord> bars = MakeBars(std::vector<int>(c.line1.size(), 1000));
        LoadCalcBars(bars);
        GetCalcState().allBars = c.allBars ? 1 : 0;
        UnionItem condition;
        condition.m_formulaKind = 1;
        condition.m_comparison = static_cast<uint8_t>(c.kind);
        condition.m_firstValue = c.text2;
        condition.m_secondValue = c.text3;
        CalcItem item(&condition, false);
        // LineView holds bare pointers, so the elements are kept in members that stay unchanged
        // until the evaluation is over.
        l1 = Elements(c.line1);
        l2 = Elements(c.line2);
        item.line[0] = LineView{l1.data(), static_cast<int32_t>(l1.size())};
        item.bound[0] = &dummy;
        if (!c.line2.empty()) {
            item.line[1] = LineView{l2.data(), static_cast<int32_t>(l2.size())};
            item.bound[1] = &dummy;
        }
        *result = RunConditionKind(item, 0, static_cast<int>(c.line1.size()), nullptr);
        return item.matches;
    }
    std::vector<CalcValue> l1, l2;
    CValue dummy;
};

TEST_F(ConditionKinds, Table) {
    // "Equal fails" has a 4 on bar 0 and still finds nothing, since only bar 1 is tested. Kind 3
    // excludes its bounds and accepts them in either order. Kinds 4 and 5 need the bar before: 1
    // then 3 against a line at 2 crosses up on bar 1, whereas one bar alone, or an invalid earlier
    // bar, cannot cross. Kinds 6, 7 and 255 hold for nothing.
    const KindCase cases[] = {
        {"greater holds", 0, {1, 5}, {}, "4", "", false, {1}},
        {"greater fails", 0, {1, 4}, {}, "4", "", false, {}},
        {"greater than a line", 0, {1, 5}, {9, 4}, "", "", false, {1}},
        {"greater, invalid operand", 0, {1, X}, {}, "-100", "", false, {}},
        {"greater, invalid line 2", 0, {1, 5}, {9, X}, "", "", false, {}},
        {"less holds", 1, {9, 3}, {}, "4", "", false, {1}},
        {"less fails", 1, {1, 4}, {}, "4", "", false, {}},
        {"equal holds", 2, {1, 4}, {}, "4", "", false, {1}},
        {"equal fails", 2, {4, 4.5}, {}, "4", "", false, {}},
        {"between holds", 3, {0, 5}, {}, "4", "6", false, {1}},
        {"between, reversed bounds", 3, {0, 5}, {}, "6", "4", false, {1}},
        {"between, at a bound", 3, {0, 6}, {}, "4", "6", false, {}},
        {"cross up holds", 4, {1, 3}, {2, 2}, "", "", false, {1}},
        {"cross up, was above", 4, {3, 4}, {2, 2}, "", "", false, {}},
        {"cross up, one bar", 4, {3}, {2}, "", "", false, {}},
        {"cross up over a number", 4, {1, 3}, {}, "2", "", false, {1}},
        {"cross down holds", 5, {3, 1}, {2, 2}, "", "", false, {1}},
        {"cross down, invalid before", 5, {X, 1}, {2, 2}, "", "", false, {}},
        {"formula true", 8, {0, 1}, {}, "", "", false, {1}},
        {"formula false", 8, {1, 0}, {}, "", "", false, {}},
        {"formula invalid", 8, {1, X}, {}, "", "", false, {}},
        {"coloured K-line", 10, {0, 2}, {}, "", "", false, {1}},
        {"kind 6 never", 6, {5, 5}, {}, "1", "", false, {}},
        {"kind 7 never", 7, {5, 5}, {}, "1", "", false, {}},
        {"unset kind never", 255, {5, 5}, {}, "1", "", false, {}},
        {"all bars: greater", 0, {5, 1, 5, X}, {}, "4", "", true, {0, 2}},
        {"all bars: cross up", 4, {1, 3, 1, 3}, {2, 2, 2, 2}, "", "", true, {1, 3}},
        {"all bars: formula", 8, {1, 0, 1}, {}, "", "", true, {0, 2}},
    };
    for (const KindCase& c : cases) {
        // Starts at -1, which is no possible count, so a result that was not written would show.
        int result = -1;
        const std::vector<CalcMatch> matches = Run(c, &result);
        // This must stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(c.bars.size(), matches.size()) << c.name;
        EXPECT_EQ(static_cast<int>(c.bars.size()), result) << c.name;
        for (size_t i = 0; i < matches.size(); ++i) {
            EXPECT_EQ(c.bars[i], matches[i].bar) << c.name;
            // Bar 0 is dated 5 January 2026 and each bar is a day later. Taking off a negative
            // number of days adds them: bar 2 gives 20260107.
            EXPECT_EQ(PackedDateLessDays(20260105, -c.bars[i]), matches[i].date) << c.name;
        }
    }
}

TEST_F(ConditionKinds, TradeSignalCountsBothLinesOfABar) {
    // Operands bound to ENTERLONG and EXITLONG: both true on bar 1.
    const KindCase c{"trade", 9, {0, 1, 1}, {0, 1, 0}, "", "", true, {}};
    int result = 0;
    const std::vector<CalcMatch> matches = Run(c, &result);
    EXPECT_EQ(3, result);
    ASSERT_EQ(3u, matches.size());
    EXPECT_EQ(1, matches[0].bar);
    EXPECT_EQ(1, matches[1].bar);
    EXPECT_EQ(2, matches[2].bar);
}

TEST_F(ConditionKinds, DataFieldComparesItsValueText) {
    UnionItem condition;
    condition.m_formulaKind = kDataFieldKind;
    condition.m_firstValue = "4";
    condition.m_secondValue = "6";
    // The item is built once and refers to the condition, so the comparison changed in the loop
    // takes effect without a new item.
    CalcItem item(&condition, false);
    struct Case {
        int kind;
        const char* value;
        int expected;
    } cases[] = {{0, "5.000", 1}, {0, "3.000", 0}, {1, "3.000", 1}, {2, "4.000", 1}, {3, "5.500", 1},
                 {3, "6.000", 0}, {4, "5.000", 0}, {5, "5.000", 0}, {8, "1.000", 0}, {9, "1.000", 0}, {10, "1.000", 0}};
    for (const Case& c : cases) {
        condition.m_comparison = static_cast<uint8_t>(c.kind);
        // Matches are appended, so those of the row before have to go first.
        item.matches.clear();
        // No bars are given, just the value text. It is compared as a number, so "4.000" equals
        // "4". Crossings and formula kinds need lines and find nothing here.
        EXPECT_EQ(c.expected, RunConditionKind(item, 0, 0, c.value)) << c.kind << " " << c.value;
        ASSERT_EQ(static_cast<size_t>(c.expected), item.matches.size());
        // The match of a data field belongs to no bar; the group tests below write it as date -1,
        // bar -1.
        if (c.expected) EXPECT_FALSE(item.matches[0].IsBar());
    }
}

// Groups of fixture matches.
CalcMatch M(int32_t date, int32_t bar) { return CalcMatch{date, bar}; }

// The caller's vector owns the conditions, because the items keep plain pointers to them. It must
// outlive the group.
std::unique_ptr<CalcGroup> GroupOf(bool all, int32_t endDate, int32_t daySpan,
                                   const std::vector<std::vector<CalcMatch>>& itemMatches,
                                   std::vector<std::unique_ptr<UnionItem>>& conditions) {
    auto group = std::make_unique<CalcGroup>();
    group->allFlag = all ? 1 : 0;
    group->endDate = endDate;
    group->daySpan = daySpan;
    for (const auto& matches : itemMatches) {
        // Each condition is allocated on its own, so its address stays valid when the vector grows
        // for the next one.
        conditions.push_back(std::make_unique<UnionItem>());
        conditions.back()->m_formulaKind = 1;
        auto item = std::make_unique<CalcItem>(conditions.back().get(), false);
        item->matches = matches;
        group->items.push_back(std::move(item));
    }
    return group;
}

TEST(CombineGroupMatchesTest, Table) {
    struct Case {
        const char* name;
        bool all;
        int32_t daySpan;
        // One list per item. For "one of" they are walked from the last item and its last match
        // back to the first. For "all" a date must occur in each list, and the result takes its
        // bar from the shortest one: bar 3 rather than 10.
        std::vector<std::vector<CalcMatch>> items;
        std::vector<CalcMatch> expected;
    } cases[] = {
        {"one of: every match, last item first", false, 0, {{M(20260105, 0)}, {M(20260106, 1), M(20260107, 2)}},
         {M(20260107, 2), M(20260106, 1), M(20260105, 0)}},
        {"all: common dates", true, 0, {{M(20260105, 0), M(20260106, 1)}, {M(20260106, 1), M(20260107, 2)}},
         {M(20260106, 1)}},
        {"all: one item without a match", true, 0, {{M(20260105, 0)}, {}}, {}},
        {"all: the smaller item is the reference", true, 0, {{M(20260105, 10), M(20260106, 11)}, {M(20260105, 3)}},
         {M(20260105, 3)}},
        {"all: a data field holds for every date", true, 0, {{M(-1, -1)}, {M(20260106, 4), M(20260107, 5)}},
         {M(20260107, 5), M(20260106, 4)}},
        {"all: data fields alone", true, 0, {{M(-1, -1)}, {M(-1, -1)}}, {M(-1, -1)}},
        {"one of, day span 3 to 10 January", false, 3, {{M(20260106, 0), M(20260107, 1), M(20260111, 2)}},
         {M(20260107, 1)}},
        {"all, day span", true, 3, {{M(20260106, 0), M(20260108, 1)}, {M(20260106, 0), M(20260108, 1)}},
         {M(20260108, 1)}},
    };
    for (const Case& c : cases) {
        // Declared before the group, so that the conditions are destroyed after the items that
        // point to them.
        std::vector<std::unique_ptr<UnionItem>> conditions;
        // The end is 10 January throughout. Span 3 admits the 7th to the 10th, dropping the 6th
        // and the 11th; with span 0 even the 5th stays.
        auto group = GroupOf(c.all, 20260110, c.daySpan, c.items, conditions);
        CombineGroupMatches(*group);
        EXPECT_EQ(c.expected, group->matches) << c.name;
        // Combining empties the items' lists, so a second call would have nothing left to merge.
        for (const auto& item : group->items) EXPECT_TRUE(item->matches.empty()) << c.name;
    }
}

TEST(IsMatchInGroupWindowTest, Bounds) {
    CalcGroup group;
    group.endDate = 20260120;
    // The window starts 10 days before m0, on 5 January, and not 10 days before the group's end,
    // which would be the 10th.
    group.daySpan = 10;
    const CalcMatch m0{20260115, 5};
    EXPECT_TRUE(IsMatchInGroupWindow(group, m0, M(20260105, 0)));   // m0 less the span
    EXPECT_TRUE(IsMatchInGroupWindow(group, m0, M(20260120, 9)));   // the group's end
    EXPECT_TRUE(IsMatchInGroupWindow(group, m0, M(20260112, 3)));
    EXPECT_FALSE(IsMatchInGroupWindow(group, m0, M(20260104, 0)));
    EXPECT_FALSE(IsMatchInGroupWindow(group, m0, M(20260121, 0)));
    // The date -1 of a data field is never inside a window.
    EXPECT_FALSE(IsMatchInGroupWindow(group, m0, M(-1, -1)));
}

TEST(CodeMatchesTest, KeyedByMarketAndCode) {
    // The table is shared by the process, so the test begins with an empty one.
    ClearCodeMatches(true);
    StockKey shanghai{}, shenzhen{};
    shanghai.type = 0x1100;
    shanghai.SetCode("000001");
    shenzhen.type = 0x1200;
    // Both stocks carry the same code and differ in type alone, so a table keyed by code would
    // merge them.
    shenzhen.SetCode("000001");
    AddCodeMatches(shanghai, {M(20260105, 0)});
    AddCodeMatches(shenzhen, {M(20260106, 1), M(20260107, 2)});
    // Counts stocks, not matches: two entries hold three matches.
    EXPECT_EQ(2, CodeMatchCount());
    ASSERT_NE(nullptr, FindCodeMatches(shanghai));
    ASSERT_NE(nullptr, FindCodeMatches(shenzhen));
    EXPECT_EQ(1u, FindCodeMatches(shanghai)->size());
    EXPECT_EQ(2u, FindCodeMatches(shenzhen)->size());
    AddCodeMatches(shanghai, {M(20260108, 3)});  // kept and added to
    EXPECT_EQ(2u, FindCodeMatches(shanghai)->size());
    // The data source of a chart finds the stock's list when the stock is set.
    CZqDataSource source(nullptr, 0);
    source.SetStock(&shenzhen);
    // The addresses are equal, so the source hands out the table's own list and not a copy. It is
    // read before the table is cleared.
    EXPECT_EQ(FindCodeMatches(shenzhen), source.GetCodeMatches());
    ClearCodeMatches(false);
    EXPECT_EQ(0, CodeMatchCount());
    EXPECT_EQ(nullptr, FindCodeMatches(shanghai));
}

TEST(DescribeConditionsTest, TwoGroups) {
    std::vector<std::unique_ptr<UnionItem>> conditions;
    auto first = GroupOf(true, 0, 0, {{}, {}}, conditions);
    // Both calls append to one vector: conditions 0 and 1 belong to the first group, condition 2
    // to the second.
    auto second = GroupOf(false, 0, 0, {{}}, conditions);
    conditions[0]->m_formulaKind = 2;
    conditions[0]->m_formulaName = "SELA";
    conditions[1]->m_formulaKind = 4;
    conditions[1]->m_formulaName = "TRADEB";
    conditions[2]->m_formulaKind = 1;
    conditions[2]->m_formulaName = "MACD";
    conditions[2]->m_lineName = "DIF";
    conditions[2]->m_comparison = 0;
    conditions[2]->m_firstValue = "0";
    // Holds plain pointers; first and second still own the groups.
    CPtrArray groups;
    groups.Add(first.get());
    groups.Add(second.get());
    CString text;
    DescribeConditions(text, groups);
    CString a, b, c;
    // The expected text is built from Describe itself, so the comparison covers numbering,
    // headings and line ends rather than the wording of a condition.
    conditions[0]->Describe(a, "条件选股");
    conditions[1]->Describe(b, "交易系统");
    conditions[2]->Describe(c, "技术指标");
    ASSERT_FALSE(a.IsEmpty());
    ASSERT_FALSE(c.IsEmpty());
    EXPECT_NE(-1, a.Find("条件选股"));
    // The heading follows the group's all flag, and conditions are numbered within their group:
    // 1.1 and 1.2, then 2.1.
    EXPECT_STREQ("1.下列条件同时成立\r\n1.1" + a + "\r\n1.2" + b + "\r\n2.下列条件之一成立\r\n2.1" + c + "\r\n", text);
}

}  // namespace
