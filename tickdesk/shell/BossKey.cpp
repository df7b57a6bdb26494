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

BOOL CALLBACK FindBox(HWND hWnd, LPARAM lParam)
{
    auto* box = reinterpret_cast<TimedBox*>(lParam);
    char cls[16] = "";
    char caption[128] = "";
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    ::GetWindowTextA(hWnd, caption, sizeof(caption));
    if (lstrcmpA(cls, "#32770") == 0 && box->caption == caption) {
        box->hBox = hWnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK TickBox(HWND, UINT, UINT_PTR, DWORD)
{
    TimedBox* box = t_pBox;
    if (box == nullptr)
        return;
    if (box->hBox == NULL)
        ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(box));
    if (box->hBox == NULL)
        return;
    box->remaining = box->remaining > 1000 ? box->remaining - 1000 : 0;
    if (box->remaining == 0) {
        ::EndDialog(box->hBox, box->timeoutResult);
        return;
    }
    ::SetDlgItemTextA(box->hBox, 0xFFFF, BoxText(*box));  // the message box's text control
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
    const UINT_PTR timer = ::SetTimer(NULL, 0, 1000, TickBox);
    const int result = ::MessageBoxA(hOwner, BoxText(box), lpszCaption, nType);
    ::KillTimer(NULL, timer);
    t_pBox = nullptr;
    return result;
}
