// The table windows' menus as other windows show them: a market's categories, the block
// menus of block.def and the user's blocks, the category tab's menu and the ranking menu.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/pageviews/TableWindowMenus.h"
#include "tickdesk/reports/RankingMenu.h"

namespace {

void Write(const std::string& path, const std::string& text) { WriteTestFile(path, text); }

std::string Describe(HMENU menu) { return DescribeMenu(menu); }

class TableWindowMenusTest : public ::testing::Test {
protected:
    // Prepares what the menus draw on: folders, default settings, a profile file, one market and
    // the two block files. The module folder comes first because the other paths derive from it.
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
        GetPublicData()->LoadDefaults();
        // The application object gives the test its profile file; it is deleted in TearDown.
        app = new CWinApp("TableWindowMenus");
        profile = std::string(GetFolderPath(kFolderSetting)) + "Peltomark.ini";
        app->SetProfileNameOnce(profile.c_str());
        MarketInfo* market = BuildMarket(0x1100, 20240102,
                                         {{"A股", 0x1101, 100, 2, {}}, {"B股", 0x1102, 100, 2, {}},
                                          {"无令", 0x1103, 100, 2, {}}, {"", 0x1104, 100, 2, {}}});
        market->block.commandNumbers[0] = 27301;
        market->block.commandNumbers[1] = 27302;
        market->block.commandNumbers[2] = 0;  // no command: not offered
        // This category has a command but an empty name, so like the one before it, it is not
        // offered.
        market->block.commandNumbers[3] = 27304;
        RegisterMarketInfo(market);
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
        // Holds the cases the block menu has to tell apart: the 自定义板块 section, which does not
        // appear in the system menu, a section without blocks, and two ordinary ones.
        Write(std::string(GetFolderPath(kFolderBlock)) + "block.def",
              "[地区板块]\r\n北京=1\r\n上海=1\r\n[自定义板块]\r\n我的=1\r\n[空的]\r\n[行业板块]\r\n银行=1\r\n");
        // The user's own blocks come from this second file: 长线 appears in the user menu, while 我的
        // of block.def does not.
        Write(std::string(GetFolderPath(kFolderBlock)) + "UsrDefblock.def", "[自定义板块]\r\n长线=1\r\n");
    }
    void TearDown() override
    {
        // The chooser captures this fixture, so it is removed before the fixture goes away.
        SetVelMenuChooser(nullptr);
        owner.DestroyWindow();
        delete app;
        FreeAllMarkets();
        SetModuleFolder("");
    }
    // Tracking records the menu shown and answers nothing.
    std::string Shown()
    {
        return shown;
    }
    // Has to be called before a menu is tracked. The menu is turned into text inside the callback,
    // while its handle is certain to be valid, and the 0 returned stands for no choice.
    void Record()
    {
        SetVelMenuChooser([this](HMENU menu, UINT) {
            shown = Describe(menu);
            return 0;
        });
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    std::string profile;
    CWnd owner;
    std::string shown;
};

}  // namespace

// Checks which categories of a market become items, which one is checked, and that the result says
// whether an item was added at all.
TEST_F(TableWindowMenusTest, MarketCategoriesWithTheirCommands)
{
    struct Case {
        MarketType market;
        // The category to mark: 0x1102 gives 27302 the "*" of a checked item, and 0 marks none.
        MarketType checked;
        // Categories to pass over; leaving out both usable ones makes the result false and the
        // menu empty.
        std::vector<uint16_t> leftOut;
        bool appended;
        const char* items;
    } const cases[] = {
        {0x1100, 0x1102, {}, true, "A股:27301 B股:27302*"},
        {0x1100, 0, {0x1101}, true, "B股:27302"},
        {0x1100, 0, {0x1101, 0x1102}, false, ""},
        {0x1140, 0, {}, false, ""},  // no extended slots
        {0x2100, 0, {}, false, ""},
    };
    for (const Case& c : cases) {
        CVelMenu menu;
        menu.CreatePopupMenu();
        EXPECT_EQ(AppendMarketCategoryItems(menu, c.market, c.checked, c.leftOut), c.appended) << c.market;
        EXPECT_EQ(Describe(menu), c.items) << c.market;
    }
    // A damaged category count never reads past the block.
    GetMarketInfo(0x1100)->block.categoryCount = 30000;
    CVelMenu menu;
    menu.CreatePopupMenu();
    EXPECT_TRUE(AppendMarketCategoryItems(menu, 0x1100, 0, {}));
}

// Block ids run through the file in order, across sections: 北京 26265, 上海 26266, 银行 26267. A menu
// of one category keeps these ids, so a command means the same block whichever menu it came from.
TEST_F(TableWindowMenusTest, BlockMenusOfTheBlockFileAndTheUser)
{
    struct Case {
        UINT first;
        const char* current;
        // An empty category asks for the full menu, and so does one the file lacks, such as 没有; a
        // known one puts its blocks directly into the menu.
        const char* category;
        const char* items;
    } const cases[] = {
        {kSystemBlockMenuBase, "上海", "",
         "- 系统板块...:30099 - 地区板块>{北京:26265 上海:26266*} 空的>{} 行业板块>{银行:26267}"},
        {kSystemBlockMenuBase, "", "行业板块", "- 银行:26267"},  // the ids of the full menu
        {kSystemBlockMenuBase, "", "没有", "- 系统板块...:30099 - 地区板块>{北京:26265 上海:26266} 空的>{} 行业板块>{银行:26267}"},
        {kUserBlockMenuBase, "长线", "", "- 自选板块:26237 长线:26238*"},
        {12345, "", "", ""},
    };
    for (const Case& c : cases) {
        CVelMenu menu;
        menu.CreatePopupMenu();
        // The first id selects the kind of menu: the system base reads block.def, the user base
        // gives 自选板块 and the user's blocks, and 12345 adds nothing.
        BuildBlockMenu(nullptr, &menu, c.first, nullptr, 241, c.current, FALSE, c.category, "block.def");
        EXPECT_EQ(Describe(menu), c.items) << c.first << " " << c.category;
    }
    CVelMenu menu;
    menu.CreatePopupMenu();
    BuildBlockMenu(nullptr, &menu, kSystemBlockMenuBase, nullptr, 241, "", FALSE, "", "block.def");
    // Position 4 is 空的: a separator, 系统板块, another separator and 地区板块 stand at 0 to 3.
    EXPECT_TRUE(::GetMenuState(menu, 4, MF_BYPOSITION) & MF_GRAYED) << "a section without blocks is grayed";
}

// The tracked menu is market categories followed by blocks. With both present two separators stand
// between them; with one alone there is none at the start.
TEST_F(TableWindowMenusTest, TheCategoryTabMenuJoinsCategoriesAndBlocks)
{
    Record();
    struct Case {
        int blockKind;
        std::vector<uint16_t> markets;
        const char* name;
        const char* items;
    } const cases[] = {
        {0, {0x1100, 0x2100}, "", "A股:27301 B股:27302"},
        {0x200, {}, "地区板块", "北京:26265 上海:26266"},
        {0x200, {0x1100}, "行业板块", "A股:27301 B股:27302 - - 银行:26267"},
        {0x300, {}, "", "自选板块:26237 长线:26238"},
    };
    for (const Case& c : cases) {
        // Cleared so that a case which tracks no menu cannot pass on the text of the case before.
        shown.clear();
        EXPECT_EQ(TrackCategoryBlockMenu(c.blockKind, 0, 0, &owner, c.markets, {}, c.name), 1);
        EXPECT_EQ(Shown(), c.items) << c.blockKind << " " << c.name;
    }
}

// Follows ranking items from encoded profile records to a command lookup, a tracked menu and an
// insertion into an existing menu.
TEST_F(TableWindowMenusTest, RankingMenuFromTheProfileItems)
{
    // Writes one record: the column at offset 0, the two commands at 4 and 8, and two 32-byte
    // texts at 12 and 44. The record starts zeroed and at most 31 bytes are copied, so each text
    // stays terminated.
    auto item = [&](const char* key, int column, int first, int second, const char* a, const char* b) {
        uint8_t record[kRankingRecordSize] = {};
        std::memcpy(record, &column, 4);
        std::memcpy(record + 4, &first, 4);
        std::memcpy(record + 8, &second, 4);
        std::strncpy(reinterpret_cast<char*>(record + 12), a, 31);
        std::strncpy(reinterpret_cast<char*>(record + 44), b, 31);
        ASSERT_TRUE(WriteLetterEncodedProfileString(kRankingMenuSection, key, record, kRankingRecordSize, profile.c_str()));
    };
    item("1", 10057, 27401, 27402, "涨幅", "跌幅");
    // A plain string does not decode to a whole record. The item is skipped and reading goes on,
    // as item 3 shows.
    app->WriteProfileString(kRankingMenuSection, "2", "short");
    // Only the second half is filled, so this record gives one menu item, and the lookup falls
    // back from the first command, 0, to 27404.
    item("3", 10051, 0, 27404, "", "成交量少");
    EXPECT_EQ(FindRankingCommand(10057, profile.c_str()), 27401);
    EXPECT_EQ(FindRankingCommand(10051, profile.c_str()), 27404);
    // No record has this column; -1 keeps the answer apart from a real command.
    EXPECT_EQ(FindRankingCommand(10070, profile.c_str()), -1);
    Record();
    EXPECT_EQ(BuildRankingMenu(0, 0, &owner, nullptr, 0), 1);
    // The numbers in front of the texts count the items shown, not the profile keys: key 3
    // supplies the item numbered 3 only because key 1 gave two.
    EXPECT_EQ(Shown(), "1、涨幅:27401 2、跌幅:27402 3、成交量少:27404") << "an unreadable item is skipped";
    // Inserted into a menu in place of its placeholders, with a separator before them.
    CVelMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 100, "前");
    menu.AppendMenu(MF_STRING, 500, "占位");
    menu.AppendMenu(MF_STRING, 200, "后");
    RankingMenuInsertion insert;
    insert.menu = menu;
    // Entries with this command at the given position are the placeholders: 占位 has id 500 and
    // goes, while 100 and 200 on either side stay.
    insert.firstCommand = 500;
    insert.position = 1;
    EXPECT_EQ(BuildRankingMenu(0, 0, &owner, &insert, 0), 1);
    EXPECT_EQ(Describe(menu), "前:100 - 1、涨幅:27401 2、跌幅:27402 3、成交量少:27404 后:200");
    // Six matches the whole menu afterwards: 前, the separator, three ranking items and 后.
    EXPECT_EQ(insert.itemCount, 6);
    ::DeleteFileA(profile.c_str());
    EXPECT_EQ(BuildRankingMenu(0, 0, &owner, nullptr, 0), 0) << "no items: no menu";
}
