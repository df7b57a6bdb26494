// The building blocks of the indicator family over plain bar values: window high and low,
// trailing mean, exponential and weighted smoothing seeded at the first valid input, and the
// raw stochastic. Lengths past the series are clamped where that cannot change a value.
#pragma once
#include <cmath>
#include <cstdint>
#include "formula/engine/FormulaMarkers.h"
#include "formula/functions/IndicatorCall.h"

inline bool IsValidBar(double v) { return v != kInvalidValue; }
// A bar value that came out non-finite (an unguarded zero divisor) counts as invalid.
inline double Checked(double v) { return std::isfinite(v) ? v : kInvalidValue; }
int32_t FirstValidBar(const Bars& x);
// Bars max(0, i - len + 1) .. i; len of 0 or less is empty.
Bars WindowHigh(const Bars& x, int64_t len);
Bars WindowLow(const Bars& x, int64_t len);
// From bar start on: the valid values of the window summed and divided by len; invalid where
// x[i] is.
Bars TrailingMean(const Bars& x, int64_t len, int64_t start);
// From bar from on: WindowHigh (WindowLow) of len bars over the bars from bar from, so that no
// window reaches before it; invalid before it.
Bars WindowExtremeFrom(const Bars& x, int64_t from, int64_t len, bool highest);
// Exponential average of period p: ((p - 1) s + 2x) / (p + 1).
Bars ExpAverage(const Bars& x, double p);
// Weighted smoothing: ((m - w) s + w x) / m.
Bars WeightedSmooth(const Bars& x, double m, double w);
// (c - low) / (high - low) * 100 over the given window high and low.
Bars RawStochastic(const Bars& close, const Bars& high, const Bars& low);

// One bar of RawStochastic.
inline double RawStochasticAt(double close, double high, double low) {
    if (!IsValidBar(close) || !IsValidBar(high) || !IsValidBar(low) || high == low) return kInvalidValue;
    return Checked((close - low) / (high - low) * 100);
}

// The running value of a smoothing stage, seeded by its first valid input:
// (keep * s + take * x) / divisor after that. An invalid input leaves it as it is.
struct Smoother {
    double keep, take, divisor;
    double state = 0;
    bool seeded = false;

    // ExpAverage of period p.
    static Smoother Exponential(double p) { return {p - 1, 2, p + 1}; }
    // WeightedSmooth of (m, w).
    static Smoother Weighted(double m, double w) { return {m - w, w, m}; }

    // The stage's value at a bar with input x.
    double Step(double x) {
        if (!IsValidBar(x)) return kInvalidValue;
        state = seeded ? (keep * state + take * x) / divisor : x;
        seeded = true;
        return Checked(state);
    }
};
