// The floating value window of the application shell, when it is open: chart value boxes
// then send it their pairs instead of drawing. The shell sets it; null while none is open.
#pragma once
#include <windows.h>

void SetFloatingValueWindow(HWND window);
// The window while it still exists, else null.
HWND GetFloatingValueWindow();
