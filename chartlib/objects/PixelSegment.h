// PixelSegment: a piece of a PixelLine between two end points. All four coordinates 0 is the
// empty segment, which is never drawn or hit.
#pragma once
#include <windows.h>
#include "chartlib/objects/PixelLine.h"

class PixelSegment {
public:
    PixelSegment() = default;
    PixelSegment(POINT a, POINT b) : line(a, b), x1(a.x), y1(a.y), x2(b.x), y2(b.y) {}

    bool IsEmpty() const { return x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0; }
    POINT First() const { return POINT{x1, y1}; }
    POINT Second() const { return POINT{x2, y2}; }
    // The point lies within the segment's x range or its y range and less than 3 pixels
    // from its line.
    bool HitTest(POINT p) const;

    PixelLine line;
    long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
