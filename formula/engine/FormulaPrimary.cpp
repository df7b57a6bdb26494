// The primary expressions of the formula language: numbers, names, assignment heads, the
// mathematical functions, string literals, quoted references and built-in calls.
#include <cstdlib>
#include <cstring>
#include <vector>
#include "formula/engine/AnalysisPeriods.h"
#include "formula/engine/CallArguments.h"
#include "formula/engine/CompileErrors.h"
#include "formula/engine/DataSourceHolder.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaParser.h"
#include "formula/engine/FormulaReference.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/FunctionCallRecord.h"
#include "formula/engine/NameLookup.h"
#include "formula/engine/NameNormalization.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/SmallString.h"

namespace {

// Request types of the data sources behind a switched security or period.
constexpr uint16_t kRequestFormulaSource = 0;
constexpr uint16_t kRequestFunctionSource = 1042;
// Each mask pairs ownership of the name with ownership of one payload type, so it must match the
// object stored in the node's payload.
constexpr uint8_t kFlagsCall = kNodeOwnsName | kNodeOwnsCallRecord;
constexpr uint8_t kFlagsReference = kNodeOwnsName | kNodeOwnsReference;
constexpr uint8_t kFlagsSwitch = kNodeOwnsName | kNodeOwnsDataSource;

struct MathFunction {
    const char* name;
    uint8_t code;
};

// Entries are compared exactly with a normalised name, hence the upper case. Unless a colon
// follows, an unquoted SIN is taken from this table before any formula or built-in of that name is
// looked up.
const MathFunction kMathFunctions[] = {
    {"SIN", kOpSin}, {"COS", kOpCos}, {"EXP", kOpExp}, {"SQRT", kOpSqrt}, {"LOGX", kOpLn}, {"TG", kOpTg},
    {"CTG", kOpCtg}, {"ASIN", kOpAsin}, {"ACOS", kOpAcos}, {"ATG", kOpAtg}, {"TAN", kOpTan}, {"ATAN", kOpAtan},
};

// Kinds of the prefixes of a quoted reference; FUN switches to another security.
constexpr int kPrefixFunction = -1;

// Expects a normalised word, as the comparison is exact. 0 means an ordinary name; a positive
// result is later used directly as the lookup kind, which is why FUN has a negative value that the
// "prefix > 0" test leaves out.
int PrefixKind(const CString& word) {
    if (word == "TECH") return 1;
    if (word == "SYSTEM") return 4;
    if (word == "EXPLORER") return 2;
    if (word == "KCOLOR") return 8;
    if (word == "FUN") return kPrefixFunction;
    return 0;
}

enum class Separator { kNone, kDot, kDollar, kHash };

// One piece of a quoted reference with the separator that follows it. Only the piece before the
// closing quote has kNone, so TECH.MACD.DIF gives TECH and MACD with kDot, then DIF with kNone.
struct Segment {
    CString text;
    Separator end;
};

// The const char* parameters turn CString arguments into plain pointers before they reach the
// variadic Format. A format with two placeholders simply leaves c unused.
CString Formatted(const char* format, const char* a, const char* b, const char* c = "") {
    CString text;
    text.Format(format, a, b, c);
    return text;
}

}  // namespace

// Null without a recorded error means that no primary starts here, so callers must check
// HasCompileErrors to tell that from a failure. Numbers are tried first because MatchNumberStart
// also accepts starts other than the digits 0 to 9.
ExprNode* FormulaParser::ParsePrimary() {
    if (HasCompileErrors()) return nullptr;
    m_scan.SkipBlanks();
    int start = m_scan.Position();
    unsigned char c = m_scan.Current();
    if ((c >= '0' && c <= '9') || MatchNumberStart(m_text, start) != 0) return ParseNumber(start);
    if (m_scan.StartsName()) return ParseName(start);
    if (m_scan.Match(FormulaChar::kSingleQuote)) return ParseString(start);
    if (m_scan.Match(FormulaChar::kDoubleQuote)) return ParseQuotedReference(start);
    return nullptr;
}

ExprNode* FormulaParser::ParseNumber(int start) {
    int end = m_scan.NumberEnd();
    m_scan.SetPosition(end);
    m_scan.SkipBlanks();
    // A colon makes the number look like an assignment head, as in "12:C", but such a name has to
    // begin with a letter.
    if (m_scan.Match(FormulaChar::kColon)) {
        CString written = m_text.Slice(start, end);
        Report(kErrorArguments, start, m_scan.Position(),
               Formatted("\" %s \"为非法字符! (\" %s \"前面必须有字母)", written, written));
        return nullptr;
    }
    // As far as the text forms a number: "1.2.3" is 1.2, "." is 0.
    CSmallString text;
    NormalizeNumberText(m_text.data + start, end - start, text);
    return MakeNumber(std::strtod(text, nullptr));
}

// Decides what an unquoted word is, in a fixed order: word operator, assignment head, mathematical
// function, then whatever LookupName finds. An earlier meaning hides the later ones.
ExprNode* FormulaParser::ParseName(int start) {
    int end = m_scan.NameEnd();
    // The name as written is read in place and normalised on the stack.
    const char* written = m_text.data + start;
    CSmallString name;
    NormalizeFormulaName(written, end - start, name);
    if (IsWordOperator(name)) {
        // The operator stays unread, so that in "A AND B" the caller can still match AND at this
        // position.
        m_scan.SetPosition(start);
        return nullptr;
    }
    m_scan.SetPosition(end);
    m_scan.SkipBlanks();
    // "X:C" gives an output line and "X:=C" a variable; blanks may stand between the colon and the
    // equals sign. Only the head node is made here, with the name as written, and the expression
    // after it is left unread.
    if (m_scan.Take(FormulaChar::kColon)) {
        m_scan.SkipBlanks();
        bool variable = m_scan.Take(FormulaChar::kEquals);
        return MakeNamed(variable ? kOpDefineVariable : kOpDefineOutputLine, 0, written, end - start);
    }
    if (ExprNode* math = ParseMathFunction(name)) return math;
    // A null from ParseMathFunction need not mean that the word is no function, so errors recorded
    // while reading an argument stop the parse before the name is looked up.
    if (HasCompileErrors()) return nullptr;
    Resolved r;
    r.entry = LookupName(&m_formula, name, kLookupAnyKind, &r.kind);
    r.name = name;
    r.start = start;
    return BuildResolved(r);
}

// The argument is whatever ParseUnary reads next; brackets are not demanded here. Null for a name
// outside the table leaves the position unmoved.
ExprNode* FormulaParser::ParseMathFunction(LPCSTR normalizedName) {
    for (const MathFunction& f : kMathFunctions) {
        if (std::strcmp(normalizedName, f.name) != 0) continue;
        ExprNode* argument = ParseUnary();
        ExprNode* node = MakeNode(f.code, 0, argument, nullptr);
        m_scan.SkipBlanks();
        return node;
    }
    return nullptr;
}

// The text is taken verbatim up to the next quote, with no escape for a quote inside it. Stepping
// by CharLength keeps the second byte of a double-byte character from being compared on its own.
// Without a closing quote the position returns to the start and no error is recorded here.
ExprNode* FormulaParser::ParseString(int start) {
    int p = start + m_scan.Match(FormulaChar::kSingleQuote);
    int textStart = p;
    while (m_text.At(p) != 0 && MatchFormulaChar(m_text, p, FormulaChar::kSingleQuote) == 0) p += m_text.CharLength(p);
    int close = MatchFormulaChar(m_text, p, FormulaChar::kSingleQuote);
    if (close == 0) {
        m_scan.SetPosition(start);
        return nullptr;
    }
    m_scan.SetPosition(p + close);
    return MakeNamed(kOpName, kNodeStringLiteral, m_text.data + textStart, p - textStart);
}

// Works in two passes: the text is first cut at dots, dollars and hashes, then the pieces are
// given roles by their separator and by what is already filled. TECH.MACD.DIF gives prefix 1, name
// MACD and line DIF; MACD.DIF#WEEK gives name MACD, line DIF and period WEEK; 000001$MACD gives
// security 000001 and name MACD.
ExprNode* FormulaParser::ParseQuotedReference(int start) {
    int p = start + m_scan.Match(FormulaChar::kDoubleQuote);
    std::vector<Segment> segments;
    int segmentStart = p;
    for (;;) {
        if (m_text.At(p) == 0) {
            m_scan.SetPosition(p);
            Report(kErrorNoClosingQuote, start, End(), nullptr);
            return nullptr;
        }
        if (int q = MatchFormulaChar(m_text, p, FormulaChar::kDoubleQuote)) {
            segments.push_back({m_text.Slice(segmentStart, p), Separator::kNone});
            p += q;
            break;
        }
        Separator sep = Separator::kNone;
        int n = 0;
        if ((n = MatchFormulaChar(m_text, p, FormulaChar::kDot)) != 0) sep = Separator::kDot;
        else if ((n = MatchFormulaChar(m_text, p, FormulaChar::kDollar)) != 0) sep = Separator::kDollar;
        else if ((n = MatchFormulaChar(m_text, p, FormulaChar::kHash)) != 0) sep = Separator::kHash;
        if (sep != Separator::kNone) {
            segments.push_back({m_text.Slice(segmentStart, p), sep});
            p += n;
            segmentStart = p;
        } else {
            p += m_text.CharLength(p);
        }
    }
    m_scan.SetPosition(p);

    Resolved r;
    r.start = start;
    CString name;
    int prefix = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        CString word = NormalizeNameTextTrimmed(s.text);
        bool last = i + 1 == segments.size();
        // The last piece is never tested as a prefix, so "TECH" alone is looked up as a name.
        // After a hash it is the period, whatever else has been filled.
        if (last) {
            if (r.mode == RefMode::kOtherPeriod) r.extra = s.text;
            else if (name.IsEmpty()) name = s.text;
            else if (!r.lineName.IsEmpty()) r.extra = s.text;
            else r.lineName = word;
        } else if (s.end == Separator::kDot) {
            int kind = PrefixKind(word);
            if (kind != 0) {
                prefix = kind;
                if (kind == kPrefixFunction) r.mode = RefMode::kOtherSecurity;
            } else if (name.IsEmpty()) {
                name = s.text;
            } else {
                r.lineName = word;
            }
        } else if (s.end == Separator::kDollar) {
            r.extra = s.text;
            r.mode = RefMode::kOtherSecurity;
        } else {
            if (!name.IsEmpty()) r.lineName = word;
            else name = s.text;
            r.mode = RefMode::kOtherPeriod;
        }
    }
    // Checked before the lookup, so a bad period is reported as such even when the name is unknown
    // too.
    if (r.mode == RefMode::kOtherPeriod && !IsPeriodWord(r.extra)) {
        Report(kErrorPeriod, start, m_scan.Position(), r.extra);
        return nullptr;
    }
    // Without a prefix, a plain quoted name is searched as kind 1 only, while an unquoted one may
    // be of any kind. For another security, no prefix or FUN opens the search to any kind, which
    // lets built-in functions be found; a reference to another period stays with kind 1.
    int lookupKind = 1;
    if (r.mode == RefMode::kOtherSecurity) lookupKind = (prefix == 0 || prefix == kPrefixFunction) ? kLookupAnyKind : 1;
    else if (r.mode == RefMode::kPlain && prefix > 0) lookupKind = prefix;
    name.Trim();
    r.entry = LookupName(&m_formula, name, lookupKind, &r.kind);
    if (r.kind == kNameFunction) name = NormalizeNameTextTrimmed(name);
    r.name = name;
    return BuildResolved(r);
}

ExprNode* FormulaParser::BuildResolved(Resolved& r) {
    switch (r.kind) {
        case kNameNotFound:
            Report(kErrorUnknownName, r.start, m_scan.Position(), r.name);
            return nullptr;
        case kNameFormula:
            return BuildFormulaReference(r);
        case kNameFunction:
            return BuildFunctionCall(r);
        // The remaining kinds need no payload: the node carries just the normalised name.
        default: {
            CSmallString name;
            NormalizeFormulaName(r.name, static_cast<int>(std::strlen(r.name)), name);
            return MakeNamed(kOpName, 0, name, name.GetLength());
        }
    }
}

// Used in two shapes: under a formula reference the switch is the right child and has no child of
// its own, while for a function call it becomes the parent with the call as its right child. The
// extra text is a security or a period; its first six characters go into the request key, and the
// node's name keeps all of it.
ExprNode* FormulaParser::MakeSourceSwitch(const CString& extra, uint16_t requestType, ExprNode* right) {
    SourceRequest request;
    // Fields that are not set below reach the data source as zero.
    std::memset(&request, 0, sizeof(request));
    request.header.type = requestType;
    request.key.SetCode(extra.Left(6));
    ExprNode* node = MakeNamed(kOpDataSourceSwitch, kFlagsSwitch, extra, extra.GetLength());
    node->payload = new DataSourceHolder(new CZqDataSource(&request, kSourceDefaultFlags));
    node->right = right;
    node->height = static_cast<uint16_t>(Height(right) + 1);
    return node;
}

namespace {

// The compiled formula behind a value entry, compiled now when needed. The errors of that
// compile belong to the other formula and are set aside; a formula already being compiled
// (a reference back to it) does not compile again.
CExpression* CompiledWithoutErrors(CValue* entry) {
    CExpression* formula = entry != nullptr ? entry->GetExpression() : nullptr;
    if (formula == nullptr) return nullptr;
    if (formula->HasCompiledBody()) return formula;
    // Stops endless recursion when A refers to B and B back to A: the inner reference gets null
    // and is reported as a reference error.
    if (IsFormulaBeingCompiled(formula->GetKey())) return nullptr;
    CompileErrorScope scope;
    CExpression* compiled = entry->GetCompiledExpression();
    // The return value is worked out before scope is destroyed, so the check still sees the errors
    // of this nested compile.
    return HasCompileErrors() ? nullptr : compiled;
}

}  // namespace

// Compiles twice for different reasons: first the shared formula, whose compiled form is needed to
// look up the line name, then the private copy that MakeFormulaReference binds to the arguments.
ExprNode* FormulaParser::BuildFormulaReference(Resolved& r) {
    CExpression* referenced = CompiledWithoutErrors(r.entry);
    if (referenced == nullptr) {
        Report(kErrorReference, r.start, m_scan.Position(),
               Formatted("公式\" %s \"里有错误,具体到\" %s \"查看! ", r.name, r.name));
        return nullptr;
    }
    if (!r.lineName.IsEmpty() && referenced->LookupVariable(r.lineName) == nullptr) {
        Report(kErrorReference, r.start, m_scan.Position(),
               Formatted("公式\" %s \"里无\" %s \"变量! %s", r.name, r.lineName, referenced->GetNotes()));
        return nullptr;
    }
    ExprNode* arguments = ParseUnary();
    FormulaReference* reference = MakeFormulaReference(&m_formula, r.entry, r.lineName, arguments);
    if (CompiledWithoutErrors(reference->m_pEntry) == nullptr) {
        Report(kErrorReference, r.start, m_scan.Position(), " 公式引用失败! ");
        // No node owns the record or the argument tree yet, so both are released by hand.
        delete reference;
        Free(arguments);
        return nullptr;
    }
    ExprNode* node = MakeNamed(kOpReference, kFlagsReference, r.name, static_cast<int>(std::strlen(r.name)));
    node->payload = reference;
    node->left = arguments;
    if (r.mode != RefMode::kPlain) node->right = MakeSourceSwitch(r.extra, kRequestFormulaSource, nullptr);
    node->height = static_cast<uint16_t>(Height(arguments) + 1);
    m_scan.SkipBlanks();
    return node;
}

ExprNode* FormulaParser::BuildFunctionCall(Resolved& r) {
    // The cast relies on BuildResolved coming here only for kNameFunction.
    auto* function = static_cast<CFunExpresion*>(r.entry);
    ExprNode* arguments = ParseUnary();
    auto* record = new FunctionCallRecord();
    record->m_pFunction = function;
    if (arguments != nullptr) {
        // With two or more parameters, or a variable number, the tree is split into separate
        // arguments. Otherwise the whole tree is appended as one entry.
        if (function->TestFlags(kValueVariableArgs) || function->m_argumentCount >= 2)
            CollectCallArguments(arguments, record->m_pArgs);
        else
            record->m_pArgs->Append(arguments);
    }
    if (!CheckCallArgumentCount(function, arguments, record->m_pArgs)) {
        Report(kErrorArguments, r.start, m_scan.Position(),
               Formatted("\" %s \"函数参数错误! %s", r.name, function->GetHelpText()));
        delete record;
        Free(arguments);
        return nullptr;
    }
    ExprNode* call = MakeNamed(kOpCall, kFlagsCall, r.name, static_cast<int>(std::strlen(r.name)));
    call->payload = record;
    // The tree hangs under the call node, while the record's list refers to nodes in that same
    // tree.
    call->left = arguments;
    call->height = static_cast<uint16_t>(Height(arguments) + 1);
    if (r.mode == RefMode::kOtherSecurity) return MakeSourceSwitch(r.extra, kRequestFunctionSource, call);
    return call;
}
