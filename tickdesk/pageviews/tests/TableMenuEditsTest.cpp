// The table context menu: the block-list items, the report kinds' items on the general and
// the table menu, the bid/ask history's date items, and the menu a page shows by selector.
#include "MenuTestText.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TableMenuEdits.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// The first sub-menu of a menu resource, as the page edits it.
struct LoadedMenu {
    // Loads the resource and keeps the sub-menu at position 0, the handle the edit functions take.
    // A failed load leaves items NULL, so the users check it before editing.
    explicit LoadedMenu(UINT id)
    {
        menu.LoadMenu(id);
        // The sub-menu belongs to the loaded menu and is destroyed with it, so items is not
        // destroyed separately and is no longer valid once menu has gone.
        items = ::GetSubMenu(menu.m_hMenu, 0);
    }
    CVelMenu menu;
    HMENU items = NULL;
};

// Runs InsertGridKindItems on a freshly loaded menu for each row, because the edit changes the
// menu in place and a second edit would start from the first one's result.
TEST(TableMenuEditsTest, ReportKindsOnTheGeneralAndTheTableMenu)
{
    struct Case {
        UINT menu;
        // The rows pass 31906 for the general menu and 0 for the table menu 24601; the selector,
        // not the loaded resource, is what InsertGridKindItems is told.
        int selector;
        TableGridKind kind;
        bool columns;
        // The text of DescribeMenu: "text:id" for an item, "-" for a separator, and "title>{...}"
        // for a sub-menu with its own items inside the braces.
        const char* expected;
    } cases[] = {
        {31906, 31906, TableGridKind::kIntensity, true, "返回（&B）:30219 - 设定强度参数:30131 时间股票设置:30130"},
        {31906, 31906, TableGridKind::kPhase, true, "返回（&B）:30219 - 更改参数设置:30128"},
        {31906, 31906, TableGridKind::kTechSort, true,
         "返回（&B）:30219 - 时间股票设置:30130 更改分析指标:30131 添加分析指标:30129"},
        // The seven deletions take the three inserts again and stop at the end.
        {31906, 31906, TableGridKind::kBlock, true, "返回（&B）:30219"},
        {31906, 31906, TableGridKind::kOther, true, "返回（&B）:30219"},
        {24601, 0, TableGridKind::kBlock, true,
         "返回:30219 刷新:30030 复制:30031 打开领涨股票:30145 打开领跌股票:30146 选择股票分类:30131"},
        {24601, 0, TableGridKind::kIntensity, true,
         "返回:30219 - 加入到板块>{新建板块...:26258} 加入到自选板块\tIns:30207 批量加入板块...:30249 "
         "设置显示字段...:30243 个股资料:30224 - 刷新:30030 复制:30031 时间股票设置:30130 设定强度参数:30131"},
        // No column settings: 设置显示字段 goes; another grid loses position 9 (none is left there).
        {24601, 0, TableGridKind::kOther, false,
         "返回:30219 - 加入到板块>{新建板块...:26258} 加入到自选板块\tIns:30207 批量加入板块...:30249 "
         "个股资料:30224 - 刷新:30030 复制:30031"},
        {24601, 0, TableGridKind::kOther, true,
         "返回:30219 - 加入到板块>{新建板块...:26258} 加入到自选板块\tIns:30207 批量加入板块...:30249 "
         "设置显示字段...:30243 个股资料:30224 - 刷新:30030"},
    };
    for (const Case& c : cases) {
        LoadedMenu loaded(c.menu);
        ASSERT_NE(loaded.items, static_cast<HMENU>(NULL)) << c.menu;
        // The loaded table menu has ten entries. With columns kept, kOther removes position 9,
        // 复制:30031. Without columns, 设置显示字段 goes first, nine entries are left, and position 9 no
        // longer exists, so 复制 stays.
        InsertGridKindItems(loaded.items, c.selector, c.kind, c.columns);
        EXPECT_EQ(DescribeMenu(loaded.items), c.expected) << c.menu << " " << static_cast<int>(c.kind);
    }
}

// Covers the edits that depend on what the rows are: the first flag is true for a block list and
// the second for one the user owns, as the three blocks show by their results.
TEST(TableMenuEditsTest, RowsAndBlockListsAndHistoryDates)
{
    {
        LoadedMenu loaded(24601);
        EditTableMenuForRows(loaded.items, false, false, "");
        // Outside a block list the import item 30276 takes the place of the batch item 30249: it
        // stands right after 30207 and before the column settings.
        EXPECT_NE(DescribeMenu(loaded.items).find("Ins:30207 从文件导入...:30276 设置显示字段"), std::string::npos)
            << DescribeMenu(loaded.items);
        EXPECT_EQ(DescribeMenu(loaded.items).find("30249"), std::string::npos);
    }
    {
        LoadedMenu loaded(24601);
        EditTableMenuForRows(loaded.items, true, true, "我的板块");
        const std::string text = DescribeMenu(loaded.items);
        // In the user's own list the delete and export items follow the block sub-menu, the export
        // item carries the block's name, and the import item goes in front of 30249, which stays
        // here.
        EXPECT_NE(text.find("} 从板块中删除:30254 导出我的板块:30274 从文件导入...:30276 批量加入板块...:30249"),
                  std::string::npos)
            << text;
        // 加入到自选板块 is dropped from this menu, in contrast to the first block, where 30207 remains.
        EXPECT_EQ(text.find("30207"), std::string::npos);
    }
    {
        LoadedMenu loaded(24601);
        EditTableMenuForRows(loaded.items, true, false, "");
        // GetMenuItemCount counts top-level entries, so the two separators are included and the
        // block sub-menu counts as one entry.
        EXPECT_EQ(::GetMenuItemCount(loaded.items), 10) << "an ordinary list keeps its menu";
    }
    EXPECT_TRUE(IsUserBlockListWord(0x1300));
    EXPECT_FALSE(IsUserBlockListWord(0x1100));
    // The flag decides whether 后一日 is offered; the previous day and the date choice appear in both
    // runs.
    for (bool next : {true, false}) {
        LoadedMenu loaded(31906);
        ::AppendMenuA(loaded.items, MF_STRING, 1, "一");
        ::AppendMenuA(loaded.items, MF_STRING, 2, "二");
        // The date items go behind what the menu already holds, here 返回 and the two added items,
        // and a separator closes them.
        InsertHistoryDateItems(loaded.items, next);
        EXPECT_EQ(DescribeMenu(loaded.items), next ? "返回（&B）:30219 一:1 二:2 前一日:26234 后一日:26235 选择日期:26217 -"
                                                   : "返回（&B）:30219 一:1 二:2 前一日:26234 选择日期:26217 -");
    }
}

class MenuFrame : public CFrameWnd, public PageFrameHost {
public:
    // The window must exist before a page can be created as its child, so the constructor creates
    // it at once.
    MenuFrame() { Create(NULL, "table menus", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)); }
    BOOL IsSplitFrame() const override { return FALSE; }
    // Stands in for the frame's market mapping. Only 24600 depends on the market: class 0x1000
    // gives 24601 and another class gives -1, meaning no menu. Other ids, such as 31906, come back
    // as they are.
    int MapMarketMenuId(int id, int marketClass) override
    {
        if (id != 24600)
            return id;
        return marketClass == 0x1000 ? id + 1 : -1;
    }
    // In MFC a frame window deletes itself here. This frame is a local variable of the test, so
    // the override must leave the object alone.
    void PostNcDestroy() override {}
};

// Shows a page's menu by explicit selector and by the market of its open request, and reads what
// was shown through the chooser instead of a real popup.
TEST(TableMenuEditsTest, APageShowsTheMenuOfItsSelectorAndMarket)
{
    MenuFrame frame;
    auto* page = new CViewCutPage;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 0xE900, nullptr));
    ChartOpenRequest request;
    request.openType = 130;
    // Type 0x1101 reaches the frame's mapping as market class 0x1000, so the page gets menu 24601.
    request.stock.type = 0x1101;
    page->SetOpenRequest(request);
    std::vector<std::string> shown;
    // The chooser takes the place of interactive tracking, which would wait for a user. It notes
    // the menu's text while the menu exists and returns 0, so no command is chosen; the page still
    // reports 1 for a menu shown.
    SetVelMenuChooser([&](HMENU menu, UINT) {
        shown.push_back(DescribeMenu(menu));
        return 0;
    });
    EXPECT_EQ(page->ShowTableContextMenu(31906, CPoint(5, 5), 0), 1);
    EXPECT_EQ(page->ShowTableContextMenu(CPoint(5, 5)), 1);
    request.stock.type = 0x2101;  // no table menu of that group
    page->SetOpenRequest(request);
    // 0x2101 belongs to another class, the mapping answers -1 and the page returns 0 without
    // tracking; the size check below confirms that no third menu was shown.
    EXPECT_EQ(page->ShowTableContextMenu(CPoint(5, 5)), 0);
    // An ASSERT, because the lines below index shown[0] and shown[1].
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "返回（&B）:30219");
    // rfind with position 0 can match at the very start only, so this tests the prefix.
    EXPECT_EQ(shown[1].rfind("返回:30219 - 加入到板块>{", 0), 0u) << shown[1];
    EXPECT_EQ(shown[1].find("设置显示字段"), std::string::npos) << "no grid: no column settings";
    // The chooser refers to the local shown, so it is taken out before that vector goes out of
    // scope.
    SetVelMenuChooser(nullptr);
    frame.DestroyWindow();
}

}  // namespace
