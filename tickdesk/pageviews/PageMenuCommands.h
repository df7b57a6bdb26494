// The page's context-menu commands in its message map: ON_PAGE_MENU_COMMANDS().
#pragma once
#include <windows.h>
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/String.h"
#include "tickdesk/pageviews/ChartMenuFill.h"

class CCmdUI;
class CViewCutPage;

constexpr UINT kCmdFavouriteGroupsSetting = 29067;
constexpr UINT kCmdFavouriteGroupFirst = 29068;
constexpr UINT kCmdFavouriteGroupLast = 29087;
constexpr UINT kCmdMaGroupLast = 29454;  // 无均线
// "Compile Drag Data" codes of the menu commands: a favourite group's name, an MA formula.
constexpr WPARAM kDragFavouriteGroup = 0x1006;
constexpr WPARAM kDragMaFormula = 0x1002;

// The handlers; each is a command of the page's current pane or of the active page frame.
// 1 when something was sent.
int RunFavouriteGroupCommand(UINT nId);
// The line kind command (28724-28728) of the K-line figure of the page's active pane; 0 for none.
int GetMainLineKindCommand(CViewCutPage* pPage);
int RunMaGroupCommand(UINT nId);
int RunPaneMenuCommand(CViewCutPage* pPage, UINT nId);
// 28402 and 28407 are disabled on the open type 144.
void UpdateTradeDetailCommand(CViewCutPage* pPage, CCmdUI* pCmdUI);

#define ZQ_PAGE_MENU_MAP_ENTRY(code, first, last, call) \
    {WM_COMMAND, (UINT)(code), (UINT)(first), (UINT)(last), nullptr, \
     [](CCmdTarget* pTarget, AFX_MSGCALL& msg) -> BOOL { \
         (void)pTarget; \
         call; \
         return TRUE; }},
#define ZQ_PAGE_MENU_ENTRY(first, last, call) ZQ_PAGE_MENU_MAP_ENTRY(CN_COMMAND, first, last, call)
#define ON_PAGE_MENU_COMMANDS() \
    ZQ_PAGE_MENU_ENTRY(28413, 28463, RunPaneMenuCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(28713, 28751, RunPaneMenuCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(30252, 30253, RunPaneMenuCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(kCmdCommonIndicatorFirst, kCmdCommonIndicatorLast, \
                       RunCommonIndicatorCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(kCmdFavouriteGroupsSetting, kCmdFavouriteGroupLast, RunFavouriteGroupCommand(msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(kCmdMaGroupFirst, kCmdMaGroupLast, RunMaGroupCommand(msg.nID)) \
    ZQ_PAGE_MENU_UPDATE(28402, 28412, UpdateTradeDetailCommand(static_cast<ThisClass*>(pTarget), static_cast<CCmdUI*>(msg.pExtra)))

// The user stock items for the page's keys: F9 those bound to 30128, F10 and F11 those bound
// to 30129, for the code of the page's open request. 1024 for those keys, 0 for others.
int RunUserStockKey(CViewCutPage* pPage, UINT nKey);
// The pane host's entry: the items bound to 30129 for the code; 1024.
int OpenPageUserStockItems(LPCSTR lpszCode);

// --- the chart menus' remaining commands and their update handlers
// 28402 trade details and 28407 the price-volume table of the page's stock; 28403-28406 the
// minute pane's lower figure (48, 50, 49, 51); 28409-28412 nothing.
constexpr UINT kCmdLowerFigureFirst = 28403;
constexpr UINT kCmdLowerFigureLast = 28406;
constexpr LPCSTR kTickChartNoSwitch = "分笔成交图不能切换,请在分时走势下切换。";
int RunTradeDetailCommand(CViewCutPage* pPage, UINT nId);
// 28465-28483 open the index chart kinds 16-34, after the hand-over to the default chart frame.
int RunIndexChartCommand(CViewCutPage* pPage, UINT nId);
// 29036 the settings sheet at its indicator page; 29037-29066 to the current pane of the
// chart showing the active frame's stock (the page's own when there is none).
constexpr UINT kCmdCommonIndicatorSettings = 29036;
constexpr int kIndicatorSettingsPage = 30849;
int RunCommonIndicatorCommand(CViewCutPage* pPage, UINT nId);
// 40000-40040: the master page's, else the right-hand group selects it; 40008 the cost display.
constexpr UINT kCmdBottomFirst = 40000;
constexpr UINT kCmdBottomLast = 40040;
constexpr UINT kCmdCostDistribution = 40008;
int RunBottomPageCommand(CViewCutPage* pPage, UINT nId);
void UpdateChartObjectCommand(CViewCutPage* pPage, CCmdUI* pCmdUI);
void UpdateBottomPageCommand(CViewCutPage* pPage, CCmdUI* pCmdUI);
void UpdateAlwaysEnabled(CCmdUI* pCmdUI);
void UpdateCostCommand(CViewCutPage* pPage, CCmdUI* pCmdUI);
// The page's technical-analysis pane (the current one when it is one, else its own), or null.
class CCutTechAnalysis;
CCutTechAnalysis* PageTechAnalysisPane(CViewCutPage* pPage);
// The MA formula name ("ma", "ma1" ... "ma9") the technical-analysis pane shows; empty for none.
CString ShownMaFormula(CViewCutPage* pPage);

#define ZQ_PAGE_MENU_UPDATE(first, last, call) ZQ_PAGE_MENU_MAP_ENTRY(CN_UPDATE_COMMAND_UI, first, last, call)
#define ON_PAGE_MENU_COMMANDS_II() \
    ZQ_PAGE_MENU_ENTRY(28402, 28407, RunTradeDetailCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(28409, 28412, (void)msg) \
    ZQ_PAGE_MENU_ENTRY(28464, 28489, RunIndexChartCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(kCmdCommonIndicatorSettings, kCmdCommonIndicatorSettings, \
                       RunCommonIndicatorCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(kCmdBottomFirst, kCmdBottomLast, RunBottomPageCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_UPDATE(28713, 28751, UpdateChartObjectCommand(static_cast<ThisClass*>(pTarget), static_cast<CCmdUI*>(msg.pExtra))) \
    ZQ_PAGE_MENU_UPDATE(kCmdBottomFirst, kCmdBottomLast, UpdateBottomPageCommand(static_cast<ThisClass*>(pTarget), static_cast<CCmdUI*>(msg.pExtra)))
