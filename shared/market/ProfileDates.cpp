#include "shared/market/ProfileDates.h"
#include <ctime>

namespace {
bool LocalTime(int64_t time, std::tm& out)
{
    const __time64_t value = time;
    return _localtime64_s(&out, &value) == 0;
}

int64_t LocalMidnight(int date)
{
    std::tm parts{};
    parts.tm_year = date / 10000 - 1900;
    parts.tm_mon = date / 100 % 100 - 1;
    parts.tm_mday = date % 100;
    parts.tm_isdst = -1;
    const __time64_t value = _mktime64(&parts);
    return value < 0 ? 0 : static_cast<int64_t>(value);
}
}  // namespace

int TimeToDate(int64_t time)
{
    std::tm parts{};
    if (!LocalTime(time, parts))
        return 0;  // no part converts
    return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

int IsLeapYear(int yearOrDate)
{
    const int year = yearOrDate > 9999 ? yearOrDate / 10000 : yearOrDate;
    return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

int DaysInMonth(int year, int monthIndex)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (monthIndex < 0 || monthIndex > 11)
        return 30;
    return monthIndex == 1 && IsLeapYear(year) ? 29 : days[monthIndex];
}

int IsValidDate(int date)
{
    const int year = date / 10000;
    const int month = date / 100 % 100;
    const int day = date % 100;
    if (year <= 1970 || year > 2038 || month < 1 || month > 12)
        return 0;
    if (day < 1 || day > DaysInMonth(year, month - 1))
        return 0;
    return LocalMidnight(date) <= static_cast<int64_t>(_time64(nullptr)) ? 1 : 0;
}

int64_t DateToTime(int date)
{
    return IsValidDate(date) ? LocalMidnight(date) : 0;
}

CString FormatDateTime(int date, int time)
{
    CString text;
    if (date > 19710101)
        text.Format("%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
    if (time >= 0)
        text.AppendFormat("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
    return text;
}
