// The grid control: storage, structural operations, sizes, the big-font setting and the
// window under the virtual display.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include "GridTestFolder.h"
#include "platform/classlib/Font.h"
#include "chartlib/settings/PublicData.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridOwnerLookup.h"
#include "tickdesk/grid/GridRow.h"
#include "tickdesk/grid/ZqGridCtrl.h"

// A window class the grid can look for among its parents.
class CGridTestPage : public CWnd {
    // FindParentOfClass works on class names, so the page needs the run-time class information
    // that this macro and its counterpart below supply.
    DECLARE_DYNAMIC(CGridTestPage)
};
IMPLEMENT_DYNAMIC(CGridTestPage, CWnd)

namespace {

using ZqGridCtrlTest = GridTestFolder;

// Cells alive in the whole process, shared by the tests of this file. Tests compare it with exact
// numbers, so each of them has to leave it at 0.
int g_liveCells = 0;

class CountedCell : public GridCell {
public:
    CountedCell() { ++g_liveCells; }
    ~CountedCell() override { --g_liveCells; }
};

// A grid that knows descriptors for its columns, as a report table does.
class DescribedGrid : public CZqGridCtrl {
public:
    using CZqGridCtrl::CZqGridCtrl;
    // Reports the deletion through a flag outside the object, since the grid itself can't be asked
    // any more once it has deleted itself.
    ~DescribedGrid() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }
    // Cells made by the base class constructor do not come through here, because a virtual call
    // made there does not reach a derived class. Tests that count cells therefore construct the
    // grid without columns and add them afterwards.
    GridCell* CreateCell(int, int) override { return new CountedCell; }
    ColumnDescriptor* FindColumnObject(int id) override
    {
        for (auto& column : columns)
            if (column->ColumnId() == id)
                return column.get();
        return nullptr;
    }
    // The position in the vector stands for the column number, so Describe has to be called in the
    // order of the grid's columns. Positions outside the vector give null.
    ColumnDescriptor* GetColumnObject(int col) override
    {
        return col >= 0 && col < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(col)].get() : nullptr;
    }
    // The index is written only when the id is found; on null the caller's value is unchanged.
    ColumnDescriptor* GetColumnObjectById(int id, int* index) override
    {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i]->ColumnId() == id) {
                *index = static_cast<int>(i);
                return columns[i].get();
            }
        return nullptr;
    }
    void Describe(int id) { columns.push_back(std::make_unique<ColumnDescriptor>(static_cast<uint16_t>(id))); }

    std::vector<std::unique_ptr<ColumnDescriptor>> columns;
    bool* deleted = nullptr;
};

// A plain top-level window to hold grids.
class HostWindow {
public:
    HostWindow()
    {
        wnd.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, NULL, NULL);
    }
    // A test may have destroyed the window already, which clears the handle. Destroying the host
    // also destroys the grids created in it, and those delete themselves.
    ~HostWindow()
    {
        if (wnd.m_hWnd != NULL)
            wnd.DestroyWindow();
    }
    CWnd wnd;
};

// Runs the message loop until the condition holds or the time is up. Timer messages arrive only
// through this loop, so sleeping alone would never let the grid's timer fire. It doesn't say which
// of the two ended it; the caller has to check the condition again. The unsigned difference of
// tick counts stays right when the counter wraps.
void PumpFor(DWORD milliseconds, const std::function<bool()>& done)
{
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (!done() && ::GetTickCount() - start < milliseconds) {
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
}

// Measures the digit 0 in one of the program's fonts, falling back to the system font, so that the
// width test doesn't depend on the fonts of the machine. The old object is selected back before
// the device context is deleted, and the font itself remains with the public data.
int ZeroWidthOf(int16_t fontId)
{
    FontItem* item = GetPublicData()->GetFontMember(fontId);
    CFont* font = item != nullptr ? item->font : nullptr;
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, font != nullptr ? static_cast<HFONT>(font->m_hObject) : ::GetStockObject(SYSTEM_FONT));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, "0", 1, &size);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return size.cx;
}

TEST_F(ZqGridCtrlTest, StructuralOperationsAnswerAsTheirCallersExpect)
{
    DescribedGrid grid;
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetGridStyle(), kGridDefaultStyle);

    // A column on an empty grid brings one row.
    EXPECT_EQ(grid.InsertColumn(10049), 0);
    EXPECT_EQ(grid.GetRowCount(), 1);
    // From here on the table has a descriptor for 10049, and the second insert of that id below is
    // refused with -2.
    grid.Describe(10049);
    EXPECT_EQ(grid.InsertColumn(10048, 5), -1);  // past the columns
    EXPECT_EQ(grid.InsertColumn(10049), -2);     // an id the table shows already
    EXPECT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.InsertColumn(10048, 0), 0);
    EXPECT_EQ(grid.GetColumnCount(), 2);

    // A refused position gives -1 and adds no row, which is why the next insert, without a
    // position, gets index 1 behind the row that came with the first column.
    EXPECT_EQ(grid.InsertRow("a", 7), -1);
    EXPECT_EQ(grid.InsertRow("b"), 1);
    EXPECT_EQ(grid.InsertRow("c", 0), 0);
    // The text of an inserted row goes into its first column. The rows are now c, the empty one
    // and b.
    EXPECT_EQ(std::string(grid.GetCell(0, 0)->text), "c");
    EXPECT_EQ(std::string(grid.GetCell(2, 0)->text), "b");
    EXPECT_EQ(grid.GetRowCount(), 3);

    // The arguments are the height, the first row and an end that may be as large as the row
    // count. With 3 rows, a first row of 5, an end before the start and an end of 4 are all
    // refused.
    EXPECT_EQ(grid.SetRowHeights(30, 5, 5), FALSE);
    EXPECT_EQ(grid.SetRowHeights(30, 2, 1), FALSE);
    EXPECT_EQ(grid.SetRowHeights(30, 0, 4), FALSE);
    const int before = grid.GetRowHeight(1);
    // Height 0 is accepted for a range but changes nothing, whereas SetRowHeight further down
    // refuses it for a single row.
    EXPECT_EQ(grid.SetRowHeights(0, 0, 3), TRUE);
    EXPECT_EQ(grid.GetRowHeight(1), before);
    EXPECT_EQ(grid.SetRowHeights(31, 1, 3), TRUE);
    EXPECT_EQ(grid.GetRowHeight(0), before);
    EXPECT_EQ(grid.GetRowHeight(2), 31);
    EXPECT_EQ(grid.GetRowHeight(9), 0);
    // A missing column answers -1 and a missing row 0, so a caller can't test both in the same
    // way.
    EXPECT_EQ(grid.GetColumnWidth(9), -1);
    EXPECT_EQ(grid.SetRowHeight(0, 0), FALSE);

    grid.SelectCell(1, 1);
    grid.SetFocusCell(1, 1);
    EXPECT_EQ(grid.DeleteRow(3), FALSE);
    // The refused delete left the selection alone. The successful one below clears the selection
    // and the focus, even though cell (1, 1) was not in the deleted row.
    EXPECT_EQ(grid.GetSelectedCount(), 1);
    EXPECT_EQ(grid.DeleteRow(2), TRUE);
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    EXPECT_EQ(grid.GetRowCount(), 2);

    EXPECT_EQ(grid.DeleteColumn(0), 0);
    EXPECT_EQ(grid.GetColumnCount(), 1);
    // The result is 0 for a column that doesn't exist too; only the column count shows whether
    // anything was deleted.
    EXPECT_EQ(grid.DeleteColumn(5), 0);
    EXPECT_EQ(grid.GetColumnCount(), 1);

    // Fixed counts above the grid grow it.
    EXPECT_EQ(grid.SetFixedRowCount(4), TRUE);
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.SetFixedColumnCount(2), TRUE);
    EXPECT_EQ(grid.GetColumnCount(), 2);

    EXPECT_EQ(grid.DeleteAllItems(), TRUE);
    EXPECT_EQ(grid.GetRowCount() + grid.GetColumnCount() + grid.GetFixedRowCount(), 0);
    // This grid has no window, and its cells are gone as soon as DeleteAllItems returns.
    EXPECT_EQ(g_liveCells, 0);

    CZqGridCtrl plain;
    EXPECT_EQ(plain.InsertRow("x"), 0);  // a row on a grid without columns brings one column
    EXPECT_EQ(plain.GetColumnCount(), 1);
}

TEST_F(ZqGridCtrlTest, CopiedColumnsTakeTheSourceCellsAndWidth)
{
    // The constructor takes rows, columns, fixed rows and fixed columns; row 0 is the heading
    // here.
    CZqGridCtrl grid(3, 2, 1, 0);
    grid.SetColumnWidth(1, 77);
    int marker = 0;
    grid.SetCellText(2, 1, "9.87");
    grid.GetCell(2, 1)->state = kCellHighlighted;
    grid.GetCell(2, 1)->itemData = &marker;
    EXPECT_EQ(grid.InsertColumnCopy(1, 5), -1);
    // The source is given by its number before the insertion. Column 1 is copied to position 0 and
    // is itself column 2 afterwards.
    ASSERT_EQ(grid.InsertColumnCopy(1, 0), 0);  // the source moves one to the right
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetColumnWidth(0), 77);
    EXPECT_EQ(std::string(grid.GetCell(2, 0)->text), "9.87");
    EXPECT_EQ(std::string(grid.GetItemAltText(2, 0)), "9.87");
    EXPECT_EQ(grid.GetItemState(2, 0), kCellHighlighted);
    // The item data is copied as a bare pointer, so both cells refer to the same marker.
    EXPECT_EQ(grid.GetItemData(2, 0), &marker);
    // The copy has cells of its own; sharing them would make a later change show in both columns
    // and free each cell twice.
    EXPECT_NE(grid.GetCell(2, 0), grid.GetCell(2, 2));
    ASSERT_EQ(grid.InsertColumnCopy(9), 3);  // no source: an empty column of the default width
    EXPECT_EQ(grid.GetColumnWidth(3), grid.GetDefaultColumnWidthValue());
    EXPECT_TRUE(grid.GetCell(2, 3)->text.IsEmpty());

    grid.SetCellText(0, 2, "heading");
    grid.ClearNonFixedCells();
    EXPECT_TRUE(grid.GetCell(2, 0)->text.IsEmpty());
    EXPECT_TRUE(grid.GetItemAltText(2, 0).IsEmpty());
    EXPECT_EQ(grid.GetItemState(2, 0), 0u);
    EXPECT_EQ(std::string(grid.GetCell(0, 2)->text), "heading");  // fixed rows stay

    GridCellItem item;
    item.text = "made";
    item.state = kCellReadOnly;
    int32_t mask = kItemText | kItemState;
    // The mask is held by pointer, so the variable has to live as long as the item is in use.
    item.mask = &mask;
    ASSERT_EQ(grid.CreateCellFromItem(1, 1, &item), TRUE);
    EXPECT_EQ(std::string(grid.GetCell(1, 1)->text), "made");
    EXPECT_EQ(grid.GetItemState(1, 1), kCellReadOnly);
    EXPECT_EQ(grid.CreateCellFromItem(1, 9, &item), FALSE);
}

// A table whose grid lines come from an option of the display settings.
class LinedGrid : public CZqGridCtrl {
public:
    explicit LinedGrid(int key) : m_key(key) {}
    int GetLineStyleOptionKey() override { return m_key; }

private:
    int m_key;
};

TEST_F(ZqGridCtrlTest, GridLinesFollowTheDisplayOption)
{
    HostWindow host;
    const struct {
        int key;
        uint32_t lines;
    } cases[] = {{26190, kGridHorizontalLines}, {26188, kGridNoLines}, {0, kGridNoLines}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A grid with a window has to come from the heap, because destroying the window deletes
        // the object. No delete follows for that reason, and the pointer is dead after
        // DestroyWindow.
        auto* grid = new LinedGrid(c.key);
        ASSERT_NE(grid->Create(CRect(0, 0, 100, 100), &host.wnd, 700), 0);
        EXPECT_EQ(grid->GetGridStyle() & (kGridLineBits | kGridLineStyleCleared), c.lines);
        // Apart from the line bits the option decides, the default style has to come through
        // unchanged.
        EXPECT_EQ(grid->GetGridStyle() & ~(kGridLineBits | kGridLineStyleCleared), kGridDefaultStyle & ~0x4001u);
        grid->DestroyWindow();
    }
}

// A grid whose frame is the page around it, for the focus hand-over.
class FramedGrid : public CZqGridCtrl {
public:
    // Looks the frame up at each call, so the answer follows the grid's present parent.
    CWnd* GetOwnerFrame() override { return FindParentOfClass(this, "CGridTestPage"); }
};

// The handler passed below is a lambda without captures, so what it receives has to be left in
// globals for the test to look at.
CWnd* g_focusFrame = nullptr;
CWnd* g_focusView = nullptr;

TEST_F(ZqGridCtrlTest, TheGridFindsItsPageAndFrameByClassName)
{
    HostWindow host;
    auto* page = new CGridTestPage;
    ASSERT_TRUE(page->Create(nullptr, "page", WS_CHILD, CRect(0, 0, 200, 200), &host.wnd, 10));
    auto* grid = new FramedGrid;
    ASSERT_NE(grid->Create(CRect(0, 0, 100, 100), page, 11), 0);
    EXPECT_EQ(FindParentOfClass(grid, "CGridTestPage"), page);
    // The match includes base classes, so the page already answers to CWnd and the search stops
    // before the host.
    EXPECT_EQ(FindParentOfClass(grid, "CWnd"), page);  // the nearest parent of a base class
    EXPECT_EQ(FindParentOfClass(grid, "CViewCutPage"), nullptr);
    EXPECT_EQ(grid->GetOwnerPage(), nullptr);

    grid->ActivateInFrame(grid);  // no handler yet: nothing happens
    SetGridFocusViewHandler([](CWnd* frame, CWnd* view) {
        g_focusFrame = frame;
        g_focusView = view;
    });
    grid->ActivateInFrame(grid);
    // The handler serves the whole process and would otherwise still be called for the grids of
    // later tests.
    SetGridFocusViewHandler(nullptr);
    EXPECT_EQ(g_focusFrame, page);
    EXPECT_EQ(g_focusView, grid);
    // Destroying the page takes the child grid with it, and the grid deletes itself. The page
    // doesn't, hence the delete after it.
    page->DestroyWindow();
    delete page;
}

// Rows cut off by a shrink are kept until a timer releases them, so that a cell pointer obtained
// shortly before stays usable. GetPendingReleaseCount tells how many rows are waiting.
TEST_F(ZqGridCtrlTest, ShrunkRowsWaitForTheReleaseTimer)
{
    HostWindow host;
    auto* grid = new DescribedGrid(100, 0, 0, 0);
    ASSERT_EQ(grid->Create(CRect(0, 0, 200, 200), &host.wnd, 77), 77);
    grid->SetColumnCount(1);
    ASSERT_EQ(g_liveCells, 100);
    GridCell* held = grid->GetCell(50, 0);
    held->text = "held";

    ASSERT_EQ(grid->SetRowCount(10), TRUE);
    EXPECT_EQ(grid->GetRowCount(), 10);
    EXPECT_EQ(grid->GetPendingReleaseCount(), 90);
    EXPECT_EQ(g_liveCells, 100);
    EXPECT_EQ(std::string(held->text), "held");  // still a whole object

    // A second shrink releases the waiting rows at once and keeps its own.
    ASSERT_EQ(grid->SetRowCount(4), TRUE);
    EXPECT_EQ(grid->GetPendingReleaseCount(), 6);
    // 4 rows in use plus the 6 just cut off. The 90 from the first shrink are gone, and with them
    // the cell that held points to, so it must not be used from here on.
    EXPECT_EQ(g_liveCells, 10);

    grid->SendMessage(WM_TIMER, kGridReleaseTimer);
    EXPECT_EQ(grid->GetPendingReleaseCount(), 0);
    EXPECT_EQ(g_liveCells, 4);

    // The real timer, about two seconds later.
    ASSERT_EQ(grid->SetRowCount(1), TRUE);
    const DWORD start = ::GetTickCount();
    PumpFor(5000, [&] { return grid->GetPendingReleaseCount() == 0; });
    EXPECT_EQ(grid->GetPendingReleaseCount(), 0);
    // The clock is read after the timer was started, so the measured time can come out a little
    // short of the full interval; the limit of 1500 leaves room for that.
    EXPECT_GE(::GetTickCount() - start, 1500u);
    EXPECT_EQ(g_liveCells, 1);
    grid->DestroyWindow();
    EXPECT_EQ(g_liveCells, 0);
}

// Row 70000 is 65536 + 4464. A key made as column x 65536 + row would give 135536 both for (70000,
// 1) and for (4464, 2), and selecting one cell would seem to select the other.
TEST_F(ZqGridCtrlTest, SelectionKeepsRowsBeyondSixteenBitsApart)
{
    CZqGridCtrl grid(70001, 3, 0, 0);
    const int c = 1;
    grid.SelectCell(70000, c);
    EXPECT_TRUE(grid.IsCellSelected(70000, c));
    EXPECT_FALSE(grid.IsCellSelected(4464, c + 1));
    grid.SelectCell(4464, c + 1);
    EXPECT_EQ(grid.GetSelectedCount(), 2);
    EXPECT_NE(CZqGridCtrl::SelectionKey(70000, c), CZqGridCtrl::SelectionKey(4464, c + 1));
    EXPECT_EQ(grid.GetItemState(70000, c) & kCellSelected, kCellSelected);
    grid.ResetSelectedRange();
    // The reset has to clear the selected bit in the cells as well as the list of selected cells.
    EXPECT_EQ(grid.GetItemState(70000, c), 0u);
    EXPECT_FALSE(grid.IsCellSelected(4464, c + 1));
}

TEST_F(ZqGridCtrlTest, ItemsFollowTheMaskAndTheColumnDescriptor)
{
    DescribedGrid grid(3, 2, 1, 1);
    grid.Describe(10049);
    grid.Describe(10100);  // no record
    grid.SetCellText(2, 0, "10.5");
    grid.GetCell(2, 0)->state = kCellMarked;

    GridCellItem item;
    item.row = 2;
    item.col = 0;
    ASSERT_EQ(grid.GetItem(&item), TRUE);  // null mask: text, item data, colours, format
    EXPECT_EQ(std::string(item.text), "10.5");
    EXPECT_EQ(item.state, 0u);  // 0x75 holds no state bit
    EXPECT_EQ(*item.format, 0x26);
    // The item points at the format word in the column's record, not at a copy. Writing through
    // the pointer would change the column for its other cells too.
    EXPECT_EQ(item.format, GetColProperty(10049) ? &GetColProperty(10049)->dataFormat : nullptr);
    EXPECT_TRUE(IsDefaultColour(item.backColour));
    EXPECT_EQ(*item.backColour, 0xFF000000u);

    int32_t stateOnly = kItemState;
    item.mask = &stateOnly;
    item.text = "kept";
    ASSERT_EQ(grid.GetItem(&item), TRUE);
    EXPECT_EQ(item.state, kCellMarked);
    // A field whose bit is missing from the mask is left as the caller had it; it is not cleared.
    EXPECT_EQ(std::string(item.text), "kept");
    item.row = 9;
    EXPECT_EQ(grid.GetItem(&item), FALSE);

    // Headings: the override of the column id, else the descriptor's heading text.
    ColumnDescriptor* price = grid.GetColumnObject(0);
    GridCellItem heading;
    heading.row = 0;
    heading.col = 0;
    int32_t dataFormat = 0x25;
    ASSERT_EQ(grid.GetDisplayItem(&heading, price, &dataFormat), TRUE);
    EXPECT_EQ(std::string(heading.text), "现价");
    EXPECT_EQ(*heading.format, 21);
    EXPECT_EQ(std::string(grid.GetItemText(0, 0)), "现价");
    grid.SetHeadingOverride(10049, "最新价");
    ASSERT_EQ(grid.GetDisplayItem(&heading, price, &dataFormat), TRUE);
    EXPECT_EQ(std::string(heading.text), "最新价");
    // Without a descriptor there is no id to look a heading up by, so the text is empty and the
    // format falls back to 0x26.
    ASSERT_EQ(grid.GetDisplayItem(&heading, nullptr, &dataFormat), TRUE);
    EXPECT_TRUE(heading.text.IsEmpty());
    EXPECT_EQ(*heading.format, 0x26);

    GridCellItem data;
    data.row = 2;
    data.col = 1;
    grid.SetCellText(2, 1, "x");
    ASSERT_EQ(grid.GetDisplayItem(&data, grid.GetColumnObject(1), &dataFormat), TRUE);
    EXPECT_EQ(std::string(data.text), "x");
    // Column 10100 has no record, so the item points at the caller's own variable, which has to
    // outlive the item.
    EXPECT_EQ(data.format, &dataFormat);
    EXPECT_TRUE(IsDefaultColour(data.textColour));

    // Format words of fixed rows are the heading format, of data rows the record's data format.
    EXPECT_EQ(grid.SetItemFormat(0, 0, 0x15), TRUE);
    EXPECT_EQ(GetColProperty(10049)->headingFormat, 0x15);
    EXPECT_EQ(grid.SetItemFormat(2, 0, 0x24), TRUE);
    EXPECT_EQ(GetColProperty(10049)->dataFormat, 0x24);
    EXPECT_EQ(grid.SetItemFormat(2, 5, 0x24), FALSE);

    EXPECT_EQ(grid.FindRowOfCell(grid.GetCell(2, 1), 1), 2);
    EXPECT_EQ(grid.FindRowOfCell(grid.GetCell(0, 1), 1), -1);  // fixed rows are not searched
    EXPECT_EQ(std::string(grid.GetItemAltText(2, 1)), "x");
}

TEST_F(ZqGridCtrlTest, ColumnWidthsComeFromTheDictionaryInCharacters)
{
    DescribedGrid grid(1, 0, 1, 0);
    const int fixedZero = ZeroWidthOf(2006);
    const int dataZero = ZeroWidthOf(2007);
    // An id without a record is taken as 7 characters of the heading font. For the others the
    // dictionary's count is multiplied by the wider zero of the two fonts, so that neither heading
    // nor data is cut off.
    EXPECT_EQ(grid.GetColumnWidthForId(10100), 7 * fixedZero);
    EXPECT_EQ(grid.GetColumnWidthForId(10049), 8 * std::max(fixedZero, dataZero));
    EXPECT_EQ(grid.GetColumnWidthForId(11600), 12 * std::max(fixedZero, dataZero));

    ASSERT_EQ(grid.InsertColumn(10049), 0);
    grid.Describe(10049);
    ASSERT_EQ(grid.SetColumnWidth(0, 10 * dataZero + 1), TRUE);
    // Widths are kept in whole characters: 10 characters and one pixel become 11. The saved width
    // keeps the dictionary's 8, and the reset below works from the 11.
    EXPECT_EQ(GetColProperty(10049)->width, 11);  // rounded up
    EXPECT_EQ(GetColProperty(10049)->savedWidth, 8);
    grid.ResetColumnWidths();
    EXPECT_EQ(grid.GetColumnWidth(0), 11 * dataZero);
    EXPECT_GT(grid.GetRowHeight(0), 4);
}

TEST_F(ZqGridCtrlTest, BigFontSettingRoundTripsThroughTheProfile)
{
    EXPECT_EQ(GetBigFontSetting(0), 0u);
    CZqGridCtrl grid(3, 1, 1, 0);
    EXPECT_EQ(grid.GetGridStyle() & kGridBigFont, 0u);
    grid.ToggleBigFont();
    EXPECT_EQ(grid.GetGridStyle() & kGridBigFont, kGridBigFont);
    EXPECT_GT(grid.GetRowHeight(2), 4);
    EXPECT_EQ(grid.GetRowHeight(2), grid.GetDefaultRowHeightValue());

    // Reads the setting from the profile again, so the next check proves that the toggle wrote it
    // and didn't merely change the value in memory.
    ReloadBigFontSetting();
    EXPECT_EQ(GetBigFontSetting(0), kGridBigFont);
    const std::string stored = ReadValue(ProfilePath(), "报价表大字体", "报价表大字体");
    EXPECT_EQ(std::stoul(stored) & kGridBigFont, kGridBigFont);
    CZqGridCtrl next(0, 0, 0, 0);
    // A new grid takes the setting up in its constructor, before it has a window.
    EXPECT_EQ(next.GetGridStyle() & kGridBigFont, kGridBigFont);

    grid.ToggleBigFont();
    ReloadBigFontSetting();
    EXPECT_EQ(GetBigFontSetting(0), 0u);
    CZqGridCtrl last(0, 0, 0, 0);
    EXPECT_EQ(last.GetGridStyle() & kGridBigFont, 0u);
}

TEST_F(ZqGridCtrlTest, WindowIsAChildOfItsClassWithTheProfileLayout)
{
    HostWindow host;
    ASSERT_NE(host.wnd.m_hWnd, nullptr);
    auto* first = new CZqGridCtrl(3, 2, 1, 0);
    // Ids count from 1002 for the whole process; other tests' grids may have taken some.
    const int id = first->Create(CRect(0, 0, 300, 200), &host.wnd, 0);
    ASSERT_GE(id, 1002);
    auto* second = new CZqGridCtrl;
    EXPECT_EQ(second->Create(CRect(0, 0, 300, 200), &host.wnd, 0), id + 1);

    char className[64] = {};
    ::GetClassNameA(first->m_hWnd, className, sizeof(className));
    EXPECT_STREQ(className, "VELGridCtrl");
    EXPECT_EQ(first->GetWindowTextLength(), 0);
    EXPECT_EQ(::GetParent(first->m_hWnd), host.wnd.m_hWnd);
    EXPECT_EQ(first->GetDlgCtrlID(), id);
    EXPECT_EQ(first->GetDefaultRowHeightValue(), 20);
    EXPECT_EQ(first->GetDefaultColumnWidthValue(), 49);
    EXPECT_EQ(first->GetHeaderHeightValue(), 27);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(first->GetRowHeight(row), 20);
    EXPECT_EQ(first->GetColumnWidth(1), 49);
    EXPECT_EQ(first->GetGridStyle() & (kGridLineBits | kGridLineStyleCleared), kGridNoLines);
    EXPECT_EQ(first->GetOwnerFrame(), nullptr);
    EXPECT_EQ(first->GetOwnerPage(), nullptr);

    const struct {
        const char* rowHeight;
        const char* colWidth;
        const char* header;
        // The header comes out 4 larger than the profile value: 25 gives 29, and 1 gives 5. The
        // last profile has the limits 200 and 1, which are still accepted.
        int expectRow, expectCol, expectHeader;
    } profiles[] = {
        {"30", "60", "25", 30, 60, 29},
        {"0", "-5", "201", 20, 49, 27},   // outside 1-200: the defaults
        {"200", "1", "1", 200, 1, 5},
    };
    for (const auto& p : profiles) {
        SCOPED_TRACE(p.rowHeight);
        ::WritePrivateProfileStringA("system", "表格行高度", p.rowHeight, ProfilePath().c_str());
        ::WritePrivateProfileStringA("system", "表格列宽度", p.colWidth, ProfilePath().c_str());
        ::WritePrivateProfileStringA("system", "表格头高度", p.header, ProfilePath().c_str());
        // The profile is written before the grid is made, because an existing grid is not expected
        // to pick up the new sizes.
        auto* grid = new CZqGridCtrl(2, 1, 0, 0);
        ASSERT_NE(grid->Create(CRect(0, 0, 100, 100), &host.wnd, 500), 0);
        EXPECT_EQ(grid->GetDefaultRowHeightValue(), p.expectRow);
        EXPECT_EQ(grid->GetDefaultColumnWidthValue(), p.expectCol);
        EXPECT_EQ(grid->GetHeaderHeightValue(), p.expectHeader);
        EXPECT_EQ(grid->GetRowHeight(1), p.expectRow);
        grid->DestroyWindow();
    }
}

TEST_F(ZqGridCtrlTest, DestroyingTheWindowDeletesTheGrid)
{
    HostWindow host;
    bool deleted = false;
    auto* grid = new DescribedGrid(5, 0, 1, 0);
    grid->deleted = &deleted;
    ASSERT_EQ(grid->Create(CRect(0, 0, 100, 100), &host.wnd, 600), 600);
    grid->SetColumnCount(2);
    // 5 rows of 2 columns. The columns are added after construction so that the counting cells are
    // used.
    EXPECT_EQ(g_liveCells, 10);
    grid->DestroyWindow();
    // Only the flag may be looked at now, since the grid pointer is no longer valid.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(g_liveCells, 0);

    // With the parent going, the child grid goes too.
    bool childDeleted = false;
    auto* child = new DescribedGrid(1, 1, 0, 0);
    child->deleted = &childDeleted;
    ASSERT_NE(child->Create(CRect(0, 0, 50, 50), &host.wnd, 601), 0);
    // The host's destructor runs after this and finds the handle already cleared.
    host.wnd.DestroyWindow();
    EXPECT_TRUE(childDeleted);
}

}  // namespace
