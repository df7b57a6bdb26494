#include <gtest/gtest.h>
#include <windows.h>
#include <random>
#include <string>
#include <vector>
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

// Stands in for the editor: counts what a load asks of it.
class RecordingOwner : public IHtmlDocumentOwner {
public:
    void SetLoadPending() override { ++pending; }
    void StartReadyTimer() override { ++timers; }
    CWnd* GetMessageParent() const override { return nullptr; }
    int pending = 0;
    int timers = 0;
};

// A wrapper of the kind of Part of the element wrappers: it takes only tables.
class TableRef : public CHtmlElementRef {
public:
    explicit TableRef(CHtmlDomNode* p) : CHtmlElementRef(p) { m_pTable = ElementOf(HtmlNodePart::Table); }
    BOOL IsValid() const override { return m_pTable != nullptr; }

private:
    CHtmlDomNode* m_pTable = nullptr;  // held through m_pElement in this test double
};

class HtmlDocumentRefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc = CHtmlDomDocument::Create();
        m_doc->AddRef();  // one for the test, one handed to Attach
        m_ref.Attach(m_doc, &m_owner);
    }
    void TearDown() override { m_doc->Release(); }

    void Load(const char* html) { ASSERT_TRUE(m_ref.LoadHTML(html)); }
    CString Body() { return EscapedTextToText(m_ref.GetBody(FALSE).GetInnerHTML()); }
    CHtmlDomNode* First(const wchar_t* tag)
    {
        std::vector<CHtmlDomNode*> found;
        m_doc->CollectElements(tag, found);
        return found.empty() ? nullptr : found.front();
    }

    CHtmlDomDocument* m_doc = nullptr;
    RecordingOwner m_owner;
    CHtmlDocumentRef m_ref;
};

TEST_F(HtmlDocumentRefTest, AttachTakesTheDocumentParts)
{
    EXPECT_TRUE(m_ref.IsValid());
    EXPECT_EQ(m_doc->RefCount(), 6u);  // the test's and five parts
    EXPECT_EQ(m_ref.GetBodyFontPx(), -1);
    EXPECT_EQ(m_ref.GetOwner(), &m_owner);
    EXPECT_STREQ(m_ref.GetURL(), "about:blank");
    EXPECT_FALSE(m_ref.IsDesignMode());
    m_doc->SetDesignMode(L"on");
    EXPECT_TRUE(m_ref.IsDesignMode());
    EXPECT_EQ(m_ref.QueryCommandStatus(52), 0u);

    CHtmlDocumentRef none;
    EXPECT_FALSE(none.IsValid());
    CHtmlDomNode* text = CHtmlDomNode::CreateText(L"x");
    text->AddRef();
    none.Attach(text, nullptr);  // no document: invalid, and the given reference went
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(text->RefCount(), 2u);  // ours and the node part's
    none.Attach(nullptr, nullptr);
    EXPECT_EQ(text->RefCount(), 1u);
    text->Release();
}

TEST_F(HtmlDocumentRefTest, LoadKeepsChineseWhateverTheCharsetAndNotifiesTheOwner)
{
    const char* kPages[] = {
        "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=big5\"></head><body><p>\xD6\xD0\xCE\xC4 x</p></body></html>",
        "<html><head><meta charset=utf-8></head><body><p>\xD6\xD0\xCE\xC4 x</p></body></html>",
        "<p>\xD6\xD0\xCE\xC4 x</p>",
    };
    for (const char* page : kPages) {
        Load(page);
        EXPECT_EQ(First(L"P")->InnerText(), L"\u4E2D\u6587 x") << page;
        EXPECT_STREQ(Body(), "<P>\xD6\xD0\xCE\xC4 x</P>");
        EXPECT_STREQ(m_ref.GetBody(FALSE).GetInnerHTML(), "<P>&#x4E2D;&#x6587; x</P>");
    }
    EXPECT_EQ(m_owner.pending, 3);
    EXPECT_EQ(m_owner.timers, 3);
    EXPECT_STREQ(m_ref.GetDocumentHTML(), "<HTML><HEAD></HEAD><BODY><P>\xD6\xD0\xCE\xC4 x</P></BODY></HTML>");
    // The document text loads back to itself.
    const CString whole = m_ref.GetDocumentHTML();
    Load(whole);
    EXPECT_STREQ(m_ref.GetDocumentHTML(), whole);
}

TEST_F(HtmlDocumentRefTest, ElementOperations)
{
    Load("<p id=a>one <b>bold</b> two</p><table><tr><td>1</td></tr></table><p>last</p>");
    CHtmlElementRef p(First(L"P"));
    ASSERT_TRUE(p.IsValid());
    EXPECT_STREQ(p.GetTagName(), "P");
    EXPECT_STREQ(p.GetAttribute("ID"), "a");
    EXPECT_STREQ(p.GetAttribute("missing"), "");

    // Invalid wrappers: a text node, a table wrapper of a P.
    EXPECT_FALSE(CHtmlElementRef(p.GetNode()->Child(0)).IsValid());
    EXPECT_FALSE(TableRef(p.GetNode()).IsValid());
    EXPECT_TRUE(TableRef(First(L"TABLE")).IsValid());

    CHtmlElementRef b(First(L"B"));
    EXPECT_TRUE(b.RemoveTag());
    EXPECT_STREQ(p.GetInnerHTML(), "one bold two");
    EXPECT_FALSE(b.GetParent().IsValid());  // detached, still valid
    EXPECT_TRUE(b.IsValid());

    // Siblings pass over text; parents end at the top.
    CHtmlElementRef table = p.GetNextSibling();
    EXPECT_STREQ(table.GetTagName(), "TABLE");
    EXPECT_STREQ(table.GetNextSibling().GetInnerText(), "last");
    EXPECT_FALSE(p.GetPrevSibling().IsValid());
    CHtmlElementRef td(First(L"TD"));
    EXPECT_STREQ(td.FindAncestor("TABLE").GetTagName(), "TABLE");
    EXPECT_FALSE(td.FindAncestor("table").IsValid());
    EXPECT_STREQ(td.SkipAncestors("<TD><TR><TBODY>").GetTagName(), "TABLE");
    EXPECT_FALSE(td.SkipAncestors("<TD><TR><TBODY><TABLE><BODY><HTML>").IsValid());

    // The four places of InsertHTML.
    CHtmlElementRef last = table.GetNextSibling();
    EXPECT_TRUE(last.InsertHTML("<i>A</i>", FALSE, FALSE));
    EXPECT_TRUE(last.InsertHTML("B", TRUE, TRUE));
    EXPECT_TRUE(last.InsertHTML("C", FALSE, TRUE));
    EXPECT_TRUE(last.InsertHTML("<hr>", TRUE, FALSE));
    EXPECT_STREQ(Body(), "<P id=a>one bold two</P><TABLE><TBODY><TR><TD>1</TD></TR></TBODY></TABLE><HR><P>BlastC</P><I>A</I>");

    CHtmlDomCollection* children = nullptr;
    EXPECT_EQ(m_ref.GetBody(FALSE).GetChildCount(&children), 5);
    ASSERT_NE(children, nullptr);
    EXPECT_STREQ(GetCollectionElement(children, 4).GetTagName(), "I");
    EXPECT_FALSE(GetCollectionElement(children, 5).IsValid());
    EXPECT_FALSE(GetCollectionElement(children, -1).IsValid());
    children->Release();

    EXPECT_TRUE(p.SetAttribute("className", "k"));
    EXPECT_STREQ(p.GetAttribute("class"), "k");
    EXPECT_TRUE(p.RemoveAttribute("className"));
    EXPECT_FALSE(p.RemoveAttribute("className"));
    EXPECT_TRUE(p.SetAttribute("title", "\xD6\xD0"));
    EXPECT_STREQ(p.GetOuterHTML(), "<P id=a title=\"&#x4E2D;\">one bold two</P>");

    CHtmlElementRef span = p.CreateChild("span");
    EXPECT_STREQ(span.GetTagName(), "SPAN");
    EXPECT_TRUE(span.SetParagraphHTML("t"));
    EXPECT_STREQ(span.GetOuterHTML(), "<SPAN><P>t</P></SPAN>");
    EXPECT_TRUE(p.GetStyle().IsValid());
    EXPECT_FALSE(CHtmlElementRef().GetStyle().IsValid());
    EXPECT_TRUE(span.SetOuterHTML("<u>x</u>"));
    EXPECT_STREQ(p.GetInnerHTML(), "one bold two<U>x</U>");
    EXPECT_TRUE(p.Remove());
    EXPECT_STREQ(m_ref.GetBody(FALSE).GetChildCount(&children) == 4 ? "4" : "?", "4");
    children->Release();
}

TEST_F(HtmlDocumentRefTest, SelectedElementAndPaste)
{
    Load("<p>caret here</p><p>x<img src=a.gif>y</p>");
    CHtmlDomNode* p = First(L"P");
    EXPECT_FALSE(m_ref.GetSelectedElement(TRUE).IsValid());  // nothing selected
    m_doc->SetCaret(p->Child(0), 3);
    EXPECT_STREQ(m_ref.GetSelectedElement(TRUE).GetTagName(), "P");
    EXPECT_FALSE(m_ref.GetSelectedElement(FALSE).IsValid());
    m_doc->SetTextSelection(p->Child(0), 0, p->Child(0), 5);
    EXPECT_STREQ(m_ref.GetSelectedElement(FALSE).GetTagName(), "P");
    EXPECT_TRUE(m_ref.PasteHTML("<b>\xD6\xD0</b>"));
    EXPECT_STREQ(Body(), "<P><B>\xD6\xD0</B> here</P><P>x<IMG src=a.gif>y</P>");

    m_doc->SetControlSelection({First(L"IMG")});
    EXPECT_STREQ(m_ref.GetSelectedElement(FALSE).GetTagName(), "IMG");
    EXPECT_TRUE(m_ref.PasteHTML("<i>pic</i>"));
    EXPECT_STREQ(Body(), "<P><B>\xD6\xD0</B> here</P><P>x<I>pic</I>y</P>");
    EXPECT_EQ(First(L"IMG"), nullptr);
}

TEST_F(HtmlDocumentRefTest, BodyOfBlanksGetsAParagraph)
{
    Load("<body> \r\n\t </body>");
    EXPECT_STREQ(m_ref.GetBody(FALSE).GetInnerHTML(), "<P></P>");
    First(L"BODY")->RemoveNode(true);
    EXPECT_FALSE(m_ref.GetBody(FALSE).IsValid());
    CHtmlElementRef body = m_ref.GetBody(TRUE);
    ASSERT_TRUE(body.IsValid());
    EXPECT_STREQ(m_ref.GetDocumentHTML(), "<HTML><HEAD></HEAD><BODY><P></P></BODY></HTML>");
    EXPECT_STREQ(m_ref.GetHeadElement().GetTagName(), "HEAD");
    EXPECT_STREQ(m_ref.GetHtmlElement().GetTagName(), "HTML");
}

TEST_F(HtmlDocumentRefTest, CopiesLeaveReferenceCountsWhereTheyStarted)
{
    Load("<p>a<b>b</b></p><table><tr><td>c</td></tr></table>");
    std::vector<CHtmlDomNode*> all;
    m_doc->CollectElements(L"*", all);
    std::vector<ULONG> before;
    for (CHtmlDomNode* n : all)
        before.push_back(n->RefCount());
    const ULONG docBefore = m_doc->RefCount();
    {
        std::vector<CHtmlElementRef> refs;
        for (CHtmlDomNode* n : all)
            refs.emplace_back(n);
        std::vector<CHtmlElementRef> copies = refs;
        for (size_t i = 0; i < copies.size(); ++i)
            copies[i] = refs[(i + 1) % refs.size()];  // assignment over a held one
        copies[0] = copies[0];
        CHtmlDocumentRef docCopy = m_ref;
        CHtmlDocumentRef assigned;
        assigned = docCopy;
        assigned = m_ref;
        EXPECT_GT(m_doc->RefCount(), docBefore);
        CHtmlElementRef parent = refs.back().GetParent().GetParent();
        CHtmlStyleRef style = refs[1].GetStyle();
        CHtmlStyleRef styleCopy = style;
        TableRef table(First(L"TABLE"));
        TableRef tableCopy = table;
        EXPECT_GT(all[0]->RefCount(), before[0]);
    }
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->RefCount(), before[i]) << i;
    EXPECT_EQ(m_doc->RefCount(), docBefore);
}

TEST_F(HtmlDocumentRefTest, RandomSettersKeepTheTreeWhole)
{
    std::mt19937 rng(118);
    const char* pieces[] = {"<p>", "</p>", "<b>", "</b>", "<table>", "<tr>", "<td>", "</td>", "\xD6\xD0", "&nbsp;",
                            "&#x4E2D;", "&#x4E2", "<", ">", "&", "\"", "<img src=x>", "</x>", "<script>a<b</script>",
                            "text", "<div class='a b'>", "<!--", "-->", "<br>", "<li>"};
    for (int round = 0; round < 1500; ++round) {
        std::string html;
        for (int i = rng() % 40; i > 0; --i)
            html += pieces[rng() % std::size(pieces)];
        if (round % 50 == 0)
            Load(html.c_str());
        std::vector<CHtmlDomNode*> all;
        m_doc->CollectElements(L"*", all);
        CHtmlElementRef target(all[rng() % all.size()]);
        switch (rng() % 4) {
        case 0: target.SetInnerHTML(html.c_str()); break;
        case 1: target.InsertHTML(html.c_str(), rng() % 2, rng() % 2); break;
        case 2: target.SetOuterHTML(html.c_str()); break;
        default: target.RemoveTag(); break;
        }
        if (!m_ref.GetBody(TRUE).IsValid())
            Load("<p>again</p>");
        // Every node is where its parent lists it.
        std::vector<CHtmlDomNode*> now;
        m_doc->CollectElements(L"*", now);
        for (CHtmlDomNode* n : now)
            ASSERT_EQ(n->Parent()->Child(n->IndexInParent()), n);
        // A setter may build what the parser would not (a P in a P); once loaded, the
        // document's text loads back to itself.
        CHtmlDomDocument* other = CHtmlDomDocument::Create();
        CHtmlDocumentRef otherRef;
        otherRef.Attach(other, nullptr);
        ASSERT_TRUE(otherRef.LoadHTML(m_ref.GetDocumentHTML()));
        const CString once = otherRef.GetDocumentHTML();
        ASSERT_TRUE(otherRef.LoadHTML(once));
        ASSERT_STREQ(otherRef.GetDocumentHTML(), once) << round;
    }
}

}  // namespace
