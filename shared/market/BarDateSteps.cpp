/*
 * Moves dates by turning them into day numbers or month indexes, adding the step and converting
 * back. Bar times are stepped in minutes since midnight against the session table, and the day
 * changes only when no session of the current day has time left.
 */
#include "shared/market/BarDateSteps.h"

namespace {

bool Valid(int yyyymmdd)
{
    const int month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    return yyyymmdd > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

int MonthLength(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

int NextWeekday(int yyyymmdd)
{
    int64_t days = DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100) + 1;
    // Only Saturday (6) and Sunday (0) are skipped; holidays are not considered.
    while (WeekdayOfDays(days) == 0 || WeekdayOfDays(days) == 6)
        ++days;
    return CivilFromDays(days);
}

}  // namespace

int AdvanceDays(int yyyymmdd, int days)
{
    if (!Valid(yyyymmdd))
        return yyyymmdd;
    return CivilFromDays(DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100) + days);
}

int AdvanceMonths(int yyyymmdd, int months)
{
    if (!Valid(yyyymmdd))
        return yyyymmdd;
    // Months are counted from year 0, so a carry over the year needs no special case. 20240131
    // plus one month is index 24289, which is February 2024, and the day is cut to 29.
    int index = (yyyymmdd / 10000) * 12 + (yyyymmdd / 100 % 100 - 1) + months;
    if (index < 0)
        return yyyymmdd;
    const int year = index / 12, month = index % 12 + 1;
    int day = yyyymmdd % 100;
    if (day > MonthLength(year, month))
        day = MonthLength(year, month);
    return year * 10000 + month * 100 + day;
}

int MinutePeriodLength(int periodType)
{
    static const int kMinutes[] = {1, 5, 15, 30, 60};
    return periodType >= 1 && periodType <= 5 ? kMinutes[periodType - 1] : 0;
}

MinuteDate AdvanceBarTime(MinuteDate date, int periodType, const BarSessions& sessions)
{
    const int step = MinutePeriodLength(periodType);
    const int day = MinuteDateToDay(date);
    if (step == 0 || day == 0 || sessions.count <= 0)
        return 0;
    const int hhmm = static_cast<int>(date % 10000);
    const int now = hhmm / 100 * 60 + hhmm % 100;
    int next = -1;
    for (int i = 0; i < sessions.count && next < 0; ++i) {
        // A time before the session counts from its open. For 5 minutes, 11:30 is not before the
        // morning close, so the afternoon gives 13:05.
        if (now < sessions.close[i])
            next = (now < sessions.open[i] ? sessions.open[i] : now) + step;
        // 11:28 plus 5 minutes would be 11:33 and is held to 11:30. While next is still -1 this
        // does nothing, and the loop goes on to the next session.
        if (next > sessions.close[i])
            next = sessions.close[i];
    }
    int newDay = day;
    // No session closes after this time, so the first bar of the next weekday follows.
    if (next < 0) {
        newDay = NextWeekday(day);
        next = sessions.open[0] + step;
        if (next > sessions.close[0])
            next = sessions.close[0];
    }
    return MakeMinuteDate(newDay / 10000, newDay / 100 % 100, newDay % 100, next / 60, next % 60);
}
