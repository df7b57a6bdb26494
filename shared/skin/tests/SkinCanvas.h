// A memory bitmap filled with an odd colour, for the self-drawn bars' painting checks.
#pragma once
#include "platform/classlib/tests/MemoryPixels.h"

struct SkinCanvas : MemoryPixels {
    SkinCanvas(int w, int h) : MemoryPixels(w, h) { Fill(RGB(1, 2, 3)); }
    int Count(int x0, int x1, int y0, int y1, COLORREF c) const { return MemoryPixels::Count(RECT{x0, y0, x1, y1}, c); }
};
