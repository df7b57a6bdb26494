#include <gtest/gtest.h>
#include <chrono>
#include <ctime>
#include <string>
#include "shared/market/Dates.h"

namespace {

using namespace std::chrono;

struct Local {
    int year, month, day, hour, minute, second;
    bool operator==(const Local&) const = default;
};

Local Fields(time_t t)
{
    std::tm tm{};
    localtime_s(&tm, &t);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int Packed(year_month_day ymd)
{
    return int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 + int(unsigned(ymd.day()));
}

int CurrentYear() { return Fields(std::time(nullptr)).year; }

TEST(DatesTest, MinuteDatesRoundTripAndOrderAcrossTheSignedLimit)
{
    struct Case {
        int year, month, day, hour, minute;
        uint32_t packed;
    };
    const Case cases[] = {
        {2011, 12, 31, 23, 59, 2112312359u},
        {2012, 1, 1, 9, 30, 2201010930u},
        {2032, 12, 31, 15, 0, 4212311500u},
    };
    time_t previousTime = 0;
    uint32_t previousDate = 0;
    for (const Case& c : cases) {
        const MinuteDate date = MakeMinuteDate(c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_EQ(date, c.packed);
        EXPECT_TRUE(IsMinuteDate(date));
        EXPECT_EQ(ReadBarDate(static_cast<int32_t>(date)), date);  // as stored in a bar file
        const time_t t = PackedTimeToTimeT(date);
        ASSERT_GT(t, 0) << c.year;
        EXPECT_EQ(Fields(t), (Local{c.year, c.month, c.day, c.hour, c.minute, 0}));
        EXPECT_EQ(TimeToMinuteDate(t), date);
        EXPECT_EQ(MinuteDateToDay(date), c.year * 10000 + c.month * 100 + c.day);
        EXPECT_GT(date, previousDate);
        EXPECT_GT(t, previousTime);
        previousDate = date;
        previousTime = t;
    }
}

TEST(DatesTest, MinuteDatesOutsideTheirRange)
{
    EXPECT_EQ(MakeMinuteDate(1990, 6, 1, 9, 30), 0u);  // not above 99999999
    EXPECT_EQ(MakeMinuteDate(2033, 1, 1, 9, 30), 0u);  // past 32 bits
    EXPECT_EQ(MakeMinuteDate(2020, 13, 1, 9, 30), 0u);
    EXPECT_EQ(MakeMinuteDate(2020, 1, 1, 24, 0), 0u);
    EXPECT_EQ(MinuteDateToDay(20120101), 0);
    EXPECT_EQ(PackedTimeToTimeT(4294967295u), -1);  // month 94
}

// Day numbers, weekdays, month ends and leap years against the standard calendar.
TEST(DatesTest, CalendarMatchesTheStandardCalendar)
{
    for (sys_days d = sys_days{1900y / January / 1}; d <= sys_days{2040y / December / 31}; d += days{1}) {
        const year_month_day ymd{d};
        const int y = int(ymd.year()), m = int(unsigned(ymd.month())), day = int(unsigned(ymd.day()));
        ASSERT_EQ(DaysFromCivil(y, m, day), d.time_since_epoch().count()) << Packed(ymd);
        ASSERT_EQ(WeekdayOfDays(DaysFromCivil(y, m, day)), int(weekday{d}.c_encoding())) << Packed(ymd);

        const weekday wd{d};
        sys_days previous = d - days{1};
        while (weekday{previous} == Saturday || weekday{previous} == Sunday)
            previous -= days{1};
        ASSERT_EQ(GetPreviousWeekday(Packed(ymd)), Packed(year_month_day{previous})) << Packed(ymd) << " " << wd.c_encoding();
    }
    for (int y = 1991; y <= 2032; ++y)
        for (unsigned m = 1; m <= 12; ++m) {
            const year_month_day_last last{year{y} / month{m} / std::chrono::last};
            const int lastDay = int(unsigned(last.day()));
            // The day after a month's end is the first of the next month.
            EXPECT_EQ(DaysFromCivil(y, int(m), lastDay) + 1, DaysFromCivil(y, int(m) + 1, 1)) << y << "-" << m;
            const time_t end = PackedTimeToTimeT(static_cast<uint32_t>(y * 10000 + int(m) * 100 + lastDay));
            EXPECT_EQ(Fields(end), (Local{y, int(m), lastDay, 0, 0, 0}));
            if (m == 2) {
                EXPECT_EQ(lastDay == 29, year{y}.is_leap()) << y;
            }
        }
}

TEST(DatesTest, PreviousWeekdayEdges)
{
    EXPECT_EQ(GetPreviousWeekday(20150105), 20150102);  // Monday
    EXPECT_EQ(GetPreviousWeekday(20150104), 20150102);  // Sunday
    EXPECT_EQ(GetPreviousWeekday(20150103), 20150102);  // Saturday
    EXPECT_EQ(GetPreviousWeekday(20150106), 20150105);  // Tuesday
    EXPECT_EQ(GetPreviousWeekday(20160301), 20160229);  // across a leap day
    for (int bad : {20150005, 20151305, 20150100, 18991231, 20150132})
        EXPECT_EQ(GetPreviousWeekday(bad), -1) << bad;
}

TEST(DatesTest, StepBackTradingDays)
{
    EXPECT_EQ(Fields(StepBackTradingDays(2, 20150105)), (Local{2015, 1, 1, 0, 0, 0}));    // Monday: the Thursday
    EXPECT_EQ(Fields(StepBackTradingDays(-2, 20150105)), (Local{2015, 1, 1, 0, 0, 0}));   // sign ignored
    EXPECT_EQ(Fields(StepBackTradingDays(0, 20150104)), (Local{2015, 1, 2, 0, 0, 0}));    // Sunday: the Friday
    EXPECT_EQ(Fields(StepBackTradingDays(0, 20150106)), (Local{2015, 1, 6, 0, 0, 0}));    // a weekday stays
    EXPECT_EQ(Fields(StepBackTradingDays(10, 20150105)), (Local{2014, 12, 22, 0, 0, 0})); // two weeks
    EXPECT_EQ(Fields(StepBackTradingDays(6, 20150107)), (Local{2014, 12, 30, 0, 0, 0}));
    EXPECT_EQ(Fields(StepBackTradingDays(5, 20150104)), (Local{2014, 12, 29, 0, 0, 0}));  // from a Sunday
    EXPECT_EQ(Fields(StepBackTradingDays(1, 20150103)), (Local{2015, 1, 2, 0, 0, 0}));   // from a Saturday
    // A count far past 1970 gives no time instead of spinning.
    EXPECT_EQ(StepBackTradingDays(2000000000, 20150105), 0);
}

// Every start of two months and every count up to 25 against a plain day-by-day count.
TEST(DatesTest, StepBackTradingDaysMatchesADayByDayCount)
{
    for (sys_days start = sys_days{2015y / January / 1}; start <= sys_days{2015y / March / 1}; start += days{1}) {
        const int startDate = Packed(year_month_day{start});
        for (int n = 0; n <= 25; ++n) {
            sys_days d = start;
            if (n == 0) {
                while (weekday{d} == Saturday || weekday{d} == Sunday)
                    d -= days{1};
            } else {
                for (int left = n; left > 0;) {
                    d -= days{1};
                    if (weekday{d} != Saturday && weekday{d} != Sunday)
                        --left;
                }
            }
            const year_month_day ymd{d};
            ASSERT_EQ(Fields(StepBackTradingDays(n, startDate)),
                      (Local{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), 0, 0, 0}))
                << startDate << " n=" << n;
        }
    }
}

TEST(DatesTest, PackedDateToTime)
{
    const int thisYear = CurrentYear();
    struct Case {
        const char* what;
        int value;
        int date;
        Local expected;
    };
    const Case cases[] = {
        {"yyyymmdd", 20150105, 0, {2015, 1, 5, 0, 0, 0}},
        {"mmddhhmm of this year", 3150930, 0, {thisYear, 3, 15, 9, 30, 0}},
        {"day 45 becomes the first", 20150345, 0, {2015, 3, 1, 0, 0, 0}},
        {"month 15 becomes January", 20151505, 0, {2015, 1, 5, 0, 0, 0}},
        {"one trading day back from a Monday", -1, 20150105, {2015, 1, 2, 0, 0, 0}},
        {"after 2037", 20400505, 0, {2037, 1, 1, 0, 0, 0}},
        {"minute date of 2011", 2112312359, 0, {2011, 12, 31, 23, 59, 0}},
        {"minute date of 2012 read unsigned", static_cast<int>(2201010930u), 0, {2012, 1, 1, 9, 30, 0}},
        {"minute date of 2032 read unsigned", static_cast<int>(4212311500u), 0, {2032, 12, 31, 15, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fields(PackedDateToTime(c.value, c.date)), c.expected) << c.what;
}

TEST(DatesTest, PackedTimeToTimeT)
{
    const int thisYear = CurrentYear();
    EXPECT_EQ(Fields(PackedTimeToTimeT(1703051435u)), (Local{2007, 3, 5, 14, 35, 0}));
    EXPECT_EQ(Fields(PackedTimeToTimeT(20150105u)), (Local{2015, 1, 5, 0, 0, 0}));
    EXPECT_EQ(Fields(PackedTimeToTimeT(12251030u)), (Local{thisYear, 12, 25, 10, 30, 0}));
    for (uint32_t bad : {20151305u, 20150100u, 20150132u, 1703052435u, 1703051460u, 1713051435u})
        EXPECT_EQ(PackedTimeToTimeT(bad), -1) << bad;
}

TEST(DatesTest, TodayAndNow)
{
    const Local now = Fields(std::time(nullptr));
    const int today = GetTodayDate();
    EXPECT_EQ(today / 10000, now.year);
    EXPECT_GE(today % 100, 1);
    const int hms = GetCurrentTimeHms();
    EXPECT_LT(hms / 10000, 24);
    EXPECT_LT(hms / 100 % 100, 60);
}

// The information items' date and time line: no date up to 19710101, a time of 0 as 00:00:00.
TEST(InfoDateTime, DateOnlyAfterTheEpochDayTimeWhenNotNegative)
{
    struct Case { int32_t date, time; const char* text; } cases[] = {
        {20240105, 93005, "2024年01月05日09:30:05"}, {19710101, 0, "00:00:00"}, {19710102, 5, "1971年01月02日00:00:05"},
        {0, -1, ""}, {20240105, -1, "2024年01月05日"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(FormatInfoDateTime(c.date, c.time)), c.text) << c.date << " " << c.time;
}

}  // namespace
