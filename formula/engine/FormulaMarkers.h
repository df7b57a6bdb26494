// The three marker numbers that travel through every evaluation. They are compared by exact
// equality of doubles; there is no tolerance anywhere in the engine.
#pragma once
#include <cmath>
#include <cstdint>

// No value, for an element or a scalar result.
inline constexpr int32_t kInvalidValueInt = 0x7FFFFFFF;
inline constexpr double kInvalidValue = 2147483647.0;

// Scalar result meaning "the result is the element array of the result series".
inline constexpr int32_t kSeriesMarkerInt = 0x5FFFFFFF;
inline constexpr double kSeriesMarker = 1610612735.0;

// Unset: start value of running maxima, default of unset integer fields, missing finance item.
inline constexpr int32_t kLowSentinelInt = static_cast<int32_t>(0x80000000u);
inline constexpr double kLowSentinel = -2147483648.0;

inline constexpr bool IsInvalidValue(double x) { return x == kInvalidValue; }
inline constexpr bool IsSeriesMarker(double x) { return x == kSeriesMarker; }

// A result that is not finite (NaN, an infinity) has no value.
inline double FiniteOrInvalid(double x) { return std::isfinite(x) ? x : kInvalidValue; }
