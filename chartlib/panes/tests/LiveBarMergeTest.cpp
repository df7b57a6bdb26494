/*
 * Merges single quotes into the newest bar and checks whether the bar is updated (result 0) or a
 * new one begins (result 1). The bar time computed from the quote's moment and the period decides
 * between the two. The data set carries the running volume and amount of the last push from call
 * to call, so the order of the quotes matters: minute bars grow by the difference from the
 * previous total, while day bars take the total itself. The helpers build moments, quotes and
 * rules with fixed defaults, so each test shows just the numbers it depends on.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/LiveBarMerge.h"

namespace {
BarMoment At(int y, int mo, int d, int h, int mi)
{
    BarMoment m;
    m.year = y;
    m.month = mo;
    m.day = d;
    m.hour = h;
    m.minute = mi;
    return m;
}

// Open 1000, high 1200 and low 900 are the same in each quote, so a bar that shows them took the
// quote's own range and not the price. word108 = 7 comes back as an extraPrice of 70.
QuoteFields Quote(int32_t price, uint32_t volume, float amount = 0, int32_t whole = 0)
{
    QuoteFields q;
    q.open = 1000;
    q.high = 1200;
    q.low = 900;
    q.price = price;
    q.volume = volume;
    q.amount = amount;
    q.amountWhole = whole;
    q.word108 = 7;
    return q;
}

LiveMergeRules Rules(int type, MarketType market = 0x1101, int o = 100, int t = 1)
{
    LiveMergeRules r;
    r.periodType = type;
    r.market = market;
    r.volumeUnit = o;
    r.amountFactor = t;
    return r;
}

uint32_t Key(int type, const BarMoment& m)
{
    return TimeToBarDate(type, 0, m.year, m.month, m.day, m.hour, m.minute, 0);
}
}  // namespace

// The result is the end of the bar the minute falls in: with 5-minute bars 12 goes to 15 and 16 to
// 20. A minute that is already an end, such as 5, stays.
TEST(LiveBarMerge, MinuteIndexRoundsUpToItsBar)
{
    EXPECT_EQ(15, RoundUpToBar(12, 5));
    EXPECT_EQ(20, RoundUpToBar(16, 5));
    EXPECT_EQ(5, RoundUpToBar(5, 5));
    EXPECT_EQ(5, RoundUpToBar(1, 5));
    EXPECT_EQ(15, RoundUpToBar(12, 15));
}

// Only the third case, 0x1101 with a lot of 100, passes the lot on as volume unit. A lot of 0
// gives 1, so the unit can be used as a divisor.
TEST(LiveBarMerge, UnitsOfTheMarkets)
{
    struct Case {
        MarketType market;
        int lot, o, t;
    } cases[] = {{0x8100, 100, 1, 1}, {0x1100, 100, 1, 100}, {0x1101, 100, 100, 1}, {0x1101, 0, 1, 1}};
    for (const Case& c : cases) {
        // Starting from -1 shows that both results are written in each case.
        int o = -1, t = -1;
        QuoteUnits(c.market, c.lot, &o, &t);
        EXPECT_EQ(c.o, o) << std::hex << c.market;
        EXPECT_EQ(c.t, t) << std::hex << c.market;
    }
}

TEST(LiveBarMerge, QuoteRecordIsReadOnlyWithinItsBytes)
{
    std::vector<uint8_t> record(kQuoteRecordNeeded, 0);
    const int32_t word = 1234;
    std::memcpy(record.data() + 108, &word, 4);
    QuoteFields q;
    EXPECT_FALSE(ReadQuoteFields(record.data(), kQuoteRecordNeeded - 1, &q)) << "its word at 108 is cut";
    ASSERT_TRUE(ReadQuoteFields(record.data(), kQuoteRecordNeeded, &q));
    EXPECT_EQ(1234, q.word108);
    EXPECT_FALSE(ReadQuoteFields(nullptr, 200, &q));
}

// The first quote raises the running volume from 1000 to 1300, so 300 / 100 = 3 is added to the
// bar's 5. High and low follow the price and not the quote's day range: the high becomes 1100 and
// not 1200, and the low stays at 1000. The next quote adds 200, which gives the new bar a volume
// of 2.
TEST(LiveBarMerge, FifteenMinuteBarsStartAndUpdate)
{
    KLineDataSet set(nullptr);
    set.lastPushVolume = 1000;
    BarRecord bar{};
    bar.date = static_cast<int32_t>(Key(3, At(2024, 1, 3, 9, 45)));
    bar.high = bar.low = bar.open = bar.close = 1000;
    bar.volume = 5;
    // The newest bar's own bar time updates it.
    EXPECT_EQ(0, MergeQuoteFields(bar, Quote(1100, 1300), At(2024, 1, 3, 9, 45), Rules(3), set));
    EXPECT_EQ(1100, bar.close);
    EXPECT_EQ(1100, bar.high);
    EXPECT_EQ(1000, bar.low);
    EXPECT_EQ(8u, bar.volume) << "300 shares more in lots of 100";
    EXPECT_EQ(70, bar.extraPrice);
    EXPECT_EQ(1300, set.lastPushVolume);
    // A bar time 15 minutes later starts a new bar.
    EXPECT_EQ(1, MergeQuoteFields(bar, Quote(1050, 1500), At(2024, 1, 3, 10, 0), Rules(3), set));
    EXPECT_EQ(static_cast<int32_t>(Key(3, At(2024, 1, 3, 10, 0))), bar.date);
    EXPECT_EQ(1050, bar.open) << "minute bars open at the price";
    EXPECT_EQ(1050, bar.high);
    EXPECT_EQ(2u, bar.volume);
}

// The empty bar has date 0, so the first quote starts a new one. On the second the volume is
// 123400 / 100 = 1234 and the amount 2.0e6 / 1000 = 2000, both replacing what was there.
TEST(LiveBarMerge, TwoDailyQuotesMakeOneBar)
{
    KLineDataSet set(nullptr);
    BarRecord bar{};
    EXPECT_EQ(1, MergeQuoteFields(bar, Quote(1100, 50000, 1.0e6f), At(2024, 1, 3, 10, 0), Rules(6), set));
    EXPECT_EQ(20240103, bar.date);
    EXPECT_EQ(1000, bar.open) << "day bars take the quote's open, high and low";
    EXPECT_EQ(1200, bar.high);
    EXPECT_EQ(0u, bar.volume) << "no running total yet";
    QuoteFields later = Quote(1150, 123400, 2.0e6f);
    later.high = 1250;
    EXPECT_EQ(0, MergeQuoteFields(bar, later, At(2024, 1, 3, 14, 0), Rules(6), set));
    EXPECT_EQ(1150, bar.close);
    EXPECT_EQ(1250, bar.high);
    EXPECT_EQ(1234u, bar.volume) << "the cumulative volume over the unit";
    EXPECT_EQ(2000, bar.amount) << "amount / price unit";
}

// Both use the growth since the last push. For futures, 7500 - 5000 = 2500 overwrites the 99. For
// the index, (1500 - 1000) * 100 / 1000 = 50 is added to the 5.
TEST(LiveBarMerge, FuturesAndIndexAmounts)
{
    KLineDataSet futures(nullptr);
    futures.lastPushVolume = 10;
    futures.lastPushAmount = 5000.0f;
    BarRecord bar{};
    bar.date = static_cast<int32_t>(Key(2, At(2024, 1, 3, 9, 35)));
    bar.amount = 99;
    EXPECT_EQ(0, MergeQuoteFields(bar, Quote(1000, 20, 0, 7500), At(2024, 1, 3, 9, 35), Rules(2, 0x4100, 1, 1),
                                  futures));
    EXPECT_EQ(2500, bar.amount) << "futures: the total's growth replaces the amount";
    EXPECT_EQ(7500.0f, futures.lastPushAmount);

    KLineDataSet index(nullptr);
    index.lastPushVolume = 10;
    index.lastPushAmount = 1000.0f;
    BarRecord ibar{};
    ibar.date = bar.date;
    ibar.amount = 5;
    EXPECT_EQ(0, MergeQuoteFields(ibar, Quote(1000, 20, 1500.0f), At(2024, 1, 3, 9, 35), Rules(2, 0x1100, 1, 100),
                                  index));
    EXPECT_EQ(55, ibar.amount) << "index: 500 * 100 / 1000 added";
}

// A running volume of 10 after 100000 would wrap to a huge number in an unsigned subtraction, so
// the bar keeps its 7. An amount of 3.0e38 is far beyond 32 bits and ends at the largest value.
TEST(LiveBarMerge, OutsideTotalsNeitherWrapNorTrap)
{
    KLineDataSet set(nullptr);
    set.lastPushVolume = 100000;
    set.lastPushAmount = 1.0f;
    BarRecord bar{};
    bar.date = static_cast<int32_t>(Key(2, At(2024, 1, 3, 9, 35)));
    bar.volume = 7;
    QuoteFields q = Quote(1000, 10, 3.0e38f);
    q.word108 = 0x7FFFFFFF;
    EXPECT_EQ(0, MergeQuoteFields(bar, q, At(2024, 1, 3, 9, 35), Rules(2), set));
    EXPECT_EQ(7u, bar.volume) << "a smaller running total adds nothing";
    EXPECT_EQ(2147483647, bar.amount) << "clamped";
}

// A plain comparison of dates would not do, since both quotes lie within seven days of the bar.
// The Friday quote leaves the bar's date alone, while the new bar takes the Monday, 20240108, as
// its date.
TEST(LiveBarMerge, AWeekBarTakesItsOwnWeekOnlyAndMondayStartsTheNext)
{
    KLineDataSet set(nullptr);
    BarRecord bar{};
    bar.date = 20240105;  // a Friday
    bar.open = bar.high = bar.low = bar.close = 1000;
    EXPECT_EQ(0, MergeQuoteFields(bar, Quote(1100, 100), At(2024, 1, 5, 14, 0), Rules(7), set)) << "the same Friday";
    EXPECT_EQ(20240105, bar.date);
    EXPECT_EQ(1100, bar.close);
    EXPECT_EQ(1, MergeQuoteFields(bar, Quote(1050, 200), At(2024, 1, 8, 9, 35), Rules(7), set))
        << "Monday three days later begins a week of its own";
    EXPECT_EQ(20240108, bar.date);
    EXPECT_EQ(1050, bar.close);
}
