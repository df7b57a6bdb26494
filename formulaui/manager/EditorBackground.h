// The background of the formula source editor and the parameter grid: the control colour the
// main program hands the library (white until it does).
#pragma once
#include <windows.h>

using EditorBackgroundFn = bool (*)(COLORREF* colour);
// The library's start sets where the colour comes from; null: white.
void SetEditorBackgroundSource(EditorBackgroundFn source);
COLORREF GetEditorBackground();
