#include "chartlib/objects/PixelSegment.h"
#include <algorithm>
#include <cmath>

bool PixelSegment::HitTest(POINT p) const
{
    if (IsEmpty())
        return false;
    const bool inX = p.x >= std::min(x1, x2) && p.x <= std::max(x1, x2);
    const bool inY = p.y >= std::min(y1, y2) && p.y <= std::max(y1, y2);
    if (!inX && !inY)
        return false;
    return std::fabs(std::trunc(line.DistanceTo(p))) < 3;
}
