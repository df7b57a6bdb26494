// The choose-range dialog: the categories and user blocks it lists, the rows the requester's
// range ticks, the chosen list and shared range handed back, the warning for an empty choice,
// and the common blocks written into UsrDefblock.def.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <string>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/DlgSelectRange.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"

namespace {

// Runs CDlgSelectRange as a modeless window for a Requester, which answers service 3 with its
// range and records the list that service 1 brings. SetUp builds a temporary program folder with
// two user blocks, registers the fixture markets and puts a stock source and a box recorder in
// place. The tests create the dialog, tick rows directly or through input messages and call OnOK.
// They then compare what reached the requester, the boxes shown, the ticks or the profile file on
// disk.
UINT CompileData() { return ::RegisterWindowMessageA("Compile Data"); }

void Write(const std::string& path, const std::string& text)
{
    // Binary mode keeps the \r\n of the texts as they stand, and an existing file is replaced
    // whole.
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// The requesting window: hands out its range for wParam 3 and records the list of wParam 1.
class Requester : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message carries plain pointers, which mean something only within one process; a
        // message that fails the check goes on to CWnd and lParam is not read.
        if (message == CompileData() && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            if (wParam == 3)
                return reinterpret_cast<LRESULT>(&range);
            if (wParam == 1) {
                for (INT_PTR i = 0; i < reinterpret_cast<CPtrArray*>(lParam)->GetSize(); ++i) {
                    const auto* item = static_cast<const RangeItem*>(reinterpret_cast<CPtrArray*>(lParam)->GetAt(i));
                    // Name and code are copied out, so the record can be compared after the dialog
                    // and its items are gone.
                    chosen.push_back({std::string(item->name), item->code});
                }
                // Counted while the message is being handled, so it shows the shared range exactly
                // as a requester finds it.
                stocksSeen = RangeStockArray().GetSize();
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Holds items made with new; the fixture's TearDown deletes them.
    CPtrArray range;
    std::vector<std::pair<std::string, int32_t>> chosen;
    // -1 means service 1 never came, which a count of 0 could not tell from an empty range.
    INT_PTR stocksSeen = -1;
};

std::vector<std::string> g_boxes;
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT)
{
    g_boxes.emplace_back(text);
    return IDOK;
}

void CategorySource(const RangeItem& item, CPtrArray& stocks)
{
    // Only category 0x1101 has stocks, the three at indexes 2, 3 and 4 of market 0x1100; any other
    // item adds none.
    if (item.code == 0x1101)
        for (int i = 0; i < 3; ++i)
            stocks.Add(GetMarketInfo(0x1100)->GetStock(2 + i));
}

// Text and value must both match, since a text alone could belong to a row of another value. Gives
// -1 when no row fits, so callers check for 0 or more before using it.
int RowOf(const CDlgSelectRange& dialog, const char* text, int32_t value)
{
    for (int row = 0; row < dialog.GetRowCount(); ++row)
        if (dialog.GetRowText(row) == text && dialog.GetRowValue(row) == value)
            return row;
    return -1;
}

class SelectRangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the block folder is asked for, so that the path lies in the temporary folder.
        SetModuleFolder(folder.Path().c_str());
        // File names are appended directly below, so the path has to end with its separator.
        blocks = GetFolderPath(kFolderBlock).GetString();
        ::CreateDirectoryA(blocks.c_str(), nullptr);
        // Empty files are enough: the name without .blk becomes the text of the row.
        for (const char* file : {"长线.blk", "短线.blk"})
            Write(blocks + file, "");
        RegisterFixtureMarkets();
        SetRangeStockSource(&CategorySource);
        previousBox = SetSelectRangeMessageBox(&RecordBox);
        g_boxes.clear();
        // The dialog needs a real window to send its messages to, so a failure here stops the
        // test.
        ASSERT_TRUE(requester.CreateEx(0, nullptr, "requester", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    }
    void TearDown() override
    {
        // Frees the items before the requester and its array go; the array itself would not delete
        // them.
        for (INT_PTR i = 0; i < requester.range.GetSize(); ++i)
            delete static_cast<RangeItem*>(requester.range.GetAt(i));
        requester.DestroyWindow();
        SetSelectRangeMessageBox(previousBox);
        SetRangeStockSource(nullptr);
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
        SetModuleFolder("");
    }
    MarketTempFolder folder;
    std::string blocks;
    Requester requester;
    SelectRangeMessageBox previousBox = nullptr;
};

}  // namespace

TEST_F(SelectRangeTest, RangeChoiceTicksTheRequestersRangeAndHandsBackTheChoice)
{
    // On the heap, because TearDown deletes every item of the requester's range.
    auto* held = new RangeItem;
    held->name = "长线";
    held->code = kRangeItemBlock;
    requester.range.Add(held);
    CDlgSelectRange dialog(&requester);
    ASSERT_TRUE(dialog.Create(kSelectRangeDialog, &requester));
    EXPECT_GE(RowOf(dialog, "A股", 0x1101), 0) << "the Shanghai A shares";
    EXPECT_GE(RowOf(dialog, "外汇", 0x8100), 0);
    const int own = RowOf(dialog, "长线", kRangeItemBlock);
    ASSERT_GE(own, 0) << "user blocks follow the categories";
    EXPECT_GT(own, RowOf(dialog, "A股", 0x1101));
    int ticked = 0;
    for (int row = 0; row < dialog.GetRowCount(); ++row)
        ticked += dialog.IsRowTicked(row) ? 1 : 0;
    EXPECT_EQ(ticked, 1) << "only the row the requester's range names";
    EXPECT_TRUE(dialog.IsRowTicked(own));

    // Nothing ticked: the warning, and nothing reaches the requester.
    dialog.SetRowTicked(own, false);
    // Emptied so that the count the requester records later can come only from the OK below.
    RangeStockArray().RemoveAll();
    dialog.OnOK();
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"对不起，您还没有选取分类，请重新选择！"}));
    EXPECT_TRUE(requester.chosen.empty());
    // The dialog is used again below, so the test cannot go on without its window.
    ASSERT_TRUE(::IsWindow(dialog.m_hWnd)) << "the dialog stays open";

    dialog.SetRowTicked(RowOf(dialog, "A股", 0x1101), true);
    dialog.OnOK();
    EXPECT_EQ(requester.chosen, (std::vector<std::pair<std::string, int32_t>>{{"A股", 0x1101}}));
    EXPECT_EQ(requester.stocksSeen, 3) << "the shared range was collected before the requester heard";
    // OnOK may have destroyed the window already, so it is asked first.
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();
}

TEST_F(SelectRangeTest, CommonBlocksAreTheTickedUserBlocks)
{
    const std::string user = blocks + "UsrDefblock.def";
    Write(user, "[常用板块]\r\n 长线 =\r\n");
    Write(blocks + "block.def", "");
    {
        CDlgSelectRange dialog(&requester);
        // Set before Create, because the rows are already filled when Create returns.
        dialog.m_nMode = kSelectRangeCommonBlocks;
        ASSERT_TRUE(dialog.Create(kSelectRangeDialog, &requester));
        EXPECT_LT(RowOf(dialog, "A股", 0x1101), 0) << "no categories in this mode";
        const int longRow = RowOf(dialog, "长线", kRangeItemBlock), shortRow = RowOf(dialog, "短线", kRangeItemBlock);
        ASSERT_GE(longRow, 0);
        ASSERT_GE(shortRow, 0);
        EXPECT_TRUE(dialog.IsRowTicked(longRow)) << "a name with blanks around it still ticks";
        EXPECT_FALSE(dialog.IsRowTicked(shortRow));
        dialog.SetRowTicked(longRow, false);
        dialog.SetRowTicked(shortRow, true);
        dialog.OnOK();
        // One ticked row is a valid choice, so the warning for an empty one must not appear.
        EXPECT_TRUE(g_boxes.empty());
        if (::IsWindow(dialog.m_hWnd))
            dialog.DestroyWindow();
    }
    char keys[256] = {};
    // A null key name returns all keys of the section, each followed by a null character.
    const DWORD length = ::GetPrivateProfileStringA("常用板块", nullptr, "", keys, sizeof keys, user.c_str());
    // The length counts the null after the key, so one is taken off; an empty section gives 0 and
    // must not go below it. A second key would leave a null inside the string and fail the
    // comparison.
    EXPECT_EQ(std::string(keys, length > 0 ? length - 1 : 0), "短线");
}

namespace {

// The dialog with the list's tick notices counted.
class CountingRangeDialog : public CDlgSelectRange {
public:
    using CDlgSelectRange::CDlgSelectRange;
    int notices = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only counts; the message still goes on to the dialog, which handles it as usual.
        if (message == CVelListCtrlBase::DragDataMessage())
            ++notices;
        return CDlgSelectRange::WindowProc(message, wParam, lParam);
    }
};

void HoldKey(int key, bool down)
{
    // Starts from the thread's current key state so that only the one key changes; 0x80 is the bit
    // that marks a key as down.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[key] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

int TickedCount(const CDlgSelectRange& dialog)
{
    int ticked = 0;
    for (int row = 0; row < dialog.GetRowCount(); ++row)
        ticked += dialog.IsRowTicked(row) ? 1 : 0;
    return ticked;
}

}  // namespace

TEST_F(SelectRangeTest, TheCheckListFlipsRowsByClickSpaceAndKeys)
{
    CountingRangeDialog dialog(&requester);
    ASSERT_TRUE(dialog.Create(kSelectRangeDialog, &requester));
    CVelListCtrlBase& list = dialog.GetList();
    EXPECT_EQ(list.GetListType(), 18);
    const int rows = dialog.GetRowCount();
    // Row 1 is clicked below, and Ctrl+A needs further rows that are still clear.
    ASSERT_GT(rows, 2);
    CRect cell;
    // The click lands two pixels inside the left edge of this row's label, at half its height.
    list.GetItemRect(1, &cell, LVIR_LABEL);
    ::SendMessageA(list.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 2, cell.CenterPoint().y));
    ::SendMessageA(list.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.CenterPoint().y));
    EXPECT_TRUE(dialog.IsRowTicked(1)) << "a click flips its row";
    EXPECT_EQ(dialog.notices, 1);
    // The space bar acts on the marked row, so the mark is set here and not left to the click.
    list.SetSelectionMark(1);
    ::SendMessageA(list.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(dialog.IsRowTicked(1)) << "the space bar flips the focused row";
    HoldKey(VK_CONTROL, true);
    ::SendMessageA(list.m_hWnd, WM_KEYDOWN, 'A', 0);
    // Released at once; a Ctrl still down would turn the Shift+A below into another key
    // combination.
    HoldKey(VK_CONTROL, false);
    EXPECT_EQ(TickedCount(dialog), rows) << "Ctrl+A ticks every row";
    HoldKey(VK_SHIFT, true);
    ::SendMessageA(list.m_hWnd, WM_KEYDOWN, 'A', 0);
    HoldKey(VK_SHIFT, false);
    EXPECT_EQ(TickedCount(dialog), 0) << "Shift+A clears every row";
    // Click and space make 2. No row is ticked before Ctrl+A and every row before Shift+A, so each
    // flips all rows once: with 5 rows that is 2 + 5 + 5 = 12.
    EXPECT_EQ(dialog.notices, 2 + 2 * rows) << "each flip is told";
    dialog.DestroyWindow();
}

TEST_F(SelectRangeTest, CommonBlocksAreWrittenAsideAndAFailedWriteKeepsTheFile)
{
    const std::string user = blocks + "UsrDefblock.def";
    // The file holds 长线 and the choice below is 短线, so a save that went through and one that did
    // not can be told apart.
    Write(user, "[常用板块]\r\n长线=\r\n[自定义板块]\r\n长线=\r\n");
    const std::string before = MarketTempFolder::ReadBytes(user);
    int kept = 0;
    // Lets a different step of the write fail in each round, with a new dialog and the same
    // starting file.
    for (int failAt = 0; failAt < 6; ++failAt) {
        ProfileWriteAside::SetFailureHook([failAt](int step) { return step == failAt; });
        CDlgSelectRange dialog(&requester);
        dialog.m_nMode = kSelectRangeCommonBlocks;
        ASSERT_TRUE(dialog.Create(kSelectRangeDialog, &requester));
        // Clears 长线, which the file had ticked, and leaves 短线 as the only choice.
        for (int row = 0; row < dialog.GetRowCount(); ++row)
            dialog.SetRowTicked(row, dialog.GetRowText(row) == "短线");
        dialog.OnOK();
        // The hook is global, so it is removed before anything else is written.
        ProfileWriteAside::SetFailureHook(nullptr);
        if (::IsWindow(dialog.m_hWnd))
            dialog.DestroyWindow();
        const std::string after = MarketTempFolder::ReadBytes(user);
        // A changed file means the save went through, so it must hold the new choice completely.
        if (after != before) {
            char keys[256] = {};
            const DWORD length = ::GetPrivateProfileStringA("常用板块", nullptr, "", keys, sizeof keys, user.c_str());
            EXPECT_EQ(std::string(keys, length > 0 ? length - 1 : 0), "短线") << "whole or not at all, step " << failAt;
            // Puts the first bytes back so that the next round compares against the same state.
            Write(user, before);
        } else {
            ++kept;
        }
    }
    // If the hook stopped no write, every round would take the first branch and pass; this makes
    // sure that at least one failure really happened.
    EXPECT_GT(kept, 0) << "a failed step left the file as it was";
}
