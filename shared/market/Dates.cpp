/*
 * Converts between calendar dates, day numbers counted from 1970-01-01, packed decimal dates and
 * local time_t values. The packed readers first decide by magnitude which form a number has, split
 * it into fields and let mktime build the time. Weekday stepping works on day numbers instead,
 * where going back is plain subtraction. Weekends are skipped but holidays are not known here.
 * Failures come back as 0 or -1 depending on the function, so callers must check for the right
 * one.
 */
#include "shared/market/Dates.h"
#include "shared/market/ProfileDates.h"

namespace {

struct DateFields {
    int year, month, day, hour, minute;
};

time_t LocalTime(const DateFields& f)
{
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    // -1 lets mktime find out whether summer time applies. mktime also carries excess days over,
    // so 31 April becomes 1 May.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

bool ToLocalFields(time_t time, std::tm& out)
{
    if (time < 0)
        return false;
    return localtime_s(&out, &time) == 0;
}

bool IsValidClock(const DateFields& f)
{
    // The day is checked against 31 whatever the month, so 31 April passes.
    return f.day >= 1 && f.day <= 31 && f.month >= 1 && f.month <= 12 && f.hour >= 0 && f.hour <= 23 &&
           f.minute >= 0 && f.minute <= 59;
}

int CurrentYear()
{
    std::tm now{};
    return ToLocalFields(std::time(nullptr), now) ? now.tm_year + 1900 : 1970;
}

// mmddhhmm of the current year.
DateFields FromMonthDayClock(uint32_t value)
{
    // 3151430 splits into month 3, day 15, hour 14 and minute 30.
    return {CurrentYear(), static_cast<int>(value / 1000000), static_cast<int>(value / 10000 % 100),
            static_cast<int>(value / 100 % 100), static_cast<int>(value % 100)};
}

DateFields FromMinuteDate(uint32_t value)
{
    const uint32_t monthDay = value / 10000 % 10000;
    const uint32_t clock = value % 10000;
    return {static_cast<int>(value / kMinuteDateYearFactor) + kMinuteDateBaseYear, static_cast<int>(monthDay / 100),
            static_cast<int>(monthDay % 100), static_cast<int>(clock / 100), static_cast<int>(clock % 100)};
}

DateFields FromPackedDate(int value) { return {value / 10000, value / 100 % 100, value % 100, 0, 0}; }

// Minute dates of 2012 on wrap to negative values in an int32, from -2^31 up to about -8.3e7
// for 2032; a count of ten million trading days back would reach before 1970 anyway.
constexpr int kLowestDayCount = -10000000;

// Nine or more digits exceed a yyyymmdd date, and values below the limit are wrapped minute dates.
// What lies between is a date, a month-day clock or a count of days back.
bool IsMinuteDateField(int value) { return value >= 100000000 || value < kLowestDayCount; }

}  // namespace

int64_t DaysFromCivil(int year, int month, int day)
{
    // Normalise the month first, then count from March so leap days fall at a year's end.
    int64_t y = year + (month - 1) / 12;
    // Division truncates towards zero, so month 0 gives -1 here and becomes December of the year
    // before; month 13 becomes January of the next.
    int64_t m = (month - 1) % 12;
    if (m < 0) {
        m += 12;
        --y;
    }
    m += 1;
    y -= m <= 2 ? 1 : 0;
    // An era is 400 years or 146097 days. The shift by 399 makes the division round down for
    // negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (m + 9) % 12;
    // Gives the days before a month in a year starting in March: 0 for March, 31 for April, 61 for
    // May.
    const int64_t doy = (153 * mp + 2) / 5;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080; 4 * 146097 + 135080 is 719468, so the result
    // is 0. The day is simply added, so one past the month's end runs into the next month.
    return era * 146097 + doe - 719468 + (day - 1);
}

int WeekdayOfDays(int64_t days)
{
    // Sunday is 0. The added 7 keeps days before 1970 in range: -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    const int64_t w = (days % 7 + 7 + 4) % 7;  // 1970-01-01 was a Thursday
    return static_cast<int>(w);
}

namespace {

bool IsWeekend(int64_t days)
{
    const int weekday = WeekdayOfDays(days);
    return weekday == 0 || weekday == 6;
}

}  // namespace

int CivilFromDays(int64_t days)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // Takes the leap days out before dividing by 365. For day 0, doe is 135080 and (135080 - 92 +
    // 3 - 0) / 365 gives year 369 of era 4, which ends as 19700101 once January is moved to the
    // next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return static_cast<int>(y * 10000 + m * 100 + d);
}

MinuteDate MakeMinuteDate(int year, int month, int day, int hour, int minute)
{
    const DateFields f{year, month, day, hour, minute};
    // The base year itself is refused as well: its year part would be 0.
    if (year <= kMinuteDateBaseYear || year > kLastMinuteDateYear || !IsValidClock(f))
        return 0;
    return static_cast<uint32_t>(year - kMinuteDateBaseYear) * kMinuteDateYearFactor +
           static_cast<uint32_t>(month * 1000000 + day * 10000 + hour * 100 + minute);
}

int MinuteDateToDay(uint32_t date)
{
    if (!IsMinuteDate(date))
        return 0;
    const int year = static_cast<int>(date / kMinuteDateYearFactor) + kMinuteDateBaseYear;
    // Dropping the last four digits removes the clock, and the next four are month and day.
    return year * 10000 + static_cast<int>(date / 10000 % 10000);
}

MinuteDate TimeToMinuteDate(time_t time)
{
    std::tm tm{};
    if (!ToLocalFields(time, tm))
        return 0;
    return MakeMinuteDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
}

int GetTodayDate() { return TimeToDate(std::time(nullptr)); }

int GetCurrentTimeHms()
{
    std::tm tm{};
    if (!ToLocalFields(std::time(nullptr), tm))
        return 0;
    // 09:30:05 gives 93005; the leading zero is lost.
    return tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
}

int GetPreviousWeekday(int date)
{
    const DateFields f = FromPackedDate(date);
    if (f.year < 1900 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31)
        return -1;
    const int64_t days = DaysFromCivil(f.year, f.month, f.day);
    const int weekday = WeekdayOfDays(days);
    // Sunday goes back two days and Monday three, both to Friday; from the other days the day
    // before is already a weekday.
    const int back = weekday == 0 ? 2 : weekday == 1 ? 3 : 1;
    return CivilFromDays(days - back);
}

time_t StepBackTradingDays(int count, int date)
{
    std::tm start{};
    if (date == 0) {
        // Without a date the current clock time is kept in the result; a given date starts at
        // midnight.
        if (!ToLocalFields(std::time(nullptr), start))
            return 0;
    } else {
        const DateFields f = FromPackedDate(date);
        start.tm_year = f.year - 1900;
        start.tm_mon = f.month - 1;
        start.tm_mday = f.day;
    }
    const int64_t startDays = DaysFromCivil(start.tm_year + 1900, start.tm_mon + 1, start.tm_mday);
    int64_t days = startDays;
    // Widened before the sign is changed, since the lowest int has no positive counterpart. Both
    // signs step back.
    const int64_t n = count < 0 ? -static_cast<int64_t>(count) : count;
    if (n == 0) {
        // A count of 0 keeps a weekday and moves a weekend day to the Friday before.
        while (IsWeekend(days))
            --days;
    } else {
        // Single days until a weekday with a whole number of weeks left, then whole weeks at
        // once (five weekdays back from a weekday is seven days), so a huge count cannot spin.
        int64_t left = n;
        // Seven back from a Wednesday: Tuesday leaves 6, Monday leaves 5, then one whole week
        // leads to the Monday before.
        while (left > 0 && (left % 5 != 0 || IsWeekend(days))) {
            --days;
            if (!IsWeekend(days))
                --left;
        }
        days -= left / 5 * 7;
    }
    if (days < 0)
        return 0;  // before 1970
    std::tm result = start;
    // Only the day is shifted and mktime normalises it, so the clock time survives a change to or
    // from summer time.
    result.tm_mday += static_cast<int>(days - startDays);
    result.tm_isdst = -1;
    const time_t t = std::mktime(&result);
    return t < 0 ? 0 : t;
}

time_t PackedDateToTime(int value, int date)
{
    // Must come before the remainder below, which would cut the year off a minute date. The cast
    // to unsigned restores a wrapped value.
    if (IsMinuteDateField(value)) {
        const time_t t = PackedTimeToTimeT(static_cast<uint32_t>(value));
        return t < 0 ? 0 : t;
    }
    const int v = value % 100000000;
    if (v <= 0)
        return StepBackTradingDays(-v, date % 100000000);
    const int y = v / 10000;
    DateFields f;
    // The largest month-day clock, 12312359, gives 1231 here, so it cannot be mistaken for a year
    // from 1970 on.
    if (y < 1970)
        f = FromMonthDayClock(static_cast<uint32_t>(v));
    else if (y > 2037)
        f = {2037, 1, 1, 0, 0};
    else
        f = FromPackedDate(v);
    // A day or month out of range is replaced by 1 instead of being refused: 20240000 is read as 1
    // January 2024.
    if (f.day < 1 || f.day > 31)
        f.day = 1;
    if (f.month < 1 || f.month > 12)
        f.month = 1;
    const time_t t = LocalTime(f);
    return t < 0 ? 0 : t;
}

time_t PackedTimeToTimeT(uint32_t value)
{
    DateFields f;
    // The minute date is tested first because its leading digits would also pass the year test
    // below.
    if (IsMinuteDate(value))
        f = FromMinuteDate(value);
    else if (value / 10000 >= 1900)
        f = FromPackedDate(static_cast<int>(value));
    else
        f = FromMonthDayClock(value);
    // Bad fields are answered with -1 and not repaired, so the caller can tell them from a real
    // time.
    if (!IsValidClock(f))
        return -1;
    return LocalTime(f);
}

CString FormatInfoDateTime(int32_t date, int32_t time)
{
    return FormatDateTime(date, time);
}
