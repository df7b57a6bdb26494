// The report table: binding rows in two steps, its timers, the columns by id and the cells
// it fills from the stock tables.
#include <gtest/gtest.h>
#include <fstream>
#include "GridTableFixtures.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/NoValueText.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/tests/PumpUntil.h"
#include "shared/market/FinanceFile.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"

namespace {

using ReportTableTest = GridTableTest;

// Row 0 is the heading, so counting starts at 1. A row that exists without a stock is not counted,
// which lets a test tell rows made from rows bound.
int BoundRows(CZqGridTable& table)
{
    int rows = 0;
    for (int row = 1; row < table.GetRowCount(); ++row)
        if (table.GetStockAtRow(row) != nullptr)
            ++rows;
    return rows;
}

// Gives the ids in display order, so an entry's position in the result is its column index in the
// table.
std::vector<int> ColumnIds(CZqGridTable& table)
{
    std::vector<int> ids;
    for (int col = 0; col < table.GetColumnDescriptorCount(); ++col)
        ids.push_back(table.GetColumnObject(col)->ColumnId());
    return ids;
}

TEST_F(ReportTableTest, TwentyNineStocksShowAtOnce)
{
    // With the heading, 29 stocks make exactly 30 rows. That still fits the first step, so no
    // timer is left pending.
    Open("10073,10058,10047,10057", MakeStocks(29));
    EXPECT_EQ(BoundRows(table), 29);
    EXPECT_EQ(table.GetDeferredRowsTimer(), 0u);
}

TEST_F(ReportTableTest, AHundredStocksBindThirtyRowsAndTheRestOnTimer4096)
{
    const auto list = MakeStocks(100);
    Open("10073,10058,10047,10057", list);
    EXPECT_EQ(table.GetRowCount(), 30);
    EXPECT_EQ(BoundRows(table), 29);
    EXPECT_EQ(table.GetDeferredRowsTimer(), kReportDeferredRowsTimer);
    // The deferred count is the full row count to reach, heading included (100 + 1), not the
    // number of rows still to add.
    EXPECT_EQ(table.GetDeferredRowCount(), 101);
    // Calling the handler directly runs the second step without waiting for the real timer.
    // Afterwards row r holds list[r - 1], so row 100 shows list[99].
    table.OnTimer(kReportDeferredRowsTimer);
    EXPECT_EQ(BoundRows(table), 100);
    EXPECT_EQ(table.GetStockAtRow(100), list[99]);
    EXPECT_EQ(table.GetDeferredRowsTimer(), 0u);
    // KillTimer returns FALSE when the window has no such timer. A zero in the table's own field
    // would not prove that.
    EXPECT_FALSE(::KillTimer(table.m_hWnd, kReportDeferredRowsTimer)) << "the timer was killed";
}

TEST_F(ReportTableTest, TheDeferredRowsComeAfterASecondAndASecondInitRestartsTheTimer)
{
    const auto list = MakeStocks(60);
    Open("10058,10047", list);
    EXPECT_EQ(table.GetRowCount(), 30);
    // The condition is never true, so this pumps messages for the full half second and gives a
    // timer that fires early the chance to show itself.
    PumpUntil([] { return false; }, 500);
    ASSERT_EQ(table.GetRowCount(), 30) << "not yet";
    ReportTabSetting again;
    again.flags = kInitRows;
    const DWORD restarted = ::GetTickCount();
    ASSERT_EQ(table.InitTable(&again), 0);
    ASSERT_TRUE(PumpUntil([&] { return table.GetRowCount() == 61; }, 3000));
    // If the second call left the first timer running, the rows would come about 500 ms after it.
    // The bound of 900 leaves some slack for the coarse tick count.
    EXPECT_GE(::GetTickCount() - restarted, 900u) << "a second from the second call, not from the first";
    EXPECT_EQ(BoundRows(table), 60);
}

TEST_F(ReportTableTest, TheDeferredCountIsBoundedByTheListAsItIsWhenTheTimerFires)
{
    auto list = MakeStocks(80);
    Open("10058,10047", list);
    ASSERT_EQ(table.GetDeferredRowCount(), 81);
    list.resize(40);
    table.SetRowStocksFromList(list, 40);  // the list shrank within the second
    // The count of 81 was stored when the table was opened, but the list now holds 40 stocks. The
    // lower bound wins: 40 stocks and the heading make 41 rows, and no row reaches past the end of
    // the list.
    table.OnTimer(kReportDeferredRowsTimer);
    EXPECT_EQ(table.GetRowCount(), 41);
    EXPECT_EQ(BoundRows(table), 40);
}

TEST_F(ReportTableTest, DestroyingTheWindowKillsEveryTimer)
{
    // Fifty stocks are more than the first step binds, so the deferred-rows timer is already
    // running next to the three started below.
    Open("10058,10047", MakeStocks(50));
    table.StartRepaintTimer();
    table.StartPendingRequestTimer(5000);
    table.SetAutoPageCode(1);
    table.SetTimer(kReportAutoPageTimer, 5000);
    EXPECT_EQ(table.GetRepaintTimer(), kReportRepaintTimer);
    // Timers of one window are told apart by id alone. With a shared id, starting one would
    // replace the other and killing one would stop both.
    EXPECT_NE(table.GetRepaintTimer(), table.PageKeyTimerId());
    // The handler is called as a plain method, so the window handle can still be asked below which
    // timers are left.
    table.OnDestroy();
    for (UINT_PTR id : {kReportRepaintTimer, kReportPendingRequestTimer, kReportDeferredRowsTimer, kReportAutoPageTimer})
        EXPECT_FALSE(::KillTimer(table.m_hWnd, id)) << id;
    EXPECT_EQ(table.GetRepaintTimer(), 0u);
    EXPECT_EQ(table.GetPendingRequestTimer(), 0u);
    EXPECT_EQ(table.GetDeferredRowsTimer(), 0u);
    // -1 is the idle value; the code was set to 1 above, so this shows that the handler resets it.
    EXPECT_EQ(table.GetAutoPageCode(), -1);
}

TEST_F(ReportTableTest, TheRepaintAndRequestTimersWaitForTheirOwnFrameToBeActive)
{
    Open("10058,10047", MakeStocks(3));
    ShowRows(3);
    table.StartRepaintTimer();
    table.StartPendingRequestTimer(5000);
    table.OnTimer(kReportRepaintTimer);  // the table lies in no page frame: not its turn
    table.OnTimer(kReportPendingRequestTimer);
    // A tick that is skipped must leave its timer running, otherwise the repaint or request would
    // be lost instead of waiting for a later tick.
    EXPECT_EQ(table.GetRepaintTimer(), kReportRepaintTimer);
    EXPECT_EQ(table.GetPendingRequestTimer(), kReportPendingRequestTimer);
    EXPECT_TRUE(SentPackets().empty());
}

TEST_F(ReportTableTest, RowCountsFromPageFilesAreBounded)
{
    ReportTabSetting setting;
    setting.flags = kInitColumns | kInitEmptyRows;
    // The count is refused before any other part of the setting is used. The columns flag is set
    // as well, yet no column is made.
    setting.rows = 65536;
    setting.fixedRows = 1;
    setting.columnList = "10058,10047";
    EXPECT_EQ(table.InitTable(&setting), -1);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnDescriptorCount(), 0) << "nothing applied";
    setting.rows = 5;
    EXPECT_EQ(table.InitTable(&setting), 0);
    // InitTable writes the number of columns it found in the list back into the setting, here two.
    EXPECT_EQ(setting.columns, 2);
    // Five rows and one fixed row make six. Row 5 is therefore the last one, and it already
    // carries the no-value text.
    EXPECT_EQ(table.GetRowCount(), 6);
    EXPECT_EQ(table.GetItemText(5, 0), GetNoValueText());
}

TEST_F(ReportTableTest, TheNamesGroupWritesNameAndCodeIntoNewRows)
{
    const auto list = MakeStocks(3);
    Open("10058,10047,10057", list, kInitNames);
    EXPECT_EQ(table.GetRowCount(), 4);
    // Row 2 belongs to list[1], the second stock, and the codes from MakeStocks start at 600000.
    EXPECT_EQ(table.GetItemText(2, 0), "600001") << "the code column";
    EXPECT_EQ(table.GetItemText(3, 2), "") << "data columns wait for quotes";
    EXPECT_EQ(table.GetDeferredRowsTimer(), 0u);
}

TEST_F(ReportTableTest, LeadingColumnsKeepTheirOrderAndAnIdIsAddedOnce)
{
    // Eight ids with 10058 and 10057 given twice leave six columns. The five leading ones take
    // their own fixed order whatever the order in the string, and 10057, though named first, comes
    // after them.
    Open("10057,10047,10058,10073,10075,10058,10057,11000", {});
    EXPECT_EQ(ColumnIds(table), (std::vector<int>{11000, 10073, 10075, 10058, 10047, 10057}));
    EXPECT_EQ(table.GetFixedColumnCount(), 5);
    table.AddColumnById(10058);
    EXPECT_EQ(table.GetColumnDescriptorCount(), 6);
    EXPECT_EQ(table.GetFixedColumnCount(), 5);
    table.AddColumnById(1);  // not a column
    EXPECT_EQ(table.GetColumnDescriptorCount(), 6);
    EXPECT_EQ(table.LookupColumnIndex(10057), 5);
    EXPECT_EQ(table.LookupColumnIndex(10049), -1);
}

TEST_F(ReportTableTest, TheColumnIndexFindsTheFirstOfTwinsAndIsSizedToTheColumns)
{
    // Ten columns put 10057 at index 9. The twin reported at index 3 below lies before it, and the
    // lookup must return the lower index.
    Open("10058,10047,10048,10049,10050,10053,10054,10055,10056,10057", {});
    EXPECT_EQ(table.GetColumnIndexBuckets(), 12u);
    EXPECT_NE(table.GetColumnObject(2)->StyleWord() & 0x800000, 0) << "open sorts by absolute value";
    table.OnColumnInserted(10057, 3);  // a second 10057 before the first
    EXPECT_EQ(table.LookupColumnIndex(10057), 3);
    // Opening again with a single column shows that the index is sized anew for each column set
    // and does not keep the 12 buckets.
    Open("10057", {});
    EXPECT_EQ(table.GetColumnIndexBuckets(), 1u);
}

TEST_F(ReportTableTest, FixedCellsComeFromTheStockTables)
{
    const auto list = MakeStocks(2);
    list[0]->previousClose = 1234;
    Open("10073,10058,10047,10059,10075,10076", list);
    // Columns are looked up by id because their position need not follow the list: 10075 is named
    // after 10058 but is placed before it.
    const int number = table.LookupColumnIndex(kColRowNumber);
    const int code = table.LookupColumnIndex(kColCode);
    const int name = table.LookupColumnIndex(kColName);
    const int close = table.LookupColumnIndex(kColPreviousClose);
    const int mine = table.LookupColumnIndex(kColMineMark);
    EXPECT_EQ(table.GetItemText(1, number), "1");
    EXPECT_EQ(table.GetItemText(2, number), "2");
    EXPECT_EQ(table.GetItemText(1, code), "600000");
    EXPECT_EQ(table.GetItemText(1, name), "S600000");
    EXPECT_EQ(table.GetItemAltText(1, name), "600000");
    EXPECT_EQ(table.GetItemText(1, mine), " ") << "no mine";
    EXPECT_EQ(table.GetItemText(1, close), "") << "not a fixed column: filled with the quotes";
    table.FillFixedCell(1, close, table.GetCell(1, close), list[0], -1);
    // Only the digits are searched for, so the test does not depend on what the formatting puts
    // around them.
    EXPECT_NE(std::string(table.GetItemText(1, close)).find("1234"), std::string::npos) << table.GetItemText(1, close).GetString();
    EXPECT_EQ(table.GetItemAltText(1, close), "600000");
    EXPECT_EQ(table.GetStockAtRow(0), nullptr) << "the heading holds descriptors, not stocks";
    // Item data in row 0 points to a column descriptor. GetStockAtRow must return null there, or a
    // caller would use a descriptor as a stock.
    EXPECT_EQ(table.GetItemData(0, name), table.GetColumnObject(name));
    EXPECT_EQ(table.GetStockAtRow(2), list[1]);
    CZqGridTable::SetMineLookup([](const StockKey* key) { return key->GetCode() == "600001"; });
    // The mark is written when a row is filled, so a new lookup shows only after a refill. The
    // lookup is static and shared by all tables, hence the reset right after, before later tests
    // run.
    table.RefillRow(2, nullptr, 1);
    CZqGridTable::SetMineLookup(nullptr);
    EXPECT_EQ(table.GetItemText(2, mine), "*");
}

TEST_F(ReportTableTest, AFinanceLossKeepsItsMinusSign)
{
    const std::string path = folder.Path() + "loss.fin";
    {
        // The stream lives in its own block so that it is closed and flushed before
        // LoadFinanceFile reads the file.
        std::ofstream out(path, std::ios::binary);
        const char head[8] = {};
        out.write(head, sizeof head);
        FinanceFileRecord record = {};
        std::memcpy(record.code, "600000", 6);
        // Every item gets the same loss, so the expected text does not depend on which item column
        // 11195 shows. The bytes are copied, which works whatever the alignment of the items
        // within the record.
        for (int i = 0; i < kFinanceItemCount; ++i) {
            const float item = -0.25f;
            std::memcpy(reinterpret_cast<char*>(&record) + offsetof(FinanceFileRecord, items) + 4 * i, &item, 4);
        }
        out.write(reinterpret_cast<const char*>(&record), sizeof record);
    }
    ASSERT_GT(LoadFinanceFile(path.c_str()), 0);
    Open("10058,10047,11195", MakeStocks(2));
    GridCell* cell = table.GetCell(1, 2);
    ASSERT_NE(cell, nullptr);
    table.FillFixedCell(1, 2, cell, table.GetStockAtRow(1), -1);
    EXPECT_EQ(cell->text, "-0.250") << "a loss shows as a fall, not as a gain";
    // The file holds a record for 600000 only, so the second stock, 600001, must leave its cell
    // empty.
    table.FillFixedCell(2, 2, table.GetCell(2, 2), table.GetStockAtRow(2), -1);
    EXPECT_EQ(table.GetItemText(2, 2), "") << "no record";
    // The loaded records outlive the table, so they are dropped here to keep them out of later
    // tests.
    FreeFinanceMap(false);
}

TEST_F(ReportTableTest, ASortedPageFillsOnlyRowNumbersAndNeverPastItsRows)
{
    SetRequest(kScopeMarket, 0x1100);
    table.SetPagedMode(TRUE);
    const auto list = MakeStocks(7);
    Open("10073,10058,10047,10057", list);
    table.SetSortColumn(table.GetColumnIndexById(kColChangePercent));
    // Both ends count: 1 to 5 is five rows, six with the heading.
    GridPageRange range{1, 5};
    table.OnPageChanged(&range);
    EXPECT_EQ(table.GetRowCount(), 6);
    EXPECT_EQ(table.GetItemText(3, 0), "3");
    EXPECT_EQ(table.GetItemText(3, 1), "") << "the stock comes with the server's page";
    EXPECT_EQ(table.GetStockAtRow(3), nullptr);

    // Unsorted, a page that runs past the list stops at its last stock.
    table.SetSortColumn(-1);
    // The range counts list positions from 1, so row r shows position 5 + r - 1. Row 1 gets the
    // fifth stock, list[4], row 3 the seventh and last, list[6], and row 4 has none left.
    GridPageRange past{5, 12};
    table.OnPageChanged(&past);
    EXPECT_EQ(table.GetStockAtRow(1), list[4]);
    EXPECT_EQ(table.GetStockAtRow(3), list[6]);
    EXPECT_EQ(table.GetStockAtRow(4), nullptr);
}

TEST_F(ReportTableTest, RemovingAStockRewritesTheBlockWhole)
{
    const char block[] = "测试板块";
    const auto list = MakeStocks(3);
    SetRequest(kScopeBlock, 0x1400, block);
    // The block is created without stocks. The two members read back later can therefore only come
    // from the table writing out its whole remaining list.
    ASSERT_NE(GetPublicData()->AddStocksToBlock(block, kBlockCreate, nullptr, nullptr, FALSE), 0);
    Open("10058,10047", list);
    EXPECT_EQ(table.RemoveStockFromList(TRUE, list[1]), 1);
    EXPECT_EQ(BoundRows(table), 2);
    // The rows close up after the removal: list[2] moves from row 3 to row 2.
    EXPECT_EQ(table.GetStockAtRow(2), list[2]);
    std::vector<StockKey> members;
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath(block), members));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], list[0]->key);
    EXPECT_EQ(members[1], list[2]->key);

    SetRequest(kScopeBlock, 0x1400, "");
    EXPECT_EQ(table.RemoveStockFromList(TRUE, list[0]), -1) << "a list without a block name is not saved";
}

TEST_F(ReportTableTest, KeysAndCharactersGoToTheActivePageFrame)
{
    struct Frame : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // Only the two forwarded kinds are recorded, since creating the window and other
            // traffic also pass through here. Everything still goes on to the base class.
            if (message == WM_COMMAND || message == WM_CHAR)
                seen.push_back({message, wParam, lParam});
            return CWnd::WindowProc(message, wParam, lParam);
        }
        struct Seen {
            UINT message;
            WPARAM wParam;
            LPARAM lParam;
        };
        std::vector<Seen> seen;
    } frame;
    frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    activeFrame = &frame;
    table.SendMessage(WM_SYSKEYDOWN, VK_F10, 0);
    // F9 is the counterexample: the frame records two messages for three keys, so this one must
    // not be turned into a command.
    table.SendMessage(WM_SYSKEYDOWN, VK_F9, 0);
    table.SendMessage(WM_CHAR, '6', 0);
    // This is put back before the first ASSERT, which may leave the test early. The frame is a
    // local object, and the fixture would otherwise keep a pointer to it after it is gone.
    activeFrame = &host;
    ASSERT_EQ(frame.seen.size(), 2u);
    EXPECT_EQ(frame.seen[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(frame.seen[0].wParam, kStockInfoCommand);
    EXPECT_EQ(frame.seen[1].message, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(frame.seen[1].wParam, static_cast<WPARAM>('6'));
    // LPARAM may be wider than 32 bits and sign-extended, so only the low 32 bits are compared.
    EXPECT_EQ(static_cast<uint32_t>(frame.seen[1].lParam), 0xFFFF0000u);
    frame.DestroyWindow();
}

TEST_F(ReportTableTest, TheDragCursorsComeFromTheResources)
{
    for (int i = 0; i < 3; ++i) {
        HCURSOR cursor = CZqGridTable::GetDragCursor(i);
        ASSERT_NE(cursor, nullptr) << kReportDragCursorIds[i];
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, 0u);
        // GetIconInfo hands out new bitmaps that the caller must delete. The colour bitmap is null
        // for a black-and-white cursor.
        if (info.hbmMask != NULL)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor != NULL)
            ::DeleteObject(info.hbmColor);
    }
    EXPECT_EQ(CZqGridTable::GetDragCursor(3), nullptr);
}

TEST_F(ReportTableTest, TheRefreshMessageAsksForData)
{
    Open("10058,10047", MakeStocks(3));
    ShowRows(3);
    // With the same set-up, a timer tick sends nothing because the table lies in no page frame.
    // The refresh message does not wait for that and sends its request at once.
    table.SendMessage(kReportRefreshMessage, 0, 0);
    ASSERT_EQ(SentPackets().size(), 1u);
    // The packet carries the table's requester id at byte 4, and FromRequesterId leads from that
    // id back to the table.
    EXPECT_EQ(U32At(SentPackets()[0].bytes, 4), table.RequesterId());
    EXPECT_EQ(CZqGridTable::FromRequesterId(table.RequesterId()), &table);
}

}  // namespace
