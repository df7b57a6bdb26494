#include "tickdesk/globals/MenuStyleHooks.h"
#include "shared/market/SeamRegistry.h"
#include "platform/classlib/Wnd.h"

namespace {
MenuStyleHooks g_hooks = {};
}

ZQ_SEAM(MenuStyleHooks);
void SetMenuStyleHooks(const MenuStyleHooks* pHooks) { ZQ_SEAM_SET(MenuStyleHooks, pHooks); g_hooks = pHooks != nullptr ? *pHooks : MenuStyleHooks{}; }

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

LRESULT MenuStyleWindowMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITMENUPOPUP) {
        const LRESULT result = pWnd->DefWindowProc(message, wParam, lParam);
        MenuStyleInitPopup(pWnd->m_hWnd, reinterpret_cast<HMENU>(wParam));
        return result;
    }
    LRESULT result = 0;
    return HandleMenuStyleMessage(pWnd->m_hWnd, message, wParam, lParam, &result)
               ? result
               : pWnd->DefWindowProc(message, wParam, lParam);
}
