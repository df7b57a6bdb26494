// The main menu variants, their trimming by market and FilterMenu.cfg, the pop-ups filled
// when they open (through the main frame's command-UI routing) and the two page-tab menus.
#include <memory>
#include "TabManagerFixture.h"
#include "platform/bars/DockToolBar.h"
#include "platform/classlib/CmdUI.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/frame/OutsideProgramEntries.h"
#include "tickdesk/shell/MainMenus.h"

namespace {

// "text=id", "-" for a separator, "text{...}" for a pop-up, items joined with "|".
std::string Describe(HMENU menu)
{
    // Items are walked by position, because separators have no text to look up. An empty menu
    // gives an empty string.
    std::string out;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (i > 0)
            out += "|";
        // The call copies at most 127 bytes plus the terminating null, so a longer text would be
        // cut and not overrun the buffer.
        char text[128] = {};
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        // A pop-up is written by its contents instead of an id, and the recursion lets one string
        // compare a whole tree, as in "行情{港股{A=28514|-|B=28515}}".
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            out += std::string(text) + "{" + Describe(sub) + "}";
            continue;
        }
        MENUITEMINFOA info = {sizeof(info)};
        info.fMask = MIIM_FTYPE | MIIM_ID;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        // The type bit decides here and not the text, so an item with an empty text would still
        // show as "=id" and not as a separator.
        if (info.fType & MFT_SEPARATOR)
            out += "-";
        else
            out += std::string(text) + "=" + std::to_string(info.wID);
    }
    return out;
}

std::string ItemTexts(HMENU menu)
{
    // Separators contribute an empty string, so one between A and B reads "A||B". Pop-ups appear
    // by their own text only, without their contents.
    std::string out;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        out += std::string(i > 0 ? "|" : "") + text;
    }
    return out;
}

// Owns a menu loaded from the resources. DestroyMenu also destroys the sub-menus, so handles taken
// with GetSubMenu are valid only while the owner lives.
struct MenuOwner {
    explicit MenuOwner(UINT id) : menu(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id))) {}
    ~MenuOwner() { ::DestroyMenu(menu); }
    HMENU menu;
};

class MainMenusTest : public TabManagerTest {
public:
    void TearDown() override
    {
        // The hooks outlive a single test, and the chooser set by Choose captures this fixture.
        // They are cleared before the fixture goes, so no later test calls into a destroyed
        // object.
        SetVelMenuChooser(nullptr);
        SetOutsideProgramAppender(nullptr);
        SetNewPageDialog(nullptr);
        // Registered markets are shared by the tests as well. Left behind, they would change which
        // quotes items the next test finds.
        FreeAllMarkets();
        TabManagerTest::TearDown();
    }
    std::string Setting(const char* name) const { return std::string(GetFolderPath(kFolderSetting)) + name; }
    // The pop-up opened as the menu bar opens it: WM_INITMENUPOPUP to the main frame.
    void OpenPopup(HMENU popup) { frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0); }
    LRESULT RightButtonUp(int index, int code)
    {
        // The record lives on this stack frame and is passed by address, so it is valid only until
        // the call returns.
        TabNotify record{code, strip};
        return SendInProcess(frame->m_hWnd, GetRegisteredMessageId(kMsgTabRightButtonUp), static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(&record));
    }
    // The chooser records the menu shown and answers the command.
    void Choose(int command)
    {
        // Everything is recorded while the menu is being shown, so the tests can look at it
        // afterwards without needing the handle.
        SetVelMenuChooser([this, command](HMENU menu, UINT flags) {
            shown = Describe(menu);
            shownFlags = flags;
            // One chooser may answer several clicks, so the marks of the previous menu are dropped
            // first. Separators get an entry too, which keeps the indexes equal to the item
            // positions.
            checked.clear();
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
                checked.push_back((::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
            return command;
        });
    }
    std::string shown;
    UINT shownFlags = 0;
    std::vector<bool> checked;
};

}  // namespace

TEST_F(MainMenusTest, EachVariantStartsWithTheQuotesMenu)
{
    // The same seven entries are searched in each of the four variants. Only their presence is
    // checked, not their order or ids.
    for (UINT id : {24101u, 24102u, 24103u, 24105u}) {
        MenuOwner m(id);
        ASSERT_NE(m.menu, nullptr) << id;
        char text[32] = {};
        ::GetMenuStringA(m.menu, 0, text, sizeof(text), MF_BYPOSITION);
        EXPECT_STREQ(text, "行情(&Q)") << id;
        for (const char* item : {"沪深排名", "香港股市", "港股综合排名", "国内期货", "股指期货", "国际市场", "外汇市场"})
            EXPECT_NE(ItemTexts(::GetSubMenu(m.menu, 0)).find(item), std::string::npos) << id << " " << item;
    }
}

TEST_F(MainMenusTest, EachVariantsToolsMenuHoldsTheAlarmAndCombinationCommands)
{
    for (UINT id : {24101u, 24102u, 24103u, 24105u}) {
        MenuOwner m(id);
        HMENU tools = nullptr;
        // The pop-up is found by its text, so the check does not depend on its position in a
        // variant. The loop ends at the first match.
        for (int i = 0; i < ::GetMenuItemCount(m.menu) && tools == nullptr; ++i) {
            char text[32] = {};
            ::GetMenuStringA(m.menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
            if (std::string(text) == "工具(&T)")
                tools = ::GetSubMenu(m.menu, i);
        }
        ASSERT_NE(tools, nullptr) << id;
        // The separators at both ends of the searched string pin the group's limits: an extra,
        // missing or reordered command inside it makes the search fail.
        EXPECT_NE(Describe(tools).find("|-|预警开关(&O)=30022|预警设置...(&S)=30023|预警列表...(&L)=30024|定义画面...=30093|自定义板块...=30233|板块组合计算...=30020|系统选股=27189|-|"),
                  std::string::npos)
            << id << " " << Describe(tools);
        EXPECT_NE(Describe(tools).find("|-|股市计算器(&C)...=30025|期货计算器(&C)...=30028|浮动盈亏计算器(&U)...=30269|历史播放器=30280|-|"),
                  std::string::npos)
            << id << " " << Describe(tools);
        // This group is left open at its end, because further commands follow 套利分析 in the same
        // pop-up.
        EXPECT_NE(Describe(tools).find("|-|港股经纪追踪...=30201|港股期权=30270|联动分析=30019|HA股价差比较=28792|套利分析=30268|"), std::string::npos)
            << id << " " << Describe(tools);
    }
}

TEST_F(MainMenusTest, MarketsWithoutStocksLoseTheirQuotesItems)
{
    // Without an open page there is nothing to choose a variant by, so the result is 0 and the
    // later steps need Open first.
    EXPECT_EQ(BuildMainMenu(), 0) << "no page: no variant";
    // Each market gets one category whose word is the market's plus one, for example 0x1101 in
    // market 0x1100.
    for (MarketType word : {0x1100, 0x2100, 0x5100, 0x8100})
        RegisterMarketInfo(BuildMarket(static_cast<MarketType>(word), 20240102, {{"甲类", static_cast<MarketType>(word + 1), 100, 2, {}}}));
    Open("甲页");
    ASSERT_EQ(BuildMainMenu(), 1);
    HMENU quotes = ::GetSubMenu(frame->GetMenuBar().GetMenu(), 0);
    // Of the seven entries the resource holds, 国内期货 and 股指期货 are gone, since none of the four
    // registered markets serves them.
    EXPECT_EQ(ItemTexts(quotes), "沪深排名|香港股市|港股综合排名|国际市场|外汇市场") << "no futures market";
    FreeAllMarkets();
    // The build starts again from the full resource, with the page still open. The pop-up is
    // fetched anew through the menu bar, and it stays at position 0 even with no items left.
    ASSERT_EQ(BuildMainMenu(), 1);
    EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(frame->GetMenuBar().GetMenu(), 0)), 0);
}

TEST_F(MainMenusTest, FilterMenuDeletesItemsByPositionAndText)
{
    // The ini value is the position of a top-level pop-up and the key is the item's text. 画面组合
    // stands in pop-up 3, so "3" deletes it, while "2" and "9" leave it alone.
    struct Case {
        const char* value;
        bool deleted;
    } const cases[] = {{"3", true}, {"2", false}, {"9", false}};
    for (const Case& c : cases) {
        MenuOwner m(24101);
        // The key is written with blanks around it, and the "3" case shows that it still matches
        // the item. Each round overwrites the same key, so the file needs no reset between cases.
        WriteIni(Setting("FilterMenu.cfg"), "主菜单", " 画面组合 ", c.value);
        // The result is 1 in all three cases, including those that delete nothing, so it cannot be
        // read as a count of deleted items.
        EXPECT_EQ(ApplyMainMenuFilter(m.menu), 1);
        EXPECT_EQ(ItemTexts(::GetSubMenu(m.menu, 3)).find("画面组合") == std::string::npos, c.deleted) << c.value;
    }
    ::DeleteFileA(Setting("FilterMenu.cfg").c_str());
    MenuOwner m(24101);
    EXPECT_EQ(ApplyMainMenuFilter(m.menu), 0) << "no file: nothing";
    // The second call finds the item already gone and returns 0. Repeating a deletion is harmless.
    EXPECT_EQ(DeleteSubMenuByName("画面组合", 3, m.menu), 1);
    EXPECT_EQ(DeleteSubMenuByName("画面组合", 3, m.menu), 0);
}

TEST_F(MainMenusTest, ToolBarFilterHidesTheListedButtons)
{
    CDockToolBar bar;
    ASSERT_TRUE(bar.Create(frame, 0xE830));
    HWND tb = bar.GetToolBarCtrl();
    TBBUTTON buttons[3] = {};
    const int ids[] = {100, 200, 300};
    for (int i = 0; i < 3; ++i) {
        buttons[i].idCommand = ids[i];
        buttons[i].fsState = TBSTATE_ENABLED;
        // The bar has no image list, so the buttons are marked as having no image.
        buttons[i].iBitmap = I_IMAGENONE;
    }
    ::SendMessageA(tb, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons));
    EXPECT_EQ(ApplyToolBarFilter(&bar), 0) << "no file: nothing";
    // Only "200" names a button of this bar. Zero, a negative number, plain text, an unknown id
    // and one above 65535 must be passed over without stopping the filter.
    for (const char* key : {"200", "0", "-5", "abc", "999", "70000"})
        WriteIni(Setting("FilterMenu.cfg"), "工具条", key, "");
    EXPECT_EQ(ApplyToolBarFilter(&bar), 1);
    // Buttons 100 and 300 are checked too, which shows that the unusable keys hid nothing else.
    for (int id : ids)
        EXPECT_EQ(::SendMessageA(tb, TB_ISBUTTONHIDDEN, id, 0) != 0, id == 200) << id;
    ::DeleteFileA(Setting("FilterMenu.cfg").c_str());
    bar.DestroyWindow();
}

TEST_F(MainMenusTest, MarketFilterHidesTheCategoriesNotListed)
{
    // A key for the whole market lists the categories to keep, so "1100" with "1101,1102" hides
    // 0x1103. A key for a single category hides that category, and "0" matches nothing.
    struct Case {
        const char* key;
        const char* value;
        std::vector<bool> hidden;  // categories 0x1101, 0x1102, 0x1103
    } const cases[] = {
        {"1100", "1101,1102", {false, false, true}},
        {"1101", "", {true, false, false}},
        {"0", "", {false, false, false}},
    };
    for (const Case& c : cases) {
        // The filter changes the market's block in place, so each case needs a fresh market. The
        // ini file is deleted too, or the previous case's key would still apply.
        FreeAllMarkets();
        MarketInfo* market = BuildMarket(0x1100, 20240102,
                                         {{"沪A", 0x1101, 100, 2, {{"600000", "浦发", "PF", 1000}}},
                                          {"沪B", 0x1102, 100, 2, {{"900901", "B股", "BG", 100}}},
                                          {"沪债", 0x1103, 100, 2, {{"010107", "国债", "GZ", 100}}}});
        RegisterMarketInfo(market);
        ::DeleteFileA(Setting("FilterMenu.cfg").c_str());
        WriteIni(Setting("FilterMenu.cfg"), "市场菜单", c.key, c.value);
        ASSERT_EQ(ApplyMarketMenuFilter(), 1);
        for (int i = 0; i < 3; ++i) {
            // A hidden category keeps its slot in the block: its name and its stock count are
            // cleared, and the categories behind it do not move up.
            EXPECT_EQ(market->block.categoryNames[i][0] == 0, c.hidden[i]) << c.key << " " << i;
            EXPECT_EQ(market->block.categories[i].stockCount == 0, c.hidden[i]) << c.key << " " << i;
        }
    }
    // A damaged count never reaches past the block's own categories.
    GetMarketInfo(0x1100)->block.categoryCount = 30000;
    // The keep list names 0x1109, which this market does not have, so none of its categories is
    // spared. That makes the filter clear as much as it ever can while the count is wrong.
    WriteIni(Setting("FilterMenu.cfg"), "市场菜单", "1100", "1109");
    EXPECT_EQ(ApplyMarketMenuFilter(), 1);
    EXPECT_EQ(GetMarketInfo(0x1100)->block.commandNumbers[0], 0) << "the area after the names is untouched";
}

TEST_F(MainMenusTest, AWholeMarketKeyEmptiesTheMarketsStockLists)
{
    // BuildMainMenu needs an open page to pick a variant. Without one it returns 0, as an earlier
    // test shows.
    Open("甲页");
    struct Case {
        // Both cases use the value "1101". With the market key the stock list goes even for
        // 600000, which belongs to that listed category; with the category key the stock list
        // stays whole.
        const char* key;
        bool emptied;
    } const cases[] = {{"1100", true}, {"1101", false}};
    for (const Case& c : cases) {
        FreeAllMarkets();
        MarketInfo* market = BuildMarket(0x1100, 20240102,
                                         {{"沪A", 0x1101, 100, 2, {{"600000", "浦发", "PF", 1000}}},
                                          {"沪B", 0x1102, 100, 2, {{"900901", "B股", "BG", 100}}}});
        RegisterMarketInfo(market);
        // The pointer is taken before the filter runs, to stand for a window that was already
        // showing this stock.
        const StockEntry* held = market->GetStock(0);
        ASSERT_NE(held, nullptr);
        ::DeleteFileA(Setting("FilterMenu.cfg").c_str());
        WriteIni(Setting("FilterMenu.cfg"), "市场菜单", c.key, "1101");
        ASSERT_EQ(BuildMainMenu(), 1) << "the menu the page brings runs the filter";
        EXPECT_EQ(market->GetStockCount() == 0, c.emptied) << c.key;
        EXPECT_EQ(market->GetStock(0) == nullptr, c.emptied) << c.key;
        // The search is made without its fallback, so a hit can only come from the stock's own
        // code.
        EXPECT_EQ(FindStockByCode("600000", 0x1101, kSearchCode | kSearchNoFallback, false) == nullptr, c.emptied)
            << c.key << ": the code index goes with the list";
        // A window that still holds an entry of the emptied list reads it safely.
        EXPECT_STREQ(static_cast<LPCSTR>(held->key.GetCode()), "600000") << c.key;
        // The menu is built repeatedly during a session, so the filter has to cope with a list it
        // has already emptied.
        ASSERT_EQ(BuildMainMenu(), 1) << "again on an emptied market";
    }
}

TEST_F(MainMenusTest, TemplatesAndOutsideProgramsFillTheirPopups)
{
    // Each template is an ini section and the section name becomes the menu text. Eleven are
    // written to go past the limit of nine.
    for (int i = 0; i < 11; ++i)
        WriteIni(Setting("ColorTempl.cfg"), ("配色" + std::to_string(i)).c_str(), "x", "1");
    WriteIni(Setting("FontTempl.cfg"), "宋体小", "x", "1");
    MenuOwner m(24101);
    // Position 3 is the tools pop-up; inside it, position 1 holds the colour templates and
    // position 2 the font templates.
    HMENU tools = ::GetSubMenu(m.menu, 3);
    OpenPopup(::GetSubMenu(tools, 1));
    std::string colours = "配色0=29090";
    // The nine ids run from 29090 to 29098, which keeps them below 29100, where the font templates
    // start.
    for (int i = 1; i < 9; ++i)
        colours += "|配色" + std::to_string(i) + "=" + std::to_string(29090 + i);
    EXPECT_EQ(Describe(::GetSubMenu(tools, 1)), "-|" + colours) << "eleven templates show nine";
    OpenPopup(::GetSubMenu(tools, 2));
    EXPECT_EQ(Describe(::GetSubMenu(tools, 2)), "宋体小=29100");

    OpenPopup(tools);
    EXPECT_EQ(ItemTexts(tools), "画面组合|配色模板|字体模板||预警开关(&O)|预警设置...(&S)|预警列表...(&L)|定义画面...|自定义板块...|板块组合计算...|系统选股||股市计算器(&C)...|期货计算器(&C)...|浮动盈亏计算器(&U)...|历史播放器||港股经纪追踪...|港股期权|联动分析|HA股价差比较|套利分析|未来预测|更改图标\tCtrl+Alt+Shift+6")
        << "no programs: the separator above them goes too";

    // Opening the first menu removed its last separator, so the case with programs needs a freshly
    // loaded copy.
    MenuOwner again(24101);
    HMENU tools2 = ::GetSubMenu(again.menu, 3);
    SetOutsideProgramAppender([](HMENU menu) {
        ::AppendMenuA(menu, MF_STRING, 29112, "记事本");
        ::AppendMenuA(menu, MF_STRING, 29114, "计算器");
        // The returned number matches the items appended. With no appender installed, the
        // separator above them was removed.
        return 2;
    });
    OpenPopup(tools2);
    // Searching for the last separator cuts off the fixed commands, so only the generated tail is
    // compared.
    EXPECT_EQ(Describe(tools2).substr(Describe(tools2).rfind("|-|")), "|-|记事本=29112|计算器=29114");
    EXPECT_EQ(::GetMenuState(tools2, 29114, MF_BYCOMMAND) & MF_GRAYED, 0u) << "generated items stay enabled";
    // Opening the pop-up also runs the command-UI update. An id without a handler is greyed by it,
    // and the generated program items must escape that.
    EXPECT_NE(::GetMenuState(tools2, 24161, MF_BYCOMMAND) & MF_GRAYED, 0u) << "a command nobody handles is disabled";

    // The outside programs page's entries, as the start-up installs their reader.
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    app->WriteProfileString("外部程序", "29112", "记事本;notepad.exe;无;无;无;48");
    // This entry differs from its neighbours in its last field, 50 instead of 48, and is left out
    // of the menu. The others keep their own ids, so 29112 is followed by 29114.
    app->WriteProfileString("外部程序", "29113", "隐藏;h.exe;无;无;无;50");
    app->WriteProfileString("外部程序", "29114", "计算器;calc.exe;无;无;无;48");
    SetOutsideProgramAppender(AppendOutsideProgramMenu);
    MenuOwner third(24101);
    HMENU tools3 = ::GetSubMenu(third.menu, 3);
    OpenPopup(tools3);
    EXPECT_EQ(Describe(tools3).substr(Describe(tools3).rfind("|-|")), "|-|记事本=29112|计算器=29114");
    // A null key removes the whole section, so the entries do not remain in the profile for later
    // tests.
    app->WriteProfileString("外部程序", nullptr, nullptr);

    HMENU window = ::GetSubMenu(again.menu, 6);
    OpenPopup(window);
    EXPECT_EQ(ItemTexts(window), "层叠(&C)|平铺(&T)");
    HMENU system = ::GetSubMenu(again.menu, 5);
    OpenPopup(system);
    EXPECT_EQ(ItemTexts(system), "请登陆!用户功能限制|全屏显示\tALT+ENTER|截图(&E)...|导出文件(&E)...||系统设置(&S)...|数据维护(&M)...|数据下载(&L)...||退出(&X)");
}

TEST_F(MainMenusTest, InformationMenusComeFromInfoTreeIni)
{
    const std::string tree = Setting("InfoTree.ini");
    MenuOwner m(24101);
    HMENU info = ::GetSubMenu(m.menu, 2);
    OpenPopup(info);
    // The fixed items stand before the placeholder.
    const std::string fixedItems = "资讯树\tCtrl+F1=28508|资讯检索(&F)...=28509|资讯收藏夹(&S)...=28510|实时解盘(&R)=28512|研报检索...=30278|预约功能申请=30277|连接到资讯...=30244|发表地雷=28694|";
    EXPECT_EQ(Describe(info), fixedItems + "服务端没有定制项目=28513") << "without the file the placeholder stays";

    // Nothing from this section turns up in the expected menus, so sections with this prefix must
    // be skipped as a whole.
    WriteIni(tree, "_系统信息_x", "不要", "1");
    // The section name is split at the dash into nested pop-ups, here 行情 with 港股 inside, and the
    // keys become the items.
    WriteIni(tree, "行情-港股", "A", "a.htm");
    // This key makes a separator and uses up no id, so B gets 28515 directly after A with 28514.
    WriteIni(tree, "行情-港股", "菜单分割条", "");
    WriteIni(tree, "行情-港股", "B", "b.htm");
    // This prefix sends the section to the custom menu, so C must not show in the information
    // pop-up. Its ids have their own range.
    WriteIni(tree, "添加主菜单-自选", "C", "c.htm");
    OpenPopup(info);
    const std::string built = Describe(info);
    // The placeholder is replaced by a separator and the built tree, while the fixed items in
    // front stay untouched.
    EXPECT_EQ(built, fixedItems + "-|行情{港股{A=28514|-|B=28515}}");
    // A pop-up is filled each time it opens, so the earlier generated items have to be replaced.
    // Otherwise the tree would be doubled.
    OpenPopup(info);
    EXPECT_EQ(Describe(info), built) << "opening twice gives the same items";
    HMENU custom = ::GetSubMenu(m.menu, 4);
    OpenPopup(custom);
    EXPECT_EQ(Describe(custom), "-|自选{C=28574}");
    OpenPopup(custom);
    EXPECT_EQ(Describe(custom), "-|自选{C=28574}");

    // An existing pop-up whose text holds the part takes its sub-menu.
    HMENU own = ::CreatePopupMenu();
    HMENU quotes = ::CreatePopupMenu();
    ::AppendMenuA(quotes, MF_STRING, 1, "原有");
    ::AppendMenuA(own, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(quotes), "沪深行情");
    ::AppendMenuA(own, MF_STRING, kInfoMenuPlaceholder, "服务端没有定制项目");
    OpenPopup(own);
    // 沪深行情 contains the part 行情, so 港股 is added beside 原有 and no second 行情 pop-up appears. Nothing
    // is left to follow the separator.
    EXPECT_EQ(Describe(own), "沪深行情{原有=1|港股{A=28514|-|B=28515}}|-");
    ::DestroyMenu(own);
}

TEST_F(MainMenusTest, InformationIdsStopBeforeTheCustomMenu)
{
    const std::string tree = Setting("InfoTree.ini");
    // Seventy keys per section are more than either id range can hold, so both menus are driven to
    // their limit.
    for (int i = 0; i < 70; ++i)
        WriteIni(tree, "添加资料子菜单", ("项" + std::to_string(i)).c_str(), "x");
    for (int i = 0; i < 70; ++i)
        WriteIni(tree, "添加主菜单", ("自" + std::to_string(i)).c_str(), "x");
    MenuOwner m(24101);
    HMENU info = ::GetSubMenu(m.menu, 2);
    OpenPopup(info);
    const int fixedItems = 8;  // 28508, 28509, 28510, 28512, 30278, 30277, 30244 and 28694 before the generated ones
    // The ids 28514 to 28572 make 59 items. The extra one is the separator between the fixed and
    // the generated items.
    ASSERT_EQ(::GetMenuItemCount(info), fixedItems + 1 + 59);
    EXPECT_EQ(::GetMenuItemID(info, fixedItems + 1), kFirstInfoItem);
    EXPECT_EQ(::GetMenuItemID(info, fixedItems + 59), kLastInfoItem);
    EXPECT_EQ(kLastInfoItem, 28572u);
    HMENU custom = ::GetSubMenu(m.menu, 4);
    OpenPopup(custom);
    // The separator at position 0 has no id from the range, so the first custom item stands at
    // position 1.
    ASSERT_EQ(::GetMenuItemCount(custom), 1 + static_cast<int>(kLastCustomItem - kFirstCustomItem + 1));
    EXPECT_EQ(::GetMenuItemID(custom, 1), kFirstCustomItem);
    EXPECT_EQ(::GetMenuItemID(custom, ::GetMenuItemCount(custom) - 1), kLastCustomItem);
}

TEST_F(MainMenusTest, TheTabGroupMenuListsTheGroupsAndSwitches)
{
    // Choosing 0 stands for closing the menu without a command: the menu is recorded and the click
    // reports 0.
    Choose(0);
    EXPECT_EQ(RightButtonUp(-7, -7), 0);
    // The groups use their one-based place in the list as command ids, and the manager's 1000 lies
    // well apart from them.
    EXPECT_EQ(shown, "1、工作一=1|2、工作二=2|-|管理工作区...=1000");
    EXPECT_EQ(checked, (std::vector<bool>{true, false, false, false})) << "the current group is checked";
    EXPECT_EQ(shownFlags, 3713u);
    Choose(2);
    // Command 2 switches to the second group, after which the strip shows that group's pages
    // instead of the first one's.
    EXPECT_EQ(RightButtonUp(-7, -7), 1);
    EXPECT_STREQ(GetCurrentTabGroup(), "工作二");
    EXPECT_EQ(Texts(), std::vector<std::string>{"丙页"});
    // Static, because the lambda below captures nothing and can only reach a variable of static
    // storage.
    static int managed = 0;
    SetWorkspaceManagerDialog([](CWnd*) { return ++managed; });
    Choose(1000);
    // The click returns 0 although the dialog ran, so the counter is what proves the call.
    EXPECT_EQ(RightButtonUp(-7, -7), 0);
    EXPECT_EQ(managed, 1);
    // TearDown does not clear this hook, so it is reset here.
    SetWorkspaceManagerDialog(nullptr);
}

TEST_F(MainMenusTest, ThePageTabMenuFollowsTheGroupAndRenamesAPage)
{
    CStandInPage* page = Open("甲页");
    tabs->Synchronise();
    Choose(0);
    EXPECT_EQ(RightButtonUp(0, 0), 0);
    EXPECT_EQ(shown, "从当前工作区中删除=1|页面另存为...=40505|-|页面设置...=2");
    // The transient tab is appended behind the group's three pages, at index 3. Its menu offers
    // adding to the group instead of deletion.
    tabs->AddPageTab("丙页", "丙页", NULL, kPageTabTransient);
    EXPECT_EQ(RightButtonUp(3, 3), 0);
    EXPECT_EQ(shown, "添加到当前工作区=100|页面另存为...=40505|-|页面设置...=2");
    Choose(100);
    EXPECT_EQ(RightButtonUp(3, 3), 1);
    // Adding the page turns the transient tab into an ordinary one and writes its key to the
    // group's section.
    EXPECT_EQ(strip->GetItemPtr(3)->userValue & kPageTabTransient, 0);
    char value[32] = {};
    ::GetPrivateProfileStringA("工作一", "丙页", "", value, sizeof(value), windowTab.c_str());
    EXPECT_STREQ(value, "丙页");

    // Renaming moves the page's WindowTab.ini key; a name with ini marks is refused.
    static const char* newName = nullptr;
    // Stands in for the settings dialog. It reads newName when it runs, so the test can change the
    // name between clicks without installing the hook again.
    SetNewPageDialog([](int mode, LPCSTR, LPCSTR, PageDefinition* pChosen) {
        EXPECT_EQ(mode, kNewPageProperties);
        pChosen->name = newName;
        return IDOK;
    });
    Choose(2);
    // An equals sign would split the key from the value in the ini line, so the rename is dropped
    // and the tab keeps its old text.
    newName = "新=名";
    EXPECT_EQ(RightButtonUp(0, 0), 0);
    EXPECT_STREQ(strip->GetItemPtr(0)->text, "甲页");
    newName = "甲新页";
    // A rename has to reach four places together: the tab, the group's ini key, the stored page
    // definition and the open page itself. The checks below cover each of them.
    EXPECT_EQ(RightButtonUp(0, 0), 1);
    EXPECT_STREQ(strip->GetItemPtr(0)->text, "甲新页");
    ::GetPrivateProfileStringA("工作一", "甲页", "", value, sizeof(value), windowTab.c_str());
    EXPECT_STREQ(value, "");
    ::GetPrivateProfileStringA("工作一", "甲新页", "", value, sizeof(value), windowTab.c_str());
    EXPECT_STREQ(value, "甲新页");
    PageDefinition definition;
    // The definition must move and not be copied: it is read under the new name with its page id
    // kept, and the old name finds nothing.
    EXPECT_EQ(CPageSettings().ReadPageDefinition("甲新页", definition), 1);
    EXPECT_EQ(definition.pageId, 26043);
    EXPECT_EQ(CPageSettings().ReadPageDefinition("甲页", definition), 0);
    EXPECT_STREQ(page->m_strPageName, "甲新页");

    Choose(1);
    EXPECT_EQ(RightButtonUp(3, 3), 1) << "a group page that is not open leaves group and strip";
    // The strip held four tabs, three of the group and the added 丙页, so deleting one leaves three.
    EXPECT_EQ(strip->GetItemCount(), 3);
}
