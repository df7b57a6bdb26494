// The choose-range dialog: the categories and user blocks it lists, the rows the requester's
// range ticks, the chosen list and shared range handed back, the warning for an empty choice,
// and the common blocks written into UsrDefblock.def.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/DlgSelectRange.h"
#include "tickdesk/tools/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"

namespace {

UINT CompileData() { return ::RegisterWindowMessageA("Compile Data"); }

void Write(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// The requesting window: hands out its range for wParam 3 and records the list of wParam 1.
class Requester : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CompileData() && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            if (wParam == 3)
                return reinterpret_cast<LRESULT>(&range);
            if (wParam == 1) {
                for (INT_PTR i = 0; i < reinterpret_cast<CPtrArray*>(lParam)->GetSize(); ++i) {
                    const auto* item = static_cast<const RangeItem*>(reinterpret_cast<CPtrArray*>(lParam)->GetAt(i));
                    chosen.push_back({std::string(item->name), item->code});
                }
                stocksSeen = RangeStockArray().GetSize();
            }
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    CPtrArray range;
    std::vector<std::pair<std::string, int32_t>> chosen;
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
    if (item.code == 0x1101)
        for (int i = 0; i < 3; ++i)
            stocks.Add(GetMarketInfo(0x1100)->GetStock(2 + i));
}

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
        SetModuleFolder(folder.Path().c_str());
        blocks = GetFolderPath(kFolderBlock).GetString();
        ::CreateDirectoryA(blocks.c_str(), nullptr);
        for (const char* file : {"长线.blk", "短线.blk"})
            Write(blocks + file, "");
        RegisterFixtureMarkets();
        SetRangeStockSource(&CategorySource);
        previousBox = SetSelectRangeMessageBox(&RecordBox);
        g_boxes.clear();
        ASSERT_TRUE(requester.CreateEx(0, nullptr, "requester", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    }
    void TearDown() override
    {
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
    RangeStockArray().RemoveAll();
    dialog.OnOK();
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"对不起，您还没有选取分类，请重新选择！"}));
    EXPECT_TRUE(requester.chosen.empty());
    ASSERT_TRUE(::IsWindow(dialog.m_hWnd)) << "the dialog stays open";

    dialog.SetRowTicked(RowOf(dialog, "A股", 0x1101), true);
    dialog.OnOK();
    EXPECT_EQ(requester.chosen, (std::vector<std::pair<std::string, int32_t>>{{"A股", 0x1101}}));
    EXPECT_EQ(requester.stocksSeen, 3) << "the shared range was collected before the requester heard";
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
        EXPECT_TRUE(g_boxes.empty());
        if (::IsWindow(dialog.m_hWnd))
            dialog.DestroyWindow();
    }
    char keys[256] = {};
    const DWORD length = ::GetPrivateProfileStringA("常用板块", nullptr, "", keys, sizeof keys, user.c_str());
    EXPECT_EQ(std::string(keys, length > 0 ? length - 1 : 0), "短线");
}
