// The batch add: the table's rows on screen with their marks, the add button following the
// marks, and the marked stocks joining the block picked in the add-to-block dialog, once each.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/BlockBatch.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/tests/ModalDriver.h"

namespace {

// The active page's table as the frame hands it over.
class TableRows : public ToolFrameServices {
public:
    // Registers itself as the frame for as long as it lives, so a dialog created meanwhile gets
    // its rows from here.
    TableRows() { SetToolFrameServices(this); }
    ~TableRows() override { SetToolFrameServices(nullptr); }
    // Notes each requested kind for the test to check and passes null rows on too; the returned
    // count includes them.
    int CollectActiveTableStocks(int nKind, CPtrArray& stocks) override
    {
        kinds.push_back(nKind);
        for (StockEntry* stock : rows)
            stocks.Add(stock);
        return static_cast<int>(rows.size());
    }
    std::vector<StockEntry*> rows;
    std::vector<int> kinds;
};

bool Enabled(const CBlockBatch& dialog, UINT id) { return ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, id)) != FALSE; }

// A key on a row of the mark list, as the user flips a mark with the space bar.
void FlipMark(CBlockBatch& dialog, int row)
{
    // The list view applies the space bar to the focused row, so focus and selection are set
    // first. Sending the key takes the control's own path, including the notifications that the
    // add button depends on.
    CVelListCtrlBase& list = dialog.List();
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(row);
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
}

// Sets up a folder, markets and a table for one test. Members are destroyed in reverse order, so
// the table unregisters before the folder goes. Tests declare the dialog after this object, which
// ends it before the stocks its rows point to.
struct BatchWorld {
    BatchWorld()
    {
        // Comes before the block folder is created, because that path is asked for right after and
        // has to lie in the temporary folder.
        SetModuleFolder(folder.Path().c_str());
        RegisterFixtureMarkets();
        ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
        for (const char* code : {"600000", "600001", "600004"}) {
            const StockKey key = FixtureKey(0x1101, code);
            // A code the fixture lacks is skipped silently, which is why both tests assert the
            // number of rows before they index them.
            if (StockEntry* stock = FindStock(&key, false))
                table.rows.push_back(stock);
        }
    }
    ~BatchWorld()
    {
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
        SetModuleFolder("");
    }
    MarketTempFolder folder;
    TableRows table;
};

}  // namespace

TEST(BlockBatchTest, RowsOnScreenWithMarksThatEnableTheAddButton)
{
    BatchWorld world;
    // At least two stocks are needed: after the null is inserted at index 1, the second stock is
    // looked up at index 2.
    ASSERT_GE(world.table.rows.size(), 2u);
    world.table.rows.insert(world.table.rows.begin() + 1, nullptr);  // a row the table could not name
    CBlockBatch dialog(nullptr);
    ASSERT_TRUE(dialog.Create(kBlockBatchDialog, nullptr));
    EXPECT_EQ(world.table.kinds, std::vector<int>{2}) << "the rows now on screen";
    CVelListCtrlBase& list = dialog.List();
    // The null row is left out of the list, so four table rows give three items.
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(world.table.rows.size()) - 1);
    EXPECT_EQ(std::string(list.GetItemText(0, 0).GetString()), "600000");
    EXPECT_EQ(std::string(list.GetItemText(0, 1).GetString()), "浦发银行");
    EXPECT_EQ(std::string(list.GetItemText(1, 0).GetString()), "600001");
    // Past the skipped row the numbers differ: list row 1 is table row 2. The item data carries
    // the stock, so a marked row cannot be traced back by its position in the table.
    EXPECT_EQ(reinterpret_cast<StockEntry*>(list.GetItemData(1)), world.table.rows[2]);
    EXPECT_NE(list.GetStyle() & WS_VISIBLE, 0u) << "shown at the start";

    EXPECT_FALSE(Enabled(dialog, kBlockBatchAdd)) << "no mark";
    // The key is sent twice to the same row, so the button has to follow both the setting and the
    // clearing of the last mark.
    FlipMark(dialog, 1);
    EXPECT_TRUE(Enabled(dialog, kBlockBatchAdd)) << "one mark";
    FlipMark(dialog, 1);
    EXPECT_FALSE(Enabled(dialog, kBlockBatchAdd)) << "the mark cleared";
    dialog.SendMessage(WM_COMMAND, kBlockBatchMarkAll, 0);
    EXPECT_TRUE(Enabled(dialog, kBlockBatchAdd));
    dialog.SendMessage(WM_COMMAND, kBlockBatchClearAll, 0);
    EXPECT_FALSE(Enabled(dialog, kBlockBatchAdd));
    dialog.DestroyWindow();
}

TEST(BlockBatchTest, MarkedStocksJoinThePickedBlockOnce)
{
    BatchWorld world;
    ASSERT_EQ(world.table.rows.size(), 3u);
    CBlockBatch dialog(nullptr);
    ASSERT_TRUE(dialog.Create(kBlockBatchDialog, nullptr));
    // Rows 0 and 2 are marked and row 1 is passed over, so adding all rows or just a leading run
    // would show in the result.
    FlipMark(dialog, 0);
    FlipMark(dialog, 2);

    // Twice: the add-to-block dialog opens on 自选板块 and its OK hands that block over.
    for (int round = 0; round < 2; ++round) {
        // Declared inside the loop, so the second round cannot pass on the caption left by the
        // first.
        std::string caption;
        // Sending the add command does not return until the modal dialog closes, so the first
        // callback has to act on that dialog meanwhile. It posts the button command instead of
        // sending it, which lets the callback finish before the dialog ends.
        ModalDriver::During(
            [&](HWND active) {
                char text[64] = {};
                ::GetWindowTextA(active, text, sizeof text);
                caption = text;
                ::PostMessageA(active, WM_COMMAND, IDOK, 0);
                return true;
            },
            [&] { dialog.SendMessage(WM_COMMAND, kBlockBatchAdd, 0); });
        EXPECT_EQ(caption, "添加到板块...");
    }
    std::vector<StockKey> members;
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("自选板块"), members));
    // Two rounds of adding leave each stock in the block once, in row order.
    EXPECT_EQ(members, (std::vector<StockKey>{world.table.rows[0]->key, world.table.rows[2]->key}));

    // 关闭 in the add-to-block dialog adds nothing.
    dialog.SendMessage(WM_COMMAND, kBlockBatchMarkAll, 0);
    // All three rows are marked now, so an add despite the cancel would raise the count from 2 to
    // 3.
    ModalDriver::During(
        [&](HWND active) {
            ::PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { dialog.SendMessage(WM_COMMAND, kBlockBatchAdd, 0); });
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("自选板块"), members));
    EXPECT_EQ(members.size(), 2u);
    dialog.DestroyWindow();
}
