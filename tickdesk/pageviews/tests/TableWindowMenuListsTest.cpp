// The market-group, NewTechList and user stock-menu lists appended to menus.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include "chartlib/settings/PublicData.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/pageviews/TableWindowMenus.h"

namespace {

void Write(const std::string& path, const std::string& text) { WriteTestFile(path, text); }

// Passes true, unlike the same helper in the other menu tests; the texts expected here can hold
// "|" for a break.
std::string Describe(HMENU menu) { return DescribeMenu(menu, true); }

class TableWindowMenuListsTest : public ::testing::Test {
protected:
    // Builds two markets of group 0x1000 in an empty temporary folder, so the list files are
    // absent until a test writes them.
    void SetUp() override
    {
        // GetFolderPath builds on the module folder, so this has to come before the setting folder
        // is created.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        MarketInfo* sh = BuildMarket(0x1100, 20240102, {{"指数", 0x1100, 100, 2, {}}, {"A股", 0x1101, 100, 2, {}}});
        sh->block.commandNumbers[0] = 27300;
        sh->block.commandNumbers[1] = 27301;
        // The market goes into the global tables, and FreeAllMarkets in TearDown releases it.
        RegisterMarketInfo(sh);
        // The second category has a command but no name. It is not offered, which is why the group
        // gives three items and not four.
        MarketInfo* sz = BuildMarket(0x1200, 20240102, {{"深A", 0x1201, 100, 2, {}}, {"", 0x1202, 100, 2, {}}});
        sz->block.commandNumbers[0] = 27400;
        sz->block.commandNumbers[1] = 27401;
        RegisterMarketInfo(sz);
        menu.CreatePopupMenu();
    }
    void TearDown() override
    {
        menu.DestroyMenu();
        FreeAllMarkets();
        // The module folder is global state, so it must not go on naming this test's temporary
        // folder.
        SetModuleFolder("");
    }
    MarketTempFolder folder;
    CVelMenu menu;
};

TEST_F(TableWindowMenuListsTest, MarketGroupItemsWithBreaksAndSeparators)
{
    // The count is of market items; the separator between the two markets is not included in the
    // 3.
    EXPECT_EQ(AppendMarketGroupMenu(menu, 0x1000, TRUE, TRUE, TRUE), 3);
    EXPECT_EQ(Describe(menu), "|指数:27300 A股:27301 - 深A:27400");
    CVelMenu plain;
    plain.CreatePopupMenu();
    // The same three items without the break and without the separator between markets; a
    // separator leads them instead.
    EXPECT_EQ(AppendMarketGroupMenu(plain, 0x1000, FALSE, FALSE, TRUE), 3);
    EXPECT_EQ(Describe(plain), "- 指数:27300 A股:27301 深A:27400");
    CVelMenu none;
    none.CreatePopupMenu();
    // No registered market belongs to 0x3000. The menu still gets the placeholder 无 with id 0, but
    // the result is 0.
    EXPECT_EQ(AppendMarketGroupMenu(none, 0x3000, FALSE, FALSE, TRUE), 0);
    EXPECT_EQ(Describe(none), "无:0");
}

// The list file is read from top to bottom: a header names a popup and the lines under it become
// its items, with ids running on from 28858 across the popups.
TEST_F(TableWindowMenuListsTest, NewTechListPopupsUnderHeadersAndTheIdLimit)
{
    // Without the file the result is 0, yet the leading separator asked for has already been
    // added.
    EXPECT_EQ(BuildNewTechListMenu(menu, 0x1000, FALSE, TRUE, nullptr), 0) << "no file";
    EXPECT_EQ(Describe(menu), "-");
    // A popup is added when the next header is met, so [尾部] completes 摆动 and its own line is
    // dropped. The blank line uses up no id: MACD is 28858 and KDJ 28859. The doubled bracket of
    // the first header is accepted too.
    std::string text = "[[趋势]\r\nMACD\r\n\r\nKDJ\r\n[摆动]\r\nRSI\r\n[尾部]\r\n不显示\r\n";
    Write(std::string(GetFolderPath(kFolderSetting)) + "NewTechList.ini", text);
    CVelMenu list;
    list.CreatePopupMenu();
    CString header;
    // The result is 1 for two popups, so it tells success and is no count.
    EXPECT_EQ(BuildNewTechListMenu(list, 0x1000, TRUE, TRUE, &header), 1);
    EXPECT_EQ(Describe(list), "趋势>{MACD:28858 KDJ:28859} 摆动>{RSI:28860}") << "lines after the last header show no menu";
    // More than 94 items: the ids stop at 28951, short of the first user stock-menu id.
    std::string many = "[多]\r\n";
    for (int i = 0; i < 120; ++i)
        many += "T" + std::to_string(i) + "\r\n";
    // This closing header is needed, or the popup 多 would not be added at all.
    many += "[完]\r\n";
    Write(std::string(GetFolderPath(kFolderSetting)) + "NewTechList.ini", many);
    CVelMenu big;
    big.CreatePopupMenu();
    BuildNewTechListMenu(big, 0x1000, TRUE, FALSE, nullptr);
    HMENU sub = ::GetSubMenu(big, 0);
    ASSERT_NE(sub, nullptr);
    // Ids 28858 to 28951 inclusive make 94, so 26 of the 120 lines get no item.
    EXPECT_EQ(::GetMenuItemCount(sub), 94);
    EXPECT_EQ(::GetMenuItemID(sub, 93), kNewTechListLastId);
}

TEST_F(TableWindowMenuListsTest, UserStockMenuItems)
{
    EXPECT_EQ(AppendUserStockMenuItems(menu, 0x1000, FALSE, 0, FALSE), 0);
    Write(std::string(GetFolderPath(kFolderSetting)) + "STockMenu.ini",
          "[新增菜单]\r\n1=我的,a,b\r\n2=少,a\r\n3=,a,b\r\n4=再来,x,y,z\r\n");
    CVelMenu items;
    items.CreatePopupMenu();
    // As with the other list, 1 reports success although two items were added.
    EXPECT_EQ(AppendUserStockMenuItems(items, 0x1000, FALSE, 0, TRUE), 1);
    EXPECT_EQ(Describe(items), "- 我的:28953 再来:28956");
    CVelMenu empty;
    empty.CreatePopupMenu();
    // Group 0x3000 has no markets, so 无 stands where the separator was, and the user's items
    // follow unchanged.
    AppendUserStockMenuItems(empty, 0x3000, FALSE, 0, TRUE);
    EXPECT_EQ(Describe(empty), "无:0 我的:28953 再来:28956") << "a group without markets leads with 无";
}

}  // namespace
