/*
 * Shows an ANSI message box, or hands the same arguments to a hook when one is set and shows
 * nothing. The two hooks are independent, so replacing the error box leaves the other boxes real.
 */
#include "tickdesk/info/HtmlErrorBox.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"

namespace {
HtmlErrorBoxHook g_hook = nullptr;
HtmlMessageBoxHook g_messageHook = nullptr;
}  // namespace

void SetHtmlMessageBoxHook(HtmlMessageBoxHook hook) { g_messageHook = hook; }

void ShowHtmlMessage(HWND owner, LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    if (g_messageHook != nullptr) {
        g_messageHook(owner, lpszText, lpszCaption, nType);
        return;
    }
    ::MessageBoxA(owner, lpszText, lpszCaption, nType);
}

void SetHtmlErrorBoxHook(HtmlErrorBoxHook hook) { g_hook = hook; }

void ShowHtmlError(CWnd* pOwner, LPCSTR lpszText)
{
    // Without any window the owner is NULL, and the box belongs to none.
    CWnd* owner = pOwner != nullptr ? pOwner : AfxGetMainWnd();
    const HWND hOwner = owner != nullptr ? owner->GetSafeHwnd() : NULL;
    if (g_hook != nullptr) {
        g_hook(hOwner, lpszText);
        return;
    }
    ::MessageBoxA(hOwner, lpszText, "Error", MB_OK | MB_ICONERROR);
}
