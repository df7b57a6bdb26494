// Small helpers of the row fillers of report classes: zero tests, session clock texts and a
// stock's trading day.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

class StockEntry;

bool IsZeroValue(double value, int reference);
// "%02d:%02d" of a minute of the day; minutes past the midday end move to the afternoon
// (minutes - middayEnd + afternoonStart), the others get shift added.
CString FormatSessionTime(int minutes, int middayEnd, int afternoonStart, int shift);

struct SessionTimes {
    int firstMinute = 0;  // minutes of the day
    int lastMinute = 0;
    int minuteCount = 0;  // last - first + 1
    int64_t start = 0;    // seconds since 1970, local time
    int64_t end = 0;      // one minute after the last minute
};
// The trading day of the stock's market and category; false when the market or category is
// missing, has no session or the market date is not positive.
bool GetSessionTimes(const StockEntry* stock, SessionTimes& out);
