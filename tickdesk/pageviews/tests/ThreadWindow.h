// Finds a top-level window of this thread by class and/or caption. Tests run side by side on
// one desktop: FindWindow would also find another test program's dialog or menu.
#pragma once
#include <windows.h>
#include <cstring>

inline HWND FindThreadWindow(const char* className, const char* caption)
{
    struct Search {
        const char* className;
        const char* caption;
        HWND found;
    } search{className, caption, NULL};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char text[256] = {};
            if (s->className != nullptr) {
                ::GetClassNameA(window, text, sizeof text);
                if (std::strcmp(text, s->className) != 0)
                    return TRUE;
            }
            if (s->caption != nullptr) {
                ::GetWindowTextA(window, text, sizeof text);
                if (std::strcmp(text, s->caption) != 0)
                    return TRUE;
            }
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
