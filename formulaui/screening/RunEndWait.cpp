/*
 * Alternates between draining the message queue and sleeping for up to 10 ms, and checks the flag
 * and the elapsed time between rounds.
 */
#include "formulaui/screening/RunEndWait.h"

bool WaitForRunEnd(const bool& running, ULONGLONG boundMs) {
    const ULONGLONG start = ::GetTickCount64();
    while (running && ::GetTickCount64() - start < boundMs) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // PM_REMOVE took it off the queue, hence the second post.
            if (msg.message == WM_QUIT) {  // for the loop outside, which ends the program
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return !running;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return !running;
}
