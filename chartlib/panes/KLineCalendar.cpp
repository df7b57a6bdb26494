/*
 * Steps K-line bar times forward through the trading day and does the date arithmetic beneath. A
 * table row per period type gives the step and the times at which a bar jumps over the break or to
 * the next day. Day steps, month steps and weekday all work on the same CalendarDate in place, and
 * the weekday is recomputed after a date move. A separate routine turns a date into a day number.
 */
#include "chartlib/panes/KLineCalendar.h"

namespace {
// Clock times are hhmm numbers. In the 60-minute row the first bar is also the last before the
// break, so its bars run 1030, 1300, 1400, 1500.
const TradingHoursRow kTradingHours[] = {
    {1, 1, 931, 1129, 1300, 1459},
    {2, 5, 935, 1125, 1300, 1500},
    {3, 15, 945, 1115, 1300, 1500},
    {4, 30, 1000, 1100, 1300, 1500},
    {5, 60, 1030, 1030, 1300, 1500},
};

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void SetTime(CalendarDate* date, int hhmm)
{
    date->hour = static_cast<uint16_t>(hhmm / 100);
    date->minute = static_cast<uint16_t>(hhmm % 100);
}

void StepDay(CalendarDate* date)
{
    // Using >= lets a day already past the month's end roll over too.
    if (date->day >= GetDaysInMonth(date->year, date->month)) {
        date->day = 1;
        if (++date->month > 12) {
            date->month = 1;
            ++date->year;
        }
    } else {
        ++date->day;
    }
}
}  // namespace

const TradingHoursRow* FindTradingHours(int periodType)
{
    for (const TradingHoursRow& row : kTradingHours)
        if (row.periodType == periodType)
            return &row;
    return nullptr;
}

int GetWeekday(int year, int month, int day)
{
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month < 3) {
        month += 12;
        --year;
    }
    // The result counts from Monday as 0 to Sunday as 6: 2024-01-01 gives 2548 % 7 = 0, a Monday.
    return (year + year / 4 + (3 * month + 3) / 5 + year / 400 + 2 * month + day - year / 100) % 7;
}

int GetDaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

void AddMonths(CalendarDate* date, int n)
{
    if (date == nullptr)
        return;
    // Months are counted from year 0 with January as 0, so year changes need no special case:
    // January 2024 plus 1 is 24289, which splits into 2024 and February.
    int months = date->year * 12 + (date->month - 1) + n;
    date->year = static_cast<uint16_t>(months / 12);
    date->month = static_cast<uint16_t>(months % 12 + 1);
    const int last = GetDaysInMonth(date->year, date->month);
    // The day is cut to the new month's last, so 31 January 2024 plus one month is 29 February.
    if (date->day > last)
        date->day = static_cast<uint16_t>(last);
    date->dayOfWeek = static_cast<uint16_t>(GetWeekday(date->year, date->month, date->day));
}

void AddTradingDays(CalendarDate* date, int n)
{
    if (date == nullptr || n < 0)
        return;
    for (int i = 0; i < n; ++i)
        StepDay(date);
    // 5 is Saturday, and two more steps reach Monday: one day on from a Friday ends there.
    if (GetWeekday(date->year, date->month, date->day) == 5) {
        StepDay(date);
        StepDay(date);
    }
    date->dayOfWeek = static_cast<uint16_t>(GetWeekday(date->year, date->month, date->day));
}

int NextSessionMinute(CalendarDate* date, int periodType)
{
    const TradingHoursRow* row = FindTradingHours(periodType);
    if (date == nullptr || row == nullptr)
        return 0;
    const int now = date->hour * 100 + date->minute;
    // The jumps need an exact match with the row's times; any other time just gets the step added,
    // so 1055 in the 5-minute row becomes 1100.
    if (now == row->lastOfDay) {
        AddTradingDays(date, 1);
        SetTime(date, row->firstBar);
    } else if (now == row->lastBeforeBreak) {
        SetTime(date, row->firstAfterBreak);
    } else {
        int minute = date->minute + row->stepMinutes;
        int hour = date->hour;
        hour += minute / 60;
        minute %= 60;
        date->hour = static_cast<uint16_t>(hour);
        date->minute = static_cast<uint16_t>(minute);
    }
    return 1;
}

int64_t DaysSinceFileTimeEpoch(int year, int month, int day)
{
    // Civil-from-days count in a proleptic Gregorian calendar, shifted to 1601-01-01.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months count from March as 0, so the leap day falls last in the year and the day-of-year
    // formula needs no leap test.
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, always 146097 days. For 1601-01-01 era is 4 and doe 306, giving -134774
    // here and 0 after the shift.
    const int64_t fromUnix = era * 146097 + doe - 719468;
    return fromUnix + 134774;  // 1601-01-01 to 1970-01-01
}
