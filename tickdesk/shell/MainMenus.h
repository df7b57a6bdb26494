// The main menu of the menu bar: the variant of the active page's market group, trimmed to
// the markets that exist and to FilterMenu.cfg, and the pop-ups filled when they open
// (templates, outside programs, the information menus of InfoTree.ini, the custom menu).
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class CCmdUI;
class CDockToolBar;

// Placeholders and generated ids.
constexpr UINT kColourTemplatePlaceholder = 29089;
constexpr UINT kFontTemplatePlaceholder = 29088;
constexpr UINT kFirstColourTemplate = 29090;
constexpr int kMaxColourTemplates = 9;
constexpr UINT kFirstFontTemplate = 29100;
constexpr int kMaxFontTemplates = 10;
constexpr UINT kFirstOutsideProgram = 29112;
constexpr UINT kLastOutsideProgram = 29121;
constexpr UINT kWindowListPlaceholder = 57649;
constexpr UINT kInfoMenuPlaceholder = 28513;
constexpr UINT kFirstInfoItem = 28514;
// The custom menu's placeholder ends the information items' ids.
constexpr UINT kCustomMenuPlaceholder = 28573;
constexpr UINT kLastInfoItem = kCustomMenuPlaceholder - 1;
constexpr UINT kFirstCustomItem = 28574;
constexpr UINT kLastCustomItem = kFirstCustomItem + (kLastInfoItem - kFirstInfoItem);
constexpr UINT kServiceMenuNotice = 41122;

CString GetFilterMenuCfgPath();
CString GetInfoTreeIniPath();

// Deletes the first item of the pop-up at nPosition of hMenu (the menu bar's when null) whose
// trimmed text equals lpszName ignoring case; 1 when one went.
int DeleteSubMenuByName(LPCSTR lpszName, int nPosition, HMENU hMenu = NULL);
// Loads the menu variant of the active page's market group into the menu bar and trims it;
// 0 when no variant applies.
int BuildMainMenu();
// The [主菜单] deletions of FilterMenu.cfg on hMenu (the menu bar's when null), then the
// market filter and the tool-bar filter; 0 without the file.
int ApplyMainMenuFilter(HMENU hMenu = NULL);
// Hides the categories [市场菜单] of FilterMenu.cfg leaves out; 0 without the file.
int ApplyMarketMenuFilter();
// FilterMenu.cfg [工具条]: the button of each listed command id (decimal, above 0) is hidden
// in the tool bar (the main tool bar when none is given); the count hidden.
int ApplyToolBarFilter(CDockToolBar* pToolBar = nullptr);

// Command-UI fillers of the pop-ups' placeholders: each leaves the walk's index and count
// consistent with the changed pop-up.
void FillTemplateMenu(CCmdUI* pCmdUI);
void FillOutsideProgramMenu(CCmdUI* pCmdUI);
void ClearWindowListItems(CCmdUI* pCmdUI);
void BuildInfoTreeMenus(CCmdUI* pCmdUI);
void BuildInfoMainMenus(CCmdUI* pCmdUI);
void ShowServiceMenuNotice(CCmdUI* pCmdUI);

// The outside-program items of the settings (ids 29112 to 29121 with a name, not hidden)
// appended to the menu: how many. The settings put theirs in place; none: no programs.
using OutsideProgramAppender = int (*)(HMENU hMenu);
void SetOutsideProgramAppender(OutsideProgramAppender appender);
