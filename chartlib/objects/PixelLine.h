// PixelLine: an infinite line in pixels through a point, with its slope; the geometry that
// the drawn lines clip, hit and place their handles with.
#pragma once
#include <windows.h>

class PixelLine {
public:
    static constexpr double kVerticalSlope = 1.7976931348623157e308;

    PixelLine() = default;
    // Through two points; equal x values make the line vertical.
    PixelLine(POINT a, POINT b);
    // Through a point with a slope (kVerticalSlope: vertical).
    PixelLine(POINT p, double slope);
    static PixelLine FromAngle(POINT p, double angle);

    bool IsVertical() const { return m_vertical; }
    bool IsHorizontal() const { return !m_vertical && m_slope == 0; }
    double Slope() const { return m_slope; }
    POINT Point() const { return m_point; }

    // The crossings with the rectangle's edges: the count of crossings (2 when two or more),
    // the first two in out.
    int ClipToRect(const RECT& rect, POINT out[2]) const;
    // x at y; false for a horizontal line.
    bool XAtY(int y, int* x) const;
    // The crossing with another line; false for parallel lines.
    bool Intersect(const PixelLine& other, POINT* out) const;
    // The perpendicular through the point (through the line's own point when null).
    PixelLine Perpendicular(const POINT* through = nullptr) const;
    // Signed distance of a point: negative when it lies left of the foot of its perpendicular.
    double DistanceTo(POINT p) const;
    // The point at distance d along the line, from start when it lies within 3 pixels of the
    // line, else from the line's own point.
    POINT PointAtDistance(double d, POINT start) const;

private:
    POINT m_point{0, 0};
    double m_slope = 0;
    bool m_vertical = false;
};
