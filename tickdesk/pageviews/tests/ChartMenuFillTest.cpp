// The run-time edits of the page context menus on real menus.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <set>
#include <string>
#include "tickdesk/pageviews/ChartMenuFill.h"

namespace {

// Owns one menu for the length of a test; destroying it also destroys attached sub-menus. Use the
// handle and do not copy the struct, or the same menu would be destroyed twice.
struct Menu {
    HMENU handle = ::CreatePopupMenu();
    ~Menu() { ::DestroyMenu(handle); }
};

// Column breaks are included, shown as "|" before the item that starts a column.
std::string Describe(HMENU menu) { return DescribeMenu(menu, true); }

TEST(ChartMenuFillTest, BottomPaneMenuStartsWithTheTradeItems)
{
    Menu plain;
    ::AppendMenuA(plain.handle, MF_STRING, 40001, "明细");
    // The trade items and a separator go in front of what the menu already holds. The flag adds a
    // second pair, 30032 and 30033, with its own separator.
    InsertTradeItems(plain.handle, false);
    EXPECT_EQ(Describe(plain.handle), "闪电买入:30030 闪电卖出:30031 - 明细:40001");
    Menu withBar;
    ::AppendMenuA(withBar.handle, MF_STRING, 40001, "明细");
    InsertTradeItems(withBar.handle, true);
    EXPECT_EQ(Describe(withBar.handle), "闪电买入:30030 闪电卖出:30031 - 买入:30032 卖出:30033 - 明细:40001");
}

TEST(ChartMenuFillTest, IndexMarketsLoseTheStockInformation)
{
    // Low byte 00 or 0E counts as an index only under 0x11 and 0x12: 0x1000 and 0x2100 also end in
    // 00 and must be refused.
    for (uint16_t word : {0x1100, 0x110E, 0x1200, 0x120E})
        EXPECT_TRUE(IsIndexMarketWord(word)) << std::hex << word;
    for (uint16_t word : {0x1101, 0x1201, 0x1000, 0x2100, 0x110D})
        EXPECT_FALSE(IsIndexMarketWord(word)) << std::hex << word;
}

TEST(ChartMenuFillTest, OpenTypeChecksItsIndexItemOnly)
{
    Menu menu;
    // All nineteen items have the same text, so only the id can tell which one was checked; open
    // type 20 belongs to 28469.
    for (UINT id = 28465; id <= 28483; ++id)
        ::AppendMenuA(menu.handle, MF_STRING, id, "指数");
    EXPECT_TRUE(CheckIndexChartItem(menu.handle, 20));
    for (UINT id = 28465; id <= 28483; ++id)
        EXPECT_EQ((::GetMenuState(menu.handle, id, MF_BYCOMMAND) & MF_CHECKED) != 0, id == 28469) << id;
    EXPECT_FALSE(CheckIndexChartItem(menu.handle, 60)) << "an item the menu lacks";
}

TEST(ChartMenuFillTest, MaGroupsForTheFormulasThatExist)
{
    Menu menu;
    ::AppendMenuA(menu.handle, MF_STRING, 1, "placeholder");
    const std::set<std::string> defined = {"ma", "ma3"};
    // This lookup is case-sensitive and holds lower-case names, so the fill has to ask in lower
    // case, while the current group "MA3" still checks ma3.
    const auto exists = [&](const CString& name) { return defined.count(std::string(name)) != 0; };
    EXPECT_EQ(FillMaGroupMenu(menu.handle, exists, "MA3"), 2);
    // Each group has a fixed id: 均线组3 stays at 29446 although the groups between it and 29443 are
    // absent. The placeholder item is gone.
    EXPECT_EQ(Describe(menu.handle), "均线组:29443 均线组3:29446*");
    Menu none;
    ::AppendMenuA(none.handle, MF_STRING, 1, "placeholder");
    // The result counts groups, so it is 0 even though the menu then holds the single 无均线 item.
    EXPECT_EQ(FillMaGroupMenu(none.handle, [](const CString&) { return false; }, ""), 0);
    EXPECT_EQ(Describe(none.handle), "无均线:29454");
}

TEST(ChartMenuFillTest, CommonIndicatorsBreakColumnsAndStopAtThirty)
{
    std::vector<std::pair<CString, CString>> formulas;
    for (int i = 1; i <= 31; ++i) {
        CString name;
        name.Format("F%d", i);
        formulas.push_back({name, "全名"});
    }
    Menu sixteen;
    // A separator comes first and F1 gets 29037, so F14 is 29050. The fifteenth formula starts a
    // new column.
    FillCommonIndicatorMenu(sixteen.handle, {formulas.begin(), formulas.begin() + 16});
    const std::string text = Describe(sixteen.handle);
    EXPECT_NE(text.find("F14 全名:29050 |F15 全名:29051 F16 全名:29052"), std::string::npos) << text;
    EXPECT_EQ(text.substr(0, 2), "- ");
    Menu all;
    // 31 formulas are offered and 30 taken, with ids 29037 to 29066. The separator sits at
    // position 0, so the last formula is at position 30 and the menu has 31 items.
    EXPECT_EQ(FillCommonIndicatorMenu(all.handle, formulas), 30);
    EXPECT_EQ(::GetMenuItemID(all.handle, 30), 29066u) << "the last handled id";
    EXPECT_EQ(::GetMenuItemCount(all.handle), 31);
    Menu empty;
    EXPECT_EQ(FillCommonIndicatorMenu(empty.handle, {}), 0);
    EXPECT_EQ(::GetMenuItemCount(empty.handle), 0);
}

TEST(ChartMenuFillTest, FavouriteGroupsWriteTheDefaultOnce)
{
    // The empty name in the middle must be skipped without using up an id: 趋势 follows 我的 directly
    // as 29069.
    std::vector<CString> stored = {"我的", "", "趋势"};
    int writes = 0;
    const auto load = [&] { return stored; };
    // Stands in for the settings file: a written key is added to the stored list, so the next load
    // returns it.
    const auto writable = [&](LPCSTR key, LPCSTR value) {
        ++writes;
        EXPECT_STREQ(value, "VOL;MACD");
        stored.push_back(key);
        return true;
    };
    Menu menu;
    EXPECT_EQ(FillIndicatorGroupMenu(menu.handle, load, writable), 3);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Describe(menu.handle), "- 我的:29068 趋势:29069 缺省:29070");
    Menu again;
    FillIndicatorGroupMenu(again.handle, load, writable);
    EXPECT_EQ(writes, 1) << "缺省 is there now";

    std::vector<CString> readOnly = {"x"};
    int attempts = 0;
    Menu failed;
    // Counts the attempt and then reports failure. The stored group must still be listed, hence
    // the result 1.
    EXPECT_EQ(FillIndicatorGroupMenu(failed.handle, [&] { return readOnly; },
                                     [&](LPCSTR, LPCSTR) { return ++attempts, false; }),
              1);
    EXPECT_EQ(attempts, 1) << "an unwritable file is tried once";

    std::vector<CString> many;
    for (int i = 0; i < 25; ++i) {
        CString name;
        name.Format("G%d", i);
        many.push_back(name);
    }
    // 26 groups in all, with 缺省 last. Only twenty fit, ids 29068 to 29087, and the leading
    // separator puts the last of them at position 20.
    many.push_back("缺省");
    Menu capped;
    EXPECT_EQ(FillIndicatorGroupMenu(capped.handle, [&] { return many; }, writable), 20);
    EXPECT_EQ(::GetMenuItemID(capped.handle, 20), 29087u);
}

TEST(ChartMenuFillTest, RetitleFindAndDeleteByPosition)
{
    Menu menu;
    // Once attached below it belongs to the parent menu and is destroyed along with it.
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 26258, "板块一");
    ::AppendMenuA(menu.handle, MF_STRING, 30207, "加入到自选板块\tIns");
    ::AppendMenuA(menu.handle, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), " 常用指标 ");
    ::AppendMenuA(menu.handle, MF_STRING, 30219, "返回");
    // The spaces around the stored title are ignored. 返回 matches by text too, but it opens no
    // sub-menu and so gives null.
    EXPECT_EQ(FindSubMenuByText(menu.handle, "常用指标"), sub);
    EXPECT_EQ(FindSubMenuByText(menu.handle, "返回"), nullptr);
    // With false the item is left alone. With true only its text changes: the id still finds it
    // and the shortcut after the tab stays.
    EXPECT_FALSE(RetitleSelfBlockItem(menu.handle, false));
    EXPECT_TRUE(RetitleSelfBlockItem(menu.handle, true));
    char text[64] = {};
    ::GetMenuStringA(menu.handle, 30207, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "从自选板块删除\tIns");
    // Seven items are asked for from position 1, but only two are there; the result is the number
    // really deleted.
    EXPECT_EQ(DeleteItemsAt(menu.handle, 1, 7), 2) << "never past the end";
    EXPECT_EQ(::GetMenuItemCount(menu.handle), 1);
}

}  // namespace
