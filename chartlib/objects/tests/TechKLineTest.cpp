// The K-line figure: zoom tables and body rule, layout of slots and rows with its automatic
// scrolls, point and anchor conversions, bar deliveries, date search, extra bars and the
// formula updates, over a test data set and series.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "FigureFakes.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMessages.h"

namespace {

// Plot of the fixture: 1280 x 720 less margins 0, 14, 60, 20.
constexpr int kPlotLeft = 0, kPlotTop = 14, kPlotRight = 1220, kPlotBottom = 700;

}  // namespace

// The body is the unit less a quarter in whole pixels, and one less again if that is even. Level 6
// gives 6 - 1 = 5 and level 4 gives 4 - 1 = 3, both odd already. An odd body has a middle pixel
// for the wick.
TEST(TechKLineZoom, TablesAndBodyRule)
{
    {
        // Analysis mode reads its own widths: level 11 is 123 pixels here, while the ordinary
        // level 12 further down is 40.
        KLineFixture f(2500, 11, true);
        EXPECT_TRUE(f.figure->IsInAnalysisMode());
        EXPECT_FLOAT_EQ(f.figure->unitWidth, 123.0f);
    }
    KLineFixture f(2500, 6);
    EXPECT_FLOAT_EQ(f.figure->unitWidth, 6.0f);
    EXPECT_FLOAT_EQ(f.figure->bodyWidth, 5.0f);
    {
        KLineFixture four(2500, 4);
        EXPECT_FLOAT_EQ(four.figure->unitWidth, 4.0f);
        EXPECT_FLOAT_EQ(four.figure->bodyWidth, 3.0f);
    }
    // 40 - 40/4 = 30 is even: drawn one narrower.
    f.figure->SetZoom(12, &f.host, nullptr, -1);
    EXPECT_FLOAT_EQ(f.figure->unitWidth, 40.0f);
    EXPECT_FLOAT_EQ(f.figure->bodyWidth, 29.0f);
    // Out-of-range levels are clamped; a negative one without a copy source does nothing.
    f.figure->SetZoom(99, &f.host, nullptr, -1);
    EXPECT_FLOAT_EQ(f.figure->unitWidth, 80.0f);
    // The return value 0 tells the caller that no zoom took place, so the width must still be the
    // 80 of the call before.
    EXPECT_EQ(f.figure->SetZoom(-1, &f.host, nullptr, -1), 0);
    EXPECT_FLOAT_EQ(f.figure->unitWidth, 80.0f);
}

TEST(TechKLineZoom, FitAllLevel)
{
    {
        // With no bars there is nothing to divide the plot by, so the fit-all level falls back to
        // a unit of 2 and a body of 1.
        KLineFixture empty(0, 0);
        EXPECT_FLOAT_EQ(empty.figure->unitWidth, 2.0f);
        EXPECT_FLOAT_EQ(empty.figure->bodyWidth, 1.0f);
    }
    KLineFixture f(2500, 6);
    f.Deliver();
    f.figure->SetZoom(0, &f.host, nullptr, -1);
    // Fit-all does not use the quarter rule. The unit is 1218 / 2500 = 0.4872 pixels, a fraction,
    // and the body is that less one, so it is below zero here and means no drawable width.
    EXPECT_FLOAT_EQ(f.figure->bodyWidth, f.figure->unitWidth - 1);
    EXPECT_FLOAT_EQ(f.figure->unitWidth, (kPlotRight - kPlotLeft - 2) / 2500.0f);
}

TEST(TechKLineZoom, CheckZoomFitsComparesBarsWithTheVisibleCount)
{
    // At level 6 the plot holds 1218 / 6 = 203 slots. 2500 bars overfill that, 50 bars do not, and
    // the two fixtures stand on either side of the limit.
    KLineFixture many(2500, 6);
    many.Deliver();
    EXPECT_EQ(many.figure->CheckZoomFits(0), 1);
    EXPECT_EQ(many.figure->CheckZoomFits(6), 1);
    KLineFixture few(50, 6);
    few.Deliver();
    // 50 bars are refused for fit-all but accepted for level 3, so the answer depends on the level
    // asked about as well as on the data held.
    EXPECT_EQ(few.figure->CheckZoomFits(0), 0);
    EXPECT_EQ(few.figure->CheckZoomFits(-5), 0);  // clamped to the fit-all level
    EXPECT_EQ(few.figure->CheckZoomFits(3), 1);
}

TEST(TechKLineLayout, SlotsRowsAndFirstScroll)
{
    KLineFixture f(2500, 6);
    f.Deliver();
    CDrawTechKLine& k = *f.figure;
    EXPECT_EQ(k.plotRect, CRect(kPlotLeft, kPlotTop, kPlotRight, kPlotBottom));
    // Two pixels of the plot width are kept free: (1220 - 0 - 2) / 6 = 203 slots. There is one
    // slot entry more than bars shown, which closes the row at the right edge.
    EXPECT_EQ(k.visibleCount, (kPlotRight - kPlotLeft - 2) / 6);
    ASSERT_EQ(k.barSlots.size(), static_cast<size_t>(k.visibleCount) + 1);
    // The integer division is meant: 5 / 2 is 2, so the first slot is centred on x = 4, a whole
    // pixel, and not on 4.5.
    EXPECT_FLOAT_EQ(k.barSlots[0].x, 5 / 2 + kPlotLeft + 2);
    EXPECT_FLOAT_EQ(k.barSlots[1].x - k.barSlots[0].x, 6.0f);
    EXPECT_EQ(k.barSlots[5].index, 5);
    // The closing entry is set to the plot edge and does not follow the spacing. Counting on by 6
    // would put it at 4 + 203 * 6 = 1222, two pixels outside.
    EXPECT_FLOAT_EQ(k.barSlots.back().x, kPlotRight);
    // Rows of the bar series' own height 54, bottom first, the last the plot top.
    EXPECT_EQ(k.rowCount, (kPlotBottom - kPlotTop) / 54);
    ASSERT_EQ(k.rowPositions.size(), static_cast<size_t>(k.rowCount) + 1);
    EXPECT_EQ(k.rowPositions[0], kPlotBottom);
    // 686 / 54 gives 12 rows, which then share the full height: 686 / 12 = 57.17, rounded to 57,
    // so the second line is at y = 643.
    EXPECT_EQ(k.rowPositions[1], kPlotBottom - static_cast<int>(std::lround(686.0 / k.rowCount)));
    EXPECT_EQ(k.rowPositions.back(), kPlotTop);
    // The first delivery scrolls to the last bar.
    EXPECT_EQ(k.firstVisible, 2500 - k.visibleCount);
    // The painter's axis strip is on the left by default.
    EXPECT_EQ(k.GetPainter()->GetFlags() & kPainterAxisMask, kPainterAxisLeft);
}

TEST(TechKLineLayout, AutomaticScrolls)
{
    KLineFixture f(2500, 6);
    f.Deliver();
    CDrawTechKLine& k = *f.figure;
    const int visible = k.visibleCount;
    // The cursor behind the last slot.
    k.ScrollTo(&f.host, 1000);
    // cursorIndex is written directly, so nothing scrolls until Layout runs. Bar 2400 must then
    // land in the last slot: the window starts at 2400 - 203 + 1 = 2198 and ends with 2198 + 202 =
    // 2400.
    k.cursorIndex = 2400;
    k.Layout();
    EXPECT_EQ(k.firstVisible, 2400 - visible + 1);
    // Too few bars after the first visible one.
    k.cursorIndex = -1;
    k.ScrollTo(&f.host, 2450);
    k.Layout();
    EXPECT_EQ(k.firstVisible, 2500 - visible);
    // The visible count grown by 30 moves the window back by 30.
    k.ScrollTo(&f.host, 1000);
    // 30 * 6 more pixels make (1400 - 2) / 6 = 233 slots. The right end of the window stays where
    // it was, since 1000 + 203 and 970 + 233 are both 1203.
    k.SetBounds(CRect(0, 0, 1280 + 30 * 6, 720), &f.host);
    EXPECT_EQ(k.visibleCount, visible + 30);
    EXPECT_EQ(k.firstVisible, 970);
    // Drawing into an outside context does not scroll.
    k.outsideDraw = 1;
    k.ScrollTo(&f.host, 2450);
    k.Layout();
    EXPECT_EQ(k.firstVisible, 2450);
}

TEST(TechKLineLayout, ScaleIsTheExtremesOfTheVisibleBars)
{
    KLineFixture f(2500, 6);
    f.Deliver();
    CDrawTechKLine& k = *f.figure;
    int low = 0;
    // GetHighLow returns the high and writes the low through the pointer. Its range is the window
    // of visible bars, so extremes outside the window have no effect on the scale.
    const int high = k.GetHighLow(k.firstVisible, k.VisibleEnd(), &low);
    EXPECT_DOUBLE_EQ(k.scaleMax, high);
    EXPECT_DOUBLE_EQ(k.scaleMin, low);
    EXPECT_DOUBLE_EQ(k.valueStep, (high - low) / static_cast<double>(k.rowCount));
}

TEST(TechKLinePoints, PointToBarVariants)
{
    KLineFixture f(2500, 6);
    f.Deliver();
    CDrawTechKLine& k = *f.figure;
    const int x0 = static_cast<int>(k.barSlots[0].x);
    const int y = 300;
    // With 1 as the last argument the result is a bar that exists or -1. With 0 it is computed
    // from the spacing and may lie outside the data or the window.
    EXPECT_EQ(k.PointToBar(x0, y, 1), k.firstVisible);
    EXPECT_EQ(k.PointToBar(x0 + 6, y, 1), k.firstVisible + 1);
    EXPECT_EQ(k.PointToBar(x0, y, 0), k.firstVisible);
    EXPECT_EQ(k.PointToBar(x0 + 6 * 10, y, 0), k.firstVisible + 10);
    // Left of the first slot: toward minus infinity, not toward zero.
    EXPECT_EQ(k.PointToBar(x0 - 4, y, 0), k.firstVisible - 1);
    EXPECT_EQ(k.PointToBar(x0 - 14, y, 0), k.firstVisible - 2);

    KLineFixture few(50, 6);
    few.Deliver();
    // Slots are laid out over the whole plot even where bars are lacking: slot 100 is at x = 604,
    // although the data ends with bar 49.
    const int xFar = static_cast<int>(few.figure->barSlots[100].x);
    EXPECT_EQ(few.figure->PointToBar(xFar, y, 1), 49);  // past the data: the last bar
    // x = 1270 is still inside the 1280 pixel figure but in its right margin, so it belongs to no
    // bar.
    EXPECT_EQ(few.figure->PointToBar(kPlotRight + 50, y, 1), -1);
}

TEST(TechKLinePoints, BaseEvenSpacingRule)
{
    // The base class is built directly and its fields are filled by hand, so no delivery or layout
    // takes part in these results.
    CZqMinuteFigure base(CRect(0, 0, 104, 100), CRect(0, 0, 0, 0));
    base.barCount = 11;  // unit (104 - 2) / 10 = 10.2
    base.barSlots = {BarSlot{5, 0}, BarSlot{15, 1}};
    EXPECT_EQ(base.PointToBar(4, 50, 0), -1);
    EXPECT_EQ(base.PointToBar(5, 50, 0), 0);
    // 21 / 10.2 = 2.06 gives bar 2, although two slots, 0 and 1, are all there are. The index
    // comes from the spacing, and the slots supply just the starting point x = 5.
    EXPECT_EQ(base.PointToBar(5 + 21, 50, 0), 2);
    // One bar makes the divisor barCount - 1 zero. The figure must answer -1 and not divide.
    base.barCount = 1;
    EXPECT_EQ(base.PointToBar(50, 50, 0), -1);
    // A scale of zero range has no points.
    base.scaleMax = base.scaleMin = 100;
    EXPECT_EQ(base.AnchorToPoint(1, 100).x, -1);
    EXPECT_EQ(base.AnchorToPoint(1, 100).y, -1);
}

TEST(TechKLinePoints, AnchorRoundTripsAtSeveralZooms)
{
    // Level 0 packs about two bars into each pixel, so bar numbers cannot be compared there.
    // Comparing the point after the way to an anchor and back works at each of the three levels.
    for (int level : {0, 6, 16}) {
        KLineFixture f(2500, 6);
        f.Deliver();
        f.figure->SetZoom(level, &f.host, nullptr, -1);
        CDrawTechKLine& k = *f.figure;
        // More than 3 visible bars keep the four slots below distinct: with 4 they are 0, 1, 2 and
        // 3.
        ASSERT_GT(k.visibleCount, 3) << level;
        for (int slot : {0, 1, k.visibleCount / 2, k.visibleCount - 1}) {
            const int x = static_cast<int>(k.barSlots[static_cast<size_t>(slot)].x);
            // The heights stay one pixel inside the plot, so the points do not depend on whether
            // its edges count as inside.
            for (int y : {kPlotTop + 1, 300, kPlotBottom - 1}) {
                const ChartAnchor a = k.PointToAnchor(x, y);
                const POINT p = k.AnchorToPoint(a.bar, a.value);
                EXPECT_LE(std::abs(p.x - x), 1) << level << " " << slot;
                EXPECT_LE(std::abs(p.y - y), 1) << level << " " << slot;
            }
        }
    }
}

TEST(TechKLinePoints, AnchorsOutsideTheChart)
{
    KLineFixture f(2500, 6);
    f.Deliver();
    CDrawTechKLine& k = *f.figure;
    // 1e12 bars at 6 pixels each exceed an int by far. The coordinate must be limited while it is
    // still a double, because converting an out-of-range double to int is undefined.
    const POINT away = k.AnchorToPoint(1e12, k.scaleMin);
    EXPECT_EQ(away.x, kGdiCoordinateLimit);
    EXPECT_EQ(away.y, kPlotBottom);
    // Screen y grows downward, so a value far above the scale ends at the negative limit.
    const POINT high = k.AnchorToPoint(k.firstVisible, 1e300);
    EXPECT_EQ(high.y, -kGdiCoordinateLimit);
    // NaN compares false with both limits and would slip through a plain clamp, so it needs the
    // separate answer -1, -1.
    const POINT nan = k.AnchorToPoint(k.firstVisible, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.x, -1);
    EXPECT_EQ(nan.y, -1);
    // A range below one unit is a scale of its own.
    k.scaleMin = 1.0;
    k.scaleMax = 1.5;
    // 1.25 is the middle of 1.0 to 1.5 and must fall on half the height, 686 / 2 = 343. Taking a
    // range below 1 for an empty one would lose this scale.
    EXPECT_EQ(k.AnchorToPoint(k.firstVisible, 1.25).y, kPlotBottom - 343);
    k.scaleMax = 1.0;
    EXPECT_EQ(k.AnchorToPoint(k.firstVisible, 1.0).y, -1);
}

TEST(TechKLineData, CursorPushAndScale)
{
    KLineFixture f(2500, 6);
    f.Deliver();
    CDrawTechKLine& k = *f.figure;
    const int visible = k.visibleCount;

    // Pushed data inside the scale: the last ten slots, widened by the body width.
    f.data.bars.back().close += 1;
    // Cleared so that the entry read back below comes from this push and not from the first
    // delivery.
    f.host.redrawn.clear();
    f.Deliver(kPushedBarsAnswer, 2499);
    // The slots are 193 to 202, at x = 1162 and 1216. One pixel and the body width of 5 on each
    // side give 1156 to 1222.
    const LONG left = static_cast<LONG>(k.barSlots[static_cast<size_t>(visible - 10)].x) - 1 - 5;
    const LONG right = static_cast<LONG>(k.barSlots[static_cast<size_t>(visible - 1)].x) + 1 + 5;
    EXPECT_EQ(k.repaintRect, CRect(left, kPlotTop, right, kPlotBottom))
        << k.repaintRect.left << " " << k.repaintRect.top << " " << k.repaintRect.right << " " << k.repaintRect.bottom;
    ASSERT_FALSE(f.host.redrawn.empty());
    EXPECT_EQ(f.host.redrawn.back(), static_cast<CZqBase*>(&k)) << "the figure, not the pane, whose rectangle may be empty";

    // A new maximum repaints the whole figure and widens the scale.
    f.data.bars.back().high = 99999;
    f.Deliver(kPushedBarsAnswer, 2499);
    // A changed scale moves each bar on the screen, so a strip at the right would leave the others
    // drawn at their old heights.
    EXPECT_EQ(k.repaintRect, CRect(0, 0, 1280, 720));
    EXPECT_DOUBLE_EQ(k.scaleMax, 99999);

    // Fewer bars than the cursor clears it.
    k.cursorIndex = 2400;
    f.data.bars.resize(100);
    f.Deliver();
    EXPECT_EQ(k.cursorIndex, -1);
    EXPECT_EQ(k.barCount, 100);
}

TEST(TechKLineData, PendingFirstIsAppliedOnceEnoughBarsArrived)
{
    KLineFixture source(2500, 6);
    source.Deliver();
    source.figure->ScrollTo(&source.host, 500);
    source.figure->cursorIndex = -1;

    FakeServices services;
    FakeDataSet data;
    CountingHost host;
    // The copy takes over the source's first visible bar, but it has no bars yet, so the position
    // waits in pendingFirst. data and host are declared before the copy and so outlive it.
    CDrawTechKLine copy(CRect(0, 0, 1280, 720), &host, "KLINE", 6, source.figure.get(), nullptr);
    EXPECT_EQ(copy.pendingFirst, 500);
    copy.dataSet = &data;
    data.MakeDayBars(600);  // 600 - 203 is below 500
    copy.SetBarData(BarDelivery{0x0402, 600, 0, data.GetBars()}, &host, 0);
    // The last possible start with 600 bars is 397. Applying 500 now would be pulled back and the
    // wanted position lost, so it stays pending.
    EXPECT_EQ(copy.pendingFirst, 500);
    data.MakeDayBars(2500);
    copy.SetBarData(BarDelivery{0x0402, 2500, 0, data.GetBars()}, &host, 0);
    // 2500 - 203 = 2297 leaves room for 500. The field goes back to -1, so a later delivery cannot
    // scroll the chart away again.
    EXPECT_EQ(copy.pendingFirst, -1);
    EXPECT_EQ(copy.firstVisible, 500);
}

TEST(TechKLineData, SeriesWithoutValuesHasAnEmptyScale)
{
    FakeServices services;
    KLineFixture f(2500, 6);
    f.Series()->noValues = true;
    f.Deliver();
    // A maximum below the minimum marks the empty scale. The step stays 0, and conversions have to
    // look for this state before they divide by the range.
    EXPECT_LT(f.figure->scaleMax, f.figure->scaleMin);
    EXPECT_EQ(f.figure->valueStep, 0);
    EXPECT_EQ(f.figure->AnchorToPoint(2400, 100).y, -1);
    // Pushed data that widens nothing leaves it empty.
    f.Deliver(kPushedBarsAnswer, 2499);
    EXPECT_EQ(f.figure->valueStep, 0);
}

TEST(TechKLineData, MinuteDataKeepsTheCurrentStockForTheCall)
{
    KLineFixture f(300, 6);
    FakeSeries& s = *f.Series();
    // These addresses are made up and may be compared but not dereferenced, so neither the figure
    // nor the fake series may look into the stock on this path.
    StockEntry* before = reinterpret_cast<StockEntry*>(0x10);
    StockEntry* shown = reinterpret_cast<StockEntry*>(0x20);
    s.current = before;
    f.figure->SetMinuteData(shown, BarDelivery{0x0A01, 300, 299, f.data.GetBars()}, &f.host, 1);
    // Two entries at least: the shown stock is set first, and the former one is put back before
    // the call returns.
    ASSERT_GE(s.stockHistory.size(), 2u);
    EXPECT_EQ(s.stockHistory.front(), shown);
    EXPECT_EQ(s.current, before);
    EXPECT_TRUE(s.filled);
    // A delivery of no bars with a null pointer is an answer too: it empties the series and must
    // not read the pointer.
    f.figure->SetMinuteData(shown, BarDelivery{0x0A01, 0, 0, nullptr}, &f.host, 1);
    EXPECT_FALSE(s.filled);
    EXPECT_EQ(s.current, before);
    // A failing recalculation still gives the data source its stock back.
    s.throwOnRecalculate = true;
    // The exception reaches the caller, so the stock has to be restored during unwinding. A plain
    // assignment after the recalculation would be skipped and leave the wrong stock current.
    EXPECT_THROW(f.figure->SetMinuteData(shown, BarDelivery{0x0402, 300, 0, f.data.GetBars()}, &f.host, 0),
                 std::runtime_error);
    EXPECT_EQ(s.current, before);
}

TEST(TechKLineDates, FindBarByDateOverDaysAndMinuteKeys)
{
    KLineFixture f(0, 6);
    int nearest = 0;
    // -2 means there are no bars at all, as opposed to -1, which means the date is missing and
    // nearest has been set.
    EXPECT_EQ(f.figure->FindBarByDate(20100101, &nearest), -2);

    f.data.MakeDayBars(200);
    for (size_t i = 0; i < f.data.bars.size(); ++i)
        f.data.bars[i].date = 20100101 + 2 * static_cast<int32_t>(i);
    f.Deliver();
    EXPECT_EQ(f.figure->FindBarByDate(20100101 + 2 * 77, &nearest), 77);
    EXPECT_EQ(f.figure->FindBarByDate(20100101 + 2 * 50 + 1, &nearest), -1);
    // The date asked for lies between bars 50 and 51, and the earlier one is reported.
    EXPECT_EQ(nearest, 50);

    // Minute keys of 2031 and 2032 (past 2147483647), an invalid bar between them.
    std::vector<uint32_t> keys;
    for (int m = 0; m < 40; ++m)
        keys.push_back(EncodeChartDate(1, ChartDate{2031, 12, 31, 14, m, false}));
    keys.push_back(kInvalidBarDateHigh);
    for (int m = 0; m < 40; ++m)
        keys.push_back(EncodeChartDate(1, ChartDate{2032, 1, 2, 9, m, false}));
    f.data.bars.assign(keys.size(), BarRecord{});
    // The keys are kept in a signed field. 2112311400 of 2031 still fits, while 2201020900 of 2032
    // turns negative, so the search must compare unsigned or 2032 would sort before 2031.
    for (size_t i = 0; i < keys.size(); ++i)
        f.data.bars[i].date = static_cast<int32_t>(keys[i]);
    f.Deliver();
    EXPECT_GT(keys[50], 2147483647u);
    EXPECT_EQ(f.figure->FindBarByDate(keys[50], &nearest), 50);
    EXPECT_EQ(f.figure->FindBarByDate(keys[10], &nearest), 10);
    EXPECT_EQ(f.figure->FindBarByDate(keys[39] + 1, &nearest), -1);
    // Bar 40 is the invalid one, so the nearest bar has to be the last valid one before it.
    EXPECT_EQ(nearest, 39);
}

TEST(TechKLineDates, MinuteKeysAndPeriodTypes)
{
    // The digits are years since 2010, month, day, hour and minute: 5 12 25 14 30 is 14:30 on 25
    // December 2015.
    const ChartDate d = DecodeChartDate(1, 512251430u);
    EXPECT_FALSE(d.empty);
    EXPECT_EQ(d.year, 2015);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 25);
    EXPECT_EQ(d.hour, 14);
    EXPECT_EQ(d.minute, 30);
    // The store's 1990-based key of that minute.
    EXPECT_EQ(StoredMinuteKeyToChart(2512251430u), 512251430u);
    // 19 stands for 2009, before the chart's first year. The subtraction would wrap around, so the
    // invalid marker is returned.
    EXPECT_EQ(StoredMinuteKeyToChart(1912251430u), kInvalidBarDateHigh);  // 2009
    EXPECT_EQ(StoredMinuteKeyToChart(kInvalidBarDateLow), kInvalidBarDateHigh);
    BarRecord bars[2] = {};
    bars[0].date = static_cast<int32_t>(2512251430u);
    bars[1].date = static_cast<int32_t>(4212311500u);  // 2032
    // The records are rewritten in place, so a second run over the same bars would shift them
    // again.
    ConvertStoredMinuteBars(bars, 2);
    EXPECT_EQ(static_cast<uint32_t>(bars[0].date), 512251430u);
    EXPECT_EQ(static_cast<uint32_t>(bars[1].date), 2212311500u);

    const ChartDate day{2024, 3, 8, 0, 0, false};
    EXPECT_EQ(EncodeChartDate(6, day), 20240308u);
    EXPECT_EQ(EncodeChartDate(9, day), 20240308u);
    // Type 5 still uses the minute layout, 14 03 08 00 00, while types 6 and 9 use plain year,
    // month and day.
    EXPECT_EQ(EncodeChartDate(5, day), 1403080000u);
    EXPECT_EQ(EncodeChartDate(12, day), 12u);
    EXPECT_TRUE(DecodeChartDate(0, 20240308u).empty);
    EXPECT_EQ(DecodeChartDate(7, 20240308u).day, 8);
}

TEST(TechKLineSeries, RequestedExtraBarsAndPercentOfFirst)
{
    FakeServices services;
    services.nextParams = {20, 400};
    FakeDataSet data;
    CountingHost host;
    CDrawTechKLine k(CRect(0, 0, 1280, 720), &host, "MA", 6, nullptr, nullptr);
    k.dataSet = &data;
    data.MakeDayBars(100);
    k.SetBarData(BarDelivery{0x0402, 100, 0, data.GetBars()}, &host, 0);
    // 20 + 203 - 100 = 123 bars are missing to fill the window including the formula's run-up of
    // 20.
    EXPECT_EQ(k.RequestedExtraBars(), 20 + k.visibleCount - 100);
    data.MakeDayBars(2500);
    k.SetBarData(BarDelivery{0x0402, 2500, 0, data.GetBars()}, &host, 0);
    // With 2500 bars that sum would be negative, and the figure asks for a fixed 500 instead.
    EXPECT_EQ(k.RequestedExtraBars(), 500);

    // Preset to 1, so the zeros below prove that the refused call wrote both results.
    double hi = 1, lo = 1;
    for (BarRecord& b : data.bars)
        b.open = 5;
    k.priceDivisor = 10000;  // an open of 0.0005
    EXPECT_EQ(k.GetPercentOfFirst(&hi, &lo), 0);
    EXPECT_EQ(hi, 0);
    EXPECT_EQ(lo, 0);
    k.priceDivisor = 1000;
    for (BarRecord& b : data.bars) {
        b.open = 10000;
        b.high = 11000;
        b.low = 9000;
    }
    EXPECT_EQ(k.GetPercentOfFirst(&hi, &lo), 1);
    // The open is 10000 / 1000 = 10, the high 11 and the low 9, which is 10 percent up and 10
    // percent down.
    EXPECT_DOUBLE_EQ(hi, 10.0);
    EXPECT_DOUBLE_EQ(lo, -10.0);
}

TEST(TechKLineSeries, FormulaUpdates)
{
    KLineFixture f(2500, 6);
    f.Deliver();
    CDrawTechKLine& k = *f.figure;
    CExpression formula;
    formula.SetName("MACD");
    formula.m_kind = 1;

    FakeSeries* kept = f.Series();
    kept->recalculated.clear();
    k.OnFormulaNotify(1, g_msgCompileUpdateData, &formula);
    EXPECT_EQ(k.series, kept);
    ASSERT_FALSE(kept->recalculated.empty());
    // Recalculation starts at bar 0, because a changed formula alters the values of old bars as
    // well.
    EXPECT_EQ(kept->recalculated.back().a, 0);

    // "Compile Data", the id just below, keeps the formula as well.
    k.OnFormulaNotify(1, g_msgCompileData, &formula);
    EXPECT_EQ(k.series, kept);
    k.OnFormulaNotify(1, g_msgWindowDataExchange, &formula);
    // This message binds a new series under the formula's name. From here on kept must not be
    // dereferenced, as the figure has given that series up.
    ASSERT_NE(k.series, kept);
    EXPECT_EQ(static_cast<FakeSeries*>(k.series)->name, "MACD");
    EXPECT_EQ(static_cast<FakeSeries*>(k.series)->type, 1);

    // A failed rebinding leaves the series and the scale.
    FigureSeriesPort* before = k.series;
    const double max = k.scaleMax, min = k.scaleMin;
    f.services.failNextBinding = true;
    k.OnFormulaNotify(1, g_msgWindowDataExchange, &formula);
    // The new series has to be bound completely before the old one is replaced, or a failure would
    // leave the figure without a series.
    EXPECT_EQ(k.series, before);
    EXPECT_EQ(k.scaleMax, max);
    EXPECT_EQ(k.scaleMin, min);

    // Without a formula object the line colours are reset.
    k.OnFormulaNotify(1, g_msgCompileUpdateData, nullptr);
    EXPECT_EQ(static_cast<FakeSeries*>(k.series)->colourResets, 1);
}

TEST(TechKLineSeries, TitleTextIsCutOnACharacterBoundary)
{
    KLineFixture f(10, 6);
    // 1279 single bytes and a pair make 1281. A cut at 1280 would keep the first byte of the pair
    // alone, so both bytes go.
    std::string text(1279, 'a');
    text += "\xD6\xD0";  // a double-byte character across the limit
    EXPECT_EQ(f.figure->SetTitleText(text.c_str()), 1);
    EXPECT_EQ(f.Series()->title.GetLength(), 1279);
    f.Series()->barSeries = false;
    // A title is accepted for a bar series. For any other the call answers 0.
    EXPECT_EQ(f.figure->SetTitleText("x"), 0);
}

TEST(TechKLineSeries, CreatedByNameAndWithoutServices)
{
    CObject* restored = RUNTIME_CLASS(CDrawTechKLine)->CreateObject();
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->IsKindOf(RUNTIME_CLASS(CZqMinuteFigure)));
    // CreateObject returns a heap object that belongs to the caller.
    delete restored;
    // Without painting services a figure lays out with the plain painter and has no series.
    CountingHost host;
    CDrawTechKLine k(CRect(0, 0, 400, 300), &host, "KLINE", 6, nullptr, nullptr);
    EXPECT_EQ(k.series, nullptr);
    // The plain painter reserves no margins, so the full width of 400 counts: 398 / 6 = 66.
    EXPECT_EQ(k.visibleCount, (400 - 2) / 6);
}

// Bars as files and answers deliver them: random dates (the invalid markers among them),
// prices and counts, pushed and answered, over random zooms and sizes. Nothing traps, the
// scale is empty or ordered, and a date found is the date asked for.
TEST(TechKLineRandom, RandomBarsKeepTheFigureSound)
{
    // A fixed seed makes a failing round repeatable in the same build. The unsigned arithmetic
    // wraps by definition.
    uint32_t seed = 20261219;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    FakeServices services;
    CountingHost host;
    FakeDataSet data;
    for (int round = 0; round < 400; ++round) {
        // Widths run from -100 to 1899, so empty and inverted rectangles occur, and the levels
        // from -2 to 17 include negative ones.
        const int width = static_cast<int>(next() % 2000) - 100;
        CDrawTechKLine k(CRect(0, 0, width, 300), &host, "KLINE", static_cast<int>(next() % 20) - 2, nullptr,
                         nullptr);
        k.dataSet = &data;
        const int count = static_cast<int>(next() % 600);
        data.bars.assign(static_cast<size_t>(count), BarRecord{});
        uint32_t date = next() % 3000000000u;
        for (BarRecord& b : data.bars) {
            // Steps of 0 to 2 keep the dates ascending and let neighbours share one.
            date += next() % 3;
            const uint32_t r = next() % 50;
            b.date = static_cast<int32_t>(r == 0 ? kInvalidBarDateHigh : r == 1 ? kInvalidBarDateLow : date);
            b.open = static_cast<int32_t>(next());
            b.high = static_cast<int32_t>(next());
            b.low = static_cast<int32_t>(next());
            b.close = static_cast<int32_t>(next());
            b.volume = next();
        }
        for (int delivery = 0; delivery < 3; ++delivery) {
            BarDelivery d{static_cast<uint16_t>(delivery == 2 ? kPushedBarsAnswer : 0x0402), count,
                          count > 0 ? static_cast<int>(next() % static_cast<uint32_t>(count)) : 0, data.GetBars()};
            k.SetBarData(d, &host, static_cast<int>(next() % 2));
            // Cursor positions from -50 to 649 reach past both ends of the data, which has at most
            // 599 bars.
            k.SetCursor(static_cast<int>(next() % 700) - 50, &host, nullptr);
            k.PageBars(static_cast<int>(next() % 5) - 2, static_cast<int>(next() % 4 == 0));
        }
        EXPECT_TRUE(k.scaleMax >= k.scaleMin || k.valueStep == 0);
        if (count > 0) {
            const int probe = static_cast<int>(next() % static_cast<uint32_t>(count));
            const uint32_t want = static_cast<uint32_t>(data.bars[static_cast<size_t>(probe)].date);
            int nearest = 0;
            const int found = k.FindBarByDate(want, &nearest);
            if (found >= 0) {
                // The date is compared and not the index: with duplicates another bar than the
                // probed one may rightly be found.
                EXPECT_EQ(static_cast<uint32_t>(data.bars[static_cast<size_t>(found)].date), want);
            }
        }
        const POINT p = k.AnchorToPoint(static_cast<double>(static_cast<int32_t>(next())) * 1e6,
                                        static_cast<double>(static_cast<int32_t>(next())) * 1e200);
        EXPECT_TRUE((p.x >= -kGdiCoordinateLimit && p.x <= kGdiCoordinateLimit) || p.x == -1);
        // The result is not looked at: the call just has to survive points far outside the plot,
        // as the next one has to accept null outputs.
        k.PointToBar(static_cast<int>(next() % 4000) - 2000, 100, static_cast<int>(next() % 2));
        k.GetPercentOfFirst(nullptr, nullptr);
    }
}
