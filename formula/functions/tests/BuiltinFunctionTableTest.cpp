/*
 * Checks the table of built-in functions and the map that RegisterBuiltinFunctions fills from it.
 * The fixture registers the table into a fresh map for each of its tests, which then look nodes up
 * by name or by position and compare their ids, argument counts, categories and routines. A second
 * group calls routines through their nodes and pins the status protocol: a negative status means
 * the call delivered its number, zero or above means it failed.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formula/functions/FixedRoutines.h"

namespace {

// Registers before and destroys after each test, so a test may register again without affecting
// the next one.
class FunctionMap : public ::testing::Test {
protected:
    void SetUp() override { RegisterBuiltinFunctions(&map_); }
    void TearDown() override { DestroyMap(&map_, false); }
    // Gives null for an unknown name. The cast is unchecked and relies on the map holding nothing
    // but function nodes.
    CFunExpresion* Find(const char* name) {
        CObject* object = nullptr;
        return map_.Lookup(name, object) ? static_cast<CFunExpresion*>(object) : nullptr;
    }
    CExpressionMap map_;
};

// Compares the map with the table row by row, so it proves a faithful copy, not that the table
// itself is right; the tests with literal ids cover that for chosen names.
TEST_F(FunctionMap, EmptyMapEndsWithEveryNameOnceInTableOrder) {
    int rows = 0;
    const BuiltinFunctionRow* table = GetBuiltinFunctionRows(&rows);
    // The row count is pinned as a literal here and below, so adding or removing a function means
    // changing it in each place.
    EXPECT_EQ(269, rows);
    EXPECT_EQ(269, map_.GetCount());
    ASSERT_EQ(269, map_.GetOrderCount());
    std::set<std::string> names;
    for (int i = 0; i < rows; ++i) {
        names.insert(table[i].name);
        auto* node = static_cast<CFunExpresion*>(map_.GetOrderAt(i));
        ASSERT_NE(nullptr, node);
        EXPECT_STREQ(table[i].name, node->GetName().GetString());
        EXPECT_EQ(table[i].id, node->m_id);
        EXPECT_EQ(table[i].argumentCount, node->m_argumentCount);
        EXPECT_EQ(table[i].routine, node->m_routine);
        EXPECT_TRUE(node->TestFlags(kValueFunction));
        EXPECT_FALSE(node->TestFlags(kValueVariableArgs));
    }
    // A set drops duplicates, so a size equal to the row count proves that no name occurs twice.
    EXPECT_EQ(269u, names.size());
}

// An unchanged count after the second registration shows that names were replaced rather than
// added again. The first node pointer is not used after that point.
TEST_F(FunctionMap, ReRegistrationReplacesEveryEntry) {
    CFunExpresion* before = Find("MA");
    ASSERT_NE(nullptr, before);
    RegisterBuiltinFunctions(&map_);
    EXPECT_EQ(269, map_.GetCount());
    EXPECT_NE(nullptr, Find("MA"));
    RegisterBuiltinFunctions(nullptr);  // ignored
}

TEST_F(FunctionMap, AliasesShareIdAndRoutine) {
    // The id is written out for each pair, so two aliases that drift together to a wrong id still
    // fail.
    struct Case { const char* a; const char* b; uint16_t id; };
    const Case cases[] = {
        {"CLOSE", "C", 210}, {"CLOSE", "收盘价", 210}, {"HIGH", "最高价", 213}, {"LOW", "L", 215},
        {"OPEN", "开盘价", 216}, {"VOL", "成交量", 218}, {"AMOUNT", "成交额", 204},
    };
    for (const Case& c : cases) {
        CFunExpresion* a = Find(c.a);
        CFunExpresion* b = Find(c.b);
        ASSERT_NE(nullptr, a) << c.a;
        ASSERT_NE(nullptr, b) << c.b;
        EXPECT_NE(a, b) << "each name has a node of its own";
        EXPECT_EQ(c.id, a->m_id);
        EXPECT_EQ(c.id, b->m_id);
        EXPECT_EQ(a->m_routine, b->m_routine) << c.a << " " << c.b;
    }
    // The three positioned texts share one id, each with a routine of its own.
    CFunExpresion* text = Find("DRAWTEXT");
    CFunExpresion* absolute = Find("DRAWTEXTABS");
    CFunExpresion* relative = Find("DRAWTEXTREL");
    ASSERT_TRUE(text != nullptr && absolute != nullptr && relative != nullptr);
    EXPECT_EQ(438, text->m_id);
    EXPECT_EQ(438, absolute->m_id);
    EXPECT_EQ(438, relative->m_id);
    EXPECT_NE(text->m_routine, absolute->m_routine);
    EXPECT_NE(absolute->m_routine, relative->m_routine);
}

// These values are literals, independent of the table. Several names carry 65535, so an id alone
// does not identify a function.
TEST_F(FunctionMap, RowsCarryIdCountAndCategory) {
    struct Case { const char* name; uint16_t id; int16_t count; int32_t category; };
    const Case cases[] = {
        {"NETVALUE", 219, 0, 1},  {"ASKPRICE", 205, 1, 1}, {"CURRENTDATE", 232, 0, 2}, {"MA", 246, 2, 3},
        {"SMA", 248, 3, 3},       {"EVERY", 274, 2, 4},   {"IF", 266, 3, 4},          {"CROSS", 271, 2, 4},
        {"ROUND", 290, 1, 5},     {"ATG", 311, 1, 6},     {"DATATYPE", 323, 0, 7},    {"ZIG", 335, 2, 8},
        {"INDEXV", 355, 0, 9},    {"NUMTOSTR", 378, 2, 10}, {"RGB", 425, 3, 13},      {"DRAWCYLINDER", 433, 0, 13},
        {"SETWEBURL", 452, 7, 11}, {"DRAWTEXTEX", 441, 6, 11}, {"FILTER", 258, 2, 3},   {"ZMTKA", 65535, 2, 0},
        {"ZMTKAZ", 65535, 3, 0},  {"BK_NUM", 65535, 0, 0}, {"QIANGDU", 65535, 3, 0},   {"CM", 65535, 6, 0},
    };
    for (const Case& c : cases) {
        CFunExpresion* f = Find(c.name);
        ASSERT_NE(nullptr, f) << c.name;
        EXPECT_EQ(c.id, f->m_id) << c.name;
        EXPECT_EQ(c.count, f->m_argumentCount) << c.name;
        EXPECT_EQ(c.category, f->m_category) << c.name;
    }
    EXPECT_EQ(nullptr, Find("LOGX")) << "LOGX is the compiler's own operation";
    // Lookup is case-sensitive, so a lower-case spelling finds nothing although CLOSE is
    // registered.
    EXPECT_EQ(nullptr, Find("close")) << "keys are upper case";
}

// What a call through the node gives: its status and number.
struct CallOutcome { int status; double number; };
// Calls with no formula and no arguments. The number starts out invalid, so a call that delivers
// nothing cannot be mistaken for one that delivers 0.
CallOutcome CallNode(CFunExpresion* f, FormulaSeries* series) {
    double number = kInvalidValue;
    int status = f->Call(nullptr, nullptr, series, &number);
    return {status, number};
}

TEST_F(FunctionMap, FixedRoutinesKeepTheirStatusProtocol) {
    // Unsupported and math names: 0 with a negative status, the call delivers 0.
    for (const char* name : {"ADVANCE", "DECLINE", "EXTDATA", "ISBUYORDER", "COST", "SAR", "SARTURN", "INDEXADV",
                             "INDEXDEC", "VOLUNIT", "SIN", "SQRT", "TAN", "ATAN"}) {
        // A new series for each name keeps one routine's changes from reaching the next check.
        FormulaSeries series;
        CallOutcome out = CallNode(Find(name), &series);
        EXPECT_LT(out.status, 0) << name;
        EXPECT_EQ(0.0, out.number) << name;
    }
    // Placeholders: the series marker, series untouched, status still -1.
    for (const char* name : {"DLLINPUT", "DRAWSL", "CM", "ANGLELINE", "PKLINE"}) {
        FormulaSeries series;
        CallOutcome out = CallNode(Find(name), &series);
        EXPECT_EQ(-1, out.status) << name;
        EXPECT_EQ(kSeriesMarker, out.number) << name;
        // Null elements and zero flags show that the marker came back without any result being
        // stored.
        EXPECT_EQ(nullptr, series.elements);
        EXPECT_EQ(0u, series.flags);
    }
}

TEST_F(FunctionMap, EveryRowHasItsComputation) {
    int rows = 0;
    const BuiltinFunctionRow* table = GetBuiltinFunctionRows(&rows);
    // Adding a row before its routine exists fails here, and the message names the row.
    for (int i = 0; i < rows; ++i) EXPECT_NE(&NotComputedRoutine, table[i].routine) << table[i].name;
}

TEST_F(FunctionMap, NotComputedRoutineFailsInsteadOfGivingZero) {
    // The node is built by hand because the test above demands that no table row is bound to this
    // routine.
    CFunExpresion f(65535, "UNCOMPUTED", 0, &NotComputedRoutine);
    FormulaSeries series;
    CallOutcome out = CallNode(&f, &series);
    EXPECT_GE(out.status, 0);
    EXPECT_TRUE(IsInvalidValue(out.number));
    EXPECT_EQ(nullptr, series.elements);
}

// Needs no map, hence no fixture. Each routine must still return its own value, 0, the marker or
// invalid, when there is nowhere to write a status.
TEST(FixedRoutines, ToleratesNullStatus) {
    EXPECT_EQ(0.0, UnsupportedFunctionRoutine(nullptr, nullptr, nullptr, nullptr).value);
    EXPECT_EQ(kSeriesMarker, PlaceholderRoutine(nullptr, nullptr, nullptr, nullptr).value);
    EXPECT_EQ(kInvalidValue, NotComputedRoutine(nullptr, nullptr, nullptr, nullptr).value);
}

}  // namespace
