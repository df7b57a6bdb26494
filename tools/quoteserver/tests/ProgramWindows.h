// What the checks of the running program share to find its windows and wait for them.
#pragma once
#include <windows.h>
#include <functional>

// Polls until done answers true or ms have passed; the last answer.
inline bool WaitUntil(const std::function<bool()>& done, ULONGLONG ms)
{
    for (const ULONGLONG from = GetTickCount64(); GetTickCount64() - from < ms; Sleep(100))
        if (done())
            return true;
    return done();
}

// The main window's MDI client, which holds the page frames: the first ancestor of that class.
inline HWND MdiClientOf(HWND window)
{
    for (HWND w = window; w != nullptr; w = GetParent(w)) {
        char name[32] = {};
        GetClassNameA(w, name, sizeof name);
        if (lstrcmpiA(name, "MDIClient") == 0)
            return w;
    }
    return nullptr;
}

// The active page frame of the MDI client; null when the program does not answer.
inline HWND ActivePage(HWND client)
{
    DWORD_PTR active = 0;
    if (!SendMessageTimeoutA(client, WM_MDIGETACTIVE, 0, 0, SMTO_ABORTIFHUNG, 5000, &active))
        return nullptr;
    return reinterpret_cast<HWND>(active);
}
