// The page's context-menu commands in its message map: ON_PAGE_MENU_COMMANDS().
#pragma once
#include <windows.h>
#include "platform/classlib/CmdUI.h"

class CCmdUI;
class CViewCutPage;

constexpr UINT kCmdFavouriteGroupsSetting = 29067;
constexpr UINT kCmdFavouriteGroupFirst = 29068;
constexpr UINT kCmdFavouriteGroupLast = 29087;
constexpr UINT kCmdMaGroupFirst = 29443;
constexpr UINT kCmdMaGroupLast = 29454;  // 无均线
constexpr UINT kCmdCommonIndicatorFirst = 29037;
constexpr UINT kCmdCommonIndicatorLast = 29066;
// "Compile Drag Data" codes of the menu commands: a favourite group's name, an MA formula.
constexpr WPARAM kDragFavouriteGroup = 0x1006;
constexpr WPARAM kDragMaFormula = 0x1002;

// The handlers; each is a command of the page's current pane or of the active page frame.
// 1 when something was sent.
int RunFavouriteGroupCommand(UINT nId);
int RunMaGroupCommand(UINT nId);
int RunPaneMenuCommand(CViewCutPage* pPage, UINT nId);
// 28402 and 28407 are disabled on the open type 144.
void UpdateTradeDetailCommand(CViewCutPage* pPage, CCmdUI* pCmdUI);

#define ZQ_PAGE_MENU_ENTRY(first, last, call) \
    {WM_COMMAND, CN_COMMAND, (UINT)(first), (UINT)(last), nullptr, \
     [](CCmdTarget* pTarget, AFX_MSGCALL& msg) -> BOOL { \
         (void)pTarget; \
         call; \
         return TRUE; }},
#define ON_PAGE_MENU_COMMANDS() \
    ZQ_PAGE_MENU_ENTRY(28413, 28463, RunPaneMenuCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(28713, 28751, RunPaneMenuCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(30252, 30253, RunPaneMenuCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(kCmdCommonIndicatorFirst, kCmdCommonIndicatorLast, \
                       RunPaneMenuCommand(static_cast<ThisClass*>(pTarget), msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(kCmdFavouriteGroupsSetting, kCmdFavouriteGroupLast, RunFavouriteGroupCommand(msg.nID)) \
    ZQ_PAGE_MENU_ENTRY(kCmdMaGroupFirst, kCmdMaGroupLast, RunMaGroupCommand(msg.nID)) \
    {WM_COMMAND, (UINT)CN_UPDATE_COMMAND_UI, 28402u, 28412u, nullptr, \
     [](CCmdTarget* pTarget, AFX_MSGCALL& msg) -> BOOL { \
         UpdateTradeDetailCommand(static_cast<ThisClass*>(pTarget), static_cast<CCmdUI*>(msg.pExtra)); \
         return TRUE; }},

// The user stock items for the page's keys: F9 those bound to 30128, F10 and F11 those bound
// to 30129, for the code of the page's open request. 1024 for those keys, 0 for others.
int RunUserStockKey(CViewCutPage* pPage, UINT nKey);
// The pane host's entry: the items bound to 30129 for the code; 1024.
int OpenPageUserStockItems(LPCSTR lpszCode);
