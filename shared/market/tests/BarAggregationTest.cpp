#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "shared/market/BarAggregation.h"

namespace {
BarRecord Bar(uint32_t date, int open, int high, int low, int close, uint32_t volume = 10, int amount = 100,
              uint16_t flags = 0)
{
    BarRecord bar{};
    bar.date = static_cast<int32_t>(date);
    bar.open = open;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.volume = volume;
    bar.amount = amount;
    bar.flags = flags;
    return bar;
}

std::vector<BarRecord> Aggregate(std::vector<BarRecord> bars, BarPeriod period)
{
    const int n = AggregateBarsToPeriod(bars.data(), static_cast<int>(bars.size()), period);
    bars.resize(static_cast<size_t>(n));
    return bars;
}

BarPeriod Type(int type, int multiple = 1, int kind = 0)
{
    BarPeriod p;
    p.type = type;
    p.multiple = multiple;
    p.multipleKind = kind;
    return p;
}

std::vector<uint32_t> Dates(const std::vector<BarRecord>& bars)
{
    std::vector<uint32_t> out;
    for (const BarRecord& b : bars)
        out.push_back(static_cast<uint32_t>(b.date));
    return out;
}
}  // namespace

TEST(BarAggregation, WeekFoldsFieldsAndCrossesNewYear)
{
    // Mon 2024-12-30 .. Fri 2025-01-03 is one week; Mon 2025-01-06 starts the next.
    std::vector<BarRecord> days = {
        Bar(20241230, 10, 15, 9, 12, 1, 10, 0),      Bar(20241231, 12, 20, 11, 13, 2, 20, 0x0800),
        Bar(20250102, 13, 14, 5, 6, 3, 30, 0x0080), Bar(20250103, 6, 8, 6, 7, 4, 40, 0),
        Bar(20250106, 7, 9, 7, 8, 5, 50, 0),
    };
    const auto weeks = Aggregate(days, Type(7));
    ASSERT_EQ(weeks.size(), 2u);
    EXPECT_EQ(weeks[0].date, 20250103);
    EXPECT_EQ(weeks[0].open, 10);
    EXPECT_EQ(weeks[0].high, 20);
    EXPECT_EQ(weeks[0].low, 5);
    EXPECT_EQ(weeks[0].close, 7);
    EXPECT_EQ(weeks[0].volume, 10u);
    EXPECT_EQ(weeks[0].amount, 100);
    EXPECT_EQ(weeks[0].flags, 0x0880);
    EXPECT_EQ(weeks[1].date, 20250106);
    // Type 9 with N 7 is the week too.
    EXPECT_EQ(Dates(Aggregate(days, Type(9, 7))), Dates(weeks));
}

TEST(BarAggregation, HolidayMondayAndWeekGap)
{
    // Monday 2025-10-06 is a holiday: Tue to Fri form the week; a lone Friday of the week before.
    const auto weeks = Aggregate({Bar(20251003, 1, 1, 1, 1), Bar(20251007, 1, 2, 1, 1), Bar(20251010, 1, 3, 1, 1),
                                  Bar(20251013, 1, 1, 1, 1)},
                                 Type(7));
    EXPECT_EQ(Dates(weeks), (std::vector<uint32_t>{20251003, 20251010, 20251013}));
    EXPECT_EQ(weeks[1].high, 3);
}

TEST(BarAggregation, CalendarPeriodsAndBarGroups)
{
    std::vector<BarRecord> days;
    for (uint32_t d : {20240130u, 20240131u, 20240201u, 20240329u, 20240401u, 20241231u, 20250102u})
        days.push_back(Bar(d, 1, 1, 1, 1));
    EXPECT_EQ(Dates(Aggregate(days, Type(8))),
              (std::vector<uint32_t>{20240131, 20240201, 20240329, 20240401, 20241231, 20250102}));
    EXPECT_EQ(Dates(Aggregate(days, Type(9, 30))), Dates(Aggregate(days, Type(8))));
    EXPECT_EQ(Dates(Aggregate(days, Type(9, 90))), (std::vector<uint32_t>{20240329, 20240401, 20241231, 20250102}));
    EXPECT_EQ(Dates(Aggregate(days, Type(9, 360))), (std::vector<uint32_t>{20241231, 20250102}));
    // Any other N: groups of N bars from the oldest; N 1 and the day period leave the bars.
    EXPECT_EQ(Dates(Aggregate(days, Type(9, 3))), (std::vector<uint32_t>{20240201, 20241231, 20250102}));
    EXPECT_EQ(Aggregate(days, Type(9, 1)).size(), days.size());
    EXPECT_EQ(Aggregate(days, Type(6)).size(), days.size());
}

TEST(BarAggregation, MinuteGroupsEndOnTradingMinutes)
{
    // Five-minute bars of one day (1990-based keys of 2025-03-04) to 60 and 180 minutes.
    const uint32_t day = 35u * 100000000u + 3040000u;
    std::vector<BarRecord> all;
    for (int h = 9; h <= 15; ++h)
        for (int m = 0; m < 60; m += 5) {
            const int t = h * 100 + m;
            const bool morning = t > 930 && t <= 1130, afternoon = t > 1300 && t <= 1500;
            if (morning || afternoon)
                all.push_back(Bar(day + static_cast<uint32_t>(t), 5, 6, 4, 5, 1, 1));
        }
    ASSERT_EQ(all.size(), 48u);
    const auto hour = Aggregate(all, Type(5));
    EXPECT_EQ(Dates(hour), (std::vector<uint32_t>{day + 1030, day + 1130, day + 1400, day + 1500}));
    EXPECT_EQ(hour[0].volume, 12u);
    const auto threeHours = Aggregate(all, Type(10));
    EXPECT_EQ(Dates(threeHours), (std::vector<uint32_t>{day + 1400, day + 1500}));
    EXPECT_EQ(threeHours[1].volume, 12u);  // the last group is held to the day's close
    const auto fifteen = Aggregate(all, Type(3));
    ASSERT_EQ(fifteen.size(), 16u);
    EXPECT_EQ(fifteen[0].date, static_cast<int32_t>(day + 945));
    EXPECT_EQ(fifteen[8].date, static_cast<int32_t>(day + 1315));
    // A second day starts groups of its own.
    std::vector<BarRecord> twoDays = {Bar(day + 1455, 1, 1, 1, 1), Bar(day + 10000 + 935, 2, 2, 2, 2)};
    EXPECT_EQ(Aggregate(twoDays, Type(5)).size(), 2u);
}

TEST(BarAggregation, AggregatingAgainChangesNothing)
{
    std::vector<BarRecord> all;
    const uint32_t day = 35u * 100000000u + 3040000u;
    for (int t : {935, 940, 1030, 1035, 1125, 1130, 1305, 1400, 1455, 1500})
        all.push_back(Bar(day + static_cast<uint32_t>(t), 5, 7, 3, 6, 2, 3, static_cast<uint16_t>(t & 0x0801)));
    for (int type : {2, 3, 4, 5, 10}) {
        const auto once = Aggregate(all, Type(type));
        const auto twice = Aggregate(once, Type(type));
        ASSERT_EQ(once.size(), twice.size()) << type;
        EXPECT_EQ(0, std::memcmp(once.data(), twice.data(), once.size() * sizeof(BarRecord))) << type;
    }
    std::vector<BarRecord> days;
    for (uint32_t d : {20241230u, 20241231u, 20250102u, 20250106u, 20250228u, 20250303u})
        days.push_back(Bar(d, 1, 2, 1, 2, 0xFFFFFFF0u, 0x7FFFFFF0));
    for (BarPeriod p : {Type(7), Type(8), Type(9, 90), Type(9, 360)}) {
        const auto once = Aggregate(days, p);
        const auto twice = Aggregate(once, p);
        ASSERT_EQ(once.size(), twice.size());
        EXPECT_EQ(0, std::memcmp(once.data(), twice.data(), once.size() * sizeof(BarRecord)));
    }
    // Sums are held at their limits instead of wrapping.
    const auto weeks = Aggregate(days, Type(7));
    EXPECT_EQ(weeks[0].volume, 0xFFFFFFFFu);
    EXPECT_EQ(weeks[0].amount, 0x7FFFFFFF);
}

TEST(BarAggregation, InvalidMarkersStayAlone)
{
    const auto out = Aggregate({Bar(20250102, 1, 1, 1, 1), Bar(0x7FFFFFFFu, 0, 0, 0, 0), Bar(20250103, 1, 1, 1, 1)},
                               Type(7));
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(AggregateBarsToPeriod(nullptr, 5, Type(7)), 0);
}
