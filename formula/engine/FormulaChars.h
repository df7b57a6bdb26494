// Character classes of formula text. Formulas are GBK byte strings and every operator may be
// typed half-width (ASCII) or full-width. The tests read a bounded view of the text: any byte
// outside it reads as NUL, so no test reads past the text, and a lead byte without its trail
// byte is no character of any class.
#pragma once
#include "platform/classlib/SmallString.h"
#include "platform/classlib/String.h"

struct FormulaText {
    const char* data;
    int length;

    unsigned char At(int pos) const {
        return pos >= 0 && pos < length ? static_cast<unsigned char>(data[pos]) : 0;
    }
    // A complete two-byte character starts here.
    bool IsDoubleByte(int pos) const { return CString::IsLeadByte(At(pos)) && At(pos + 1) != 0; }
    // 1, 2 for a complete two-byte character, 0 at the end mark.
    int CharLength(int pos) const;
    // The bytes from pos to the first NUL (or the end of the view).
    CString Rest(int pos) const;
    CString Slice(int from, int to) const;
};

// Each test answers the length of the match at pos (0: none, 1: ASCII, 2: the full-width twin).
enum class FormulaChar {
    kBlank, kPlus, kMinus, kTimes, kDivide, kNot, kOpenBracket, kCloseBracket, kBar, kSemicolon,
    kComma, kColon, kGreater, kLess, kEquals, kDot, kDollar, kHash, kDoubleQuote, kSingleQuote,
};
// The ASCII character of each class, in the order of FormulaChar.
inline constexpr char kFormulaCharAscii[] = {' ', '+', '-', '*', '/', '!', '(', ')', '|', ';',
                                             ',', ':', '>', '<', '=', '.', '$', '#', '"', '\''};
// The two-byte twins of a class at a character of 0x80 or above.
int MatchFormulaTwin(const FormulaText& text, int pos, FormulaChar kind);
// The scanner asks this at every position for every operator: ASCII is answered inline.
inline int MatchFormulaChar(const FormulaText& text, int pos, FormulaChar kind) {
    const unsigned char c = text.At(pos);
    if (c >= 0x80) return MatchFormulaTwin(text, pos, kind);
    if (c == static_cast<unsigned char>(kFormulaCharAscii[static_cast<int>(kind)])) return 1;
    return kind == FormulaChar::kBlank && (c == '\t' || c == '\n' || c == '\r') ? 1 : 0;
}

// '.' (1) or a full-width digit or dot (2); ASCII digits are tested apart.
int MatchNumberStart(const FormulaText& text, int pos);
// An ASCII digit (1), '.' (1) or a full-width digit or dot (2).
int MatchNumberChar(const FormulaText& text, int pos);
// An ASCII letter or digit (1), or a two-byte character other than full-width punctuation and
// the full-width space (2).
int MatchNameChar(const FormulaText& text, int pos);
// Whether the two-byte character at p is one of a list of two-byte characters.
bool IsDoubleByteIn(const unsigned char* p, const char* list);

// A full-width digit or dot as its ASCII character; any other character unchanged.
CString NormalizeDigitChar(const char* twoBytes);
CString NormalizeNumberText(LPCSTR text);
// The same for the length bytes at text (up to a NUL byte among them), appended to out.
void NormalizeNumberText(LPCSTR text, int length, CSmallString& out);
// Upper-cased, with full-width letters, digits and dots turned into ASCII.
CString NormalizeNameText(LPCSTR text);
// The same with blanks (either width) trimmed at both ends.
CString NormalizeNameTextTrimmed(LPCSTR text);
