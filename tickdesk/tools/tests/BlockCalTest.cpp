// The block set arithmetic: the orders of union, difference and intersection, a block with
// itself, the warnings for missing groups, removing result stocks and saving the result.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/BlockCalDlg.h"
#include "tickdesk/tools/BlockSetArithmetic.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

// Kept at file level because the message box hook is a plain function pointer and cannot carry a
// test object.
std::vector<std::string> g_boxes;
// Not reset by SetUp, so a test sets it before any box whose answer matters.
int g_answer = IDNO;
// Stands in for the real box: it notes the text and returns at once, so no test waits for a click.
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT)
{
    g_boxes.emplace_back(text);
    return g_answer;
}

std::vector<std::string> Codes(const std::vector<const StockEntry*>& stocks)
{
    std::vector<std::string> codes;
    for (const StockEntry* s : stocks)
        codes.emplace_back(s->GetCode().GetString());
    return codes;
}

std::string Text(HWND dialog, UINT id)
{
    // Zero-filled, so a control without text reads as an empty string; a text over 127 bytes would
    // be cut.
    char text[128] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

class BlockCalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module folder comes first, since the block folder and the two group files are then
        // created through paths that depend on it.
        SetModuleFolder(folder_.Path().c_str());
        RegisterFixtureMarkets();
        ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
        // A = {1, 2, 3} and B = {3, 4, 2} over 600000, 600001, 600004 and 000001.
        ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("甲组"),
                                      {FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600001"), FixtureKey(0x1101, "600004")}));
        // The shared stocks stand in the opposite order to 甲组, so a result reveals which block's
        // order it follows.
        ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("乙组"),
                                      {FixtureKey(0x1101, "600004"), FixtureKey(0x1201, "000001"), FixtureKey(0x1101, "600001")}));
        ASSERT_TRUE(parent_.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
        // The former hook is kept and put back in TearDown, so other tests do not inherit the
        // recorder.
        previous_ = SetToolMessageBox(&RecordBox);
        g_boxes.clear();
    }
    void TearDown() override
    {
        SetToolMessageBox(previous_);
        parent_.DestroyWindow();
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
        SetModuleFolder("");
    }
    // Goes through the combo box as a user would. CB_SETCURSEL does not send CBN_SELCHANGE, so the
    // notification is sent by hand; without it the dialog would not hear of the new operation.
    std::vector<std::string> Computed(CBlockCalDlg& dialog, int operation)
    {
        ::SendDlgItemMessageA(dialog.m_hWnd, kBlockCalOperation, CB_SETCURSEL, operation, 0);
        ::SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(kBlockCalOperation, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, kBlockCalOperation)));
        dialog.Compute();
        return Codes(dialog.ResultStocks());
    }

    MarketTempFolder folder_;
    CWnd parent_;
    ToolMessageBoxFn previous_ = nullptr;
};

using Codes_ = std::vector<std::string>;

}  // namespace

TEST_F(BlockCalTest, OperationsFollowTheOrdersOfTheBlocks)
{
    CBlockCalDlg dialog(&parent_);
    ASSERT_TRUE(dialog.Create(kBlockCalDialog, &parent_));
    // No group is chosen yet; the button is off at this point, whereas later tests call Compute
    // directly and get the warnings.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, kBlockCalCompute)));
    dialog.TakeBlockName(CBlockCalDlg::kChooseGroup1, "甲组");
    dialog.TakeBlockName(CBlockCalDlg::kChooseGroup2, "乙组");
    // The union keeps the first block's order and appends what only the second holds, so 000001
    // comes last.
    EXPECT_EQ(Computed(dialog, kBlockUnion), (Codes_{"600000", "600001", "600004", "000001"}));
    EXPECT_EQ(Text(dialog.m_hWnd, kBlockCalStatus), "计算结果:共    4 只股票");
    EXPECT_EQ(Computed(dialog, kBlockDifference), (Codes_{"600000"}));
    // The intersection follows the second block: 600004 before 600001, although the first block
    // has them the other way round.
    EXPECT_EQ(Computed(dialog, kBlockIntersection), (Codes_{"600004", "600001"}));
    const HWND list = ::GetDlgItem(dialog.m_hWnd, kBlockCalResult);
    // Zero initialisation selects row 0 and its first column, so only the mask has to be set.
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    ASSERT_TRUE(ListView_GetItem(list, &item));
    EXPECT_EQ(item.iImage, 3);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, kBlockCalSave)));

    // A block with itself, named in another letter case where letters exist.
    dialog.TakeBlockName(CBlockCalDlg::kChooseGroup2, "甲组");
    // With the same block on both sides nothing may be doubled; the difference below is empty,
    // which also turns the save button off.
    EXPECT_EQ(Computed(dialog, kBlockUnion), (Codes_{"600000", "600001", "600004"}));
    EXPECT_EQ(Computed(dialog, kBlockIntersection), (Codes_{"600000", "600001", "600004"}));
    EXPECT_TRUE(Computed(dialog, kBlockDifference).empty());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, kBlockCalSave))) << "nothing to save";
    EXPECT_TRUE(g_boxes.empty());
    dialog.DestroyWindow();

    // The same table without a dialog: whole keys decide membership, not codes.
    StockEntry* a = GetMarketInfo(0x1100)->GetStock(0);
    StockEntry* b = GetMarketInfo(0x1100)->GetStock(1);
    StockEntry* c = GetMarketInfo(0x1100)->GetStock(2);
    StockEntry* other = GetMarketInfo(0x1200)->GetStock(0);
    // c and b are already in the result when the second list is read, so only other is appended.
    EXPECT_EQ(CombineBlocks({a, b, c}, {c, other, b}, kBlockUnion, false), (std::vector<const StockEntry*>{a, b, c, other}));
    // No stock is shared, so the difference returns the first list whole and in order.
    EXPECT_EQ(CombineBlocks({a, b}, {other}, kBlockDifference, false), (std::vector<const StockEntry*>{a, b}));
}

TEST_F(BlockCalTest, WarningsDeletionAndSaving)
{
    CBlockCalDlg dialog(&parent_);
    ASSERT_TRUE(dialog.Create(kBlockCalDialog, &parent_));
    // Three states are tried in turn: no group, only the first, and only the second. The last
    // needs a dialog of its own, as this one keeps its first group once it is set.
    Computed(dialog, kBlockUnion);
    dialog.TakeBlockName(CBlockCalDlg::kChooseGroup1, "甲组");
    dialog.Compute();
    CBlockCalDlg second(&parent_);
    ASSERT_TRUE(second.Create(kBlockCalDialog, &parent_));
    second.TakeBlockName(CBlockCalDlg::kChooseGroup2, "乙组");
    second.Compute();
    second.DestroyWindow();
    // One box for each Compute, and the most general text when both groups are missing.
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"请选择两个股票组合!", "请选择组合二!", "请选择组合一!"}));
    EXPECT_TRUE(dialog.ResultStocks().empty());

    dialog.TakeBlockName(CBlockCalDlg::kChooseGroup2, "乙组");
    ASSERT_EQ(Computed(dialog, kBlockUnion).size(), 4u);
    g_boxes.clear();
    g_answer = IDNO;
    // With no row selected the deletion means the whole result and asks first. Answering No keeps
    // all four, yet the status line is still rewritten.
    dialog.DeleteStocks();
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"确认要删除全部的结果？"}));
    EXPECT_EQ(dialog.ResultStocks().size(), 4u) << "No keeps the rows";
    EXPECT_EQ(Text(dialog.m_hWnd, kBlockCalStatus), "删除结果:还有    4 只股票");

    const HWND list = ::GetDlgItem(dialog.m_hWnd, kBlockCalResult);
    // Rows 1 and 3 are 600001 and 000001. The recorder still answers No, so deleting selected rows
    // does not depend on a Yes.
    ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetItemState(list, 3, LVIS_SELECTED, LVIS_SELECTED);
    dialog.DeleteStocks();
    EXPECT_EQ(Codes(dialog.ResultStocks()), (Codes_{"600000", "600004"}));
    EXPECT_EQ(Text(dialog.m_hWnd, kBlockCalStatus), "删除结果:还有    2 只股票");

    // Saving into 乙组, which holds 600004 already, adds only 600000.
    EXPECT_EQ(dialog.TakeBlockName(CBlockCalDlg::kSaveResult, "乙组"), 1);
    CPtrArray stocks;
    // Read back from the file, not from the dialog: the three old members keep their places and
    // 600000 is added at the end.
    GetPublicData()->ReadBlockFile(&stocks, "乙组", FALSE, nullptr, nullptr, nullptr);
    std::vector<const StockEntry*> members;
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        members.push_back(static_cast<const StockEntry*>(stocks[i]));
    EXPECT_EQ(Codes(members), (Codes_{"600004", "000001", "600001", "600000"}));

    // Row 3 was the last one removed and nothing follows it, so the selection lands on row 1, the
    // last of the two that remain.
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 1) << "the row after the last removed one, or the one before";
    // Index -1 addresses all rows. Clearing the selection makes the next deletion apply to the
    // whole result again.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    g_answer = IDYES;
    g_boxes.clear();
    dialog.DeleteStocks();
    ASSERT_TRUE(dialog.ResultStocks().empty());
    dialog.SaveResult();
    // Only the last box is compared, because the deletion has already recorded its own question.
    EXPECT_EQ(g_boxes.back(), "没有要加入到板块的股票!");
    dialog.DestroyWindow();
}
