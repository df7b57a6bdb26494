// A formatted quote value drawn as one cell line: coloured by its leading sign character
// (or the column's own colour) and drawn without that character.
#pragma once
#include <windows.h>

constexpr int kColumnTextLeft = 0;
constexpr int kColumnTextRight = 2;

// One line, vertically centred, left (0) or right (2) aligned; nothing for an id the column
// dictionary does not know. A text without a sign character keeps the DC's text colour.
void DrawColumnValueText(HDC dc, const char* text, int id, const RECT& rect, int alignment);
// The colour the text takes: the column's own, the rising or falling one, else fallback.
COLORREF ColumnValueColour(const char* text, int id, COLORREF fallback);
