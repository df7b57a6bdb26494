// The editor tool bar's pop-up tables and font faces, entry by entry where the bar relies on them.
#include <gtest/gtest.h>
#include <string>
#include "tickdesk/globals/HyperEditorTables.h"

namespace {

TEST(HyperEditorTables, PopUpsHoldTheirEntriesInOrder)
{
    ASSERT_EQ(HyperTableMenu.count, 15u);
    ASSERT_EQ(HyperRuleMenu.count, 2u);
    ASSERT_EQ(HyperEditMenu.count, 13u);
    ASSERT_EQ(HyperBrowseMenu.count, 2u);
    ASSERT_EQ(HyperParagraphMenu.count, 1u);
    const uint32_t table[] = {4098, 4099, 0, 4100, 4101, 4102, 4103, 0, 4104, 4105, 0, 4106, 4107, 0, 4108};
    for (size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(HyperTableMenu.items[i].command, table[i]) << i;
        EXPECT_EQ(HyperTableMenu.items[i].flags, table[i] == 0 ? 0x800u : 0x400u) << i;
        EXPECT_EQ(std::string(HyperTableMenu.items[i].text).empty(), table[i] == 0) << i;
    }
    const uint32_t edit[] = {32, 4110, 33, 4109, 0, 34, 35, 36, 0, 31, 30, 0, 4111};
    for (size_t i = 0; i < 13; ++i)
        EXPECT_EQ(HyperEditMenu.items[i].command, edit[i]) << i;
    EXPECT_STREQ(HyperTableMenu.items[0].text, "插入表格\tCtrl + T");
    EXPECT_STREQ(HyperRuleMenu.items[1].text, "分割线属性");
    EXPECT_EQ(HyperBrowseMenu.items[1].command, 4114u);
    EXPECT_EQ(HyperParagraphMenu.items[0].command, 4115u);
}

TEST(HyperEditorTables, FontNamesMatchWholeAndExactly)
{
    EXPECT_STREQ(EditorFontNames[0], "Arial");
    EXPECT_STREQ(EditorFontNames[7], "宋体");
    EXPECT_EQ(IsEditorFontName("Times New Roman"), 1);
    for (const char* other : {"arial", "宋", "宋体 ", "", "Courier New"})
        EXPECT_EQ(IsEditorFontName(other), 0) << other;
    EXPECT_EQ(IsEditorFontName(nullptr), 0);
}

}  // namespace
