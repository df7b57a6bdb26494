/*
 * Classifies the characters of GBK formula text and turns full-width digits and dots into ASCII.
 * The match functions return the byte length of the match at a position, so a caller can advance
 * by the result and treat 0 as no match. They read through FormulaText, whose bounds make a
 * cut-off character fail the two-byte test. The normalizing functions build new text, and the
 * trimming one uses the same match functions to find blanks.
 */
#include "formula/engine/FormulaChars.h"
#include <cstring>
#include "formula/engine/FormulaTexts.h"
#include "formula/engine/NameNormalization.h"

namespace {

// The two-byte characters of each class, concatenated, in the order of FormulaChar
// (kFormulaCharAscii holds their ASCII characters).
const char* const kTwins[] = {
    "　",          // blank; tab, line feed and carriage return are tested apart
    "＋",
    "－",
    "＊",
    "／",
    "！",
    "（",
    "）",
    "｜",
    "；",
    "，",
    "：",
    "〉》＞",
    "〈《＜",
    "＝",
    "．。",
    "＄",
    "＃",
    "”“＂",
    "’‘＇",
};

// A class's enum value indexes both tables, so a missing entry would shift the twins of every
// class after it.
static_assert(sizeof kTwins / sizeof kTwins[0] == sizeof kFormulaCharAscii, "one entry per class");

constexpr char kFullWidthSpace[] = "　";

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The ASCII digit or dot of a full-width digit or dot; 0 for any other pair.
char AsciiOfDigitPair(unsigned char lead, unsigned char trail) {
    // The position in the list gives the digit: pair 3 becomes '3', and pairs from the tenth on
    // become a dot. The list must therefore begin with the ten digits in ascending order.
    for (int i = 0; kFullWidthDigits[2 * i] != 0; ++i) {
        if (static_cast<unsigned char>(kFullWidthDigits[2 * i]) == lead &&
            static_cast<unsigned char>(kFullWidthDigits[2 * i + 1]) == trail)
            return i < 10 ? static_cast<char>('0' + i) : '.';
    }
    return 0;
}

}  // namespace

int FormulaText::CharLength(int pos) const {
    if (At(pos) == 0) return 0;
    // A lead byte without its trail byte counts as 1, so a walk over the text still moves past it.
    return IsDoubleByte(pos) ? 2 : 1;
}

CString FormulaText::Rest(int pos) const {
    int end = pos;
    while (At(end) != 0) ++end;
    return Slice(pos, end);
}

CString FormulaText::Slice(int from, int to) const {
    if (from < 0) from = 0;
    if (to > length) to = length;
    if (to <= from) return CString();
    return CString(data + from, to - from);
}

// Steps by whole pairs, so the trail byte of one entry is never matched together with the lead
// byte of the next. Both bytes at p must be readable.
bool IsDoubleByteIn(const unsigned char* p, const char* list) {
    for (const char* q = list; q[0] != 0 && q[1] != 0; q += 2)
        if (static_cast<unsigned char>(q[0]) == p[0] && static_cast<unsigned char>(q[1]) == p[1]) return true;
    return false;
}

int MatchFormulaTwin(const FormulaText& text, int pos, FormulaChar kind) {
    if (!text.IsDoubleByte(pos)) return 0;
    const unsigned char pair[2] = {text.At(pos), text.At(pos + 1)};
    return IsDoubleByteIn(pair, kTwins[static_cast<int>(kind)]) ? 2 : 0;
}

int MatchNumberStart(const FormulaText& text, int pos) {
    unsigned char c = text.At(pos);
    if (c == '.') return 1;
    if (!text.IsDoubleByte(pos)) return 0;
    const unsigned char pair[2] = {c, text.At(pos + 1)};
    return IsDoubleByteIn(pair, kFullWidthDigits) ? 2 : 0;
}

int MatchNumberChar(const FormulaText& text, int pos) {
    return IsAsciiDigit(text.At(pos)) ? 1 : MatchNumberStart(text, pos);
}

int MatchNameChar(const FormulaText& text, int pos) {
    unsigned char c = text.At(pos);
    // The underscore belongs to names like BK_NUM; a name still starts with a letter.
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_') return 1;
    if (!text.IsDoubleByte(pos)) return 0;
    const unsigned char pair[2] = {c, text.At(pos + 1)};
    // Excluding these lets a name end at a full-width operator or blank, while other two-byte
    // characters, such as Chinese ones, stay part of it.
    if (IsDoubleByteIn(pair, kFullWidthPunctuation) || IsDoubleByteIn(pair, kFullWidthSpace)) return 0;
    return 2;
}

CString NormalizeDigitChar(const char* twoBytes) {
    if (twoBytes == nullptr) return CString();
    const auto* p = reinterpret_cast<const unsigned char*>(twoBytes);
    // A single-byte character, or a lead byte followed by NUL, comes back as one byte; an empty
    // input gives an empty text.
    if (!CString::IsLeadByte(p[0]) || p[1] == 0) return CString(twoBytes, p[0] != 0 ? 1 : 0);
    char ascii = AsciiOfDigitPair(p[0], p[1]);
    return ascii != 0 ? CString(ascii) : CString(twoBytes, 2);
}

CString NormalizeNumberText(LPCSTR text) {
    if (text == nullptr) return CString();
    CSmallString out;
    NormalizeNumberText(text, static_cast<int>(std::strlen(text)), out);
    return CString(out.GetString(), out.GetLength());
}

void NormalizeNumberText(LPCSTR text, int length, CSmallString& out) {
    if (text == nullptr) return;
    const char* end = text + length;
    for (const char* p = text; p < end && *p != 0;) {
        const auto lead = static_cast<unsigned char>(p[0]);
        // A pair is taken whole because a GBK trail byte can have the value of an ASCII character.
        // A lead byte cut off by the end of the range is copied alone.
        if (CString::IsLeadByte(lead) && p + 1 < end && p[1] != 0) {
            char ascii = AsciiOfDigitPair(lead, static_cast<unsigned char>(p[1]));
            if (ascii != 0) out.AppendChar(ascii);
            else out.Append(p, 2);
            p += 2;
        } else {
            out.AppendChar(*p++);
        }
    }
}

CString NormalizeNameText(LPCSTR text) { return NormalizeFormulaName(text); }

CString NormalizeNameTextTrimmed(LPCSTR text) {
    CString out = NormalizeFormulaName(text);
    // The view points into out's buffer, so out must stay unchanged while the view is in use.
    FormulaText view{out.GetString(), out.GetLength()};
    int from = 0, to = out.GetLength();
    while (from < to) {
        int n = MatchFormulaChar(view, from, FormulaChar::kBlank);
        if (n == 0) break;
        from += n;
    }
    // Trailing blanks: walk the characters forward and remember where the last non-blank ends.
    int lastEnd = from;
    // Walking backward could mistake a trail byte for a character of its own. For "AB C  " lastEnd
    // goes 1, 2, 4 and stays there, so the inner blank is kept and the last two are dropped. Text
    // of blanks alone skips the loop and gives an empty result.
    for (int p = from; p < to;) {
        int blank = MatchFormulaChar(view, p, FormulaChar::kBlank);
        // CharLength is 0 at a NUL byte; a step of 1 keeps the loop from standing still there.
        int step = blank != 0 ? blank : (view.CharLength(p) != 0 ? view.CharLength(p) : 1);
        if (blank == 0) lastEnd = p + step;
        p += step;
    }
    return view.Slice(from, lastEnd);
}
