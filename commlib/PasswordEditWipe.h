// A password edit's text overwritten before the window goes, so its memory keeps no copy.
#pragma once
#include <windows.h>

void WipePasswordEdit(HWND edit);
