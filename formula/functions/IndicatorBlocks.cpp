#include "formula/functions/IndicatorBlocks.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "formula/engine/FormulaMarkers.h"

bool IsValidBar(double v) { return v != kInvalidValue; }

double Checked(double v) { return std::isfinite(v) ? v : kInvalidValue; }

int32_t FirstValidBar(const Bars& x) {
    for (size_t i = 0; i < x.size(); ++i)
        if (IsValidBar(x[i])) return static_cast<int32_t>(i);
    return static_cast<int32_t>(x.size());
}

namespace {

int32_t WindowStart(int32_t i, int64_t len) {
    return static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(i) - len + 1));
}

// The extreme of every window [max(0, i - len + 1), i] over the values that take part, or the
// invalid value when none does. A queue of candidates (values no later one beats) gives each
// window's extreme in one pass; among equal values the earliest stays in front, the one a scan
// in bar order keeps.
template <class Beats, class TakesPart>
Bars SlidingExtreme(const Bars& x, int64_t len, Beats beats, TakesPart takesPart) {
    const int64_t n = static_cast<int64_t>(x.size());
    if (len <= 0) return Bars(x.size(), kInvalidValue);
    Bars out = Bars::Unfilled(x.size());
    const int64_t capacity = std::min(len, n) + 1;
    std::vector<int64_t> queue(static_cast<size_t>(capacity));
    int64_t front = 0, size = 0;  // the candidates, oldest first, in a ring
    for (int64_t i = 0; i < n; ++i) {
        const double v = x[i];
        if (takesPart(v)) {
            while (size > 0 && beats(v, x[queue[(front + size - 1) % capacity]])) --size;
            queue[(front + size) % capacity] = i;
            ++size;
        }
        while (size > 0 && queue[front] < i - len + 1) front = (front + 1) % capacity, --size;
        out[i] = size > 0 ? x[queue[front]] : kInvalidValue;
    }
    return out;
}

}  // namespace

// A value takes part when it beats the starting point of a scan: the low sentinel for the high,
// the invalid value for the low.
Bars WindowHigh(const Bars& x, int64_t len) {
    return SlidingExtreme(x, len, [](double a, double b) { return a > b; },
                          [](double v) { return v > kLowSentinel; });
}

Bars WindowLow(const Bars& x, int64_t len) {
    return SlidingExtreme(x, len, [](double a, double b) { return a < b; },
                          [](double v) { return v < kInvalidValue; });
}

Bars TrailingMean(const Bars& x, int64_t len, int64_t start) {
    Bars out(x.size(), kInvalidValue);
    const int64_t n = static_cast<int64_t>(x.size());
    if (len <= 0) return out;
    for (int64_t i = std::max<int64_t>(start, 0); i < n; ++i) {
        if (!IsValidBar(x[i])) continue;
        double sum = 0;
        for (int32_t j = WindowStart(static_cast<int32_t>(i), len); j <= i; ++j)
            if (IsValidBar(x[j])) sum += x[j];
        out[i] = Checked(sum / static_cast<double>(len));
    }
    return out;
}

Bars ExpAverage(const Bars& x, double p) {
    Bars out(x.size(), kInvalidValue);
    bool seeded = false;
    double state = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!IsValidBar(x[i])) continue;
        state = seeded ? ((p - 1) * state + 2 * x[i]) / (p + 1) : x[i];
        seeded = true;
        out[i] = Checked(state);
    }
    return out;
}

Bars WeightedSmooth(const Bars& x, double m, double w) {
    Bars out(x.size(), kInvalidValue);
    bool seeded = false;
    double state = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!IsValidBar(x[i])) continue;
        state = seeded ? ((m - w) * state + w * x[i]) / m : x[i];
        seeded = true;
        out[i] = Checked(state);
    }
    return out;
}

Bars RawStochastic(const Bars& close, const Bars& high, const Bars& low) {
    Bars out(close.size(), kInvalidValue);
    for (size_t i = 0; i < close.size(); ++i) {
        if (!IsValidBar(close[i]) || !IsValidBar(high[i]) || !IsValidBar(low[i]) || high[i] == low[i]) continue;
        out[i] = Checked((close[i] - low[i]) / (high[i] - low[i]) * 100);
    }
    return out;
}
