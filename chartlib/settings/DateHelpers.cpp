/*
 * Converts between packed decimal date-time numbers and local calendar time, and offers two small
 * text helpers. Reading a number picks one of three layouts by its size and passes the parts to
 * one range-checked conversion. Packing works in 64 bits and returns 0 instead of a wrapped
 * number.
 */
#include "chartlib/settings/DateHelpers.h"
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr uint32_t kMinuteYearBase = 1990;
constexpr uint64_t kYearFactor = 100000000;

int CurrentLocalYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_s(&local, &now) != 0)
        return 1970;
    return local.tm_year + 1900;
}

int64_t MakeLocalTime(int year, int month, int day, int hour, int minute)
{
    // Only the fixed ranges are tested. A day such as 30 February passes, and mktime carries it
    // over into March.
    if (day < 1 || day > 31 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return -1;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    // A negative value lets mktime decide whether daylight saving time applies on that date.
    parts.tm_isdst = -1;
    const std::time_t made = std::mktime(&parts);
    return made == static_cast<std::time_t>(-1) ? -1 : static_cast<int64_t>(made);
}

}  // namespace

int64_t DateTimeNumberToTime(uint32_t number)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%lu", static_cast<unsigned long>(number));
    // 3406150930 has ten digits: 34 + 1990 gives 2024, and the rest reads 15 June, 09:30.
    if (std::strlen(digits) > 8)
        return MakeLocalTime(static_cast<int>(kMinuteYearBase + number / kYearFactor), number / 1000000 % 100,
                             number / 10000 % 100, number / 100 % 100, number % 100);
    // 20240615 gives 2024 here and is a full date. An MMDDhhmm number gives at most 1231, so it
    // cannot be taken for a year: 6150930 gives 615 and means 15 June, 09:30.
    if (number / 10000 >= 1900)
        return MakeLocalTime(static_cast<int>(number / 10000), number / 100 % 100, number % 100, 0, 0);
    return MakeLocalTime(CurrentLocalYear(), number / 1000000 % 100, number / 10000 % 100, number / 100 % 100,
                         number % 100);
}

uint32_t PackDateTimeNumber(int year, int month, int day, int hour, int minute)
{
    if (year <= 0)
        return 0;
    // Equals year - 1990 for 1990 to 2099: 1995 gives 5 and 2024 gives 24 + 10 = 34.
    const int64_t yy = year / 100 > 19 ? year % 100 + 10 : year % 10;
    const int64_t packed = yy * static_cast<int64_t>(kYearFactor) + static_cast<int64_t>(month) * 1000000 +
                           static_cast<int64_t>(day) * 10000 + static_cast<int64_t>(hour) * 100 + minute;
    if (packed < 0 || packed > static_cast<int64_t>(UINT32_MAX))
        return 0;
    return static_cast<uint32_t>(packed);
}

int32_t TimeToMonthDayNumber(const int64_t* time)
{
    if (time == nullptr)
        return 0;
    const std::time_t value = static_cast<std::time_t>(*time);
    std::tm local{};
    if (localtime_s(&local, &value) != 0)
        return 0;
    // The largest month and day part, 1231000000, leaves the whole number within 32 signed bits.
    return (local.tm_mon + 1) * 100000000 + local.tm_mday * 1000000 + local.tm_hour * 10000 + local.tm_min * 100 +
           local.tm_sec;
}

CString WeekdayName(int day)
{
    static const char* const kNames[] = {"日", "一", "二", "三", "四", "五", "六"};
    return day >= 1 && day <= 7 ? CString(kNames[day - 1]) : CString();
}

char* JoinThreeStrings(char* buffer, int size, const char* first, const char* second, const char* third)
{
    if (buffer == nullptr || size <= 0)
        return buffer;
    std::memset(buffer, 0, static_cast<size_t>(size));
    std::snprintf(buffer, static_cast<size_t>(size), "%s%s%s", first != nullptr ? first : "",
                  second != nullptr ? second : "", third != nullptr ? third : "");
    return buffer;
}
