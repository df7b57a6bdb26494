// The formatting commands and the unsupported-tag filter on a document of the model.
#include <gtest/gtest.h>
#include <windows.h>
#include <cwctype>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

class FilterOwner : public IHtmlDocumentOwner {
public:
    void SetLoadPending() override {}
    void StartReadyTimer() override {}
    CWnd* GetMessageParent() const override { return nullptr; }
    void OnTagsFiltered() override { ++filtered; }
    // Not reset between table rows, so a test notes the value before a run and expects an increase
    // of one per run.
    int filtered = 0;
};

// One call that would have shown a message box. The text and caption are held as strings, so the
// record outlives the pointers handed to the hook.
struct Box {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};
// Lives at namespace scope because the hook lambda captures nothing. Tests empty it before a run
// whose boxes they count.
std::vector<Box> g_boxes;

// The opening tag the filter writes for a standard paragraph, as serialized. PlainBody looks for
// it character by character, so a change in its property order, case or spacing breaks the table
// rows that expect a bare <P>.
const char kStandardParagraph[] =
    "<P style=\"MARGIN-TOP: 1; MARGIN-BOTTOM: 1; MARGIN-LEFT: 1; MARGIN-RIGHT: 1; TEXT-INDENT: 20; LINE-HEIGHT: 1; "
    "LETTER-SPACING: 0\" align=left>";

class HtmlFormatFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_boxes.clear();
        // Takes the place of the real box, which would wait for a click, and keeps the arguments
        // for the assertions.
        SetHtmlMessageBoxHook([](HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
            g_boxes.push_back({owner, text, caption, type});
        });
        m_doc = CHtmlDomDocument::Create();
        // The fixture's own reference, given back in TearDown. It keeps m_doc usable for the
        // carets, selections and tree walks that tests make directly, beside m_ref.
        m_doc->AddRef();
        m_ref.Attach(m_doc, &m_owner);
    }
    void TearDown() override
    {
        // The hook is set through a free function and belongs to no object, so it would otherwise
        // outlast this fixture.
        SetHtmlMessageBoxHook(nullptr);
        m_doc->Release();
    }
    // A failed ASSERT in a helper returns from the helper only; the calling test is marked as
    // failed but runs on.
    void Load(const char* html) { ASSERT_TRUE(m_ref.LoadHTML(html)); }
    void LoadBody(const char* body) { Load(CString("<HTML><HEAD></HEAD><BODY>") + body + "</BODY></HTML>"); }
    CString Body() { return EscapedTextToText(m_ref.GetBody(FALSE).GetInnerHTML()); }
    // Swaps the long standard paragraph tag for <P>, so the table can state short results. A
    // paragraph with any other style stays as it is and fails the comparison.
    CString PlainBody()
    {
        CString body = Body();
        body.Replace(kStandardParagraph, "<P>");
        return body;
    }
    // The first text node whose characters are these, depth first.
    CHtmlDomNode* Text(const wchar_t* data)
    {
        // An explicit stack instead of recursion, because this search also runs over the tree that
        // is 100000 elements deep.
        std::vector<CHtmlDomNode*> pending{m_doc};
        while (!pending.empty()) {
            CHtmlDomNode* n = pending.back();
            pending.pop_back();
            // The whole text of the node must match, so a search for "a" does not stop at "ab".
            if (n->Type() == HtmlNodeType::Text && n->Data() == data)
                return n;
            // Children go on the stack last to first, so the first child is popped next and the
            // walk follows document order.
            for (size_t i = n->ChildCount(); i > 0; --i)
                pending.push_back(n->Child(i - 1));
        }
        return nullptr;
    }
    CHtmlDomNode* First(const wchar_t* tag)
    {
        std::vector<CHtmlDomNode*> found;
        m_doc->CollectElements(tag, found);
        return found.empty() ? nullptr : found.front();
    }
    // For failure messages; the test for an empty list is needed because back() on an empty vector
    // is undefined.
    std::string Reported() { return g_boxes.empty() ? std::string("(no box)") : g_boxes.back().text; }

    CHtmlDomDocument* m_doc = nullptr;
    // Declared before m_ref, which is given its address: members are destroyed in reverse order,
    // so the owner outlives the reference to it.
    FilterOwner m_owner;
    CHtmlDocumentRef m_ref;
};

// Size numbers map to pixels (2 to 14, 3 to 16, 6 to 32), while a style or sheet gives the value
// itself. Points convert at 96 to 72, so 9pt gives 9 * 96 / 72 = 12.
TEST_F(HtmlFormatFilterTest, FontPixelSizeAtTheCaret)
{
    const struct {
        const char* html;
        int pixels;
    } cases[] = {
        {"<BODY><FONT size=2><B>x</B></FONT></BODY>", 14},
        {"<BODY><FONT style=\"font-size: 18px\" size=7>x</FONT></BODY>", 18},  // the style wins
        {"<BODY><FONT size=3>x</FONT></BODY>", 16},
        {"<BODY><FONT size=6><U><FONT>x</FONT></U></FONT></BODY>", 32},  // no size: the next FONT up
        {"<BODY><FONT size=9>x</FONT></BODY>", 16},                      // no such number: BODY's
        {"<HEAD><STYLE>BODY { font-size: 20px }</STYLE></HEAD><BODY><P>x</P></BODY>", 20},
        {"<HEAD><STYLE>BODY { font-size: 9pt }</STYLE></HEAD><BODY><B>x</B></BODY>", 12},
    };
    for (const auto& c : cases) {
        Load(CString("<HTML>") + c.html + "</HTML>");
        CHtmlDomNode* x = Text(L"x");
        ASSERT_NE(x, nullptr) << c.html;
        // The caret has to be set again after each load, since it refers to a text node of the
        // document just loaded.
        m_doc->SetCaret(x, 1);
        EXPECT_EQ(m_ref.GetFontPixelSize(), c.pixels) << c.html;
    }

    // Plain BODY text without a BODY rule: 16, and the sheet asked for is now in HEAD.
    Load("<HTML><HEAD></HEAD><BODY>x</BODY></HTML>");
    m_doc->SetCaret(Text(L"x"), 0);
    EXPECT_EQ(m_ref.GetFontPixelSize(), 16);
    // The loaded source has no STYLE, so finding one proves that the size query added it.
    ASSERT_NE(First(L"STYLE"), nullptr);
    EXPECT_EQ(First(L"STYLE")->Parent(), First(L"HEAD"));
    EXPECT_EQ(m_ref.GetBodyFontPx(), 16);  // kept until the next document
}

// Both nested FONT elements lose their number and get the new size, but the one that has a style
// and no number keeps its 30px. Letter case tells them apart: the written property is upper case,
// the untouched one is still as loaded.
TEST_F(HtmlFormatFilterTest, FontPixelSizeReplacesSizeNumbersBelowTheElement)
{
    LoadBody("<P><FONT size=7>a<FONT size=2>b</FONT></FONT><FONT style=\"font-size: 30px\">c</FONT></P>");
    m_ref.ApplyFontPixelSize(CHtmlElementRef(First(L"P")), "12px");
    EXPECT_STREQ(Body(), "<P><FONT style=\"FONT-SIZE: 12px\">a<FONT style=\"FONT-SIZE: 12px\">b</FONT></FONT>"
                         "<FONT style=\"font-size: 30px\">c</FONT></P>");
    // Without an editor there is no command target: the size command cannot run.
    m_doc->SetTextSelection(Text(L"a"), 0, Text(L"a"), 1);
    EXPECT_FALSE(m_ref.SetFontPixelSize(12));
}

// The font size is 7 minus the heading level, so H2 gives 5 and H6 gives 1. A DIV has no level and
// gets 2.
TEST_F(HtmlFormatFilterTest, HeadingsBecomeBoldFontParagraphs)
{
    const struct {
        const char* tag;
        const char* html;
        const char* body;
    } cases[] = {
        {"<H2>", "<H2>Title</H2>", "<P><FONT size=5><B>Title</B></FONT></P>"},
        {"<H6>", "<H6>Title</H6>", "<P><FONT size=1><B>Title</B></FONT></P>"},
        {"<DIV>", "<DIV>Title</DIV>", "<P><FONT size=2><B>Title</B></FONT></P>"},
    };
    for (const auto& c : cases) {
        LoadBody(c.html);
        CHtmlDomCollection* all = nullptr;
        // Cuts the angle brackets off: "<H2>" has 4 characters, so 2 are taken from index 1,
        // giving "H2".
        m_ref.GetElementsByTagName(CString(c.tag).Mid(1, static_cast<int>(strlen(c.tag)) - 2), &all);
        CHtmlElementRef heading = GetCollectionElement(all, 0);
        // The collection is the caller's to release. The heading is used after this, so it must
        // not depend on the collection staying alive.
        all->Release();
        EXPECT_TRUE(m_ref.ConvertHeading(c.tag, heading)) << c.tag;
        EXPECT_STREQ(Body(), c.body) << c.tag;
    }
}

TEST_F(HtmlFormatFilterTest, WrapSelectionAndSelectedParagraphs)
{
    LoadBody("<P>ab</P>");
    m_doc->SetCaret(Text(L"ab"), 1);
    // A caret encloses no text, so the call must refuse and leave the body unchanged.
    EXPECT_FALSE(m_ref.WrapSelection("<Nobr>", "</Nobr>"));
    EXPECT_STREQ(Body(), "<P>ab</P>");
    m_doc->SetTextSelection(Text(L"ab"), 0, Text(L"ab"), 2);
    EXPECT_TRUE(m_ref.WrapSelection("<Nobr>", "</Nobr>"));
    EXPECT_STREQ(Body(), "<P><NOBR>ab</NOBR></P>");

    std::vector<CHtmlElementRef> found;
    // Starts at an impossible value, so the 0 expected below shows that the call wrote it.
    int count = -1;
    // Selected text: no paragraph.
    LoadBody("<P><B>abc</B></P>");
    m_doc->SetTextSelection(Text(L"abc"), 0, Text(L"abc"), 2);
    EXPECT_EQ(m_ref.GetSelectedParagraphs(found, count), 0);
    EXPECT_EQ(count, 0);
    // A caret in bold text of a paragraph: the paragraph.
    m_doc->SetCaret(Text(L"abc"), 1);
    EXPECT_EQ(m_ref.GetSelectedParagraphs(found, count), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].GetNode(), First(L"P"));
    // A caret in a cell of bare text: the cell's content becomes one paragraph, the cell comes back.
    found.clear();
    LoadBody("<TABLE><TR><TD>cell</TD></TR></TABLE>");
    m_doc->SetCaret(Text(L"cell"), 2);
    EXPECT_EQ(m_ref.GetSelectedParagraphs(found, count), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].GetNode(), First(L"TD"));
    EXPECT_STREQ(EscapedTextToText(found[0].GetInnerHTML()), "<P>cell</P>");
    // Bare BODY text: wrapped, but BODY is no paragraph to give back.
    found.clear();
    LoadBody("bare");
    m_doc->SetCaret(Text(L"bare"), 1);
    EXPECT_EQ(m_ref.GetSelectedParagraphs(found, count), 0);
    EXPECT_STREQ(Body(), "<P>bare</P>");
}

TEST_F(HtmlFormatFilterTest, PictureAddressesBecomeAbsoluteOutsideTheBlankPage)
{
    LoadBody("<IMG src=\"pic/a.gif\"><IMG src=\"http://other/b.gif\">");
    m_ref.MakeImageSourcesAbsolute();  // about:blank: nothing to resolve against
    EXPECT_STREQ(Body(), "<IMG src=\"pic/a.gif\"><IMG src=\"http://other/b.gif\">");
    m_doc->SetURL(L"http://host/dir/page.htm");
    m_ref.MakeImageSourcesAbsolute();
    EXPECT_STREQ(Body(), "<IMG src=\"http://host/dir/pic/a.gif\"><IMG src=\"http://other/b.gif\">");
}

// Some tags go with their content (SCRIPT, IFRAME, OBJECT, SELECT), while others are unwrapped and
// leave their text (FORM, X-TAG, BLINK). STYLE elements, empty B elements, headings and attributes
// are dealt with without being reported.
TEST_F(HtmlFormatFilterTest, FilterTable)
{
    const struct {
        const char* body;
        const char* result;  // the body with the standard paragraph look written as <P>
        // In these rows the tags are listed in reverse document order and a repeated tag once:
        // three TH cells give a single <TH>. PARAM and OPTION are not named, as they go with their
        // parents. An empty string means that no box may appear.
        const char* reported;
    } cases[] = {
        {"<SCRIPT>x()</SCRIPT><IFRAME src=a.htm></IFRAME><FORM>text</FORM>", "text", " <FORM> <IFRAME> <SCRIPT>"},
        {"<STYLE>P { color: red }</STYLE><SPAN style=\"color: red\" class=c>s</SPAN>", "<SPAN>s</SPAN>", ""},
        {"<B></B><B> \r\n\t</B><B>t</B>", "<B>t</B>", ""},
        {"<TABLE><TR><TH>h1</TH><TH>h2</TH></TR><TR><TD>c</TD></TR></TABLE><TABLE><TR><TH>h3</TH></TR></TABLE>",
         nullptr, " <TH>"},
        {"<H3>Head</H3>", "<P><FONT size=4><B>Head</B></FONT></P>", ""},
        {"<H1></H1><P>p</P>", "<P></P><P>p</P>", ""},  // an empty heading leaves an empty paragraph
        {"<A href=\"javascript:alert(1)\" onmouseenter=\"x()\" OnClick=y ONLOAD=z>link</A>", "<A>link</A>", ""},
        {"<IMG src=\" data:text/html,x\" onerror=e><A href=\"VBScript:x\">v</A><A href=\"http://a/b\">h</A>",
         "<IMG><A>v</A><A href=\"http://a/b\">h</A>", ""},
        {"<P><X-TAG>x</X-TAG><BLINK>c</BLINK></P>", "<P>xc</P>", " <BLINK> <X-TAG>"},
        {"<TH>h<FORM>f</FORM></TH>", "hf", " <FORM> <TH>"},  // a header cell outside a row
        {"<OBJECT><PARAM name=a></OBJECT><SELECT><OPTION>o</OPTION></SELECT>u", "u", " <SELECT> <OBJECT>"},
    };
    for (const auto& c : cases) {
        g_boxes.clear();
        LoadBody(c.body);
        const int before = m_owner.filtered;
        m_ref.FilterUnsupportedTags();
        EXPECT_EQ(m_owner.filtered, before + 1) << c.body;
        // A null result skips the comparison of the markup; what becomes of the header row is
        // checked after the loop.
        if (c.result != nullptr)
            EXPECT_STREQ(PlainBody(), c.result) << c.body;
        if (*c.reported == '\0') {
            EXPECT_TRUE(g_boxes.empty()) << c.body << " " << Reported();
        } else {
            // Fatal, because the lines below index the first box.
            ASSERT_EQ(g_boxes.size(), 1u) << c.body;
            EXPECT_EQ(g_boxes[0].text,
                      std::string("The following tags have been removed as the Editor does not support them:\n") +
                          c.reported);
            EXPECT_EQ(g_boxes[0].caption, "Unsupported Tags");
            EXPECT_EQ(g_boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
            EXPECT_EQ(g_boxes[0].owner, static_cast<HWND>(NULL));  // no parent window: no owner
        }
        // A second run finds nothing more to do and shows nothing, but the owner hears it.
        const CString once = Body();
        g_boxes.clear();
        m_ref.FilterUnsupportedTags();
        EXPECT_STREQ(Body(), once) << c.body;
        EXPECT_TRUE(g_boxes.empty()) << c.body << " " << Reported();
        EXPECT_EQ(m_owner.filtered, before + 2);
    }

    // The header row goes whole; the cells of the other rows stay.
    LoadBody("<TABLE><TR><TH>h1</TH><TH>h2</TH></TR><TR><TD>c</TD></TR></TABLE>");
    m_ref.FilterUnsupportedTags();
    EXPECT_EQ(First(L"TH"), nullptr);
    // Find returns -1 when nothing matches and 0 for a match at the start, hence the comparisons
    // with 0. The missing text shows that the header cells were removed, not unwrapped.
    EXPECT_LT(Body().Find("h1"), 0);
    EXPECT_GE(Body().Find("<TD>c</TD>"), 0) << static_cast<LPCSTR>(Body());
}

// Styles survive on FONT, TABLE, IMG and P but go from TD and DIV, and the class goes from FONT.
// Of the two META elements the refresh is dropped and the keywords stay, all without a box.
TEST_F(HtmlFormatFilterTest, FilterKeepsTheStylesOfItsStyledTagsAndTheHeadsMeta)
{
    Load("<HTML><HEAD><META http-equiv=Refresh content=\"0;url=http://x/\"><META name=keywords content=k>"
         "<TITLE>t</TITLE></HEAD><BODY><FONT style=\"color: red\" class=k>f</FONT>"
         "<TABLE style=\"width: 50px\"><TR><TD style=\"color: blue\">d</TD></TR></TABLE>"
         "<IMG style=\"width: 5px\" src=a.gif><P style=\"color: green\">p</P><DIV style=\"color: red\">v</DIV></BODY></HTML>");
    m_ref.FilterUnsupportedTags();
    EXPECT_TRUE(g_boxes.empty()) << Reported();
    // The whole document is needed here, because META and TITLE are in HEAD, outside what Body
    // returns.
    const CString html = EscapedTextToText(m_ref.GetDocumentHTML());
    EXPECT_LT(html.Find("Refresh"), 0) << static_cast<LPCSTR>(html);
    EXPECT_GE(html.Find("<META name=keywords content=k>"), 0) << static_cast<LPCSTR>(html);
    EXPECT_GE(html.Find("<TITLE>t</TITLE>"), 0);
    EXPECT_GE(html.Find("<FONT style=\"color: red\">f</FONT>"), 0) << static_cast<LPCSTR>(html);
    EXPECT_GE(html.Find("width: 50px"), 0) << static_cast<LPCSTR>(html);          // TABLE
    EXPECT_GE(html.Find("border-collapse: collapse"), 0) << static_cast<LPCSTR>(html);  // its standard look
    EXPECT_GE(html.Find("<TD>d</TD>"), 0) << static_cast<LPCSTR>(html);              // a TD's style goes
    EXPECT_GE(html.Find("<IMG style=\"width: 5px\" src=a.gif>"), 0) << static_cast<LPCSTR>(html);
    EXPECT_GE(html.Find("COLOR: green"), 0) << static_cast<LPCSTR>(html);  // P
    EXPECT_GE(html.Find("<DIV>v</DIV>"), 0) << static_cast<LPCSTR>(html);
}

// Seeded random documents of every listed tag, unknown ones and event attributes, loaded as
// text, and one very deep tree built directly: the result holds only listed elements, no
// handler and no script address, and a second run reports nothing.
TEST_F(HtmlFormatFilterTest, RandomDocumentsLeaveOnlyTheAllowList)
{
    // The last entry makes a stray "</B>" when opened and "<//B>" when closed, so malformed end
    // tags are covered too.
    const char* const kTags[] = {"COLGROUP", "SCRIPT", "NOSCRIPT", "FRAMESET", "IFRAME", "LAYER", "SELECT", "OBJECT",
                                 "APPLET", "CAPTION", "MAP", "A", "SPAN", "FONT", "EM", "I", "STRONG", "B", "U",
                                 "NOBR", "THEAD", "TFOOT", "TR", "TITLE", "HTML", "BODY", "HEAD", "DIV", "BR",
                                 "TABLE", "TBODY", "TD", "OL", "UL", "LI", "HR", "IMG", "WBR", "P", "H1", "H2", "H3",
                                 "H4", "H5", "H6", "TH", "STYLE", "META", "FORM", "CENTER", "X-FOO", "EMBED", "FRAME",
                                 "INPUT", "LINK", "BASE", "SUB", "/B"};
    // The same kinds of attribute in different case and quoting, some with a space before the
    // scheme, mixed with harmless ones that must not upset the filter.
    const char* const kAttributes[] = {"onclick=\"a()\"", "onMouseEnter=b", "ONLOAD=c", "onerror='d'",
                                       "href=\"javascript:e()\"", "src=\" JavaScript:f\"", "href=\"data:text/html,g\"",
                                       "src=vbscript:h", "style=\"color: red\"", "class=k", "href=\"http://a/\"",
                                       "size=3", "http-equiv=refresh", "name=n"};
    std::set<std::wstring> allowed;
    for (const wchar_t* tag : {L"A", L"SPAN", L"FONT", L"EM", L"I", L"STRONG", L"B", L"U", L"NOBR", L"THEAD",
                               L"TFOOT", L"TR", L"TITLE", L"HTML", L"BODY", L"HEAD", L"DIV", L"BR", L"TABLE",
                               L"TBODY", L"TD", L"OL", L"UL", L"LI", L"HR", L"IMG", L"WBR", L"P", L"META"})
        allowed.insert(tag);
    // The ASSERT macros leave just this lambda, so a caller has to look at HasFatalFailure to
    // stop.
    auto check = [&](const std::string& source) {
        std::vector<CHtmlDomNode*> all;
        m_doc->CollectElements(L"*", all);
        for (CHtmlDomNode* e : all) {
            ASSERT_TRUE(allowed.count(e->TagName()) != 0) << "kept " << std::string(e->TagName().begin(), e->TagName().end())
                                                          << " of " << source << "\n-> "
                                                          << static_cast<LPCSTR>(EscapedTextToText(m_ref.GetDocumentHTML()));
            for (const auto& a : e->Attributes()) {
                std::wstring name = a.first;
                std::wstring value;
                for (wchar_t& ch : name)
                    ch = static_cast<wchar_t>(std::towlower(ch));
                // Spaces and control characters are dropped and the rest is lowered, so "
                // JavaScript:f" is compared as "javascript:f".
                for (wchar_t ch : a.second)
                    if (ch > L' ')
                        value += static_cast<wchar_t>(std::towlower(ch));
                // rfind from position 0 can match only at the start, so a result of 0 means the
                // name begins with "on".
                ASSERT_NE(name.rfind(L"on", 0), 0u) << source;
                if (name == L"href" || name == L"src") {
                    ASSERT_NE(value.rfind(L"javascript:", 0), 0u) << source;
                    ASSERT_NE(value.rfind(L"vbscript:", 0), 0u) << source;
                    ASSERT_NE(value.rfind(L"data:", 0), 0u) << source;
                }
            }
        }
    };
    // The standard fixes the sequence of this generator for a given seed, and plain remainders are
    // used instead of distributions, so a failing round can be repeated with any library.
    std::mt19937 rng(191);
    for (int round = 0; round < 2000; ++round) {
        std::string html;
        std::vector<std::string> open;
        const int steps = 1 + static_cast<int>(rng() % 60);
        for (int s = 0; s < steps; ++s) {
            // Values 0 to 4 open a tag and 5 to 6 close one. Values 7 to 9 add text, as do 5 and 6
            // when no tag is waiting to be closed.
            const unsigned pick = rng() % 10;
            if (pick < 5) {
                const std::string tag = kTags[rng() % (sizeof kTags / sizeof kTags[0])];
                html += "<" + tag;
                for (unsigned n = rng() % 3; n > 0; --n)
                    html += std::string(" ") + kAttributes[rng() % (sizeof kAttributes / sizeof kAttributes[0])];
                html += ">";
                // About one tag in four is not remembered and so gets no matching end tag, which
                // makes badly nested documents common.
                if (rng() % 4 != 0)
                    open.push_back(tag);
            } else if (pick < 7 && !open.empty()) {
                html += "</" + open.back() + ">";
                open.pop_back();
            } else {
                // Blank text comes up one time in three, which exercises the removal of formatting
                // elements that hold only white space.
                html += rng() % 3 == 0 ? " \r\n" : "t";
            }
        }
        m_ref.LoadHTML(html.c_str());
        g_boxes.clear();
        m_ref.FilterUnsupportedTags();
        check(html);
        if (HasFatalFailure())
            return;
        g_boxes.clear();
        m_ref.FilterUnsupportedTags();
        ASSERT_TRUE(g_boxes.empty()) << html << " -> " << Reported();
    }

    // Deeper than the parser nests, built node by node: a mixed chain, and a very deep one of
    // kept elements that a recursive walk would not survive.
    for (const auto& [kinds, depthLimit] : {std::pair<int, int>{6, 600}, {1, 100000}}) {
        LoadBody("");
        const wchar_t* const kDeep[] = {L"DIV", L"B", L"X-FOO", L"SPAN", L"H2", L"TD"};
        // Built from the leaf up: each new element takes the chain so far.
        CHtmlDomPtr<CHtmlDomNode> top = CHtmlDomPtr<CHtmlDomNode>::Adopt(CHtmlDomNode::CreateText(L"deep"));
        for (int depth = depthLimit; depth > 0; --depth) {
            CHtmlDomPtr<CHtmlDomNode> e =
                CHtmlDomPtr<CHtmlDomNode>::Adopt(CHtmlDomNode::CreateElement(kDeep[(depth - 1) % kinds]));
            e->SetAttribute(L"onclick", L"x()");
            ASSERT_TRUE(e->AppendChild(top.Get()));
            // From here the former top is held by its new parent, no longer by this pointer.
            top = e;
        }
        ASSERT_TRUE(m_doc->Body()->AppendChild(top.Get()));
        g_boxes.clear();
        m_ref.FilterUnsupportedTags();
        check("the deep tree");
        // The DIV chain has nothing to report; its handlers are removed without a box.
        EXPECT_EQ(g_boxes.size(), kinds > 1 ? 1u : 0u);
        if (kinds > 1 && !g_boxes.empty())
            EXPECT_NE(g_boxes[0].text.find(" <X-FOO>"), std::string::npos);
        // The innermost text must survive the unwrapping and converting of the elements around it.
        EXPECT_NE(Text(L"deep"), nullptr);
    }
}

}  // namespace
