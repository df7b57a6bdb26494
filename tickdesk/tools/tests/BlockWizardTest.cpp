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
#include "tickdesk/tools/ORNBlockWIZDlg.h"

namespace {

void Write(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::vector<std::string> ListRows(HWND list)
{
    std::vector<std::string> rows;
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        rows.emplace_back(text);
    }
    return rows;
}

std::string Selected(HWND list)
{
    const LRESULT row = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    char text[128] = "";
    if (row != LB_ERR)
        ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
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
    wizard.m_strBlockName = "短线";
    ASSERT_TRUE(wizard.Create(kBlockWizardDialog, &owner));
    HWND categories = ::GetDlgItem(wizard.m_hWnd, kBlockWizardCategories);
    HWND list = ::GetDlgItem(wizard.m_hWnd, kBlockWizardBlocks);
    EXPECT_EQ(ListRows(categories), (std::vector<std::string>{"自定义板块", "全部板块", "地区板块", "行业板块"}));
    EXPECT_EQ(Selected(categories), "自定义板块") << "no category preset: the user's own";
    const std::vector<std::string> own = ListRows(list);
    EXPECT_EQ(own.size(), 3u);
    EXPECT_EQ(Selected(list), "短线") << "the preset block is selected";
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(wizard.m_hWnd, kBlockWizardName)));

    struct Case {
        int row;
        std::vector<std::string> blocks;
    } const cases[] = {{1, {"银行", "长线"}}, {2, {"上海", "北京"}}, {3, {"银行"}}};
    for (const Case& c : cases) {
        ::SendMessageA(categories, LB_SETCURSEL, static_cast<WPARAM>(c.row), 0);
        wizard.OnCategoryChanged();
        std::vector<std::string> shown = ListRows(list);
        std::vector<std::string> expected = c.blocks;
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << c.row;
    }
    // A block chosen in the list becomes the name; a new block takes what the user typed.
    ::SendMessageA(list, LB_SETCURSEL, 0, 0);
    wizard.OnBlockChanged();
    EXPECT_STREQ(wizard.m_strPageBlockName, "银行");
    wizard.OnNewBlock();
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(wizard.m_hWnd, kBlockWizardName)));
    EXPECT_TRUE(wizard.m_bNewBlock);
    wizard.SetDlgItemText(kBlockWizardName, "  新能源 ");
    wizard.OnOK();
    EXPECT_STREQ(wizard.m_strBlockName, "新能源");
    owner.DestroyWindow();
    SetModuleFolder("");
}
