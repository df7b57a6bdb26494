/*
 * Builds a condition that holds one group with one item, then checks its archived bytes, its
 * reload, its copy and the texts made from it. The first three tests share MakeCondition, whose
 * fields mostly have distinct values so that a swapped or dropped one is noticed. The description
 * test works through a shared formula map that it installs and takes away again. The last test
 * reaches a condition only through the service table, as code that knows it as a void pointer
 * would.
 */
#include <gtest/gtest.h>
#include "formula/engine/AnalysisPeriods.h"
#include "formula/engine/ConditionServices.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "platform/classlib/ArchiveException.h"
#include "EngineTestUtil.h"

namespace {

// The caller owns the result and deletes only the condition; groups and items are handed over by
// AddGroup and AddItem.
UnionCondition* MakeCondition() {
    auto* condition = new UnionCondition();
    condition->m_name = "C1";
    auto* group = new UnionGroup();
    group->m_title = "T";
    group->m_firstDay = 3;
    group->m_lastDay = 10;
    // Nonzero on purpose: the archive has to keep these two fields, while CopyFrom must not carry
    // them over.
    group->m_stored1 = 7;
    group->m_stored2 = 8;
    group->m_allFlag = 1;
    auto* item = new UnionItem();
    item->m_formulaName = "MACD";
    item->m_formulaKind = 1;
    item->m_period = 6;
    item->m_lineName = "DIF";
    item->m_comparison = kCompareCrossAbove;
    item->m_firstValue = "0";
    group->AddItem(item);
    condition->AddGroup(group);
    return condition;
}

}  // namespace

TEST(UnionCondition, ArchiveLayoutBytes) {
    std::unique_ptr<UnionCondition> condition(MakeCondition());
    Bytes bytes = StoreBytes([&](CArchive& ar) { condition->Serialize(ar); });
    // A short string is one length byte and its characters, with no terminator, so the unset
    // second value is a single 0. Counts, days and the kind take four bytes, low byte first; the
    // period takes two, the flag and the comparison one each.
    const Bytes expected = {
        2, 'C', '1', 1, 0, 0, 0,                        // name, group count
        1, 'T', 3, 0, 0, 0, 10, 0, 0, 0, 7, 0, 0, 0,    // title, first day, last day, field at 12
        8, 0, 0, 0, 1, 1, 0, 0, 0,                      // field at 16, any flag, item count
        4, 'M', 'A', 'C', 'D', 1, 0, 0, 0, 6, 0,        // formula name, kind, period
        3, 'D', 'I', 'F', 4, 1, '0', 0,                 // line name, comparison, first and second value
    };
    EXPECT_EQ(bytes, expected);
}

TEST(UnionCondition, ArchiveRoundTripKeepsEveryField) {
    std::unique_ptr<UnionCondition> condition(MakeCondition());
    Bytes first = StoreBytes([&](CArchive& ar) { condition->Serialize(ar); });
    UnionCondition loaded;
    LoadBytes(first, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetGroupCount(), 1);
    UnionGroup* group = loaded.GetGroup(0);
    EXPECT_EQ(group->m_firstDay, 3);
    EXPECT_EQ(group->m_lastDay, 10);
    EXPECT_EQ(group->m_allFlag, 1);
    EXPECT_EQ(group->m_stored1, 7);
    EXPECT_EQ(group->m_stored2, 8);
    ASSERT_EQ(group->GetItemCount(), 1);
    EXPECT_EQ(group->GetItem(0)->m_lineName, "DIF");
    // Storing the loaded condition again covers the fields not compared one by one above.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); }), first);

    // A short archive raises the archive's read exception and leaves no half-read group.
    Bytes shortBytes(first.begin(), first.end() - 3);
    UnionCondition partial;
    bool thrown = false;
    try {
        LoadBytes(shortBytes, [&](CArchive& ar) { partial.Serialize(ar); });
    } catch (CArchiveException* e) {
        thrown = true;
        // MFC throws a pointer, and the handler that ends the exception has to delete it.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(partial.GetGroupCount(), 0);
}

TEST(UnionCondition, CopiesLeaveTheStoredGroupFieldsAlone) {
    std::unique_ptr<UnionCondition> condition(MakeCondition());
    UnionCondition copy;
    // A group already present shows that CopyFrom replaces the groups; if it appended, the count
    // would be 2.
    copy.AddGroup(new UnionGroup());
    copy.CopyFrom(condition.get());
    // Copying from null changes nothing, so the checks below still see the first copy.
    copy.CopyFrom(nullptr);
    EXPECT_EQ(copy.m_name, "C1");
    ASSERT_EQ(copy.GetGroupCount(), 1);
    UnionGroup* group = copy.GetGroup(0);
    EXPECT_EQ(group->m_title, "T");
    EXPECT_EQ(group->m_firstDay, 3);
    EXPECT_EQ(group->m_lastDay, 10);
    EXPECT_EQ(group->m_allFlag, 1);
    EXPECT_EQ(group->m_stored1, 0);
    EXPECT_EQ(group->m_stored2, 0);
    ASSERT_EQ(group->GetItemCount(), 1);
    UnionItem* item = group->GetItem(0);
    // The items are copied, not shared, so that each condition can delete its own.
    EXPECT_NE(item, condition->GetGroup(0)->GetItem(0));
    EXPECT_EQ(item->m_formulaName, "MACD");
    EXPECT_EQ(item->m_comparison, kCompareCrossAbove);
    EXPECT_EQ(item->m_period, 6);

    UnionItem fresh;
    // The defaults mean nothing chosen yet: period 64 has no name and comparison 255 formats to an
    // empty text.
    EXPECT_EQ(fresh.m_period, 64);
    EXPECT_EQ(fresh.m_comparison, 255);
    EXPECT_EQ(fresh.m_formulaKind, kLowSentinelInt);
    EXPECT_EQ(fresh.Reserved(), 0);
}

TEST(UnionCondition, ConditionTextsAndPeriods) {
    // Trailing zeros are cut from the numbers, and a zero value, as in the next case, is left out
    // altogether. Codes 6 and 7 read the first value as a number of periods and the second as the
    // level.
    EXPECT_EQ(FormatCondition(3, "10.50", "20.00"), "介于10.5与20之间");
    EXPECT_EQ(FormatCondition(0, "0.0", ""), "大于");
    EXPECT_EQ(FormatCondition(5, "1.250", ""), "下破1.25");
    EXPECT_EQ(FormatCondition(6, "5", "20.0"), "5周期后上穿20");
    EXPECT_EQ(FormatCondition(7, "3", "1.5"), "3周期后下破1.5");
    EXPECT_EQ(FormatCondition(255, "1", "2"), "");
    int count = 0;
    const char* const* words = GetComparisonWords(&count);
    // The list has fewer words than there are codes: 6 and 7 format above but have no entry here.
    ASSERT_EQ(count, 6);
    EXPECT_STREQ(words[4], "上穿");

    int index = 0;
    EXPECT_EQ(GetPeriodName(7, &index), "周线");
    // The index is the position in the name list, one less than period 7; a period without a name
    // sets it to -1.
    EXPECT_EQ(index, 6);
    EXPECT_EQ(GetPeriodName(64, &index), "");
    EXPECT_EQ(index, -1);
    EXPECT_EQ(GetPeriodByName("周线"), 7);
    // The English word gives 6, not the 7 of its Chinese counterpart, so the two spellings are not
    // interchangeable.
    EXPECT_EQ(GetPeriodByName("WEEK"), 6);
    EXPECT_EQ(GetPeriodByName("1分钟线"), 1);
    EXPECT_TRUE(IsPeriodWord("week"));
    EXPECT_TRUE(IsPeriodWord("MIN15"));
    EXPECT_FALSE(IsPeriodWord("HOUR"));
    EXPECT_FALSE(IsPeriodWord(nullptr));
}

TEST(UnionCondition, PeriodComboGetsTheNineNames) {
    HWND combo = CreateWindowA("COMBOBOX", "", CBS_DROPDOWNLIST, 0, 0, 100, 200, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(combo, nullptr);
    FillPeriodCombo(combo);
    // A null window is ignored; the count of nine below also shows that this call added nothing.
    FillPeriodCombo(nullptr);
    ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 9);
    char text[32] = {};
    // Index 8 is the last of the nine. CB_GETLBTEXT is not told the buffer's size, so the buffer
    // must be large enough for any name.
    SendMessageA(combo, CB_GETLBTEXT, 8, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "多日线");
    DestroyWindow(combo);
}

TEST(UnionCondition, ItemDescriptionsByFormulaKind) {
    CExpressionMap formulas;
    auto* formula = new CExpression();
    formula->SetName("MACD");
    formula->m_kind = kFormulaIndicator;
    // Added as 12, 26, 9, the order in which the description lists them; sorting by parameter name
    // would give 26, 9, 12.
    for (int v : {12, 26, 9}) {
        auto* p = new CNumericValue();
        p->SetValue(v);
        formula->AddParameter(v == 12 ? "SHORT" : v == 26 ? "LONG" : "MID", p);
    }
    auto* value = new CExpValue();
    value->SetFormula(formula);
    formulas.SetAt(formula->GetKey(), value);
    SetSharedFormulaMap(&formulas);

    UnionItem item;
    item.m_formulaName = "MACD";
    item.m_formulaKind = 1;
    item.m_period = 6;
    item.m_lineName = "DIF";
    item.m_comparison = kCompareCrossAbove;
    item.m_firstValue = "5";
    CString out;
    // Kind 1 shows the label, the parameters and the condition, and gives nothing without a label.
    // Kind 4 stops after the formula name, kind 18 needs no label and puts the line in brackets,
    // and kind 16 has no description.
    EXPECT_EQ(item.Describe(out, "条件"), "[日线]条件:MACD(12,26,9)指标线DIF上穿5");
    EXPECT_EQ(item.Describe(out, nullptr), "");
    item.m_formulaKind = 4;
    EXPECT_EQ(item.Describe(out, "H"), "[日线]H:MACD");
    item.m_formulaKind = 18;
    item.m_comparison = kCompareAbove;
    EXPECT_EQ(item.Describe(out, nullptr), "MACD:[DIF]大于5");
    item.m_formulaKind = 16;
    EXPECT_EQ(item.Describe(out, "H"), "");

    // The shared pointer is taken back first, since it refers to a local map whose contents the
    // next call destroys.
    SetSharedFormulaMap(nullptr);
    DestroyMap(&formulas, false);
}

TEST(UnionCondition, ValueNodesCanStoreConditionsOnceTheLibraryIsLoaded) {
    const ConditionServices* services = GetConditionServices();
    ASSERT_NE(services, nullptr);
    void* condition = services->create();
    static_cast<UnionCondition*>(condition)->m_name = "组合";
    EXPECT_EQ(services->getName(condition), "组合");
    Bytes bytes = StoreBytes([&](CArchive& ar) { services->serialize(condition, ar); });
    // The name is four GBK bytes after its length, and the last four bytes are the group count of
    // zero.
    EXPECT_EQ(bytes, (Bytes{4, 0xD7, 0xE9, 0xBA, 0xCF, 0, 0, 0, 0}));
    // What create returned goes back through destroy of the same table, because a void pointer
    // can't be deleted as a condition.
    services->destroy(condition);
}
