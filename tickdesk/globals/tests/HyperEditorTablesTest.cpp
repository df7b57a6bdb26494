// The editor tool bar's pop-up tables and font faces, entry by entry where the bar relies on them.
#include <gtest/gtest.h>
#include <string>
#include "tickdesk/globals/AttachmentTables.h"
#include "tickdesk/globals/HyperEditorTables.h"

namespace {

// Pins five editor menu tables, the font name list and the attachment icon and extension tables to
// literal values. Counts are asserted before any entry is indexed, so a table that has shrunk
// stops that test instead of being read past its end. Describe flattens a menu table into one
// string, which lets a later test compare all its labels at once. No test changes a table, so they
// can run in any order.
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
        // Command 0, as at index 2, requires flag 0x800 and an empty text; any other command, such
        // as 4098, requires 0x400 and some text.
        EXPECT_EQ(HyperTableMenu.items[i].flags, table[i] == 0 ? 0x800u : 0x400u) << i;
        EXPECT_EQ(std::string(HyperTableMenu.items[i].text).empty(), table[i] == 0) << i;
    }
    // The commands are not in numeric order (32, 4110, 33, 4109, then a separator), so sorting the
    // table would fail here.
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
    // Near misses: another case, the first character of a listed name, a trailing blank, nothing
    // at all, and a font that is not listed.
    for (const char* other : {"arial", "宋", "宋体 ", "", "Courier New"})
        EXPECT_EQ(IsEditorFontName(other), 0) << other;
    EXPECT_EQ(IsEditorFontName(nullptr), 0);
}

// Every entry's text as the pages and menus show it: "-" for a separator.
std::string Describe(const HyperMenuTable& table)
{
    std::string out;
    for (size_t i = 0; i < table.count; ++i) {
        const HyperMenuItem& item = table.items[i];
        // All three conditions are needed for "-". A half-formed separator, say flag 0x800 with
        // command 5 and no text, adds an empty piece, so the comparison meets "||" where it
        // expects "|-|".
        out += item.flags == 0x800 && item.command == 0 && item.text[0] == '\0' ? std::string("-")
                                                                                : std::string(item.text);
        // The bar also follows the last entry, which is why the expected strings end in one.
        out += "|";
    }
    return out;
}

TEST(HyperEditorTables, EveryTextIsThePagesOwn)
{
    EXPECT_EQ(Describe(HyperTableMenu), "插入表格\tCtrl + T|表格属性|-|向上添加行|向下添加行|向左添加列|向右添加列|-|"
                                        "删除当前行|删除当前列|-|拆分单元格|合并单元格|-|表格背景色|");
    EXPECT_EQ(Describe(HyperRuleMenu), "插入分割线|分割线属性|");
    EXPECT_EQ(Describe(HyperEditMenu), "打开|加载|保存|清空|-|剪切|复制|粘贴|-|恢复|撤销|-|颜色设置|");
    EXPECT_EQ(Describe(HyperBrowseMenu), "向后|向前|");
    EXPECT_EQ(Describe(HyperParagraphMenu), "段落|");
    EXPECT_EQ(HyperRuleMenu.items[0].command, 4096u);
    EXPECT_EQ(HyperBrowseMenu.items[0].command, 4113u);
    const char* const fonts[] = {"Arial", "MS Sans Serif", "Times New Roman", "仿宋_GB2312",
                                 "黑体",  "楷体_GB2312",   "隶书",            "宋体"};
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(EditorFontNames[i], fonts[i]) << i;
}

TEST(AttachmentTables, TypesZeroToFourAndThePdfIconForAnyOther)
{
    const char* const names[] = {"TXT", "HTM", "PDF", "DOC", "XLS"};
    for (int type = 0; type < 5; ++type) {
        const std::string tag =
            std::string("<IMG boder:none border=0 height=16 width=16 src=\"images\\图标") + names[type] + ".bmp\">";
        EXPECT_EQ(std::string(AttachmentIconTags[type]), tag) << type;
        EXPECT_EQ(std::string(AttachmentIconTag(type)), tag) << type;
        EXPECT_EQ(std::string(AttachmentExtensions[type]), std::string(".") + names[type]) << type;
        EXPECT_EQ(std::string(AttachmentExtension(type)), std::string(".") + names[type]) << type;
    }
    // Outside 0 to 4 the two lookups part ways: the icon falls back to entry 2, while the
    // extension is null, so a caller has to test it before using it as a string.
    for (int other : {-1, 5, 7, 1000}) {
        EXPECT_STREQ(AttachmentIconTag(other), AttachmentIconTags[2]) << other;
        EXPECT_EQ(AttachmentExtension(other), nullptr) << other;
    }
}

}  // namespace
