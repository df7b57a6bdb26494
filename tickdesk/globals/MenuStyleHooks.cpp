#include "tickdesk/globals/MenuStyleHooks.h"

namespace {
MenuStyleHooks g_hooks = {};
}

void SetMenuStyleHooks(const MenuStyleHooks* pHooks) { g_hooks = pHooks != nullptr ? *pHooks : MenuStyleHooks{}; }

void MarkMenuStyleWindow(HWND hWnd)
{
    if (g_hooks.markWindow != nullptr)
        g_hooks.markWindow(hWnd);
}

void MenuStyleInitPopup(HWND hWnd, HMENU hMenu)
{
    if (g_hooks.initPopup != nullptr)
        g_hooks.initPopup(hWnd, hMenu);
}

BOOL HandleMenuStyleMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return g_hooks.handle != nullptr && g_hooks.handle(hWnd, message, wParam, lParam, pResult);
}
