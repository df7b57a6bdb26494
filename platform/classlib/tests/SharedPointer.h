// The display's one pointer is shared with the test programs running beside this one: another
// one's cursor clip keeps it out of a point for as long as its drag lasts, another one's move
// takes it away. A test that reads the pointer through the code it drives puts it in place
// with this first.
#pragma once
#include <windows.h>

// Puts the pointer at a screen point and waits, within the bound, until it stays there;
// false when it never did.
inline bool PlacePointer(POINT at, DWORD timeoutMs = 10000)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        ::SetCursorPos(at.x, at.y);
        POINT now{};
        if (::GetCursorPos(&now) && now.x == at.x && now.y == at.y)
            return true;
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::Sleep(20);
    }
}
