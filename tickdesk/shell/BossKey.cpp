#include "tickdesk/shell/BossKey.h"
#include <commctrl.h>
#include "platform/classlib/String.h"

namespace {
constexpr UINT kKeyF11 = VK_F11;  // 122

// The one timed box of this thread: what its timer needs to count down and close it.
struct TimedBox {
    HWND hBox;
    CString caption;
    CString text;
    CString countdown;
    UINT remaining;  // milliseconds
    int timeoutResult;
};
thread_local TimedBox* t_pBox = nullptr;

CString BoxText(const TimedBox& box)
{
    CString line;
    line.Format(box.countdown, static_cast<int>((box.remaining + 999) / 1000));
    return box.text + line;
}

void CALLBACK TickBox(HWND hWnd, UINT, UINT_PTR, DWORD)
{
    TimedBox* box = t_pBox;
    if (box == nullptr || hWnd != box->hBox)
        return;
    box->remaining = box->remaining > 1000 ? box->remaining - 1000 : 0;
    if (box->remaining == 0) {
        ::EndDialog(hWnd, box->timeoutResult);
        return;
    }
    ::SetDlgItemTextA(hWnd, 0xFFFF, BoxText(*box));  // the message box's text control
}

// The box: the dialog of its caption that this thread activates while it is up.
LRESULT CALLBACK WatchBox(int code, WPARAM wParam, LPARAM lParam)
{
    TimedBox* box = t_pBox;
    if (code == HCBT_ACTIVATE && box != nullptr && box->hBox == NULL) {
        char cls[16] = "";
        char caption[128] = "";
        ::GetClassNameA(reinterpret_cast<HWND>(wParam), cls, sizeof(cls));
        ::GetWindowTextA(reinterpret_cast<HWND>(wParam), caption, sizeof(caption));
        if (lstrcmpA(cls, "#32770") == 0 && box->caption == caption) {
            box->hBox = reinterpret_cast<HWND>(wParam);
            ::SetTimer(box->hBox, 1, 1000, TickBox);
        }
    }
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}
}  // namespace

BossKey BossKeyFromOption(int value)
{
    const UINT flags = (static_cast<UINT>(value) >> 16) & 0xFFFF;
    BossKey key = {0, static_cast<UINT>(value) & 0xFFFF};
    if (flags & HOTKEYF_SHIFT)
        key.modifiers |= MOD_SHIFT;
    if (flags & HOTKEYF_ALT)
        key.modifiers |= MOD_ALT;
    if (flags & HOTKEYF_CONTROL)
        key.modifiers |= MOD_CONTROL;
    if (key.modifiers == 0 && value == static_cast<int>(kKeyF11))
        key.modifiers = MOD_CONTROL;
    return key;
}

BossKey DefaultBossKey() { return {MOD_CONTROL, kKeyF11}; }

int TimedMessageBox(HWND hOwner, LPCSTR lpszText, LPCSTR lpszCountdown, LPCSTR lpszCaption, UINT nType,
                    UINT nTimeout, int nTimeoutResult)
{
    if (t_pBox != nullptr)  // one at a time per thread
        return ::MessageBoxA(hOwner, lpszText, lpszCaption, nType);
    TimedBox box = {NULL, lpszCaption, lpszText, lpszCountdown, nTimeout, nTimeoutResult};
    t_pBox = &box;
    HHOOK hHook = ::SetWindowsHookExA(WH_CBT, WatchBox, NULL, ::GetCurrentThreadId());
    const int result = ::MessageBoxA(hOwner, BoxText(box), lpszCaption, nType);
    if (hHook != NULL)
        ::UnhookWindowsHookEx(hHook);
    t_pBox = nullptr;
    return result;
}
