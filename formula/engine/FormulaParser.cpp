/*
 * Turns the source text of one formula into an ExprNode tree. Compile starts at the loosest level;
 * each binary level gets its operands from the next tighter one and folds them to the left, so the
 * tree's shape carries the precedence. Null stands for a missing operand or a failure, and nodes
 * passed to MakeNode or Combine belong to that call, which frees them when it fails. Definitions,
 * unnamed lines and statement checks are carried out during the parse, so statements must be
 * handled in source order.
 */
#include "formula/engine/FormulaParser.h"
#include <algorithm>
#include <vector>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaDefinitions.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaSeries.h"

namespace {

// Brackets, bars, signs and prefix nots nest through the whole chain of levels: the bound
// keeps that recursion well inside the stack.
constexpr int kMaxNesting = 100;
// Evaluation, copying and freeing recurse once per level of the tree.
constexpr int kMaxTreeHeight = 300;
constexpr char kTooDeepDetail[] = "表达式嵌套过深";
// Compiles of referenced formulas inside a compile.
constexpr size_t kMaxNestedCompiles = 16;

// Keys of the compiles now open, outermost first; only CompileStackEntry pushes and pops.
std::vector<CString> g_compiling;

// True for a definition that still lacks its right side. The operator levels hand such a node up
// untouched until ParseAssignment completes it. A finished definition has children, so in (a:=1)+2
// the bracket is an ordinary operand.
bool IsAssignmentHead(const ExprNode* node) {
    return node != nullptr && (node->operation == kOpDefineVariable || node->operation == kOpDefineOutputLine) &&
           node->left == nullptr && node->right == nullptr;
}

// How a comparison operator is written, for its error text.
const char* ComparisonText(uint8_t code) {
    switch (code) {
        case kOpLess: return "<";
        case kOpEqual: return "=";
        case kOpGreater: return ">";
        case kOpGreaterEqual: return ">=";
        case kOpLessEqual: return "<=";
        case kOpNotEqual: return "<>";
        default: return "!";
    }
}

// Popping in the destructor keeps the stack balanced on each way out of Compile.
class CompileStackEntry {
public:
    explicit CompileStackEntry(const CString& key) { g_compiling.push_back(key); }
    ~CompileStackEntry() { g_compiling.pop_back(); }
    CompileStackEntry(const CompileStackEntry&) = delete;
    CompileStackEntry& operator=(const CompileStackEntry&) = delete;
};

}  // namespace

// If A refers to B and B back to A, the stack holds A and B, and A is found. With 16 compiles open
// the answer is true for any key, so a long chain of different formulas ends as well.
bool IsFormulaBeingCompiled(const CString& key) {
    if (g_compiling.size() >= kMaxNestedCompiles) return true;
    return std::find(g_compiling.begin(), g_compiling.end(), key) != g_compiling.end();
}

// m_text must stay declared before m_scan, which is built from it.
FormulaParser::FormulaParser(CExpression& formula)
    : m_formula(formula),
      m_text{formula.m_source.GetString(), formula.m_source.GetLength()},
      m_scan(m_text, formula.m_scanPosition) {}

void FormulaParser::Report(int code, int start, int end, LPCSTR detail) { ReportCompileError(code, start, end, detail); }

int FormulaParser::Height(const ExprNode* node) { return node != nullptr ? node->height : 0; }

// A leaf has height 1 and each operator adds one, so a+b+c has height 3 and a plain sum passes
// with 300 terms but not with 301. Statement lists add nothing, so the number of statements is not
// limited by this.
ExprNode* FormulaParser::MakeNode(uint8_t operation, uint8_t flags, ExprNode* left, ExprNode* right) {
    // A statement list is never evaluated through: only its statements count.
    int height = std::max(Height(left), Height(right)) + (operation == kOpStatements ? 0 : 1);
    if (height > kMaxTreeHeight) {
        Free(left);
        Free(right);
        // Reported only into an empty list, so an earlier error stays the first one.
        if (!HasCompileErrors()) ReportHere(kErrorOperator, kTooDeepDetail);
        return nullptr;
    }
    auto* node = new ExprNode();
    node->operation = operation;
    node->flags = flags;
    node->left = left;
    node->right = right;
    node->height = static_cast<uint16_t>(height);
    return node;
}

ExprNode* FormulaParser::MakeNamed(uint8_t operation, uint8_t flags, LPCSTR text, int length) {
    // A leaf has height 1, so MakeNode cannot answer null here or in MakeNumber.
    ExprNode* node = MakeNode(operation, static_cast<uint8_t>(flags | kNodeOwnsName), nullptr, nullptr);
    node->name = new char[static_cast<size_t>(length) + 1];
    std::copy(text, text + length, node->name);
    node->name[length] = '\0';
    return node;
}

ExprNode* FormulaParser::MakeNumber(double value) {
    ExprNode* node = MakeNode(kOpConstant, 0, nullptr, nullptr);
    node->number = value;
    return node;
}

void FormulaParser::Free(ExprNode* node) {
    if (node == nullptr) return;
    FreeExprTree(node);
}

// Callers assign the result straight back to their left operand: on null the old left is already
// freed and their loop ends. The operator's error is reported even when a deeper level has already
// recorded why the operand is missing.
ExprNode* FormulaParser::Combine(uint8_t operation, ExprNode* left, ExprNode* right, int missingCode, LPCSTR detail) {
    if (right == nullptr) {
        ReportHere(missingCode, detail);
        Free(left);
        return nullptr;
    }
    return MakeNode(operation, 0, left, right);
}

// Brackets, bars, signs and prefix nots share one counter: 100 may be open and the next is
// refused. After true the caller must decrement m_nesting; after false nothing was counted.
bool FormulaParser::EnterNesting() {
    if (m_nesting < kMaxNesting) {
        ++m_nesting;
        return true;
    }
    if (!HasCompileErrors()) ReportHere(kErrorOperator, kTooDeepDetail);
    return false;
}

// The series is thrown away; the evaluation is run for the errors it reports and its effects on
// the formula.
void FormulaParser::CheckStatement(ExprNode* statement) {
    FormulaSeries check(kSeriesReportErrors | kSeriesCheckMode);
    m_formula.Evaluate(statement, &check);
}

int FormulaParser::Compile() {
    if (m_text.At(0) == 0) return 0;
    // The old tree goes before parsing, so a failed compile leaves none behind.
    m_formula.SetTree(nullptr);
    m_nesting = 0;
    m_scan.SetPosition(0);
    CompileStackEntry entry(m_formula.GetKey());
    ExprNode* tree = ParseStatements();
    m_scan.SkipBlanks();
    if (!m_scan.AtEnd()) {
        ReportHere(kErrorLeftOver, m_text.Rest(m_scan.Position()));
        // Clearing the tree leads into the next test, so left-over text such as the b in "a b"
        // also yields the no-expression error and the position.
        Free(tree);
        tree = nullptr;
    }
    if (tree == nullptr) {
        ReportHere(kErrorNoExpression, m_text.Rest(m_scan.Position()));
        return m_scan.Position();
    }
    // A lone statement without a semicolon gets the check the statement loop gives the others,
    // so that "1/0" fails as "1/0;" does and its drawing styles attach.
    if (tree->operation != kOpStatements) {
        // A lone statement gets an unnamed line only while the formula has no variable map; the
        // statement loop registers without that test.
        if (m_formula.GetVariableMap() == nullptr) RegisterUnnamedLine(&m_formula, tree);
        CheckStatement(tree);
    }
    m_formula.SetTree(tree);
    m_scan.SetPosition(-1);
    return -1;
}

ExprNode* FormulaParser::ParseStatements() {
    if (HasCompileErrors()) return nullptr;
    ExprNode* list = ParseComma();
    m_scan.SkipBlanks();
    while (list != nullptr && m_scan.Match(FormulaChar::kSemicolon)) {
        // True only at the first semicolon. For a;b;c the list grows as (a;b) and then ((a;b);c),
        // and each later statement is checked as it is added.
        if (list->operation != kOpStatements) {
            RegisterUnnamedLine(&m_formula, list);
            CheckStatement(list);
        }
        m_scan.Take(FormulaChar::kSemicolon);
        // If a check has just reported an error, this answers null at once, the loop ends, and
        // Compile finds the rest of the text unread.
        ExprNode* next = ParseComma();
        list = MakeNode(kOpStatements, 0, list, next);
        // Text that ends after ";" simply ends the list.
        if (next == nullptr || list == nullptr) break;
        RegisterUnnamedLine(&m_formula, next);
        CheckStatement(next);
        m_scan.SkipBlanks();
    }
    return list;
}

// Also the entry for the inside of brackets and bars, so commas and definitions are allowed there,
// but semicolons are not.
ExprNode* FormulaParser::ParseComma() {
    if (HasCompileErrors()) return nullptr;
    ExprNode* chain = ParseAssignment();
    for (;;) {
        m_scan.SkipBlanks();
        if (chain == nullptr || !m_scan.Take(FormulaChar::kComma)) return chain;
        chain = Combine(kOpComma, chain, ParseAssignment(), kErrorAfterComma, ",");
    }
}

ExprNode* FormulaParser::ParseAssignment() {
    if (HasCompileErrors()) return nullptr;
    ExprNode* head = ParseOr();
    if (!IsAssignmentHead(head)) return head;
    uint8_t operation = head->operation;
    // The right side stops at a comma: x:=1,y is parsed as (x:=1),y.
    ExprNode* right = ParseOr();
    if (right == nullptr) {
        bool variable = operation == kOpDefineVariable;
        ReportHere(variable ? kErrorAfterDefine : kErrorAfterOutput, variable ? ":=" : ":");
        Free(head);
        return nullptr;
    }
    ExprNode* node = MakeNode(operation, 0, head, right);
    if (node == nullptr) return nullptr;
    // The definition lands in the variable table now, so later statements can use the name.
    node->flags |= kNodeDefineNow;
    EvaluateDefinition(&m_formula, node);
    // The flag covers that single call. The later check evaluates the same node and must not see
    // it set.
    node->flags &= static_cast<uint8_t>(~kNodeDefineNow);
    return node;
}

// Since operands come from ParseAnd, a||b&&c is a||(b&&c).
ExprNode* FormulaParser::ParseOr() {
    if (HasCompileErrors()) return nullptr;
    ExprNode* left = ParseAnd();
    while (left != nullptr && !IsAssignmentHead(left)) {
        m_scan.SkipBlanks();
        if (!m_scan.MatchOrOperator()) break;
        left = Combine(kOpOr, left, ParseAnd(), kErrorAfterOr, "||");
    }
    return left;
}

ExprNode* FormulaParser::ParseAnd() {
    if (HasCompileErrors()) return nullptr;
    ExprNode* left = ParseComparison();
    while (left != nullptr && !IsAssignmentHead(left)) {
        m_scan.SkipBlanks();
        if (!m_scan.MatchAndOperator()) break;
        left = Combine(kOpAnd, left, ParseComparison(), kErrorAfterAnd, "&&");
    }
    return left;
}

ExprNode* FormulaParser::ParseComparison() {
    if (HasCompileErrors()) return nullptr;
    ExprNode* left = ParseAdditive();
    while (left != nullptr && !IsAssignmentHead(left)) {
        m_scan.SkipBlanks();
        uint8_t code = 0;
        // Longer spellings are tried after the first character: a<=b takes < and then =, a<>b
        // becomes not-equal, and a<b matches neither and stays less-than.
        if (m_scan.Take(FormulaChar::kLess)) {
            if (m_scan.Take(FormulaChar::kEquals)) code = kOpLessEqual;
            else if (m_scan.Take(FormulaChar::kGreater)) code = kOpNotEqual;
            else code = kOpLess;
        } else if (m_scan.Take(FormulaChar::kGreater)) {
            code = m_scan.Take(FormulaChar::kEquals) ? kOpGreaterEqual : kOpGreater;
            if (code == kOpGreater) m_scan.Take(FormulaChar::kGreater);
        } else if (m_scan.Take(FormulaChar::kEquals)) {
            code = kOpEqual;
            if (!m_scan.Take(FormulaChar::kEquals)) m_scan.Take(FormulaChar::kGreater);
        } else if (m_scan.Take(FormulaChar::kNot)) {
            // A ! in front of an operand was already taken by ParseNot, so one met here stands
            // after a finished left operand.
            code = m_scan.Take(FormulaChar::kEquals) ? kOpNotEqual : kOpNone;
            if (code == kOpNone) m_scan.Take(FormulaChar::kGreater);
        } else {
            break;
        }
        // Comparisons chain from the left: a<b<c compares a<b with c.
        left = Combine(code, left, ParseAdditive(), kErrorAfterComparison, ComparisonText(code));
    }
    return left;
}

// Folding to the left makes 1-2-3 equal (1-2)-3, which is -4; taking operands from
// ParseMultiplicative makes 1+2*3 equal 7.
ExprNode* FormulaParser::ParseAdditive() {
    if (HasCompileErrors()) return nullptr;
    ExprNode* left = ParseMultiplicative();
    while (left != nullptr && !IsAssignmentHead(left)) {
        m_scan.SkipBlanks();
        if (m_scan.Take(FormulaChar::kPlus)) left = Combine(kOpAdd, left, ParseMultiplicative(), kErrorAfterPlus, "+");
        else if (m_scan.Take(FormulaChar::kMinus))
            left = Combine(kOpSubtract, left, ParseMultiplicative(), kErrorAfterMinus, "-");
        else break;
    }
    return left;
}

ExprNode* FormulaParser::ParseMultiplicative() {
    if (HasCompileErrors()) return nullptr;
    ExprNode* left = ParsePower();
    while (left != nullptr && !IsAssignmentHead(left)) {
        m_scan.SkipBlanks();
        if (m_scan.Take(FormulaChar::kTimes)) left = Combine(kOpMultiply, left, ParsePower(), kErrorAfterTimes, "*");
        else if (m_scan.Take(FormulaChar::kDivide))
            left = Combine(kOpDivide, left, ParsePower(), kErrorAfterDivide, "/");
        else break;
    }
    return left;
}

// With numbers, 2^3^2 is 8^2 = 64, not 2^9 = 512.
ExprNode* FormulaParser::ParsePower() {
    if (HasCompileErrors()) return nullptr;
    ExprNode* left = ParseNot();
    while (left != nullptr && !IsAssignmentHead(left)) {
        m_scan.SkipBlanks();
        if (!m_scan.TakeAscii('^')) break;
        // a^b^c is (a^b)^c.
        left = Combine(kOpPower, left, ParseNot(), kErrorAfterPower, "^");
    }
    return left;
}

// Sits below ParsePower, so !a^2 is (!a)^2 and !a=b is (!a)=b. The operand becomes the right child
// and the left stays null.
ExprNode* FormulaParser::ParseNot() {
    if (HasCompileErrors()) return nullptr;
    m_scan.SkipBlanks();
    if (!m_scan.TakeAscii('!')) return ParseUnary();
    if (!EnterNesting()) return nullptr;
    ExprNode* operand = ParseNot();
    // Done before the null test, so the counter is balanced on both ways out.
    --m_nesting;
    if (operand == nullptr) {
        ReportHere(kErrorAfterNot, "!");
        return nullptr;
    }
    return MakeNode(kOpNot, 0, nullptr, operand);
}

ExprNode* FormulaParser::ParseUnary() {
    if (HasCompileErrors()) return nullptr;
    m_scan.SkipBlanks();
    bool sign = m_scan.IsUnaryMinus();
    bool bracket = !sign && m_scan.Match(FormulaChar::kOpenBracket) != 0;
    int bar = m_scan.Match(FormulaChar::kBar);
    // The match result is the width of the bar, so adding it gives the position of the next
    // character. A second bar there means the or operator, not the start of |x|.
    bool absolute = !sign && !bracket && bar != 0 && MatchFormulaChar(m_text, m_scan.Position() + bar, FormulaChar::kBar) == 0;
    if (!sign && !bracket && !absolute) return ParsePrimary();
    if (!EnterNesting()) return nullptr;
    ExprNode* result = nullptr;
    if (sign) {
        // A sign binds tighter than + and -, and looser than ^: -1+2 is 1, -2^2 is -4.
        m_scan.Take(FormulaChar::kMinus);
        ExprNode* operand = ParsePower();
        // A sign without an operand answers null with no error of its own; the level above reports
        // it, as Combine does for the + in 3+-.
        if (operand != nullptr) result = MakeNode(kOpMultiply, 0, MakeNumber(-1.0), operand);
    } else if (bracket) {
        m_scan.Take(FormulaChar::kOpenBracket);
        ExprNode* inner = ParseComma();
        // An empty inside without a recorded error still has its closing bracket taken, and the
        // result stays null. After a recorded error no bracket error is added.
        if (inner != nullptr || !HasCompileErrors()) {
            m_scan.SkipBlanks();
            if (m_scan.Take(FormulaChar::kCloseBracket)) {
                result = inner;
            } else {
                ReportHere(kErrorCloseBracket, "(");
                Free(inner);
            }
        }
    } else {
        m_scan.Take(FormulaChar::kBar);
        ExprNode* inner = ParseComma();
        if (inner != nullptr) {
            m_scan.SkipBlanks();
            if (m_scan.Take(FormulaChar::kBar)) {
                result = MakeNode(kOpAbs, 0, inner, nullptr);
            } else {
                ReportHere(kErrorCloseBar, "|");
                Free(inner);
            }
        }
    }
    // All three branches must reach this line; a return added above it would leave the counter too
    // high for the rest of the compile.
    --m_nesting;
    return result;
}
