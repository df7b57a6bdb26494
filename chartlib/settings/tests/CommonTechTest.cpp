/*
 * Exercises the list of common indicators kept in the shared public data, and the list of bottom
 * indicators kept in an INI file. Both are changed through CommonTechCommand, whose last argument
 * picks the action; the list in memory is read back by position or by neighbour. Because that list
 * outlives a test, the fixture empties it before and after each one, and deletes the INI file
 * likewise.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "chartlib/settings/CommonTech.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "shared/market/ProgramFolders.h"
#include "TestProgramFolder.h"

namespace {

// Value nodes holding formulas, as the formula maps keep them.
class CommonTechTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestProgramFolder();
        CommonTechCommand(nullptr, 0, nullptr, kCommonTechClear);
        advance_ = std::string(GetAdvanceFilePath());
        ::DeleteFileA(advance_.c_str());
    }
    // gtest runs this before the fixture's members are destroyed, so the shared list is emptied
    // while the nodes in values_ still exist.
    void TearDown() override
    {
        CommonTechCommand(nullptr, 0, nullptr, kCommonTechClear);
        ::DeleteFileA(advance_.c_str());
    }
    // values_ owns the node, so the returned pointer stays valid to the end of the test. Kind 1 is
    // accepted into the common list; kind 2 serves below as one that is refused.
    CExpValue* Indicator(const char* name, uint8_t kind = 1)
    {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->m_kind = kind;
        auto* value = new CExpValue;
        value->SetFormula(formula);
        values_.emplace_back(value);
        return value;
    }
    static CString Names()
    {
        CString joined;
        for (int i = 0; i < GetPublicData()->GetCommonTechMap()->GetOrderCount(); ++i)
            joined += GetCommonTechName(i) + "|";
        return joined;
    }
    std::vector<std::unique_ptr<CExpValue>> values_;
    std::string advance_;
};

TEST_F(CommonTechTest, AddRemoveAndClear)
{
    CExpValue* macd = Indicator("MACD");
    CExpValue* kdj = Indicator("KDJ");
    CExpValue* other = Indicator("XG", 2);
    EXPECT_EQ(CommonTechCommand(macd, 1, nullptr, kCommonTechAdd), 1);
    CommonTechCommand(kdj, 1, nullptr, kCommonTechAdd);
    CommonTechCommand(macd, 1, nullptr, kCommonTechAdd);   // twice: one entry, first place kept
    CommonTechCommand(other, 1, nullptr, kCommonTechAdd);  // not an indicator
    EXPECT_STREQ(Names(), "MACD|KDJ|");
    EXPECT_NE(macd->GetFormula()->TestFlags(1), 0u);
    EXPECT_EQ(other->GetFormula()->TestFlags(1), 0u);
    EXPECT_STREQ(GetCommonTechName(2), "");

    EXPECT_EQ(CommonTechCommand(macd, 0, nullptr, kCommonTechRemove), 1);
    EXPECT_STREQ(Names(), "KDJ|");
    EXPECT_EQ(macd->GetFormula()->TestFlags(1), 0u);
    CommonTechCommand(nullptr, 0, nullptr, kCommonTechClear);
    EXPECT_STREQ(Names(), "");
    EXPECT_NE(kdj->GetFormula()->TestFlags(1), 0u);  // clearing leaves the flags
    EXPECT_EQ(CommonTechCommand(macd, 0, nullptr, 'x'), 1);
}

TEST_F(CommonTechTest, AdjacentWrapsAround)
{
    for (const char* name : {"MA", "MACD", "KDJ"})
        CommonTechCommand(Indicator(name), 1, nullptr, kCommonTechAdd);
    struct Case {
        const char* name;
        int next;
        const char* expected;
    };
    // Names match without regard to case, and steps wrap at both ends: after KDJ comes MA, before
    // MA comes KDJ. For an unknown name, 0 gives the first entry and 1 the last.
    const Case cases[] = {
        {"MA", 1, "MACD"}, {"kdj", 1, "MA"}, {"MA", 0, "KDJ"}, {"KDJ", 0, "MACD"},
        {"none", 0, "MA"}, {"none", 1, "KDJ"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetAdjacentCommonTech(c.name, c.next), c.expected) << c.name << c.next;
    CommonTechCommand(nullptr, 0, nullptr, kCommonTechClear);
    EXPECT_STREQ(GetAdjacentCommonTech("MA", 1), "");
}

TEST_F(CommonTechTest, BottomListMovesANameLast)
{
    CExpValue* value = Indicator("MACD");
    CExpression* formula = value->GetFormula();
    EXPECT_EQ(CommonTechCommand(nullptr, 0, nullptr, kCommonTechMoveLast), 0);
    // The move command is given the formula itself, where add and remove are given the value node.
    CommonTechCommand(formula, 0, nullptr, kCommonTechMoveLast);  // no file: nothing written
    EXPECT_EQ(::GetFileAttributesA(advance_.c_str()), INVALID_FILE_ATTRIBUTES);

    // A list far past the value buffer keeps every name; a present name moves last.
    std::string list;
    for (int i = 0; i < 40; ++i)
        list += "IND" + std::to_string(i) + ";";
    // With their semicolons, ten names of 5 characters and thirty of 6 make 230.
    ASSERT_GT(list.size(), 200u);
    // The first 10 characters are IND0;IND1; so macd lands between whole names, followed by an
    // empty entry. The move must drop both and append the formula's own spelling, MACD.
    WriteTextFile(advance_, "[日线分析]\n底部技术指标列表=" + list.substr(0, 10) + "macd;;" + list.substr(10) + "\n");
    CommonTechCommand(formula, 0, nullptr, kCommonTechMoveLast);
    EXPECT_EQ(ReadIniValue(advance_, "日线分析", "底部技术指标列表"), list + "MACD;");
    CommonTechCommand(formula, 0, nullptr, kCommonTechMoveLast);
    std::string again = ReadIniValue(advance_, "日线分析", "底部技术指标列表");
    EXPECT_EQ(again, list + "MACD;");
    EXPECT_EQ(again.find(";;"), std::string::npos);

    // "!" writes an empty-named entry and keeps the section.
    EXPECT_EQ(CommonTechCommand(nullptr, 0, nullptr, kCommonTechEmptyEntry), 1);
    EXPECT_EQ(ReadIniValue(advance_, "日线分析", "底部技术指标列表"), list + "MACD;");
}

}  // namespace
