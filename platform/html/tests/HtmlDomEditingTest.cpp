/*
 * Drives the editor with key-like calls and commands on a small document in design mode, then
 * compares the serialized body with the expected markup. The document holds the tree and the
 * selection, and the editor acts on whatever selection was set last, so each check places the
 * caret or selection first. Formatting state is read back from the document, while undo and redo
 * go through the editor. A random run then checks that parent links hold after each step and that
 * undoing everything restores the starting markup.
 */
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "platform/html/HtmlDomEditing.h"
#include "platform/html/HtmlDomRange.h"

namespace {

// Gives each test a document with one empty paragraph, design mode on and the caret inside that
// paragraph.
class HtmlDomEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc = CHtmlDomPtr<CHtmlDomDocument>::Adopt(CHtmlDomDocument::Create());
        m_doc->LoadText(L"<p></p>");
        m_doc->SetDesignMode(L"On");
        m_edit = std::make_unique<CHtmlDomEditing>(m_doc.Get());
        // The paragraph has no text node yet, so the caret is a child position in the element
        // itself.
        m_doc->SetCaret(m_doc->Body()->Child(0), 0);
    }
    std::wstring Body() const { return m_doc->Body()->InnerHTML(); }

    CHtmlDomPtr<CHtmlDomDocument> m_doc;
    // Declared after m_doc so that it is destroyed first: the editor was built on a plain pointer
    // to that document.
    std::unique_ptr<CHtmlDomEditing> m_edit;
};

TEST_F(HtmlDomEditingTest, TypingEnterBackspaceAndBold)
{
    m_edit->TypeText(L"\u7532");
    m_edit->TypeText(L"\u4E59");
    m_edit->Enter();
    m_edit->TypeText(L"\u4E19");
    EXPECT_EQ(Body(), L"<P>\u7532\u4E59</P><P>\u4E19</P>");
    m_edit->Home(false);
    // Backspace at the start of a paragraph removes the break and joins it to the one before,
    // rather than deleting a character.
    m_edit->Backspace();
    EXPECT_EQ(Body(), L"<P>\u7532\u4E59\u4E19</P>");
    m_edit->End(false);
    // Passing true extends the selection, so from the end of the line this selects the last
    // character alone.
    m_edit->MoveLeft(true);
    EXPECT_EQ(m_doc->QueryCommandStatus(kHtmlCmdBold), kHtmlCmdfSupported | kHtmlCmdfEnabled);
    EXPECT_TRUE(m_edit->Exec(kHtmlCmdBold));
    EXPECT_EQ(Body(), L"<P>\u7532\u4E59<STRONG>\u4E19</STRONG></P>");
    // The whole mask is compared, so an unexpected extra bit fails as well as a missing latch.
    EXPECT_EQ(m_doc->QueryCommandStatus(kHtmlCmdBold), kHtmlCmdfSupported | kHtmlCmdfEnabled | kHtmlCmdfLatched);
    EXPECT_TRUE(m_edit->Exec(kHtmlCmdUndo));
    EXPECT_EQ(Body(), L"<P>\u7532\u4E59\u4E19</P>");
    EXPECT_TRUE(m_edit->Exec(kHtmlCmdRedo));
    EXPECT_EQ(Body(), L"<P>\u7532\u4E59<STRONG>\u4E19</STRONG></P>");
    // The other formats, each over the same character.
    const struct {
        DWORD id;
        const wchar_t* tag;
    } kFormats[] = {{kHtmlCmdItalic, L"EM"}, {kHtmlCmdUnderline, L"U"}, {kHtmlCmdStrike, L"STRIKE"}};
    for (const auto& f : kFormats) {
        // Takes off the format still in place: the redone bold on the first pass, and later the
        // format that the Undo at the end of the previous pass brought back.
        m_edit->Undo();
        m_edit->End(false);
        m_edit->MoveLeft(true);
        EXPECT_TRUE(m_edit->Exec(f.id));
        EXPECT_EQ(Body(), std::wstring(L"<P>\u7532\u4E59<") + f.tag + L">\u4E19</" + f.tag + L"></P>");
        EXPECT_NE(m_doc->QueryCommandStatus(f.id) & kHtmlCmdfLatched, 0u);
        EXPECT_TRUE(m_edit->Exec(f.id));  // again: off
        EXPECT_EQ(Body(), L"<P>\u7532\u4E59\u4E19</P>");
        m_edit->Undo();
    }
    // The typing burst is one step: undo to the start.
    while (m_edit->CanUndo())
        m_edit->Undo();
    EXPECT_EQ(Body(), L"<P></P>");
}

TEST_F(HtmlDomEditingTest, EnterInsideFormattingAndDeleteJoins)
{
    m_doc->LoadText(L"<p>ab<b>cd</b>ef</p>");
    // LoadText replaced the content the fixture started with, so the history is cleared to begin
    // at this page.
    m_edit->ResetHistory();
    // The paragraph's children are the text ab, the bold element and the text ef, so index 1 is
    // the bold element.
    CHtmlDomNode* bold = m_doc->Body()->Child(0)->Child(1);
    m_doc->SetCaret(bold->Child(0), 1);
    m_edit->Enter();
    // Enter between c and d splits the bold element too, so both halves keep their format and ef
    // moves to the new paragraph.
    EXPECT_EQ(Body(), L"<P>ab<B>c</B></P><P><B>d</B>ef</P>");
    m_edit->TypeText(L"X");
    EXPECT_EQ(Body(), L"<P>ab<B>c</B></P><P><B>Xd</B>ef</P>");
    m_edit->Home(false);
    m_edit->Backspace();
    // Joining moves the nodes over unchanged: the two bold elements end up side by side and are
    // not merged into one.
    EXPECT_EQ(Body(), L"<P>ab<B>c</B><B>Xd</B>ef</P>");
    m_edit->End(false);
    m_edit->Delete();  // nothing after: no step
    EXPECT_EQ(Body(), L"<P>ab<B>c</B><B>Xd</B>ef</P>");
    m_edit->Home(false);
    // Two extended moves from the start select ab, which the typed Y then replaces. One Undo
    // brings ab back, so removal and typing count as one step.
    m_edit->MoveRight(true);
    m_edit->MoveRight(true);
    m_edit->TypeText(L"Y");
    EXPECT_EQ(Body(), L"<P>Y<B>c</B><B>Xd</B>ef</P>");
    m_edit->Undo();
    EXPECT_EQ(Body(), L"<P>ab<B>c</B><B>Xd</B>ef</P>");
}

// Every node is listed by its parent.
bool WellFormed(const CHtmlDomNode& node)
{
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i)->Parent() != &node || !WellFormed(*node.Child(i)))
            return false;
    return true;
}

TEST_F(HtmlDomEditingTest, RandomEditsKeepTheTreeAndUndoToTheStart)
{
    // A fixed seed makes the round and step printed by a failure repeatable.
    std::mt19937 rng(189);
    const wchar_t* kDocs[] = {L"<p>one <b>two</b> three</p><p>four</p>", L"<table><tr><td>a</td><td>b</td></tr></table><p>x</p>",
                              L"<ul><li>a<li>b</ul>text<br>more", L"<p></p>"};
    for (int round = 0; round < 60; ++round) {
        m_doc->LoadText(kDocs[round % 4]);
        m_edit->ResetHistory();
        // The whole document is recorded, not just the body, so a change left in the head would
        // also show at the end.
        const std::wstring start = m_doc->DocumentElement()->OuterHTML();
        for (int step = 0; step < 60; ++step) {
            switch (rng() % 12) {
            case 0: m_edit->TypeText(L"\u4E2D"); break;
            case 1: m_edit->TypeText(L"a"); break;
            case 2: m_edit->Enter(); break;
            case 3: m_edit->Backspace(); break;
            case 4: m_edit->Delete(); break;
            case 5: m_edit->MoveLeft(rng() % 2); break;
            case 6: m_edit->MoveRight(rng() % 2); break;
            case 7: m_edit->Home(rng() % 2); break;
            case 8: m_edit->End(rng() % 2); break;
            case 9: m_edit->Exec(52 + 4 * (rng() % 2)); break;
            case 10: m_edit->Undo(); break;
            default: {
                // The elements are collected anew at each use, because earlier steps may have
                // removed nodes and old pointers can't be relied on.
                std::vector<CHtmlDomNode*> all;
                m_doc->CollectElements(L"*", all);
                CHtmlDomNode* e = all[rng() % all.size()];
                // The added 1 allows the place after the last child, and it keeps the divisor
                // above zero for an element with no children.
                m_doc->SetCaret(e, rng() % (e->ChildCount() + 1));
                break;
            }
            }
            // Checked after each step so that a broken link is reported at the edit that made it,
            // before later edits hide the cause.
            ASSERT_TRUE(WellFormed(*m_doc)) << round << " " << step;
        }
        while (m_edit->CanUndo())
            m_edit->Undo();
        // Markup is compared rather than nodes, so undo may rebuild elements as long as the text
        // comes out the same.
        ASSERT_EQ(m_doc->DocumentElement()->OuterHTML(), start) << round;
    }
}

}  // namespace

namespace {

TEST_F(HtmlDomEditingTest, ValueParagraphAndListCommands)
{
    // A null body marks a command that must be refused, as with font size 9. The rule and the
    // image replace the selected bc, while alignment and list commands act on the whole paragraph.
    const struct {
        DWORD id;
        const wchar_t* argument;
        const wchar_t* body;
    } kCases[] = {
        {kHtmlCmdFontSize, L"5", L"<P>a<FONT size=5>bc</FONT>d</P>"},
        {kHtmlCmdFontSize, L"9", nullptr},
        {kHtmlCmdFontName, L"\u5B8B\u4F53", L"<P>a<FONT face=\"\u5B8B\u4F53\">bc</FONT>d</P>"},
        {kHtmlCmdForeColor, L"#ff0000", L"<P>a<FONT color=#ff0000>bc</FONT>d</P>"},
        {kHtmlCmdBackColor, L"yellow", L"<P>a<FONT style=\"BACKGROUND-COLOR: yellow\">bc</FONT>d</P>"},
        {kHtmlCmdHyperlink, L"http://127.0.0.1/x", L"<P>a<A href=\"http://127.0.0.1/x\">bc</A>d</P>"},
        {kHtmlCmdCenter, L"", L"<P align=center>abcd</P>"},
        {kHtmlCmdRight, L"", L"<P align=right>abcd</P>"},
        {kHtmlCmdOrderedList, L"", L"<OL><LI>abcd</LI></OL>"},
        {kHtmlCmdUnorderedList, L"", L"<UL><LI>abcd</LI></UL>"},
        {kHtmlCmdRule, L"", L"<P>a<HR>d</P>"},
        {kHtmlCmdImage, L"pic\"1.gif", L"<P>a<IMG src=\"pic&quot;1.gif\">d</P>"},
    };
    for (const auto& c : kCases) {
        m_doc->LoadText(L"<p>abcd</p>");
        m_edit->ResetHistory();
        CHtmlDomNode* text = m_doc->Body()->Child(0)->Child(0);
        // Offsets 1 to 3 in abcd select bc.
        m_doc->SetTextSelection(text, 1, text, 3);
        EXPECT_EQ(m_edit->Exec(c.id, c.argument), c.body != nullptr) << c.id;
        // A refused command must leave the paragraph exactly as loaded.
        EXPECT_EQ(Body(), c.body != nullptr ? c.body : L"<P>abcd</P>") << c.id;
        if (c.body != nullptr) {
            // One Undo must take back the whole command, however many nodes it changed. Refused
            // commands are left out because the history was just cleared.
            EXPECT_TRUE(m_edit->Undo());
            EXPECT_EQ(Body(), L"<P>abcd</P>") << c.id;
        }
    }
    // Latched states and the font name at the selection.
    m_doc->LoadText(L"<p align=center><font face=Arial>x</font></p><ul><li>y</li></ul>");
    // The path runs through the paragraph and the font element to the text, so the queries have to
    // look upward from the caret to find the alignment and the face.
    CHtmlDomNode* x = m_doc->Body()->Child(0)->Child(0)->Child(0);
    m_doc->SetCaret(x, 0);
    EXPECT_EQ(m_doc->QueryCommandStatus(kHtmlCmdCenter) & kHtmlCmdfLatched, kHtmlCmdfLatched);
    EXPECT_EQ(m_doc->QueryCommandStatus(kHtmlCmdLeft) & kHtmlCmdfLatched, 0u);
    EXPECT_EQ(m_edit->QueryValue(kHtmlCmdFontName), L"Arial");
    CHtmlDomNode* y = m_doc->Body()->Child(1)->Child(0)->Child(0);
    m_doc->SetCaret(y, 1);
    EXPECT_EQ(m_doc->QueryCommandStatus(kHtmlCmdUnorderedList) & kHtmlCmdfLatched, kHtmlCmdfLatched);
    EXPECT_EQ(m_doc->QueryCommandStatus(kHtmlCmdOrderedList) & kHtmlCmdfLatched, 0u);
    // Running the command of the list the caret is in takes the item out and turns it into a
    // paragraph.
    EXPECT_TRUE(m_edit->Exec(kHtmlCmdUnorderedList));  // off again
    EXPECT_EQ(Body(), L"<P align=center><FONT face=Arial>x</FONT></P><P>y</P>");
    // Remove formatting takes the character formats off the selection.
    m_doc->LoadText(L"<p>a<b>b<i>c</i></b><font color=red>d</font>e</p>");
    CHtmlDomNode* p = m_doc->Body()->Child(0);
    // Child 3 is the last text, e, so the selection covers the paragraph from end to end,
    // including the italic nested in the bold.
    m_doc->SetTextSelection(p->Child(0), 0, p->Child(3), 1);
    EXPECT_TRUE(m_edit->Exec(kHtmlCmdRemoveFormat));
    EXPECT_EQ(Body(), L"<P>abcde</P>");
}

}  // namespace
