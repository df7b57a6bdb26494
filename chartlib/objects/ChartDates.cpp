/*
 * Converts bar dates between the store's minute keys, the chart's minute keys and calendar fields.
 * Stored keys must pass through StoredMinuteKeyToChart first, because DecodeChartDate counts
 * minute years from 2010. An invalid marker comes out of a key conversion as an invalid marker,
 * and decodes to an empty date.
 */
#include "chartlib/objects/ChartDates.h"
#include "shared/market/BarRecord.h"

namespace {
constexpr uint32_t kYearStep = 100000000u;
constexpr uint32_t kChartBaseShift = 20u * kYearStep;  // 2010 - 1990 years
}  // namespace

uint32_t StoredMinuteKeyToChart(uint32_t stored)
{
    // The marker test must come before the subtraction: 2147483647 is above the shift of
    // 2000000000 and would turn into 147483647, which is no longer a marker.
    if (IsInvalidBarDate(stored) || stored < kChartBaseShift)
        return kInvalidBarDateHigh;
    return stored - kChartBaseShift;
}

uint32_t ChartMinuteKeyToStored(uint32_t chart)
{
    if (IsInvalidBarDate(chart) || chart > 0xFFFFFFFFu - kChartBaseShift)
        return kInvalidBarDateHigh;
    return chart + kChartBaseShift;
}

// Run it once per array; a second pass would take the 20 years off again.
void ConvertStoredMinuteBars(BarRecord* bars, int count)
{
    if (bars == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        bars[i].date = static_cast<int32_t>(StoredMinuteKeyToChart(static_cast<uint32_t>(bars[i].date)));
}

uint32_t EncodeChartDate(int periodType, const ChartDate& date)
{
    // 2024-03-15 09:30 becomes 14 x 10^8 + 3150930 = 1403150930.
    if (IsMinutePeriodType(periodType))
        return static_cast<uint32_t>(date.year - 2010) * kYearStep +
               static_cast<uint32_t>(date.month * 1000000 + date.day * 10000 + date.hour * 100 + date.minute);
    if (periodType >= 6 && periodType <= 9)
        return static_cast<uint32_t>(date.year * 10000 + date.month * 100 + date.day);
    return static_cast<uint32_t>(periodType);
}

ChartDate DecodeChartDate(int periodType, uint32_t value)
{
    ChartDate out;
    if (IsInvalidBarDate(value))
        return out;
    if (IsMinutePeriodType(periodType)) {
        out.year = 2010 + static_cast<int>(value / kYearStep);
        uint32_t rest = value % kYearStep;
        out.month = static_cast<int>(rest / 1000000);
        out.day = static_cast<int>(rest / 10000 % 100);
        out.hour = static_cast<int>(rest / 100 % 100);
        out.minute = static_cast<int>(rest % 100);
        out.empty = false;
    } else if (periodType >= 6 && periodType <= 9) {
        out.year = static_cast<int>(value / 10000);
        out.month = static_cast<int>(value / 100 % 100);
        out.day = static_cast<int>(value % 100);
        out.empty = false;
    }
    return out;
}
