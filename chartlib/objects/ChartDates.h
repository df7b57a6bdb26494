// The chart's dates. Day periods and longer use yyyymmdd; minute periods use the chart's time
// key (year - 2010) x 10^8 + MMDDhhmm, while stored minute bars count from 1990. Bars enter
// the chart through ConvertStoredMinuteBars, the one place that converts.
#pragma once
#include <cstdint>

struct BarRecord;

// The two markers of an invalid bar date.
constexpr uint32_t kInvalidBarDateHigh = 0x7FFFFFFFu;
constexpr uint32_t kInvalidBarDateLow = 0x80000000u;
inline bool IsInvalidBarDate(uint32_t date)
{
    return date == kInvalidBarDateHigh || date == kInvalidBarDateLow;
}

// A stored (1990-based) minute key as the chart's (2010-based) key; minutes before 2010, which
// the chart's key cannot hold, and the invalid markers become the invalid marker 2147483647.
uint32_t StoredMinuteKeyToChart(uint32_t stored);
// The inverse, where bars leave the chart for the store; keys past 2032, which the store's
// unsigned key cannot hold, and the invalid markers become the invalid marker.
uint32_t ChartMinuteKeyToStored(uint32_t chart);
// The dates of count stored minute bars converted in place.
void ConvertStoredMinuteBars(BarRecord* bars, int count);

struct ChartDate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    bool empty = true;
};

// Period types 1 to 5 are minute periods, 6 to 9 day and longer.
inline bool IsMinutePeriodType(int type)
{
    return type >= 1 && type <= 5;
}
// A calendar date as a bar date of the period type; any other type gives the type itself.
uint32_t EncodeChartDate(int periodType, const ChartDate& date);
// A bar date of the period type as a calendar date; empty for any other type.
ChartDate DecodeChartDate(int periodType, uint32_t value);
