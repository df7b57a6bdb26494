/*
 * Checks the functions that name the chart's periods, turn times into 32-bit bar keys and decide
 * which keys share a bar; they need no pane and no DC. The period type, and for type 9 also the
 * kind, selects the form of a key: a plain date, a year code with month, day and time, or a time
 * down to the second without a year. Keys must be read with the type and kind that made them,
 * since the number does not tell its form. They are unsigned, because later years pass the signed
 * 32-bit limit.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/panes/KLineCalendar.h"
#include "chartlib/panes/KLinePeriods.h"

TEST(KLinePeriods, TableCommandsAndCycling)
{
    for (int type = 1; type <= 10; ++type) {
        const KLinePeriodRow* row = FindKLinePeriod(type);
        ASSERT_NE(nullptr, row) << type;
        // The commands run from 30054 to 30063 in the order of the types, and PeriodOfCommand
        // gives 0 for the numbers on either side.
        EXPECT_EQ(30053 + type, row->command);
        EXPECT_EQ(type, PeriodOfCommand(row->command));
    }
    EXPECT_STREQ("5分钟", KLinePeriodName(2));
    EXPECT_STREQ("180分", KLinePeriodName(10));
    EXPECT_STREQ("日线", KLinePeriodName(11)) << "any other type is shown as the day period";
    EXPECT_EQ(0, PeriodOfCommand(30053));
    EXPECT_EQ(0, PeriodOfCommand(30064));
    // The cycle runs through types 1 to 9 and back to 1. Type 10 is not part of it and leads to
    // the day period, 6, as unknown types do.
    const int cycle[][2] = {{1, 2}, {4, 5}, {5, 6}, {8, 9}, {9, 1}, {10, 6}, {0, 6}, {42, 6}};
    for (const auto& c : cycle)
        EXPECT_EQ(c[1], NextCyclePeriod(c[0])) << c[0];
    EXPECT_TRUE(IsIntradayPeriod(5, 0));
    EXPECT_FALSE(IsIntradayPeriod(6, 0));
    EXPECT_TRUE(IsIntradayPeriod(9, kMultiMinutes));
    EXPECT_FALSE(IsIntradayPeriod(9, kMultiDays));
}

TEST(KLinePeriods, TimeKeysOfEveryForm)
{
    // The year code counts from 2010, so 2015 gives 5 and then 03021435. With minutes of type 9 it
    // counts from 1990, giving 25 for the same moment.
    EXPECT_EQ(503021435u, TimeToBarDate(1, 0, 2015, 3, 2, 14, 35, 0));
    EXPECT_EQ(2503021435u, TimeToBarDate(9, kMultiMinutes, 2015, 3, 2, 14, 35, 0));
    const uint32_t before2000 = TimeToBarDate(9, kMultiMinutes, 1999, 12, 31, 23, 59, 0);
    EXPECT_EQ(912312359u, before2000);
    EXPECT_LT(before2000, TimeToBarDate(9, kMultiMinutes, 2000, 1, 1, 9, 30, 0)) << "compared unsigned";
    EXPECT_EQ(20150302u, TimeToBarDate(6, 0, 2015, 3, 2, 14, 35, 0));
    EXPECT_EQ(20150302u, TimeToBarDate(9, kMultiDays, 2015, 3, 2, 14, 35, 0));
    // The seconds form is month, day and time, 3 02 14 35 07, with no year, so keys of different
    // years cannot be told apart.
    EXPECT_EQ(302143507u, TimeToBarDate(9, kMultiSeconds, 2015, 3, 2, 14, 35, 7));
    // The minute periods' keys: years 2000 to 2009 take the codes of 2020 to 2029, and every
    // key reads back as 2010 + code (the store holds no minute bars before 2010).
    EXPECT_EQ(TimeToBarDate(2, 0, 2025, 1, 2, 9, 35, 0), TimeToBarDate(2, 0, 2005, 1, 2, 9, 35, 0));
    EXPECT_EQ(0u, GetTimeDistance(2, 0, TimeToBarDate(2, 0, 2005, 1, 2, 9, 35, 0),
                                  TimeToBarDate(2, 0, 2025, 1, 2, 9, 35, 0)));
}

// Stored keys count years from 1990 and chart keys from 2010, so the two differ by 20 x 10^8. For
// 2033 the stored key would be 4301021435, above the unsigned limit of 4294967295.
TEST(KLinePeriods, StoreAndChartMinuteDates)
{
    struct Case {
        uint32_t stored, chart;
    } cases[] = {
        {2001021435u, 1021435u},     // 2010
        {2503021435u, 503021435u},   // 2015
        {4112312359u, 2112312359u},  // 2031
        {4212312359u, 2212312359u},  // 2032, the last year the unsigned stored key holds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.chart, StoredMinuteKeyToChart(c.stored)) << c.stored;
        EXPECT_EQ(c.stored, ChartMinuteKeyToStored(c.chart)) << c.chart;
    }
    EXPECT_EQ(kInvalidBarDateHigh, StoredMinuteKeyToChart(1912312359u)) << "2009 has no chart key";
    EXPECT_EQ(kInvalidBarDateHigh, ChartMinuteKeyToStored(2301021435u)) << "2033 has no stored key";
    // Either invalid mark on the way in comes out as the high one.
    EXPECT_EQ(kInvalidBarDateHigh, ChartMinuteKeyToStored(kInvalidBarDateLow));
}

// Weeks, months, quarters and years follow the calendar, not a number of days: Friday and Monday
// are three days apart but in two weeks, while January 1 and December 31, 2024 are 365 days apart
// and in one year. Other counts are spans whose end is excluded, so with c 5 four days apart is
// the same bar and five is not.
TEST(KLinePeriods, SameBarRules)
{
    struct Case {
        uint32_t d1, d2;
        int type, kind, c, strict;
        bool same;
        const char* what;
    } cases[] = {
        {20240101, 20240105, 7, 0, 7, 0, true, "Monday and Friday of one week"},
        {20240105, 20240109, 7, 0, 7, 0, false, "Friday and the next Tuesday"},
        {20240104, 20240108, 7, 0, 7, 0, false, "Thursday and the next Monday"},
        {20240103, 20240103, 7, 0, 7, 0, true, "one day"},
        {20240101, 20240131, 8, 0, 30, 0, true, "one month"},
        {20240131, 20240201, 8, 0, 30, 0, false, "next month"},
        {20240105, 20240101, 7, 0, 7, 0, false, "d2 before d1"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 7, 0, 7, 0, false, "d1 -1"},
        {20240101, 20240102, 6, 0, 1, 0, false, "daily: only equal dates"},
        {20240101, 20240102, 9, 0, 1, 0, false, "c 1: one day"},
        {20240101, 20240105, 9, 0, 7, 0, true, "c 7: one week"},
        {20240105, 20240108, 9, 0, 7, 0, false, "c 7: over the weekend"},
        {20240101, 20240130, 9, 0, 30, 0, true, "c 30: one month"},
        {20240130, 20240201, 9, 0, 30, 0, false, "c 30: next month"},
        {20240101, 20240331, 9, 0, 90, 0, true, "c 90: one quarter"},
        {20240331, 20240401, 9, 0, 90, 0, false, "c 90: next quarter"},
        {20240101, 20241231, 9, 0, 360, 0, true, "c 360: one year"},
        {20241231, 20250101, 9, 0, 360, 0, false, "c 360: next year"},
        {20240101, 20240105, 9, 0, 5, 0, true, "c 5: four days apart"},
        {20240101, 20240106, 9, 0, 5, 0, false, "c 5: five days apart"},
        {20240101, 20240105, 9, 0, 5, 1, false, "c 5 strict"},
        {2401020930u, 2401020944u, 9, kMultiMinutes, 15, 0, true, "14 minutes"},
        {2401020930u, 2401020945u, 9, kMultiMinutes, 15, 0, false, "15 minutes"},
        {2401022359u, 2401030001u, 9, kMultiMinutes, 15, 0, true, "across midnight"},
        {102093000u, 102093029u, 9, kMultiSeconds, 30, 0, true, "29 seconds"},
        {102093000u, 102093030u, 9, kMultiSeconds, 30, 0, false, "30 seconds"},
        {1021435u, 1021436u, 2, 0, 5, 0, false, "minute periods: only equal keys"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.same, IsSameKLinePeriod(c.d1, c.d2, c.type, c.kind, c.c, c.strict)) << c.what;
}

TEST(KLinePeriods, TimeDistanceInFileTimeUnits)
{
    // A day is 86400 seconds of 10^7 units, each 100 nanoseconds.
    const uint64_t day = 864000000000ull;
    EXPECT_EQ(day, GetTimeDistance(6, 0, 20240228, 20240229));
    EXPECT_EQ(2 * day, GetTimeDistance(8, 0, 20240301, 20240228)) << "absolute, leap day counted";
    EXPECT_EQ(5ull * 60 * 10000000, GetTimeDistance(2, 0, 503021430u, 503021435u));
    // A 64-bit result: years apart do not fit 32 bits.
    EXPECT_EQ(3653ull * day, GetTimeDistance(6, 0, 20000101, 20100101));
    // The last minute of 1999 and the first of 2000 are one minute apart, although the keys differ
    // by far more: they must be decoded before they are subtracted.
    EXPECT_EQ(60ull * 10000000, GetTimeDistance(9, kMultiMinutes, 912312359u, 1001010000u)) << "1999 to 2000";
}
