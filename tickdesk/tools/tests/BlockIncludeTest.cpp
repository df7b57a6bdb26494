// The blocks of a stock: the caption and the rows with their counts, the refresh from the
// active page, the double click that asks the frame for the block's quotes, and the block-type
// choice of the block report.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/BlockIncludeDlg.h"
#include "tickdesk/tools/BlockSubTypeSelect.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"

namespace {

// Binary mode keeps the "\r\n" of the definition texts as two bytes; text mode would write
// "\r\r\n". A file already there is replaced whole. The folder has to exist, hence the
// CreateDirectoryA in SetUp before the first call.
void Write(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::string Caption(HWND hWnd)
{
    char text[128] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

using Rows = std::vector<std::pair<std::string, std::string>>;

// The dialog's own row order is left open: pairs are sorted by the bytes of the name, so an
// expected list must be written in that order too. In GBK 长线 (first byte 0xB3) comes before 演示银行
// (0xD1); in UTF-8 it would be the other way round.
Rows SortedRows(const CBlockIncludeDlg& dialog)
{
    Rows rows;
    for (int i = 0; i < dialog.GetRowCount(); ++i)
        rows.emplace_back(dialog.GetRowText(i, 0).GetString(), dialog.GetRowText(i, 1).GetString());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The active page frame: records the blocks it is asked to report.
class FrameWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
        // lParam is read as a pointer, which has a meaning only inside the process that made it; a
        // message that fails the check goes on to CWnd instead.
        if (message == drag && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            // The text is copied into a string here, so the record outlives the sender's
            // structure.
            asked.emplace_back(static_cast<int>(wParam), reinterpret_cast<const DragStockInfo*>(lParam)->text);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<int, std::string>> asked;
};

// Until a test sets pageStock the answer is null, which plays a frame without an open page.
class PageStandIn : public ToolFrameStandIn {
public:
    const StockEntry* GetActivePageStock() override { return pageStock; }
    const StockEntry* pageStock = nullptr;
};

class BlockIncludeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module folder is set first, so that the block folder asked for below lies in the
        // temporary one.
        SetModuleFolder(folder_.Path().c_str());
        RegisterFixtureMarkets();
        blocks_ = GetFolderPath(kFolderBlock).GetString();
        ::CreateDirectoryA(blocks_.c_str(), nullptr);
        Write(blocks_ + "block.def", "[行业板块]\r\n演示银行=\r\n[概念板块]\r\n演示科技=\r\n");
        ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("演示银行"),
                                      {FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600001"), FixtureKey(0x1101, "600004")}));
        ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("演示科技"), {FixtureKey(0x1101, "600001"), FixtureKey(0x1101, "600000")}));
        // 长线 stands in no definition file, yet the second test expects it as a row: the block file
        // alone is enough. Expected counts follow from the three files: 600000 and 600001 are in
        // 演示银行 (3) and 演示科技 (2), 600004 in 演示银行 (3) and 长线 (1).
        ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {FixtureKey(0x1101, "600004")}));
        ASSERT_TRUE(parent_.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 300, NULL, NULL));
    }
    void TearDown() override
    {
        parent_.DestroyWindow();
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
        SetModuleFolder("");
    }
    // The key lives in a member because FindStock takes its address. Each call overwrites it, and
    // 0x1101 is fixed, so the 0x1201 stock is looked up by hand in the first test.
    const StockEntry* Stock(const char* code) { return FindStock(&(key_ = FixtureKey(0x1101, code)), false); }

    MarketTempFolder folder_;
    std::string blocks_;
    CWnd parent_;
    StockKey key_{};
};

}  // namespace

TEST_F(BlockIncludeTest, ListsTheBlocksOfTheStockWithTheirCounts)
{
    const StockEntry* pufa = Stock("600000");
    ASSERT_NE(pufa, nullptr);
    // The constructor does the whole work: window, caption, rows and visibility are checked with
    // no further call in between.
    CBlockIncludeDlg dialog(pufa, &parent_);
    ASSERT_NE(dialog.m_hWnd, HWND(NULL));
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
    EXPECT_EQ(Caption(dialog.m_hWnd), "浦发银行(600000)所属板块");
    EXPECT_EQ(SortedRows(dialog), (Rows{{"演示科技", "2"}, {"演示银行", "3"}}));
    const HWND list = ::GetDlgItem(dialog.m_hWnd, kBlockIncludeList);
    EXPECT_EQ(::SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 150);
    EXPECT_EQ(::SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), 60);
    const DWORD extended = ListView_GetExtendedListViewStyle(list);
    // The mask holds one flag more than the expected value, so LVS_EX_ONECLICKACTIVATE has to be
    // off as well: a single click must not activate a row.
    EXPECT_EQ(extended & (LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_ONECLICKACTIVATE),
              DWORD(LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
    // Zeroed, the item means row 0, column 0; the mask asks for the image index alone.
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    ASSERT_TRUE(ListView_GetItem(list, &item));
    EXPECT_EQ(item.iImage, 4);

    // A stock no block holds: no rows, the caption still names it; null keeps the stock.
    const StockEntry* shenfa = FindStock(&(key_ = FixtureKey(0x1201, "000001")), false);
    ASSERT_NE(shenfa, nullptr);
    EXPECT_EQ(dialog.SetStock(shenfa), 1);
    // Still 1 with an empty list: the result is not a row count.
    EXPECT_EQ(dialog.Fill(), 1);
    EXPECT_EQ(dialog.GetRowCount(), 0);
    EXPECT_EQ(Caption(dialog.m_hWnd), "深发展A(000001)所属板块");
    EXPECT_EQ(dialog.SetStock(nullptr), 0);
    EXPECT_EQ(dialog.GetStock(), shenfa);

    // "关闭" hides the window and keeps it for the next use.
    ::SendMessageA(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(dialog.m_hWnd));
}

TEST_F(BlockIncludeTest, RefreshTakesThePageStockAndActivationAsksTheFrame)
{
    // Handed to nobody: constructing it is what lets the dialog reach it. Declared before the
    // dialog, it also outlives it.
    PageStandIn services;
    CBlockIncludeDlg dialog(Stock("600004"), &parent_);
    ASSERT_NE(dialog.m_hWnd, HWND(NULL));
    EXPECT_EQ(SortedRows(dialog), (Rows{{"长线", "1"}, {"演示银行", "3"}}));

    ::SendMessageA(dialog.m_hWnd, WM_COMMAND, kBlockIncludeRefresh, 0);
    EXPECT_EQ(SortedRows(dialog), (Rows{{"长线", "1"}, {"演示银行", "3"}})) << "no page: nothing changes";
    services.pageStock = Stock("600001");
    ::SendMessageA(dialog.m_hWnd, WM_COMMAND, kBlockIncludeRefresh, 0);
    EXPECT_EQ(Caption(dialog.m_hWnd), "邯郸钢铁(600001)所属板块");
    EXPECT_EQ(SortedRows(dialog), (Rows{{"演示科技", "2"}, {"演示银行", "3"}}));

    FrameWindow frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    // Sends the dialog the notice its list would send on a double click, so no mouse input is
    // needed. The row number is passed on unchecked, which allows rows that do not exist.
    auto activate = [&](int row) {
        NMITEMACTIVATE notice{};
        notice.hdr.hwndFrom = ::GetDlgItem(dialog.m_hWnd, kBlockIncludeList);
        notice.hdr.idFrom = kBlockIncludeList;
        notice.hdr.code = LVN_ITEMACTIVATE;
        notice.iItem = row;
        ::SendMessageA(dialog.m_hWnd, WM_NOTIFY, kBlockIncludeList, reinterpret_cast<LPARAM>(&notice));
    };
    activate(0);
    EXPECT_TRUE(frame.asked.empty()) << "no active frame: nothing sent";
    services.frame = frame.m_hWnd;
    // The list has two rows, so row 1 is reported and row 7 is ignored: two notices, one request.
    activate(1);
    activate(7);
    ASSERT_EQ(frame.asked.size(), 1u);
    // The name is read back from the row rather than written out, since the row order is not
    // fixed.
    EXPECT_EQ(frame.asked[0], std::make_pair(4101, std::string(dialog.GetRowText(1, 0).GetString())));
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd)) << "the dialog stays open";
    frame.DestroyWindow();
}

TEST_F(BlockIncludeTest, BlockTypeChoiceListsTheCategoriesAndNeedsASelection)
{
    // A null caption gives the default one checked below; the second dialog passes its own. Create
    // opens the window without a modal loop, so OnOK can be called directly and the state read
    // after it.
    CBlockSubTypeSelect choice(&parent_, nullptr);
    ASSERT_TRUE(choice.Create(kBlockSubTypeDialog, &parent_));
    choice.ShowWindow(SW_SHOW);
    EXPECT_EQ(Caption(choice.m_hWnd), "板块类型选择");
    std::vector<std::string> rows;
    for (int i = 0; i < choice.List().GetItemCount(); ++i)
        rows.emplace_back(choice.List().GetItemText(i, 0).GetString());
    EXPECT_EQ(rows, (std::vector<std::string>{"全部板块股", "行业板块", "概念板块"})) << "block.def without UsrDefblock.def";

    // OK goes by the selection mark, and -1 means that no row has it.
    choice.List().SetSelectionMark(-1);
    choice.OnOK();
    EXPECT_TRUE(::IsWindowVisible(choice.m_hWnd)) << "OK without a selection stays";
    EXPECT_TRUE(choice.GetChosenType().IsEmpty());
    choice.List().SetSelectionMark(2);
    choice.OnOK();
    EXPECT_EQ(std::string(choice.GetChosenType().GetString()), "概念板块");
    EXPECT_FALSE(::IsWindowVisible(choice.m_hWnd)) << "a selection ends the choice";
    choice.DestroyWindow();

    Write(blocks_ + "UsrDefblock.def", "[自定义板块]\r\n长线=\r\n");
    CBlockSubTypeSelect user(&parent_, "选择");
    ASSERT_TRUE(user.Create(kBlockSubTypeDialog, &parent_));
    EXPECT_EQ(Caption(user.m_hWnd), "选择");
    // block.def and its two sections are still there, but two rows are left: the general one and
    // the section of UsrDefblock.def. Once the user's file exists, its categories take the place
    // of those in block.def.
    ASSERT_EQ(user.List().GetItemCount(), 2);
    EXPECT_EQ(std::string(user.List().GetItemText(1, 0).GetString()), "自定义板块");
    user.DestroyWindow();
}
