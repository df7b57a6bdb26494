// The message boxes of the alarm and block tools, through one replaceable call (tests answer
// them without a modal loop).
#pragma once
#include <windows.h>

using ToolMessageBoxFn = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int ToolMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Null restores MessageBox; the previous one.
ToolMessageBoxFn SetToolMessageBox(ToolMessageBoxFn box);

// True when every character is a digit, a "." (at most one) or a "-" in the first place; an
// empty text is numeric.
bool IsNumericText(const char* text);
