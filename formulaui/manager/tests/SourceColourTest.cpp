// The source view's colouring under the virtual display, read back character by character:
// keywords with case correction, comments, quotes, numbers, the lines an edit touched and
// two-byte characters as one position; and seeded random texts through the colouring.
#include <random>
#include "SourceEditorFixture.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

using SourceColour = SourceEditorTest;

TEST_F(SourceColour, TypingALowerCaseFunctionNameCorrectsItAndColoursItBlue) {
    SetText("X:(c,5);");
    view_->GetRichEditCtrl().SetSel(2, 2);
    Type("ma");
    EXPECT_EQ("X:MA(C,5);", Text()) << "C is CLOSE's short name, corrected on the same line";
    EXPECT_EQ(kBlue, ColourAt(2));
    EXPECT_EQ(kBlue, ColourAt(3));
    EXPECT_FALSE(BoldAt(2));
    EXPECT_EQ(kBlack, ColourAt(1));
    EXPECT_EQ(kMagenta, ColourAt(7)) << "the number";
    EXPECT_TRUE(CompletionShown()) << "typing offers the functions holding MA";
}

TEST_F(SourceColour, AnOpenBraceTypedInTheMiddleColoursTheRestAsComment) {
    SetText("A:=1;\rB:MA(C,2);\rC:=3;");
    ASSERT_EQ(kBlue, ColourAt(8));
    view_->GetRichEditCtrl().SetSel(6, 6);
    Type("{");
    const long length = view_->GetRichEditCtrl().GetTextLength();
    for (long p = 6; p < length; ++p) ASSERT_EQ(kGreen, ColourAt(p)) << p;
    EXPECT_EQ(kMagenta, ColourAt(3)) << "the text before stays";
    // Closing it gives the lines after the brace their colours back.
    view_->GetRichEditCtrl().SetSel(7, 7);
    Type("}");
    EXPECT_EQ(kGreen, ColourAt(7));
    EXPECT_EQ(kBlue, ColourAt(10));
}

TEST_F(SourceColour, TokensOfEveryKindTakeTheirColours) {
    struct Case {
        const char* text;
        long position;
        COLORREF colour;
        bool bold;
    } cases[] = {
        {"X:\"abc\rY:1;", 3, kMagenta, false},  // an unclosed quote runs to its line's end
        {"X:\"abc\rY:1;", 7, kBlack, false},
        {"X:\"ab\"+1;", 5, kMagenta, false},
        {"X:\"ab\"+1;", 6, kBlack, false},
        {"X:1; // note MA\rY:2;", 14, kGreen, false},
        {"X:1; // note MA\rY:2;", 16, kBlack, false},
        {"X:1; /* to the end MA", 20, kGreen, false},
        {"X:1.5e3+2;", 5, kMagenta, false},
        {"X:1.5e3+2;", 7, kBlack, false},
        {"X:ABC(1);", 2, kBlack, false},  // no keyword
        {"{ no end MA(C,5);", 12, kGreen, false},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        EXPECT_EQ(c.colour, ColourAt(c.position)) << c.text << " @" << c.position;
        EXPECT_EQ(c.bold, BoldAt(c.position)) << c.text << " @" << c.position;
    }
    // The second list is bold black.
    view_->AddKeywords2(" ABC ");
    SetText("X:abc(1);");
    EXPECT_EQ("X:ABC(1);", Text());
    EXPECT_TRUE(BoldAt(2));
}

TEST_F(SourceColour, TwoByteCharactersCountAsOnePosition) {
    SetText("X:\"中文\"+MA(C,5);");
    EXPECT_EQ(kMagenta, ColourAt(2));
    EXPECT_EQ(kMagenta, ColourAt(5));
    EXPECT_EQ(kBlack, ColourAt(6));
    EXPECT_EQ(kBlue, ColourAt(7));
    EXPECT_EQ(kBlue, ColourAt(8));
    EXPECT_EQ(kBlack, ColourAt(9));
    // A brace as the second byte of a two-byte character opens nothing.
    SetText("X:\"\x95{\"+MA(C,5);");
    EXPECT_EQ(kMagenta, ColourAt(4));
    EXPECT_EQ(kBlue, ColourAt(6));
}

TEST_F(SourceColour, ACutFollowedByAPasteRecoloursBothLines) {
    SetText("A:MA(C,5)+1;\rB:2;");
    // Line 1 painted wrongly on purpose: only a recolouring of the cut line repairs it.
    view_->m_colouring = 1;
    view_->GetRichEditCtrl().SetSel(0, 2);
    CHARFORMATA red = {};
    red.cbSize = sizeof(red);
    red.dwMask = CFM_COLOR;
    red.crTextColor = RGB(255, 0, 0);
    view_->GetRichEditCtrl().SetSelectionCharFormat(red);
    view_->m_colouring = 0;
    view_->GetRichEditCtrl().SetSel(2, 9);
    view_->SendMessage(WM_CUT, 0, 0);
    EXPECT_EQ("A:+1;\rB:2;", Text());
    view_->m_colouring = 1;
    view_->GetRichEditCtrl().SetSel(0, 2);
    view_->GetRichEditCtrl().SetSelectionCharFormat(red);
    view_->m_colouring = 0;
    const long end = view_->GetRichEditCtrl().GetTextLength();
    view_->GetRichEditCtrl().SetSel(end - 1, end - 1);
    view_->SendMessage(WM_PASTE, 0, 0);
    ASSERT_EQ("A:+1;\rB:2MA(C,5);", Text());
    EXPECT_EQ(kBlue, ColourAt(9)) << "the pasted name";
    EXPECT_EQ(kBlack, ColourAt(0)) << "the line of the cut";
    EXPECT_EQ(kMagenta, ColourAt(3));
}

TEST_F(SourceColour, AChangeWithoutAnnouncedKindRecoloursTheWholeText) {
    SetText("A:1;\rB:2;");
    view_->m_editKind = CScriptEditViewFormula::kNone;
    view_->m_colouring = 1;
    view_->GetRichEditCtrl().SetSel(0, 0);
    view_->GetRichEditCtrl().ReplaceSel("X:MA(C,3);\r");
    view_->m_colouring = 0;
    view_->m_editKind = CScriptEditViewFormula::kNone;
    view_->RecolorAfterChange();
    EXPECT_EQ(kBlue, ColourAt(2));
    EXPECT_EQ(kMagenta, ColourAt(13));
}

// Seeded random sources: unbalanced braces, quotes, comment markers, GBK and ASCII. Nothing
// traps; the text stays what it was but for the case of keywords.
TEST_F(SourceColour, RandomSourcesColourWithoutChangingTheText) {
    const char* pieces[] = {"{", "}", "\"", "/*", "*/", "//", "\r", " ", "ma", "Ema", "c", "1.5e", "9", "(", ")",
                            ";", ":", "-", "中", "文", "\x95{", "_x", "ABC", "\xA1\xA1", "e+", "."};
    std::mt19937 random(142);
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 16);
        for (int i = 0; i < count; ++i) text += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        view_->m_colouring = 1;
        view_->SetWindowText(text.c_str());
        view_->m_colouring = 0;
        const std::string before = Text();
        const long length = view_->GetRichEditCtrl().GetTextLength();
        const long a = length > 0 ? static_cast<long>(random() % (length + 1)) : 0;
        const long b = length > 0 ? static_cast<long>(random() % (length + 1)) : 0;
        view_->Colorize(std::min(a, b), std::max(a, b), FALSE);
        view_->ColorizeAll();
        const std::string after = Text();
        ASSERT_EQ(before.size(), after.size()) << before;
        for (size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ(::CharUpperA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(static_cast<unsigned char>(before[i])))),
                      ::CharUpperA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(static_cast<unsigned char>(after[i])))))
                << before;
        // Typing into it walks the change tracking as well.
        view_->GetRichEditCtrl().SetSel(a, a);
        view_->SendMessage(WM_CHAR, "{}\"a1 /"[random() % 7], 0);
    }
}

// The tokenizer alone on bytes cut anywhere: every token inside the text, in order.
TEST(SourceTokens, EveryTokenEndsInsideItsText) {
    KeywordList list{" MA  EMA ", " ma  ema "};
    SourceSyntax syntax;
    syntax.lists[0] = &list;
    std::mt19937 random(7);
    for (int round = 0; round < 5000; ++round) {
        std::string text(random() % 40, '\0');
        static const char alphabet[] = "{}\"/*\r\n ma1.e中\x95\xFF_";
        for (char& c : text) c = alphabet[random() % (sizeof(alphabet) - 1)];
        const long chars = CountSourceChars(text.data(), static_cast<int>(text.size()));
        long previous = 0;
        for (const SourceToken& token : ScanSourceTokens(text.data(), static_cast<int>(text.size()), syntax)) {
            ASSERT_LE(previous, token.start);
            ASSERT_LT(token.start, token.end);
            ASSERT_LE(token.end, chars);
            previous = token.end;
        }
    }
}

}  // namespace
