#include "tickdesk/shell/ColorHLS.h"
#include <cmath>

namespace {

// Lightness and saturation 0..1, hue in degrees 0..360.
struct Hls {
    double h = 0;
    double l = 0;
    double s = 0;
};

Hls ToHls(COLORREF rgb)
{
    const double r = GetRValue(rgb) / 255.0;
    const double g = GetGValue(rgb) / 255.0;
    const double b = GetBValue(rgb) / 255.0;
    const double mx = std::fmax(r, std::fmax(g, b));
    const double mn = std::fmin(r, std::fmin(g, b));
    Hls out;
    out.l = (mx + mn) / 2;
    // A grey (black and white among them) has no hue or saturation: nothing to divide by.
    if (mx == mn)
        return out;
    const double delta = mx - mn;
    out.s = out.l <= 0.5 ? delta / (mx + mn) : delta / (2 - mx - mn);
    double h;
    if (r == mx)
        h = (g - b) / delta;
    else if (g == mx)
        h = 2 + (b - r) / delta;
    else
        h = 4 + (r - g) / delta;
    h *= 60;
    if (h < 0)
        h += 360;
    out.h = h;
    return out;
}

double HueValue(double m1, double m2, double h)
{
    if (h >= 360)
        h -= 360;
    if (h < 0)
        h += 360;
    if (h < 60)
        return m1 + (m2 - m1) * h / 60;
    if (h < 180)
        return m2;
    if (h < 240)
        return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

// Truncates, with a hair of slack so that a value that should be whole stays whole.
int Byte(double unit)
{
    const int v = static_cast<int>(unit * 255 + 1e-7);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

COLORREF FromHls(const Hls& c)
{
    if (c.s == 0) {
        const int v = Byte(c.l);
        return RGB(v, v, v);
    }
    const double m2 = c.l <= 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
    const double m1 = 2 * c.l - m2;
    return RGB(Byte(HueValue(m1, m2, c.h + 120)), Byte(HueValue(m1, m2, c.h)), Byte(HueValue(m1, m2, c.h - 120)));
}

// One component on the 0..255 scale moved by a percentage; 0 leaves it exactly as it was.
double Adjust(double unit, int percent)
{
    if (percent == 0)
        return unit;
    int v = Byte(unit);
    if (percent > 0)
        v += (255 - v) * percent / 100;
    else
        v = v * (100 + percent) / 100;
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    return v / 255.0;
}

}  // namespace

DWORD RgbToHls(COLORREF rgb)
{
    const Hls c = ToHls(rgb);
    const int h = static_cast<int>(c.h * 255 / 360);
    return static_cast<DWORD>((h > 255 ? 255 : h) | (Byte(c.l) << 8) | (Byte(c.s) << 16));
}

COLORREF HlsToRgb(DWORD hls)
{
    Hls c;
    c.h = (hls & 0xFF) * 360.0 / 255;
    c.l = ((hls >> 8) & 0xFF) / 255.0;
    c.s = ((hls >> 16) & 0xFF) / 255.0;
    return FromHls(c);
}

COLORREF AdjustColorHLS(COLORREF rgb, int lightnessPercent, int saturationPercent)
{
    // The hue is kept at full precision: packed into a byte it would shift saturated colours.
    Hls c = ToHls(rgb);
    c.l = Adjust(c.l, lightnessPercent);
    // A grey has no hue to saturate: it stays grey.
    if (c.s != 0)
        c.s = Adjust(c.s, saturationPercent);
    return FromHls(c);
}
