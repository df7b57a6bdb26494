// The small up and down markers of quote cells.
#pragma once
#include <windows.h>
#include <cstdint>

class CDC;

// Marker style: shape in the high 16 bits, set in the low 16 bits (0 the downward set,
// anything else the upward set).
constexpr int32_t MarkSymbolStyle(int shape, bool up)
{
    return static_cast<int32_t>((static_cast<uint32_t>(shape) << 16) | (up ? 1u : 0u));
}

// Draws the marker with its top-left corner at (x, y); right and bottom do not change it.
// An unknown shape draws nothing.
void DrawMarkSymbol(CDC* dc, int x, int y, int right, int bottom, COLORREF color, int32_t style);
