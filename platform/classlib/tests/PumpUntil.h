// Test helper: dispatches the thread's messages until a condition holds or a time limit
// passes, so that no test waits without bound.
#pragma once
#include <windows.h>
#include <functional>

// True when the condition held within dwTimeoutMs.
inline bool PumpUntil(const std::function<bool()>& done, DWORD dwTimeoutMs = 5000)
{
    const DWORD dwStart = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            if (done())
                return true;
        }
        if (done())
            return true;
        const DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (dwElapsed >= dwTimeoutMs)
            return false;
        ::MsgWaitForMultipleObjectsEx(0, NULL, dwTimeoutMs - dwElapsed < 50 ? dwTimeoutMs - dwElapsed : 50,
                                      QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// Dispatches what is queued now (posted messages, not timers that are not yet due).
inline void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
