// A report row dragged out of the table with the real pointer: the X server's own button and
// motion events (xdotool) drive the OLE drag, so the drag loop runs as a user's does. These
// checks move the display's one pointer, so they run alone (tickdesk_grid_real_pointer).
#include <gtest/gtest.h>
#include <ole2.h>
#include <windows.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "GridTableFixtures.h"
#include "platform/classlib/tests/RealPointer.h"

namespace {

using namespace realpointer;

// The report table, telling the driver when the pointer reached it and when the drag began.
class DragTable : public ListTable {
public:
    void OnMouseMove(UINT flags, CPoint point) override
    {
        if ((flags & MK_LBUTTON) == 0)
            hovered.Set();
        ListTable::OnMouseMove(flags, point);
    }
    void* CreateClipboardSource() override
    {
        void* source = ListTable::CreateClipboardSource();
        if (source != nullptr)
            dragBegan.Set();
        return source;
    }
    Event hovered;
    Event dragBegan;
};

class RealPointerDragTest : public GridTableTest {
protected:
    void SetUp() override
    {
        GridTableTest::SetUp();
        if (!HasXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        ::OleInitialize(nullptr);
        page.CreateEx(0, nullptr, "report page", WS_POPUP | WS_VISIBLE, 40, 40, 520, 320, NULL, NULL);
        report.SetAutoDelete(false);
        ASSERT_NE(report.Create(CRect(0, 0, 500, 300), &page, 7), 0);
        const auto list = MakeStocks(4);
        ReportTabSetting setting;
        setting.flags = kInitColumns;
        setting.rows = 1;
        setting.fixedRows = 1;
        setting.columnList = "10058,10047,10048,10049";
        ASSERT_EQ(report.InitTable(&setting), 0);
        report.SetRowStocksFromList(list, static_cast<int>(list.size()));
        setting.flags = kInitRows;
        ASSERT_EQ(report.InitTable(&setting), 0);
        stock = list[2];
        row = report.GetFixedRowCount() + 2;
        // A data cell: the fixed ones (code and name) drag the row inside the table instead.
        col = report.GetFixedColumnCount();
        ASSERT_LT(col, report.GetColumnCount());
        report.SetFocusCell(row, col);
        target.CreateEx(0, nullptr, "drop target", WS_POPUP | WS_VISIBLE, 640, 60, 200, 200, NULL, NULL);
        ASSERT_EQ(::RegisterDragDrop(target.m_hWnd, &dropTarget), S_OK);
        registered = true;
        page.UpdateWindow();
        target.UpdateWindow();
    }
    void TearDown() override
    {
        if (registered)
            ::RevokeDragDrop(target.m_hWnd);
        if (report.m_hWnd != NULL)
            report.DestroyWindow();
        if (target.m_hWnd != NULL)
            target.DestroyWindow();
        if (page.m_hWnd != NULL)
            page.DestroyWindow();
        ::OleUninitialize();
        GridTableTest::TearDown();
    }

    // The centre of the row's first data cell on the screen.
    POINT RowPoint()
    {
        RECT cell = {};
        EXPECT_TRUE(report.GetCellRect(row, col, &cell));
        POINT at = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        report.ClientToScreen(&at);
        return at;
    }

    CWnd page;
    DragTable report;
    CWnd target;
    TextDropTarget dropTarget;
    bool registered = false;
    const StockEntry* stock = nullptr;
    int row = 0;
    int col = 0;
};

TEST_F(RealPointerDragTest, AReportRowDraggedWithTheButtonHeldDropsItsStockKeyAsText)
{
    const POINT from = RowPoint();
    RECT into;
    target.GetWindowRect(&into);
    const POINT to = {(into.left + into.right) / 2, (into.top + into.bottom) / 2};
    const bool seen = Drive([&] {
        // The pointer reaches the row, the button goes down on the focus row and the pointer
        // moves: the grid starts the OLE drag; over the target the drag offers its text.
        if (!RunXdotool("mousemove --sync " + At(from.x - 3, from.y) + " mousemove --sync " + At(from.x, from.y)) ||
            !report.hovered.Wait())
            return false;
        if (!RunXdotool("mousedown 1 mousemove --sync " + At(from.x + 8, from.y)) || !report.dragBegan.Wait())
            return false;
        if (!RunXdotool("mousemove --sync " + At(to.x, to.y) + " mousemove --sync " + At(to.x + 4, to.y + 4)) ||
            !dropTarget.entered.Wait())
            return false;
        return RunXdotool("mouseup 1") && dropTarget.droppedEvent.Wait();
    });
    ASSERT_TRUE(seen) << "step " << g_steps << " of the drag was not seen";
    ASSERT_EQ(dropTarget.drops, 1);
    EXPECT_TRUE(dropTarget.hasText);
    // The block: the row's 8-byte StockKey (market word, then the code) and the zero byte.
    ASSERT_GE(dropTarget.dropped.size(), sizeof(StockKey) + 1);
    EXPECT_EQ(std::memcmp(dropTarget.dropped.data(), &stock->key, sizeof(StockKey)), 0);
    EXPECT_EQ(dropTarget.dropped[sizeof(StockKey)], 0);
    // The drag is over: the grid is out of its drag mode and holds no capture.
    EXPECT_NE(report.GetMouseMode(), static_cast<int>(kMouseDragging));
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}

TEST_F(RealPointerDragTest, ARowLetGoWhereNoWindowTakesItDropsNothingAndEndsTheDrag)
{
    const POINT from = RowPoint();
    // Below the table, on the page that registered no drop target.
    RECT pageRect;
    page.GetWindowRect(&pageRect);
    const POINT to = {pageRect.left + 10, pageRect.bottom - 5};
    const bool seen = Drive([&] {
        if (!RunXdotool("mousemove --sync " + At(from.x - 3, from.y) + " mousemove --sync " + At(from.x, from.y)) ||
            !report.hovered.Wait())
            return false;
        if (!RunXdotool("mousedown 1 mousemove --sync " + At(from.x + 8, from.y)) || !report.dragBegan.Wait())
            return false;
        // Through the target and out again, then let go outside it.
        if (!RunXdotool("mousemove --sync 700 120 mousemove --sync 704 124") || !dropTarget.entered.Wait())
            return false;
        report.hovered.Reset();
        return RunXdotool("mousemove --sync " + At(to.x, to.y) + " mouseup 1 mousemove --sync " + At(from.x, from.y) +
                          " mousemove --sync " + At(from.x + 2, from.y)) &&
               report.hovered.Wait();
    });
    ASSERT_TRUE(seen) << "step " << g_steps << " of the drag was not seen";
    EXPECT_EQ(dropTarget.drops, 0);
    EXPECT_NE(report.GetMouseMode(), static_cast<int>(kMouseDragging));
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
}

}  // namespace
