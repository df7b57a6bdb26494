#include "tickdesk/frame/OwnedWindowsAbove.h"
#include <vector>

void KeepOwnedWindowsAbove(HWND owner)
{
    if (owner == NULL || !::IsWindow(owner))
        return;
    std::vector<HWND> below;  // from the highest down
    for (HWND w = ::GetWindow(owner, GW_HWNDNEXT); w != NULL; w = ::GetWindow(w, GW_HWNDNEXT))
        if (::GetWindow(w, GW_OWNER) == owner && ::IsWindowVisible(w))
            below.push_back(w);
    // The lowest first, so each one raised lands under the one raised after it.
    for (auto it = below.rbegin(); it != below.rend(); ++it)
        ::SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TakeDueWindowEvents()
{
    // Reading the cursor asks the display (a round trip, so its events have arrived); peeking
    // the queue has Wine handle them. Nothing is removed.
    POINT cursor;
    ::GetCursorPos(&cursor);
    MSG message;
    ::PeekMessageA(&message, NULL, 0, 0, PM_NOREMOVE);
}
