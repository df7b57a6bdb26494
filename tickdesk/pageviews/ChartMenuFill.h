// The run-time edits of the page context menus: the indicator sub-menus, the trade items of
// the bottom-pane menu, the stock-information item and the index-chart check.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>
#include "platform/classlib/String.h"

constexpr UINT kCmdCommonIndicatorFirst = 29037;
constexpr UINT kCmdCommonIndicatorLast = 29066;
constexpr UINT kCmdIndicatorGroupFirst = 29068;
constexpr UINT kCmdIndicatorGroupLast = 29087;
constexpr UINT kCmdMaGroupFirst = 29443;
constexpr UINT kCmdNoMaGroup = 29454;
constexpr UINT kCmdStockInfo = 30224;
constexpr UINT kCmdAddToSelfBlock = 30207;
constexpr UINT kCmdBottomPaneMenu = 26007;
// The menu of a right-hand page placed into an analysis unit: only 返回.
constexpr int kUnitRightPageMenu = 31911;
// The pane-host flag an analysis unit sets on the content its insert command made.
constexpr DWORD kHostFlagInsertedContent = 2;
constexpr int kIndexMenuCheckBase = 28449;

// Appends a separator and "name fullName" items from 29037, at most 30 (the handled ids), a
// column break on every 15th. The number of items.
int FillCommonIndicatorMenu(HMENU hMenu, const std::vector<std::pair<CString, CString>>& formulas);
// Deletes the first item, then 均线组 (ma), 均线组1 ... 均线组9 (ma1 ... ma9) for the formulas that
// exist, with ids 29443 + i, the shown one radio-marked; "无均线" when none exists.
int FillMaGroupMenu(HMENU hMenu, const std::function<bool(const CString&)>& exists, const CString& shown);
// The favourite groups from 29068 (at most 20, a column break on every 15th position); when
// "缺省" is missing it is written once ("VOL;MACD") and the names read again.
int FillIndicatorGroupMenu(HMENU hMenu, const std::function<std::vector<CString>()>& loadNames,
                           const std::function<bool(LPCSTR, LPCSTR)>& writeEntry);
// The bottom-pane menu's lead: 闪电买入, 闪电卖出, separator, then 买入, 卖出, separator with the bar.
void InsertTradeItems(HMENU hMenu, bool bTradingBar);
// True for the markets whose stocks have no stock-information page (the indices).
bool IsIndexMarketWord(uint16_t marketWord);
// Checks the index item of the open type (28449 + type); false when it is missing.
bool CheckIndexChartItem(HMENU hMenu, int nOpenType);
// "从自选板块删除\tIns" on 30207 when the stock is in the self block and the menu has the item.
bool RetitleSelfBlockItem(HMENU hMenu, bool bInSelfBlock);
// Deletes the item at the position up to n times, each on the item then there, never past the end.
int DeleteItemsAt(HMENU hMenu, int nPosition, int nTimes);
// The sub-menu of the first item whose trimmed text equals the text ignoring case, else null.
HMENU FindSubMenuByText(HMENU hMenu, LPCSTR lpszText);

// The chart menu of a pane kind: the pane's answer for the point (-1 none; paneAnswer is read
// only with a pane), on a right-hand page or not. -1 no menu; kChartMenuOtherPage hands the
// click to the frame's active page.
constexpr int kChartMenuOtherPage = -2;
int ChooseChartMenuId(int nPaneKind, bool bHasPane, int nPaneAnswer, bool bRightPage);
// The indicator sub-menus of a K-line menu: "常用指标", "均线组切换" (the MA the page's
// technical-analysis pane shows marked) and "指标图选择"; with the page's current pane also
// its text for 返回 (30219).
class CViewCutPage;
void FillIndicatorSubMenus(HMENU hMenu, CViewCutPage* pPage = nullptr);
constexpr UINT kCmdBack = 30219;
