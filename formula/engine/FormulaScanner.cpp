#include "formula/engine/FormulaScanner.h"
#include <cstring>
#include "formula/engine/CompileErrors.h"
#include "formula/engine/FormulaTexts.h"
#include "formula/engine/NameNormalization.h"
#include "platform/classlib/SmallString.h"

namespace {


bool IsAsciiBreakOrSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Characters after which a minus is a sign. Besides the brackets, comparisons, logic and the
// comma, the arithmetic operators, the colon and the semicolon: "2*-3", "X:-C", "A;-1".
bool PrecedesSign(unsigned char c) {
    switch (c) {
        case '(': case ',': case '&': case '|': case '!': case '-': case '=': case '>': case '<':
        case '+': case '*': case '/': case '^': case ':': case ';':
            return true;
        default:
            return false;
    }
}

constexpr char kExtraSignOperators[] = "＋＊／：；";

}  // namespace

bool FormulaScanner::TakeAscii(char c) {
    if (Current() != static_cast<unsigned char>(c)) return false;
    ++m_pos;
    return true;
}

void FormulaScanner::SkipBlanksAndComments() {
    for (;;) {
        int before = m_pos;
        SkipComments();
        while (int n = Match(FormulaChar::kBlank)) m_pos += n;
        if (m_pos == before) return;
    }
}

void FormulaScanner::SkipComments() {
    for (;;) {
        while (IsAsciiBreakOrSpace(Current())) ++m_pos;
        if (!SkipOneComment()) return;
    }
}

bool FormulaScanner::SkipOneComment() {
    int start = m_pos;
    unsigned char c = Current();
    unsigned char next = m_text.At(m_pos + 1);
    if (c == '/' && next == '/') {
        m_pos += 2;
        // The end of the text ends a comment on the last line as well as a line break does.
        while (!AtEnd() && Current() != '\n' && Current() != '\r') m_pos += m_text.CharLength(m_pos);
        if (!AtEnd()) ++m_pos;
        return true;
    }
    bool slashStar = c == '/' && next == '*';
    if (!slashStar && c != '{') return false;
    m_pos += slashStar ? 2 : 1;
    // Both forms share one state: the first "*/" or "}" closes either.
    for (;;) {
        if (AtEnd()) {
            ReportCompileError(kErrorComment, start, m_pos);
            return false;
        }
        if (Current() == '}') {
            ++m_pos;
            return true;
        }
        if (Current() == '*' && m_text.At(m_pos + 1) == '/') {
            m_pos += 2;
            return true;
        }
        m_pos += m_text.CharLength(m_pos);
    }
}

bool FormulaScanner::IsUnaryMinus() const {
    if (Match(FormulaChar::kMinus) == 0) return false;
    // One forward walk finds the last character before the minus that is not a blank.
    int p = -1;
    for (int q = 0; q < m_pos;) {
        int blank = MatchFormulaChar(m_text, q, FormulaChar::kBlank);
        if (blank == 0) p = q;
        int n = blank != 0 ? blank : m_text.CharLength(q);
        q += n != 0 ? n : 1;
    }
    // Nothing but blanks before it: the start of the text.
    if (p < 0) return true;
    unsigned char c = m_text.At(p);
    if (c < 0x80) return PrecedesSign(c);
    if (!m_text.IsDoubleByte(p)) return false;
    const unsigned char pair[2] = {c, m_text.At(p + 1)};
    return IsDoubleByteIn(pair, kFullWidthOperators) || IsDoubleByteIn(pair, kExtraSignOperators);
}

bool FormulaScanner::StartsName() const {
    unsigned char c = Current();
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letter || (c >= 0x80 && MatchNameChar(m_text, m_pos) == 2);
}

int FormulaScanner::NameEnd() const {
    int p = m_pos;
    while (int n = MatchNameChar(m_text, p)) p += n;
    return p;
}

int FormulaScanner::NumberEnd() const {
    int p = m_pos;
    while (int n = MatchNumberChar(m_text, p)) p += n;
    return p;
}

bool FormulaScanner::MatchWordOperator(const char* ascii, const char* chinese) {
    if (!StartsName()) return false;
    int end = NameEnd();
    CSmallString word;
    NormalizeFormulaName(m_text.data + m_pos, end - m_pos, word);
    // Normalised, the word has no lower-case letter of its own: an exact match is a match
    // without regard to case.
    if (std::strcmp(word, ascii) != 0 && std::strcmp(word, chinese) != 0) return false;
    m_pos = end;
    return true;
}

bool IsWordOperator(LPCSTR normalizedName) {
    for (const char* word : {"AND", "OR", "并且", "或"})
        if (std::strcmp(normalizedName, word) == 0) return true;
    return false;
}

bool FormulaScanner::MatchOrOperator() {
    int first = Match(FormulaChar::kBar);
    if (first != 0) {
        int second = MatchFormulaChar(m_text, m_pos + first, FormulaChar::kBar);
        if (second == 0) return false;  // a single bar is the absolute-value bracket
        m_pos += first + second;
        return true;
    }
    return MatchWordOperator("OR", "或");
}

bool FormulaScanner::MatchAndOperator() {
    if (Current() == '&') {
        if (m_text.At(m_pos + 1) != '&') return false;
        m_pos += 2;
        return true;
    }
    return MatchWordOperator("AND", "并且");
}
