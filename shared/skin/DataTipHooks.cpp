// The data tip's thread hooks: a key hides the tip on the screen, and so does a mouse move
// away from a tip that is not pinned, or a click outside it.
#include "shared/skin/DataTipState.h"
#include "shared/skin/ZqDataTip.h"

namespace {

CZqDataTip* LiveShownTip()
{
    CZqDataTip* tip = GetDataTipState().shown;
    return tip != nullptr && tip->IsWindow() ? tip : nullptr;
}

bool LeavesTheTipShown(WPARAM key)
{
    return key == VK_F1 || key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT;
}

// Where the mouse may move without hiding the tip: the window, with room towards the point
// it was asked for.
CRect StayZone(CZqDataTip* tip)
{
    const DataTipState& state = GetDataTipState();
    CRect zone;
    tip->GetWindowRect(&zone);
    const DWORD flags = tip->GetFlags();
    if (flags & kTipAnchored) {
        if (flags & kTipStartAtY)
            zone.top -= 20;
        else if (flags & kTipEndAtY)
            zone.bottom += 20;
        return zone;
    }
    zone.left -= 15;
    zone.top -= 15;
    zone.right += state.flipX;
    zone.bottom += state.flipY;
    return zone;
}

bool IsClick(WPARAM message)
{
    return (message >= WM_LBUTTONDOWN && message <= WM_RBUTTONUP) ||
           (message >= WM_NCLBUTTONDOWN && message <= WM_NCRBUTTONUP);
}

LRESULT CALLBACK KeyboardHook(int code, WPARAM key, LPARAM info)
{
    if (code >= 0 && !LeavesTheTipShown(key)) {
        if (CZqDataTip* tip = LiveShownTip())
            tip->Hide();
    }
    return ::CallNextHookEx(GetDataTipState().keyboardHook, code, key, info);
}

LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM info)
{
    CZqDataTip* tip = code >= 0 ? LiveShownTip() : nullptr;
    if (tip != nullptr && message != WM_LBUTTONDBLCLK && !tip->IsPinned() && !(tip->GetFlags() & kTipShowPinned)) {
        const POINT at = reinterpret_cast<const MOUSEHOOKSTRUCT*>(info)->pt;
        CRect window;
        tip->GetWindowRect(&window);
        if (((message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) && !StayZone(tip).PtInRect(at)) ||
            (IsClick(message) && !window.PtInRect(at)))
            tip->Hide();
    }
    return ::CallNextHookEx(GetDataTipState().mouseHook, code, message, info);
}

}  // namespace

void InstallDataTipHooks()
{
    DataTipState& state = GetDataTipState();
    const DWORD thread = ::GetCurrentThreadId();
    if (state.keyboardHook == NULL)
        state.keyboardHook = ::SetWindowsHookExA(WH_KEYBOARD, KeyboardHook, NULL, thread);
    if (state.mouseHook == NULL)
        state.mouseHook = ::SetWindowsHookExA(WH_MOUSE, MouseHook, NULL, thread);
}

void RemoveDataTipHooks()
{
    DataTipState& state = GetDataTipState();
    if (state.keyboardHook != NULL)
        ::UnhookWindowsHookEx(state.keyboardHook);
    if (state.mouseHook != NULL)
        ::UnhookWindowsHookEx(state.mouseHook);
    state.keyboardHook = state.mouseHook = NULL;
}

BOOL IsDataTipHooked()
{
    const DataTipState& state = GetDataTipState();
    return state.keyboardHook != NULL && state.mouseHook != NULL;
}
