// The page splitter: the two-cell arithmetic as a table, then real panes under the virtual
// display (placement, drags, fixed cells, hiding and zoom, the answers passed on).
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/ST_SplitterWnd.h"
#include "tickdesk/pages/ZqSplitViewBase.h"

namespace {

// Tests the splitter on two levels. SplitCellSizes and DecodeTrackHit are called as plain
// functions, without a window, so their tables show the sizing rules and the code layout on their
// own. The PageSplitterTest fixture then puts a real ST_SplitterWnd into an owner window; a test
// calls Make first, acts through messages or methods, and reads the result back from pane
// rectangles, control ids and style bits. The panes write into the shared g_answerOrder, which a
// test has to clear before it counts answers.
TEST(SplitCellSizes, CaseTable)
{
    // s is the extent, m0 and m1 the minimum sizes, f0 and f1 the fixed flags, r the ratio, c0 and
    // c1 the expected cells. The flags are not part of the failure text.
    struct Case {
        int s, m0, m1;
        bool f0, f1;
        double r;
        int c0, c1;
    };
    // NaN compares false with every number, so a range check that only looks for "too small" or
    // "too large" would let it through. The table expects it to end as halves.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With both cells fixed at 200 and 300 in 1000, the 500 left over is split evenly: 450 and
    // 550. At 200 and 200 in 300 nothing is left, so each keeps its size and the sum exceeds the
    // extent. With minimum 400 and ratio 0.8 the share of 800 would leave 200, so the cells become
    // 600 and 400.
    const Case cases[] = {
        {1000, 0, 0, false, false, 0.25, 250, 750},
        {2000, 0, 0, false, false, 0.25, 500, 1500},
        {1001, 0, 0, false, false, 0.5, 501, 500},  // S x r + 0.5 truncated
        // column 1 fixed at 180; column 0 the rest, never below the gap
        {300, 0, 180, false, true, 0.5, 120, 180},
        {1000, 0, 180, false, true, 0.5, 820, 180},
        {100, 0, 100, false, true, 0.5, 1, 100},
        // both fixed: the rest shared, or each its own size
        {1000, 200, 300, true, true, 0.5, 450, 550},
        {400, 250, 150, true, true, 0.5, 250, 150},
        {300, 200, 200, true, true, 0.5, 200, 200},
        // m0 set without flags; the first cell fixed
        {1000, 300, 0, false, false, 0.9, 300, 700},
        {1000, 300, 50, true, false, 0.9, 300, 700},
        {1000, 300, 200, false, true, 0.9, 800, 200},
        // m1 a minimum only: the share, unless that leaves the second cell at its minimum
        {1000, 0, 100, false, false, 0.5, 500, 500},
        {1000, 0, 400, false, false, 0.8, 600, 400},
        // ratios from a damaged page file
        {1000, 0, 0, false, false, nan, 500, 500},
        {1000, 0, 0, false, false, -1.0, 500, 500},
        {1000, 0, 0, false, false, 7.0, 500, 500},
        {1000, 0, 0, false, false, 1e300, 500, 500},
        {1000, 0, 0, false, false, -std::numeric_limits<double>::infinity(), 500, 500},
        // sizes past the extent are taken at the extent
        {1000, 0, 2000000000, false, true, 0.5, 1, 1000},
        {1000, -5, 0, false, false, 0.25, 250, 750},
    };
    for (const Case& c : cases) {
        SplitCellInput in;
        in.extent = c.s;
        in.min0 = c.m0;
        in.min1 = c.m1;
        in.fixed0 = c.f0;
        in.fixed1 = c.f1;
        // The gap is also the floor for the first cell: with column 1 fixed at 100 in an extent of
        // 100 the rest is 0, and the expected first cell is 1.
        in.gap = 1;
        in.ratio = c.r;
        const auto [c0, c1] = SplitCellSizes(in);
        EXPECT_EQ(c0, c.c0) << c.s << " " << c.m0 << " " << c.m1 << " " << c.r;
        EXPECT_EQ(c1, c.c1) << c.s << " " << c.m0 << " " << c.m1 << " " << c.r;
    }
}

// Checks bounds instead of exact sizes, for extreme minimums and ratios of any bit pattern that a
// hand-written table would hardly cover.
TEST(SplitCellSizes, RandomInputsStayInsideTheExtent)
{
    // The constant seed gives the same 5000 inputs on every run, so a failure can be repeated.
    unsigned seed = 90;
    // The arithmetic is unsigned, so overflow wraps by definition. The assignment stores the new
    // seed and returns it, which advances the sequence on each call.
    auto next = [&]() { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 5000; ++i) {
        SplitCellInput in;
        in.extent = static_cast<int>(next() % 5000);
        // The divisor is unsigned, so the division is too. Divisor 1 keeps the full int range,
        // negative values included, while 2 and 3 give large values that are never negative.
        in.min0 = static_cast<int>(next()) / ((next() % 3) + 1);
        in.min1 = static_cast<int>(next()) / ((next() % 3) + 1);
        in.fixed0 = (next() & 1) != 0;
        in.fixed1 = (next() & 1) != 0;
        in.gap = 1;
        uint64_t bits = (static_cast<uint64_t>(next()) << 32) | next();
        // Copying raw bits produces NaN, infinities, denormals and negative ratios as well as
        // ordinary ones. memcpy is the defined way to do this, and it needs ratio to be as wide as
        // the 64-bit source.
        std::memcpy(&in.ratio, &bits, sizeof bits);
        const auto [c0, c1] = SplitCellSizes(in);
        // Neither cell exceeds the extent (plus the gap it may keep) nor goes below 0.
        EXPECT_GE(c0, 0);
        EXPECT_GE(c1, 0);
        // The extent can be 0 here, and a cell may still keep the gap of 1, hence the lower limit
        // on the bound. The check is per cell, because the sum may exceed the extent when both
        // cells are fixed.
        EXPECT_LE(c0, std::max(in.extent, 1));
        EXPECT_LE(c1, std::max(in.extent, 1));
    }
}

TEST(DecodeTrackHit, CodesAndBounds)
{
    // Row and column are -1 where the action does not use them, so the table also checks that
    // unused indices are left at -1.
    struct Case {
        int code, rows, cols;
        TrackHitAction::Kind kind;
        int row, col;
    };
    // A bar index must be below the count minus one. Code 318 is 301 + 17, and 17 is 1 x 15 + 2,
    // so row bar 1 and column bar 2, valid in a 4 x 4 grid. Code 525 gives 14 and 14, which needs
    // 16 x 16; 526 is past the last pair. Code 116 means row bar 15, one too many even for 16
    // rows.
    const Case cases[] = {
        {1, 2, 2, TrackHitAction::kSplitRow, -1, -1},     {2, 2, 2, TrackHitAction::kSplitColumn, -1, -1},
        {3, 2, 2, TrackHitAction::kSplitBoth, -1, -1},    {101, 2, 1, TrackHitAction::kTrackRow, 0, -1},
        {102, 1, 1, TrackHitAction::kNone, -1, -1},       {115, 16, 1, TrackHitAction::kTrackRow, 14, -1},
        {116, 16, 16, TrackHitAction::kNone, -1, -1},     {201, 1, 2, TrackHitAction::kTrackColumn, -1, 0},
        {215, 1, 2, TrackHitAction::kNone, -1, -1},       {301, 2, 2, TrackHitAction::kTrackBoth, 0, 0},
        {301 + 15 + 2, 4, 4, TrackHitAction::kTrackBoth, 1, 2}, {525, 4, 4, TrackHitAction::kNone, -1, -1},
        {525, 16, 16, TrackHitAction::kTrackBoth, 14, 14}, {526, 16, 16, TrackHitAction::kNone, -1, -1},
        {0, 2, 2, TrackHitAction::kNone, -1, -1},         {-7, 2, 2, TrackHitAction::kNone, -1, -1},
    };
    for (const Case& c : cases) {
        const TrackHitAction a = DecodeTrackHit(c.code, c.rows, c.cols);
        EXPECT_EQ(a.kind, c.kind) << c.code;
        EXPECT_EQ(a.row, c.row) << c.code;
        EXPECT_EQ(a.column, c.col) << c.code;
    }
}

// Reads the window's own style bit. IsWindowVisible would also ask the parents, and the owner is
// created without WS_VISIBLE, so it would report false for a pane that is switched on.
bool Shown(CWnd* pWnd) { return (::GetWindowLongA(pWnd->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0; }

// The id is looked up at run time, so it cannot be a case label; WindowProc compares it with an
// if.
UINT CommDataMessage() { return GetRegisteredMessageId(kMsgCommData); }

// A pane that records the answers it is handed, in one sequence shared by all panes.
std::vector<HWND> g_answerOrder;
class AnswerPane : public CWnd {
    // CreateView gets only a CRuntimeClass and builds the pane from it, which needs dynamic
    // creation and a default constructor.
    DECLARE_DYNCREATE(AnswerPane)
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CommDataMessage()) {
            // Storing the handle, not the values, lets one vector show which panes were reached,
            // how often and in which order.
            g_answerOrder.push_back(m_hWnd);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(AnswerPane, CWnd)

class PageSplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are shared by the whole process, so each test starts from the defaults
        // whatever an earlier one changed.
        GetPublicData()->LoadDefaults();
        RegisterProgramMessages();
        // A fatal failure in SetUp keeps the test body from running, but TearDown still runs. The
        // owner is wider than the 2000 pixels the widest splitter here is given.
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "splitter owner", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 2100, 900, NULL,
                                   NULL));
    }
    void TearDown() override
    {
        // splitter stays null when a test never calls Make, as in RunTimeClassAndInitialState. Its
        // window goes before the object is deleted and before the owner, which is its parent.
        if (splitter != nullptr && splitter->m_hWnd != NULL)
            splitter->DestroyWindow();
        delete splitter;
        owner.DestroyWindow();
    }
    // The order matters: all cells get their panes first, then the style is set, and only then
    // does MoveWindow send the size that lays the panes out. A layout needs a pane in each cell.
    void Make(int rows, int cols, bool columnSplit, int style, int width, int height,
              CRuntimeClass* paneClass = RUNTIME_CLASS(AnswerPane))
    {
        splitter = new ST_SplitterWnd(columnSplit);
        ASSERT_TRUE(splitter->CreateStatic(&owner, rows, cols));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                ASSERT_TRUE(splitter->CreateView(r, c, paneClass, SIZE{100, 100}, nullptr));
        splitter->SetSplitterStyle(style);
        splitter->MoveWindow(0, 0, width, height);
    }
    // Gives the pane's rectangle in the splitter's client coordinates, so it can be compared with
    // layout numbers and used directly as a mouse position. Without a pane the rectangle is
    // returned as constructed.
    CRect PaneRect(int row, int col)
    {
        CRect rc;
        CWnd* pPane = splitter->GetPane(row, col);
        if (pPane == nullptr)
            return rc;
        pPane->GetWindowRect(&rc);
        ::MapWindowPoints(NULL, splitter->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    void DragColumnBar(int toX)
    {
        // The right edge of a rectangle is exclusive, so this x is the first pixel after the pane
        // and therefore on the bar. For a pane 250 wide it is 250.
        const int bar = PaneRect(0, 0).right;
        splitter->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar, 20));
        splitter->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, 20));
        // The release ends the drag, and tests read the sizes only after it. wParam is 0 because
        // the button is no longer down.
        splitter->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(toX, 20));
    }
    void DragRowBar(int toY)
    {
        // Same as for columns, with the exclusive bottom edge as the first pixel of the row bar.
        const int bar = PaneRect(0, 0).bottom;
        splitter->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, bar));
        splitter->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, toY));
        splitter->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, toY));
    }

    CFrameWnd owner;
    ST_SplitterWnd* splitter = nullptr;
};

TEST_F(PageSplitterTest, RunTimeClassAndInitialState)
{
    // CreateObject uses the default constructor, so the values below are those of a splitter
    // nobody has configured: no column split, nothing hidden (-1) and halves as ratio.
    CObject* pObject = RUNTIME_CLASS(ST_SplitterWnd)->CreateObject();
    auto* pMade = static_cast<ST_SplitterWnd*>(pObject);
    EXPECT_STREQ(pMade->GetRuntimeClass()->m_lpszClassName, "ST_SplitterWnd");
    EXPECT_FALSE(pMade->IsColumnSplit());
    EXPECT_EQ(pMade->GetHiddenColumn(), -1);
    EXPECT_EQ(pMade->GetHiddenRow(), -1);
    EXPECT_TRUE(pMade->GetRememberedRect().IsRectEmpty());
    EXPECT_FLOAT_EQ(pMade->GetSplitRatio(), 0.5f);
    // No window was ever created for this object, so there is none to destroy before the delete.
    delete pMade;
}

TEST_F(PageSplitterTest, ProportionalLayoutPlacesTheCellsAndFollowsResizes)
{
    Make(1, 2, true, 5, 1000, 300);
    splitter->SetSplitRatio(0.25f);
    splitter->LayoutCells(FALSE);
    const int gap = splitter->GetGap(true);
    EXPECT_EQ(splitter->GetCurrentSize(true, 0), 250);
    EXPECT_EQ(splitter->GetCurrentSize(true, 1), 750);
    EXPECT_EQ(PaneRect(0, 0), CRect(0, 0, 250, 300));
    EXPECT_EQ(PaneRect(0, 1), CRect(250 + gap, 0, 1000, 300));
    // The second cell's size includes the bar, the pane does not: cell 750 starts at 250, the pane
    // only at 250 + gap.
    EXPECT_EQ(PaneRect(0, 1).Width(), 750 - gap);
    // The size message lays it out again from the ratio.
    splitter->MoveWindow(0, 0, 2000, 300);
    EXPECT_EQ(PaneRect(0, 0).Width(), 500);
    EXPECT_EQ(PaneRect(0, 1).Width(), 1500 - gap);
    // A ratio from a damaged file: halves.
    splitter->SetSplitRatio(std::numeric_limits<float>::quiet_NaN());
    splitter->LayoutCells(FALSE);
    // The splitter is 2000 wide by now, so half is 1000.
    EXPECT_EQ(PaneRect(0, 0).Width(), 1000);
}

TEST_F(PageSplitterTest, ADragSetsTheRatioAndAFixedCellHoldsItsBar)
{
    Make(1, 2, true, 5, 1000, 300);
    splitter->LayoutCells(FALSE);
    // The bar moves from 500 to 400, and 400 of 1000 is stored as ratio 0.4. The resize to 2000
    // then gives 800, which shows that the ratio is kept and not the pixel width.
    DragColumnBar(400);
    EXPECT_EQ(PaneRect(0, 0).Width(), 400);
    EXPECT_FLOAT_EQ(splitter->GetSplitRatio(), 0.4f);
    splitter->MoveWindow(0, 0, 2000, 300);
    EXPECT_EQ(PaneRect(0, 0).Width(), 800);

    // A minimum above 0 on column 1: a drag beside it moves nothing.
    splitter->SetMinSize(true, 1, 180);
    splitter->MoveWindow(0, 0, 1000, 300);
    // At ratio 0.4 the second cell has 600, well above its minimum of 180, so the minimum does not
    // change the layout by itself. Only the drag below is affected by it.
    ASSERT_EQ(PaneRect(0, 0).Width(), 400);
    const CRect before0 = PaneRect(0, 0);
    const CRect before1 = PaneRect(0, 1);
    DragColumnBar(300);
    EXPECT_EQ(PaneRect(0, 0), before0);
    EXPECT_EQ(PaneRect(0, 1), before1);
}

TEST_F(PageSplitterTest, GridStyleKeepsTheMinimumAfterADrag)
{
    Make(2, 1, false, 3, 400, 600);
    splitter->SetRowInfo(0, 300, 100);
    // SetRowInfo only stores the ideal height of 300 and the minimum of 100; the layout has to be
    // computed again before they show.
    splitter->RecalcLayout();
    ASSERT_EQ(splitter->GetCurrentSize(false, 0), 300);
    DragRowBar(40);
    // The bar was dropped at 40, below the minimum of 100, so the row stops at 100. The row count
    // shows that a row dragged too small is not removed.
    EXPECT_EQ(splitter->GetCurrentSize(false, 0), 100);
    EXPECT_EQ(splitter->GetRowCount(), 2);
    // The ratio is the page style's only.
    EXPECT_FLOAT_EQ(splitter->GetSplitRatio(), 0.5f);
}

TEST_F(PageSplitterTest, ZoomOnTwoRowsHidesTheOtherRowAndRestoresIt)
{
    Make(2, 1, false, 5, 600, 401);
    splitter->LayoutCells(FALSE);
    CWnd* pTop = splitter->GetPane(0, 0);
    CWnd* pBottom = splitter->GetPane(1, 0);
    const CRect topBefore = PaneRect(0, 0);
    const CRect bottomBefore = PaneRect(1, 0);
    EXPECT_TRUE(splitter->IsPaneId(-1) == FALSE);

    splitter->ToggleZoom(pTop, kUnitZoomCommand);
    EXPECT_EQ(splitter->GetHiddenRow(), 1);
    // A pane id is 0xE900 + row x 16 + column. The hidden row is parked at row 2, one past the two
    // real rows, so its id cannot clash with a visible cell.
    EXPECT_EQ(::GetDlgCtrlID(pBottom->m_hWnd), 0xE900 + 2 * 16 + 0);
    EXPECT_FALSE(Shown(pBottom));
    EXPECT_EQ(splitter->GetRowCount(), 1);
    // With one row left there is no bar, so the pane covers the full 600 x 401.
    EXPECT_EQ(PaneRect(0, 0), CRect(0, 0, 600, 401));
    EXPECT_TRUE(splitter->IsHiddenIndex(1));

    splitter->ToggleZoom(pTop, kUnitZoomCommand);
    EXPECT_EQ(splitter->GetHiddenRow(), -1);
    EXPECT_EQ(splitter->GetRowCount(), 2);
    // The same pointers come back, so zooming hides panes and renumbers them but does not destroy
    // or create any.
    EXPECT_EQ(splitter->GetPane(0, 0), pTop);
    EXPECT_EQ(splitter->GetPane(1, 0), pBottom);
    EXPECT_TRUE(Shown(pBottom));
    EXPECT_EQ(PaneRect(0, 0), topBefore);
    EXPECT_EQ(PaneRect(1, 0), bottomBefore);
    EXPECT_TRUE(splitter->GetRememberedRect().IsRectEmpty());

    // Keeping the second row: the first hides, the second takes the first place's id.
    splitter->ToggleZoom(pBottom, kUnitZoomCommand);
    EXPECT_EQ(splitter->GetHiddenRow(), 0);
    EXPECT_EQ(splitter->GetPane(0, 0), pBottom);
    EXPECT_EQ(::GetDlgCtrlID(pTop->m_hWnd), 0xE900 + 2 * 16);
    splitter->ToggleZoom(pBottom, kUnitZoomCommand);
    EXPECT_EQ(splitter->GetPane(0, 0), pTop);
    EXPECT_EQ(splitter->GetPane(1, 0), pBottom);
}

TEST_F(PageSplitterTest, HidingRefusesIndicesOutsideTheGrid)
{
    Make(1, 2, true, 5, 600, 300);
    splitter->LayoutCells(FALSE);
    CWnd* pLeft = splitter->GetPane(0, 0);
    CWnd* pRight = splitter->GetPane(0, 1);
    // 2 is the first index past the end, 5 lies further out and -1 is the value that means
    // "nothing hidden". A refused call must leave the remembered rectangle empty too.
    for (int index : {5, 2, -1}) {
        splitter->HideColumn(index);
        EXPECT_EQ(splitter->GetHiddenColumn(), -1) << index;
        EXPECT_EQ(splitter->GetColumnCount(), 2) << index;
        EXPECT_TRUE(splitter->GetRememberedRect().IsRectEmpty()) << index;
    }
    splitter->HideRow(0);  // one row only
    EXPECT_EQ(splitter->GetRowCount(), 1);
    EXPECT_EQ(splitter->GetPaneChecked(0, 2), nullptr);
    EXPECT_EQ(splitter->GetPaneChecked(-1, 0), nullptr);
    // Column 0 hidden: the right pane moves into its place; a second hide does nothing.
    splitter->ToggleHidden(0);
    EXPECT_EQ(splitter->GetPane(0, 0), pRight);
    // The hidden column is parked at column 2 of row 0, so the id is 0xE900 + 0 x 16 + 2.
    EXPECT_EQ(::GetDlgCtrlID(pLeft->m_hWnd), 0xE900 + 2);
    splitter->HideColumn(0);
    EXPECT_EQ(splitter->GetColumnCount(), 1);
    splitter->ToggleHidden(1);  // not the hidden one
    EXPECT_EQ(splitter->GetHiddenColumn(), 0);
    splitter->ToggleHidden(0);
    EXPECT_EQ(splitter->GetPane(0, 0), pLeft);
    EXPECT_EQ(splitter->GetPane(0, 1), pRight);
}

TEST_F(PageSplitterTest, OneAnswerReachesEveryPaneOnceInRowOrder)
{
    Make(2, 2, false, 3, 600, 400);
    // The vector is global and outlives each test, so old entries have to go before the count
    // starts.
    g_answerOrder.clear();
    int answer = 0;
    SendInProcess(splitter->m_hWnd, CommDataMessage(), 7, reinterpret_cast<LPARAM>(&answer));
    const std::vector<HWND> expected = {splitter->GetPane(0, 0)->m_hWnd, splitter->GetPane(0, 1)->m_hWnd,
                                        splitter->GetPane(1, 0)->m_hWnd, splitter->GetPane(1, 1)->m_hWnd};
    // The message is sent, not posted, so the panes have answered by now. Comparing whole vectors
    // checks order, missing panes and duplicates at once.
    EXPECT_EQ(g_answerOrder, expected);
    g_answerOrder.clear();
    SendInProcess(splitter->m_hWnd, CommDataMessage(), 7, 0);
    EXPECT_TRUE(g_answerOrder.empty());
    // An address nobody of this process entered is not passed on.
    splitter->SendMessage(CommDataMessage(), 7, reinterpret_cast<LPARAM>(&answer));
    EXPECT_TRUE(g_answerOrder.empty());
}

TEST_F(PageSplitterTest, FixedSizesOfUnitsAndTheirClearing)
{
    Make(1, 2, true, 5, 1000, 300, RUNTIME_CLASS(CZqSplitViewBase));
    splitter->LayoutCells(FALSE);
    // The cast is unchecked and relies on Make having been given CZqSplitViewBase as the pane
    // class.
    auto* pRight = static_cast<CZqSplitViewBase*>(splitter->GetPane(0, 1));
    int size = 180;
    EXPECT_EQ(splitter->FixCellSize(pRight, &size, kFixedWidthFlag, TRUE), 1);
    pRight->SetFlag(kUnitWidthLocked, FALSE);
    EXPECT_EQ(splitter->IsCellFixedWidth(0, 1), 1);
    EXPECT_EQ(splitter->IsCellFixedWidth(0, 0), 0);
    EXPECT_EQ(splitter->IsCellFixedWidth(3, 3), 0);
    EXPECT_EQ(splitter->IsCellFixedHeight(0, 1), 0);
    splitter->MoveWindow(0, 0, 700, 300);
    EXPECT_EQ(splitter->GetCurrentSize(true, 1), 180);
    // Column 1 holds its 180, so column 0 takes all of the change in width: 700 - 180 = 520.
    EXPECT_EQ(splitter->GetCurrentSize(true, 0), 520);
    // A height fix means nothing in a column split; a pane that is no cell is refused.
    size = 50;
    EXPECT_EQ(splitter->FixCellSize(pRight, &size, kFixedHeightFlag, FALSE), 1);
    EXPECT_EQ(splitter->GetRowCount(), 1);
    EXPECT_EQ(splitter->FixCellSize(&owner, &size, kFixedWidthFlag, TRUE), 0);
    EXPECT_EQ(splitter->FixCellSize(nullptr, &size, kFixedWidthFlag, TRUE), 0);
    // Size 0 takes the current width and reports the sum of the fixed sizes.
    size = 0;
    auto* pLeft = splitter->GetPane(0, 0);
    EXPECT_EQ(splitter->FixCellSize(pLeft, &size, kFixedWidthFlag, TRUE), 1);
    // The pointer is used both ways: 0 goes in, column 0 is fixed at its current 520, and the sum
    // with column 1 comes out as 700.
    EXPECT_EQ(size, 520 + 180);
    splitter->ClearFixedSizes();
    int cur = 0;
    int min = 0;
    splitter->GetColumnInfo(0, cur, min);
    EXPECT_EQ(min, 0);
    splitter->GetColumnInfo(1, cur, min);
    EXPECT_EQ(min, 0);
    // The unit menu's lock road: unlocking clears the cell.
    splitter->SetMinSize(true, 1, 180);
    splitter->SetUnitLock(pRight, nullptr, FALSE, TRUE);
    splitter->GetColumnInfo(1, cur, min);
    EXPECT_EQ(min, 0);
}

}  // namespace
