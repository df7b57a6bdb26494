// Pop-up menus filled when they open: each builder replaces the placeholder item of its
// command-update context by the current entries and leaves the context's index on the last
// item it inserted, so that the update walk goes on after them.
#pragma once
#include <windows.h>

class CCmdUI;

// Placeholders.
constexpr UINT kHongKongRankingPlaceholder = 30259;
constexpr UINT kShanghaiShenzhenRankingPlaceholder = 30258;
constexpr UINT kFuturesCategoryPlaceholder = 30246;
constexpr UINT kRankingGroupsPlaceholder = 30247;
constexpr UINT kPageDefinitionPlaceholder = 29325;
constexpr UINT kWindowListPlaceholder = 29367;
constexpr UINT kPageFilePlaceholder = 40624;
// The command of a market category: this plus its number over the market tables.
constexpr int kCategoryCommandOffset = 471;
// The first futures category's command.
constexpr UINT kFuturesFirstCategoryCommand = 26576;

void BuildHongKongRankingMenu(CCmdUI* pCmdUI);
void BuildShanghaiShenzhenRankingMenu(CCmdUI* pCmdUI);
void BuildFuturesCategoryMenu(CCmdUI* pCmdUI);
void BuildRankingGroupsMenu(CCmdUI* pCmdUI);
void BuildPageDefinitionMenu(CCmdUI* pCmdUI);
void BuildWindowListMenu(CCmdUI* pCmdUI);
void BuildPageFileMenu(CCmdUI* pCmdUI);

// The market-ranking entries of one market group appended to the menu (with a separator in
// front when asked); the number appended. The table window's side sets it; without one no
// group adds entries.
using MarketRankingAppender = int (*)(HMENU hMenu, UINT nGroup, BOOL bSeparatorFirst);
MarketRankingAppender SetMarketRankingAppender(MarketRankingAppender appender);

// The categories of the Hong Kong markets 0x2100 and 0x2200 that have a name and stocks,
// appended with their category commands; the number appended.
int AppendHongKongCategoryItems(HMENU hMenu);
