// The building blocks of the indicator family over plain bar values: window high and low,
// trailing mean, exponential and weighted smoothing seeded at the first valid input, and the
// raw stochastic. Lengths past the series are clamped where that cannot change a value.
#pragma once
#include <cstdint>
#include "formula/functions/IndicatorCall.h"

bool IsValidBar(double v);
// A bar value that came out non-finite (an unguarded zero divisor) counts as invalid.
double Checked(double v);
int32_t FirstValidBar(const Bars& x);
// Bars max(0, i - len + 1) .. i; len of 0 or less is empty.
Bars WindowHigh(const Bars& x, int64_t len);
Bars WindowLow(const Bars& x, int64_t len);
// From bar start on: the valid values of the window summed and divided by len; invalid where
// x[i] is.
Bars TrailingMean(const Bars& x, int64_t len, int64_t start);
// Exponential average of period p: ((p - 1) s + 2x) / (p + 1).
Bars ExpAverage(const Bars& x, double p);
// Weighted smoothing: ((m - w) s + w x) / m.
Bars WeightedSmooth(const Bars& x, double m, double w);
// (c - low) / (high - low) * 100 over the given window high and low.
Bars RawStochastic(const Bars& close, const Bars& high, const Bars& low);
