// The interval a chart hands to the interval statistics: the dates of the K-line variant and
// the time window of the tick variant. The dialog reads no more than these four.
#pragma once
#include <cstdint>

struct ChartIntervalInfo {
    int32_t start = 0;        // yyyymmdd; 0: the first bar
    int32_t end = 0;          // yyyymmdd
    int32_t windowStart = 0;  // HHMM; 0: the whole day
    int32_t windowEnd = 0;    // HHMM
};
