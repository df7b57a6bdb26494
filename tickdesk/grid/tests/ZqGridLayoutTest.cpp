// Layout, hit tests, scroll state through a table window's bars, paged mode and the scroll
// messages of the grid, on real windows under the virtual display.
#include <gtest/gtest.h>
#include <random>
#include "GridLayoutFixtures.h"
#include "GridTestFolder.h"
#include "platform/classlib/Font.h"
#include "tickdesk/grid/GridOwnerLookup.h"

namespace {

// An id of its own, so that the grids here leave the process-wide id count alone.
constexpr UINT kTestGridId = 7001;

using ZqGridLayoutTest = GridTestFolder;

// 1 fixed row of 20 px over 200 px of data rows of 20 px, split into two sections of 200 px.
struct TwoSectionGrid {
    explicit TwoSectionGrid(int rows = 21) : grid(rows, 3, 1, 1)
    {
        grid.SetAutoDelete(false);
        grid.SetPagedMode(TRUE);
        grid.SetSectionCount(2);
        grid.Create(RECT{0, 0, 400, 220}, &host.wnd, kTestGridId);
        grid.Uniform(20, 50);
        grid.SetDefaultRowHeightForTest(20);
    }
    GridHost host;
    ProbeGrid grid;
};

TEST_F(ZqGridLayoutTest, TwoSectionsPageFortyFiveRowsInTwenties)
{
    TwoSectionGrid fixture;
    ProbeGrid& grid = fixture.grid;
    ASSERT_TRUE(grid.RecalcSectionRows(46, -1, 0));  // rows 1-45 and the heading
    EXPECT_EQ(grid.GetRowsPerSection(), 10);
    ASSERT_EQ(grid.GetPageCount(), 3);
    const std::vector<GridPageRange> expected = {{1, 20}, {21, 40}, {41, 45}};
    ASSERT_EQ(grid.GetPageRanges().size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(grid.GetPageRanges()[k].first, expected[k].first) << k;
        EXPECT_EQ(grid.GetPageRanges()[k].last, expected[k].last) << k;
    }
    // One page: rows 1-10 in the left section, 11-20 continue in the right one.
    RECT range;
    grid.GetVisibleNonFixedCellRange(&range, nullptr);
    EXPECT_EQ(range.top, 1);
    EXPECT_EQ(range.bottom, 10);
    // The grid's own page bar takes its width off the two sections.
    const int width = grid.GetSectionWidth();
    EXPECT_GT(width, 150);
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(11, 1, &cell));
    EXPECT_EQ(cell.left, width + 50);
    EXPECT_EQ(cell.top, 20);
    ASSERT_TRUE(grid.GetCellRect(20, 1, &cell));
    EXPECT_EQ(cell.top, 20 + 9 * 20);

    // The third line of the right section is row 13, column 1.
    const GridCellId hit = grid.GetCellFromPoint(width + 120, 20 + 2 * 20 + 5, FALSE);
    EXPECT_EQ(hit.row, 13);
    EXPECT_EQ(hit.col, 1);
    const GridCellId left = grid.GetCellFromPoint(120, 20 + 2 * 20 + 5, FALSE);
    EXPECT_EQ(left.row, 3);
    EXPECT_EQ(left.col, 2);
    // The heading is hit only when fixed cells are allowed.
    EXPECT_EQ(grid.GetCellFromPoint(10, 5, FALSE).row, -1);
    EXPECT_EQ(grid.GetCellFromPoint(10, 5, TRUE).row, 0);

    // The last page holds 5 rows: the right section's lines are past them.
    grid.SetRowCount(6);
    grid.Uniform(20, 50);
    const GridCellId past = grid.GetCellFromPoint(width + 120, 20 + 5, FALSE);
    EXPECT_EQ(past.row, -1);
    EXPECT_EQ(past.col, -1);
}

TEST_F(ZqGridLayoutTest, AppendedRowsAllGetPages)
{
    TwoSectionGrid fixture;
    ProbeGrid& grid = fixture.grid;
    ASSERT_TRUE(grid.RecalcSectionRows(46, -1, 0));
    EXPECT_FALSE(grid.AppendRowsToPages(3));  // fits on the last page
    EXPECT_EQ(grid.GetPageRanges().back().last, 48);
    EXPECT_TRUE(grid.AppendRowsToPages(37));  // rows 49-85: 41-60, 61-80, 81-85
    const std::vector<GridPageRange> expected = {{1, 20}, {21, 40}, {41, 60}, {61, 80}, {81, 85}};
    ASSERT_EQ(grid.GetPageRanges().size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(grid.GetPageRanges()[k].first, expected[k].first) << k;
        EXPECT_EQ(grid.GetPageRanges()[k].last, expected[k].last) << k;
    }
    EXPECT_EQ(grid.GetPageCount(), 5);
}

TEST_F(ZqGridLayoutTest, PageKeysWrapAndTheFirstPageRebuilds)
{
    TwoSectionGrid fixture;
    ProbeGrid& grid = fixture.grid;
    ASSERT_TRUE(grid.RecalcSectionRows(46, -1, 0));
    EXPECT_TRUE(grid.OnPageKey(VK_PRIOR, 0));  // from the first page to the last
    EXPECT_EQ(grid.GetCurrentPage(), 2);
    EXPECT_EQ(::GetScrollPos(grid.m_hWnd, SB_VERT), 3);  // the last page sits at page + 1
    ASSERT_FALSE(grid.pageChanges.empty());
    EXPECT_EQ(grid.pageChanges.back().first, 41);

    // Rows twice as high: the rebuild on returning to the first page cuts pages of 10.
    grid.SetDefaultRowHeightForTest(40);
    EXPECT_TRUE(grid.OnPageKey(VK_NEXT, 0));  // from the last page to the first
    EXPECT_EQ(grid.GetCurrentPage(), 0);
    EXPECT_EQ(grid.GetPageCount(), 5);
    EXPECT_EQ(grid.GetPageRanges()[0].last, 10);
    EXPECT_EQ(grid.pageChanges.back().first, 1);
    EXPECT_TRUE(grid.OnPageKey(VK_END, 0));
    EXPECT_EQ(grid.GetCurrentPage(), 4);
    EXPECT_TRUE(grid.OnPageKey(VK_HOME, 0));
    EXPECT_EQ(grid.GetCurrentPage(), 0);
    EXPECT_FALSE(grid.OnPageKey('A', 0));
}

TEST_F(ZqGridLayoutTest, TheBarStepsThroughPagesButNotPastThem)
{
    TwoSectionGrid fixture;
    ProbeGrid& grid = fixture.grid;
    ASSERT_TRUE(grid.RecalcSectionRows(46, -1, 0));
    const size_t changes = grid.pageChanges.size();
    grid.SendMessage(WM_VSCROLL, SB_PAGEUP, 0);  // on the first page: nothing
    EXPECT_EQ(grid.GetCurrentPage(), 0);
    EXPECT_EQ(grid.pageChanges.size(), changes);
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(grid.GetCurrentPage(), 1);
    grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(grid.GetCurrentPage(), 2);
    const size_t atLast = grid.pageChanges.size();
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);  // on the last page: nothing
    EXPECT_EQ(grid.GetCurrentPage(), 2);
    EXPECT_EQ(grid.pageChanges.size(), atLast);
    grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(grid.GetCurrentPage(), 0);
}

BOOL g_layoutPermitted = TRUE;
BOOL PermitLayout(CWnd*)
{
    return g_layoutPermitted;
}

TEST_F(ZqGridLayoutTest, AResizeRebuildsThePagesWhenTheFrameAllowsAndThePageKeyTimerCatchesUp)
{
    TwoSectionGrid fixture;
    ProbeGrid& grid = fixture.grid;
    ASSERT_TRUE(grid.RecalcSectionRows(46, -1, 0));
    SetGridLayoutPermitHandler(PermitLayout);
    g_layoutPermitted = TRUE;
    const int requests = grid.visibleRowRequests;
    // 100 px of data: 5 rows a section, 10 a page.
    grid.SetWindowPos(nullptr, 0, 0, 400, 120, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(grid.GetPageCount(), 5);
    EXPECT_EQ(grid.visibleRowRequests, requests + 1);

    // A frame that is not active: the resize waits.
    g_layoutPermitted = FALSE;
    grid.SetWindowPos(nullptr, 0, 0, 400, 220, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(grid.GetPageCount(), 5);
    g_layoutPermitted = TRUE;
    // The refresh after a page key lays the grid out again.
    EXPECT_TRUE(grid.OnPageKey(VK_NEXT, 0));
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (grid.GetPageCount() == 5 && ::GetTickCount() - start < 2000) {
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::Sleep(10);
    }
    EXPECT_EQ(grid.GetPageCount(), 3);
    EXPECT_EQ(grid.visibleRowRequests, requests + 1);  // the page change asked for its rows already
    SetGridLayoutPermitHandler(nullptr);
}

TEST_F(ZqGridLayoutTest, AWheelNotchIsOneUpKey)
{
    TwoSectionGrid fixture;
    ProbeGrid& grid = fixture.grid;
    MSG msg;
    while (::PeekMessageA(&msg, grid.m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    }
    EXPECT_TRUE(grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0));
    ASSERT_TRUE(::PeekMessageA(&msg, grid.m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_UP));
    EXPECT_FALSE(::PeekMessageA(&msg, grid.m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0);
    int downs = 0;
    while (::PeekMessageA(&msg, grid.m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        downs += msg.wParam == VK_DOWN ? 1 : 100;
    EXPECT_EQ(downs, 2);
    // A page a notch: up pages up.
    grid.SetWheelLines(-1);
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    ASSERT_TRUE(::PeekMessageA(&msg, grid.m_hWnd, WM_VSCROLL, WM_VSCROLL, PM_REMOVE));
    EXPECT_EQ(LOWORD(msg.wParam), SB_PAGEUP);
}

TEST_F(ZqGridLayoutTest, ExpandColumnsToFitSpreadsTheRemainderAndNeverGoesBelowZero)
{
    GridHost host;
    ProbeGrid grid(2, 3, 1, 0);
    grid.SetAutoDelete(false);
    grid.Create(RECT{0, 0, 160, 100}, &host.wnd, kTestGridId);
    grid.Uniform(20, 50);
    grid.ExpandColumnsToFit();
    EXPECT_EQ(grid.GetColumnWidth(0), 53);
    EXPECT_EQ(grid.GetColumnWidth(1), 53);
    EXPECT_EQ(grid.GetColumnWidth(2), 52);
    // 300 px too many: a 2-pixel column gives what it has and no more.
    grid.SetColumnWidth(0, 2);
    grid.SetColumnWidth(1, 200);
    grid.SetColumnWidth(2, 256);
    grid.ExpandColumnsToFit();
    EXPECT_EQ(grid.GetColumnWidth(0), 0);
    EXPECT_GT(grid.GetColumnWidth(1), 0);
}

// Outside paged mode a window that grows shows rows nobody asked for: the grid asks for the
// visible rows once it shows more of them than it ever did, and not when it shrinks back.
TEST_F(ZqGridLayoutTest, AGrowingUnpagedGridAsksForTheRowsItNowShows)
{
    GridHost host(640, 640);
    ProbeGrid grid(101, 4, 1, 0);
    grid.SetAutoDelete(false);
    grid.Create(RECT{0, 0, 400, 120}, &host.wnd, kTestGridId);
    grid.Uniform(20, 50);
    ASSERT_FALSE(grid.IsPagedMode());
    grid.SetWindowPos(nullptr, 0, 0, 400, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    const int before = grid.visibleRowRequests;
    grid.SetWindowPos(nullptr, 0, 0, 400, 520, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(grid.visibleRowRequests, before + 1) << "the rows below the old bottom stay empty";
    grid.SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    grid.SetWindowPos(nullptr, 0, 0, 400, 520, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(grid.visibleRowRequests, before + 1) << "rows shown before were asked for already";
    grid.SetWindowPos(nullptr, 0, 0, 400, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(grid.visibleRowRequests, before + 2);
    grid.DestroyWindow();
}

TEST_F(ZqGridLayoutTest, ScrollStateGoesThroughTheTableWindowsBars)
{
    GridHost host;
    CTableBaseWnd table(&host.wnd, true, true);
    ProbeGrid grid(101, 12, 1, 1);
    grid.SetAutoDelete(false);
    grid.Create(RECT{0, 0, 400, 220}, &table, kTestGridId);
    grid.Uniform(20, 50);
    grid.ResetScrollBars();
    SCROLLINFO vertical = CTableBaseWnd::Info(table.GetVerticalBar());
    EXPECT_EQ(vertical.nMax, 100 * 20 - 1);
    EXPECT_EQ(vertical.nPage, 200u);
    SCROLLINFO horizontal = CTableBaseWnd::Info(table.GetHorizontalBar());
    EXPECT_EQ(horizontal.nMax, 12 * 50 - 50 - 1);
    EXPECT_EQ(horizontal.nPage, 350u);

    // A line down from the table window's bar: one row scrolled, the focus row follows.
    grid.SetFocusCell(5, 1);
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(table.GetVerticalBar()->m_hWnd));
    EXPECT_EQ(CTableBaseWnd::Info(table.GetVerticalBar()).nPos, 20);
    EXPECT_EQ(grid.GetTopLeftNonFixedCell().row, 2);
    EXPECT_EQ(grid.GetFocusCell().row, 6);
    grid.SendMessage(WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(table.GetVerticalBar()->m_hWnd));
    EXPECT_EQ(grid.GetFocusCell().row, 5);
    // A line up that cannot scroll wraps the focus to the last row.
    grid.SendMessage(WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(table.GetVerticalBar()->m_hWnd));
    EXPECT_EQ(grid.GetFocusCell().row, 100);
    // Without the bar window the focus stays.
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(CTableBaseWnd::Info(table.GetVerticalBar()).nPos, 200);
    EXPECT_EQ(grid.GetFocusCell().row, 100);
    EXPECT_EQ(grid.visibleRowRequests, 1);

    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(CTableBaseWnd::Info(table.GetHorizontalBar()).nPos, 50);
    EXPECT_EQ(grid.GetTopLeftNonFixedCell().col, 2);
    grid.SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(grid.GetTopLeftNonFixedCell().col, 1);
    grid.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(grid.GetScrollPos32(SB_HORZ), CTableBaseWnd::Info(table.GetHorizontalBar()).nPos);
    EXPECT_GT(grid.GetScrollPos32(SB_HORZ), 0);

    // In paged mode the table window's bar gets the page range, and a new layout.
    grid.SetPagedMode(TRUE);
    grid.SetDefaultRowHeightForTest(20);
    ASSERT_TRUE(grid.RecalcSectionRows(46, -1, 0));
    vertical = CTableBaseWnd::Info(table.GetVerticalBar());
    EXPECT_EQ(grid.GetPageCount(), 5);  // one section of 10 rows a page
    EXPECT_EQ(vertical.nMax, 5);
    EXPECT_EQ(vertical.nPage, 1u);
    EXPECT_GE(table.layouts, 1);
}

TEST_F(ZqGridLayoutTest, AGridWithoutDataRowsOrSizeLaysOutEmpty)
{
    GridHost host(300, 260);
    CWnd middle;
    middle.CreateEx(0, nullptr, "middle", WS_CHILD, 0, 0, 0, 0, host.wnd.m_hWnd, NULL);
    ProbeGrid grid(1, 3, 1, 1);
    grid.SetAutoDelete(false);
    grid.Create(RECT{0, 0, 0, 0}, &middle, kTestGridId);
    // A grid not laid out yet takes its size from the farthest window above it.
    EXPECT_TRUE(grid.UpdateDataRect());
    EXPECT_EQ(grid.GetDataRect().bottom, 260);
    RECT range;
    grid.GetVisibleNonFixedCellRange(&range, nullptr);
    EXPECT_LT(range.bottom, range.top);
    EXPECT_EQ(grid.GetVisibleRowCount(), 0);
    EXPECT_EQ(grid.GetCellFromPoint(5, 50, TRUE).row, -1);
    middle.DestroyWindow();
}

TEST_F(ZqGridLayoutTest, RandomScrollMessagesAndHitsStayInsideTheGrid)
{
    std::mt19937 random(20261217);
    GridHost host;
    ProbeGrid grid(60, 15, 1, 2);
    grid.SetAutoDelete(false);
    grid.Create(RECT{0, 0, 420, 300}, &host.wnd, kTestGridId);
    grid.Uniform(18, 40);
    grid.ResetScrollBars();
    const UINT codes[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_TOP, SB_BOTTOM, SB_THUMBPOSITION};
    for (int step = 0; step < 300; ++step) {
        if (step == 150) {
            grid.SetSectionCount(3);
            grid.SetPagedMode(TRUE);
            grid.SetDefaultRowHeightForTest(18);
            grid.RecalcSectionRows(500, -1, 0);
        }
        const UINT message = random() % 2 ? WM_VSCROLL : WM_HSCROLL;
        grid.SendMessage(message, codes[random() % 7], 0);
        const GridCellId hit = grid.GetCellFromPoint(static_cast<int>(random() % 500) - 40,
                                                     static_cast<int>(random() % 380) - 40, random() % 2);
        EXPECT_TRUE(hit.row == -1 || (hit.row >= 0 && hit.row < grid.GetRowCount()));
        EXPECT_TRUE(hit.col == -1 || (hit.col >= 0 && hit.col < grid.GetColumnCount()));
        RECT range;
        grid.GetVisibleNonFixedCellRange(&range, nullptr);
        EXPECT_LE(range.bottom, grid.GetRowCount() - 1);
        EXPECT_LE(range.right, grid.GetColumnCount() - 1);
        EXPECT_GE(grid.GetCurrentPage(), 0);
    }
}

}  // namespace

namespace {

int WidthIn(int16_t fontId, const char* text)
{
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, GetPublicData()->GetFontMember(fontId)->font->m_hObject);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return size.cx;
}

TEST_F(ZqGridLayoutTest, ColumnsFitTheirVisibleTexts)
{
    GridHost host;
    ProbeGrid grid(40, 2, 1, 0);
    grid.SetAutoDelete(false);
    grid.Create(RECT{0, 0, 400, 220}, &host.wnd, 7002);
    grid.Uniform(20, 30);
    const char* wide = "1234567890.1234567890";
    grid.SetCellText(3, 1, wide);
    grid.SetCellText(30, 0, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");  // not visible
    grid.AutoSizeColumnsToText(FALSE);
    EXPECT_EQ(grid.GetColumnWidth(1), std::max(grid.GetDefaultColumnWidthValue(), WidthIn(2007, wide) + 4));
    EXPECT_EQ(grid.GetColumnWidth(0), grid.GetDefaultColumnWidthValue());
    // A column fitted to all its cells takes the invisible one too.
    ASSERT_TRUE(grid.AutoSizeColumn(0, FALSE));
    EXPECT_GT(grid.GetColumnWidth(0), WidthIn(2007, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    EXPECT_FALSE(grid.AutoSizeColumn(5, FALSE));
    ASSERT_TRUE(grid.AutoSizeRow(3, FALSE));
    EXPECT_GT(grid.GetRowHeight(3), 0);
}

}  // namespace
