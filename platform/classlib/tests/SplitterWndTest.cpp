// The splitter's rows and columns: layout from ideal and minimum sizes, bar drags, and the
// rows and columns of a dynamic splitter coming and going; and the owner-drawn list box.
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/ListBox.h"
#include "platform/classlib/SplitterWnd.h"

namespace {

// CreateView and the dynamic splitter are given this class by its runtime class, so they create
// the panes and the tests keep no pointer of their own to delete.
class Pane : public CWnd {
    DECLARE_DYNCREATE(Pane)
public:
    // PostNcDestroy is the last call a window object gets, so a pane frees itself when its window
    // goes. A pane must therefore live on the heap and not be touched after its column is deleted.
    void PostNcDestroy() override { delete this; }
};
IMPLEMENT_DYNCREATE(Pane, CWnd)

class Owner {
public:
    // A popup without a frame has a client area as large as the window, and it stays hidden until
    // a test shows it.
    Owner() { window.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 400, 300, NULL, NULL); }
    ~Owner() { window.DestroyWindow(); }
    CWnd window;
};

int Width(CSplitterWnd& splitter, int col)
{
    int cur = 0;
    int min = 0;
    splitter.GetColumnInfo(col, cur, min);
    return cur;
}

// Plays a whole mouse drag. SendMessage returns after the handler has run, so the new layout can
// be read at once; the height 50 lies inside the 300 high splitter.
void Drag(CSplitterWnd& splitter, int from, int to)
{
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 50));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 50));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to, 50));
}

TEST(SplitterWnd, ColumnsTakeTheirIdealSizeAndTheLastTheRest)
{
    Owner owner;
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&owner.window, 1, 3));
    for (int col = 0; col < 3; ++col)
        ASSERT_TRUE(splitter.CreateView(0, col, RUNTIME_CLASS(Pane), SIZE{100, 100}, nullptr));
    splitter.MoveWindow(0, 0, 400, 300);
    EXPECT_EQ(Width(splitter, 0), 100);
    EXPECT_EQ(Width(splitter, 1), 100);
    // The last column's ideal 100 is ignored: it gets what the two other columns and the two bars
    // leave.
    EXPECT_EQ(Width(splitter, 2), 400 - 200 - 2 * CSplitterWnd::kSplitterGap);
    // An ideal size below the minimum hides the column.
    splitter.SetColumnInfo(1, 20, 30);
    splitter.RecalcLayout();
    EXPECT_EQ(Width(splitter, 1), 0);
    // Brings the middle column back, so that the next drags start from three visible columns.
    splitter.SetColumnInfo(1, 100, 30);
    splitter.RecalcLayout();
    // A drag of the first bar sets the first column's ideal size; below the minimum it goes to 0.
    Drag(splitter, 101, 151);
    EXPECT_EQ(Width(splitter, 0), 150);
    splitter.SetColumnInfo(0, 150, 40);
    // The move is 30 - 151 = -121, so the column would be 150 - 121 = 29 wide, under its minimum
    // of 40.
    Drag(splitter, 151, 30);
    EXPECT_EQ(Width(splitter, 0), 0);
    EXPECT_EQ(splitter.GetColumnCount(), 3) << "a static splitter keeps its columns";
    int row = -1;
    int col = -1;
    EXPECT_TRUE(splitter.IsChildPane(splitter.GetPane(0, 2), &row, &col));
    EXPECT_EQ(col, 2);
    EXPECT_FALSE(splitter.IsChildPane(&owner.window, &row, &col));
    // Destroying the splitter destroys its child windows too, which is when the panes delete
    // themselves.
    splitter.DestroyWindow();
}

TEST(SplitterWnd, ADynamicSplitterAddsAndDropsColumns)
{
    Owner owner;
    CSplitterWnd splitter;
    CCreateContext context;
    // The class for panes that a later split has to create; the test itself calls no CreateView
    // here.
    context.m_pNewViewClass = RUNTIME_CLASS(Pane);
    ASSERT_TRUE(splitter.Create(&owner.window, 1, 2, SIZE{40, 40}, &context));
    splitter.MoveWindow(0, 0, 400, 300);
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    EXPECT_FALSE(splitter.SplitRow(100)) << "one row at most";
    ASSERT_TRUE(splitter.SplitColumn(200));
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    ASSERT_NE(splitter.GetPane(0, 1), nullptr);
    EXPECT_TRUE(splitter.GetPane(0, 1)->IsKindOf(RUNTIME_CLASS(Pane)));
    EXPECT_EQ(Width(splitter, 0), 200);
    EXPECT_FALSE(splitter.SplitColumn(100)) << "two columns at most";
    // Leaving the second column less than its minimum deletes it.
    Drag(splitter, 201, 380);
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    EXPECT_EQ(splitter.GetPane(0, 1), nullptr);
    ASSERT_TRUE(splitter.SplitColumn(150));
    // Dragging the first column below its minimum deletes it; the other pane takes its id.
    CWnd* survivor = splitter.GetPane(0, 1);
    // 150 - 141 = 9 is again under 40, but this time it is the first column that goes.
    Drag(splitter, 151, 10);
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    EXPECT_EQ(splitter.GetPane(0, 0), survivor);
    splitter.DestroyWindow();
}

class DrawnList : public CListBox {
public:
    int measured = 0;
    int drawn = 0;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        ++measured;
        item->itemHeight = 17;
    }
    void DrawItem(LPDRAWITEMSTRUCT) override { ++drawn; }
};

TEST(ListBox, AnOwnerDrawnListMeasuresAndDrawsItsOwnRows)
{
    Owner owner;
    owner.window.ShowWindow(SW_SHOWNA);
    DrawnList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 200, 200),
                            &owner.window, 1001));
    EXPECT_GE(list.measured, 1);
    EXPECT_EQ(list.GetItemHeight(0), 17);
    int data = 5;
    EXPECT_EQ(list.AddString("a"), 0);
    EXPECT_EQ(list.AddString("b"), 1);
    // The list has no LBS_HASSTRINGS, so Windows keeps one value per row instead of a text copy,
    // and this call replaces the one AddString stored.
    list.SetItemDataPtr(1, &data);
    EXPECT_EQ(list.GetItemDataPtr(1), &data);
    EXPECT_EQ(list.GetCount(), 2);
    list.SetCurSel(1);
    EXPECT_EQ(list.GetCurSel(), 1);
    // RDW_UPDATENOW paints before the call returns, so the counter can be checked on the next
    // line.
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GE(list.drawn, 2);
    BOOL outside = TRUE;
    // Rows are 17 high, so y = 20 falls in row 1, which covers 17 to 33.
    EXPECT_EQ(list.ItemFromPoint(CPoint(5, 20), outside), 1u);
    EXPECT_FALSE(outside);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    list.DestroyWindow();
}

}  // namespace
