/*
 * Checks and steps yyyymmdd dates by splitting off the digits and counting in day numbers.
 */
#include "tickdesk/reports/DetailDates.h"
#include <cstdint>
#include "shared/market/Dates.h"
#include "shared/market/ProfileDates.h"

namespace {
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2099;
}  // namespace

bool IsCalendarDate(int yyyymmdd)
{
    const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    // DaysInMonth takes the month from 0, hence month - 1.
    return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month - 1);
}

int StepCalendarDate(int yyyymmdd, int days)
{
    if (!IsCalendarDate(yyyymmdd))
        return 0;
    // Stepping 20240228 by 2 gives 20240301; a result outside the accepted years becomes 0.
    const int result =
        CivilFromDays(DaysFromCivil(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100) + days);
    return IsCalendarDate(result) ? result : 0;
}
