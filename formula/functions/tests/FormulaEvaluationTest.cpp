// Evaluation of compiled formulas: the operations of the evaluator, its error rule and the
// data-source switch, over a small data source with one invalid bar.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CompileError.h"
#include "formula/engine/CompileErrors.h"
#include "formula/engine/DataSourceHolder.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaEvaluation.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formula/functions/FixedRoutines.h"

namespace {

// Stands for a bar or result without a value. The tests compare it by exact equality, while
// ordinary values get a tolerance.
constexpr double INV = kInvalidValue;
using Values = std::vector<double>;

// Five bars; the close of bar 2 is missing.
constexpr int kBars = 5;
// Whole prices, so scaling them by 1000 in SetUp gives exact integers.
const double kOpen[kBars] = {10, 12, 11, 13, 15};
const double kClose[kBars] = {12, 11, INV, 14, 16};

// The name of a compiled call (or of a name node).
const char* CallName(const ExprNode* node) {
    if (node == nullptr) return "";
    if (node->operation == kOpCall && node->payload != nullptr) {
        // Static, so the characters outlive the return. The next call node overwrites it, so use
        // the returned pointer before calling again.
        static CString name;
        name = static_cast<FunctionCallRecord*>(node->payload)->m_pFunction->GetName();
        return name.GetString();
    }
    // The name is read only when the flag is set and the pointer is not null. Other nodes give an
    // empty string, which makes a string comparison fail with a message instead of crashing.
    return (node->flags & kNodeOwnsName) && node->name != nullptr ? node->name : "";
}

// Copies the codes in list order: the tests read front() as the first error recorded and back() as
// the latest.
std::vector<int32_t> CodesOf() {
    std::vector<int32_t> codes;
    for (int i = 0; i < GetCompileErrorCount(); ++i) codes.push_back(GetCompileErrorAt(i)->m_code);
    return codes;
}

// Shares the built-in functions and a five-bar source through the evaluator's global settings for
// the length of one test. A test calls Compile, then Lines, and may then inspect lines_ for what
// the plain values do not show, such as drawing records.
class Evaluation : public ::testing::Test {
protected:
    void SetUp() override {
        ClearCompileErrors();
        // The functions must be registered and shared before a text is compiled, because calls are
        // resolved by name through this map.
        RegisterBuiltinFunctions(&functions_);
        SetSharedNameMaps(nullptr, &functions_);
        // Ten integers a bar: date, open, high, low, close, amount and volume in columns 0 to 6;
        // the last three stay 0.
        int32_t records[kBars][10] = {};
        for (int i = 0; i < kBars; ++i) {
            records[i][0] = 20260511 + i;
            // Prices are stored in thousandths. Bar 0 opens at 10, so its open, high and low are
            // 10000, 15000 and 5000.
            records[i][1] = static_cast<int32_t>(kOpen[i] * 1000);
            records[i][2] = static_cast<int32_t>(kOpen[i] * 1000 + 5000);
            records[i][3] = static_cast<int32_t>(kOpen[i] * 1000 - 5000);
            // The missing close is written as the integer marker, not as a scaled price. It is the
            // source of the INV at bar 2 in the expected values below.
            records[i][4] = kClose[i] == INV ? kInvalidValueInt : static_cast<int32_t>(kClose[i] * 1000);
            records[i][5] = 1000;
            records[i][6] = 100;
        }
        source_.SetBars(records, kBars, 1, 1, 0, 1000, 2, 0, false);
        SetDefaultDataSources(&source_, nullptr);
    }
    void TearDown() override {
        // The global settings point at members of this fixture, so they are reset before those
        // members are destroyed. The function map is emptied only once it is no longer shared.
        SetDefaultDataSources(nullptr, nullptr);
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&functions_, false);
        ClearCompileErrors();
    }

    // Compiles; the formula, or null with the compile errors left in the list.
    std::unique_ptr<CExpression> Compile(const char* text) {
        // Starts from an empty list, so whatever it holds afterwards comes from this text alone.
        ClearCompileErrors();
        auto formula = std::make_unique<CExpression>();
        formula->SetName("T");
        formula->SetSource(text);
        // Compile gives -1 on success. The list is checked as well, and on failure it keeps its
        // entries for CodesOf although the formula itself is gone.
        if (formula->Compile() != -1 || HasCompileErrors()) return nullptr;
        return formula;
    }

    // Calculates every line in order, as the main program does; the elements of each line.
    std::vector<Values> Lines(CExpression& formula) {
        std::vector<Values> out;
        CExpressionMap* variables = formula.GetVariableMap();
        if (variables == nullptr) return out;
        // Frees the lines of the previous call, so element or attachment pointers taken from them
        // end here.
        lines_.clear();
        // Written order matters: in "X:C*2; Y:X+1;" the second line reads the result of the first.
        for (int i = 0; i < variables->GetOrderCount(); ++i) {
            auto* entry = static_cast<CValue*>(variables->GetOrderAt(i));
            // Each line is its own heap object, so its address stays the same while the vector
            // grows. A variable evaluated later lends the elements of this very line.
            lines_.push_back(std::make_unique<IndicatorLine>());
            entry->Calculate(lines_.back().get(), 0, 0, nullptr);
            Values v;
            for (int32_t b = 0; b < lines_.back()->count; ++b) v.push_back(lines_.back()->elements[b].value);
            out.push_back(v);
        }
        return out;
    }

    static void ExpectValues(const Values& expected, const Values& actual, const std::string& what) {
        // Stops the helper before the loop could read past the shorter list. It leaves only this
        // helper; the calling test goes on.
        ASSERT_EQ(expected.size(), actual.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i) {
            if (expected[i] == INV) EXPECT_EQ(INV, actual[i]) << what << " bar " << i;
            else EXPECT_NEAR(expected[i], actual[i], 1e-9) << what << " bar " << i;
        }
    }

    CExpressionMap functions_;
    CZqDataSource source_{nullptr, kSourceDailyDates};
    // Owns the results of the last Lines call, so they can still be read after it returns.
    std::vector<std::unique_ptr<IndicatorLine>> lines_;
};

TEST_F(Evaluation, OutputLinesOverTheDataSource) {
    // X is 11, 11.5, none, 13.5, 15.5 against closes of 12, 11, none, 14, 16, so X>C holds on bar
    // 1 only. The missing close leaves both lines without a value at bar 2, not with 0.
    auto formula = Compile("X:(C+O)/2; X>C;");
    // The count is tested first so that the message never indexes an empty list.
    ASSERT_NE(nullptr, formula) << (GetCompileErrorCount() ? GetCompileErrorAt(0)->m_code : 0);
    std::vector<Values> lines = Lines(*formula);
    ASSERT_EQ(2u, lines.size());
    ExpectValues({11, 11.5, INV, 13.5, 15.5}, lines[0], "X");
    ExpectValues({0, 1, INV, 0, 0}, lines[1], "X>C");
    EXPECT_EQ(0, GetCompileErrorCount());
}

TEST_F(Evaluation, DrawingTextAndZigzagLinesCarryTheirRecords) {
    // Each call gives a series and may attach a record to single bars. DRAWTEXT keeps the close as
    // its value on every bar, but only bars 3 and 4, with closes of 14 and 16, pass C>13 and
    // qualify for a record.
    auto formula = Compile("DRAWTEXT(C>13,C,'高',7); STICKLINE(O>11,O,C,2,1); ZIG(3,10); NUMTOSTR(O,1);");
    ASSERT_NE(nullptr, formula) << (GetCompileErrorCount() ? GetCompileErrorAt(0)->m_code : 0);
    std::vector<Values> lines = Lines(*formula);
    ASSERT_EQ(4u, lines.size());
    ExpectValues({12, 11, INV, 14, 16}, lines[0], "DRAWTEXT");
    // Reads from lines_, so its pointers hold only until Lines runs again.
    auto record = [&](size_t line, int bar) -> const CalcAttachment* { return lines_[line]->elements[bar].attachment; };
    EXPECT_EQ(nullptr, record(0, 1));
    ASSERT_NE(nullptr, record(0, 3));
    EXPECT_EQ(3, record(0, 3)->flags[0]);
    ASSERT_NE(nullptr, record(0, 3)->text);
    EXPECT_STREQ("高", record(0, 3)->text->GetString());
    EXPECT_EQ(7, record(0, 3)->tag);
    ASSERT_NE(nullptr, record(1, 4));
    EXPECT_EQ(5, record(1, 4)->flags[0]);
    // The 2 given in the call arrives here as 20.
    EXPECT_EQ(20, record(1, 4)->flags[1]);
    // For STICKLINE the tag is the second price, the close of 16 at bar 4; for DRAWTEXT above it
    // is the last argument, 7.
    EXPECT_EQ(16, record(1, 4)->tag);
    EXPECT_EQ(nullptr, record(1, 0)) << "open 10 is not above 11";
    // The zigzag starts and ends on the first and last close, 12 and 16.
    EXPECT_EQ(12, lines[2][0]);
    EXPECT_EQ(16, lines[2][4]);
    // Bar 2 lacks only its close. The open of 11 is valid, so its text exists, with one decimal.
    ASSERT_NE(nullptr, record(3, 2));
    ASSERT_NE(nullptr, record(3, 2)->text);
    EXPECT_STREQ("11.0", record(3, 2)->text->GetString());
}

TEST_F(Evaluation, ScalarFormulasGiveTheirNumber) {
    struct Case { const char* text; double expected; };
    // The rows also fix precedence: "-2^2" is -4 because the power binds before the sign, while in
    // "-1+2" the sign takes only the 1.
    const Case cases[] = {
        {"-1+2", 1}, {"2*3-4/2", 4}, {"-2^2", -4}, {"SQRT(16)", 4}, {"LOGX(1)", 0}, {"(1+2)*3", 9},
        {"1>2", 0}, {"2>=2 AND 1<2", 1}, {"SAR(C,1,2)", 0}, {"!0", 1},
    };
    for (const Case& c : cases) {
        auto formula = Compile(c.text);
        ASSERT_NE(nullptr, formula) << c.text;
        // Starts as the invalid value, so a result that was never written fails the comparison.
        double number = INV;
        FormulaSeries series;
        EXPECT_EQ(0, formula->EvaluateToNumber(&number, &series)) << c.text;
        EXPECT_NEAR(c.expected, number, 1e-12) << c.text;
        // A pure number must not be spread into a series, even though a data source with bars is
        // set.
        EXPECT_EQ(nullptr, series.elements) << c.text;
    }
}

TEST_F(Evaluation, CheckModeRecordsErrorsThatDisplayEvaluationKeepsSilent) {
    struct Case { const char* text; int32_t code; };
    // Compiling also evaluates the lines, so a number outside an operator's domain makes Compile
    // fail. In the last row two good lines come first, and the error of the third is still found.
    const Case cases[] = {{"1/0;", kEvalDivideByZero}, {"SQRT(-4);", kEvalDomain}, {"LOGX(0);", kEvalDomain},
                          {"2;C/2;LOGX(-1);", kEvalDomain}};
    for (const Case& c : cases) {
        EXPECT_EQ(nullptr, Compile(c.text)) << c.text;
        std::vector<int32_t> codes = CodesOf();
        ASSERT_FALSE(codes.empty()) << c.text;
        EXPECT_EQ(c.code, codes.front()) << c.text;
        // An evaluation error has no position in the source text, hence -1.
        EXPECT_EQ(-1, GetCompileErrorAt(0)->m_start);
    }
    // The same division evaluated for display: the invalid value and no record.
    auto formula = Compile("X:C;");
    ASSERT_NE(nullptr, formula);
    ExprNode one, zero, divide;
    one.operation = zero.operation = kOpConstant;
    one.number = 1;
    zero.number = 0;
    divide.operation = kOpDivide;
    divide.left = &one;
    divide.right = &zero;
    // The flags of the series, not the operator, decide whether an error is recorded. Both
    // evaluations give INV; only the one with kSeriesReportErrors adds to the list.
    FormulaSeries display(0u);
    EXPECT_EQ(INV, formula->Evaluate(&divide, &display));
    EXPECT_EQ(0, GetCompileErrorCount());
    FormulaSeries check(kSeriesReportErrors);
    EXPECT_EQ(INV, formula->Evaluate(&divide, &check));
    EXPECT_EQ(std::vector<int32_t>{kEvalDivideByZero}, CodesOf());
    // A null node is answered with INV and a code of its own. It is appended after the division
    // error, so it is read with back().
    EXPECT_EQ(INV, formula->Evaluate(nullptr, &check));
    EXPECT_EQ(kEvalNoNode, CodesOf().back());
    // The operands are locals of this test, so the links are cut before the nodes go out of scope
    // and nothing can free them through divide.
    divide.left = divide.right = nullptr;
}

TEST_F(Evaluation, DivisionAndDomainsOverSeries) {
    struct Case { const char* text; Values expected; };
    // An error costs only its own bar. C-12 is 0, -1, none, 2, 4, so 24/(C-12) has no value at bar
    // 0 and -24 at bar 1, while SQRT(C-12) is 0 at bar 0 and has no value at bar 1. In the last
    // row the comma keeps its left side: the result is the 0/1 condition, not the open.
    const Case cases[] = {
        {"C/0;", {INV, INV, INV, INV, INV}},
        {"0/C;", {0, 0, INV, 0, 0}},
        {"C/2;", {6, 5.5, INV, 7, 8}},
        {"24/(C-12);", {INV, -24, INV, 12, 6}},
        {"C/O;", {1.2, 11.0 / 12, INV, 14.0 / 13, 16.0 / 15}},
        {"SQRT(C-12);", {0, INV, INV, std::sqrt(2.0), 2}},
        {"LOGX(C-12);", {INV, INV, INV, std::log(2.0), std::log(4.0)}},
        {"(C>12),O;", {0, 0, INV, 1, 1}},
    };
    for (const Case& c : cases) {
        // "C/0;" compiles, unlike the constant "1/0;" above: bars without a value are a normal
        // result of a series.
        auto formula = Compile(c.text);
        ASSERT_NE(nullptr, formula) << c.text;
        std::vector<Values> lines = Lines(*formula);
        ASSERT_EQ(1u, lines.size()) << c.text;
        ExpectValues(c.expected, lines[0], c.text);
    }
}

TEST_F(Evaluation, ArgumentCountErrorsAndFunctionsWithoutARoutineOfTheirOwn) {
    EXPECT_EQ(nullptr, Compile("MA(CLOSE);"));
    ASSERT_FALSE(CodesOf().empty());
    // The code for a wrong number of arguments. The two calls after it have one argument too few
    // and one too many.
    EXPECT_EQ(-1012, CodesOf().front());
    EXPECT_EQ(nullptr, Compile("ZMTKA(C);"));
    EXPECT_EQ(nullptr, Compile("ZMTKA(C,1,2);"));

    // An unsupported function gives 0 (above); one whose routine this library lacks gives no
    // value, alone and inside an expression. Every built-in row has its routine now: these rows
    // are bound to the routine of a function not computed here.
    const std::pair<const char*, int16_t> uncomputed[] = {{"UNCOMPUTEDA", 2}, {"UNCOMPUTEDB", 3}, {"UNCOMPUTEDC", 0},
                                                         {"UNCOMPUTEDD", 1}};
    // The declared counts match the calls below, for example 2 for UNCOMPUTEDA(C,5); otherwise
    // compiling would already fail. The entries are not deleted here but left to the map.
    for (const auto& [name, count] : uncomputed)
        functions_.SetAt(name, new CFunExpresion(65535, name, count, &NotComputedRoutine));
    // The last text shows that a missing value passes through an addition: the result is INV, not
    // 1.
    for (const char* text : {"UNCOMPUTEDA(C,5)", "UNCOMPUTEDB(C,5,1)", "UNCOMPUTEDB(C,5,2)", "UNCOMPUTEDC",
                             "UNCOMPUTEDD(3)", "UNCOMPUTEDA(C,5)+1"}) {
        auto formula = Compile(text);
        ASSERT_NE(nullptr, formula) << text;
        // Starts as 0 because INV is the expected result here and must be seen to be written.
        double number = 0;
        FormulaSeries series;
        EXPECT_EQ(0, formula->EvaluateToNumber(&number, &series)) << text;
        EXPECT_EQ(INV, number) << text;
        EXPECT_EQ(nullptr, series.elements) << text;
    }
}

TEST_F(Evaluation, VariablesAreLentNotCopiedAndUncomputedOnesHaveNoValue) {
    auto formula = Compile("X:C*2; Y:X+1;");
    ASSERT_NE(nullptr, formula);
    // Built by hand so that the variable can be looked up directly, before and after its line is
    // calculated.
    ExprNode name;
    name.operation = kOpName;
    name.flags = kNodeOwnsName;
    char text[] = "X";
    name.name = text;
    FormulaSeries before;
    EXPECT_EQ(INV, formula->Evaluate(&name, &before)) << "not calculated yet";
    EXPECT_EQ(nullptr, before.elements);

    std::vector<Values> lines = Lines(*formula);
    ASSERT_EQ(2u, lines.size());
    ExpectValues({25, 23, INV, 29, 33}, lines[1], "Y");
    FormulaSeries lent;
    // The returned number is only a marker saying that the values are in the series. The elements
    // still belong to lines_[0], and the flag keeps the borrower from freeing them.
    EXPECT_EQ(kSeriesMarker, formula->Evaluate(&name, &lent));
    EXPECT_TRUE(lent.TestFlags(kSeriesNotOwned));
    EXPECT_EQ(lines_[0]->elements, lent.elements);
    EXPECT_EQ(kBars, lent.count);

    // In single-bar mode the result is the number itself: at bar 3, 14*2 = 28. Index 5 is one past
    // the last bar, so the whole series is lent instead.
    FormulaSeries single(kSeriesSingleBar);
    single.barIndex = 3;
    EXPECT_EQ(28.0, formula->Evaluate(&name, &single));
    single.barIndex = kBars;
    EXPECT_EQ(kSeriesMarker, formula->Evaluate(&name, &single)) << "outside: lent instead";
    EXPECT_TRUE(single.TestFlags(kSeriesNotOwned));

    char unknown[] = "NOSUCHNAME";
    name.name = unknown;
    FormulaSeries check(kSeriesReportErrors);
    EXPECT_EQ(INV, formula->Evaluate(&name, &check));
    EXPECT_EQ(std::vector<int32_t>{kEvalUndefinedName}, CodesOf());
    ExprNode lone;
    // A node without an operation is treated as a name, and having none it gives kEvalNoName
    // rather than kEvalUndefinedName.
    lone.operation = kOpNone;
    EXPECT_EQ(INV, formula->Evaluate(&lone, &check));
    EXPECT_EQ(kEvalNoName, CodesOf().back());
    // The node is flagged as owning its name, but the name is a local array, so the pointer is
    // dropped before the node goes out of scope.
    name.name = nullptr;
}

// A routine that looks at the data source it was given and then fails.
CZqDataSource* g_seenSource = nullptr;
CalcValue ThrowingRoutine(CExpression* formula, FormulaArgs*, FormulaSeries*, int*) {
    g_seenSource = formula->GetActiveDataSource();
    throw std::runtime_error("routine failure");
}
// The counterpart that returns normally, so that both ways out of a routine are run through the
// same checks.
CalcValue ReportingRoutine(CExpression* formula, FormulaArgs*, FormulaSeries*, int*) {
    g_seenSource = formula->GetActiveDataSource();
    return CalcValue(42.0);
}

TEST_F(Evaluation, DataSourceSwitchClearsTheCellOnEveryPath) {
    struct Case { FormulaRoutine routine; double expected; };
    const Case cases[] = {{&ReportingRoutine, 42.0}, {&ThrowingRoutine, INV}};
    for (const Case& c : cases) {
        // Lent to the call record by address, so it must outlive the tree that is freed at the end
        // of the loop body.
        CFunExpresion function(65535, "PROBE", 0, c.routine);
        auto* record = new FunctionCallRecord();
        record->m_pFunction = &function;
        auto* call = new ExprNode();
        call->operation = kOpCall;
        // The ownership flags here and on the switch node let FreeExprTree release the payloads
        // along with the nodes.
        call->flags = kNodeOwnsCallRecord;
        call->payload = record;
        auto* switchNode = new ExprNode();
        switchNode->operation = kOpDataSourceSwitch;
        switchNode->flags = kNodeOwnsDataSource;
        auto* holder = new DataSourceHolder(new CZqDataSource());
        switchNode->payload = holder;
        switchNode->right = call;

        // A new formula has no active source of its own, so one seen by the routine can only come
        // from the switch node.
        CExpression formula;
        g_seenSource = nullptr;
        FormulaSeries series;
        // The exception does not leave Evaluate; it becomes INV. The cell must be cleared on that
        // way out too, or later calls would still read the switched source.
        EXPECT_EQ(c.expected, formula.Evaluate(switchNode, &series));
        EXPECT_EQ(holder->m_pSource, g_seenSource) << "the routine read the switched source";
        EXPECT_EQ(nullptr, formula.m_ppDataSourceCell) << "cell cleared";
        EXPECT_EQ(nullptr, formula.GetActiveDataSource());

        // A plain call of a throwing routine is a failed call as well.
        g_seenSource = &source_;
        EXPECT_EQ(c.expected, formula.Evaluate(call, &series));
        EXPECT_EQ(nullptr, g_seenSource);
        // Frees the whole tree once, including the call evaluated on its own above, so it comes
        // after the last use.
        FreeExprTree(switchNode);
    }
    ExprNode bare;
    bare.operation = kOpDataSourceSwitch;
    CExpression formula;
    FormulaSeries series;
    EXPECT_EQ(INV, formula.Evaluate(&bare, &series)) << "no right child";
    ExprNode call;
    call.operation = kOpCall;
    // A call node without a record: the switch passes on the failure of its child, and the code
    // names the missing function.
    bare.right = &call;
    FormulaSeries check(kSeriesReportErrors);
    ClearCompileErrors();
    EXPECT_EQ(INV, formula.Evaluate(&bare, &check));
    EXPECT_EQ(std::vector<int32_t>{kEvalNoFunction}, CodesOf());
    bare.right = nullptr;
}

TEST_F(Evaluation, ReferencesCalculateTheLinesOfAnotherFormula) {
    CExpressionMap formulas;
    auto* referenced = new CExpression();
    referenced->SetName("REFD");
    // The kind must agree with the 1 in the key below, under which the reference is looked up.
    referenced->m_kind = 1;
    // Only the source is set; this test never compiles the referenced formula itself.
    referenced->SetSource("A:C;B:A*2;");
    auto* entry = new CExpValue();
    entry->SetFormula(referenced);
    formulas.SetAt(MakeFormulaKey("REFD", 1), entry);
    // Must be shared before the referring texts are compiled. At the end it is withdrawn first and
    // destroyed after, since the map is a local of this test.
    SetSharedFormulaMap(&formulas);
    // The formula's own tree holds the reference record (copies of it do not carry one).
    struct Case { const char* text; Values expected; };
    // Line A is the close and B doubles it, so bar 0 gives 12 and 24.
    const Case cases[] = {
        {"\"REFD.A\"", {12, 11, INV, 14, 16}},
        {"\"REFD.B\"", {24, 22, INV, 28, 32}},
        {"\"REFD\"", {24, 22, INV, 28, 32}},  // no line: the last one
    };
    for (const Case& c : cases) {
        auto formula = Compile(c.text);
        ASSERT_NE(nullptr, formula) << c.text << " " << (GetCompileErrorCount() ? GetCompileErrorAt(0)->m_code : 0);
        ASSERT_EQ(kOpReference, formula->GetTree()->operation);
        FormulaSeries series;
        // A reference answers 0.0, not the marker a variable gives; its values are read from the
        // series.
        EXPECT_EQ(0.0, formula->Evaluate(formula->GetTree(), &series)) << c.text;
        Values actual;
        for (int32_t i = 0; i < series.count; ++i) actual.push_back(series.elements[i].value);
        ExpectValues(c.expected, actual, c.text);
    }
    // A reference record without a formula copy is an error of evaluation.
    ExprNode bare;
    bare.operation = kOpReference;
    CExpression formula;
    FormulaSeries check(kSeriesReportErrors);
    ClearCompileErrors();
    EXPECT_EQ(INV, formula.Evaluate(&bare, &check));
    EXPECT_EQ(std::vector<int32_t>{kEvalNoReference}, CodesOf());
    SetSharedFormulaMap(nullptr);
    DestroyMap(&formulas, false);
}

TEST_F(Evaluation, CommaChainsOfOutputLinesBecomeTheirStyleItemsInWrittenOrder) {
    struct Case { const char* text; const char* line; int items; };
    // The first row has an unknown style name and must not compile. A line without a name is
    // stored under "NONE".
    const Case cases[] = {{"X:C,COLORRED,LINETHICK2;", "X", 0}, {"X:C,COLORRED;", "X", 1}, {"X:C,COLORRED,DOT;", "X", 2},
                          {"C,COLORRED,DOT;", "NONE", 2}, {"X:C;", "X", 0}};
    for (const Case& c : cases) {
        auto formula = Compile(c.text);
        // A count of 0 alone does not tell the failing row apart, because "X:C;" has no items
        // either yet must compile.
        if (c.items == 0 && std::strstr(c.text, "LINETHICK2") != nullptr) {
            EXPECT_EQ(nullptr, formula) << "unknown style name";
            continue;
        }
        ASSERT_NE(nullptr, formula) << c.text;
        CObject* object = nullptr;
        ASSERT_TRUE(formula->GetVariableMap()->Lookup(c.line, object)) << c.text;
        CExpressionMap* items = static_cast<CExpValue*>(object)->GetStyleItems();
        // A line without styles may have no map at all, which counts as 0.
        EXPECT_EQ(c.items, items != nullptr ? items->GetOrderCount() : 0) << c.text;
        if (c.items == 2) {
            auto first = static_cast<CValue*>(items->GetOrderAt(0))->GetExpression();
            auto second = static_cast<CValue*>(items->GetOrderAt(1))->GetExpression();
            ASSERT_NE(nullptr, first);
            ASSERT_NE(nullptr, second);
            EXPECT_STREQ("COLORRED", CallName(first->GetTree())) << c.text;
            EXPECT_STREQ("DOT", CallName(second->GetTree())) << c.text;
        }
        std::vector<Values> lines = Lines(*formula);
        // Styles leave the values alone: the line is still the plain close.
        ExpectValues({12, 11, INV, 14, 16}, lines[0], c.text);
    }
}

TEST_F(Evaluation, RandomFormulaTextsNeverCrashTheEvaluator) {
    const std::string pieces[] = {"C", "O", "H", "L", "V", "X", "Y", "1", "0", "-", "+", "*", "/", "^", "(", ")",
                                  ",", ";", ":", ":=", ">", "<", "=", "AND", "OR", "!", "SQRT(", "LOGX(",
                                  "ABS(", "MA(", "REF(", "IF(", "SAR(", "ZIG(", "COLORRED", "'T'", "|", " ", "2.5"};
    // A fixed seed and plain remainders give the same texts on each run, so a failure can be
    // repeated.
    std::mt19937 random(20261216);
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) text += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        // About half the texts become line X followed by a line that reads it. The joining piece
        // is one of the first sixteen, so "+" gives "Y:X+C;" while a letter gives an unknown name.
        if (random() % 2) text = "X:" + text + ";Y:X" + pieces[random() % 16] + "C;";
        // Most outcomes are acceptable here, null included: there is no expectation on the result,
        // and the test passes by reaching its end.
        auto formula = Compile(text.c_str());
        if (formula != nullptr) Lines(*formula);
    }
    ClearCompileErrors();
}

}  // namespace
