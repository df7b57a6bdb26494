// The menus of the table windows that other windows show too: a market's categories, the
// system and user block menus, the category-and-block menu of a category tab and the ranking
// menu.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

class CPtrArray;
class CVelMenu;
class CWnd;
struct ChartOpenRequest;

// Command bases of the block menus.
constexpr UINT kUserBlockMenuBase = 26237;
constexpr UINT kUserBlockAddBase = 26258;
constexpr UINT kSystemBlockMenuBase = 26265;
constexpr UINT kSystemBlocksEntry = 30099;

// Appends the categories of the market (0x1140: the extended slots of 0x1100 from 30 on) with
// their command ids, checking the checked one and leaving out the listed codes; true when
// anything was appended.
bool AppendMarketCategoryItems(CVelMenu& menu, MarketType market, MarketType checked,
                               const std::vector<uint16_t>& leftOut);

// Fills the menu with blocks (build mode): first ids 26265, 26566 and 41223-41225 the system
// blocks of the block file by section (only the category's when one is given), 26237 and 26258
// the user's blocks (at most 20); the current name is checked. The sub-menus belong to the
// menu; pSubMenus is not filled. Without a menu nothing happens.
void BuildBlockMenu(ChartOpenRequest* pRequest, CVelMenu* pMenu, UINT nCommand, CPtrArray* pSubMenus, int nMode,
                    CString current, BOOL bAlias, CString category, CString blockFile);

// The category tab's menu at the screen point for the owner (a page frame): the categories of
// the markets, then the block part of kind 0x200 (system blocks, captioned by the block name or
// "查看系统板块") or 0x300 ("自定义板块"). Always 1.
int TrackCategoryBlockMenu(int nBlockKind, int x, int y, CWnd* pOwner, const std::vector<uint16_t>& markets,
                           const std::vector<uint16_t>& leftOut, LPCSTR lpszBlockName);

// Where a ranking menu is inserted into an existing menu: the first placeholder id, the insert
// position (advanced), and the item count afterwards.
struct RankingMenuInsertion {
    HMENU menu = NULL;
    UINT firstCommand = 0;
    int position = 0;
    int itemCount = 0;
};
// The ranking menu of the profile's "排名菜单项目" items: mode 1 the six built-in rankings; with
// an insertion record the items go into that menu; otherwise a stand-alone pop-up at the point.
// 1 when a menu was shown or filled.
int BuildRankingMenu(int x, int y, CWnd* pOwner, RankingMenuInsertion* pInsert, int nMode);
// The first command of the item of the column (its second when the first is 0), or -1.
int FindRankingCommand(int nColumnId, LPCSTR lpszProfile);

// First command ids of the NewTechList menu and of the user stock-menu items; the NewTechList
// ids stop short of the first user id.
constexpr UINT kNewTechListFirstId = 28858;
constexpr UINT kNewTechListLastId = 28951;
constexpr UINT kUserStockMenuFirstId = 28953;

// Appends the category items of every market of the group ("无" alone when it has none): the
// first with a column break when asked, separators between markets when asked, a leading one
// when asked (without a column break). The number of items appended.
int AppendMarketGroupMenu(CVelMenu& menu, MarketType group, BOOL bColumnBreak, BOOL bSeparators, BOOL bLeadingSeparator);
// Pop-ups of NewTechList.ini (folder 4) under its "[...]" headers, ids from 28858. 1 when the
// file was read, else 0. pHeader receives the last header's text.
int BuildNewTechListMenu(CVelMenu& menu, MarketType group, BOOL bNoSeparator, BOOL bLeadingSeparator,
                         CString* pHeader);
// The "新增菜单" items of STockMenu.ini (folder 4) with ids 28953 + i. 1 when the file was read.
int AppendUserStockMenuItems(CVelMenu& menu, MarketType group, BOOL bNoSeparator, int nUnused,
                             BOOL bLeadingSeparator);
