// The K-line pass of the interval statistics: prices, sums, change, amplitude and turnover
// of the bars of a date interval.
#pragma once
#include <cstdint>
#include <string>
#include "shared/market/BarRecord.h"
#include "tickdesk/tools/AreaStockUnits.h"

enum class AreaDateMode { Day = 1, Minute = 2 };

// A sum of 32-bit values that drops to thousands once it outgrows a 32-bit int, as the texts
// and the averages expect.
struct AreaSum {
    int64_t value = 0;
    bool thousands = false;
    void Add(int64_t v);
};

struct KLineAreaStatistics {
    bool computed = false;
    int first = 0, last = -1;   // bar indices of the range
    int count = 0;
    int open = 0, high = 0, low = 0, close = 0;
    AreaSum volume, amount;     // hands and thousands of yuan
    // 起始价 … 换手率, for the statics 21040 to 21049.
    std::string texts[10];
    std::string countText;      // "%d个"
};

// yyyymmdd of a bar's date in the mode.
int AreaBarDay(const BarRecord& bar, AreaDateMode mode);
// The interval of the bars when start ≤ 0: first to last bar day.
void ResolveAreaInterval(const BarRecord* bars, int count, AreaDateMode mode, int* start, int* end);
// The start picker snapped after a change: to end when after it, to the first bar's day when
// before it. The end picker the same way against start and the last bar. count > 0.
int ClampAreaStart(const BarRecord* bars, int count, AreaDateMode mode, int start, int end);
int ClampAreaEnd(const BarRecord* bars, int count, AreaDateMode mode, int start, int end);

KLineAreaStatistics ComputeKLineAreaStatistics(const BarRecord* bars, int count, AreaDateMode mode,
                                               int start, int end, const AreaStockUnits& units);
