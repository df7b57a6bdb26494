// The interval statistics' passes over bars and ticks: quantity texts, the range of bars and
// its sums past 32 bits, the tick window's minutes and volumes, big orders and pie shares.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "shared/market/Dates.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/tools/AreaQuantityFormat.h"
#include "tickdesk/tools/KLineAreaStatistics.h"
#include "tickdesk/tools/TickAreaStatistics.h"

namespace {

// One row of input and expected output: value counts units of scale, amount marks money kept in
// thousand yuan, and result is the plain number the text stands for.
struct QuantityCase {
    int64_t value;
    int scale;
    bool amount;
    const char* text;
    double result;
};

TEST(AreaQuantityFormat, TextsAndRoundedBaseValues)
{
    // The number returned is the one the text shows, not the one passed in: 234567890 prints as
    // 2.35亿 and comes back as 235000000. Amounts gain a factor of 1000 on top of scale, so 3000000
    // with scale 1000 is 3e12 yuan and moves up to the 千亿 unit of 1e11.
    const QuantityCase cases[] = {
        {234567890, 1, false, "2.35亿", 235000000},
        {45678, 1, false, "4.57万", 45700},
        {999, 1, false, "999", 999},
        {150000, 1, true, "1.50亿", 150000000},
        {5, 1, true, "5000.00", 5000},
        {3000000, 1000, false, "30.00亿", 3000000000.0},   // a sum kept in thousands
        {20, 1000, false, "2.00万", 20000},
        {5, 1000, false, "5000", 5000},
        {3000000, 1000, true, "30.00千亿", 3e12},
        {6000, 1, true, "600.00万", 6000000},
        {0, 1, false, "0", 0},
    };
    for (const QuantityCase& c : cases) {
        std::string text;
        const double result = FormatAreaQuantity(&text, c.value, c.scale, c.amount);
        EXPECT_EQ(text, c.text) << c.value << " scale " << c.scale;
        // The tolerance grows with the expected value, about 3000 for 3e12, and the added 1e-9
        // keeps it above zero for the row that expects 0.
        EXPECT_NEAR(result, c.result, c.result * 1e-9 + 1e-9) << c.value << " scale " << c.scale;
    }
}

// Fields not passed in stay zero. Prices are integers to be divided by the stock's priceUnit, so
// 10200 with a unit of 1000 reads 10.20. The volume is unsigned because a test below passes
// 4000000000, which a signed 32-bit int cannot hold.
BarRecord Bar(int32_t date, int open, int high, int low, int close, int32_t amount, uint32_t volume)
{
    BarRecord bar{};
    bar.date = date;
    bar.open = open;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.amount = amount;
    bar.volume = volume;
    return bar;
}

// The baseline the tests copy and then alter. With 50000 lots the turnover of the first day is
// 5000 hands ÷ (50000 × 100 × 0.0001) = 10.00%, so changing a figure here shifts the expected
// texts of several tests.
AreaStockUnits ShanghaiShare()
{
    AreaStockUnits units;
    units.type = 0x1101;
    units.priceUnit = 1000;
    units.priceDecimals = 2;
    units.volumeUnit = 100;
    units.hasFinance = true;
    units.circulatingLots = 50000;
    return units;
}

// Volumes in shares as the bar files keep them (5000 hands at 10 yuan: 5000 thousand yuan).
const std::vector<BarRecord> kDays = {
    Bar(20240102, 10000, 10500, 9800, 10200, 5000, 500000),
    Bar(20240103, 10200, 11000, 10100, 10800, 6000, 600000),
    Bar(20240104, 10800, 10900, 9500, 9900, 7000, 700000),
};

// The texts stand in the order open, high, low, close, volume, amount, average, change against the
// open, high-low spread against the low, and turnover. Later tests pick single entries by these
// positions, such as 6 for the average and 9 for the turnover.
struct RangeCase {
    const char* name;
    int start, end;
    bool computed;
    const char* count;
    std::vector<std::string> texts;   // the ten statics when computed
};

TEST(KLineAreaStatistics, RangesOfDayBars)
{
    // Over all three bars the open comes from the first bar and the close from the last, so the
    // change is 9.90 - 10.00 = -0.10, or -1.00% of the open. The spread is 11.00 - 9.50 = 1.50,
    // which is 15.79% of the low. Volumes add up to 18000 hands, shown as 1.80万.
    const RangeCase cases[] = {
        {"one bar", 20240103, 20240103, true, "1个",
         {"10.20", "11.00", "10.10", "10.80", "6000", "600.00万", "10.00", "0.60(5.88%)", "0.90(8.91%)", "12.00%"}},
        {"all bars", 20240102, 20240104, true, "3个",
         {"10.00", "11.00", "9.50", "9.90", "1.80万", "1800.00万", "10.00", "-0.10(-1.00%)", "1.50(15.79%)", "36.00%"}},
        {"start before the first bar", 20231201, 20240102, true, "1个",
         {"10.00", "10.50", "9.80", "10.20", "5000", "500.00万", "10.00", "0.20(2.00%)", "0.70(7.14%)", "10.00%"}},
        {"between bars", 20240105, 20240110, false, "0个", {}},
        {"before the bars", 20230101, 20230105, false, "0个", {}},
    };
    for (const RangeCase& c : cases) {
        const KLineAreaStatistics s =
            ComputeKLineAreaStatistics(kDays.data(), 3, AreaDateMode::Day, c.start, c.end, ShanghaiShare());
        EXPECT_EQ(s.computed, c.computed) << c.name;
        EXPECT_EQ(s.countText, c.count) << c.name;
        // The loop runs over the expected texts, so the rows with an empty list check only the
        // computed flag and the count text.
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(s.texts[i], c.texts[i]) << c.name << " text " << i;
    }
    EXPECT_FALSE(ComputeKLineAreaStatistics(nullptr, 0, AreaDateMode::Day, 0, 0, ShanghaiShare()).computed);

    // Zero dates stand for an open interval here: both are passed by pointer and come back as the
    // dates of the first and last bar.
    int start = 0, end = 0;
    ResolveAreaInterval(kDays.data(), 3, AreaDateMode::Day, &start, &end);
    EXPECT_EQ(start, 20240102);
    EXPECT_EQ(end, 20240104);
}

TEST(KLineAreaStatistics, TurnoverAndAverageOfSpecialStocks)
{
    // One copy is altered step by step, and each check keeps the changes made before it. The 5000
    // lots set further down are still in place when the type changes, so the order of these steps
    // matters.
    AreaStockUnits units = ShanghaiShare();
    units.hasFinance = false;
    // The window 0 to 99999999 takes in every eight-digit date, which leaves the units as the only
    // thing under test. Without finance data the turnover text is empty, unlike the 0.00% given
    // for an invalid lot count.
    EXPECT_EQ(ComputeKLineAreaStatistics(kDays.data(), 1, AreaDateMode::Day, 0, 99999999, units).texts[9], "");
    units.hasFinance = true;
    units.circulatingLots = INT32_MIN;   // the invalid-value marker
    EXPECT_EQ(ComputeKLineAreaStatistics(kDays.data(), 1, AreaDateMode::Day, 0, 99999999, units).texts[9], "0.00%");
    units.circulatingLots = 5000;        // at most 10000 lots: no 0.0001 factor, 5000 ÷ 500000
    EXPECT_EQ(ComputeKLineAreaStatistics(kDays.data(), 1, AreaDateMode::Day, 0, 99999999, units).texts[9], "0.01%");
    units.type = 0x2101;                 // Hong Kong: average times 0.001
    // The unscaled average is 5000 thousand yuan ÷ 500000 shares = 10.00, so the factor 0.001
    // leaves 0.01.
    EXPECT_EQ(ComputeKLineAreaStatistics(kDays.data(), 1, AreaDateMode::Day, 0, 99999999, units).texts[6], "0.01");
    units.type = 0x1103;                 // category 3: times 0.1
    EXPECT_EQ(ComputeKLineAreaStatistics(kDays.data(), 1, AreaDateMode::Day, 0, 99999999, units).texts[6], "1.00");
    const BarRecord noVolume = Bar(20240102, 1000, 1000, 1000, 1000, 0, 0);
    units = ShanghaiShare();
    // The average divides by volume, so a bar without any must still yield a printable 0.00.
    EXPECT_EQ(ComputeKLineAreaStatistics(&noVolume, 1, AreaDateMode::Day, 0, 99999999, units).texts[6], "0.00");
    // A zero open and low give 0 %, not a division by zero.
    const BarRecord zero = Bar(20240102, 0, 0, 0, 0, 0, 0);
    // Text 7 divides by the open and text 8 by the low, hence a bar in which both are zero.
    const KLineAreaStatistics s = ComputeKLineAreaStatistics(&zero, 1, AreaDateMode::Day, 0, 99999999, units);
    EXPECT_EQ(s.texts[7], "0.00(0.00%)");
    EXPECT_EQ(s.texts[8], "0.00(0.00%)");
}

TEST(KLineAreaStatistics, DomesticIndexHidesAverageAndTurnover)
{
    struct Case { MarketType type; bool index; };
    // A low byte of zero does not decide it alone: 0x1100 counts as a domestic index while 0x1000
    // and 0x2100 do not, and 0x120E counts although its low byte is not zero.
    const Case cases[] = {{0x1100, true}, {0x120E, true}, {0x1101, false}, {0x1000, false}, {0x2100, false}};
    for (const Case& c : cases) {
        AreaStockUnits units;
        units.type = c.type;
        EXPECT_EQ(units.IsDomesticIndex(), c.index) << std::hex << c.type;
    }
}

TEST(KLineAreaStatistics, SumsPastTwoToThe31KeepTheirMagnitude)
{
    // Sixty bars of 4e9 shares (4e7 hands) at 10 yuan: both sums pass 2^31 and drop to
    // thousands.
    std::vector<BarRecord> bars;
    // Each bar adds 40000000 hands and 40000000 thousand yuan, so both sums reach 2400000000,
    // above the signed limit of 2147483647. The dates only have to rise and stay within the
    // window; adding i to 20240102 does not follow the calendar.
    for (int i = 0; i < 60; ++i)
        bars.push_back(Bar(20240102 + i, 10000, 10000, 10000, 10000, 40000000, 4000000000u));
    AreaStockUnits units = ShanghaiShare();
    units.circulatingLots = 100000000;
    const KLineAreaStatistics s = ComputeKLineAreaStatistics(bars.data(), 60, AreaDateMode::Day, 0, 99999999, units);
    ASSERT_TRUE(s.computed);
    EXPECT_TRUE(s.volume.thousands);
    EXPECT_TRUE(s.amount.thousands);
    // 2400000000 hands kept in thousands. The formatter must multiply by 1000 again, otherwise the
    // volume would read 240.00万 instead of 24.00亿.
    EXPECT_EQ(s.volume.value, 2400000);
    EXPECT_EQ(s.texts[4], "24.00亿");
    EXPECT_EQ(s.texts[5], "24.00千亿");
    // The same figures computed in doubles from the full sums in hands.
    const double v = 2.4e9;
    // The expected text is worked out apart from the code under test: 2.4e9 ÷ (1e8 × 100 × 0.0001)
    // = 2400, so 2400.00%. A thousands sum used without its scale would come out 1000 times too
    // small.
    char turnover[32];
    std::snprintf(turnover, sizeof turnover, "%.2f%%", v / (1e8 * 100 * 0.0001));
    EXPECT_EQ(s.texts[6], "10.00");
    EXPECT_EQ(s.texts[9], turnover);
}

TEST(KLineAreaStatistics, MinuteBarsByDayAndPickerClamps)
{
    // Minute bars hold a packed date and time, whereas the interval and the picker's dates are
    // plain yyyymmdd days. The code has to reduce each bar to its day before comparing, and the
    // prices 100 to 500 serve only to tell the bars apart.
    const std::vector<BarRecord> bars = {
        Bar(static_cast<int32_t>(MakeMinuteDate(2024, 1, 2, 9, 35)), 100, 100, 100, 100, 1, 1),
        Bar(static_cast<int32_t>(MakeMinuteDate(2024, 1, 2, 15, 0)), 200, 200, 200, 200, 1, 1),
        Bar(static_cast<int32_t>(MakeMinuteDate(2024, 1, 3, 9, 35)), 300, 300, 300, 300, 1, 1),
        Bar(static_cast<int32_t>(MakeMinuteDate(2024, 1, 3, 15, 0)), 400, 400, 400, 400, 1, 1),
        Bar(static_cast<int32_t>(MakeMinuteDate(2024, 1, 4, 9, 35)), 500, 500, 500, 500, 1, 1),
    };
    const KLineAreaStatistics s =
        ComputeKLineAreaStatistics(bars.data(), 5, AreaDateMode::Minute, 20240103, 20240103, ShanghaiShare());
    // The indexes are zero-based and both inclusive: bars 2 and 3 belong to 3 January, which gives
    // the count of 2.
    EXPECT_EQ(s.first, 2);
    EXPECT_EQ(s.last, 3);
    EXPECT_EQ(s.countText, "2个");
    // A start before the first bar's day moves up to that day; one later than the chosen end, as
    // in the next check, falls back to the end.
    EXPECT_EQ(ClampAreaStart(bars.data(), 5, AreaDateMode::Minute, 20240101, 20240103), 20240102);
    EXPECT_EQ(ClampAreaStart(bars.data(), 5, AreaDateMode::Minute, 20240105, 20240104), 20240104);
    EXPECT_EQ(ClampAreaStart(bars.data(), 5, AreaDateMode::Minute, 20240103, 20240104), 20240103);
    // The end is held in the same way: past the last bar it drops to that bar's day, and before
    // the chosen start it rises to the start.
    EXPECT_EQ(ClampAreaEnd(bars.data(), 5, AreaDateMode::Minute, 20240102, 20240110), 20240104);
    EXPECT_EQ(ClampAreaEnd(bars.data(), 5, AreaDateMode::Minute, 20240103, 20240102), 20240103);
    int start = 0, end = 0;
    ResolveAreaInterval(bars.data(), 5, AreaDateMode::Minute, &start, &end);
    EXPECT_EQ(start, 20240102);
    EXPECT_EQ(end, 20240104);
}

// Sessions are minutes since midnight: 570 is 09:30, 690 is 11:30, 780 is 13:00 and 900 is 15:00.
// The pair of -1 closes the list and is included in the count of 3 passed along.
const TradingSession kDomestic[] = {{570, 690}, {780, 900}, {-1, -1}};
const TradingSession kHongKong[] = {{570, 720}, {780, 960}, {-1, -1}};

TEST(TickAreaStatistics, OffsetsAndWindowMinutes)
{
    // Offsets 0 to 120 are the 121 minutes from 09:30 to 11:30 with both ends counted. Offset 121
    // still runs on to 691, and from 122 the afternoon applies: 780 + 122 - 121 = 781.
    const std::pair<int, int> domestic[] = {{0, 570}, {120, 690}, {121, 691}, {122, 781}, {241, 900}};
    for (const auto& [offset, minute] : domestic)
        EXPECT_EQ(TickOffsetToClockMinute(kDomestic, 3, offset), minute) << offset;
    // Hong Kong's morning runs to 12:00.
    EXPECT_EQ(TickOffsetToClockMinute(kHongKong, 3, 140), 710);
    // The longer morning uses up offsets 0 to 150, so 152 maps to 780 + 152 - 151 = 781, where the
    // domestic table already has 781 at offset 122.
    EXPECT_EQ(TickOffsetToClockMinute(kHongKong, 3, 152), 781);

    struct Window { int s, e, minutes; };
    // Both ends of a window count and the lunch break does not. From 600 to 840 that is 91 minutes
    // up to 690 plus 60 from 781 on, together 151.
    const Window windows[] = {
        {600, 840, 151},   // 10:00 to 14:00: e - s - 89
        {600, 900, 211},   // 10:00 to 15:00
        {800, 850, 51},    // wholly after 11:30: e - s + 1
        {700, 680, 0},     // from after 11:30 to before it
        {600, 650, 51},    // wholly before 11:30
        {690, 690, 1},
    };
    for (const Window& w : windows)
        EXPECT_EQ(WindowMinuteCount(kDomestic, 3, w.s, w.e), w.minutes) << w.s << "-" << w.e;
    EXPECT_EQ(WindowMinuteCount(kHongKong, 3, 600, 840), 181);   // its 60-minute break
}

// The minute is an offset into the trading day, not a clock time, and total is in shares. Price
// against bid sets the direction in these tests: equal counts as a buy, above as a sell.
TickRecord Tick(int minute, int price, uint32_t total, int bid)
{
    TickRecord tick{};
    tick.minute = static_cast<int16_t>(minute);
    tick.price = price;
    tick.total = total;
    tick.bid = bid;
    return tick;
}

// The window is left at its defaults, which the whole-day test reads as 09:30 to 15:00. The
// threshold is in hands, and an order of exactly 500 already counts as big.
TickAreaInput DomesticInput()
{
    TickAreaInput in;
    in.units = ShanghaiShare();
    // Copies the two real sessions and leaves the closing -1 pair out, since the vector knows its
    // own size.
    in.sessions.assign(kDomestic, kDomestic + 2);
    in.dayMinutes = 240;
    in.openHhmm = 930;
    in.closeHhmm = 1500;
    in.threshold = 500;
    in.month = 12;
    in.day = 29;
    return in;
}

const std::vector<TickRecord> kTicks = {
    Tick(0, 10000, 10000, 10000),     // 09:30, 100 hands, buy
    Tick(30, 10100, 60000, 10000),    // 10:00, 500 hands, sell: at the threshold, big
    Tick(31, 10200, 109900, 10200),   // 10:01, 499 hands, buy: one hand less, small
    Tick(122, 9900, 209900, 9900),    // 13:01, 1000 hands, buy
};

TEST(TickAreaStatistics, WholeDay)
{
    const TickAreaStatistics s = ComputeTickAreaStatistics(kTicks.data(), 4, DomesticInput());
    ASSERT_TRUE(s.computed);
    // The hands are 100, 500, 499 and 1000, in all 2099. The average weighs each price by its
    // volume: 21039.8 ÷ 2099 = 10.02. Text 8 is the volume per tick with the fraction cut, 2099 ÷
    // 4 = 524.
    const char* texts[18] = {"12/29 09:30", "12/29 15:00", "241个", "10.00", "10.20", "9.90", "9.90", "10.02",
                             "524", "-0.10(-1.00%)", "0.30(3.03%)", "1599", "500", "4", "2099", "1500[2个]",
                             "1000[1个]", "500[1个]"};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(s.texts[i], texts[i]) << i;
    // Shares are cut, not rounded: big buys 1000 ÷ 2099 give 47, small buys 599 give 28, big sells
    // 500 give 23 and small sells 0. The last slot takes what is left to 100, here 2.
    const int percents[5] = {47, 28, 23, 0, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.percents[i], percents[i]) << i;
    // The size must hold before the entries are indexed, so this check ends the test on failure.
    ASSERT_EQ(s.bigOrders.size(), 2u);
    EXPECT_STREQ(s.bigOrders[0].direction, "主卖");
    EXPECT_EQ(s.bigOrders[0].price, 10100);
    EXPECT_EQ(s.bigOrders[0].volume, 500);
    EXPECT_EQ(s.bigOrders[0].priceUnit, 1000);
    EXPECT_STREQ(s.bigOrders[0].date, "12/29");
    EXPECT_STREQ(s.bigOrders[0].time, " 10:00");
    EXPECT_STREQ(s.bigOrders[1].direction, "主买");
    EXPECT_STREQ(s.bigOrders[1].time, " 13:01");
}

TEST(TickAreaStatistics, WindowsThresholdsAndMarkets)
{
    TickAreaInput in = DomesticInput();
    // Window ends are hhmm numbers and both belong to the window, so 1000 to 1000 is the single
    // minute 10:00.
    in.windowStart = 1000;
    in.windowEnd = 1000;
    TickAreaStatistics s = ComputeTickAreaStatistics(kTicks.data(), 4, in);
    ASSERT_TRUE(s.computed);
    // The volume is the difference to the tick before, which lies outside the window.
    EXPECT_EQ(s.volume, 500);
    EXPECT_EQ(s.texts[0], "12/29 10:00");
    EXPECT_EQ(s.texts[2], "1个");
    EXPECT_EQ(s.sellBigCount, 1);

    // One hand above the order's volume, so the same 500 hands move from the big sells to the
    // small ones and the list of big orders empties.
    in.threshold = 501;
    s = ComputeTickAreaStatistics(kTicks.data(), 4, in);
    EXPECT_EQ(s.sellBigCount, 0);
    EXPECT_EQ(s.sellSmall, 500);
    EXPECT_TRUE(s.bigOrders.empty());

    // None of the ticks falls between 14:00 and 14:30; a window without ticks reports that nothing
    // was computed, just as missing input does.
    in.windowStart = 1400;
    in.windowEnd = 1430;
    EXPECT_FALSE(ComputeTickAreaStatistics(kTicks.data(), 4, in).computed);
    EXPECT_FALSE(ComputeTickAreaStatistics(nullptr, 0, DomesticInput()).computed);

    // Hong Kong: each tick carries its own volume and maps by the market's own sessions.
    in = DomesticInput();
    in.units.type = 0x2101;
    in.sessions.assign(kHongKong, kHongKong + 2);
    in.windowStart = 1150;
    in.windowEnd = 1200;
    // The offsets map to 10:00, 11:50 and 13:01, so only the middle tick lies in the window. Its
    // own 2000 shares make 20 hands; a difference to the tick before would make 10.
    const std::vector<TickRecord> hk = {Tick(30, 100, 1000, 0), Tick(140, 100, 2000, 0), Tick(152, 100, 3000, 0)};
    s = ComputeTickAreaStatistics(hk.data(), 3, in);
    ASSERT_TRUE(s.computed);
    EXPECT_EQ(s.count, 1);   // 11:50; the domestic mapping would put it at 13:09
    EXPECT_EQ(s.volume, 20);
}

TEST(TickAreaStatistics, FallingTotalsAndZeroVolume)
{
    // A running total that falls (a corrupt answer) adds no volume instead of a negative one.
    const std::vector<TickRecord> ticks = {Tick(0, 1000, 50000, 0), Tick(1, 1000, 100, 0)};
    const TickAreaStatistics s = ComputeTickAreaStatistics(ticks.data(), 2, DomesticInput());
    // The first tick brings 50000 ÷ 100 = 500 hands and the second, whose total drops to 100,
    // brings none. Those 500 reach the threshold, so they are a big order and the small sells stay
    // at 0.
    EXPECT_EQ(s.volume, 500);
    EXPECT_EQ(s.sellSmall, 0);
    // Ticks without volume: no pie shares and the first price as the average.
    const std::vector<TickRecord> still = {Tick(0, 1000, 0, 0), Tick(1, 1100, 0, 0)};
    const TickAreaStatistics z = ComputeTickAreaStatistics(still.data(), 2, DomesticInput());
    ASSERT_TRUE(z.computed);
    EXPECT_EQ(z.texts[7], "1.00");
    // The remainder slot must be 0 as well: with no volume it may not take the full 100.
    for (int p : z.percents)
        EXPECT_EQ(p, 0);
}

TEST(TickAreaStatistics, InputOfARegisteredStock)
{
    RegisterFixtureMarkets();
    const StockKey key = FixtureKey(0x1101, "600000");
    const TickAreaInput in = TickAreaInputOf(FindStock(&key, false));
    // The markets go before the checks, so a failed ASSERT cannot leave them registered for later
    // tests. It also means the input has to hold its own copies of the sessions and units.
    for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
        RemoveMarketInfo(word);
    EXPECT_EQ(in.units.type, 0x1101);
    EXPECT_EQ(in.units.priceUnit, 1000);
    EXPECT_EQ(in.units.volumeUnit, 100);
    ASSERT_EQ(in.sessions.size(), 2u);
    EXPECT_EQ(in.sessions[1].open, 780);
    EXPECT_EQ(in.dayMinutes, 240);
    EXPECT_EQ(in.openHhmm, 930);
    EXPECT_EQ(in.closeHhmm, 1500);
    // A null stock is accepted and yields an input without sessions.
    const TickAreaInput none = TickAreaInputOf(nullptr);
    EXPECT_TRUE(none.sessions.empty());
}

} // namespace
