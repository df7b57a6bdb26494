// The chart menus of the pane kinds as flat item lists, from the program's menu resources.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "platform/classlib/Menu.h"
#include "tickdesk/pageviews/ContextMenuItems.h"

namespace {

// Writes each record as "text:command/group/state", so one string comparison checks order and
// fields together.
std::string Describe(const ContextMenuItemRecord* records, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += (i > 0 ? " " : "") + std::string(records[i].text) + ":" + std::to_string(records[i].commandId) + "/" +
               std::to_string(records[i].group) + "/" + std::to_string(records[i].state);
    }
    return out;
}

TEST(ContextMenuItemsTest, KLineMenuFlattensDepthFirst)
{
    // Each of these pane kinds has its own menu resource; 0 means that the kind has none.
    EXPECT_EQ(ChartMenuIdForItems(1), 26073);
    EXPECT_EQ(ChartMenuIdForItems(3), 26070);
    EXPECT_EQ(ChartMenuIdForItems(5), 26071);
    EXPECT_EQ(ChartMenuIdForItems(8), 26072);
    EXPECT_EQ(ChartMenuIdForItems(15), 0);

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(26071));
    ::EnableMenuItem(menu.m_hMenu, 28716, MF_BYCOMMAND | MF_GRAYED);
    ContextMenuItems items;
    // Starts at -1 so that a count left unset cannot pass for a result.
    int count = -1;
    const ContextMenuItemRecord* records = items.Build(menu.m_hMenu, count);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(Describe(records, count),
              "常用指标:-1/-1/0 设置常用指标...:29036/1/0 加入到板块:-1/-1/0 新建板块...:26258/2/0 阶段统计:28716/0/1");

    // A menu of two sub-menus: each sub-menu's record, then its own items.
    HMENU root = ::CreatePopupMenu();
    // Build lists the contents of the root's first sub-menu, so "top" itself gets no record. A
    // sub-menu's own record has -1 for command and group. Its items carry its position plus one: 二
    // is at position 2, so 乙 has group 3. Direct items such as 中 have group 0. The 8 on 甲 is
    // MF_CHECKED.
    HMENU top = ::CreatePopupMenu();
    HMENU first = ::CreatePopupMenu();
    HMENU last = ::CreatePopupMenu();
    ::AppendMenuA(first, MF_STRING | MF_CHECKED, 11, "甲");
    ::AppendMenuA(last, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(last, MF_STRING, 12, "乙");
    ::AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(first), "一");
    ::AppendMenuA(top, MF_STRING, 13, "中");
    ::AppendMenuA(top, MF_POPUP, reinterpret_cast<UINT_PTR>(last), "二");
    ::AppendMenuA(root, MF_POPUP, reinterpret_cast<UINT_PTR>(top), "top");
    int second = -1;
    // From here on the earlier records pointer must not be used.
    const ContextMenuItemRecord* again = items.Build(root, second);
    EXPECT_EQ(Describe(again, second), "一:-1/-1/0 甲:11/1/8 中:13/0/0 二:-1/-1/0 -:0/3/0 乙:12/3/0")
        << "the first array is replaced";
    ::DestroyMenu(root);
    // No menu gives no array, and the count of 6 from the previous call has to be reset to 0.
    EXPECT_EQ(items.Build(NULL, second), nullptr);
    EXPECT_EQ(second, 0);
}

}  // namespace
