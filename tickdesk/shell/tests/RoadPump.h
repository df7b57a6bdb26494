// The roads' message pump: what a modal loop of the program would dispatch, until a condition
// holds or the bound passes.
#pragma once
#include <windows.h>

namespace demo_road {

constexpr DWORD kWait = 30000;  // a bound: the demo report fills slowly on a loaded machine

inline void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// False when the bound passed first.
template <class Done>
bool PumpUntil(Done done)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > kWait)
            return false;
        Pump();
        // Wakes at the next message, or after a while for conditions that no message tells.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

}  // namespace demo_road
