// The minute volume, trend and overlay figures: their scales, repaint areas and pixels.
#include <gtest/gtest.h>
#include <cmath>
#include "MinuteTestKit.h"
#include "chartlib/objects/DrawTOverlayTrend.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "shared/market/StockEntry.h"

namespace {

// Four colours that differ clearly in all their channels taken together, so a pixel count on the
// canvas can tell which item painted it.
constexpr COLORREF kUp = RGB(250, 10, 10);
constexpr COLORREF kDown = RGB(10, 250, 10);
constexpr COLORREF kPrice = RGB(240, 240, 20);
constexpr COLORREF kAverage = RGB(20, 200, 240);

// Shared setup for the figure tests. The figures are built inside the test bodies and keep a
// pointer to host and in places to pane, so they have to die first. They do, because locals of a
// test body are destroyed before the fixture's members.
class MinuteTrendTest : public ::testing::Test {
protected:
    // Writes into the process-wide colour items and puts the old values back on destruction, so
    // later tests see the colours they had before.
    FixedColours colours{{{34, kUp}, {33, kDown}, {30, kPrice}, {32, kAverage}, {25, RGB(0, 200, 200)}}};
    PlainHost host;
    TrendPane pane;
    Canvas canvas{400, 240};

    // The fraction saved by a scale mode switch outlives a single test. Without this reset the
    // result of one test would depend on which ran before it.
    void SetUp() override { ResetSavedTrendFraction(); }

    // Stores the address of the caller's vector data and its size, not a copy. The vector and the
    // arrays behind it must outlive the series, and after a push_back the series has to be built
    // anew, since both address and count may have changed.
    MinuteSeries Series(int count, int first, int reference, int high, int low, std::vector<void*>& entries)
    {
        MinuteSeries s;
        s.count = count;
        s.first = first;
        s.reference = reference;
        s.high = high;
        s.low = low;
        s.entryCount = static_cast<int>(entries.size());
        s.entries = entries.data();
        return s;
    }
    // A trend of bars slots and rows rows over (0, 0, 400, 200).
    std::unique_ptr<CDrawTStockTrend> Trend(int bars, int rows, int decimals = 0, int top = 0)
    {
        // The height is 200 pixels whatever top is, so 4 rows are 50 pixels each and the reference
        // price lies 100 pixels below the top edge. A top above 0 leaves room for a title strip
        // over the figure.
        auto t = std::make_unique<CDrawTStockTrend>(RECT{0, top, 400, top + 200}, &host, 0);
        t->priceDivisor = 1000;
        t->priceDecimals = decimals;
        t->SetBarCount(bars);
        t->SetRows(rows, 1);
        return t;
    }
};

TEST_F(MinuteTrendTest, VolumeScaleKeepsZeroForZeroVolumesAndRepaintsOnlyThePlot)
{
    CDrawTVolume volume(RECT{0, 0, 400, 200}, &host, 0);
    volume.SetBarCount(5);
    volume.SetRows(2, 1);
    EXPECT_EQ(volume.GetName(), "[分时成交量]");
    // Passes as soon as one of the two mask bits is set; it does not demand both.
    EXPECT_NE(volume.GetPainter()->GetFlags() & 0x24000, 0u);
    EXPECT_EQ(volume.GetPainter()->m_axisTextItem, 25);
    std::vector<int32_t> zeros(5, 0);
    std::vector<void*> entries{zeros.data()};
    // With nothing but zeros the maximum stays 0, as it was before the call. The axis texts
    // therefore do not change and a repaint of the plot is enough.
    volume.SetVolumeSeries(Series(5, 0, 0, 0, 0, entries), &host);
    EXPECT_EQ(volume.scaleMax, 0.0);
    ASSERT_EQ(host.redraws.size(), 1u);
    EXPECT_EQ(host.redraws.back(), CRect(volume.GetPainter()->GetPlotRect()));

    std::vector<int32_t> some{5, 9, kMinuteInvalid, 7, 0};
    entries = {some.data()};
    // The maximum of 5, 9, 7 and 0 is 9, and two rows make the step 9 / 2 = 4.5. Taking the
    // invalid marker as a volume would blow up the scale.
    volume.SetVolumeSeries(Series(5, 0, 0, 0, 0, entries), &host);
    EXPECT_EQ(volume.scaleMax, 9.0) << "the invalid value is skipped";
    EXPECT_EQ(volume.valueStep, 4.5);
    EXPECT_EQ(host.redraws.back(), volume.bounds) << "a new maximum repaints the axis texts too";
    // A pushed minute seeds the maximum with the old one.
    some[4] = 3;
    // The array was changed in place, so entries still points at it. Slot 4 now holds 3, which is
    // below 9: the maximum stands and the repaint shrinks to the plot again.
    volume.SetVolumeSeries(Series(5, 4, 0, 0, 0, entries), &host);
    EXPECT_EQ(volume.scaleMax, 9.0);
    EXPECT_EQ(host.redraws.back(), CRect(volume.GetPainter()->GetPlotRect()));

    const size_t before = host.redraws.size();
    // A count of 0 drops the volume pointer although entries still holds an array, so a later draw
    // cannot use old data.
    volume.SetVolumeSeries(Series(0, 0, 0, 0, 0, entries), &host);
    EXPECT_EQ(host.redraws.size(), before) << "an empty series repaints nothing";
    EXPECT_EQ(volume.volumes, nullptr);
}

TEST_F(MinuteTrendTest, VolumeTitleNamesTicksForForeignExchangeOnly)
{
    // The title depends on the market type of the stock that the owner pane holds, which is why
    // the figure gets an owner here. The trailing spaces belong to the expected text.
    CDrawTVolume volume(RECT{0, 0, 400, 200}, &host, 0);
    volume.owner = &pane;
    StockEntry entry;
    for (MarketType market : {MarketType(0x8100), MarketType(0x1100), MarketType(0x4200)}) {
        entry.key.type = market;
        pane.SetStockRecord(&entry);
        EXPECT_EQ(volume.TitleText(), market == 0x8100 ? "跳动量   " : "成交量   ") << std::hex << market;
    }
}

TEST_F(MinuteTrendTest, VolumeSticksTakeTheColourOfThePriceDirection)
{
    CDrawTVolume volume(RECT{0, 0, 400, 200}, &host, 0);
    volume.SetBarCount(4);
    volume.SetRows(2, 1);
    std::vector<int32_t> volumes{100, 200, 300, 400};
    // A stick is coloured by comparing its price with the one before: 10 to 10 is unchanged and
    // counts as up, 10 to 9 is down, 9 to 12 is up. The first stick has no predecessor and comes
    // out as up.
    std::vector<unsigned char> prices = PricePoints({10, 10, 9, 12});
    std::vector<void*> entries{volumes.data(), prices.data()};
    volume.SetVolumeSeries(Series(4, 0, 0, 0, 0, entries), &host);
    volume.Draw(&canvas.cdc, CRect());
    const COLORREF expected[] = {kUp, kUp, kDown, kUp};
    for (int k = 0; k < 4; ++k) {
        // Looks at a strip one pixel wide at the slot's x, as the right edge of a RECT is
        // exclusive. Neighbouring sticks cannot leak into the count.
        const int x = static_cast<int>(volume.barSlots[k].x);
        EXPECT_GT(canvas.Count(expected[k], RECT{x, 0, x + 1, 200}), 0) << k;
        EXPECT_EQ(canvas.Count(expected[k] == kUp ? kDown : kUp, RECT{x, 0, x + 1, 200}), 0) << k;
        EXPECT_EQ(canvas.Bottom(x, expected[k]), 199) << "from the bottom";
    }
    // Volume 400 equals the scale maximum, so its stick spans the full height; one row of rounding
    // is allowed.
    const int tallest = canvas.Top(static_cast<int>(volume.barSlots[3].x), kUp);
    EXPECT_LE(tallest, 1) << "the largest volume reaches the top";

    // With three entries the price points are not taken: every stick is an up stick.
    canvas.Clear();
    // The series is built again after the push_back because entryCount decides how the entries are
    // read. The canvas was cleared first, or the down stick of the earlier draw would still be
    // counted.
    entries.push_back(nullptr);
    volume.SetVolumeSeries(Series(4, 0, 0, 0, 0, entries), &host);
    EXPECT_EQ(volume.pricePoints, nullptr);
    volume.Draw(&canvas.cdc, CRect());
    EXPECT_EQ(canvas.Count(kDown), 0);
}

TEST_F(MinuteTrendTest, FlatDayStillShowsOneStepOfTheLastDigitPerRow)
{
    auto trend = Trend(5, 4, 2);
    ASSERT_EQ(trend->rowCount, 4);
    std::vector<unsigned char> prices = PricePoints({10000, 10000, 10000});
    std::vector<void*> entries{prices.data()};
    // Three points on five slots: a day that has not reached its end is a normal input. All prices
    // equal the reference and high and low are 0, so no distance is left to scale by and the
    // smallest step has to supply the range.
    trend->SetTrendSeries(Series(3, 0, 10000, 0, 0, entries), &pane.fraction, &host);
    EXPECT_EQ(trend->halfRange, 20) << "divisor 1000, 2 decimals: 10 units per row, two rows a half";
    EXPECT_EQ(trend->valueStep, 10.0);
    EXPECT_EQ(trend->GetName(), "[分时走势]");
    // The tick style changes the figure's name; the series set before stays in place.
    trend->AddStyle(kTrendTickStyle);
    EXPECT_EQ(trend->GetName(), "[TICK图]");
}

TEST_F(MinuteTrendTest, HalfRangeCasesAndTheResetByHighEqualsLow)
{
    // The figure starts at y = 30, so a repaint whose top is 0 reaches above its bounds into the
    // title strip.
    auto trend = Trend(5, 4, 0, 30);
    std::vector<unsigned char> prices = PricePoints({10000, 10500, 9900});
    std::vector<void*> entries{prices.data()};
    // The distances from the reference are 10600 - 10000 = 600 and 10000 - 9800 = 200, and the
    // larger one wins. The points alone would give 500.
    trend->SetTrendSeries(Series(3, 0, 10000, 10600, 9800, entries), nullptr, &host);
    EXPECT_EQ(trend->halfRange, 600) << "high and low given: the larger of their distances";
    EXPECT_EQ(host.redraws.back().top, 0) << "a new reference repaints the title strip too";

    prices = PricePoints({10000, 10030, 10000});
    entries[0] = prices.data();
    // The new points reach 30 from the reference, less than the 600 already held, so the old
    // half-range stays and the curve does not jump to another scale.
    trend->SetTrendSeries(Series(3, 0, 10000, 0, 10000, entries), nullptr, &host);
    EXPECT_EQ(trend->halfRange, 600) << "one of high and low 0: the half-range only grows";
    EXPECT_EQ(host.redraws.back(), CRect(trend->GetPainter()->GetPlotRect())) << "same reference: the plot";

    // This combination discards the 600 held so far. The half-range becomes 10030 - 10000 = 30,
    // and two rows per half give a step of 15.
    trend->SetTrendSeries(Series(3, 0, 10000, 10000, 10000, entries), nullptr, &host);
    EXPECT_EQ(trend->halfRange, 30) << "high = low = reference resets to the new points";
    EXPECT_EQ(trend->valueStep, 15.0);

    // A fourth entry counts the averages in.
    std::vector<int32_t> averages{10000, 10080, 10010};
    std::vector<void*> four{prices.data(), averages.data(), nullptr, averages.data()};
    // The average 10080 lies 80 from the reference and beats the 30 of the prices. In the calls
    // before, with one entry, there were no averages to count.
    trend->SetTrendSeries(Series(3, 0, 10000, 10000, 10000, four), nullptr, &host);
    EXPECT_EQ(trend->halfRange, 80);

    // Extra lines: the high and low distance and the lines' highs over the reference.
    std::vector<int32_t> line{10000, 10200, kMinuteInvalid};
    ExtraLine extra{line.data(), 0, nullptr};
    ExtraLineMap lines{{1, &extra}};
    // The third entry is not an array of values but a pointer to the map of extra lines, so
    // position in the list decides the type. The highest valid point, 10200, lies 200 over the
    // reference; the invalid one is passed over.
    std::vector<void*> three{prices.data(), nullptr, &lines};
    trend->SetTrendSeries(Series(3, 0, 10000, 0, 0, three), nullptr, &host);
    EXPECT_EQ(trend->halfRange, 200);

    // An empty series clears the half-range, the price pointer and the pane's fraction together,
    // so no part of the old scale stays behind.
    trend->SetTrendSeries(Series(0, 0, 10000, 0, 0, three), &pane.fraction, &host);
    EXPECT_EQ(trend->halfRange, 0);
    EXPECT_EQ(trend->prices, nullptr);
    EXPECT_EQ(pane.fraction, 0.0);
}

// An extra line that ends on a valid point: its last point counts like the others.
TEST_F(MinuteTrendTest, AnOverlaidLinesLastPointWidensTheScale)
{
    auto trend = Trend(5, 4, 0, 30);
    std::vector<unsigned char> prices = PricePoints({10000, 10030, 10000});
    std::vector<int32_t> line{10000, 10100, 10300};
    ExtraLine extra{line.data(), 0, nullptr};
    ExtraLineMap lines{{1, &extra}};
    std::vector<void*> entries{prices.data(), nullptr, &lines};
    // The largest value is in the last slot on purpose: a loop that stopped one point early would
    // find 10100 and give 100 instead of 300.
    trend->SetTrendSeries(Series(3, 0, 10000, 0, 0, entries), nullptr, &host);
    EXPECT_EQ(trend->halfRange, 300);
}

TEST_F(MinuteTrendTest, TenPercentModeDrawsThePreviousCloseAtTheMiddle)
{
    auto trend = Trend(3, 4);
    trend->owner = &pane;
    pane.mode = kTrendScaleTenPercent;
    // In this mode the scale follows from the fraction and not from the points: 10000 x 0.1 = 1000
    // on either side, which gives 11000 and 9000.
    pane.fraction = 0.1;
    std::vector<unsigned char> prices = PricePoints({11000, 9000, 10000});
    std::vector<void*> entries{prices.data()};
    trend->SetTrendSeries(Series(3, 0, 10000, 10000, 10000, entries), &pane.fraction, &host);
    EXPECT_EQ(pane.fraction, 0.1);
    const SymmetricScale scale = trend->GetSymmetricScale();
    EXPECT_EQ(scale.top, 11000);
    EXPECT_EQ(scale.bottom, 9000);
    // The plot is 200 pixels high, so +10 % falls on row 0, the close on row 100 and -10 % on row
    // 200. The canvas is 240 high, which keeps row 200 readable.
    trend->Draw(&canvas.cdc, CRect());
    EXPECT_EQ(canvas.At(static_cast<int>(trend->barSlots[0].x), 0), kPrice) << "+10 % at the top";
    EXPECT_EQ(canvas.At(static_cast<int>(trend->barSlots[1].x), 200), kPrice) << "-10 % at the bottom";
    EXPECT_EQ(canvas.At(static_cast<int>(trend->barSlots[2].x), 100), kPrice) << "the close in the middle";
}

TEST_F(MinuteTrendTest, PercentModeFractionOnlyGrows)
{
    auto trend = Trend(5, 4);
    trend->owner = &pane;
    pane.mode = kTrendScalePercent;
    std::vector<unsigned char> prices = PricePoints({10000, 10500, 10000});
    std::vector<void*> entries{prices.data()};
    // The fraction is half-range over reference: 500 / 10000 = 0.05.
    trend->SetTrendSeries(Series(3, 0, 10000, 10000, 10000, entries), &pane.fraction, &host);
    EXPECT_DOUBLE_EQ(pane.fraction, 0.05);
    prices = PricePoints({10000, 10100, 10000});
    entries[0] = prices.data();
    // High = low = reference resets the half-range to 100, which would be a fraction of 0.01. The
    // fraction in the pane is larger and is kept, so the two values part here.
    trend->SetTrendSeries(Series(3, 0, 10000, 10000, 10000, entries), &pane.fraction, &host);
    EXPECT_EQ(trend->halfRange, 100);
    EXPECT_DOUBLE_EQ(pane.fraction, 0.05) << "the smaller day keeps the fraction";

    pane.mode = kTrendScaleAuto;
    // The same field of the pane has another meaning in automatic mode: it takes the step in price
    // units, here 100 / 2 = 50.
    trend->SetTrendSeries(Series(3, 0, 10000, 10000, 10000, entries), &pane.fraction, &host);
    EXPECT_DOUBLE_EQ(pane.fraction, trend->valueStep) << "automatic: the fraction is the step";
}

// Written without the fixture, so nothing resets the saved fraction beforehand; the test does it
// before every row and again before the sequence.
TEST(TrendScaleModes, NewModeTwoTogglesAndRestoresTheSavedFraction)
{
    // The first three fields go into the switch; mode2 and fraction2 are what mode and fraction
    // must hold afterwards.
    struct Case {
        uint8_t mode;
        double fraction;
        int newMode;
        uint8_t mode2;
        double fraction2;
    };
    // Each row starts without a saved fraction.
    const Case cases[] = {
        {kTrendScalePercent, 0.05, 2, kTrendScaleTenPercent, 0.1},
        {kTrendScaleAuto, 0.3, 2, kTrendScaleTenPercent, 0.1},
        {kTrendScaleTenPercent, 0.1, 1, kTrendScaleAuto, 0.0},
        {kTrendScaleAuto, 0.3, 1, kTrendScalePercent, 0.0},
    };
    for (const Case& c : cases) {
        ResetSavedTrendFraction();
        uint8_t mode = c.mode;
        double fraction = c.fraction;
        SwitchTrendScaleMode(&fraction, &mode, c.newMode);
        EXPECT_EQ(mode, c.mode2) << int(c.mode) << " " << c.newMode;
        EXPECT_EQ(fraction, c.fraction2) << int(c.mode) << " " << c.newMode;
    }
    ResetSavedTrendFraction();
    uint8_t mode = kTrendScalePercent;
    double fraction = 0.042;
    SwitchTrendScaleMode(&fraction, &mode, 2);
    // The first switch to 2 puts 0.042 aside and sets ten percent; the second, now in ten percent
    // mode, brings back percentage mode and the 0.042.
    SwitchTrendScaleMode(&fraction, &mode, 2);
    EXPECT_EQ(mode, kTrendScalePercent);
    EXPECT_EQ(fraction, 0.042) << "the percentage mode comes back with its fraction";
    SwitchTrendScaleMode(&fraction, &mode, 2);
    SwitchTrendScaleMode(&fraction, &mode, 1);
    EXPECT_EQ(mode, kTrendScaleAuto) << "adding an overlay leaves ten percent for automatic";
    // Without a fraction to write to, the mode is left alone too. From automatic a switch to 2
    // would otherwise have ended in ten percent, so an unchanged mode shows that the call did
    // nothing.
    SwitchTrendScaleMode(nullptr, &mode, 2);
    EXPECT_EQ(mode, kTrendScaleAuto);
}

TEST_F(MinuteTrendTest, DrawnPointKeepsItsMinuteAndPriceAfterARescale)
{
    auto trend = Trend(5, 4);
    trend->owner = &pane;
    std::vector<unsigned char> prices = PricePoints({10000, 10500, 10000, 10000, 10000});
    std::vector<void*> entries{prices.data()};
    // The half-range is 500, so 200 pixels cover 9500 to 10500 at 5 units a pixel. Row 50 is then
    // 10500 - 50 x 5 = 10250.
    trend->SetTrendSeries(Series(5, 0, 10000, 10000, 10000, entries), &pane.fraction, &host);
    // Three pixels off the slot's own x, to show that a point need not hit it exactly to find its
    // bar.
    const int x = static_cast<int>(trend->barSlots[2].x) + 3;
    const ChartAnchor anchor = trend->PointToData(x, 50);
    EXPECT_DOUBLE_EQ(anchor.value, 10250.0);

    prices = PricePoints({10000, 10500, 10000, 10000, 11000});
    entries[0] = prices.data();
    // Price 11000 in the last slot widens the half-range to 1000, or 10 units a pixel. The same
    // 10250 now falls on (11000 - 10250) / 10 = 75.
    trend->SetTrendSeries(Series(5, 4, 10000, 0, 0, entries), &pane.fraction, &host);
    ASSERT_EQ(trend->halfRange, 1000);
    const POINT moved = trend->DataToPoint(anchor.bar, anchor.value);
    EXPECT_EQ(moved.y, 75) << "the price sits lower on the wider scale";
    const ChartAnchor again = trend->PointToData(moved.x, moved.y);
    EXPECT_EQ(again.bar, anchor.bar);
    // One pixel is worth 10 units on the new scale, so the way through whole pixels may lose up to
    // that much.
    EXPECT_NEAR(again.value, anchor.value, 10.0);
}

TEST_F(MinuteTrendTest, NoWholeHalfOfRowsDrawsNothing)
{
    // Two ways to get no rows: an odd count of 1 that is rounded down to 0, and a figure 10 pixels
    // high whose rows are not set at all. Step and scale must then be 0, as there is no half row
    // count to divide by.
    for (int rows : {1, 0}) {
        auto trend = rows == 1 ? Trend(5, 1) : std::make_unique<CDrawTStockTrend>(RECT{0, 0, 400, 10}, &host, 0);
        EXPECT_EQ(trend->rowCount, 0) << "an odd row count becomes even";
        std::vector<unsigned char> prices = PricePoints({10000, 10500, 9000});
        std::vector<void*> entries{prices.data()};
        trend->owner = &pane;
        pane.mode = kTrendScalePercent;
        trend->SetTrendSeries(Series(3, 0, 10000, 0, 0, entries), &pane.fraction, &host);
        EXPECT_EQ(trend->valueStep, 0.0);
        EXPECT_EQ(trend->GetSymmetricScale().step, 0.0);
        canvas.Clear();
        trend->Draw(&canvas.cdc, CRect());
        EXPECT_EQ(canvas.NonBlack(), 0);
        pane.mode = kTrendScaleAuto;
    }
}

TEST_F(MinuteTrendTest, TrendMoveTakesTheOverlaysAlong)
{
    auto trend = Trend(5, 4);
    CDrawTOverlayTrend overlay(RECT{0, 0, 400, 200}, &host, 0);
    trend->owner = &pane;
    overlay.owner = &pane;
    // The list holds the trend itself besides the overlay. Its move has to end all the same;
    // passing the call on to itself would not.
    pane.overlays = {&overlay, trend.get()};
    trend->MoveTo(RECT{10, 20, 300, 180});
    EXPECT_EQ(overlay.bounds, CRect(10, 20, 300, 180));
    overlay.MoveTo(RECT{0, 0, 50, 50});
    EXPECT_EQ(trend->bounds, CRect(10, 20, 300, 180)) << "an overlay moves alone";
}

TEST_F(MinuteTrendTest, ScaleParametersGoBothWays)
{
    auto trend = Trend(5, 4);
    ScaleSettings settings;
    EXPECT_EQ(trend->GetSetParams(nullptr, 0), 0);
    trend->halfRange = 300;
    trend->reference = 5000;
    trend->valueStep = 150;
    // Mode 0 copies the figure's values out, mode 1 takes them in. Null settings return 0.
    ASSERT_EQ(trend->GetSetParams(&settings, 0), 1);
    EXPECT_EQ(settings.range, 300);
    EXPECT_EQ(settings.level, 5000);
    // A fresh ScaleSettings has its fields marked invalid, so setting range alone changes the
    // half-range and leaves the reference at 5000.
    ScaleSettings apply;
    apply.range = 900;
    trend->GetSetParams(&apply, 1);
    EXPECT_EQ(trend->halfRange, 900);
    EXPECT_EQ(trend->reference, 5000) << "invalid fields stay";
}

TEST_F(MinuteTrendTest, IntervalRecordOfATrend)
{
    auto trend = Trend(5, 4);
    std::vector<unsigned char> prices = PricePoints({10000, 10500, 9800, 10100, 10050});
    std::vector<void*> entries{prices.data()};
    trend->SetTrendSeries(Series(5, 0, 10000, 0, 0, entries), nullptr, &host);
    TrendRangeRecord record;
    // Both ends belong to the interval: minutes 1 to 3 are 10500, 9800 and 10100. Open and close
    // are the first and last of them, and previous is the price before the interval, 10000.
    record.from = 1;
    record.to = 3;
    ASSERT_EQ(trend->GetRangeRecord(&record), 1);
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(record.previous, 10000);
    EXPECT_EQ(record.open, 10500);
    EXPECT_EQ(record.close, 10100);
    EXPECT_EQ(record.high, 10500);
    EXPECT_EQ(record.low, 9800);
    record.from = 3;
    record.to = 2;
    EXPECT_EQ(trend->GetRangeRecord(&record), 0);
    EXPECT_EQ(trend->GetRangeRecord(nullptr), 0);
}

// The selected number is shared by all overlays rather than kept in each one. Setting it to -1
// afterwards keeps a selection from reaching the next test.
class OverlayTest : public MinuteTrendTest {
protected:
    void TearDown() override { CDrawTOverlayTrend::Select(-1); }
};

TEST_F(OverlayTest, SelectionHighlightsOnlyTheSelectedNumber)
{
    CDrawTOverlayTrend first(RECT{0, 0, 400, 200}, &host, 0);
    CDrawTOverlayTrend second(RECT{0, 0, 400, 200}, &host, 0);
    first.overlayNumber = 1;
    second.overlayNumber = 2;
    // An overlay reports the class of the trend, so a check by runtime class does not tell the two
    // apart.
    EXPECT_EQ(first.GetRuntimeClass(), RUNTIME_CLASS(CDrawTStockTrend));
    EXPECT_FALSE(first.IsSelected());
    CDrawTOverlayTrend::Select(1);
    EXPECT_TRUE(first.IsSelected());
    EXPECT_FALSE(second.IsSelected());
    CDrawTOverlayTrend::Select(-1);
    EXPECT_FALSE(first.IsSelected());
    EXPECT_FALSE(second.IsSelected());
    EXPECT_EQ(first.OnLButtonDown(0, 100, 100, 0), 0);
}

TEST_F(OverlayTest, TitleHitIsTheItemOverTheTopTwentyPixels)
{
    CDrawTOverlayTrend overlay(RECT{0, 30, 400, 230}, &host, 0);
    overlay.overlayNumber = 3;
    // Low word 50 and high word 60 describe where the title item lies; x = 60 is on it and x = 200
    // is not. Vertically the hit zone is y = 30 to 49, counted from the figure's top.
    const uint32_t extent = 50 | (60u << 16);
    EXPECT_EQ(overlay.HitTitle(extent, POINT{200, 35}), 0) << "right of the item";
    EXPECT_EQ(overlay.HitTitle(extent, POINT{60, 50}), 0) << "20 pixels below the top";
    // Neither miss may touch the selection; the hit below is what sets it to the overlay's number.
    EXPECT_EQ(CDrawTOverlayTrend::SelectedNumber(), -1);
    EXPECT_EQ(overlay.HitTitle(extent, POINT{60, 49}), 1);
    EXPECT_EQ(CDrawTOverlayTrend::SelectedNumber(), 3);
}

TEST_F(OverlayTest, HighlightedLineIsWiderAndBuffersReleaseTwice)
{
    CDrawTOverlayTrend overlay(RECT{0, 0, 400, 200}, &host, 0);
    overlay.SetBarCount(5);
    overlay.SetRows(4, 1);
    ColorItem colour;
    colour.color = RGB(1, 2, 250);
    overlay.lineColour = &colour;
    overlay.overlayNumber = 4;
    std::vector<unsigned char> prices = PricePoints({10000, 10300, 9700, 10100, 10000});
    std::vector<void*> entries{prices.data()};
    overlay.SetTrendSeries(Series(5, 0, 10000, 0, 0, entries), nullptr, &host);
    overlay.Draw(&canvas.cdc, CRect());
    // The colour is the overlay's own, so the count is the line itself. More than one and a half
    // times as many pixels after selection means a thicker pen on the same curve.
    const int plain = canvas.Count(colour.color);
    EXPECT_GT(plain, 300);
    canvas.Clear();
    CDrawTOverlayTrend::Select(4);
    overlay.Draw(&canvas.cdc, CRect());
    EXPECT_GT(canvas.Count(colour.color), plain * 3 / 2);

    // The last valid index for 241 points is 240, and each of the three buffers is written there.
    ASSERT_TRUE(overlay.AllocateBuffers(241));
    ASSERT_NE(overlay.overlayPrices, nullptr);
    SetPointPrice(overlay.overlayPrices, 240, 5);
    overlay.overlayVolumes[240] = 1;
    overlay.overlayAverages[240] = 2;
    overlay.ReleaseBuffers();
    EXPECT_EQ(overlay.overlayPrices, nullptr);
    EXPECT_EQ(overlay.overlayVolumes, nullptr);
    // Releasing sets the pointers to null, which makes a second release harmless.
    overlay.ReleaseBuffers();
    EXPECT_TRUE(overlay.AllocateBuffers(10));
    // A count of 0 returns false, and the buffers of the call before are gone afterwards rather
    // than kept.
    EXPECT_FALSE(overlay.AllocateBuffers(0));
    EXPECT_EQ(overlay.overlayAverages, nullptr);
}

}  // namespace
