// Bars of a longer period built from shorter bars of one security, oldest first: weeks,
// months, quarters, years, groups of days and groups of trading minutes. Bars already of the
// period come out unchanged, so the aggregation may run on any bar list more than once.
#pragma once
#include <cstdint>
#include "shared/market/BarRecord.h"

// A chart period: type 1 to 5 and 10 the minute periods (1, 5, 15, 30, 60 and 180 minutes),
// 6 day, 7 week, 8 month, 9 the multiple period (multiple N of multipleKind 0 days, 1 minutes,
// 2 seconds).
struct BarPeriod {
    int type = 6;
    int multiple = 1;
    int multipleKind = 0;
};

// The trading sessions of a day as minutes since midnight, each (open, close]; a bar stamped
// hh:mm closes the minute that ends then.
struct BarSessions {
    int count = 0;
    int open[4] = {};
    int close[4] = {};
};
// 09:30-11:30 and 13:00-15:00.
const BarSessions& DefaultBarSessions();

// The minutes of a minute period, 0 for the others.
int PeriodMinutes(const BarPeriod& period);

// Aggregates count bars (ascending dates) in place and returns the number of bars left. A
// group takes the open of its first bar, the close and the other fields of its last, the
// highest high, the lowest low, the sums of volume and amount (held at their limits) and the
// mark bits of all its bars. Weeks are calendar weeks from Monday and months calendar months,
// both stamped with their last bar's date; multiple periods of other N days group N bars from
// the oldest. Minute periods group one day's trading minutes k (1 the first of the day) by the
// group end m x ((k - 1) / m + 1), the last group of a day ending at the day's close, and
// stamp the group with that end. Minute dates are either minute key (1990- or 2010-based):
// only the day (date / 10000) and hhmm are read. Invalid date markers stay bars of their own.
int AggregateBarsToPeriod(BarRecord* bars, int count, const BarPeriod& period,
                          const BarSessions& sessions = DefaultBarSessions());
