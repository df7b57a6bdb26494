#include "tickdesk/reports/DetailDates.h"
#include <cstdint>
#include "shared/market/Dates.h"

namespace {
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2099;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// The civil date of a day number since 1970-01-01 (the inverse of DaysFromCivil).
int CivilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return year * 10000 + month * 100 + day;
}
}  // namespace

bool IsCalendarDate(int yyyymmdd)
{
    const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysIn(year, month);
}

int StepCalendarDate(int yyyymmdd, int days)
{
    if (!IsCalendarDate(yyyymmdd))
        return 0;
    const int64_t n = DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100) + days;
    const int result = CivilFromDays(n);
    return IsCalendarDate(result) ? result : 0;
}
