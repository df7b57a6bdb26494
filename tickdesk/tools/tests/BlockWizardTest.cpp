// The block wizard's step of choosing a block: the categories of block.def, the blocks of a
// category (the user's own, every block file, or a section), and "完成" handing back the name.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include <commctrl.h>
#include "tickdesk/tools/ORNBlockWIZDlg.h"

namespace {

// Binary, so line ends stay as given. An empty text leaves a file of zero bytes, which is all the
// .blk files of this test need.
void Write(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::vector<std::string> ListRows(CVelListCtrlBase& list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.emplace_back(list.GetItemText(i, 0).GetString());
    return rows;
}

// Searching from -1 starts at the top row; with no selection the result is an empty string.
std::string Selected(CVelListCtrlBase& list)
{
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    return row >= 0 ? std::string(list.GetItemText(row, 0).GetString()) : std::string();
}

// Selects a row as a click does: the list tells the step, which fills or takes it.
void Choose(CVelListCtrlBase& list, int row)
{
    // Row -1 addresses all rows. The old selection is cleared first, so that exactly one row is
    // selected afterwards.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

}  // namespace

TEST(BlockWizardTest, CategoriesBlocksAndTheChosenName)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    const std::string blocks = GetFolderPath(kFolderBlock).GetString();
    ::CreateDirectoryA(blocks.c_str(), nullptr);
    Write(blocks + "block.def", "[地区板块]\r\n北京=1\r\n上海=1\r\n[自定义板块]\r\n我的=1\r\n[全部板块]\r\n[行业板块]\r\n银行=1\r\n");
    Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n自选板块=1\r\n长线=1\r\n短线=1\r\n");
    for (const char* file : {"长线.blk", "自选板块.blk", "银行.blk"})
        Write(blocks + file, "");
    ::CreateDirectoryA((blocks + "子.blk").c_str(), nullptr);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, NULL, NULL));

    ORNBlockWIZDlg wizard(&owner);
    // 短线 has no .blk file; it can be preset because the user's definition file lists it.
    wizard.m_strBlockName = "短线";
    ASSERT_TRUE(wizard.Create(kBlockWizardDialog, &owner));
    ORNBlockPPageBlock& page = wizard.BlockPage();
    CVelListCtrlBase& categories = page.Categories();
    CVelListCtrlBase& list = page.Blocks();
    EXPECT_EQ(categories.GetListType(), 16);
    EXPECT_EQ(list.GetListType(), 8);
    // The user's own and the full category come first although block.def has them third and later;
    // the other sections follow in file order.
    EXPECT_EQ(ListRows(categories), (std::vector<std::string>{"自定义板块", "全部板块", "地区板块", "行业板块"}));
    EXPECT_EQ(Selected(categories), "自定义板块") << "no category preset: the user's own";
    // Both sides are sorted before comparing, so the order of the blocks is left open. 我的 from
    // block.def is missing on purpose: the user's blocks come from UsrDefblock.def.
    std::vector<std::string> own = ListRows(list);
    std::sort(own.begin(), own.end());
    std::vector<std::string> ownExpected = {"自选板块", "长线", "短线"};
    std::sort(ownExpected.begin(), ownExpected.end());
    EXPECT_EQ(own, ownExpected);
    EXPECT_EQ(Selected(list), "短线") << "the preset block is selected";
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page.m_hWnd, kBlockWizardName)));
    // The page's screen rectangle is turned into the wizard's client coordinates before comparing.
    // A client area of 400 by 300 would give (10, 10, 390, 260): 10 free on three sides, 40 at the
    // bottom.
    CRect placed, client;
    page.GetWindowRect(&placed);
    wizard.ScreenToClient(&placed);
    wizard.GetClientRect(&client);
    EXPECT_EQ(placed, CRect(10, 10, client.Width() - 10, client.Height() - 40)) << "placed by the margin";

    // Row 1 goes by the files: 自选板块.blk is left out, and so is 子.blk, which is a folder. Rows 2
    // and 3 go by the section's keys, so 上海 and 北京 appear without files.
    struct Case {
        int row;
        std::vector<std::string> blocks;
    } const cases[] = {{1, {"银行", "长线"}}, {2, {"上海", "北京"}}, {3, {"银行"}}};
    for (const Case& c : cases) {
        Choose(categories, c.row);
        std::vector<std::string> shown = ListRows(list);
        std::vector<std::string> expected = c.blocks;
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << c.row;
    }
    // A block chosen in the list becomes the name; a new block takes what the user typed.
    Choose(list, 0);  // the 行业板块 list holds 银行 alone
    EXPECT_STREQ(page.m_strBlockName, "银行");
    char typed[64] = "";
    ::GetDlgItemTextA(page.m_hWnd, kBlockWizardName, typed, sizeof typed);
    EXPECT_STREQ(typed, "银行");
    ::SendMessageA(page.m_hWnd, WM_COMMAND, kBlockWizardNewBlock, 0);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page.m_hWnd, kBlockWizardName)));
    EXPECT_TRUE(page.m_bNewBlock);
    // The spaces around the name are there to be trimmed: the wizard hands back 新能源 without them.
    page.SetDlgItemText(kBlockWizardName, "  新能源 ");
    // On the first step this hands over the name and moves on to the second step instead of
    // finishing.
    wizard.OnOK();
    EXPECT_STREQ(wizard.m_strBlockName, "新能源");
    EXPECT_EQ(wizard.GetShownStep(), 1);
    // Enter and Escape in a step end nothing.
    ::SendMessageA(page.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(::IsWindow(wizard.m_hWnd));
    // The wizard goes before its owner, since destroying an owner also destroys the windows it
    // owns.
    wizard.DestroyWindow();
    owner.DestroyWindow();
    SetModuleFolder("");
}
