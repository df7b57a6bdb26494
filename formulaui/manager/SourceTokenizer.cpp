/*
 * Turns formula source into a flat list of coloured spans in one forward pass, and counts its
 * characters. The scanner looks at the byte under a cursor, picks the token kind from it and lets
 * the cursor run to the token's end. The cursor advances a byte index for reading and a character
 * count for reporting together, so token positions stay correct behind two-byte characters.
 * Identifiers are looked up in lower case in the two keyword lists; those in neither list, like
 * other unmatched text, yield no token.
 */
#include "formulaui/manager/SourceTokenizer.h"
#include <cstring>

namespace {

bool IsLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Walks the text by characters, counting them.
class Cursor {
public:
    Cursor(const char* text, int length) : m_p(reinterpret_cast<const unsigned char*>(text)), m_n(length) {}
    bool AtEnd() const { return m_i >= m_n; }
    // A look-ahead beyond the text gives 0, so the scanner can test the next one or two bytes
    // without checking the length first.
    unsigned char Byte(int ahead = 0) const { return m_i + ahead < m_n ? m_p[m_i + ahead] : 0; }
    int ByteIndex() const { return m_i; }
    long CharIndex() const { return m_chars; }
    // One whole character.
    void Step() {
        if (AtEnd()) return;
        // A byte from 0x80 up takes the next one with it: the four bytes 41 C4 E3 42 count as
        // three characters. As the very last byte it is stepped alone, which keeps m_i from
        // passing m_n.
        m_i += (m_p[m_i] >= 0x80 && m_i + 1 < m_n) ? 2 : 1;
        ++m_chars;
    }
    // Steps until the byte is met on a character start (not stepped over) or the end.
    void StepUntil(unsigned char stop) {
        while (!AtEnd() && Byte() != stop) Step();
    }
    void StepUntilLineEnd() {
        while (!AtEnd() && Byte() != '\r' && Byte() != '\n') Step();
    }

private:
    const unsigned char* m_p;
    int m_n;
    int m_i = 0;
    long m_chars = 0;
};

// Where a list holds " word " in lower case: the written form, or empty when not found.
bool FindKeyword(const KeywordList* list, const CString& lowerWord, CString& written) {
    if (list == nullptr || list->lower.IsEmpty()) return false;
    // The surrounding spaces make this a whole-word search, so "if" is not found inside " endif ".
    const CString key = " " + lowerWord + " ";
    const int at = list->lower.Find(key);
    if (at < 0) return false;
    // Both strings must match position by position, because the hit in one is used to cut the
    // other. With " If  Then " and the key " then " the hit is at 4, and Mid(5, 4) gives "Then".
    written = list->words.Mid(at + 1, lowerWord.GetLength());
    return true;
}

}  // namespace

long CountSourceChars(const char* text, int length) {
    Cursor cursor(text, length);
    while (!cursor.AtEnd()) cursor.Step();
    return cursor.CharIndex();
}

std::vector<SourceToken> ScanSourceTokens(const char* text, int length, const SourceSyntax& syntax) {
    std::vector<SourceToken> tokens;
    if (text == nullptr || length <= 0) return tokens;
    Cursor c(text, length);
    const auto lineComment = syntax.lineComment;
    while (!c.AtEnd()) {
        const unsigned char b = c.Byte();
        const long start = c.CharIndex();
        if (b == static_cast<unsigned char>(syntax.commentOpen)) {
            c.Step();
            c.StepUntil(static_cast<unsigned char>(syntax.commentClose));
            // Passes the closing byte. In an unclosed comment the cursor is already at the end and
            // Step does nothing, so the token simply ends with the text.
            c.Step();
            tokens.push_back({start, c.CharIndex(), SourceTokenClass::Comment, true, CString()});
        } else if (b == '/' && c.Byte(1) == '*') {
            c.Step();
            c.Step();
            while (!c.AtEnd() && !(c.Byte() == '*' && c.Byte(1) == '/')) c.Step();
            c.Step();
            c.Step();
            tokens.push_back({start, c.CharIndex(), SourceTokenClass::Comment, true, CString()});
        } else if (lineComment.GetLength() == 2 && b == static_cast<unsigned char>(lineComment[0]) &&
                   c.Byte(1) == static_cast<unsigned char>(lineComment[1])) {
            c.StepUntilLineEnd();
            tokens.push_back({start, c.CharIndex(), SourceTokenClass::Comment, false, CString()});
        } else if (b < 0x80 && b != 0 && std::strchr(syntax.quotes.GetString(), static_cast<char>(b)) != nullptr) {
            // The closing quote must be the same character that opened, so another quote character
            // inside is plain content. An unclosed text ends before the line break. Zero is
            // excluded in the condition because strchr would match the terminator.
            c.Step();
            while (!c.AtEnd() && c.Byte() != b && c.Byte() != '\r' && c.Byte() != '\n') c.Step();
            if (c.Byte() == b) c.Step();
            tokens.push_back({start, c.CharIndex(), SourceTokenClass::Quoted, false, CString()});
        } else if (IsDigit(b)) {
            // Where a decimal reading stops: digits, a point and digits, an exponent with digits.
            while (IsDigit(c.Byte())) c.Step();
            if (c.Byte() == '.') {
                c.Step();
                while (IsDigit(c.Byte())) c.Step();
            }
            // The exponent is taken only when a digit really follows: "1.5e+3" is one number,
            // while "2em" ends after the 2 and "em" is scanned as an identifier.
            if ((c.Byte() == 'e' || c.Byte() == 'E') &&
                (IsDigit(c.Byte(1)) || ((c.Byte(1) == '+' || c.Byte(1) == '-') && IsDigit(c.Byte(2))))) {
                c.Step();
                if (!IsDigit(c.Byte())) c.Step();
                while (IsDigit(c.Byte())) c.Step();
            }
            tokens.push_back({start, c.CharIndex(), SourceTokenClass::Number, false, CString()});
        } else if (IsLetter(b) || b == '_') {
            const int from = c.ByteIndex();
            while (IsLetter(c.Byte()) || IsDigit(c.Byte()) || c.Byte() == '_') c.Step();
            const CString word(text + from, c.ByteIndex() - from);
            CString lower = word;
            lower.MakeLower();
            CString written;
            for (int list = 0; list < 2; ++list) {
                // The first list wins: the second is searched only when the word is missing from
                // the first.
                if (!FindKeyword(syntax.lists[list], lower, written)) continue;
                SourceToken token = {start, c.CharIndex(), list == 0 ? SourceTokenClass::Keyword1 : SourceTokenClass::Keyword2,
                                     false, CString()};
                // Stays empty when the typed case already agrees, so a non-empty form means there
                // is something to replace.
                if (syntax.correctCase && written != word) token.written = written;
                tokens.push_back(token);
                break;
            }
        } else {
            c.Step();
        }
    }
    return tokens;
}
