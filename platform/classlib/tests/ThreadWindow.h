// Finds a top-level window of this thread. Tests run side by side on one desktop: FindWindow
// would also find another test program's dialog or menu, and the active window is whichever
// program last took the activation.
#pragma once
#include <windows.h>
#include <cstring>
#include <functional>

// The first top-level window of this thread that the test accepts.
inline HWND FindThreadWindowIf(const std::function<bool(HWND)>& accept)
{
    struct Search {
        const std::function<bool(HWND)>* accept;
        HWND found;
    } search{&accept, NULL};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (!(*s->accept)(window))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// By class and/or caption (null matches any).
inline HWND FindThreadWindow(const char* className, const char* caption)
{
    return FindThreadWindowIf([className, caption](HWND window) {
        char text[256] = {};
        if (className != nullptr) {
            ::GetClassNameA(window, text, sizeof text);
            if (std::strcmp(text, className) != 0)
                return false;
        }
        if (caption != nullptr) {
            ::GetWindowTextA(window, text, sizeof text);
            if (std::strcmp(text, caption) != 0)
                return false;
        }
        return true;
    });
}
