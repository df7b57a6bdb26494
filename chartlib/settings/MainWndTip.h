// Messages for the main window in the data tip.
#pragma once
#include <windows.h>

// Shows title and text in the data tip at the screen point for the application's main window;
// area is accepted for the callers' sake and not read.
void ShowMessageForMainWnd(int x, int y, const char* title, const char* text, const RECT* area, DWORD flags);
// Hides the data tip.
void CloseDataTip();
