/*
 * Keeps the two invalid-value markers and out-of-range numbers away from drawing code: values are
 * tested against the markers, doubles become bounded pixels, and number texts lose their padding
 * zeros. The functions hold no state.
 */
#include "chartlib/indicators/ChartValues.h"
#include <cmath>

bool IsValidChartValue(int32_t value)
{
    return value != kChartInvalidHigh && value != kChartInvalidLow;
}

bool IsValidChartFloat(float value)
{
    // The high marker rounds to 2147483648 as a float, so both sides must be floats to match.
    return value != static_cast<float>(kChartInvalidHigh) && value != static_cast<float>(kChartInvalidLow);
}

bool AreValidChartValues(const int32_t* const* values)
{
    for (; values != nullptr && *values != nullptr; ++values)
        if (!IsValidChartValue(**values))
            return false;
    return true;
}

bool AreValidChartDoubles(const double* const* values)
{
    for (; values != nullptr && *values != nullptr; ++values)
        if (**values == static_cast<double>(kChartInvalidHigh) || **values == static_cast<double>(kChartInvalidLow))
            return false;
    return true;
}

int ChartPixel(double value)
{
    constexpr double kLimit = 4000000.0;
    // NaN fails every comparison and would reach the cast below, which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value > kLimit)
        return static_cast<int>(kLimit);
    if (value < -kLimit)
        return -static_cast<int>(kLimit);
    return static_cast<int>(value);
}

CString StripTrailingZeros(const CString& text)
{
    // Without a point the zeros are digits that count: "100" must stay "100".
    if (text.Find('.') < 0)
        return text;
    int end = text.GetLength();
    while (end > 0 && text[end - 1] == '0')
        --end;
    if (end > 0 && text[end - 1] == '.')
        --end;
    return text.Left(end);
}
