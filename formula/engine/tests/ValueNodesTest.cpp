/*
 * Checks how value nodes of formulas behave: function entries with their help texts, numeric
 * parameters, nodes that hold a formula or a condition, and the calculation of an indicator line.
 * The help tests write a real file below a temporary module folder. The archive tests compare
 * exact bytes from StoreBytes and feed them back through LoadBytes. The line tests use
 * ScriptedFormula, so the values a node should copy into a line are known beforehand. The shared
 * formula map and the condition services outlast a single object, so the tests that install them
 * also take them out again.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include "CountingAllocator.h"
#include "EngineTestUtil.h"
#include "formula/engine/ConditionServices.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/NumericValue.h"
#include "shared/market/ProgramFolders.h"

namespace {

// Settings folder of a temporary module folder, with a FunctionHelp.cfg when text is given.
class FunctionHelpTest : public ::testing::Test {
protected:
    void SetUp() override { SetModuleFolder(temp.Path().c_str()); }
    // Runs before the member temp is destroyed, so the module folder never points at a folder that
    // is already gone.
    void TearDown() override { SetModuleFolder(nullptr); }
    // Call it only after SetUp: the path is asked for anew on each call and depends on the module
    // folder set there. A second call replaces the text of the first.
    void WriteHelp(const char* text) {
        std::string path = std::string(GetFunctionHelpPath());
        EngineTempFolder::WriteFile(path, text, std::strlen(text));
    }
    EngineTempFolder temp;
};

TEST_F(FunctionHelpTest, InsertTextByArgumentCountAndTemplate) {
    WriteHelp("[TPL]\r\nTPL1=TPL(X,Y)\r\n");
    struct Case { const char* name; int16_t args; const char* text; int caret; };
    // Without a template, n arguments give n - 1 commas between blanks, and caret 6 lies behind
    // "NAME( ". Without arguments the caret is 5, one more than the four letters. A template is
    // taken from the key with a 1 appended (TPL1), and its caret 4 lies right behind the bracket
    // of "TPL(".
    const Case cases[] = {
        {"NAME", 3, "NAME( , , )", 6},
        {"NAME", 1, "NAME(  )", 6},
        {"NAME", 2, "NAME( , )", 6},
        {"NAME", 0, "NAME", 5},
        {"TPL", 2, "TPL(X,Y)", 4},
        {"", 2, "", 0},
    };
    for (const Case& c : cases) {
        CFunExpresion f(300, c.name, c.args, nullptr);
        // The old content shows that the text is replaced, even by the empty name, which must
        // leave an empty string.
        CString out("junk");
        EXPECT_EQ(c.caret, f.GetInsertText(out)) << c.name << " " << c.args;
        EXPECT_STREQ(c.text, out) << c.name << " " << c.args;
    }
}

TEST_F(FunctionHelpTest, HelpTextAndDescriptionComeFromTheNamedSection) {
    // The section bears the function's name; inside it the plain name holds the description and
    // the name with a 0 appended holds the help text.
    WriteHelp("[MA]\r\nMA=简单移动平均\r\nMA0=MA(X,N) help\r\n");
    CFunExpresion ma(216, "MA", 2, nullptr);
    EXPECT_STREQ("MA(X,N) help", ma.GetHelpText());
    EXPECT_STREQ("简单移动平均", ma.GetDescription());
    EXPECT_EQ(1, ma.m_category);
    CString result;
    EXPECT_TRUE(ma.Find("MA", result, 0x200));
    EXPECT_STREQ("MA-简单移动平均-MA(X,N) help", result);
    // With 0x800 the help text is matched and handed back in upper case, so a search text must
    // already be in upper case to be found.
    EXPECT_TRUE(ma.Find("HELP", result, 0x800));
    EXPECT_STREQ("MA(X,N) HELP", result);
    EXPECT_FALSE(ma.Find("help", result, 0x800)) << "the search text is taken as passed";
    EXPECT_FALSE(ma.Find("MA", result, 0));
}

TEST_F(FunctionHelpTest, MissingDescriptionIsEmptyAndNotReadAgain) {
    WriteHelp("[OTHER]\r\nOTHER=x\r\n");
    CFunExpresion f(216, "EMA", 2, nullptr);
    EXPECT_STREQ("", f.GetDescription());
    // The file now has both entries. The two texts differ in when they are read: the description
    // was already asked for above, the help text is asked for here for the first time.
    WriteHelp("[EMA]\r\nEMA=late\r\nEMA0=help\r\n");
    EXPECT_STREQ("", f.GetDescription()) << "kept from the first read";
    EXPECT_STREQ("help", f.GetHelpText()) << "an empty help text is loaded again";
}

TEST(NumericValue, ArchiveLayoutAndRange) {
    CNumericValue v;
    v.SetValue(5);
    v.SetMaximum(100);
    v.SetMinimum(1);
    v.SetDescription("period");
    v.SetStep(0.5);
    Bytes bytes = StoreBytes([&](CArchive& ar) { v.Serialize(ar); });
    // Four doubles, one length byte and the six letters of "period" make 39 bytes. Value, maximum
    // and minimum fill bytes 0 to 23, the length is byte 24, the text is bytes 25 to 30, and the
    // step starts at 31. A change of this order would make stored parameters unreadable.
    ASSERT_EQ(8u * 4 + 1 + 6, bytes.size());
    double d[3];
    std::memcpy(d, bytes.data(), 24);
    EXPECT_EQ(5.0, d[0]);
    EXPECT_EQ(100.0, d[1]);
    EXPECT_EQ(1.0, d[2]);
    EXPECT_EQ(6, bytes[24]);
    EXPECT_EQ(0, std::memcmp(&bytes[25], "period", 6));
    double step;
    std::memcpy(&step, &bytes[31], 8);
    EXPECT_EQ(0.5, step);

    CNumericValue unset;
    Bytes zeros = StoreBytes([&](CArchive& ar) { unset.Serialize(ar); });
    EXPECT_EQ(Bytes(33, 0), zeros) << "unset fields are written as 0.0, the description empty";

    CNumericValue loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(5.0, loaded.GetNumber(nullptr));
    EXPECT_STREQ("period", loaded.GetDescription());
    EXPECT_EQ(bytes, StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); }));

    // The array holds minimum, maximum and value in this order, unlike the archive, which starts
    // with the value.
    const float range[3] = {2.0f, 50.0f, 7.0f};
    loaded.SetRange(range);
    EXPECT_EQ(2.0, loaded.GetMinimum());
    EXPECT_EQ(50.0, loaded.GetMaximum());
    EXPECT_EQ(7.0, loaded.GetNumber(nullptr));
    EXPECT_EQ(0.5, loaded.GetStep()) << "the step stays";

    CNumericValue copy;
    // A node that is no CNumericValue has nothing to copy, so the target must stay without a value
    // instead of taking a 0.
    CExpValue notNumeric;
    copy.CopyFrom(&notNumeric);
    EXPECT_FALSE(copy.HasValue());
    copy.CopyFrom(&loaded);
    EXPECT_EQ(7.0, copy.GetNumber(nullptr));
    EXPECT_STREQ("", copy.GetDescription()) << "the description is not copied";
}

// The caller gets the node and deletes only that; the formula is handed over with SetFormula and
// no test deletes it separately.
CExpValue* FormulaNode(const char* name, uint8_t kind) {
    auto* formula = new CExpression();
    formula->SetName(name);
    formula->m_kind = kind;
    auto* node = new CExpValue();
    node->SetFormula(formula);
    return node;
}

TEST(ExpValueRename, ResultCodes) {
    CExpressionMap shared;
    SetSharedFormulaMap(&shared);
    auto* sharedNode = FormulaNode("INSHARED", 1);
    shared.SetAt("1INSHARED", sharedNode);

    CExpressionMap map;
    auto* node = FormulaNode("MACD", 1);
    map.SetAt("1MACD", node);
    map.SetAt("1KDJ", FormulaNode("KDJ", 1));
    auto* loose = FormulaNode("LOOSE", 1);  // not stored in the map

    struct Case { CExpValue* node; const char* name; int result; const char* nameAfter; };
    // The cases run in this order on the same node, each starting from the name the one before
    // left behind. New names are compared and stored in upper case: "kdj" collides with KDJ. A
    // name found only in the shared map is still accepted, but reported with a code of its own.
    const Case cases[] = {
        {node, "macd", kRenameSameName, "MACD"},
        {node, "kdj", kRenameTaken, "MACD"},
        {loose, "NEW", kRenameNotStored, "LOOSE"},
        {node, "", kRenameRefused, "MACD"},
        {node, "inshared", kRenameDoneShared, "INSHARED"},
        {node, "macd2", kRenameDone, "MACD2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.node->Rename(c.name, &map)) << c.name;
        EXPECT_STREQ(c.nameAfter, c.node->GetFormula()->GetName()) << c.name;
    }
    CObject* found = nullptr;
    EXPECT_TRUE(map.Lookup("1MACD2", found));
    EXPECT_EQ(node, found);
    // Each rename moves the map entry along, so neither the first name nor the one held in between
    // may still lead to the node.
    EXPECT_FALSE(map.Lookup("1MACD", found));
    EXPECT_FALSE(map.Lookup("1INSHARED", found));
    EXPECT_EQ(kRenameRefused, node->Rename("X", nullptr));
    // The shared map is a local object, so it is taken out before it goes out of scope.
    SetSharedFormulaMap(nullptr);
    delete loose;
    // The map knows the node by key and by its place in the order. Both entries must go before the
    // delete, or DestroyMap would meet a deleted node.
    map.RemoveKey("1MACD2");
    map.RemoveFromOrder(node);
    delete node;
    DestroyMap(&map, false);
    DestroyMap(&shared, false);
}

TEST(ExpValueNodes, StyleItemsKeysAndArchiveKinds) {
    CExpValue node;
    node.AddStyleItem(nullptr);
    EXPECT_EQ(nullptr, node.GetStyleItems());
    auto* a = new CNumericValue();
    auto* b = new CNumericValue();
    node.AddStyleItem(a);
    node.AddStyleItem(b);
    CObject* found = nullptr;
    // Keys are numbered in the order of adding, while the order list puts the latest first: b has
    // the key PARAM1 but position 0.
    ASSERT_TRUE(node.GetStyleItems()->Lookup("PARAM0", found));
    EXPECT_EQ(a, found);
    ASSERT_TRUE(node.GetStyleItems()->Lookup("PARAM1", found));
    EXPECT_EQ(b, found);
    EXPECT_EQ(b, node.GetStyleItems()->GetOrderAt(0)) << "newest first";

    CExpValue empty;
    // A single 0 byte says that nothing follows. A node without a formula and one whose formula is
    // flagged as not stored write the same.
    EXPECT_EQ(Bytes{0}, StoreBytes([&](CArchive& ar) { empty.Serialize(ar); }));
    std::unique_ptr<CExpValue> hidden(FormulaNode("H", 1));
    hidden->GetFormula()->AddFlags(kFormulaNotStored);
    EXPECT_EQ(Bytes{0}, StoreBytes([&](CArchive& ar) { hidden->Serialize(ar); }));

    std::unique_ptr<CExpValue> stored(FormulaNode("S", 2));
    Bytes bytes = StoreBytes([&](CArchive& ar) { stored->Serialize(ar); });
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(1, bytes[0]);
    CExpValue loaded;
    // The owner reads the kind byte; the node reads the formula.
    LoadBytes(Bytes(bytes.begin() + 1, bytes.end()), [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_NE(nullptr, loaded.GetFormula());
    // The digit of the key is not the kind itself: kind 2 gives the key "3S".
    EXPECT_STREQ("3S", loaded.GetKey());
    EXPECT_EQ(bytes, StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); }));

    loaded.Reset();
    EXPECT_EQ(nullptr, loaded.GetFormula());
    // A formula node falls back to the plain reference flag on Reset, whereas the condition node
    // further down keeps its own flag.
    EXPECT_EQ(static_cast<uint32_t>(kValueFormulaRef), loaded.m_flags);
}

struct FakeCondition {
    CString name;
};

TEST(ExpValueNodes, ConditionNodeThroughInstalledServices) {
    static int destroyed;
    destroyed = 0;  // the services hold no captures: a static, counted afresh each run
    ConditionServices services{
        []() -> void* { return new FakeCondition(); },
        [](void* c) { delete static_cast<FakeCondition*>(c); ++destroyed; },
        [](void* c, CArchive& ar) {
            auto* f = static_cast<FakeCondition*>(c);
            if (ar.IsStoring()) ar << f->name;
            else ar >> f->name;
        },
        [](const void* c) { return static_cast<const FakeCondition*>(c)->name; },
    };
    // Whatever the combination-condition code installed comes back at the end.
    const ConditionServices* installed = GetConditionServices();
    // Copied by value, so that what is put back does not depend on what the next install does with
    // the table behind the pointer.
    std::unique_ptr<ConditionServices> saved(installed != nullptr ? new ConditionServices(*installed) : nullptr);
    InstallConditionServices(&services);
    {
        CExpValue node;
        // The flag must be set before loading, since it decides that the bytes go to the condition
        // services and not to a formula.
        node.m_flags = kValueCondition;
        // The bytes start with the string length 4, not with a kind byte: as for formulas, the
        // owner has read that one already. Storing writes it, which is why the expected bytes
        // below begin with an additional 2.
        LoadBytes(Bytes{4, 'C', 'O', 'N', 'D'}, [&](CArchive& ar) { node.Serialize(ar); });
        EXPECT_STREQ("5COND", node.GetKey());
        EXPECT_EQ(-1.0, node.GetNumber(nullptr));
        EXPECT_EQ(nullptr, node.GetCompiledExpression());
        EXPECT_EQ(nullptr, node.GetExpression()) << "a condition is never typed as a formula";
        ASSERT_NE(nullptr, node.GetObject());
        EXPECT_STREQ("COND", static_cast<FakeCondition*>(node.GetObject())->name);
        EXPECT_EQ((Bytes{2, 4, 'C', 'O', 'N', 'D'}), StoreBytes([&](CArchive& ar) { node.Serialize(ar); }));
        node.Reset();
        EXPECT_EQ(static_cast<uint32_t>(kValueCondition), node.m_flags);
        EXPECT_EQ(1, destroyed);
    }
    InstallConditionServices(nullptr);
    CExpValue orphan;
    orphan.m_flags = kValueCondition;
    bool thrown = false;
    try {
        LoadBytes(Bytes{0}, [&](CArchive& ar) { orphan.Serialize(ar); });
    } catch (CArchiveException* e) {
        thrown = true;
        // MFC throws exceptions by pointer, and the catcher has to release them with Delete.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    InstallConditionServices(saved.get());
}

// A formula whose evaluation is given by the test: a constant, or a series of values.
class ScriptedFormula : public CExpression {
public:
    // The result tells the caller which case it got. A constant is returned and the series stays
    // untouched; otherwise the series is filled and kSeriesMarker returned, so series must not be
    // null once values are set.
    double Evaluate(ExprNode*, FormulaSeries* series) override {
        if (values.empty()) return constant;
        series->SetSize(static_cast<int32_t>(values.size()), CalcValue());
        for (size_t i = 0; i < values.size(); ++i) series->elements[i].value = values[i];
        // Set so that a test can see whether the flags of the series reach the line together with
        // its elements.
        series->AddFlags(kSeriesDrawing);
        return kSeriesMarker;
    }
    double constant = 5;
    std::vector<double> values;
};

CExpValue* ScriptedNode(ScriptedFormula* formula) {
    // With a tree present the formula counts as compiled, so no source text is needed. An empty
    // ExprNode will do because ScriptedFormula never looks at it.
    formula->SetTree(new ExprNode());
    auto* node = new CExpValue();
    node->SetFormula(formula);
    return node;
}

TEST(LineCalculation, ConstantOverARangeOfAnExistingLine) {
    CountingAllocator allocator;
    {
        auto* formula = new ScriptedFormula();
        std::unique_ptr<CExpValue> node(ScriptedNode(formula));
        IndicatorLine line;
        line.SetElements(100, 0);
        ASSERT_EQ(100, line.count);
        EXPECT_EQ(1, node->Calculate(&line, 10, 20, nullptr));
        // The range is half open: bars 10 to 19 get 5, while bar 20 and everything outside stay
        // invalid.
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ((i >= 10 && i < 20) ? 5.0 : kInvalidValue, line.elements[i].value) << i;
        EXPECT_EQ(10, node->GetLastCalculation()->firstBar);
        EXPECT_EQ(line.elements, node->GetLastCalculation()->elements);
        EXPECT_EQ(5, line.ValueAt(15));
        EXPECT_EQ(0, line.ValueAt(5)) << "invalid reads as 0";
        EXPECT_EQ(0, node->Calculate(&line, -1, 20, nullptr));
        EXPECT_EQ(0, node->Calculate(nullptr, 0, 0, nullptr));
        formula->constant = kInvalidValue;
        line.SetElements(100, 100);
        node->Calculate(&line, 0, 100, nullptr);
        EXPECT_EQ(kInvalidValue, line.elements[50].value) << "an invalid number fills nothing";
    }
    // Node and line have ended with the inner scope, so all they took from the allocator must be
    // back by now.
    allocator.ExpectBalanced();
}

TEST(LineCalculation, FullCalculationCopiesOnlyValidElements) {
    CountingAllocator allocator;
    {
        auto* formula = new ScriptedFormula();
        // Every seventh value from 0 on is invalid; the others are 1.5 times the bar number, so
        // bar 10 gives 15.
        for (int i = 0; i < 250; ++i) formula->values.push_back(i % 7 == 0 ? kInvalidValue : i * 1.5);
        std::unique_ptr<CExpValue> node(ScriptedNode(formula));
        IndicatorLine line;
        line.elements = nullptr;
        FormulaSeries copy(0u);
        // First and last bar both 0 on a line without elements ask for the whole series, which
        // sets the count to 250.
        EXPECT_EQ(1, node->Calculate(&line, 0, 0, &copy));
        ASSERT_EQ(250, line.count);
        ASSERT_EQ(250, copy.count);
        EXPECT_TRUE(line.TestFlags(kSeriesDrawing));
        EXPECT_TRUE(node->GetLastCalculation()->HasElements());
        EXPECT_EQ(250, node->GetLastCalculation()->endBar);
        for (int i = 0; i < 250; ++i) {
            double expected = i % 7 == 0 ? kInvalidValue : i * 1.5;
            EXPECT_EQ(expected, line.elements[i].value) << i;
            EXPECT_EQ(expected, copy.elements[i].value) << i;
        }
        // A later range update copies only that range.
        formula->values.assign(250, 9.0);
        // The end 260 lies beyond the 250 bars and must do no harm. Bar 245 takes the new 9.0,
        // while bar 239, just before the range, keeps 358.5.
        node->Calculate(&line, 240, 260, nullptr);
        EXPECT_EQ(9.0, line.elements[245].value);
        EXPECT_EQ(1.5 * 239, line.elements[239].value);
        line.SetText("abc");
        ASSERT_NE(nullptr, line.text);
        EXPECT_STREQ("abc", *line.text);
        line.ResetExtremes();
        // The extremes start at the far ends of the 32-bit range, the minimum at the top and the
        // maximum at the bottom, so that an ordinary first value replaces both.
        EXPECT_EQ(2147483647.0, line.min.value);
        EXPECT_EQ(-2147483648.0, line.max.value);
    }
    allocator.ExpectBalanced();
}

TEST(ExpValueNodes, NumberOfACompiledFormulaAndOfOneWithoutTree) {
    auto* formula = new ScriptedFormula();
    formula->constant = 42;
    std::unique_ptr<CExpValue> node(ScriptedNode(formula));
    EXPECT_EQ(42.0, node->GetNumber(nullptr));
    // Unlike the node above, this formula has no tree, so asking for its number has to try
    // compiling first.
    CExpValue bare;
    bare.SetFormula(new CExpression());
    EXPECT_EQ(kInvalidValue, bare.GetNumber(nullptr)) << "an empty source does not compile";
    node->ClearCompiled();
    EXPECT_EQ(nullptr, formula->GetTree());
}

}  // namespace
