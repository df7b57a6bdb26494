// The block dialog: its caption by mode, the categories and their blocks, a block's stocks and
// count line, and OK handing the chosen block's name to the parent.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/DlgAddToBlock.h"
#include "tickdesk/tools/ListBoxText.h"

namespace {

void Write(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::vector<std::string> Rows(HWND list)
{
    std::vector<std::string> rows;
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        rows.emplace_back(GetListBoxText(list, i).GetString());
    return rows;
}

class Parent : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        static const UINT compile = ::RegisterWindowMessageA("Compile Data");
        if (message == compile && wParam == 2 && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            names.emplace_back(reinterpret_cast<const CString*>(lParam)->GetString());
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> names;
};

}  // namespace

TEST(AddToBlockTest, CategoriesBlocksStocksAndTheChosenName)
{
    MarketTempFolder folder;
    SetModuleFolder(folder.Path().c_str());
    RegisterFixtureMarkets();
    const std::string blocks = GetFolderPath(kFolderBlock).GetString();
    ::CreateDirectoryA(blocks.c_str(), nullptr);
    Write(blocks + "block.def", "[行业板块]\r\n银行=\r\n钢铁=\r\n[自定义板块]\r\n旧=\r\n");
    Write(blocks + "UsrDefblock.def", "[自定义板块]\r\n自选板块=\r\n长线=\r\n");
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("长线"), {FixtureKey(0x1101, "600000"), FixtureKey(0x1101, "600001")}));
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 100, 100, NULL, NULL));

    EXPECT_STREQ(CDlgAddToBlock::CaptionOfMode(kAddToBlockPickMode), "选股至板块");
    EXPECT_STREQ(CDlgAddToBlock::CaptionOfMode(kAddToBlockSettingsMode), "板块设置");
    EXPECT_STREQ(CDlgAddToBlock::CaptionOfMode(2), "添加到板块...");

    CDlgAddToBlock dialog(kAddToBlockSettingsMode, &parent);
    ASSERT_TRUE(dialog.Create(kAddToBlockDialog, &parent));
    char caption[64] = {};
    ::GetWindowTextA(dialog.m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "板块设置");
    const HWND categories = ::GetDlgItem(dialog.m_hWnd, kAddToBlockCategories);
    const HWND list = ::GetDlgItem(dialog.m_hWnd, kAddToBlockBlocks);
    EXPECT_EQ(Rows(categories), (std::vector<std::string>{"自定义板块", "行业板块"}));
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"自选板块", "长线"})) << "the user's blocks, 自选板块 first";
    ::SendMessageA(list, LB_SETCURSEL, 1, 0);
    dialog.OnBlockChanged();
    EXPECT_EQ(Rows(::GetDlgItem(dialog.m_hWnd, kAddToBlockStocks)), (std::vector<std::string>{"浦发银行", "邯郸钢铁"}));
    char count[64] = {};
    ::GetDlgItemTextA(dialog.m_hWnd, kAddToBlockCount, count, sizeof count);
    EXPECT_STREQ(count, "长线 股票数:   2只");
    ::SendMessageA(categories, LB_SETCURSEL, 1, 0);
    dialog.OnCategoryChanged();
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"银行", "钢铁"}));
    ::SendMessageA(list, LB_SETCURSEL, 1, 0);
    dialog.OnBlockChanged();
    dialog.OnOK();
    EXPECT_EQ(parent.names, (std::vector<std::string>{"钢铁"}));
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();

    // The pick mode hides the stocks.
    CDlgAddToBlock pick(kAddToBlockPickMode, &parent);
    ASSERT_TRUE(pick.Create(kAddToBlockDialog, &parent));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pick.m_hWnd, kAddToBlockStocks)));
    pick.DestroyWindow();
    parent.DestroyWindow();
    for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
        RemoveMarketInfo(word);
    SetModuleFolder("");
}
