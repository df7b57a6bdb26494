#include "tickdesk/tools/AreaQuantityFormat.h"
#include <cmath>
#include <cstdio>

namespace {

// A divisor of the thresholds; never 0 (a scale above them would make one).
int ScaledLimit(int limit, int scale)
{
    const int d = limit / scale;
    return d > 0 ? d : 1;
}

} // namespace

double FormatAreaQuantity(std::string* out, int64_t value, int scale, bool amount)
{
    if (scale <= 0)
        scale = 1;
    float x = static_cast<float>(value);
    const char* format = "%.f";
    double unit = 1;
    if (amount) {
        const int big = ScaledLimit(100000000, scale), mid = ScaledLimit(100000, scale);
        if (x >= big) {
            x /= big;
            format = "%.2f千亿";
            unit = 1e11;
        } else if (x >= mid) {
            x /= mid;
            format = "%.2f亿";
            unit = 1e8;
        } else {
            if (scale > 1)
                x *= scale;
            if (x >= 10) {
                x *= 0.1f;
                format = "%.2f万";
                unit = 1e4;
            } else {
                x *= 1000;
                format = "%.2f";
            }
        }
    } else {
        const int big = ScaledLimit(100000000, scale), mid = ScaledLimit(10000, scale);
        if (x >= big) {
            x /= big;
            format = "%.2f亿";
            unit = 1e8;
        } else if (x >= mid) {
            x /= mid;
            format = "%.2f万";
            unit = 1e4;
        } else if (scale > 1) {
            x *= scale;
            if (x >= 10000) {
                x *= 0.0001f;
                format = "%.2f万";
                unit = 1e4;
            }
        }
    }
    if (out) {
        char text[64];
        std::snprintf(text, sizeof text, format, static_cast<double>(x));
        *out = text;
    }
    return std::trunc((static_cast<double>(x) + 0.005) * 100 + 1e-15) * unit * 0.01;
}
