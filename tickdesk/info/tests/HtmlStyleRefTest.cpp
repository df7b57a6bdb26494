/*
 * Checks how HTML lengths become pixels and how style rules are read and written in an in-memory
 * HTML document. The sheet tests load markup through m_ref, change a style through the document,
 * its sheet, a rule or an element, and then compare the value read back and often the whole
 * serialised text. The document, sheet, rule and element wrappers work on one shared tree, so a
 * change made through one is seen through another.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlStyleRef.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

// The leading whole number is converted at 96 pixels to the inch and rounded: 10.5pt counts as 10,
// and 10 * 96 / 72 = 13.3 gives 13; 10mm is 37.8 and gives 38. An unknown unit such as em or %
// leaves the number as it is, and a missing or negative number gives 0. Huge numbers are held at
// 100000, hence 100000 * 96 = 9600000 for the last case.
TEST(HtmlLengthToPixels, ReadsTheLeadingIntegerAndTheUnit)
{
    struct Case {
        const char* text;
        int pixels;
    } const cases[] = {
        {"12pt", 16}, {"10.5pt", 13}, {"10mm", 38}, {"1cm", 38},    {"2pc", 32}, {"1in", 96},
        {"16px", 16}, {"16", 16},     {"pt", 0},    {"-5pt", 0},    {"", 0},     {"  9pt", 12},
        {"3em", 3},   {"150%", 150},  {"0pt", 0},   {"7ptin", 9},   // pt is looked for first
        {"999999999pt", 133333},      {"99999999999999999999in", 9600000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlLengthToPixels(c.text), c.pixels) << c.text;
    EXPECT_EQ(HtmlLengthToPixels(nullptr), 0);
}

class HtmlStyleSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture takes a reference of its own and gives it back in TearDown, so the document
        // lives through the whole test.
        m_doc = CHtmlDomDocument::Create();
        m_doc->AddRef();
        m_ref.Attach(m_doc, nullptr);
    }
    void TearDown() override { m_doc->Release(); }
    CString Html() { return m_ref.GetDocumentHTML(); }
    int Count(const wchar_t* tag)
    {
        std::vector<CHtmlDomNode*> found;
        m_doc->CollectElements(tag, found);
        return static_cast<int>(found.size());
    }

    CHtmlDomDocument* m_doc = nullptr;
    CHtmlDocumentRef m_ref;
};

TEST_F(HtmlStyleSheetTest, SetStyleRuleCreatesTheSheetOnceAndChangesItsRule)
{
    ASSERT_TRUE(m_ref.LoadHTML("<HTML><HEAD></HEAD><BODY><P>x</P></BODY></HTML>"));
    // Sets a known body size first: writing a BODY font size as a rule must drop it, and
    // GetBodyFontPx then answers -1.
    m_ref.SetBodyFontPx(14);
    ASSERT_TRUE(m_ref.SetStyleRule("BODY", HtmlStyleFontSize, "16"));
    EXPECT_EQ(m_ref.GetBodyFontPx(), -1);
    EXPECT_EQ(Count(L"STYLE"), 1);
    // This reference is kept over the later changes and reads 18 further down without being
    // fetched again.
    CHtmlStyleSheetRef sheet = m_ref.GetStyleSheet();
    ASSERT_TRUE(sheet.IsValid());
    EXPECT_STREQ(sheet.FindRule("BODY").GetProperty(HtmlStyleFontSize), "16");
    EXPECT_STREQ(Html(), "<HTML><HEAD><STYLE>BODY { FONT-SIZE: 16 }\r\n</STYLE></HEAD><BODY><P>x</P></BODY></HTML>");

    ASSERT_TRUE(m_ref.SetStyleRule("BODY", HtmlStyleFontSize, "18"));
    ASSERT_TRUE(m_ref.SetStyleRule("TABLE", HtmlStyleFontFamily, "SimSun"));
    EXPECT_EQ(Count(L"STYLE"), 1);
    EXPECT_STREQ(sheet.FindRule("body").GetProperty(HtmlStyleFontSize), "18");  // the rules are live
    EXPECT_STREQ(sheet.FindRule("TABLE").GetProperty(HtmlStyleFontFamily), "SimSun");
    EXPECT_STREQ(Html(), "<HTML><HEAD><STYLE>BODY { FONT-SIZE: 18 }\r\nTABLE { FONT-FAMILY: SimSun }\r\n</STYLE></HEAD>"
                         "<BODY><P>x</P></BODY></HTML>");
}

TEST_F(HtmlStyleSheetTest, FindRuleIgnoresCaseAndKeepsTheRestOfTheSheet)
{
    ASSERT_TRUE(m_ref.LoadHTML("<HTML><HEAD><STYLE>/* note */ @media print { p { color: red } }\r\n"
                               "body { margin: 0; font-size: 12px } td { color: blue }</STYLE></HEAD><BODY></BODY></HTML>"));
    CHtmlStyleSheetRef sheet = m_ref.GetStyleSheet();
    ASSERT_TRUE(sheet.IsValid());
    CHtmlStyleRef body = sheet.FindRule("BODY");
    ASSERT_TRUE(body.IsValid());
    EXPECT_STREQ(body.GetProperty(HtmlStyleFontSize), "12px");
    EXPECT_FALSE(sheet.FindRule("P").IsValid());  // inside the at-rule, no rule of the sheet
    ASSERT_TRUE(m_ref.SetStyleRule("BODY", HtmlStyleFontSize, "16"));
    // Only the changed rule is written anew, with capital property names and no last semicolon.
    // Its selector keeps its small letters, and the comment, the at-rule and the td rule stay as
    // loaded.
    EXPECT_STREQ(Html(), "<HTML><HEAD><STYLE>/* note */ @media print { p { color: red } }\r\n"
                         "body { MARGIN: 0; FONT-SIZE: 16 } td { color: blue }</STYLE></HEAD><BODY></BODY></HTML>");
    // Text that would close the rule or the element is refused and changes nothing.
    EXPECT_FALSE(m_ref.SetStyleRule("BODY", HtmlStyleColor, "red } P { color: blue"));
    EXPECT_FALSE(m_ref.SetStyleRule("BODY", HtmlStyleColor, "</STYLE><SCRIPT>"));
    EXPECT_FALSE(m_ref.SetStyleRule("DIV { x:y } A", HtmlStyleColor, "red"));
    EXPECT_STREQ(sheet.FindRule("BODY").GetProperty(HtmlStyleFontSize), "16");
    EXPECT_STREQ(sheet.FindRule("BODY").GetProperty(HtmlStyleColor), "");
}

TEST_F(HtmlStyleSheetTest, LinkedSheetGetsAnEmbeddedOneAndNoHeadGivesFalse)
{
    ASSERT_TRUE(m_ref.LoadHTML("<HTML><HEAD><LINK rel=stylesheet href=\"a.css\"></HEAD><BODY></BODY></HTML>"));
    // A linked sheet does not take the rule; a STYLE element is added to the head for it, and
    // GetStyleSheet then returns that one.
    ASSERT_TRUE(m_ref.SetStyleRule("BODY", HtmlStyleColor, "#000000"));
    EXPECT_EQ(Count(L"STYLE"), 1);
    EXPECT_STREQ(m_ref.GetStyleSheet().FindRule("BODY").GetProperty(HtmlStyleColor), "#000000");

    // Without HEAD nothing can be added.
    m_doc->DocumentElement()->Child(0)->RemoveNode(true);
    // Confirms that the first child just removed really was HEAD, since the two refusals below
    // depend on it.
    ASSERT_EQ(Count(L"HEAD"), 0);
    EXPECT_FALSE(m_ref.GetStyleSheet().IsValid());
    EXPECT_FALSE(m_ref.SetStyleRule("BODY", HtmlStyleFontSize, "16"));
}

TEST_F(HtmlStyleSheetTest, PropertyIdsServedByEachKindOfStyle)
{
    ASSERT_TRUE(m_ref.LoadHTML("<HTML><HEAD><STYLE>P { color: red }</STYLE></HEAD><BODY><P id=a>x</P></BODY></HTML>"));
    std::vector<CHtmlDomNode*> ps;
    m_doc->CollectElements(L"P", ps);
    CHtmlElementRef p(ps.at(0));
    CHtmlStyleRef inline_ = p.GetStyle();
    ASSERT_TRUE(inline_.IsValid());
    EXPECT_TRUE(inline_.SetProperty(HtmlStyleFontSize, "12px"));
    EXPECT_STREQ(inline_.GetProperty(HtmlStyleFontSize), "12px");
    // The two kinds of style serve different ids: border-collapse is refused inline, and
    // margin-top, accepted inline, is refused in a sheet rule. A refused id reads back as an empty
    // string.
    EXPECT_FALSE(inline_.SetProperty(HtmlStyleBorderCollapse, "collapse"));
    EXPECT_STREQ(inline_.GetProperty(HtmlStyleBorderCollapse), "");
    EXPECT_TRUE(inline_.SetProperty(HtmlStyleMarginTop, "4px"));
    EXPECT_TRUE(inline_.SetProperty(HtmlStyleTextAlign, "center"));
    EXPECT_STREQ(inline_.GetProperty(HtmlStyleMarginTop), "4px");
    EXPECT_FALSE(inline_.SetProperty(20, "x"));
    EXPECT_FALSE(inline_.SetProperty(-1, "x"));
    // A semicolon in the value would start a second declaration, so the whole value is refused and
    // the color stays unset.
    EXPECT_FALSE(inline_.SetProperty(HtmlStyleColor, "red; position: fixed"));
    EXPECT_STREQ(p.GetOuterHTML(), "<P style=\"FONT-SIZE: 12px; MARGIN-TOP: 4px; TEXT-ALIGN: center\" id=a>x</P>");

    CHtmlStyleSheetRef sheet = m_ref.GetStyleSheet();
    CHtmlStyleRef rule = sheet.FindRule("p");
    ASSERT_TRUE(rule.IsValid());
    EXPECT_STREQ(rule.GetProperty(HtmlStyleColor), "red");
    EXPECT_TRUE(rule.SetProperty(HtmlStyleTextDecoration, "underline"));
    EXPECT_FALSE(rule.SetProperty(HtmlStyleMarginTop, "4px"));
    EXPECT_STREQ(rule.GetProperty(HtmlStyleMarginTop), "");
    EXPECT_STREQ(rule.GetProperty(HtmlStyleTextDecoration), "underline");
    // The ids without a rule-text name add no rule.
    EXPECT_FALSE(sheet.AddRule("DIV", HtmlStyleMargin, "0"));
    // A refused property must not leave an empty DIV rule behind, which the next check confirms.
    EXPECT_FALSE(sheet.SetRuleProperty("DIV", HtmlStyleMarginTop, "0"));
    EXPECT_FALSE(sheet.FindRule("DIV").IsValid());
    EXPECT_TRUE(sheet.AddRule("DIV", HtmlStyleBackgroundColor, "#FFFFFF"));
    EXPECT_STREQ(sheet.FindRule("DIV").GetProperty(HtmlStyleBackgroundColor), "#FFFFFF");

    // A default-made reference belongs to no style: it can be used without a check, writes give
    // false and reads an empty string.
    CHtmlStyleRef none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.SetProperty(HtmlStyleColor, "red"));
    EXPECT_STREQ(none.GetProperty(HtmlStyleColor), "");
}

}  // namespace
