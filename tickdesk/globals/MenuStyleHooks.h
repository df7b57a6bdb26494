// The flat-style menus of page views and the status bar. The shell draws them; windows below
// it reach it through these hooks, which the shell sets at start-up. Without hooks every call
// does nothing and the windows keep the system's menus.
#pragma once
#include <windows.h>

class CWnd;

struct MenuStyleHooks {
    void (*markWindow)(HWND hWnd);
    void (*initPopup)(HWND hWnd, HMENU hMenu);
    // TRUE with *pResult set when the message was a flat menu's (WM_MEASUREITEM, WM_DRAWITEM,
    // WM_MENUCHAR); FALSE: the window's normal handling follows.
    BOOL (*handle)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

void SetMenuStyleHooks(const MenuStyleHooks* pHooks);
// From WM_CREATE: the window's pop-up menus are drawn flat.
void MarkMenuStyleWindow(HWND hWnd);
// After the window's normal WM_INITMENUPOPUP handling.
void MenuStyleInitPopup(HWND hWnd, HMENU hMenu);
BOOL HandleMenuStyleMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
// A window's handling of WM_INITMENUPOPUP (its default first), WM_MEASUREITEM, WM_DRAWITEM and
// WM_MENUCHAR: the flat menus', else the window's default.
LRESULT MenuStyleWindowMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);
