// Steps of a bar date: calendar days and months of yyyymmdd dates, and one bar of a minute
// period within a market's trading sessions.
#pragma once
#include <cstdint>
#include "shared/market/BarAggregation.h"
#include "shared/market/Dates.h"

// yyyymmdd moved by whole calendar days (negative back); the date itself when it is invalid.
int AdvanceDays(int yyyymmdd, int days);
// yyyymmdd moved by calendar months, the day held to the new month's length.
int AdvanceMonths(int yyyymmdd, int months);
// The minutes of the chart's minute period types 1 to 5 (1, 5, 15, 30, 60); 0 otherwise.
int MinutePeriodLength(int periodType);
// The minute date of the next bar of the period (types 1 to 5): inside a session the period
// is added (a session's last bar ends at its close), past a session's close the next session
// opens, past the last the next weekday's first session. 0 for a date or type it cannot step.
MinuteDate AdvanceBarTime(MinuteDate date, int periodType, const BarSessions& sessions = DefaultBarSessions());
