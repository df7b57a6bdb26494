// The insert-content pop-up: its items and sub-menus in order, the column breaks, the shared
// ids taken by the later entry, fresh copies; the flat menu list and its record.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/pageviews/MenuListRecord.h"

namespace {

// Packed fields are read by value: a reference to one may be misaligned.
template <class T>
T Copy(T value)
{
    return value;
}

// The buffer starts empty, so a position without an item compares as "" and not as stray bytes.
std::string ItemText(HMENU menu, int i)
{
    char text[128] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    return text;
}

// GetMenuState answers -1 for a position that does not exist, which has this bit set, so a missing
// item reads as having a break.
bool HasBreak(HMENU menu, int i) { return (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_MENUBREAK) != 0; }

TEST(InsertContentMenus, ThePopupHoldsFourteenItemsInOrder)
{
    BuildInsertContentMenus();
    HMENU popup = GetInsertContentPopup();
    ASSERT_NE(popup, HMENU(NULL));
    const std::vector<std::string> expected = {"行情报价表", "走势图",   "多日分时图", "日线图",   "大盘分析",
                                               "个股资料",   "成交明细表", "浏览器",    "Level2",  "股票信息",
                                               "港股信息",   "股证信息", "期货信息",   "外汇信息"};
    ASSERT_EQ(::GetMenuItemCount(popup), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(ItemText(popup, i), expected[static_cast<size_t>(i)]) << "item " << i;
    // The number of items in the sub-menu at each position, with -1 for an item that opens none.
    const int subCounts[14] = {5, -1, -1, -1, -1, -1, -1, -1, 2, 12, 12, 6, 6, 3};
    for (int i = 0; i < 14; ++i) {
        HMENU sub = ::GetSubMenu(popup, i);
        EXPECT_EQ(sub != NULL ? ::GetMenuItemCount(sub) : -1, subCounts[i]) << "item " << i;
    }
    HMENU s1 = ::GetSubMenu(popup, 0);
    EXPECT_EQ(ItemText(s1, 0), "沪深报价");
    EXPECT_EQ(::GetMenuItemID(s1, 4), 40595u);
    EXPECT_EQ(ItemText(::GetSubMenu(popup, 8), 1), "锐盈分类统计");
    HMENU s3 = ::GetSubMenu(popup, 9);
    // Twelve items stay below the sixteenth, where the first column break falls, so the list
    // remains one column.
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(HasBreak(s3, i)) << "S3 item " << i;
    EXPECT_EQ(ItemText(s3, 0), "报价");
    EXPECT_EQ(ItemText(s3, 11), "标题");
    // First and last id of a run of twelve: 40541 + 11 = 40552.
    EXPECT_EQ(::GetMenuItemID(s3, 0), 40541u);
    EXPECT_EQ(::GetMenuItemID(s3, 11), 40552u);
    EXPECT_EQ(::GetMenuItemID(::GetSubMenu(popup, 13), 2), 40581u);
    // The unit menu's first sub-menu ends with the pop-up.
    HMENU unit = ::GetSubMenu(GetUnitContextMenu(), 0);
    ASSERT_NE(unit, HMENU(NULL));
    const int last = ::GetMenuItemCount(unit) - 1;
    EXPECT_EQ(ItemText(unit, last), "插入内容");
    // The unit menu holds the pop-up itself and not a copy, so both handles are equal, and
    // destroying the unit menu destroys the pop-up with it.
    EXPECT_EQ(::GetSubMenu(unit, last), popup);
    EXPECT_EQ(ItemText(::GetSubMenu(unit, 2), 0), "左插入");
}

// Checks the table behind the menu: each command id leads to the page request it stands for. Where
// two menu entries carry the same id, a lookup finds the one entered later, and an unknown id
// gives a null pointer.
TEST(InsertContentMenus, TheTableHoldsTheRequestsAndTheLaterEntryOfASharedId)
{
    BuildInsertContentMenus();
    const InsertContentEntry* shared = FindInsertContentEntry(40566);
    ASSERT_NE(shared, nullptr);
    EXPECT_STREQ(shared->name, "报价");
    EXPECT_EQ(shared->request.subType, 40021u) << "group 3's first page took the pop-up's id over";
    EXPECT_EQ(FindInsertContentEntry(40572)->request.subType, 40026u);
    const InsertContentEntry* trend = FindInsertContentEntry(40533);
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->request.openType, 96);
    EXPECT_EQ(trend->request.subType, 48u);
    EXPECT_STREQ(trend->className, "CViewQuote");
    const InsertContentEntry* market = FindInsertContentEntry(40537);
    EXPECT_EQ(market->request.openType, 17);
    // Some entries carry a fixed stock code in their request next to the open type.
    EXPECT_STREQ(market->request.stock.GetCode(), "1A0001");
    EXPECT_EQ(FindInsertContentEntry(40592)->request.stock.type, 0x210B);
    EXPECT_EQ(FindInsertContentEntry(40586)->request.subType, 28490u);
    EXPECT_STREQ(FindInsertContentEntry(40586)->request.stock.GetCode(), "");
    EXPECT_EQ(FindInsertContentEntry(40581)->request.subType, 40003u);
    EXPECT_EQ(FindInsertContentEntry(12345), nullptr);
    // Names the program does not hold as page views create nothing.
    EXPECT_EQ(ResolvePageViewClass("CNoSuchView"), nullptr);
    // CWinThread is a real MFC class, unlike the name above, so finding a class by its name is not
    // enough: it must also be a page view.
    EXPECT_EQ(ResolvePageViewClass("CWinThread"), nullptr);
    EXPECT_NE(ResolvePageViewClass("CViewCutPage"), nullptr);
}

// A column holds fifteen items. Counting from zero, the breaks fall at 15 and 30, which are the
// 16th and 31st items; 31 items are the fewest that show the second break.
TEST(InsertContentMenus, EverySixteenthItemStartsAColumn)
{
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < 31; ++i)
        ASSERT_TRUE(AppendInsertMenuItem(menu, static_cast<UINT>(100 + i), NULL, "项"));
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(HasBreak(menu, i), i == 15 || i == 30) << "item " << i + 1;
    ::DestroyMenu(menu);
}

// The module remembers the last copy it handed out and frees it when the next is asked for. A
// caller must therefore not keep a copy's handle across another call.
TEST(InsertContentMenus, EachCopyIsFreshAndThePreviousOneIsFreed)
{
    BuildInsertContentMenus();
    HMENU first = CreateInsertContentMenu();
    ASSERT_NE(first, HMENU(NULL));
    EXPECT_NE(first, GetInsertContentPopup());
    EXPECT_EQ(::GetMenuItemCount(first), 14);
    HMENU sub = ::GetSubMenu(first, 9);
    ASSERT_NE(sub, HMENU(NULL));
    EXPECT_EQ(::GetMenuItemCount(sub), 12);
    // The fresh sub-menu handle matters because DestroyMenu frees sub-menus too: a shared one
    // would be lost to the pop-up as soon as the copy was freed.
    EXPECT_NE(sub, ::GetSubMenu(GetInsertContentPopup(), 9)) << "sub-menus are copied too";
    HMENU second = CreateInsertContentMenu();
    // The first copy went away during the second call, together with its sub-menus.
    EXPECT_FALSE(::IsMenu(first));
    EXPECT_FALSE(::IsMenu(sub));
    EXPECT_EQ(::GetMenuItemCount(second), 14);
    // A copy that a caller's menu took in and freed is not freed twice.
    HMENU holder = ::CreatePopupMenu();
    ::AppendMenuA(holder, MF_POPUP, reinterpret_cast<UINT_PTR>(second), "插入内容");
    ::DestroyMenu(holder);
    // Destroying the holder has already destroyed the second copy inside it, so the remembered
    // handle is dead when this call arrives, and a new menu must still come back.
    EXPECT_NE(CreateInsertContentMenu(), HMENU(NULL));
}

TEST(InsertContentMenus, TearDownAndRebuild)
{
    BuildInsertContentMenus();
    // The handle is kept from before the teardown so that IsMenu can be asked about it afterwards.
    HMENU unit = GetUnitContextMenu();
    DestroyInsertContentMenus();
    EXPECT_FALSE(::IsMenu(unit));
    // The table is emptied along with the menus, and no copy can be made until the next build.
    EXPECT_EQ(FindInsertContentEntry(40533), nullptr);
    EXPECT_EQ(CreateInsertContentMenu(), HMENU(NULL));
    BuildInsertContentMenus();
    EXPECT_NE(FindInsertContentEntry(40533), nullptr);
    EXPECT_EQ(::GetMenuItemCount(GetInsertContentPopup()), 14);
}

TEST(MenuListRecord, IsSeventyFourPackedBytesWithATerminatedText)
{
    // A fresh record names no command: its id is -1, while 0 is the id a separator gets in the
    // flat list.
    MenuListRecord record;
    EXPECT_EQ(Copy(record.commandId), -1);
    EXPECT_EQ(Copy(record.group), 0);
    EXPECT_EQ(Copy(record.state), 0);
    EXPECT_EQ(record.text[0], '\0');
    // 31 characters of two bytes and one more: 63 bytes of whole characters at most.
    std::string longText;
    // Forty characters of two bytes make 80 bytes, more than the 63 that fit before the
    // terminator. 31 whole characters fill 62; the 63rd byte would be half a character and is left
    // out.
    for (int i = 0; i < 40; ++i)
        longText += "报";
    record.SetText(longText.c_str());
    EXPECT_EQ(std::strlen(record.text), 62u) << "the 32nd character would not fit whole";
    record.SetText(("a" + longText).c_str());
    // One single byte plus 31 characters of two bytes is exactly 63, so nothing is given up here.
    EXPECT_EQ(std::strlen(record.text), 63u);
    EXPECT_EQ(record.text[63], '\0');
    record.SetText(std::string(100, 'x').c_str());
    EXPECT_EQ(std::strlen(record.text), 63u);
}

// The flat list follows the menu from top to bottom and puts a sub-menu's commands right behind
// its header. The six records are 一, the separator, 子菜单, 子一, 子二 and 灰.
TEST(MenuListRecord, FlattenListsSubMenusWithTheirPositionAsGroup)
{
    HMENU menu = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 11, "子一");
    ::AppendMenuA(sub, MF_STRING | MF_GRAYED, 12, "子二");
    ::AppendMenuA(menu, MF_STRING, 1, "一");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "子菜单");
    ::AppendMenuA(menu, MF_STRING | MF_GRAYED, 2, "灰");
    std::vector<MenuListRecord> list;
    int count = 0;
    EXPECT_EQ(FlattenMenuItems(list, count, menu, 0, FALSE), 1);
    ASSERT_EQ(count, 6);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_STREQ(list[0].text, "一");
    EXPECT_EQ(Copy(list[0].commandId), 1);
    // A separator has no text of its own and is listed as "-".
    EXPECT_STREQ(list[1].text, "-");
    EXPECT_EQ(Copy(list[1].commandId), 0);
    EXPECT_STREQ(list[2].text, "子菜单");
    // The header of a sub-menu is marked by -1 in both command and group, which keeps it apart
    // from commands.
    EXPECT_EQ(Copy(list[2].commandId), -1);
    EXPECT_EQ(Copy(list[2].group), -1);
    EXPECT_EQ(Copy(list[3].commandId), 11);
    // The sub-menu is the third entry of its menu, so its commands get group 3; the top-level
    // command after it is back in group 0.
    EXPECT_EQ(Copy(list[3].group), 3);
    EXPECT_EQ(Copy(list[4].commandId), 12);
    EXPECT_NE(Copy(list[4].state) & MF_GRAYED, 0);
    EXPECT_EQ(Copy(list[5].commandId), 2);
    EXPECT_EQ(Copy(list[5].group), 0);
    // Skipping disabled commands leaves those inside sub-menus.
    list.clear();
    // List and count both belong to the caller and are reset together before the second run.
    count = 0;
    FlattenMenuItems(list, count, menu, 0, TRUE);
    // Only 灰 drops out of the six. The greyed 子二 stays and is now the last record.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(Copy(list.back().commandId), 12);
    EXPECT_EQ(FlattenMenuItems(list, count, NULL, 0, FALSE), 0);
    ::DestroyMenu(menu);
}

}  // namespace
