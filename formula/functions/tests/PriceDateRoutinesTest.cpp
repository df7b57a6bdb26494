/*
 * Runs the price and date routines through a RoutineKit over a handful of hand-written bars and
 * compares the results with exact values. Routines are called in two ways, over the whole series
 * and for one bar index, and both must agree on values and gaps. The price tests share the bars
 * loaded in SetUp, while each date test loads its own dates and sets the source flags that select
 * how a date is decoded. The last test calls DateValueToTime directly, without a kit.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include "formula/engine/tests/CountingAllocator.h"
#include "formula/functions/DateTimeFunctions.h"
#include "formula/functions/PriceDataFunctions.h"
#include "formula/functions/tests/CoreRoutineKit.h"
#include "platform/classlib/Time.h"

namespace {

class PriceData : public ::testing::Test {
protected:
    void SetUp() override {
        // Bar 2 has no open and bar 4 has no close, so a routine that needs both prices meets a
        // gap from either side.
        kit_.SetBarSeries(kSeriesOpen, {10, 11, INV, 12, 13});
        kit_.SetBarSeries(kSeriesClose, {11, 10, 12, 12, INV});
        kit_.SetBarSeries(kSeriesHigh, {12, 12, 13, 13, 14});
    }
    // Declared before the kit, so it is constructed first and destroyed last.
    CountingAllocator counting_;
    RoutineKit kit_;
};

TEST_F(PriceData, BarSeriesAreLentNotCopied) {
    struct Case { FormulaRoutine routine; WORD key; };
    const Case cases[] = {{&OpenRoutine, kSeriesOpen}, {&CloseRoutine, kSeriesClose}, {&HighRoutine, kSeriesHigh}};
    for (const Case& c : cases) {
        FormulaSeries result;
        EXPECT_EQ(kSeriesMarker, kit_.Run(c.routine, {}, result));
        // Compares pointers, not values: the result must refer to the source's own array, and the
        // flag checked below marks that array as not the result's to free.
        EXPECT_EQ(kit_.source.LookupSeries(c.key), result.elements);
        EXPECT_EQ(5, result.count);
        EXPECT_TRUE(result.TestFlags(kSeriesNotOwned));
    }
    FormulaSeries missing;
    EXPECT_EQ(INV, kit_.Run(&VolumeRoutine, {}, missing)) << "no volume series in the source";
    EXPECT_EQ(0, counting_.Allocated(kAllocElements));
}

TEST_F(PriceData, SingleBarModeReadsTheBarIndexOnly) {
    struct Case { int32_t index; double expected; };
    // Indexes -1 and 5 lie outside the five bars; index 4 is inside, but its close is invalid.
    const Case cases[] = {{-1, INV}, {0, 11}, {3, 12}, {4, INV}, {5, INV}};
    for (const Case& c : cases) EXPECT_EQ(c.expected, kit_.RunAt(&CloseRoutine, {}, c.index)) << c.index;
}

TEST_F(PriceData, BarShapesNeedBothPrices) {
    // The open/close pairs are 10/11, 11/10, gap/12, 12/12 and 13/gap. A flat bar is 0 for both up
    // and down, and a missing price gives INV, not 0.
    EXPECT_EQ((Values{1, 0, INV, 0, INV}), kit_.RunSeries(&IsUpRoutine, {}));
    EXPECT_EQ((Values{0, 1, INV, 0, INV}), kit_.RunSeries(&IsDownRoutine, {}));
    EXPECT_EQ((Values{0, 0, INV, 1, INV}), kit_.RunSeries(&IsEqualRoutine, {}));
    EXPECT_EQ(1.0, kit_.RunAt(&IsUpRoutine, {}, 0));
    EXPECT_EQ(INV, kit_.RunAt(&IsUpRoutine, {}, 2));
    EXPECT_EQ(1.0, kit_.RunAt(&IsEqualRoutine, {}, 3));
}

TEST_F(PriceData, BarCountAndPeriodTypeAreOneScalar) {
    kit_.source.m_periodType = 5;
    FormulaSeries result;
    EXPECT_EQ(5.0, kit_.Run(&BarPosRoutine, {}, result));
    // Asking for bar 2 still gives the total of 5, not a position.
    EXPECT_EQ(5.0, kit_.RunAt(&BarPosRoutine, {}, 2));
    EXPECT_EQ(nullptr, result.elements);
    EXPECT_EQ(5.0, kit_.Run(&DataTypeRoutine, {}, result));
    RoutineKit empty(0);
    EXPECT_EQ(INV, empty.Run(&BarPosRoutine, {}, result));
}

TEST_F(PriceData, QuoteLevelsOutsideOneToThreeAreInvalid) {
    // No main window: a valid level gives the quote request's "no value" answer.
    const double levels[] = {0, 4, -1, 0.9, 3.5};
    // The level is cut to a whole number before the range check: 0.9 becomes 0 and is rejected,
    // 3.5 becomes 3 and is accepted.
    const double answers[] = {INV, INV, INV, INV, kLowSentinel};
    for (size_t i = 0; i < 5; ++i) {
        FormulaSeries result;
        EXPECT_EQ(answers[i], kit_.Run(&AskPriceRoutine, {kit_.Const(levels[i])}, result)) << levels[i];
    }
    FormulaSeries result;
    EXPECT_EQ(kLowSentinel, kit_.Run(&BidVolRoutine, {kit_.Const(1.9)}, result));
    EXPECT_EQ(kLowSentinel, kit_.Run(&BuyVolRoutine, {}, result));
    // Starts at a value other than 0, so the 0 expected below must have been written by the call.
    int status = -1;
    EXPECT_EQ(INV, kit_.Run(&AskVolRoutine, {}, result, &status));
    EXPECT_EQ(0, status) << "a missing level argument fails the call";
}

class DateData : public ::testing::Test {
protected:
    CountingAllocator counting_;
    RoutineKit kit_;
};

TEST_F(DateData, DailyFields) {
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    // Bias is in minutes, with UTC = local time + bias, so UTC+8 reads as -480. The assertion ends
    // the test before dates are compared under another zone.
    ASSERT_EQ(-480, zone.Bias) << "the test road runs in China time (TZ=CST-8)";
    // 2026-05-13 is a Wednesday, 2026-05-17 a Sunday, 2024-02-29 a Thursday.
    kit_.SetBarSeries(kSeriesDate, {20260513, INV, 20260517, 20240229});
    kit_.source.m_flags = kSourceDailyDates;
    struct Case { FormulaRoutine routine; Values expected; };
    // Weekdays count from Sunday as 0. The intraday fields stay 0 even at bar 1, whose date is
    // invalid, while the date fields give INV there.
    const Case cases[] = {
        {&DateRoutine, {20260513, INV, 20260517, 20240229}},
        {&YearRoutine, {2026, INV, 2026, 2024}},
        {&MonthRoutine, {5, INV, 5, 2}},
        {&DayRoutine, {13, INV, 17, 29}},
        {&WeekdayRoutine, {3, INV, 0, 4}},
        {&HourRoutine, {0, 0, 0, 0}},  // intraday fields on daily data are 0 everywhere
        {&MinuteRoutine, {0, 0, 0, 0}},
        {&TimeRoutine, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, kit_.RunSeries(c.routine, {}));
    EXPECT_EQ(3.0, kit_.RunAt(&WeekdayRoutine, {}, 0));
    EXPECT_EQ(INV, kit_.RunAt(&WeekdayRoutine, {}, 1));
    EXPECT_EQ(0.0, kit_.RunAt(&HourRoutine, {}, 0));
    EXPECT_EQ(INV, kit_.RunAt(&DayRoutine, {}, 4));
}

TEST_F(DateData, IntradayFields) {
    // 2026-05-13 09:35 is (2026 - 2010) followed by 05130935.
    kit_.SetBarSeries(kSeriesDate, {1605130935, 1605131500});
    kit_.source.m_flags = kSourceIntraday;
    struct Case { FormulaRoutine routine; Values expected; };
    // TIME keeps the day in front of the clock: 1605130935 gives its last six digits, 130935.
    // CurrentDateRoutine returns the stored value unchanged.
    const Case cases[] = {
        {&MonthRoutine, {5, 5}},          {&HourRoutine, {9, 15}},    {&MinuteRoutine, {35, 0}},
        {&TimeRoutine, {130935, 131500}}, {&DateRoutine, {0, 0}},     {&WeekdayRoutine, {0, 0}},
        {&CurrentDateRoutine, {1605130935, 1605131500}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, kit_.RunSeries(c.routine, {}));
    EXPECT_EQ(1605131500.0, kit_.RunAt(&CurrentDateRoutine, {}, 1));
}

TEST_F(DateData, FlagsAreReadFromTheOutermostSource) {
    kit_.SetBarSeries(kSeriesDate, {20260513});
    CZqDataSource outer;
    outer.m_flags = kSourceDailyDates;
    kit_.source.m_flags = 0;
    EXPECT_EQ((Values{0}), kit_.RunSeries(&DayRoutine, {}));
    kit_.source.m_pParent = &outer;
    // The kit's own flags are still 0; only the parent's daily flag lets the day be decoded.
    EXPECT_EQ((Values{13}), kit_.RunSeries(&DayRoutine, {}));
    // outer ends with this test body, before the fixture's kit does, so the link must not outlive
    // it.
    kit_.source.m_pParent = nullptr;
}

TEST(DateValueToTime, FormsAndRanges) {
    struct Case { int32_t value; int year, month, day, hour, minute; };
    const int current = CTime::GetCurrentTime().GetYear();
    const Case cases[] = {
        {20260513, 2026, 5, 13, 0, 0},
        {1605130935, 2026, 5, 13, 9, 35},
        {5130935, current, 5, 13, 9, 35},   // seven digits: MMDDhhmm of this year
        {20260230, 2026, 3, 2, 0, 0},       // the 30th of February carries over into March
    };
    for (const Case& c : cases) {
        __time64_t t = DateValueToTime(c.value);
        ASSERT_NE(-1, t) << c.value;
        CTime time(t);
        EXPECT_EQ(c.year, time.GetYear()) << c.value;
        EXPECT_EQ(c.month, time.GetMonth()) << c.value;
        EXPECT_EQ(c.day, time.GetDay()) << c.value;
        EXPECT_EQ(c.hour, time.GetHour()) << c.value;
        EXPECT_EQ(c.minute, time.GetMinute()) << c.value;
    }
    // In order: month 13, day 0, day 32, hour 24, minute 60, zero and a negative value. The day is
    // held to 1-31 whatever the month, which is why 20260230 above is accepted.
    const int32_t rejected[] = {20261301, 20260500, 20260532, 1605132435, 1605130960, 0, -5};
    for (int32_t v : rejected) EXPECT_EQ(-1, DateValueToTime(v)) << v;
}

}  // namespace
