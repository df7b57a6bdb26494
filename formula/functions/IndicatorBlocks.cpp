#include "formula/functions/IndicatorBlocks.h"
#include <algorithm>
#include <cmath>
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

}  // namespace

Bars WindowHigh(const Bars& x, int64_t len) {
    Bars out(x.size(), kInvalidValue);
    if (len <= 0) return out;
    for (int32_t i = 0; i < static_cast<int32_t>(x.size()); ++i) {
        double best = kLowSentinel;
        for (int32_t j = WindowStart(i, len); j <= i; ++j)
            if (x[j] != kLowSentinel && x[j] > best) best = x[j];
        if (best != kLowSentinel) out[i] = best;
    }
    return out;
}

Bars WindowLow(const Bars& x, int64_t len) {
    Bars out(x.size(), kInvalidValue);
    if (len <= 0) return out;
    for (int32_t i = 0; i < static_cast<int32_t>(x.size()); ++i) {
        double best = kInvalidValue;
        for (int32_t j = WindowStart(i, len); j <= i; ++j)
            if (IsValidBar(x[j]) && x[j] < best) best = x[j];
        out[i] = best;
    }
    return out;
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
