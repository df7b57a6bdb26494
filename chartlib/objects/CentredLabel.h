// A one-line label centred in a rectangle and clipped to it, drawn as DrawTextA with
// DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX places it, without the text metrics and
// the code-page pass DrawText makes for every call. Only for plain ASCII texts, whose wide
// form is the same under every code page; other texts go to DrawTextA.
#pragma once
#include <windows.h>

// Measures the text in the selected font and draws it in the current text colour and
// background mode; nothing for an empty text.
void DrawCentredLabel(HDC dc, const char* text, int length, const RECT& rect);
