/*
 * Compiles short formula texts through CompilerFixture and compares what comes out: the error
 * codes, the parse tree written as text, the variables defined and the numbers evaluated. Trees
 * and variables belong to the CExpression under test, while errors go to one list read through
 * free functions, so a test reads its errors before it compiles the next text. A source that
 * parses gets a tree, its statements become variables, and a check evaluation can still add errors
 * without removing the tree. The two evaluation tests at the end confirm in numbers the grouping
 * that the table states as trees.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "formula/engine/AnalysisPeriods.h"
#include "formula/engine/DataSourceHolder.h"
#include "formula/engine/FormulaReference.h"
#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/ZqDataSource.h"
#include "CompilerFixture.h"

namespace {

// The error list is compared whole and in recorded order, so a case must name the follow-on codes
// too: "(A" expects -1021 and then -1034. A list ending in -1034 means that no tree is left. Other
// codes can stand beside a tree, as "1/0" does with -1001 and 47{1,0}.
struct CompileCase {
    const char* source;
    std::vector<int> errors;
    const char* tree;  // null: not checked
};

// Trees: "op[name]{left,right}". 42 product, 43 sum, 45 difference, 170 call, 96 name.
const CompileCase kCases[] = {
    {"A+", {-1014, -1034}, nullptr},
    {"(A", {-1021, -1034}, nullptr},
    {"A)", {-1013, -1034}, nullptr},
    {"X:MA(C,5", {-1021, -1012, -1029, -1034}, nullptr},
    {"MA5:MA(C,5); MA5:MA(C,10);", {-1031}, nullptr},
    {"ma:C", {-1031}, nullptr},
    {"5:=C", {-1012, -1013, -1034}, nullptr},
    {"MA(CLOSE)", {-1012, -1034}, nullptr},
    {"NOSUCH+1", {-1010, -1013, -1034}, nullptr},
    {"A-", {-1015, -1034}, nullptr},
    {"A*", {-1016, -1034}, nullptr},
    {"A/", {-1017, -1034}, nullptr},
    {"A^", {-1018, -1034}, nullptr},
    {"|A", {-1023, -1034}, nullptr},
    {"A>", {-1024, -1034}, nullptr},
    {"A,", {-1025, -1034}, nullptr},
    {"A OR", {-1026, -1034}, nullptr},
    {"A AND", {-1027, -1034}, nullptr},
    {"X:=", {-1028, -1034}, nullptr},
    {"X:", {-1029, -1034}, nullptr},
    {"!", {-1030, -1034}, nullptr},
    {"A /* open", {-1033, -1034}, nullptr},
    {"'open", {-1013, -1034}, nullptr},
    {"\"MACD.DIF", {-1036, -1034}, nullptr},
    {"\"MACD.XYZ\"", {-1037, -1034}, nullptr},
    {"\"BROKEN.X\"", {-1037, -1034}, nullptr},
    {"\"LOOP.X\"", {-1037, -1034}, nullptr},
    {"\"MACD.DIF#HOUR\"", {-1038, -1034}, nullptr},
    {"\"SYSTEM.SYS.ENTER\"", {}, "171[SYS]"},
    {"\"SYS.ENTER\"", {-1010, -1034}, nullptr},
    {"\"macd.dif\"", {}, "171[macd]"},
    // A sign binds tighter than + and - and may follow any operator.
    // Names may hold underscores after their first letter.
    {"BK_NUM+1", {}, "43{170[BK_NUM],1}"},
    {"MY_X:=C; MY_X;", {}, nullptr},
    {"_A", {-1013, -1034}, nullptr},
    // Check-mode evaluation reaches the last statement with or without its semicolon.
    {"1/0", {-1001}, "47{1,0}"},
    {"1/0;", {-1001}, nullptr},
    {"X:=C; 1/0", {-1001}, nullptr},
    {"-1+2", {}, "43{42{-1,1},2}"},
    {"2*-3", {}, "42{2,42{-1,3}}"},
    {"2+-3", {}, "43{2,42{-1,3}}"},
    {"-2^2", {}, "42{-1,94{2,2}}"},
    {" -1", {}, "42{-1,1}"},
    {"(\n-1)", {}, "42{-1,1}"},
    {"A -5", {}, "45{96[A],5}"},
    {"A\n-5", {}, "45{96[A],5}"},
    {"MA(C -1, 5)", {}, "170[MA]{167{45{170[C],1},5},-}"},
    {"A^2^3", {}, "94{94{96[A],2},3}"},
    {"A-B-C", {}, "45{45{96[A],96[B]},170[C]}"},
    {"A/B/C", {}, "47{47{96[A],96[B]},170[C]}"},
    {"A-B+C", {}, "43{45{96[A],96[B]},170[C]}"},
    {"A*B/C", {}, "47{42{96[A],96[B]},170[C]}"},
    {"A OR B AND C", {}, "164{96[A],165{96[B],170[C]}}"},
    {"A<B<3", {}, "60{60{96[A],96[B]},3}"},
    {"A==B", {}, "61{96[A],96[B]}"},
    {"A=B", {}, "61{96[A],96[B]}"},
    {"A<>B", {}, "163{96[A],96[B]}"},
    {"A!=B", {}, "163{96[A],96[B]}"},
    {"A>=B", {}, "161{96[A],96[B]}"},
    {"A<=B", {}, "162{96[A],96[B]}"},
    // Compiles to a node 255; its check-mode evaluation as a name without one records -1032.
    {"A!B", {-1032}, "255{96[A],96[B]}"},
    {"!!A", {}, "33{-,33{-,96[A]}}"},
    {"A OR B", {}, "164{96[A],96[B]}"},
    {"A OR(B)", {}, "164{96[A],96[B]}"},
    {"A||B", {}, "164{96[A],96[B]}"},
    {"A 或 B", {}, "164{96[A],96[B]}"},
    {"A and B", {}, "165{96[A],96[B]}"},
    {"A&&B", {}, "165{96[A],96[B]}"},
    {"A 并且 B", {}, "165{96[A],96[B]}"},
    {"|A|", {}, "124{96[A],-}"},
    {"SIN(A)", {}, "151{96[A],-}"},
    {"LN(A)", {}, "170[LN]{96[A],-}"},
    {"MAX(A,B,1)", {}, "170[MAX]{167{167{96[A],96[B]},1},-}"},
    // A string literal evaluated on its own is a name that resolves to nothing.
    {"'text'", {-1003}, "96[text]"},
    {"a // note", {}, "96[A]"},
    {"{x}A", {}, "96[A]"},
    {"A /* x } B", {-1013, -1034}, nullptr},
    {"1.5", {}, "1.5"},
    {"１２．５", {}, "12.5"},
    {"Y:-C", {}, "169{169[Y],42{-1,170[C]}}"},
    {"Y:=A;Y;", {}, nullptr},
};

}  // namespace

class FormulaParserTable : public CompilerFixture {};

// Runs each row through one compile and up to three checks. For "-2^2" the errors must be empty
// and the tree must read 42{-1,94{2,2}}: the sign is stored as a product with -1 whose right side
// is the whole power.
TEST_F(FormulaParserTable, SourcesGiveTheirErrorsAndTrees) {
    for (const CompileCase& c : kCases) {
        SCOPED_TRACE(c.source);
        // A fresh expression for each row, because definitions stay in an expression's table and a
        // name used in two rows would otherwise clash with -1031.
        CExpression formula;
        std::vector<int> errors = Compile(formula, c.source);
        EXPECT_EQ(errors, c.errors);
        if (c.errors.empty()) {
            // After a clean compile the scan position is -1 rather than an offset into the text.
            EXPECT_EQ(formula.m_scanPosition, -1);
            // ASSERT leaves the test function, so a missing tree here also ends the rows that
            // follow, while a failed EXPECT lets the loop go on.
            ASSERT_NE(formula.GetTree(), nullptr);
        } else if (c.errors.back() == -1034) {
            EXPECT_EQ(formula.GetTree(), nullptr);
        }
        // Checked whatever the errors were, so that rows with an evaluation error, such as "A!B"
        // with -1032, can still pin down their tree.
        if (c.tree != nullptr) {
            EXPECT_EQ(DescribeTree(formula.GetTree()), c.tree);
        }
    }
}

// Full-width letters, digits, brackets, commas, colons and semicolons must parse as their one-byte
// forms, and lower case must become upper case in the variable's name.
TEST_F(FormulaParserTable, FullWidthTextGivesTheSameTree) {
    CExpression half, full;
    EXPECT_TRUE(Compile(half, "MA(C,5)").empty());
    EXPECT_TRUE(Compile(full, "ＭＡ（Ｃ，５）").empty());
    EXPECT_EQ(DescribeTree(full.GetTree()), DescribeTree(half.GetTree()));
    // Arguments hang on the call's left side and its right side stays empty, shown as "-". The
    // comma itself is node 167, so three arguments nest as 167{167{a,b},c}.
    EXPECT_EQ(DescribeTree(half.GetTree()), "170[MA]{167{170[C],5},-}");
    CExpression mixed;
    EXPECT_TRUE(Compile(mixed, "ｍａ５：Ａ＋Ｂ；").empty());
    EXPECT_EQ(VariableNames(mixed), std::vector<std::string>{"MA5"});
}

// Walks through the ways a statement ends up in the variable table: unnamed lines, ":="
// definitions, ":" output lines, and a last statement with no semicolon.
TEST_F(FormulaParserTable, StatementsDefineVariablesAndUnnamedLinesInOrder) {
    CExpression lines;
    EXPECT_TRUE(Compile(lines, "C; O;").empty());
    // Unnamed lines share the base name NONE, and from the second one on a counter keeps the names
    // distinct.
    EXPECT_EQ(VariableNames(lines), (std::vector<std::string>{"NONE", "NONE(1)"}));
    CValue* none = lines.LookupVariable("NONE");
    ASSERT_NE(none, nullptr);
    // Masking with both flags and comparing with both demands that both are set; a plain non-zero
    // test would pass with just one.
    EXPECT_EQ(none->TestFlags(kValueOutputLine | kValueUnnamedLine), kValueOutputLine | kValueUnnamedLine);
    EXPECT_EQ(DescribeTree(none->GetExpression()->GetTree()), "170[C]");
    // A variable holds an expression of its own, whose owner points back to the expression that
    // was compiled.
    EXPECT_EQ(none->GetExpression()->m_pOwner, &lines);

    CExpression defined;
    EXPECT_TRUE(Compile(defined, "X:=C; X;").empty());
    EXPECT_EQ(VariableNames(defined), (std::vector<std::string>{"X", "NONE"}));
    // ":=" defines a name without drawing it, so the output flag must be clear here, while the ":"
    // of DIF further down sets it.
    EXPECT_EQ(defined.LookupVariable("X")->TestFlags(kValueOutputLine), 0u);

    CExpression named;
    EXPECT_TRUE(Compile(named, "DIF:C-O;\nDEA:=MA(DIF,9);\nDEA").empty());
    EXPECT_EQ(VariableNames(named), (std::vector<std::string>{"DIF", "DEA", "NONE"}));
    EXPECT_NE(named.LookupVariable("DIF")->TestFlags(kValueOutputLine), 0u);
    // DIF was defined by an earlier statement and so parses as a name, node 96, whereas the
    // built-in C becomes a call, node 170.
    EXPECT_EQ(DescribeTree(named.LookupVariable("DEA")->GetExpression()->GetTree()), "170[MA]{167{96[DIF],9},-}");

    // A single statement without a semicolon is registered by the compile itself.
    CExpression single;
    EXPECT_TRUE(Compile(single, "C").empty());
    EXPECT_EQ(VariableNames(single), std::vector<std::string>{"NONE"});

    // A styled line attaches its style in the check, with or without its semicolon.
    for (const char* text : {"C,O;", "C,O"}) {
        SCOPED_TRACE(text);
        CExpression styled;
        ASSERT_TRUE(Compile(styled, text).empty());
        auto* line = static_cast<CExpValue*>(styled.LookupVariable("NONE"));
        ASSERT_NE(line, nullptr);
        // The style list must exist before its count is read, since the next line goes through the
        // pointer.
        ASSERT_NE(line->GetStyleItems(), nullptr);
        // In "C,O" the part before the comma is the line and the part after it is the one style
        // order.
        EXPECT_EQ(line->GetStyleItems()->GetOrderCount(), 1);
    }

    // An empty source compiles to nothing.
    CExpression empty;
    EXPECT_TRUE(Compile(empty, "").empty());
    // Zero is also the result for a text with nothing in it, so a caller can't take zero to mean
    // that a tree exists.
    EXPECT_EQ(empty.Compile(), 0);
    EXPECT_EQ(empty.GetTree(), nullptr);
}

// Positions are byte offsets into the source, and the detail text names the piece of source that
// the error is about.
TEST_F(FormulaParserTable, ErrorsCarryPositionsAndDetails) {
    CExpression formula;
    Compile(formula, "A+");
    // The count is asserted first because the following lines go through the pointers returned for
    // entries of the list.
    ASSERT_EQ(GetCompileErrorCount(), 2);
    // "A+" is two bytes long, so offset 2 is the place just after the plus, where its right
    // operand was expected.
    EXPECT_EQ(GetCompileErrorAt(0)->m_start, 2);
    EXPECT_EQ(GetCompileErrorAt(0)->m_end, 4);  // the text with its two end marks
    EXPECT_EQ(GetCompileErrorAt(0)->GetDetailText(), "+");
    EXPECT_EQ(GetCompileErrorText(-1014), "+加号右边错误");
    // A code without a message of its own gives an empty text.
    EXPECT_EQ(GetCompileErrorText(-1020), "");

    CExpression number;
    Compile(number, "5:=C");
    EXPECT_EQ(GetCompileErrorAt(0)->GetDetailText(), "\" 5 \"为非法字符! (\" 5 \"前面必须有字母)");

    CExpression twice;
    Compile(twice, "MA5:C;\nMA5:O;");
    ASSERT_EQ(ErrorCodes(), std::vector<int>{-1031});
    EXPECT_EQ(GetCompileErrorAt(0)->m_start, 7);  // after the line break
    EXPECT_EQ(GetCompileErrorAt(0)->GetDetailText(), "MA5");

    CExpression leftover;
    Compile(leftover, "A B");
    ASSERT_EQ(ErrorCodes(), (std::vector<int>{-1013, -1034}));
    EXPECT_EQ(GetCompileErrorAt(0)->GetDetailText(), "B");
    // Empties the shared list so that the errors of the first compile don't mix with those of the
    // compile below.
    ClearCompileErrors();
    // On failure the return value is an offset: in "A B" the B that can't be attached to anything
    // is at byte 2.
    EXPECT_EQ(leftover.Compile(), 2);  // where parsing stopped
}

// A quoted name becomes node 171 for a formula or 172 for a data source, with an object in its
// payload. The test follows those payloads to check what was created and which node owns it.
TEST_F(FormulaParserTable, QuotedReferencesInstantiateTheFormula) {
    CExpression formula;
    ASSERT_TRUE(Compile(formula, "\"MACD.DEA\"").empty());
    ExprNode* node = formula.GetTree();
    ASSERT_EQ(DescribeTree(node), "171[MACD]");
    // The node carries both ownership flags, one for its name text and one for the
    // FormulaReference in its payload.
    EXPECT_EQ(node->flags, kNodeOwnsName | kNodeOwnsReference);
    auto* reference = static_cast<FormulaReference*>(node->payload);
    EXPECT_EQ(reference->m_lineName, "DEA");
    CExpression* copy = reference->m_pEntry->GetExpression();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->LookupVariable("DEA"), nullptr);
    // The copy is the reference's own, not the shared formula.
    CObject* shared = nullptr;
    // Fetches the registered formula itself, so that the next line can show that the reference
    // works on a different expression.
    ASSERT_TRUE(LookupFormula(&formulas_, "MACD", kFormulaIndicator, shared));
    EXPECT_NE(static_cast<CValue*>(shared)->GetExpression(), copy);

    CExpression weekly;
    ASSERT_TRUE(Compile(weekly, "\"MACD.DIF#WEEK\"").empty());
    // The part after "#" becomes a data source node on the right of the reference. The left side
    // is kept for arguments, which this reference lacks.
    ASSERT_EQ(DescribeTree(weekly.GetTree()), "171[MACD]{-,172[WEEK]}");
    auto* holder = static_cast<DataSourceHolder*>(weekly.GetTree()->right->payload);
    ASSERT_NE(holder->m_pSource, nullptr);
    EXPECT_EQ(holder->m_pSource->m_pRequest->header.type, 0);
    EXPECT_EQ(holder->m_pSource->m_pRequest->key.GetCode(), "WEEK");

    CExpression other;
    ASSERT_TRUE(Compile(other, "\"000001$CLOSE\"+1").empty());
    // Here the data source is the node itself and the field after "$" hangs on its right,
    // evaluated within that source. The "+1" stays outside the quotes and is an ordinary sum.
    ASSERT_EQ(DescribeTree(other.GetTree()), "43{172[000001]{-,170[CLOSE]},1}");
    auto* source = static_cast<DataSourceHolder*>(other.GetTree()->left->payload)->m_pSource;
    EXPECT_EQ(source->m_pRequest->header.type, 1042);
    EXPECT_EQ(source->m_pRequest->key.GetCode(), "000001");

    // Definitions evaluate their own copies: each copy gets a reference instance of its own.
    CExpression defined;
    ASSERT_TRUE(Compile(defined, "X:\"MACD.DIF\"*2; \"MACD.DEA\"(5);").empty());
    // X covers a reference inside a larger expression and NONE covers a reference that is the
    // whole statement.
    for (const char* name : {"X", "NONE"}) {
        SCOPED_TRACE(name);
        ExprNode* tree = defined.LookupVariable(name)->GetExpression()->GetTree();
        // The tree for X is a product with the reference on its left, while the tree for NONE is
        // the reference itself.
        ExprNode* ref = tree->operation == 171 ? tree : tree->left;
        ASSERT_EQ(ref->operation, 171);
        ASSERT_NE(ref->payload, nullptr);
        EXPECT_TRUE(ref->flags & kNodeOwnsReference);
        CExpression* instance = static_cast<FormulaReference*>(ref->payload)->m_pEntry->GetExpression();
        ASSERT_NE(instance, nullptr);
        // The instance must already be compiled, not merely created, by the time the outer compile
        // returns.
        EXPECT_TRUE(instance->HasCompiledBody());
    }
    ExprNode* original = defined.GetTree()->left->right;  // the second statement
    ExprNode* copied = defined.LookupVariable("NONE")->GetExpression()->GetTree();
    // Copying a definition's tree must not share the entry: the statement in the main tree and its
    // copy in the variable each own one, so neither can release the other's.
    EXPECT_NE(static_cast<FormulaReference*>(copied->payload)->m_pEntry,
              static_cast<FormulaReference*>(original->payload)->m_pEntry);
    EXPECT_EQ(DescribeTree(copied), "171[MACD]{5,-}");

    CExpression withArgs;
    ASSERT_TRUE(Compile(withArgs, "\"TECH.MACD.DIF\"(26)").empty());
    // The leading part of a three-part name isn't shown in the node, which is still called MACD,
    // and the bracketed value after the quotes becomes its left side.
    EXPECT_EQ(DescribeTree(withArgs.GetTree()), "171[MACD]{26,-}");
}

// Compiling doesn't empty the variable table first. X is still there from the first run, so the
// second run of the same text reports it as a duplicate until ClearCompiled has emptied the table.
TEST_F(FormulaParserTable, RecompilingKeepsTheTableSoDefinitionsClash) {
    CExpression formula;
    EXPECT_TRUE(Compile(formula, "X:C;").empty());
    EXPECT_EQ(CompileAndCountErrors(formula), 1);
    EXPECT_EQ(ErrorCodes(), std::vector<int>{-1031});
    formula.ClearCompiled();
    EXPECT_EQ(CompileAndCountErrors(formula), 0);
}

// Parsing and walking a tree use stack for each level, so depth has a limit and going past it is
// error -1011 instead of a stack overflow.
TEST_F(FormulaParserTable, DeepNestingAndLongChainsAreRefused) {
    std::string nested = std::string(2000, '(') + "A" + std::string(2000, ')');
    CExpression deep;
    std::vector<int> errors = Compile(deep, nested.c_str());
    ASSERT_FALSE(errors.empty());
    // Just the first code is fixed here, as other errors may follow once parsing has been given
    // up.
    EXPECT_EQ(errors.front(), -1011);

    std::string chain = "A";
    // A chain has no brackets but is still deep: sums group from the left, so each "+A" puts one
    // more node on top, and 3000 of them make a tree 3000 levels high.
    for (int i = 0; i < 3000; ++i) chain += "+A";
    CExpression longChain;
    errors = Compile(longChain, chain.c_str());
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), -1011);

    std::string modest = "A";
    // Guards the other side of the limit: a hundred bracketed terms must still compile.
    for (int i = 0; i < 100; ++i) modest += "+(A)";
    CExpression fine;
    EXPECT_TRUE(Compile(fine, modest.c_str()).empty());
}

// Registers a hidden window and records, for each error message, the code and the length of the
// error list at that moment.
TEST_F(FormulaParserTable, ErrorWindowHearsEachErrorBeforeItIsListed) {
    struct Seen {
        std::vector<int> codes;
        std::vector<int> countWhenSent;
    };
    // Static because a window procedure must be a plain function pointer, which a lambda can give
    // only if it captures nothing.
    static Seen seen;
    // Clears what an earlier run of this test in the same process may have left behind.
    seen = Seen();
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == kCompileErrorMessage && w == 0) {
            seen.codes.push_back(reinterpret_cast<CompileError*>(l)->m_code);
            seen.countWhenSent.push_back(GetCompileErrorCount());
            return 0;
        }
        // Creation messages pass through here as well, and CreateWindow fails if they don't get
        // their default handling.
        return DefWindowProcA(h, m, w, l);
    };
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FormulaErrorSink";
    RegisterClassA(&wc);
    // HWND_MESSAGE makes a message-only window: it is never shown but still receives sent
    // messages.
    HWND window = CreateWindowA("FormulaErrorSink", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    SetCompileErrorWindow(window);
    CExpression formula;
    Compile(formula, "(A");
    // Done before the window is destroyed, so that later compiles don't report to a dead handle.
    SetCompileErrorWindow(nullptr);
    DestroyWindow(window);
    EXPECT_EQ(seen.codes, (std::vector<int>{-1021, -1034}));
    // The message comes before the entry is added: none is listed when -1021 arrives, and one when
    // -1034 does.
    EXPECT_EQ(seen.countWhenSent, (std::vector<int>{0, 1}));
}

TEST_F(FormulaParserTable, SignsEvaluateBeforeSumsAndAfterOperators) {
    struct Case {
        const char* source;
        double value;
    };
    // "10/-4" works out as 10/(-1*4) = -2.5, and "-(1+2)*2" as (-1*3)*2 = -6.
    const Case cases[] = {{"-1+2", 1.0}, {"2*-3", -6.0}, {"2+-3", -1.0}, {"-2^2", -4.0}, {"10/-4", -2.5}, {"-(1+2)*2", -6.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        CExpression formula;
        ASSERT_TRUE(Compile(formula, c.source).empty());
        FormulaSeries series(0u);
        double value = 0.0;
        // Zero means success; the number itself comes back through the first argument.
        ASSERT_EQ(formula.EvaluateToNumber(&value, &series), 0);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

// Each value tells the grouping apart from its alternatives: operators of one level group from
// the left, ^ included, and each level binds tighter than the one above it.
TEST_F(FormulaParserTable, OperatorsGroupByLevelAndFromTheLeft) {
    struct Case {
        const char* source;
        double value;
        const char* otherwise;  // the value a wrong grouping would give
    };
    // Comparisons yield 1 or 0, which the next operator then uses as a number. "3<2<1" is (3<2)<1,
    // so 0<1 gives 1. In "2 AND 3=1" the comparison goes first, so 2 AND 0 gives 0.
    const Case cases[] = {
        {"10-4-3", 3.0, "10-(4-3) = 9"},
        {"64/8/2", 4.0, "64/(8/2) = 16"},
        {"10-4+3", 9.0, "10-(4+3) = 3"},
        {"8/4*2", 4.0, "8/(4*2) = 1"},
        {"2^3^2", 64.0, "2^(3^2) = 512"},
        {"-2^2", -4.0, "(-2)^2 = 4"},
        {"-2^2+1", -3.0, "-(2^2+1) = -5"},
        {"2*3^2", 18.0, "(2*3)^2 = 36"},
        {"10-2*3", 4.0, "(10-2)*3 = 24"},
        {"!0+1", 2.0, "!(0+1) = 0"},
        {"3<2<1", 1.0, "3<(2<1) = 0"},
        {"3>2>1", 0.0, "3>(2>1) = 1"},
        {"1<2=1", 1.0, "1<(2=1) = 0"},
        {"1+1=3", 0.0, "1+(1=3) = 1"},
        {"2*2>3", 1.0, "2*(2>3) = 0"},
        {"1 OR 0 AND 0", 1.0, "(1 OR 0) AND 0 = 0"},
        {"0 AND 0 OR 1", 1.0, "0 AND (0 OR 1) = 0"},
        {"2 AND 3=1", 0.0, "(2 AND 3)=1 = 1"},
        {"1>2 OR 3>2", 1.0, "1>(2 OR 3)>2 = 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        CExpression formula;
        ASSERT_TRUE(Compile(formula, c.source).empty());
        FormulaSeries series(0u);
        double value = 0.0;
        ASSERT_EQ(formula.EvaluateToNumber(&value, &series), 0);
        EXPECT_DOUBLE_EQ(value, c.value) << "not " << c.otherwise;
    }
}
