// The grid under real mouse and key messages: selection, resizing, moving columns, the keys,
// the clipboard, the in-place edit and dragging out of the grid.
#include <gtest/gtest.h>
#include <ole2.h>
#include <cstring>
#include <string>
#include "GridInputFixtures.h"
#include "CursorClipLog.h"
#include "GridTestFolder.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/OleDataSource.h"
#include "tickdesk/grid/GridInPlaceEdit.h"

namespace {

// OLE is started after the base folder is set up and ended before it is torn down; the clipboard
// and drag tests need it on this thread.
class ZqGridInputTest : public GridTestFolder {
protected:
    void SetUp() override
    {
        GridTestFolder::SetUp();
        ::OleInitialize(nullptr);
        CursorClipLog::Install();
    }
    void TearDown() override
    {
        ::OleUninitialize();
        GridTestFolder::TearDown();
    }
};

// Every bit of state must be set in every column, the fixed column 0 included. One cell lacking
// one bit fails the row.
bool RowHasState(CZqGridCtrl& grid, int row, uint32_t state)
{
    for (int col = 0; col < grid.GetColumnCount(); ++col)
        if ((grid.GetItemState(row, col) & state) != state)
            return false;
    return true;
}

// Returns a copy, so the text stays valid after the grid changes the cell.
std::string Text(CZqGridCtrl& grid, int row, int col)
{
    return static_cast<LPCSTR>(grid.GetItemText(row, col));
}

// Returns void because the ASSERT macros need it; a failure leaves only this helper and the
// calling test runs on. The size leaves out the closing zero, so without terminate the block is
// requested with the text's bytes alone. The clipboard owns the block afterwards.
void PutClipboardText(const char* text, size_t size, bool terminate)
{
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size + (terminate ? 1 : 0));
    char* p = static_cast<char*>(::GlobalLock(block));
    std::memcpy(p, text, size);
    if (terminate)
        p[size] = '\0';
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
}

// The grid confined the pointer at some point and has let it go since.
::testing::AssertionResult ConfinedAndReleased()
{
    // The empty rectangle is tested first: a pointer that was never confined would also count as
    // not confined now, and the check would pass without the grid having done anything.
    const RECT last = CursorClipLog::LastConfine();
    if (::IsRectEmpty(&last))
        return ::testing::AssertionFailure() << "the pointer was never confined";
    if (CursorClipLog::Confined())
        return ::testing::AssertionFailure() << "the pointer is still confined to " << last.left << "," << last.top
                                             << "-" << last.right << "," << last.bottom;
    return ::testing::AssertionSuccess();
}

// --- the mouse ---

TEST_F(ZqGridInputTest, ClicksMoveTheFocusAndTheSelection)
{
    InputGridFixture f;
    InputGrid& grid = *f.grid;

    f.Click(5, 2);
    EXPECT_EQ(grid.GetFocusCell(), (GridCellId{5, 2}));
    EXPECT_TRUE(RowHasState(grid, 5, kCellSelected | kCellHighlighted));
    // The owner's commands are read only after the queue has been pumped, as they may still be
    // waiting in it.
    PumpPosted();
    ASSERT_FALSE(f.owner.commands.empty());
    EXPECT_EQ(f.owner.commands.back().first, kInputGridId);
    EXPECT_EQ(f.owner.commands.back().second, reinterpret_cast<LPARAM>(grid.m_hWnd));

    // Shift extends from the focus cell over whole rows.
    f.Click(9, 3, MK_SHIFT);
    GridCellRange range = grid.GetSelectedCellRange();
    EXPECT_EQ(range.minRow, 5);
    EXPECT_EQ(range.maxRow, 9);
    // Neither click touched column 4, so this cell shows that the rows between are taken whole.
    EXPECT_TRUE(grid.IsCellSelected(7, 4));
    EXPECT_EQ(grid.GetFocusCell(), (GridCellId{9, 3}));

    // Ctrl keeps what was selected and adds the clicked row.
    f.Click(5, 2);
    f.Click(12, 3, MK_CONTROL);
    EXPECT_TRUE(grid.IsCellSelected(5, 2));
    EXPECT_TRUE(grid.IsCellSelected(12, 3));
    // Row 8 was in the earlier range of 5 to 9. The plain click on row 5 dropped it, and the Ctrl
    // click must not fill the rows between 5 and 12.
    EXPECT_FALSE(grid.IsCellSelected(8, 2));

    // Without Ctrl the earlier selection goes.
    f.Click(14, 2);
    EXPECT_FALSE(grid.IsCellSelected(5, 2));
    EXPECT_TRUE(grid.IsCellSelected(14, 2));

    // A right click selects the clicked row only.
    f.Click(5, 2);
    f.Click(9, 3, MK_SHIFT);
    // Row 8 lies inside the selected range of 5 to 9, so this also covers a right click on a row
    // that is already selected: the range still shrinks to that row.
    const POINT point = f.CellPoint(8, 1);
    f.Send(WM_RBUTTONDOWN, MK_RBUTTON, point);
    f.Send(WM_RBUTTONUP, 0, point);
    range = grid.GetSelectedCellRange();
    EXPECT_EQ(range.minRow, 8);
    EXPECT_EQ(range.maxRow, 8);
    EXPECT_EQ(grid.GetFocusCell().row, 8);
    EXPECT_FALSE(grid.IsCellSelected(5, 2));
}

TEST_F(ZqGridInputTest, DialogCodeFollowsTheTabStyleAndCtrl)
{
    InputGridFixture f;
    struct Case {
        bool wantsTab;
        bool control;
        LRESULT code;
    };
    // The codes are sums of the DLGC flags: 128 for characters, 2 for Tab and 1 for the arrows
    // make 131, and 129 is the same without Tab. Ctrl held down takes Tab away even when the style
    // asks for it.
    for (const Case& c : {Case{true, false, 131}, Case{true, true, 129}, Case{false, false, 129}}) {
        // The flag is cleared first, so each case sets it itself whatever style the fixture starts
        // with.
        const uint32_t style = f.grid->GetGridStyle() & ~kGridWantsTab;
        f.grid->SetGridStyle(c.wantsTab ? style | kGridWantsTab : style);
        SetModifierKeys(false, c.control);
        EXPECT_EQ(f.grid->SendMessage(WM_GETDLGCODE, 0, 0), c.code) << c.wantsTab << c.control;
    }
}

TEST_F(ZqGridInputTest, RowsAndTheHeadingResizeWithinTheProfileBounds)
{
    struct Case {
        int row;       // 0 the heading, else a data row
        int dropAt;    // pixels below the row's top
        int height;    // what the row gets
        const char* key;
        const char* written;
    };
    // Rows start at 30 pixels and are held between 20 and 200, so a drop at 5 gives 20 and one at
    // 400 gives 200. Data rows are written as they are, the heading 4 less than its height: 40 is
    // written as 36, and 20 as 16.
    const Case cases[] = {
        {3, 5, 20, "表格行高度", "20"},
        {3, 44, 44, "表格行高度", "44"},
        {3, 400, 200, "表格行高度", "200"},  // no more than the grid reads back
        {0, 40, 40, "表格头高度", "36"},
        {0, 10, 20, "表格头高度", "16"},
    };
    for (const Case& c : cases) {
        InputGridFixture f(31, 6, kGridRowResize, 30);
        InputGrid& grid = *f.grid;
        const RECT rect = f.CellRect(c.row, 0);
        // ConfinedAndReleased looks at the last confinement, which has to come from this case's
        // drag and not from an earlier one.
        CursorClipLog::Install();
        // The drag takes hold of the row's bottom border but the drop is measured from its top, so
        // within the bounds the new height equals dropAt.
        f.Drag(POINT{10, rect.bottom}, POINT{10, rect.top + c.dropAt});
        EXPECT_EQ(grid.GetRowHeight(c.row), c.height) << c.row << " " << c.dropAt;
        // Row 17 is never dragged. It follows a drag of row 3 and stays at 30 when the heading is
        // dragged.
        EXPECT_EQ(grid.GetRowHeight(17), c.row != 0 ? c.height : 30);  // every data row alike
        EXPECT_EQ(ReadValue(ProfilePath(), "system", c.key), c.written);
        EXPECT_EQ(grid.GetMouseMode(), kMouseNone);
        EXPECT_TRUE(ConfinedAndReleased()) << c.row << " " << c.dropAt;
    }
    // A grid made after the heading was set to 40 has a 40-pixel heading.
    {
        // The scope destroys this grid before the next one is made, so the height has to outlive
        // the grid it was set on.
        InputGridFixture f(31, 6, kGridRowResize, 30);
        const RECT rect = f.CellRect(0, 0);
        f.Drag(POINT{10, rect.bottom}, POINT{10, rect.top + 40});
    }
    // The last case above left 16 in the profile, so a heading of 40 can only come from the drag
    // just made.
    InputGridFixture again;
    EXPECT_EQ(again.grid->GetHeaderHeightValue(), 40);
}

TEST_F(ZqGridInputTest, ColumnBordersResizeAndAutoSize)
{
    InputGridFixture f;
    InputGrid& grid = *f.grid;
    const RECT rect = f.CellRect(0, 2);
    // The border is taken one pixel past the column's right edge. The column is 80 wide, so a drag
    // of 30 gives 110.
    const POINT border = {rect.right + 1, 10};
    f.Drag(border, POINT{border.x + 30, 10});
    EXPECT_EQ(grid.GetColumnWidth(2), 110);

    // A double click on the border sizes the column to its widest text.
    grid.SetCellText(7, 3, "a much longer text than the others");
    const RECT third = f.CellRect(0, 3);
    const POINT edge = {third.right + 1, 10};
    // The messages follow the order Windows uses for a double click: move, down, up, then the
    // double click in place of a second down.
    f.Send(WM_MOUSEMOVE, 0, edge);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, edge);
    f.Send(WM_LBUTTONUP, 0, edge);
    f.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, edge);
    HDC dc = ::CreateCompatibleDC(NULL);
    CDC measure;
    measure.Attach(dc);
    const int widest = grid.GetCellExtent(7, 3, &measure).cx;
    // Detached before the handle is deleted, so that measure no longer holds it when it goes out
    // of scope.
    measure.Detach();
    ::DeleteDC(dc);
    // The text must need more than the 80 pixels a column starts with, or the next check could
    // pass with no resizing at all.
    EXPECT_GT(widest, 80);
    EXPECT_EQ(grid.GetColumnWidth(3), widest);
}

TEST_F(ZqGridInputTest, MoveColumnRefusesTheNeighbourAndTheSortColumnFollows)
{
    InputGridFixture f;
    InputGrid& grid = *f.grid;
    // The second argument names the column to insert before. Column 2 already stands before column
    // 3, so there is nothing to move and the call returns false.
    EXPECT_FALSE(grid.MoveColumn(2, 3));
    EXPECT_EQ(Text(grid, 4, 2), "r4c2");
    EXPECT_FALSE(grid.MoveColumn(0, 3));  // the fixed column stays

    grid.SetSortColumn(2);
    // Taking column 2 out shifts 3 and 4 one place left, so inserting before the old column 5
    // lands it at 4, and the sort column goes with it from 2 to 4.
    EXPECT_TRUE(grid.MoveColumn(2, 5));
    EXPECT_EQ(Text(grid, 4, 4), "r4c2");
    EXPECT_EQ(Text(grid, 4, 2), "r4c3");
    EXPECT_EQ(grid.GetSortColumn(), 4);

    // Another sort column keeps naming its own column.
    grid.SetSortColumn(1);
    // Moving left lands on the target index itself. Column 1 is pushed to 2, and the sort column
    // has to follow it there to go on naming the same data.
    EXPECT_TRUE(grid.MoveColumn(5, 1));
    EXPECT_EQ(Text(grid, 4, 1), "r4c5");
    EXPECT_EQ(grid.GetSortColumn(), 2);
    EXPECT_EQ(Text(grid, 4, grid.GetSortColumn()), "r4c1");
}

TEST_F(ZqGridInputTest, HeadingsDroppedByTheMouseMoveOrStay)
{
    struct Case {
        int target;       // the heading dropped on
        double at;        // where across it, 0 left, 1 right
        const char* col4; // what column 4 then holds in row 4
    };
    // The left part of heading 3 means before column 3, where column 2 already is, so nothing
    // moves. Halfway across heading 5 still means before it: column 2 lands at 4, where a drop
    // after heading 5 would have left r4c5.
    for (const Case& c : {Case{3, 0.3, "r4c4"}, Case{5, 0.5, "r4c2"}}) {
        InputGridFixture f;
        InputGrid& grid = *f.grid;
        const RECT target = f.CellRect(0, c.target);
        const POINT drop = {target.left + static_cast<LONG>((target.right - target.left) * c.at), 10};
        // The move and the release are queued before the press is sent, because the press runs its
        // own message loop until the button comes up. Sent first, it would find no release to end
        // on.
        f.Post(WM_MOUSEMOVE, MK_LBUTTON, drop);
        f.Post(WM_LBUTTONUP, 0, drop);
        f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.CellPoint(0, 2));
        PumpPosted();
        EXPECT_EQ(Text(grid, 4, 4), c.col4) << c.target;
        EXPECT_EQ(grid.GetMouseMode(), kMouseNone);
        // The loop has to give the mouse capture back, or later mouse input would go on reaching
        // the grid.
        EXPECT_EQ(::GetCapture(), HWND{NULL});
    }
}

// --- the keys ---

TEST_F(ZqGridInputTest, KeysMoveTheFocusAsTheTableSays)
{
    struct Case {
        const char* name;
        GridCellId from;
        UINT key;
        GridCellId to;
    };
    // Row 0 is the heading, so the data rows are 1 to 30. The page keys wrap round at either end,
    // while Up and Down stop there.
    const Case cases[] = {
        {"PageDown wraps from the last row", {30, 2}, VK_NEXT, {1, 2}},
        {"PageUp wraps from the first row", {1, 2}, VK_PRIOR, {30, 2}},
        {"Up on the first row stays", {1, 2}, VK_UP, {1, 2}},
        {"Down moves one row", {4, 2}, VK_DOWN, {5, 2}},
        {"Down stops on the last row", {30, 2}, VK_DOWN, {30, 2}},
        {"End goes to the last row", {3, 3}, VK_END, {30, 3}},
        {"Home goes to the first row", {20, 3}, VK_HOME, {1, 3}},
        {"Tab goes to the first column", {6, 4}, VK_TAB, {6, 1}},
    };
    for (const Case& c : cases) {
        InputGridFixture f;
        f.grid->SetFocusCell(c.from.row, c.from.col);
        f.Key(c.key);
        EXPECT_EQ(f.grid->GetFocusCell(), c.to) << c.name;
        // Where the key moves nothing, the focus was put there by SetFocusCell and not by the key,
        // so the highlight isn't checked.
        if (!(c.to == c.from)) {
            EXPECT_TRUE(RowHasState(*f.grid, c.to.row, kCellHighlighted)) << c.name;
        }
    }
}

TEST_F(ZqGridInputTest, UpOnThePagesFirstRowShowsTheRowBefore)
{
    InputGridFixture f(21, 6, 0, 20);
    InputGrid& grid = *f.grid;
    grid.SetPagedMode(TRUE);
    ASSERT_TRUE(grid.RecalcSectionRows(61, -1, 0));
    ASSERT_GE(grid.GetPageCount(), 3);
    // A copy, since the Up key shifts the grid's own ranges and the checks compare the two.
    const std::vector<GridPageRange> before = grid.GetPageRanges();
    grid.OnPageKey(VK_NEXT, 0);
    ASSERT_EQ(grid.GetCurrentPage(), 1);
    // Row 1 counts within the page shown, while GetFocusDataRow counts through the whole data.
    grid.SetFocusCell(1, 2);
    const int firstOfPage = before[1].first;
    const int requests = grid.visibleRowRequests;
    f.Key(VK_UP);
    EXPECT_GT(grid.visibleRowRequests, requests);
    ASSERT_GE(grid.GetPageRanges().size(), 2u);
    // The page slides back by one row instead of turning. With 20 rows to a page the second page
    // goes from 21-40 to 20-39, and the focus goes from data row 21 to 20.
    EXPECT_EQ(grid.GetPageRanges()[1].first, before[1].first - 1);
    EXPECT_EQ(grid.GetPageRanges()[1].last, before[1].last - 1);
    EXPECT_EQ(grid.GetFocusDataRow(), firstOfPage - 1);
    EXPECT_EQ(grid.GetPageRanges().back().last, 60);  // the last row still has a page
}

TEST_F(ZqGridInputTest, DownOnThePagesLastRowShowsTheRowAfter)
{
    InputGridFixture f(21, 6, 0, 20);
    InputGrid& grid = *f.grid;
    grid.SetPagedMode(TRUE);
    // The count of 62 includes the heading, so there are 61 data rows: three full pages of 20 and
    // a fourth that holds row 61 alone.
    ASSERT_TRUE(grid.RecalcSectionRows(62, -1, 0));
    const std::vector<GridPageRange> pages = grid.GetPageRanges();
    ASSERT_EQ(4u, pages.size());
    ASSERT_EQ(41, pages[2].first);
    ASSERT_EQ(60, pages[2].last);
    ASSERT_EQ(61, pages[3].first);
    grid.OnPageKey(VK_NEXT, 0);
    grid.OnPageKey(VK_NEXT, 0);
    ASSERT_EQ(grid.GetCurrentPage(), 2);
    // Row 20 is the last on the page, and on the third page that is data row 40 + 20 = 60. Down
    // then has to reach row 61, which belongs to the next page.
    grid.SetFocusCell(20, 2);
    ASSERT_EQ(grid.GetFocusDataRow(), 60);
    f.Key(VK_DOWN);
    EXPECT_EQ(grid.GetFocusDataRow(), 61);
}

TEST_F(ZqGridInputTest, EscTabDeleteAndSelectAll)
{
    InputGridFixture f(31, 6, kGridEditable);
    InputGrid& grid = *f.grid;
    grid.SetFocusCell(5, 2);

    f.Key(VK_ESCAPE);
    PumpPosted();
    bool returned = false;
    // Other commands may have reached the owner as well, so the list is searched instead of
    // reading its last entry.
    for (const auto& [id, from] : f.owner.commands)
        returned = returned || id == kReturnCommand;
    EXPECT_TRUE(returned);

    struct TabCase {
        MarketType market;
        const char* before;
        const char* after;
    };
    // Tab switches between the two views in both directions for market 0x1101 and leaves the mode
    // alone for 0x2101.
    for (const TabCase& c : {TabCase{0x1101, "股票", "财务"}, TabCase{0x1101, "财务", "股票"},
                             TabCase{0x2101, "股票", "股票"}}) {
        grid.market = c.market;
        grid.displayMode = c.before;
        f.Key(VK_TAB);
        EXPECT_EQ(std::string(grid.displayMode), c.after) << std::hex << c.market;
    }

    grid.SetFocusCell(5, 2);
    // Cleared first, so that finding the flag afterwards shows that Delete set it.
    grid.SetGridStyle(grid.GetGridStyle() & ~kGridModified);
    f.Key(VK_DELETE);
    EXPECT_EQ(Text(grid, 5, 2), "");
    EXPECT_NE(grid.GetGridStyle() & kGridModified, 0u);
    grid.SetItemState(6, 2, kCellReadOnly);
    grid.SetFocusCell(6, 2);
    f.Key(VK_DELETE);
    EXPECT_EQ(Text(grid, 6, 2), "r6c2");

    SetModifierKeys(false, true);
    f.Key('A');
    SetModifierKeys(false, false);
    // 30 data rows times 5 columns is 150: the heading row and the fixed column 0 are left out.
    EXPECT_EQ(grid.GetSelectedCount(), 30 * 5);
    const GridCellRange all = grid.GetSelectedCellRange();
    EXPECT_EQ(all.minRow, 1);
    EXPECT_EQ(all.minCol, 1);
    EXPECT_EQ(all.maxRow, 30);
    EXPECT_EQ(all.maxCol, 5);
}

// --- the clipboard ---

TEST_F(ZqGridInputTest, CopyPutsTheStockKeyWithAZeroAfterIt)
{
    InputGridFixture f;
    f.Click(5, 2);
    SetModifierKeys(false, true);
    f.Key('C');
    SetModifierKeys(false, false);
    ASSERT_TRUE(::OpenClipboard(NULL));
    HANDLE block = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(block, HANDLE{NULL});
    // GlobalSize may report more than was asked for, so only a lower bound is checked.
    ASSERT_GE(::GlobalSize(block), 9u);
    const auto* bytes = static_cast<const unsigned char*>(::GlobalLock(block));
    // Two bytes of market type with the low byte first, so 0x1101 is stored as 01 11, then six
    // digits and the zero: 2 + 6 + 1 = 9 bytes.
    const unsigned char expected[9] = {0x01, 0x11, '6', '0', '0', '0', '0', '0', 0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof(expected)), 0);
    ::GlobalUnlock(block);
    ::CloseClipboard();

    // The entry reads back through its size-checked reader, and a short block is refused.
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    std::vector<BYTE> entry;
    ASSERT_TRUE(data.GetBytes(CF_TEXT, entry));
    ASSERT_GE(entry.size(), 9u);
    data.Release();
    StockKey key = {};
    ASSERT_TRUE(ReadClipboardStockKey(entry, &key));
    EXPECT_EQ(static_cast<int>(key.type), 0x1101);  // a copy: the field of the packed key may sit unaligned
    EXPECT_EQ(std::string(key.GetCode()), "600000");
    // Seven bytes hold the type and only five of the six digits, with no closing zero.
    const std::vector<BYTE> shortBlock(entry.begin(), entry.begin() + 7);
    EXPECT_FALSE(ReadClipboardStockKey(shortBlock, &key));
}

TEST_F(ZqGridInputTest, PasteFillsTheCellsFromTheFocusCell)
{
    InputGridFixture f(31, 6, kGridEditable);
    InputGrid& grid = *f.grid;
    grid.SetFocusCell(5, 2);
    // A comma moves one column right, and a line feed goes to the next row at the starting column.
    // From cell (5, 2) the 3 lands in (6, 2), and (6, 3) has no field and keeps its text.
    PutClipboardText("1,2\n3", 5, true);
    SetModifierKeys(false, true);
    f.Key('V');
    SetModifierKeys(false, false);
    EXPECT_EQ(Text(grid, 5, 2), "1");
    EXPECT_EQ(Text(grid, 5, 3), "2");
    EXPECT_EQ(Text(grid, 6, 2), "3");
    EXPECT_EQ(Text(grid, 6, 3), "r6c3");
    EXPECT_NE(grid.GetGridStyle() & kGridModified, 0u);

    // Fields past the grid's edge are dropped; a block without a zero is read to its size.
    grid.SetFocusCell(30, 4);
    // From cell (30, 4) there is room for a and b only: c would need column 6 and d row 31. The
    // blanks around a field are trimmed.
    PutClipboardText(" a \t b ,c\nd", 11, false);
    grid.OnEditPaste();
    EXPECT_EQ(Text(grid, 30, 4), "a");
    EXPECT_EQ(Text(grid, 30, 5), "b");

    // A read-only start cell, or data that is not text, changes nothing.
    grid.SetItemState(10, 2, kCellReadOnly);
    grid.SetFocusCell(10, 2);
    PutClipboardText("x,y", 3, true);
    grid.OnEditPaste();
    EXPECT_EQ(Text(grid, 10, 2), "r10c2");
    // Column 3 can be written, yet y isn't put there: a read-only start cell refuses the whole
    // paste, not just its own field.
    EXPECT_EQ(Text(grid, 10, 3), "r10c3");
    grid.SetFocusCell(11, 2);
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    // The clipboard then holds a private format and no CF_TEXT, so the paste finds nothing to
    // read.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    ::SetClipboardData(::RegisterClipboardFormatA("grid test bytes"), block);
    ::CloseClipboard();
    grid.OnEditPaste();
    EXPECT_EQ(Text(grid, 11, 2), "r11c2");
}

TEST_F(ZqGridInputTest, EditMenuItemsFollowTheSelectionAndTheStyle)
{
    InputGridFixture f;
    InputGrid& grid = *f.grid;
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, kEditCopyCommand, "copy");
    ::AppendMenuA(menu, MF_STRING, kEditCutCommand, "cut");
    ::AppendMenuA(menu, MF_STRING, 40001, "other");
    auto grayed = [&](UINT id) { return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };

    // Nothing is selected yet, so both items are grayed.
    grid.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_TRUE(grayed(kEditCopyCommand));
    EXPECT_TRUE(grayed(kEditCutCommand));
    EXPECT_FALSE(grayed(40001));  // no handler, and the walk does not disable it

    f.Click(5, 2);
    grid.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_FALSE(grayed(kEditCopyCommand));
    // A selection is enough for Copy, but Cut also needs the editable style, which is set only
    // below.
    EXPECT_TRUE(grayed(kEditCutCommand));
    grid.SetGridStyle(grid.GetGridStyle() | kGridEditable);
    // With TRUE, items that have no handler are disabled too, so 40001 is grayed here though the
    // popup message left it enabled.
    UpdateMenuItems(&grid, menu, TRUE);
    EXPECT_FALSE(grayed(kEditCutCommand));
    EXPECT_TRUE(grayed(40001));
    ::DestroyMenu(menu);
}

// --- the in-place edit ---

TEST_F(ZqGridInputTest, TypingReplacesTheTextAndAClickKeepsIt)
{
    InputGridFixture f(31, 6, kGridEditable);
    InputGrid& grid = *f.grid;
    grid.SetCellText(5, 2, "12");
    grid.SetFocusCell(5, 2);
    // The character both opens the edit and becomes its text, in place of the cell's "12".
    grid.SendMessage(WM_CHAR, '5', 1);
    HWND edit = f.Edit();
    ASSERT_NE(edit, HWND{NULL});
    char text[32] = {};
    ::GetWindowTextA(edit, text, sizeof(text));
    EXPECT_STREQ(text, "5");
    ::SendMessageA(edit, WM_KEYUP, VK_RETURN, 0);
    // Enter is sent as a key-up message. The queue is pumped before checking that the text has
    // reached the cell and the edit is gone.
    PumpPosted();
    EXPECT_EQ(Text(grid, 5, 2), "5");
    EXPECT_EQ(f.Edit(), HWND{NULL});

    // A double click opens it on the text as it is, the caret at its end.
    grid.SetCellText(7, 2, "12");
    const POINT point = f.CellPoint(7, 2);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, point);
    f.Send(WM_LBUTTONUP, 0, point);
    f.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    edit = f.Edit();
    ASSERT_NE(edit, HWND{NULL});
    ::GetWindowTextA(edit, text, sizeof(text));
    EXPECT_STREQ(text, "12");
    // Start and end both at 2 mean no selection and a caret after the second character, so typing
    // would add to the text instead of replacing it.
    DWORD start = 0, end = 0;
    ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
    // Esc keeps the cell.
    ::SendMessageA(edit, WM_CHAR, 'z', 0);
    ::SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpPosted();
    EXPECT_EQ(Text(grid, 7, 2), "12");
}

TEST_F(ZqGridInputTest, TheEditReportsEscWidensToTheEdgeAndIgnoresAlt)
{
    // The parent is a plain recording window and not a grid, so the edit's notice can be checked
    // exactly as it is sent.
    RecordingWnd parent;
    parent.CreateEx(0, nullptr, "edit parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, NULL, NULL);
    ::SetForegroundWindow(parent.m_hWnd);
    auto* edit = new CGridInPlaceEdit(&parent, RECT{50, 10, 120, 30}, 0, kInPlaceEditId, 4, 3, "12", 1);
    ASSERT_NE(edit->m_hWnd, HWND{NULL});
    // The handle is kept apart because the edit is gone after Esc, and only its handle may be
    // tested then.
    const HWND hwnd = edit->m_hWnd;

    MSG alt = {hwnd, WM_SYSCHAR, 'a', 0};
    // TRUE means the message is consumed before dispatch. The direct send that follows skips that
    // step, so the edit's own handling must ignore it as well; bit 29 marks Alt as down.
    EXPECT_TRUE(edit->PreTranslateMessage(&alt));
    ::SendMessageA(hwnd, WM_SYSCHAR, 'a', 1 << 29);
    char text[256] = {};
    ::GetWindowTextA(hwnd, text, sizeof(text));
    EXPECT_STREQ(text, "12");

    // 200 wide letters need far more than the parent's 300 pixels, so the edit must stop at the
    // client edge. It grows to the right only: left stays at 50 and the height at 30 - 10 = 20.
    for (int i = 0; i < 200; ++i)
        ::SendMessageA(hwnd, WM_CHAR, 'W', 0);
    RECT box;
    ::GetWindowRect(hwnd, &box);
    ::MapWindowPoints(NULL, parent.m_hWnd, reinterpret_cast<POINT*>(&box), 2);
    RECT client;
    ::GetClientRect(parent.m_hWnd, &client);
    EXPECT_EQ(box.right, client.right);
    EXPECT_EQ(box.left, 50);
    EXPECT_EQ(box.bottom - box.top, 20);

    ::SendMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpPosted();
    ASSERT_EQ(parent.notices.size(), 1u);
    EXPECT_EQ(parent.notices[0].code, static_cast<int>(LVN_ENDLABELEDITA));
    EXPECT_EQ(parent.notices[0].row, 4);
    EXPECT_EQ(parent.notices[0].col, 3);
    // After Esc the notice carries the text the edit was opened with, not the letters typed since.
    // The key, 27, is VK_ESCAPE, which tells the parent how the edit ended.
    EXPECT_EQ(std::string(parent.notices[0].text), "12");
    EXPECT_EQ(parent.notices[0].key, 27);
    EXPECT_FALSE(::IsWindow(hwnd));
    parent.DestroyWindow();
}

TEST_F(ZqGridInputTest, ANavigationKeyAppliesTheTextAndEditsTheNextCell)
{
    // The text is applied and the next cell opened with or without kGridNotify; only the end-edit
    // notice depends on it.
    for (const bool notify : {true, false}) {
        // The edit closes when it loses the focus; a window another test program shows on the shared
        // desktop can take it mid-test, and then the steps are made again.
        std::unique_ptr<InputGridFixture> made;
        for (int attempt = 0; attempt < 3; ++attempt) {
            made = std::make_unique<InputGridFixture>(31, 6, kGridEditable | (notify ? kGridNotify : 0));
            made->grid->SetFocusCell(5, 2);
            made->grid->SendMessage(WM_CHAR, '7', 1);
            ASSERT_NE(made->Edit(), HWND{NULL});
            ::SendMessageA(made->Edit(), WM_KEYDOWN, VK_DOWN, 0);
            PumpPosted();
            // Tried again only if the edit is gone while another program has the foreground. If
            // the foreground is ours, a missing edit counts as a failure and the checks below
            // report it.
            if (made->Edit() != NULL || ForegroundIsOurs())
                break;
        }
        InputGridFixture& f = *made;
        InputGrid& grid = *f.grid;
        EXPECT_EQ(Text(grid, 5, 2), "7");
        bool ended = false;
        for (const auto& notice : f.owner.notices)
            ended = ended || (notice.code == kGridNotifyEndEdit && notice.row == 5 && notice.col == 2);
        EXPECT_EQ(ended, notify);
        EXPECT_EQ(grid.GetFocusCell(), (GridCellId{6, 2}));
        HWND next = f.Edit();
        ASSERT_NE(next, HWND{NULL});
        // The window is looked up in the permanent map to get the edit object itself, whose row
        // and column show that it was opened for cell (6, 2).
        auto* edit = dynamic_cast<CGridInPlaceEdit*>(CWnd::FromHandlePermanent(next));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetRow(), 6);
        EXPECT_EQ(edit->GetColumn(), 2);
    }
}

// --- dragging a row out ---

TEST_F(ZqGridInputTest, ARowDraggedOntoAWindowOfThisProgramDeliversItsStock)
{
    RecordingWnd target;
    // Topmost: the drop finds its window by the point, and test programs running beside this one
    // show windows of their own on the same screen.
    target.CreateEx(WS_EX_TOPMOST, nullptr, "drop target", WS_POPUP | WS_VISIBLE, 700, 100, 200, 200, NULL, NULL);
    for (const bool esc : {false, true}) {
        InputGridFixture f;
        InputGrid& grid = *f.grid;
        CursorClipLog::Install();
        target.drops.clear();
        // The target covers 700 to 900 by 100 to 300 on the screen, so (800, 200) is its middle.
        // Mouse messages carry client coordinates, hence the conversion to the grid's own.
        POINT drop = {800, 200};
        ::ScreenToClient(grid.m_hWnd, &drop);
        f.Post(WM_MOUSEMOVE, MK_LBUTTON, POINT{drop.x - 50, drop.y});
        f.Post(WM_MOUSEMOVE, MK_LBUTTON, drop);
        // Esc is queued ahead of the release, so the drag loop meets it first and the release
        // can't complete the drop.
        if (esc)
            grid.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
        f.Post(WM_LBUTTONUP, 0, drop);
        // Sent last, since the press runs the drag loop, which takes the messages queued above.
        // The call returns when the drag is over.
        f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.CellPoint(5, 0));
        PumpPosted();
        if (esc) {
            EXPECT_TRUE(target.drops.empty());
        } else {
            ASSERT_EQ(target.drops.size(), 1u);
            EXPECT_EQ(target.drops[0].from, grid.m_hWnd);
            EXPECT_EQ(target.drops[0].record.kind, 1);
            // The record holds plain pointers to the grid and its stock, which mean something only
            // within this process.
            EXPECT_EQ(target.drops[0].record.grid, &grid);
            EXPECT_EQ(target.drops[0].record.stock, &grid.stock);
        }
        EXPECT_TRUE(ConfinedAndReleased()) << esc;
        EXPECT_EQ(grid.GetMouseMode(), kMouseNone);
    }
    target.DestroyWindow();
}

TEST_F(ZqGridInputTest, TheDragLoopEndsWhenTheGridGoes)
{
    InputGridFixture f;
    // Copied now, because the handle is needed after the window has been destroyed.
    const HWND grid = f.grid->m_hWnd;
    // Runs inside the drag loop when the owner gets WM_APP, so the grid's window goes while its
    // own press handler is still on the stack.
    f.owner.onApp = [&] { ::DestroyWindow(grid); };
    // No release is queued in this test, so the loop has to end because the window is gone.
    f.Post(WM_MOUSEMOVE, MK_LBUTTON, f.CellPoint(9, 0));
    f.owner.PostMessage(WM_APP, 0, 0);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.CellPoint(5, 0));
    PumpPosted();
    EXPECT_FALSE(::IsWindow(grid));
    // The pointer must be let go on this way out too, or it would stay confined with no grid left
    // to free it.
    EXPECT_TRUE(ConfinedAndReleased());
}

}  // namespace
