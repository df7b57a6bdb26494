/*
 * Turns a list of percentages into slices on a circle, each with its two end points and, where the
 * text has room, a label position. Slices are chained: each one starts where the one before it
 * ended, so rounding leaves no gaps between them.
 */
#include "tickdesk/tools/PieLayout.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Radians of one percent with π taken as 22/7.
constexpr double kPercentAngle = 0.06285714285714286;

// Window y grows downwards, so the sine is subtracted. The divisor 2 gives a point at half the
// radius, where labels sit. With r 100 and 25 percent the sine falls just short of 1, so
// truncation puts the point 99 above the centre.
PiePoint PointOf(int xc, int yc, int r, double percent, int divisor)
{
    const double a = percent * kPercentAngle;
    return {xc + static_cast<int>(std::trunc(std::cos(a) * r)) / divisor,
            yc - static_cast<int>(std::trunc(std::sin(a) * r)) / divisor};
}

} // namespace

PieRect SquarePieFrame(PieRect frame)
{
    const int height = frame.bottom - frame.top;
    if (height != frame.right - frame.left)
        frame.left = frame.right - height;
    return frame;
}

std::vector<PieSlice> LayoutPie(const PieRect& rect, const int* percents, int count,
                                const std::function<void(const char* text, int* width, int* height)>& measure)
{
    std::vector<PieSlice> slices;
    const int r = (rect.right - rect.left) / 2;
    const int xc = rect.left + r, yc = rect.top + (rect.bottom - rect.top) / 2;
    int sum = 0;
    PiePoint start{xc + r, yc};
    for (int i = 0; i < count; ++i) {
        const int p = std::clamp(percents[i], 0, 100);
        if (p <= 0)
            continue;
        const bool last = i == count - 1;
        PieSlice slice;
        slice.index = i;
        slice.percent = p;
        slice.start = start;
        if (!last) {
            sum += p;
            slice.end = PointOf(xc, yc, r, sum, 1);
        } else {
            slice.end = {rect.right, yc};
        }
        const double dx = start.x - slice.end.x, dy = start.y - slice.end.y;
        const int chord = static_cast<int>(std::trunc(std::sqrt(dx * dx + dy * dy)));
        start = slice.end;
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", p);
        int tw = 0, th = 0;
        measure(text, &tw, &th);
        // A label needs a chord twice its width. From 50 percent on the chord shrinks again
        // although the slice grows, so it is not tested there.
        if (p >= 50 || 2 * tw <= chord) {
            // sum already includes p except for the last slice: with 30 and 70 the middles are 15
            // and 65.
            const PiePoint at = PointOf(xc, yc, r, last ? sum + p / 2 : sum - p / 2, 2);
            const int lx = at.x - xc, ly = at.y - yc;
            slice.labelled = true;
            if (std::abs(lx) > std::abs(ly))
                slice.label = {lx <= 0 ? at.x - tw : at.x, at.y - th / 2};
            else
                slice.label = {at.x - tw / 2, ly < 0 ? at.y - th : at.y};
        }
        slices.push_back(slice);
    }
    return slices;
}
