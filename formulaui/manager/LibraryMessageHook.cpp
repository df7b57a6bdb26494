#include "formulaui/manager/LibraryMessageHook.h"
#include <windows.h>
#include "platform/classlib/Dialog.h"
#include "platform/classlib/Wnd.h"

namespace {

HHOOK g_hook = NULL;

// The outermost window of the chain from hWnd upward that this module's handle map holds;
// null when none does (a window of the host or of another library).
HWND OutermostLibraryWindow(HWND hWnd) {
    HWND found = NULL;
    for (; hWnd != NULL; hWnd = ::GetParent(hWnd))
        if (CWnd::FromHandlePermanent(hWnd) != nullptr) found = hWnd;
    return found;
}

LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE && lParam != 0 && AfxModalLoopDepth() == 0) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        if (msg->hwnd != NULL && msg->message != WM_NULL) {
            if (HWND stop = OutermostLibraryWindow(msg->hwnd)) {
                if (CWnd::WalkPreTranslateTree(stop, msg)) {
                    msg->message = WM_NULL;
                    msg->wParam = 0;
                    msg->lParam = 0;
                }
            }
        }
    }
    return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

bool InstallLibraryMessageHook() {
    if (g_hook != NULL) return true;
    g_hook = ::SetWindowsHookExA(WH_GETMESSAGE, &GetMessageHook, NULL, ::GetCurrentThreadId());
    return g_hook != NULL;
}

void RemoveLibraryMessageHook() {
    if (g_hook == NULL) return;
    ::UnhookWindowsHookEx(g_hook);
    g_hook = NULL;
}

bool IsLibraryMessageHookInstalled() { return g_hook != NULL; }
