// The calendar helpers of the futures date calculator: weekdays, month lengths, month and
// trading-day steps, and the next bar time of a minute period within the trading hours.
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct CalendarDate {
    uint16_t year;
    uint16_t month;
    uint16_t dayOfWeek;  // 0 Monday .. 6 Sunday
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
};
#pragma pack(pop)
static_assert(sizeof(CalendarDate) == 12);

// One row of the trading hours of a minute period (types 1 to 5): the step and the bar times
// as hour * 100 + minute.
struct TradingHoursRow {
    int periodType;
    int stepMinutes;
    int firstBar;
    int lastBeforeBreak;
    int firstAfterBreak;
    int lastOfDay;
};
// Null for a type without a row.
const TradingHoursRow* FindTradingHours(int periodType);

// 0 Monday .. 6 Sunday.
int GetWeekday(int year, int month, int day);
// 0 for a month outside 1 to 12.
int GetDaysInMonth(int year, int month);
// Adds n months (n may be negative), carrying into the year; a day past the new month's end
// becomes its last day.
void AddMonths(CalendarDate* date, int n);
// Adds n days (n >= 0) across month ends; a Saturday result moves on to the Monday.
void AddTradingDays(CalendarDate* date, int n);
// The next bar time of the minute period after date's time; 0 for a type without a row.
int NextSessionMinute(CalendarDate* date, int periodType);
// Days since 1601-01-01 of a calendar date (the file-time epoch).
int64_t DaysSinceFileTimeEpoch(int year, int month, int day);
