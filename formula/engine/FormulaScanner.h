// Reads formula source text at a scan position: blanks and comments, signs, the OR and AND
// operators, names and numbers. The position is the formula's own and moves as text is read.
#pragma once
#include "formula/engine/FormulaChars.h"
#include "platform/classlib/String.h"

class FormulaScanner {
public:
    FormulaScanner(const FormulaText& text, int& position) : m_text(text), m_pos(position) {}

    const FormulaText& Text() const { return m_text; }
    int Position() const { return m_pos; }
    void SetPosition(int position) { m_pos = position; }
    unsigned char Current() const { return m_text.At(m_pos); }
    bool AtEnd() const { return Current() == 0; }
    // Length of a match of the class at the position; 0 for none.
    int Match(FormulaChar kind) const { return MatchFormulaChar(m_text, m_pos, kind); }
    // Moves past a match of the class; false (and no move) without one.
    bool Take(FormulaChar kind) {
        const int n = Match(kind);
        m_pos += n;
        return n != 0;
    }
    // An ASCII-only character.
    bool TakeAscii(char c);

    // Comments and blanks of either width, in any order. Most positions start with neither,
    // which is answered inline.
    void SkipBlanks() {
        const unsigned char c = Current();
        if (c > ' ' && c < 0x80 && c != '/' && c != '{') return;
        SkipBlanksAndComments();
    }
    // Space, tab and line breaks, then a comment, repeated. An unclosed block comment records
    // -1033; a line comment may end at the end of the text.
    void SkipComments();

    // A minus at the position that is a sign rather than a subtraction: at the start of the
    // text or after an operator, a bracket, a comma, a colon or a semicolon.
    bool IsUnaryMinus() const;
    // Two bars of either width, or the word OR or 或; two ampersands, or AND or 并且. On a match
    // the position moves past the operator.
    bool MatchOrOperator();
    bool MatchAndOperator();

    // The end of the name that starts at the position (the position itself when none does).
    int NameEnd() const;
    bool StartsName() const;
    // The end of the number characters from the position.
    int NumberEnd() const;

private:
    void SkipBlanksAndComments();
    bool SkipOneComment();
    bool MatchWordOperator(const char* ascii, const char* chinese);

    FormulaText m_text;
    int& m_pos;
};

// AND, OR, 并且 or 或: a normalised name that is an operator, not a name.
bool IsWordOperator(LPCSTR normalizedName);
