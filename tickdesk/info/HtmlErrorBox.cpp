#include "tickdesk/info/HtmlErrorBox.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"

namespace {
HtmlErrorBoxHook g_hook = nullptr;
}

void SetHtmlErrorBoxHook(HtmlErrorBoxHook hook) { g_hook = hook; }

void ShowHtmlError(CWnd* pOwner, LPCSTR lpszText)
{
    CWnd* owner = pOwner != nullptr ? pOwner : AfxGetMainWnd();
    const HWND hOwner = owner != nullptr ? owner->GetSafeHwnd() : NULL;
    if (g_hook != nullptr) {
        g_hook(hOwner, lpszText);
        return;
    }
    ::MessageBoxA(hOwner, lpszText, "Error", MB_OK | MB_ICONERROR);
}
