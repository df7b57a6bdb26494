#include "chartlib/objects/RequestTimerWindow.h"

namespace {
constexpr char kClassName[] = "ZqRequestTimer";
RequestTimerWindow::Handler g_handler = nullptr;
}  // namespace

bool RequestTimerWindow::Ensure(Handler handler)
{
    g_handler = handler;
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        return true;
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(instance, kClassName, &wc)) {
        wc.lpfnWndProc = &RequestTimerWindow::WindowProc;
        wc.hInstance = instance;
        wc.lpszClassName = kClassName;
        if (::RegisterClassA(&wc) == 0)
            return false;
    }
    m_hWnd = ::CreateWindowExA(WS_EX_APPWINDOW, kClassName, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL, instance, nullptr);
    return m_hWnd != NULL;
}

bool RequestTimerWindow::Arm(uintptr_t id, unsigned ms) const
{
    return m_hWnd != NULL && ::SetTimer(m_hWnd, id, ms, nullptr) != 0;
}

void RequestTimerWindow::Disarm(uintptr_t id) const
{
    if (m_hWnd != NULL)
        ::KillTimer(m_hWnd, id);
}

LRESULT CALLBACK RequestTimerWindow::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The id is looked up by the handler; a stale or foreign one does nothing there.
    if (message == WM_TIMER && g_handler != nullptr) {
        g_handler(static_cast<uintptr_t>(wParam));
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}
