/*
 * Drives the table, row, cell, rule, paragraph and image wrappers, and the document commands built
 * on them, against an in-memory document model. The fixture creates one model per test and
 * attaches a document reference to it; a test then loads body markup, finds nodes by tag, calls
 * wrappers or commands and compares the outcome. Results are read back either as serialized markup
 * or as a short string of column spans per row. Error boxes are diverted through a hook into a
 * global list, so a refusal can be checked by its message and its owner window. The list has to be
 * cleared before each step that counts messages.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <random>
#include <string>
#include <vector>
#include "platform/classlib/Wnd.h"
#include "platform/html/HtmlDomDocument.h"
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "tickdesk/info/HtmlHorzRuleRef.h"
#include "tickdesk/info/HtmlImageRef.h"
#include "tickdesk/info/HtmlParagraphRef.h"
#include "tickdesk/info/HtmlTableRef.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

// Global because the hook is a free function that has no fixture to write to. SetUp empties it, so
// messages of one test do not count in the next.
std::vector<std::pair<HWND, std::string>> g_errors;
// The text is copied into a std::string, so an entry stays readable after the caller's buffer is
// gone.
void RecordError(HWND owner, LPCSTR text) { g_errors.emplace_back(owner, text); }

// The document's owner with both load callbacks left empty: no pending state is kept and no timer
// starts. What matters to the tests is the parent window, which stays null until a test sets it
// and is then expected as the owner of the error boxes.
class Owner : public IHtmlDocumentOwner {
public:
    void SetLoadPending() override {}
    void StartReadyTimer() override {}
    CWnd* GetMessageParent() const override { return parent; }
    CWnd* parent = nullptr;
};

class HtmlTableRefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_errors.clear();
        SetHtmlErrorBoxHook(RecordError);
        m_doc = CHtmlDomDocument::Create();
        // The fixture holds its own reference, given back in TearDown, so m_doc stays usable for
        // direct calls beside m_ref for the whole test.
        m_doc->AddRef();
        m_ref.Attach(m_doc, &m_owner);
    }
    void TearDown() override
    {
        // Also drops the silent hook that the random test installs in place of RecordError.
        SetHtmlErrorBoxHook(nullptr);
        m_doc->Release();
    }
    // The ASSERT inside returns from this helper only: after a failed load the test is marked as
    // failed but its body goes on.
    void Body(const char* html)
    {
        ASSERT_TRUE(m_ref.LoadHTML(CString("<HTML><HEAD></HEAD><BODY>") + html + "</BODY></HTML>"));
    }
    // Character references of the form &#xHHHH; are turned back into text, so results can be
    // compared with plain literals. Named entities are not touched, which is why the expected
    // strings still hold &nbsp;.
    CString Html() { return EscapedTextToText(m_ref.GetBody(FALSE).GetInnerHTML()); }
    // Zero-based, and null when there are fewer such elements; tests use the null both to show
    // that nothing was inserted and to build invalid wrappers. The indexes in the tests count on
    // document order, so an index names another node once cells were added or removed before it.
    CHtmlDomNode* Nth(const wchar_t* tag, size_t n = 0)
    {
        std::vector<CHtmlDomNode*> found;
        m_doc->CollectElements(tag, found);
        return n < found.size() ? found[n] : nullptr;
    }
    CHtmlTableRef Table(size_t n = 0) { return CHtmlTableRef(Nth(L"TABLE", n)); }
    // The caret at the start of the element's first text (or inside the element).
    void CaretIn(CHtmlDomNode* e)
    {
        CHtmlDomNode* n = e;
        // Follows first children down to a text node or a childless element. For a cell holding
        // <P><B>in</B></P> it ends at the text "in". Should the descent yield null, the caret goes
        // to the element itself.
        while (n != nullptr && n->Type() != HtmlNodeType::Text && n->ChildCount() > 0)
            n = n->Child(0);
        m_doc->SetCaret(n != nullptr ? n : e, 0);
    }
    // The spans of every row, "1,2|1,1,1".
    std::string Spans(const CHtmlTableRef& t)
    {
        std::string out;
        for (int r = 0; r < t.GetRowCount(); ++r) {
            if (r > 0)
                out += "|";
            CHtmlTableRowRef row = t.GetRow(r);
            for (int c = 0; c < row.GetCellCount(); ++c)
                out += (c > 0 ? "," : "") + std::to_string(row.GetCell(c).GetColSpan());
        }
        return out;
    }
    // GetSpanMap refuses ragged rows and row spans, so TRUE means a plain grid with one map entry
    // per row and column. A refusal also raises an error box, which lands in g_errors while
    // RecordError is hooked.
    bool Rectangular(const CHtmlTableRef& t)
    {
        int rows = 0, columns = 0;
        std::vector<int> map;
        return t.GetSpanMap(rows, columns, map) && map.size() == static_cast<size_t>(rows) * columns;
    }

    CHtmlDomDocument* m_doc = nullptr;
    Owner m_owner;
    CHtmlDocumentRef m_ref;
};

// Three cells on four columns: a on column 0, b on 1 and 2, c on 3. Cell index and column index
// therefore part from the third cell on.
const char kSpans121[] = "<TABLE><TR><TD>a</TD><TD colSpan=2>b</TD><TD>c</TD></TR></TABLE>";

TEST_F(HtmlTableRefTest, CellAtColumnWalksTheSpans)
{
    Body(kSpans121);
    CHtmlTableRowRef row = Table().GetRow(0);
    ASSERT_TRUE(row.IsValid());
    EXPECT_EQ(Table().GetColumnCount(), 4);
    struct Case {
        int column;
        BOOL allowSpanned;
        // Without allowSpanned a cell answers only for the column it starts in, so column 2 gives
        // nothing although b covers it; with it, b is found. Past the end, column 5 gives the last
        // cell c when spanned cells are allowed, and a negative column stays invalid either way.
        const char* text;  // "" for an invalid cell
    } const cases[] = {
        {0, FALSE, "a"}, {1, FALSE, "b"}, {2, FALSE, ""},  {2, TRUE, "b"},  {3, FALSE, "c"},
        {3, TRUE, "c"},  {5, FALSE, ""},  {5, TRUE, "c"},  {-1, TRUE, ""},
    };
    for (const Case& c : cases) {
        CHtmlTableCellRef cell = row.GetCellAtColumn(c.column, c.allowSpanned);
        EXPECT_STREQ(cell.IsValid() ? static_cast<LPCSTR>(cell.GetInnerText()) : "", c.text)
            << c.column << " " << c.allowSpanned;
    }
    // A cell's column is the sum of the spans before it: 1 + 2 = 3 for the third cell.
    EXPECT_EQ(row.GetCell(2).GetColumnIndex(), 3);
    EXPECT_EQ(row.GetCell(1).GetColumnIndex(), 1);
    EXPECT_FALSE(row.GetCell(3).IsValid());
}

TEST_F(HtmlTableRefTest, InsertCellAtColumnWidensOrInserts)
{
    struct Case {
        int column;
        const char* spans;
        // Column 2 lies inside b, so b grows from 2 to 3 and is itself the answer. Columns 1 and 0
        // are cell starts, so a new cell goes in before b or before a; both give the spans
        // 1,1,2,1. Column 4 is just past the end and appends.
        const char* text;  // the cell answered
    } const cases[] = {
        {2, "1,3,1", "b"},
        {1, "1,1,2,1", ""},
        {4, "1,2,1,1", ""},
        {0, "1,1,2,1", ""},
    };
    for (const Case& c : cases) {
        // Reloaded for each case because the insertion changes the table that the next case would
        // start from.
        Body(kSpans121);
        CHtmlTableCellRef cell = Table().GetRow(0).InsertCellAtColumn(c.column);
        ASSERT_TRUE(cell.IsValid());
        EXPECT_EQ(Spans(Table()), c.spans) << c.column;
        if (*c.text != '\0')
            EXPECT_STREQ(cell.GetInnerText(), c.text);
        else
            EXPECT_STREQ(cell.GetInnerHTML(), "<P>&nbsp;</P>");
    }
}

TEST_F(HtmlTableRefTest, SplitKeepsTheGridRectangular)
{
    Body("<TABLE><TR><TD>a</TD><TD>b</TD></TR><TR><TD>c</TD><TD>d</TD></TR></TABLE>");
    // A cell of span 1 has nothing to divide, so the grid gains a column: the new cell follows a,
    // and c in the row below is widened to 2 to cover it.
    CHtmlTableCellRef(Nth(L"TD", 0)).Split();
    EXPECT_EQ(Spans(Table()), "1,1,1|2,1");
    EXPECT_TRUE(Rectangular(Table()));

    Body("<TABLE><TR><TD colSpan=3>a</TD></TR><TR><TD>b</TD><TD>c</TD><TD>d</TD></TR></TABLE>");
    // A wider cell is divided within its own span: 3 becomes 1 for the old cell and 2 for the new
    // one. The column count stays 3 and the other row is left alone.
    CHtmlTableCellRef(Nth(L"TD", 0)).Split();
    EXPECT_EQ(Spans(Table()), "1,2|1,1,1");
    EXPECT_STREQ(Html(), "<TABLE><TBODY><TR><TD>a</TD><TD colspan=2><P>&nbsp;</P></TD></TR>"
                         "<TR><TD>b</TD><TD>c</TD><TD>d</TD></TR></TBODY></TABLE>");
}

TEST_F(HtmlTableRefTest, SpanMapRefusesRowSpansRaggedRowsAndHugeGrids)
{
    Body("<TABLE><TR><TD colSpan=2>a</TD><TD>b</TD></TR><TR><TD>c</TD><TD>d</TD><TD>e</TD></TR></TABLE>");
    int rows = 0, columns = 0;
    std::vector<int> map;
    ASSERT_TRUE(Table().GetSpanMap(rows, columns, map));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 3);
    // The map runs row by row. A cell's span stands at the column where it starts and 0 at the
    // columns it covers, so the first row 2,1 becomes 2,0,1.
    EXPECT_EQ(map, (std::vector<int>{2, 0, 1, 1, 1, 1}));
    EXPECT_TRUE(g_errors.empty());

    struct Case {
        const char* html;
        const char* message;
    } const cases[] = {
        {"<TABLE><TR><TD>a</TD><TD>b</TD></TR><TR><TD>c</TD></TR></TABLE>",
         "All rows must contain the same amount of columns!"},
        {"<TABLE><TR><TD rowSpan=2>a</TD><TD>b</TD></TR><TR><TD>c</TD></TR></TABLE>",
         "Cells which span over multiple rows are NOT supported !"},
        // 2 rows of 1000 x 1000 columns: more than the cell bound, refused before allocating.
        {"<TABLE><TR><TD colSpan=1000>a</TD><TD colSpan=99999>b</TD><TD colSpan=1000>c</TD><TD colSpan=1000>c</TD>"
         "<TD colSpan=1000>c</TD><TD colSpan=1000>c</TD><TD colSpan=1000>c</TD><TD colSpan=1000>c</TD>"
         "<TD colSpan=1000>c</TD><TD colSpan=1000>c</TD><TD colSpan=1000>c</TD></TR><TR><TD>x</TD></TR></TABLE>",
         "All rows must contain the same amount of columns!"},
    };
    CWnd parent;
    // Created without WS_VISIBLE and used just for its handle, which tells the owner of the error
    // box apart from null.
    parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    for (const Case& c : cases) {
        g_errors.clear();
        Body(c.html);
        CHtmlTableRef t = Table();
        // This wrapper was built straight from a node, so its message parent is set by hand here
        // instead of coming from the document's owner.
        t.m_pMsgParent = &parent;
        std::vector<int> none;
        EXPECT_FALSE(t.GetSpanMap(rows, columns, none)) << c.html;
        // A refused map leaves the caller's vector empty, and exactly one message is raised per
        // refusal.
        EXPECT_TRUE(none.empty());
        ASSERT_EQ(g_errors.size(), 1u) << c.html;
        EXPECT_EQ(g_errors[0].second, c.message);
        EXPECT_EQ(g_errors[0].first, parent.GetSafeHwnd());
    }
    // The last case is still loaded. Its first row has eleven cells; 99999 counts as 1000 like the
    // other ten, which gives 11 x 1000 columns.
    EXPECT_EQ(Table().GetColumnCount(), 11000);  // spans clamped to 1000
    parent.DestroyWindow();
}

TEST_F(HtmlTableRefTest, AttributesAndOtherKinds)
{
    Body("<TABLE><TR><TD>a</TD></TR></TABLE><HR color=#ff0000><P align=CENTER>p</P><P align=middle>q</P>"
         "<IMG src=\"pic/a.gif\"><IMG src=\"/b.gif\"><IMG src=\"http://x.test/c.gif\">");
    CHtmlTableRef t = Table();
    // The table carries none of these attributes, so the values read here are the defaults the
    // wrapper answers for missing ones.
    EXPECT_STREQ(t.GetCellSpacing(), "2");
    EXPECT_STREQ(t.GetBorder(), "0");
    EXPECT_STREQ(t.GetCellPadding(), "1");
    EXPECT_EQ(t.GetRules(), 0);
    // 0 comes last to show that the rules can be taken away again after they were set. A value
    // outside 0 to 3, such as 4 below, is refused with FALSE.
    for (int rules : {1, 2, 3, 0}) {
        EXPECT_TRUE(t.SetRules(rules));
        EXPECT_EQ(t.GetRules(), rules);
    }
    EXPECT_FALSE(t.SetRules(4));
    t.SetBorderColor("#00ff00");
    // The border colour reads back in upper case, while the background colour below comes back as
    // it was written.
    EXPECT_STREQ(t.GetBorderColor(), "#00FF00");
    t.SetBgColor("#ff0000");
    EXPECT_STREQ(t.GetBgColor(), "#ff0000");
    // The wrappers check the element's kind on construction; a node of another kind gives an
    // invalid wrapper instead of one working on the wrong element.
    EXPECT_FALSE(CHtmlTableRef(Nth(L"TD")).IsValid());  // another kind of element
    EXPECT_FALSE(CHtmlTableRowRef(Nth(L"TD")).IsValid());
    EXPECT_FALSE(CHtmlTableCellRef(Nth(L"TR")).IsValid());

    CHtmlHorzRuleRef hr(Nth(L"HR"));
    ASSERT_TRUE(hr.IsValid());
    // Property 0 is the colour from the markup, put into upper case. Properties 1 and 2 are not in
    // the markup and answer defaults until they are written.
    EXPECT_STREQ(hr.GetProperty(0), "#FF0000");
    EXPECT_STREQ(hr.GetProperty(1), "2");
    EXPECT_STREQ(hr.GetProperty(2), "100%");
    hr.SetProperty(2, "50%");
    EXPECT_STREQ(hr.GetProperty(2), "50%");
    EXPECT_TRUE(hr.GetShade());
    EXPECT_TRUE(hr.SetShade(FALSE));
    EXPECT_FALSE(hr.GetShade());
    EXPECT_TRUE(hr.SetShade(TRUE));
    EXPECT_TRUE(hr.GetShade());

    CHtmlParagraphRef p(Nth(L"P", 0));
    // CENTER maps to 3 whatever its case, while an align value the wrapper does not know, such as
    // middle, answers -1.
    EXPECT_EQ(p.GetAlign(), 3);
    EXPECT_EQ(CHtmlParagraphRef(Nth(L"P", 1)).GetAlign(), -1);
    for (int a : {1, 2, 4, 0}) {
        EXPECT_TRUE(p.SetAlign(a));
        EXPECT_EQ(p.GetAlign(), a);
    }
    // Unlike SetRules, an unknown number is not refused here: 9 answers TRUE and leaves the
    // paragraph at 0, the same as setting 0.
    EXPECT_TRUE(p.SetAlign(9));
    EXPECT_EQ(p.GetAlign(), 0);

    // The page address is the base for the image addresses. A relative source replaces everything
    // after the last slash of the path, query included; one with a leading slash keeps just scheme
    // and host; a complete address is taken as it is.
    m_doc->SetURL(L"http://news.test/info/today.htm?x=1");
    EXPECT_STREQ(CHtmlImageRef(Nth(L"IMG", 0)).GetHref(), "http://news.test/info/pic/a.gif");
    EXPECT_STREQ(CHtmlImageRef(Nth(L"IMG", 1)).GetHref(), "http://news.test/b.gif");
    EXPECT_STREQ(CHtmlImageRef(Nth(L"IMG", 2)).GetHref(), "http://x.test/c.gif");
    CHtmlImageRef img(Nth(L"IMG", 0));
    EXPECT_TRUE(img.SetSrc("d.png"));
    EXPECT_STREQ(img.GetHref(), "http://news.test/info/d.png");
    // A paragraph is no image, so the invalid wrapper answers an empty address.
    EXPECT_STREQ(CHtmlImageRef(Nth(L"P")).GetHref(), "");
}

TEST_F(HtmlTableRefTest, InsertTablePastesTheGridAtTheCaret)
{
    Body("<P>ab</P>");
    // Offset 1 puts the caret between a and b, so the paragraph has text on both sides to split.
    m_doc->SetCaret(Nth(L"P")->Child(0), 1);
    // Zero rows, zero columns and 20001 rows are refused before the document is touched: no TABLE
    // element exists after the three calls.
    EXPECT_FALSE(m_ref.InsertTable(0, 2));
    EXPECT_FALSE(m_ref.InsertTable(2, 0));
    EXPECT_FALSE(m_ref.InsertTable(20001, 1));
    EXPECT_EQ(Nth(L"TABLE"), nullptr);
    ASSERT_TRUE(m_ref.InsertTable(2, 2));
    CHtmlTableRef t = Table();
    ASSERT_TRUE(t.IsValid());
    EXPECT_EQ(Spans(t), "1,1|1,1");
    EXPECT_STREQ(t.GetBorder(), "1");
    EXPECT_STREQ(t.GetCellPadding(), "3");
    // The paragraph is split around the table.
    EXPECT_STREQ(Html(), "<P>a</P><TABLE border=1 cellpadding=3><TBODY><TR><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD></TR>"
                         "<TR><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD></TR></TBODY></TABLE><P>b</P>");
    // At a paragraph's start nothing is left before the table.
    Body("<P>ab</P>");
    // CaretIn sets offset 0. A split there would leave an empty paragraph in front of the table,
    // so the expected markup starts with the table itself.
    CaretIn(Nth(L"P"));
    ASSERT_TRUE(m_ref.InsertTable(1, 1));
    EXPECT_STREQ(Html(), "<TABLE border=1 cellpadding=3><TBODY><TR><TD><P>&nbsp;</P></TD></TR></TBODY></TABLE><P>ab</P>");
}

TEST_F(HtmlTableRefTest, CurrentCellTellsWhyThereIsNone)
{
    CWnd parent;
    parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    // The document reference asks its owner for the message parent, so the boxes raised below must
    // carry this window's handle.
    m_owner.parent = &parent;
    Body("<P>out</P><TABLE><TR><TH>h</TH><TD><P><B>in</B></P></TD></TR></TABLE>");
    // The caret sits in a B inside a P; GetCurrentCell has to climb from there to the enclosing
    // TD.
    CaretIn(Nth(L"B"));
    CHtmlTableCellRef cell = m_ref.GetCurrentCell();
    ASSERT_TRUE(cell.IsValid());
    EXPECT_EQ(cell.GetNode(), Nth(L"TD"));
    EXPECT_TRUE(g_errors.empty());

    struct Case {
        CHtmlDomNode* at;
        bool control;
        const char* message;
    } const cases[] = {
        {Nth(L"TH"), false, "Please set the cursor into a table cell!"},
        {Nth(L"P"), false, "Please set the cursor into a table cell!"},
        {Nth(L"TABLE"), true, "A selection spanning over multiple cells is not allowed."},
    };
    for (const Case& c : cases) {
        g_errors.clear();
        if (c.control)
            m_doc->SetControlSelection({c.at});
        else
            CaretIn(c.at);
        EXPECT_FALSE(m_ref.GetCurrentCell().IsValid());
        ASSERT_EQ(g_errors.size(), 1u);
        EXPECT_EQ(g_errors[0].second, c.message);
        EXPECT_EQ(g_errors[0].first, parent.GetSafeHwnd());
    }
    // A selection from one cell into the next has the row as its element.
    g_errors.clear();
    m_doc->SetTextSelection(Nth(L"TH")->Child(0), 0, Nth(L"B")->Child(0), 1);
    EXPECT_FALSE(m_ref.GetCurrentCell().IsValid());
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0].second, "A selection spanning over multiple cells is not allowed.");
    parent.DestroyWindow();
}

TEST_F(HtmlTableRefTest, RowAndColumnCommandsAroundTheCaret)
{
    Body("<TABLE><TR><TD>a</TD><TD colSpan=2>b</TD></TR><TR><TD>c</TD><TD>d</TD><TD>e</TD></TR></TABLE>");
    CaretIn(Nth(L"TD", 1));  // "b", columns 1 and 2
    // TRUE adds the row below the caret's row. The new row gets one single cell per column instead
    // of copying the 1,2 spans of the row beside it.
    m_ref.InsertTableRow(TRUE);
    EXPECT_EQ(Spans(Table()), "1,2|1,1,1|1,1,1");
    CaretIn(Nth(L"TD", 0));
    m_ref.InsertTableRow(FALSE);
    EXPECT_EQ(Spans(Table()), "1,1,1|1,2|1,1,1|1,1,1");
    EXPECT_STREQ(CHtmlTableCellRef(Nth(L"TD", 0)).GetInnerHTML(), "<P>&nbsp;</P>");
    // The row added above holds three cells, so the cell at index 3 is the old a, pushed from row
    // 0 to row 1.
    EXPECT_EQ(CHtmlTableCellRef(Nth(L"TD", 3)).GetRowIndex(), 1);

    Body("<TABLE><TR><TD>a</TD><TD colSpan=2>b</TD></TR><TR><TD>c</TD><TD>d</TD><TD>e</TD></TR></TABLE>");
    CaretIn(Nth(L"TD", 1));
    // With TRUE the new column follows the last column that the caret's cell covers. b covers 1
    // and 2, so the column goes in at 3 and b is not widened.
    m_ref.InsertTableColumn(TRUE);  // after column 2
    EXPECT_EQ(Spans(Table()), "1,2,1|1,1,1,1");
    CaretIn(Nth(L"TD", 1));
    // With FALSE the new column goes in at the first column of b. Both rows end with five columns,
    // the upper one as 1 + 1 + 2 + 1.
    m_ref.InsertTableColumn(FALSE);  // at column 1
    EXPECT_EQ(Spans(Table()), "1,1,2,1|1,1,1,1,1");
    EXPECT_TRUE(Rectangular(Table()));

    g_errors.clear();
    Body("<P>x</P>");
    CaretIn(Nth(L"P"));
    // Without a current cell each command raises its own message, two in all, and leaves the
    // markup as it was.
    m_ref.InsertTableRow(TRUE);
    m_ref.InsertTableColumn(TRUE);
    EXPECT_EQ(g_errors.size(), 2u);
    EXPECT_STREQ(Html(), "<P>x</P>");
}

TEST_F(HtmlTableRefTest, DeletingRowsAndColumns)
{
    Body("<P>x</P><TABLE><TR><TD>a</TD></TR></TABLE>");
    // Deleting the last row removes the table element too, so no empty table stays behind. The
    // same holds below for the last column.
    EXPECT_TRUE(Table().DeleteRow(0));
    EXPECT_STREQ(Html(), "<P>x</P>");
    Body("<P>x</P><TABLE><TR><TD>a</TD></TR><TR><TD>b</TD></TR></TABLE>");
    EXPECT_TRUE(Table().DeleteColumn(0));
    EXPECT_STREQ(Html(), "<P>x</P>");

    Body("<TABLE><TR><TD colSpan=2>a</TD><TD>b</TD></TR></TABLE>");
    // Column 1 is covered by a but starts no cell, so a shrinks from 2 to 1 and no cell is lost.
    EXPECT_TRUE(Table().GetRow(0).DeleteColumn(1));
    EXPECT_EQ(Spans(Table()), "1,1");
    Body("<TABLE><TR><TD colSpan=2>a</TD><TD>b</TD></TR></TABLE>");
    // Column 2 is where b starts with span 1, so the cell itself goes and a keeps its span. Column
    // 5 is past the row and answers FALSE.
    EXPECT_TRUE(Table().GetRow(0).DeleteColumn(2));
    EXPECT_STREQ(Html(), "<TABLE><TBODY><TR><TD colspan=2>a</TD></TR></TBODY></TABLE>");
    EXPECT_FALSE(Table().GetRow(0).DeleteColumn(5));

    // The only cell starting in column 1 goes with its row: column 1 is removed from the others.
    Body("<TABLE><TR><TD colSpan=2>a</TD><TD>b</TD></TR><TR><TD>c</TD><TD>d</TD><TD>e</TD></TR></TABLE>");
    EXPECT_TRUE(Table().DeleteRow(1));
    EXPECT_EQ(Spans(Table()), "1,1");
    EXPECT_FALSE(Table().DeleteRow(7));
    EXPECT_EQ(Spans(Table()), "1,1");
}

TEST_F(HtmlTableRefTest, MergeWithRightJoinsTextsAndSpans)
{
    Body("<TABLE><TR><TD><P>a&nbsp;</P></TD><TD><P>&nbsp;b</P></TD><TD>c</TD></TR>"
         "<TR><TD colSpan=2>d</TD><TD>e</TD></TR></TABLE>");
    CHtmlTableCellRef first(Nth(L"TD", 0));
    // The non-breaking space ending a and the one starting b become a single one between the
    // texts. Before the clean-up the spans are 2,1 over 2,1.
    ASSERT_TRUE(first.MergeWithRight());
    // Column 1 starts no cell any more and is removed: both rows are two single columns.
    EXPECT_STREQ(Html(), "<TABLE><TBODY><TR><TD><P>a&nbsp;b</P></TD><TD>c</TD></TR>"
                         "<TR><TD>d</TD><TD>e</TD></TR></TBODY></TABLE>");
    // The second TD is now c, the last cell of its row, so there is no right neighbour to join.
    EXPECT_FALSE(CHtmlTableCellRef(Nth(L"TD", 1)).MergeWithRight());

    Body("<TABLE><TR><TD>a</TD><TD colSpan=2>b</TD></TR><TR><TD>c</TD><TD>d</TD><TD>e</TD></TR></TABLE>");
    ASSERT_TRUE(CHtmlTableCellRef(Nth(L"TD", 0)).MergeWithRight());
    // 1 + 2 gives span 3. The lower row still starts a cell in each column, so no column is
    // removed this time. The bare texts a and b end up in one paragraph.
    EXPECT_EQ(Spans(Table()), "3|1,1,1");
    EXPECT_STREQ(CHtmlTableCellRef(Nth(L"TD", 0)).GetInnerHTML(), "<P>a&nbsp;b</P>");
}

TEST_F(HtmlTableRefTest, StandardTableFormatCollapsesTheBorders)
{
    struct Case {
        const char* html;
        const char* tag;  // the opening tag afterwards
    } const cases[] = {
        {"<TABLE style=\"WIDTH: 100px\"><TR><TD><P>a</P></TD></TR></TABLE>",
         "<TABLE style=\"WIDTH: 100px; border-collapse: collapse\" rules=all bgcolor=#FFFFFF bordercolor=#000000 "
         "cellspacing=1 cellpadding=1 border=1><TBODY>"},
        {"<TABLE><TR><TD><P>a</P></TD></TR></TABLE>", "<TABLE style=\"border-collapse: collapse\" rules=all"},
        {"<TABLE style=\"border-collapse: separate; WIDTH: 5px\"><TR><TD><P>a</P></TD></TR></TABLE>",
         "<TABLE style=\" border-collapse: collapse; WIDTH: 5px\" rules"},
        {"<TABLE style=\"WIDTH: 5px; border-collapse: separate\"><TR><TD><P>a</P></TD></TR></TABLE>",
         "<TABLE style=\"WIDTH: 5px; border-collapse: collapse\" rules"},
    };
    for (const Case& c : cases) {
        Body(c.html);
        // The style as the model writes it is first; the attributes follow.
        ASSERT_TRUE(m_ref.ApplyStandardTableFormat(CHtmlElementRef(Nth(L"P")))) << c.html;
        const CString outer = EscapedTextToText(Table().GetOuterHTML());
        EXPECT_EQ(outer.Find(c.tag), 0) << outer;
        CHtmlTableRef t = Table();
        // "all" is not among the values that SetRules writes, so GetRules answers 0 as if there
        // were none; the attribute has to be read directly.
        EXPECT_EQ(t.GetRules(), 0);
        EXPECT_STREQ(t.GetAttribute("rules"), "all");
        EXPECT_STREQ(t.GetBgColor(), "#FFFFFF");
        EXPECT_STREQ(t.GetBorderColor(), "#000000");
        EXPECT_STREQ(t.GetCellSpacing(), "1");
        EXPECT_STREQ(t.GetCellPadding(), "1");
        EXPECT_STREQ(t.GetBorder(), "1");
        EXPECT_STREQ(CHtmlTableCellRef(Nth(L"TD")).GetInnerHTML(), "<P>a</P>");
    }
    Body("<P>x</P><TABLE><TR><TD>a</TD></TR></TABLE>");
    const CString before = Html();
    // A paragraph outside the table has no table around it: the command answers FALSE and the
    // markup stays the same, although the body does hold a table.
    EXPECT_FALSE(m_ref.ApplyStandardTableFormat(CHtmlElementRef(Nth(L"P"))));
    EXPECT_STREQ(Html(), before);
}

// Seeded tables of every shape through the wrappers and commands: nothing breaks, and a
// command that answered TRUE on a plain grid leaves a plain grid.
TEST_F(HtmlTableRefTest, RandomTablesThroughEveryCommand)
{
    // Refusals are expected in many rounds, so the boxes are swallowed instead of recorded.
    SetHtmlErrorBoxHook([](HWND, LPCSTR) {});
    std::mt19937 rng(190);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 300; ++round) {
        CString html = "<TABLE>";
        const int rows = 1 + pick(5);
        const int columns = 1 + pick(5);
        const bool ragged = pick(4) == 0;
        for (int r = 0; r < rows; ++r) {
            html += "<TR>";
            int left = columns;
            while (left > 0) {
                // Without ragged, a span never exceeds the columns left, so each row adds up to
                // exactly columns: with 4 columns a first span of 3 leaves 1 for the next cell.
                // Ragged rows may take a span of 0 or one too many, or end early.
                int span = 1 + pick(left);
                if (ragged && pick(3) == 0)
                    span = pick(3) == 0 ? 0 : span + 1;
                CString cell;
                cell.Format("<TD colSpan=%d%s><P>c%d</P>%s</TD>", span, pick(12) == 0 ? " rowSpan=2" : "", pick(9),
                            pick(15) == 0 ? "<TABLE><TR><TD>n</TD></TR></TABLE>" : "");
                html += cell;
                // A span of 0 is counted as one column here, so the loop always moves on and ends.
                left -= span > 0 ? span : 1;
                if (ragged && pick(4) == 0)
                    break;
            }
            html += "</TR>";
        }
        html += "</TABLE>";
        Body(html);
        CHtmlTableRef t = Table();
        ASSERT_TRUE(t.IsValid());
        // Taken before the action runs, because the grid promise is made only for tables that were
        // plain to begin with.
        const bool plain = Rectangular(t);
        const int action = pick(9);
        // Rows reach one past the last and columns two past it, so the commands also get positions
        // outside the table.
        const int r = pick(rows + 1);
        const int c = pick(columns + 2);
        CHtmlTableCellRef cell = t.GetCell(r, c, TRUE);
        BOOL answered = FALSE;
        switch (action) {
        case 0: answered = t.DeleteRow(r); break;
        case 1: answered = t.DeleteColumn(c); break;
        case 2: answered = cell.IsValid() && cell.MergeWithRight(); break;
        case 3: if (cell.IsValid()) cell.Split(); answered = cell.IsValid(); break;
        case 4: answered = t.InsertColumn(c); break;
        case 5: answered = t.InsertRow(r, -1).IsValid(); break;
        case 6: answered = m_ref.ApplyStandardTableFormat(cell.IsValid() ? CHtmlElementRef(cell) : CHtmlElementRef(t)); break;
        // answered stays FALSE for this action, so these commands are checked just by the round
        // trip at the end of the loop.
        case 7: if (cell.IsValid()) { CaretIn(cell.GetNode()); m_ref.InsertTableRow(pick(2)); m_ref.InsertTableColumn(pick(2)); } break;
        default: answered = t.RemoveCoveredColumns(TRUE); break;
        }
        // Fetched again because a delete may have removed the whole table, in which case the
        // wrapper can be invalid and the grid check is skipped.
        CHtmlTableRef after = Table();
        if (plain && answered && after.IsValid()) {
            EXPECT_TRUE(Rectangular(after)) << round << " " << action << " " << static_cast<LPCSTR>(html);
        }
        // The document still writes and reads back the same.
        const CString text = Html();
        // The serialized text is loaded and written once more; it has to be a fixed point, so a
        // tree that cannot be expressed in markup would show up here.
        Body(text);
        EXPECT_STREQ(Html(), text);
    }
}

}  // namespace
