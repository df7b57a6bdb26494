// The block menus built from block.def and the user's blocks, and chosen block commands turned
// back into open requests.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/pageviews/BlockCommandResolve.h"
#include "tickdesk/pageviews/TableWindowMenus.h"

namespace {

// Makes numbered key lines: Keys("u", 2) gives "u0=1" and "u1=1", each ended by a line break.
std::string Keys(const char* prefix, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += prefix + std::to_string(i) + "=1\r\n";
    return text;
}

// Gives each test its own folder tree with a small block.def. The module folder is set first
// because the setting and block paths are asked for after it, and a test that writes more files
// must load the public data again itself.
class BlockMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
        GetPublicData()->LoadDefaults();
        WriteBlockDef("[行业板块]\r\n银行=1\r\n钢铁=1\r\n煤炭=1\r\n[自定义板块]\r\n" + Keys("u", 5) +
                      "[概念板块]\r\n芯片=1\r\n军工=1\r\n[空的]\r\n");
    }
    void TearDown() override { SetModuleFolder(""); }
    void WriteBlockDef(const std::string& text) { WriteTestFile(std::string(GetFolderPath(kFolderBlock)) + "block.def", text); }
    // Builds a menu and returns it as text: "name:id", with "*" for a checked item, ">{...}" for a
    // sub-menu and, when breaks is set, "|" before an item that starts a column.
    std::string Build(UINT first, const char* category = "", const char* current = "", bool breaks = false)
    {
        CVelMenu menu;
        menu.CreatePopupMenu();
        BuildBlockMenu(nullptr, &menu, first, nullptr, 241, current, FALSE, category, "block.def");
        return DescribeMenu(menu, breaks);
    }
    MarketTempFolder folder;
};

}  // namespace

TEST_F(BlockMenuTest, SystemMenuFullAndOneCategoryShareTheirIds)
{
    // Ids run on through the sections in file order, and 自定义板块 is left out without using any. The
    // three blocks of 行业板块 take 26265 to 26267, so 概念板块 starts at 26268. A menu of that category
    // alone must show the same ids, because a command is later resolved by its number only.
    EXPECT_EQ(Build(kSystemBlockMenuBase, "", "钢铁"),
              "- 系统板块...:30099 - 行业板块>{银行:26265 钢铁:26266* 煤炭:26267} 概念板块>{芯片:26268 军工:26269} 空的>{}");
    EXPECT_EQ(Build(kSystemBlockMenuBase, "概念板块"), "- 芯片:26268 军工:26269");
    EXPECT_EQ(Build(41224, "概念板块"), "- 芯片:41240 军工:41241") << "the page frame's ids";
    CVelMenu menu;
    menu.CreatePopupMenu();
    BuildBlockMenu(nullptr, &menu, kSystemBlockMenuBase, nullptr, 241, "", FALSE, "", "block.def");
    // By position: separator, 系统板块..., separator, then the three sections at 3, 4 and 5.
    EXPECT_FALSE(::GetMenuState(menu, 4, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(menu, 5, MF_BYPOSITION) & MF_GRAYED) << "an empty section is grayed";
}

TEST_F(BlockMenuTest, ColumnsEveryTwentyAndTheLastSystemId)
{
    WriteBlockDef("[大类]\r\n" + Keys("b", 45));
    // b0 is 26265, so the columns start at b20 = 26285 and b40 = 26305.
    const std::string columns = Build(kSystemBlockMenuBase, "大类", "", true);
    EXPECT_NE(columns.find("|b20:26285"), std::string::npos) << columns;
    EXPECT_NE(columns.find("|b40:26305"), std::string::npos);
    EXPECT_EQ(columns.find("|b19"), std::string::npos);
    // 310 blocks in two sections. 甲 takes the first 200 ids, which leaves 100 for 乙, so b99 gets
    // 26265 + 299 = 26564 and b100 gets none. The cut is the same when 乙 is shown alone, as the
    // ids of 甲 still count.
    WriteBlockDef("[甲]\r\n" + Keys("a", 200) + "[乙]\r\n" + Keys("b", 110));
    const std::string full = Build(kSystemBlockMenuBase);
    EXPECT_NE(full.find("b99:26564"), std::string::npos);
    EXPECT_EQ(full.find("b100"), std::string::npos) << "300 system blocks at most";
    EXPECT_EQ(Build(kSystemBlockMenuBase, "乙").find("b100"), std::string::npos);
}

TEST_F(BlockMenuTest, UserBlocksStopAtTwenty)
{
    WriteTestFile(std::string(GetFolderPath(kFolderBlock)) + "UsrDefblock.def", "[自定义板块]\r\n" + Keys("m", 24));
    // SetUp loaded the public data before this file existed, so it is loaded again.
    GetPublicData()->LoadDefaults();
    const std::string items = Build(kUserBlockAddBase, "", "M3");
    // rfind with position 0 tests only the start of the text. 自选板块 counts as one of the twenty,
    // which leaves room for m0 to m18.
    EXPECT_EQ(items.rfind("- 自选板块:26258 m0:26259", 0), 0u) << items;
    EXPECT_NE(items.find("m3:26262*"), std::string::npos) << "checked ignoring case";
    EXPECT_NE(items.find("m18:26277"), std::string::npos);
    EXPECT_EQ(items.find("m19"), std::string::npos);
}

TEST_F(BlockMenuTest, ResolveModeNamesTheBlockAndItsMarket)
{
    // The third field of a value is the market in hexadecimal: "82;100;1101" gives 0x1101. 军工 and
    // 长线 have no line of their own, which tests the fallback to 概念板块 and 自选板块.
    WriteTestFile(std::string(GetFolderPath(kFolderSetting)) + "ReportTab.ini",
                  "[1000]\r\n芯片=82;100;1101\r\n银行=82;100;1101,2\r\n钢铁=82;;1101\r\n概念板块=1;2;1205\r\n"
                  "自选板块=1;2;2101\r\n");
    WriteTestFile(std::string(GetFolderPath(kFolderBlock)) + "UsrDefblock.def", "[自定义板块]\r\n长线=1\r\n");
    GetPublicData()->LoadDefaults();
    struct Case {
        UINT command;
        int mode;
        const char* name;
        uint16_t market;
    } const cases[] = {
        {26268, 242, "芯片", 0x1101},   // the first key of 概念板块
        {26269, 242, "军工", 0x1205},   // falls back to its category's value
        {26265, 242, "银行", 0x1000},   // "1101,2": two parts, unchanged
        {26266, 242, "钢铁", 0x1000},   // an empty field: two fields, unchanged
        {26270, 242, "", 0x1000},       // past the blocks
        {26238, 241, "长线", 0x2101},   // no value of its own: 自选板块's
        {26237, 241, "自选板块", 0x2101},
        {26239, 241, "", 0x1000},
        {26268, 243, "", 0x1000},
    };
    for (const Case& c : cases) {
        ChartOpenRequest request;
        // The starting market, so 0x1000 in the table means that the command left it unchanged.
        request.stock.type = 0x1000;
        // With a request and no menu the function resolves the command instead of building items.
        // Mode 242 is used for system blocks and 241 for user blocks; 243 resolves nothing, even
        // for an id that 242 knows.
        BuildBlockMenu(&request, nullptr, c.command, nullptr, c.mode, "", FALSE, "", "block.def");
        // The name may fill its field with no terminating zero, so its length is bounded by the
        // field's size.
        EXPECT_EQ(std::string(request.name, strnlen(request.name, sizeof request.name)), c.name) << c.command;
        EXPECT_EQ(request.stock.type, c.market) << c.command;
    }
    BuildBlockMenu(nullptr, nullptr, 26268, nullptr, 242, "", FALSE, "", "block.def");  // no request: nothing
}

TEST_F(BlockMenuTest, BlockNamesFitTheRequestField)
{
    ChartOpenRequest request;
    // Filled with a non-zero byte, so a terminator that is not written shows up as a wrong length.
    std::memset(request.name, 'x', sizeof request.name);
    SetRequestBlockName(request, "板块名称很长很长很长很长很长很长很长很长");  // 40 bytes
    EXPECT_EQ(strnlen(request.name, sizeof request.name), 32u);
    // After the "a" each character takes two bytes. Fifteen of them end at byte 31 and the
    // sixteenth would need bytes 32 and 33, so it is dropped whole. The zero must also replace
    // what the longer name left behind.
    SetRequestBlockName(request, std::string("a") .append("板块名称很长很长很长很长很长很长很长").c_str());  // 1 + 34
    EXPECT_EQ(strnlen(request.name, sizeof request.name), 31u) << "cut on a character boundary";
}
