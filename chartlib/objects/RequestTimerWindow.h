// The hidden pop-up window whose one-shot timers send pending request batches.
#pragma once
#include <windows.h>
#include <cstdint>

class RequestTimerWindow {
public:
    using Handler = void (*)(uintptr_t timerId);
    // Made once; false when the window cannot be created.
    bool Ensure(Handler handler);
    HWND Handle() const { return m_hWnd; }
    bool Arm(uintptr_t id, unsigned ms) const;
    void Disarm(uintptr_t id) const;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd = NULL;
};
