// The small arithmetic the minute pane's answer readers share: saturating conversions of the
// running sums, the rounded average, the value word of a price point and where a day chart's
// minute records start.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "chartlib/objects/MinuteSeries.h"

// Volumes and prices from outside bytes can leave the int32 range: they saturate.
inline int32_t ClampedMinuteValue(double value)
{
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT32_MIN;
    return value < 2147483647.0 ? static_cast<int32_t>(value) : INT32_MAX;
}

// trunc(amount / volume + 0.5), saturated; the caller divides only by a volume above 0.
inline int32_t RoundedMinuteAverage(double amount, double volume)
{
    return ClampedMinuteValue(std::trunc(amount / volume + 0.5));
}

inline int32_t PointValue(const MinutePricePoint* points, int index)
{
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(points) + static_cast<size_t>(index) * sizeof(MinutePricePoint) + 6,
                sizeof(v));
    return v;
}

inline void SetPointValue(MinutePricePoint* points, int index, int32_t value)
{
    std::memcpy(reinterpret_cast<unsigned char*>(points) + static_cast<size_t>(index) * sizeof(MinutePricePoint) + 6,
                &value, sizeof(value));
}

// The first minute record of a day chart (0x301, 0x302) of length bytes with count records
// from +312: a packet longer by a positive multiple of 8 carries them at its tail.
inline size_t DayChartRecordsAt(int length, int count)
{
    constexpr size_t kRecordsAt = 312;
    if (count <= 0 || length < 0)
        return kRecordsAt;
    const size_t need = kRecordsAt + static_cast<size_t>(count) * 8;
    const auto have = static_cast<size_t>(length);
    return have > need && (have - need) % 8 == 0 ? have - static_cast<size_t>(count) * 8 : kRecordsAt;
}
