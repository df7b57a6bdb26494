// A window's messages of one kind, taken before its own procedure: what reached it, answered 77.
#pragma once
#include <windows.h>
#include <utility>
#include <vector>

// Messages of one kind that reached a window, taken before its own procedure.
struct MessageTap {
    static inline WNDPROC previous = nullptr;
    static inline UINT watched = 0;
    static inline std::vector<std::pair<WPARAM, LPARAM>> seen;
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == watched) {
            seen.emplace_back(wParam, lParam);
            return 77;
        }
        return ::CallWindowProcA(previous, hWnd, message, wParam, lParam);
    }
    MessageTap(HWND hWnd, UINT message) : hTapped(hWnd)
    {
        watched = message;
        seen.clear();
        previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageTap::Proc)));
    }
    ~MessageTap()
    {
        if (::IsWindow(hTapped))
            ::SetWindowLongPtrA(hTapped, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    HWND hTapped;
};
