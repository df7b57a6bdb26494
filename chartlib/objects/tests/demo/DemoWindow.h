// The window of a chart demo: painted through a memory picture on a black ground by the
// demo's paint function, run until it is closed.
#pragma once
#include <windows.h>
#include <functional>
#include "platform/classlib/DC.h"

using DemoPaint = std::function<void(CDC* dc, const RECT& client)>;

// A window procedure has no parameter for the paint function, so both sides share this one slot.
// It is empty until RunDemoWindow fills it.
inline DemoPaint& CurrentDemoPaint()
{
    static DemoPaint paint;
    return paint;
}

inline LRESULT CALLBACK DemoWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC target = ::BeginPaint(hwnd, &ps);
        RECT client;
        ::GetClientRect(hwnd, &client);
        CDC dc;
        dc.Attach(::CreateCompatibleDC(target));
        // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would
        // give a picture without colours.
        HBITMAP bitmap = ::CreateCompatibleBitmap(target, client.right, client.bottom);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        ::FillRect(dc.GetSafeHdc(), &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        // Calling an empty std::function throws, so without a paint function the window stays
        // black.
        if (CurrentDemoPaint())
            CurrentDemoPaint()(&dc, client);
        ::BitBlt(target, 0, 0, client.right, client.bottom, dc.GetSafeHdc(), 0, 0, SRCCOPY);
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc.Detach());
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased. The copied picture covers the whole client
        // area, and a separate erase would flicker.
        return 1;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// Shows a window of that size with the caption and runs its messages; 0 when it was closed.
inline int RunDemoWindow(HINSTANCE instance, int show, LPCSTR className, LPCSTR caption, DemoPaint paint,
                         int width = 790, int height = 580)
{
    // Must be set before the window appears, since UpdateWindow sends WM_PAINT straight to the
    // procedure, ahead of the message loop.
    CurrentDemoPaint() = std::move(paint);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DemoWindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    ::RegisterClassA(&wc);
    // Width and height are the outer size, so the client area is smaller by the borders and
    // caption.
    HWND hwnd = ::CreateWindowA(className, caption, WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                                instance, nullptr);
    ::ShowWindow(hwnd, show);
    ::UpdateWindow(hwnd);
    MSG msg;
    // Ends on 0 for WM_QUIT and also on -1 for an error.
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // The function may refer to the caller's locals, so it is not kept after the return.
    CurrentDemoPaint() = nullptr;
    return 0;
}
