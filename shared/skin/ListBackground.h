// The list background colour: the base view keeps it from the display settings, and lists
// that follow the views (the joint-analysis list) take it when they are created.
#pragma once
#include <windows.h>

COLORREF GetListBackgroundColor();
void SetListBackgroundColor(COLORREF crBack);
