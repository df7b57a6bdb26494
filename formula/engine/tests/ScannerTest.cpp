/*
 * Tests the lowest layer of formula reading: telling a sign from a minus, skipping blanks and
 * comments, matching word operators, normalising names and splitting text. FormulaText is a view
 * of bytes in which a Chinese or full-width character takes two, so the expected positions are
 * byte offsets. FormulaScanner works on a caller's position and moves it only when something has
 * been matched or skipped.
 */
#include <gtest/gtest.h>
#include <string>
#include "formula/engine/CompileError.h"
#include "formula/engine/CompileErrors.h"
#include "formula/engine/FormulaChars.h"
#include "formula/engine/FormulaScanner.h"
#include "formula/engine/TextSplitting.h"

namespace {

// The text as the formula keeps it: with its two end marks.
struct ScanText {
    // The string owns the bytes and View only points into them, so a ScanText must outlive the
    // views and scanners made from it.
    explicit ScanText(const std::string& s) : bytes(s + std::string(2, '\0')) {}
    FormulaText View() const { return FormulaText{bytes.data(), static_cast<int>(bytes.size())}; }
    std::string bytes;
};

}  // namespace

// A minus is a sign unless an operand ends before it, that is a name, a number or a closing
// bracket. Blanks and line breaks in between don't change the answer.
TEST(FormulaScanner, MinusIsASignOnlyWhereNoOperandEnds) {
    struct Case {
        const char* text;
        int minusAt;
        bool sign;
    };
    // In "A＊ -1" the full-width star takes two bytes, so the minus is at 1 + 2 + 1 = 4. The "1"
    // row asks at a place with no minus at all.
    const Case cases[] = {
        {"-1", 0, true},       {"  -1", 2, true},     {"(-1", 1, true},      {"A,-1", 2, true},
        {"A=-1", 2, true},     {"2*-3", 2, true},     {"2+-3", 2, true},     {"2^-3", 2, true},
        {"X:-C", 2, true},     {"A;-1", 2, true},     {"（-1", 2, true},     {"A＊ -1", 4, true},
        {"A -5", 2, false},    {"A\n-5", 2, false},   {"5-1", 1, false},     {"(A)-1", 3, false},
        {"中-1", 2, false},    {"A－1", 1, false},    {"1", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScanText text(c.text);
        int pos = c.minusAt;
        FormulaScanner scanner(text.View(), pos);
        EXPECT_EQ(scanner.IsUnaryMinus(), c.sign);
    }
}

TEST(FormulaScanner, CommentsAndBlanksOfEitherWidth) {
    struct Case {
        const char* text;
        int stopsAt;
    };
    const Case cases[] = {
        {"  \t\r\nA", 5},
        {"　A", 2},
        {"{note}A", 6},
        {"/* a } b */", 7},        // the first "*/" or "}" closes either form
        {"{x}MA5", 3},
        {"// line\r\nA", 9},
        {"// last line", 12},      // the end of the text ends the comment
        {"/* 注释 */　{y} A", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Errors go to a shared list, so it is emptied to make the count below belong to this row.
        ClearCompileErrors();
        ScanText text(c.text);
        int pos = 0;
        FormulaScanner scanner(text.View(), pos);
        scanner.SkipBlanks();
        EXPECT_EQ(pos, c.stopsAt);
        EXPECT_EQ(GetCompileErrorCount(), 0);
    }
    // An unclosed comment is an error that runs from its opening brace at byte 2 to the end of the
    // text at byte 15, without the two end marks.
    ScanText open("A {never closed");
    int pos = 1;
    FormulaScanner scanner(open.View(), pos);
    scanner.SkipBlanks();
    ASSERT_EQ(GetCompileErrorCount(), 1);
    EXPECT_EQ(GetCompileErrorAt(0)->m_code, -1033);
    EXPECT_EQ(GetCompileErrorAt(0)->m_start, 2);
    EXPECT_EQ(GetCompileErrorAt(0)->m_end, 15);
    ClearCompileErrors();
}

TEST(FormulaScanner, OrAndOperatorsNeedTheWholeWordOrBothCharacters) {
    struct Case {
        const char* text;
        bool isOr;
        bool isAnd;
        int endsAt;  // after a match
    };
    // A word operator must be followed by something that can't continue a name: "或 B" and "And(B)"
    // match, "或B" and "ORDER" don't. The blank or bracket itself isn't consumed, so "或 B" ends at
    // 2.
    const Case cases[] = {
        {"||B", true, false, 2},  {"｜|B", true, false, 3}, {"|B|", false, false, 0}, {"or B", true, false, 2},
        {"或B", false, false, 0}, {"或 B", true, false, 2}, {"ORDER", false, false, 0}, {"&&B", false, true, 2},
        {"&B", false, false, 0},  {"And(B)", false, true, 3}, {"并且 B", false, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScanText text(c.text);
        int pos = 0;
        FormulaScanner scanner(text.View(), pos);
        EXPECT_EQ(scanner.MatchOrOperator(), c.isOr);
        if (!c.isOr) {
            // A failed match must leave the position alone, because the AND match below starts
            // from the same place.
            EXPECT_EQ(pos, 0);
        }
        EXPECT_EQ(scanner.MatchAndOperator(), c.isAnd);
        if (c.isOr || c.isAnd) {
            EXPECT_EQ(pos, c.endsAt);
        }
    }
}

TEST(FormulaScanner, NamesAndNumbersAreNormalised) {
    EXPECT_EQ(NormalizeNameText("ma5"), "MA5");
    EXPECT_EQ(NormalizeNameText("ＭＡ５"), "MA5");
    // Widths may be mixed within one name.
    EXPECT_EQ(NormalizeNameText("ｍａ．x"), "MA.X");
    EXPECT_EQ(NormalizeNameText("收盘价"), "收盘价");
    EXPECT_EQ(NormalizeNameTextTrimmed(" 　ＤＩＦ　 "), "DIF");
    EXPECT_EQ(NormalizeNumberText("１２．５"), "12.5");
    // The Chinese full stop is accepted as a decimal point too.
    EXPECT_EQ(NormalizeNumberText("３。"), "3.");
    EXPECT_EQ(NormalizeDigitChar("９"), "9");

    ScanText text("MA5＋收盘价（");
    FormulaText view = text.View();
    // The result is the character's length in bytes, or 0 for no match. Here MA5 fills bytes 0 to
    // 2, the plus 3 and 4, the three Chinese characters 5 to 10, and the bracket starts at 11.
    EXPECT_EQ(MatchNameChar(view, 0), 1);
    EXPECT_EQ(MatchNameChar(view, 3), 0);  // full-width plus is punctuation
    EXPECT_EQ(MatchNameChar(view, 5), 2);
    EXPECT_EQ(MatchNameChar(view, 11), 0);
    EXPECT_EQ(MatchFormulaChar(view, 3, FormulaChar::kPlus), 2);
    EXPECT_EQ(MatchFormulaChar(view, 11, FormulaChar::kOpenBracket), 2);
    ScanText quotes("“”＂\"’");
    for (int pos : {0, 2, 4}) EXPECT_EQ(MatchFormulaChar(quotes.View(), pos, FormulaChar::kDoubleQuote), 2);
    EXPECT_EQ(MatchFormulaChar(quotes.View(), 6, FormulaChar::kDoubleQuote), 1);
    EXPECT_EQ(MatchFormulaChar(quotes.View(), 7, FormulaChar::kSingleQuote), 2);
}

// A first byte of a two-byte character with nothing after it counts as one byte and matches
// nothing, so reading never goes past the end.
TEST(FormulaScanner, LoneLeadByteAtTheEndIsNoCharacter) {
    std::string bytes = "A\xD6";
    FormulaText view{bytes.data(), static_cast<int>(bytes.size())};
    EXPECT_EQ(view.CharLength(1), 1);
    EXPECT_EQ(MatchNameChar(view, 1), 0);
    EXPECT_EQ(MatchFormulaChar(view, 1, FormulaChar::kBlank), 0);
    // This view has no end marks, and reading beyond its last byte still gives 0.
    EXPECT_EQ(view.At(2), 0);
    EXPECT_EQ(view.Rest(0), "A\xD6");
}

TEST(FormulaTextSplitting, HeadStopsOnceTheBudgetIsReached) {
    CString rest;
    int budget = 5;
    // The budget is checked before each character: four letters leave 1, so one more character is
    // taken and the width reaches 6.
    EXPECT_EQ(SplitTextAtWidth("ABCD收盘价", budget, rest), "ABCD收");
    // The budget comes back as the width actually used, not as what is left.
    EXPECT_EQ(budget, 6);
    EXPECT_EQ(rest, "盘价");
    budget = 3;
    // Tabs and line breaks are dropped from the head and don't use up any width.
    EXPECT_EQ(SplitTextAtWidth("A\tB\r\nC D", budget, rest), "ABC");
    EXPECT_EQ(rest, " D");
    budget = 10;
    EXPECT_EQ(SplitTextAtWidth("short", budget, rest), "short");
    EXPECT_EQ(budget, 5);
    EXPECT_EQ(rest, "");

    // Either separator splits, and the joining text follows every token, the last one included.
    EXPECT_EQ(JoinTokens("N1,N2;N3", ",;", "\r\n"), "N1\r\nN2\r\nN3\r\n");
    EXPECT_EQ(JoinTokens("", ",", "x"), "");
}
