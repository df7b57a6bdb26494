// The two invalid-value markers of chart data and the tests against them.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

constexpr int32_t kChartInvalidHigh = 0x7FFFFFFF;
constexpr int32_t kChartInvalidLow = static_cast<int32_t>(0x80000000u);

bool IsValidChartValue(int32_t value);
bool IsValidChartFloat(float value);
// Null-terminated lists; an empty list is valid.
bool AreValidChartValues(const int32_t* const* values);
bool AreValidChartDoubles(const double* const* values);

// A pixel coordinate from a double: NaN gives 0, anything else is kept within a range that no
// pixel arithmetic can overflow, then truncated toward zero.
int ChartPixel(double value);

// A number text without the zeros after its point, then without the point ("12.500" gives
// "12.5", "3.000" gives "3").
CString StripTrailingZeros(const CString& text);
