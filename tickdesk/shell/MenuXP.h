// Pop-up menus drawn in the flat style: windows marked with SetMenuXPWindow hand their
// WM_INITMENUPOPUP, WM_MEASUREITEM, WM_DRAWITEM and WM_MENUCHAR to these functions. A menu
// taken over stays owner-drawn; its item data pack the measurements (MenuXPItemData).
#pragma once
#include <windows.h>

void SetMenuXPWindow(HWND hWnd, BOOL bSet);
BOOL IsMenuXPWindow(HWND hWnd);
// After the window's own WM_INITMENUPOPUP handling; nothing unless bEnabled.
void MenuXPInitPopup(HWND hWnd, HMENU hMenu, BOOL bEnabled, BOOL bMenuBar);
void MenuXPMeasureItem(MEASUREITEMSTRUCT* pMeasure);
// TRUE when it drew the item (menu items of a menu only).
BOOL MenuXPDrawItem(const DRAWITEMSTRUCT* pDraw, HWND hWnd);
BOOL IsOwnerDrawMenu(HMENU hMenu);
LRESULT MenuXPOnMenuChar(HMENU hMenu, UINT nChar, UINT nFlags);

// The item data of a taken-over item: a separator holds its height; any other item the widest
// label width in the high 16 bits, the widest accelerator width in bits 8..15 and the item
// height in the low byte. Widths and heights beyond a byte are held at 255.
ULONG_PTR MenuXPItemData(int labelWidth, int acceleratorWidth, int itemHeight);

// Where menu items find their images: a tool bar control whose buttons carry the commands'
// images (the main frame's tool bar); NULL: no images.
void SetMenuXPImageSource(HWND hToolBar);

// Lets the windows below the shell (page views, the status bar) draw their menus flat.
void InstallMenuXPHooks();

// The texts kept of taken-over items, by command id and by sub-menu.
struct MenuXPTextCounts {
    int byId = 0;
    int bySubMenu = 0;
};
MenuXPTextCounts GetMenuXPTextCounts();
// The windows of this process marked with SetMenuXPWindow, child windows included.
int CountMenuXPWindows();
