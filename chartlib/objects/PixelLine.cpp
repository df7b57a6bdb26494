#include "chartlib/objects/PixelLine.h"
#include <algorithm>
#include <cmath>

namespace {

// Truncated toward zero and kept inside the int range (a steep slope may give huge values).
int ToPixel(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -2147483647.0, 2147483647.0));
}

}  // namespace

PixelLine::PixelLine(POINT a, POINT b) : m_point(a)
{
    if (a.x == b.x) {
        m_vertical = true;
        m_slope = kVerticalSlope;
    } else {
        m_slope = static_cast<double>(b.y - a.y) / static_cast<double>(b.x - a.x);
    }
}

PixelLine::PixelLine(POINT p, double slope) : m_point(p), m_slope(slope), m_vertical(slope == kVerticalSlope) {}

PixelLine PixelLine::FromAngle(POINT p, double angle) { return PixelLine(p, std::tan(angle)); }

int PixelLine::ClipToRect(const RECT& r, POINT out[2]) const
{
    const long x0 = m_point.x, y0 = m_point.y;
    if (m_vertical) {
        if (x0 < r.left || x0 > r.right)
            return 0;
        out[0] = POINT{x0, r.top};
        out[1] = POINT{x0, r.bottom};
        return 2;
    }
    if (m_slope == 0) {
        if (y0 < r.top || y0 > r.bottom)
            return 0;
        out[0] = POINT{r.left, y0};
        out[1] = POINT{r.right, y0};
        return 2;
    }
    int count = 0;
    auto accept = [&](long x, long y) {
        if (count < 2)
            out[count] = POINT{x, y};
        ++count;
    };
    const int yLeft = ToPixel(y0 + m_slope * (r.left - x0));
    if (yLeft >= r.top && yLeft <= r.bottom)
        accept(r.left, yLeft);
    const int xTop = ToPixel(x0 + (r.top - y0) / m_slope);
    if (xTop >= r.left && xTop <= r.right)
        accept(xTop, r.top);
    const int yRight = ToPixel(y0 + m_slope * (r.right - x0));
    if (yRight >= r.top && yRight <= r.bottom)
        accept(r.right, yRight);
    const int xBottom = ToPixel(x0 + (r.bottom - y0) / m_slope);
    if (xBottom > std::min(r.left, r.right) && xBottom <= std::max(r.left, r.right))
        accept(xBottom, r.bottom);
    return std::min(count, 2);
}

bool PixelLine::XAtY(int y, int* x) const
{
    if (m_vertical) {
        *x = m_point.x;
        return true;
    }
    if (m_slope == 0)
        return false;
    *x = ToPixel(m_point.x + (y - m_point.y) / m_slope);
    return true;
}

bool PixelLine::Intersect(const PixelLine& o, POINT* out) const
{
    if ((m_vertical && o.m_vertical) || (!m_vertical && !o.m_vertical && m_slope == o.m_slope))
        return false;
    if (m_vertical || o.m_vertical) {
        const PixelLine& v = m_vertical ? *this : o;
        const PixelLine& other = m_vertical ? o : *this;
        const double x = v.m_point.x;
        *out = POINT{v.m_point.x, ToPixel(other.m_slope * (x - other.m_point.x) + other.m_point.y)};
        return true;
    }
    const double m1 = m_slope, m2 = o.m_slope;
    const double x1 = m_point.x, y1 = m_point.y, x2 = o.m_point.x, y2 = o.m_point.y;
    const double x = (m1 * x1 - m2 * x2 + y2 - y1) / (m1 - m2);
    *out = POINT{ToPixel(x), ToPixel(m1 * (x - x1) + y1)};
    return true;
}

PixelLine PixelLine::Perpendicular(const POINT* through) const
{
    const POINT p = through != nullptr ? *through : m_point;
    if (m_vertical)
        return PixelLine(p, 0.0);
    if (m_slope == 0)
        return PixelLine(p, kVerticalSlope);
    return PixelLine(p, -1.0 / m_slope);
}

double PixelLine::DistanceTo(POINT p) const
{
    if (m_vertical)
        return static_cast<double>(p.x - m_point.x);
    if (m_slope == 0)
        return static_cast<double>(p.y - m_point.y);
    POINT foot{};
    if (!Perpendicular(&p).Intersect(*this, &foot))
        return 0;
    const double length = std::hypot(static_cast<double>(p.x - foot.x), static_cast<double>(p.y - foot.y));
    return p.x < foot.x ? -length : length;
}

POINT PixelLine::PointAtDistance(double d, POINT start) const
{
    const POINT from = std::fabs(DistanceTo(start)) <= 3 ? start : m_point;
    if (m_vertical)
        return POINT{from.x, ToPixel(from.y + d)};
    double dx = std::sqrt(d * d / (m_slope * m_slope + 1));
    if (d < 0)
        dx = -dx;
    return POINT{ToPixel(from.x + std::floor(dx + 0.5)), ToPixel(from.y + std::floor(m_slope * dx + 0.5))};
}
