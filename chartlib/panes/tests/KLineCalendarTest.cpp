/*
 * Checks the calendar functions behind the K-line pane against dates worked out in other ways. A
 * day counter walks through two centuries and is compared, day by day, with the weekday, the month
 * length and the step to the next trading day. Tables of single dates then cover month arithmetic
 * and the next minute bar of a session. Dates are built with the weekday function under test, so
 * the later tests rest on the first one.
 */
#include <gtest/gtest.h>
#include "chartlib/panes/KLineCalendar.h"

namespace {
// The weekday is filled in too, so that a step over a weekend starts from a consistent date.
CalendarDate Date(int y, int m, int d, int hh = 0, int mm = 0)
{
    CalendarDate date{};
    date.year = static_cast<uint16_t>(y);
    date.month = static_cast<uint16_t>(m);
    date.day = static_cast<uint16_t>(d);
    date.dayOfWeek = static_cast<uint16_t>(GetWeekday(y, m, d));
    date.hour = static_cast<uint16_t>(hh);
    date.minute = static_cast<uint16_t>(mm);
    return date;
}

// The test's own calendar: a day counter from Monday 1900-01-01.
struct Walker {
    // The counter is 0 on a Monday, so count % 7 is the weekday with Monday as 0. January and
    // February give 31 + 28 = 59, and 59 % 7 = 3 makes 1900-03-01 a Thursday.
    int y = 1900, m = 3, d = 1;
    long count = 59;  // January and February of 1900 (not a leap year)
    int Length() const
    {
        static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return m == 2 && leap ? 29 : kDays[m - 1];
    }
    void Next()
    {
        ++count;
        if (++d > Length()) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
};
}  // namespace

TEST(KLineCalendar, EveryDayAgainstAnIndependentCount)
{
    Walker w;
    int checked = 0;
    while (w.y <= 2100) {
        ASSERT_EQ(w.count % 7, GetWeekday(w.y, w.m, w.d)) << w.y << "-" << w.m << "-" << w.d;
        if (w.d == 1) {
            ASSERT_EQ(w.Length(), GetDaysInMonth(w.y, w.m)) << w.y << "-" << w.m;
        }
        CalendarDate next = Date(w.y, w.m, w.d);
        AddTradingDays(&next, 1);
        Walker expected = w;
        expected.Next();
        // Friday plus one day lands on remainder 5 and is carried two days further. A start on
        // Saturday gives Sunday, remainder 6, which stays as it is.
        if (expected.count % 7 == 5) {  // a Saturday moves on to the Monday
            expected.Next();
            expected.Next();
        }
        ASSERT_EQ(expected.y, next.year) << w.y << "-" << w.m << "-" << w.d;
        ASSERT_EQ(expected.m, next.month) << w.y << "-" << w.m << "-" << w.d;
        ASSERT_EQ(expected.d, next.day) << w.y << "-" << w.m << "-" << w.d;
        ASSERT_EQ(expected.count % 7, next.dayOfWeek);
        w.Next();
        ++checked;
    }
    EXPECT_EQ(73355, checked) << "1900-03-01 to 2100-12-31";
    EXPECT_EQ(31, GetDaysInMonth(2024, 1));
    EXPECT_EQ(29, GetDaysInMonth(2000, 2));
    EXPECT_EQ(28, GetDaysInMonth(1900, 2));
    // A month outside the year has no length: 0.
    EXPECT_EQ(0, GetDaysInMonth(2024, 13));
}

TEST(KLineCalendar, MonthsCarryIntoTheYear)
{
    CalendarDate d = Date(2023, 11, 30);
    // 11 + 3 = 14 becomes month 2 of the next year. Day 30 is cut to 29, since 2024 is a leap
    // year.
    AddMonths(&d, 3);
    EXPECT_EQ(2024, d.year);
    EXPECT_EQ(2, d.month);
    EXPECT_EQ(29, d.day) << "past the new month's end: its last day";
    AddMonths(&d, -14);
    EXPECT_EQ(2022, d.year);
    EXPECT_EQ(12, d.month);
}

TEST(KLineCalendar, NextSessionMinute)
{
    // At 11:25 a five-minute step reaches the lunch break, so the bar is labelled 13:00. After
    // 15:00 the first bar of the next trading day follows: 9:35 for type 2, 9:31 for type 1.
    struct Case {
        CalendarDate from;
        int type;
        CalendarDate to;
    } cases[] = {
        {Date(2024, 1, 3, 9, 55), 2, Date(2024, 1, 3, 10, 0)},
        {Date(2024, 1, 3, 11, 25), 2, Date(2024, 1, 3, 13, 0)},
        {Date(2024, 1, 4, 15, 0), 2, Date(2024, 1, 5, 9, 35)},   // Thursday to Friday
        {Date(2024, 1, 5, 15, 0), 2, Date(2024, 1, 8, 9, 35)},   // Friday to Monday
        {Date(2024, 1, 31, 15, 0), 2, Date(2024, 2, 1, 9, 35)},  // across the month end
        {Date(2024, 1, 3, 11, 29), 1, Date(2024, 1, 3, 13, 0)},
        {Date(2024, 1, 3, 14, 59), 1, Date(2024, 1, 4, 9, 31)},
        {Date(2024, 1, 3, 10, 30), 5, Date(2024, 1, 3, 13, 0)},
        {Date(2024, 1, 3, 13, 45), 3, Date(2024, 1, 3, 14, 0)},
    };
    for (const Case& c : cases) {
        CalendarDate d = c.from;
        ASSERT_EQ(1, NextSessionMinute(&d, c.type));
        EXPECT_EQ(c.to.day, d.day) << c.from.hour << ":" << c.from.minute;
        EXPECT_EQ(c.to.month, d.month);
        EXPECT_EQ(c.to.hour, d.hour) << c.from.hour << ":" << c.from.minute;
        EXPECT_EQ(c.to.minute, d.minute) << c.from.hour << ":" << c.from.minute;
    }
    CalendarDate d = Date(2024, 1, 3, 9, 55);
    EXPECT_EQ(0, NextSessionMinute(&d, 6)) << "only the minute periods have a row";
}
