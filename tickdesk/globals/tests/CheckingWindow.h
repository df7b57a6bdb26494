// A real window that, like the program's handlers, checks every message of one number with
// the register before it would read lParam, and keeps what it saw.
#pragma once
#include <windows.h>
#include <vector>
#include "tickdesk/globals/InProcessMessages.h"

class CheckingWindow {
public:
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool fromThisProcess;
    };

    // Answers kAccepted for a message from this process, 0 for any other.
    static constexpr LRESULT kAccepted = 0x5EED;

    explicit CheckingWindow(UINT watched) : m_watched(watched)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &CheckingWindow::Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZqGlobalsCheckingWindow";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "checking", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                   wc.hInstance, this);
    }
    ~CheckingWindow()
    {
        if (m_hWnd != nullptr)
            ::DestroyWindow(m_hWnd);
    }
    CheckingWindow(const CheckingWindow&) = delete;
    CheckingWindow& operator=(const CheckingWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    void Watch(UINT message) { m_watched = message; }
    const std::vector<Seen>& SeenMessages() const { return m_seen; }
    void Forget() { m_seen.clear(); }
    // Handles what is queued, posted messages included.
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
            ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<CheckingWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (self != nullptr && message == self->m_watched && message != 0) {
            const bool inProcess = CameFromThisProcess(hWnd, message, wParam, lParam);
            self->m_seen.push_back({message, wParam, lParam, inProcess});
            return inProcess ? kAccepted : 0;
        }
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }

    UINT m_watched;
    HWND m_hWnd = nullptr;
    std::vector<Seen> m_seen;
};
