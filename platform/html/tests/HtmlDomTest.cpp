/*
 * Loads markup into a DOM tree and checks it mainly by serializing it again, since the writer
 * gives one fixed form with upper-case tags and implied elements filled in. Tree edits, styles,
 * selections and ranges are then applied to loaded documents and compared in that same form. Nodes
 * are reference counted, so some checks hold a counted pointer to keep a node alive after it
 * leaves its tree. The random test joins these parts by parsing, writing and parsing again, then
 * editing a random element and checking the parent links.
 */
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "platform/html/HtmlDomDocument.h"
#include "platform/html/HtmlDomParser.h"
#include "platform/html/HtmlDomRange.h"
#include "platform/html/HtmlDomStyle.h"

namespace {

using DocPtr = CHtmlDomPtr<CHtmlDomDocument>;

DocPtr Load(const std::wstring& html)
{
    DocPtr doc = DocPtr::Adopt(CHtmlDomDocument::Create());
    doc->LoadText(html);
    return doc;
}

// The document lives only until the end of this expression, so the result is returned by value and
// not as a view into the tree.
std::wstring BodyHtml(const std::wstring& html) { return Load(html)->Body()->InnerHTML(); }

// Every node is listed by its parent, and its parent is the one that lists it.
bool WellFormed(const CHtmlDomNode& node, int depth = 0)
{
    // The cap ends the recursion on a tree that is far too deep or loops back on itself, so the
    // test fails instead of overflowing the stack.
    if (depth > 2000)
        return false;
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const CHtmlDomNode* child = node.Child(i);
        // The index is checked as well as the parent, which also catches a node listed twice under
        // the same parent.
        if (child->Parent() != &node || child->IndexInParent() != i || !WellFormed(*child, depth + 1))
            return false;
    }
    return true;
}

TEST(HtmlDomParse, BodyInnerHtmlInTheEngineForm)
{
    // Each case pairs source markup with its written form. Quotes appear where a value needs them,
    // as for 100% but not for #ffffff, and style is written before align. A missing TBODY or row
    // is added, a stray end tag is kept, and a table ends an open paragraph. In the crossed b and
    // i case, closing b closes i too, so y stands outside both.
    const struct {
        const wchar_t* in;
        const wchar_t* body;
    } kCases[] = {
        {L"<p>a&nbsp;b</p>", L"<P>a&nbsp;b</P>"},
        {L"<table><tr><td width=100% bgcolor=#ffffff>x</td></tr></table>",
         L"<TABLE><TBODY><TR><TD width=\"100%\" bgcolor=#ffffff>x</TD></TR></TBODY></TABLE>"},
        {L"<p align=center style=\"color: red\">x</p>", L"<P style=\"color: red\" align=center>x</P>"},
        {L"</b>x", L"</B>x"},
        {L"<table><tr><td>1", L"<TABLE><TBODY><TR><TD>1</TD></TR></TBODY></TABLE>"},
        {L"<table><td>1<td>2", L"<TABLE><TBODY><TR><TD>1</TD><TD>2</TD></TR></TBODY></TABLE>"},
        {L"a &lt; b &amp; c > d", L"a &lt; b &amp; c &gt; d"},
        {L"<p>one<p>two<div>three</div>", L"<P>one</P><P>two</P><DIV>three</DIV>"},
        {L"<p>a<table><tr><td>b</table>", L"<P>a</P><TABLE><TBODY><TR><TD>b</TD></TR></TBODY></TABLE>"},
        {L"a<br>b<hr><img src=x.gif><wbr>", L"a<BR>b<HR><IMG src=x.gif><WBR>"},
        {L"<foo bar='1 2'>x</foo>", L"<FOO bar=\"1 2\">x</FOO>"},
        {L"<a title='say \"hi\"'>x</a>", L"<A title=\"say &quot;hi&quot;\">x</A>"},
        {L"&#x4E2D;&#20013;", L"\u4E2D\u4E2D"},
        {L"x<script>if (a<b) x();</script>", L"x<SCRIPT>if (a<b) x();</SCRIPT>"},
        {L"<b><i>x</b>y", L"<B><I>x</I></B>y"},
        {L"<ul><li>a<li>b</ul>", L"<UL><LI>a</LI><LI>b</LI></UL>"},
        {L"x<!-- note -->", L"x<!-- note -->"},
        {L"<P CLASS=Big>x</P>", L"<P class=Big>x</P>"},
        {L"x<", L"x&lt;"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(BodyHtml(c.in), c.body) << c.in;
}

TEST(HtmlDomParse, HeadAndImpliedElements)
{
    DocPtr doc = Load(L"<html><head><meta charset=utf-8><title>T &amp; U</title></head><body bgcolor=red>x</body></html>");
    EXPECT_EQ(doc->DocumentElement()->OuterHTML(),
              L"<HTML><HEAD><META charset=utf-8><TITLE>T &amp; U</TITLE></HEAD><BODY bgcolor=red>x</BODY></HTML>");
    // Bare text still gets the full frame: HTML, an empty HEAD and a BODY.
    EXPECT_EQ(Load(L"text only")->DocumentElement()->OuterHTML(), L"<HTML><HEAD></HEAD><BODY>text only</BODY></HTML>");
}

TEST(HtmlDomParse, NestingBeyondTheLimitBecomesSiblings)
{
    std::wstring deep;
    // Closing tags are left out, so each div would nest in the one before if nothing limited the
    // depth.
    for (int i = 0; i < 5000; ++i)
        deep += L"<div>";
    DocPtr doc = Load(deep);
    int depth = 0;
    // Follows first children down from the body, counting one for each level below it.
    for (const CHtmlDomNode* n = doc->Body(); n->ChildCount() > 0; n = n->Child(0))
        ++depth;
    EXPECT_LE(depth, static_cast<int>(kHtmlMaxDomDepth));
    std::vector<CHtmlDomNode*> divs;
    doc->CollectElements(L"div", divs);
    // The limit must flatten the tree without dropping elements. The lower-case name also shows
    // that the lookup ignores case.
    EXPECT_EQ(divs.size(), 5000u);
    EXPECT_TRUE(WellFormed(*doc));
}

TEST(HtmlDomTree, EditingOperations)
{
    DocPtr doc = Load(L"<p id=a>x<b>bold</b>y</p><p id=c>z</p>");
    std::vector<CHtmlDomNode*> ps;
    doc->CollectElements(L"P", ps);
    ASSERT_EQ(ps.size(), 2u);
    CHtmlDomNode* p = ps[0];
    // This counted pointer keeps the bold element alive once it leaves the tree, so it can still
    // be examined.
    CHtmlDomPtr<CHtmlDomNode> b(p->Child(1));
    // Passing false removes the element but leaves its children in its place: x, bold and y now
    // stand directly in the paragraph.
    EXPECT_TRUE(b->RemoveNode(false));
    EXPECT_EQ(p->InnerHTML(), L"xboldy");
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(b->ChildCount(), 0u);

    EXPECT_TRUE(ps[1]->InsertAdjacentHTML(HtmlAdjacent::BeforeBegin, L"<i>1</i>"));
    EXPECT_TRUE(ps[1]->InsertAdjacentHTML(HtmlAdjacent::AfterBegin, L"2"));
    EXPECT_TRUE(ps[1]->InsertAdjacentHTML(HtmlAdjacent::BeforeEnd, L"3"));
    EXPECT_TRUE(ps[1]->InsertAdjacentHTML(HtmlAdjacent::AfterEnd, L"<hr>"));
    EXPECT_EQ(doc->Body()->InnerHTML(), L"<P id=a>xboldy</P><I>1</I><P id=c>2z3</P><HR>");

    EXPECT_TRUE(p->RemoveAttribute(L"ID"));
    // The name matches in any case, so the first call already removed the attribute and the second
    // finds nothing.
    EXPECT_FALSE(p->RemoveAttribute(L"id"));
    // The script name className and the markup name class reach the same attribute, in both
    // directions.
    p->SetAttribute(L"className", L"k");
    std::wstring v;
    EXPECT_TRUE(p->GetAttribute(L"class", v));
    EXPECT_EQ(v, L"k");
    EXPECT_TRUE(p->RemoveAttribute(L"className"));

    // The style object writes through to the element's style attribute, so each change shows at
    // once in OuterHTML.
    CHtmlDomPtr<CHtmlDomStyle> style = CHtmlDomPtr<CHtmlDomStyle>::Adopt(p->GetStyle());
    style->SetProperty(L"color", L"red");
    style->SetProperty(L"font-size", L"12px");
    EXPECT_EQ(p->OuterHTML(), L"<P style=\"COLOR: red; FONT-SIZE: 12px\">xboldy</P>");
    // An empty value removes the property rather than storing it blank, and the other property is
    // kept.
    style->SetProperty(L"COLOR", L"");
    EXPECT_EQ(style->GetProperty(L"font-size"), L"12px");
    EXPECT_EQ(p->OuterHTML(), L"<P style=\"FONT-SIZE: 12px\">xboldy</P>");

    // Replaces the paragraph itself and not just its content, so ps[1] must not be used as part of
    // the tree from here on.
    EXPECT_TRUE(ps[1]->SetOuterHTML(L"<h1>new</h1>"));
    EXPECT_EQ(doc->Body()->InnerHTML(), L"<P style=\"FONT-SIZE: 12px\">xboldy</P><I>1</I><H1>new</H1><HR>");
    EXPECT_FALSE(p->IsAncestorOf(doc.Get()));
    EXPECT_FALSE(p->AppendChild(doc->Body()));  // never below itself
    EXPECT_TRUE(WellFormed(*doc));
}

TEST(HtmlDomTree, DetachedNodeOutlivesItsTree)
{
    // Declared outside the block so that it outlives the document.
    CHtmlDomPtr<CHtmlDomNode> cell;
    {
        DocPtr doc = Load(L"<table><tr><td>keep<b>me</b></td></tr></table>");
        std::vector<CHtmlDomNode*> tds;
        doc->CollectElements(L"TD", tds);
        cell = tds.at(0);
        // One reference belongs to the tree and one to this pointer; the plain pointers in tds add
        // none.
        EXPECT_EQ(cell->RefCount(), 2u);
        // Clearing the body drops the tree's reference, which leaves the cell and its children
        // held by this pointer alone.
        doc->Body()->SetInnerHTML(L"");
        EXPECT_EQ(cell->RefCount(), 1u);
    }
    EXPECT_EQ(cell->OuterHTML(), L"<TD>keep<B>me</B></TD>");
}

TEST(HtmlDomSelection, TextRangeAndPaste)
{
    DocPtr doc = Load(L"<p>abc<b>def</b>ghi</p>");
    CHtmlDomNode* p = doc->Body()->Child(0);
    // Runs from after the a in abc to after the h in ghi, crossing the whole bold element.
    doc->SetTextSelection(p->Child(0), 1, p->Child(2), 2);
    CHtmlDomPtr<CHtmlDomRange> range = CHtmlDomPtr<CHtmlDomRange>::Adopt(doc->CreateRange());
    ASSERT_TRUE(range);
    EXPECT_EQ(range->HtmlText(), L"bc<B>def</B>gh");
    EXPECT_EQ(range->Text(), L"bcdefgh");
    EXPECT_EQ(range->ParentElement(), p);
    EXPECT_TRUE(range->PasteHTML(L"<i>X</i>"));
    // The paste removes the selected part, including the emptied bold element, and leaves a and i
    // on either side of the new one.
    EXPECT_EQ(p->OuterHTML(), L"<P>a<I>X</I>i</P>");
    EXPECT_TRUE(WellFormed(*doc));

    // After the paste the first child is the text a, so offset 1 is the place right behind it.
    doc->SetCaret(p->Child(0), 1);
    range = CHtmlDomPtr<CHtmlDomRange>::Adopt(doc->CreateRange());
    EXPECT_EQ(range->Text(), L"");
    // The argument is parsed as markup: the entity becomes a '<' character in the tree and is
    // written out as an entity again.
    EXPECT_TRUE(range->PasteHTML(L"&lt;"));
    EXPECT_EQ(p->OuterHTML(), L"<P>a&lt;<I>X</I>i</P>");
}

TEST(HtmlDomSelection, ControlRangeTakesOnlyControls)
{
    DocPtr doc = Load(L"<p>x<img src=a.gif></p><hr><table><tr><td>1</td></tr></table>");
    std::vector<CHtmlDomNode*> all;
    doc->CollectElements(L"*", all);
    // The list holds all the elements, but just the image, rule and table are kept, in document
    // order. The paragraph, row, cell and page frame are left out.
    doc->SetControlSelection(all);
    CHtmlDomPtr<CHtmlDomRange> range = CHtmlDomPtr<CHtmlDomRange>::Adopt(doc->CreateRange());
    ASSERT_TRUE(range && range->IsControlRange());
    ASSERT_EQ(range->ItemCount(), 3u);
    EXPECT_EQ(range->Item(0)->TagName(), L"IMG");
    EXPECT_EQ(range->Item(1)->TagName(), L"HR");
    EXPECT_EQ(range->Item(2)->TagName(), L"TABLE");
    // With controls selected instead of text, this command reports no status bits at all.
    EXPECT_EQ(doc->QueryCommandStatus(52), 0u);
}

// Joins whole tags, halves of tags, broken entities and random characters, so that tokens are
// often cut or left open.
std::wstring RandomHtml(std::mt19937& rng, size_t maxLength)
{
    static const wchar_t* const kPieces[] = {
        L"<p>", L"</p>", L"<b>", L"</b>", L"<table>", L"</table>", L"<tr>", L"<td>", L"</td>", L"<div ", L"class=x>",
        L"<br>", L"<img src=\"a", L"\">", L"&nbsp;", L"&#x4E2D;", L"&#x4E2", L"&amp", L"<!--", L"-->", L"<script>",
        L"</script>", L"<style>", L"<li>", L"<ul>", L"</ul>", L"<", L">", L"&", L"\"", L"'", L"text ", L"\u4E2D\u6587",
        L"<a href=x>", L"</a>", L"<font size=3 color=#ff0000>", L"</font>", L"<html>", L"<body>", L"</body>",
        L"<head>", L"<title>", L"<p style='color:red' align=left>", L"</x>", L"<!doctype html>", L"\r\n", L"<td",
        L"=", L"<tbody>", L"</tr>", L"<hr>", L"<caption>"};
    std::wstring out;
    // The engine's raw numbers are the same on each platform, but the standard doesn't fix how a
    // distribution uses them. The page for a given round may therefore differ between standard
    // libraries.
    std::uniform_int_distribution<size_t> pick(0, std::size(kPieces) - 1);
    const size_t length = std::uniform_int_distribution<size_t>(0, maxLength)(rng);
    // The length is a target and not a limit, as the last piece may run past it.
    while (out.size() < length) {
        if (rng() % 8 == 0)
            out += static_cast<wchar_t>(rng() % 0x3000 + 1);
        else
            out += kPieces[pick(rng)];
    }
    return out;
}

TEST(HtmlDomFuzz, ParseSerializeIsStableAfterOneRound)
{
    std::mt19937 rng(188);
    for (int round = 0; round < 3000; ++round) {
        // One round in a hundred may reach 65536 characters; the rest stay near 2000 so that the
        // run remains quick.
        std::wstring html = RandomHtml(rng, round % 100 == 0 ? 65536 : 2000);
        // Puts 400 unclosed tags in front of one page in seven, to mix deep nesting with damaged
        // markup.
        if (round % 7 == 0)
            for (int i = 0; i < 400; ++i)
                html.insert(0, rng() % 2 ? L"<div>" : L"<td>");
        DocPtr doc = Load(html);
        ASSERT_TRUE(WellFormed(*doc));
        const std::wstring once = doc->DocumentElement()->OuterHTML();
        const std::wstring twice = Load(once)->DocumentElement()->OuterHTML();
        // The first output may differ from the random input because the parser repairs it. Once
        // repaired, the text must come back unchanged from a second pass.
        ASSERT_EQ(once, twice) << "round " << round;

        // Setters on a random element take the same outside text.
        std::vector<CHtmlDomNode*> all;
        doc->CollectElements(L"*", all);
        CHtmlDomNode* target = all[rng() % all.size()];
        const std::wstring piece = RandomHtml(rng, 300);
        // The chosen edit may take the target out of the tree, so the check that follows starts
        // from the document and doesn't touch the target.
        switch (rng() % 4) {
        case 0: target->SetInnerHTML(piece); break;
        case 1: target->InsertAdjacentHTML(static_cast<HtmlAdjacent>(rng() % 4), piece); break;
        case 2: target->SetOuterHTML(piece); break;
        default: target->RemoveNode(rng() % 2 == 0); break;
        }
        ASSERT_TRUE(WellFormed(*doc));
    }
}

}  // namespace
