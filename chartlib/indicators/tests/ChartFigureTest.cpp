// The chart figures over this library's painter and series: a K-line figure over a demo
// security's day bars, and a formula figure's extra bars.
#include <gtest/gtest.h>
#include <vector>
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/indicators/tests/CandleColours.h"
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/objects/bench/DemoDayBars.h"
#include "chartlib/indicators/tests/SeriesFixture.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/objects/tests/MemoryDC.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "shared/market/BarRecord.h"
#include "formula/engine/ElementPool.h"

namespace {

// The conversions leave their argument untouched, so logical and device coordinates are the same
// here and the tests can use one set of pixel numbers for layout, clicks and pixel reads.
class FigureHost : public CZqView {
public:
    void PointToLogical(CPoint&) override {}
    void RectToLogical(CRect&) override {}
    void PointToDevice(CPoint&) override {}
    void RectToDevice(CRect&) override {}
    void GetDrawRect(CRect& rect) override { rect = CRect(0, 0, 1024, 600); }
    void InvalidateObject(CZqBase*) override {}
    void BlitLastFrame(CDC*) override {}
    void SetTotalSize(int, int, int) override {}
    void RedrawHost() override {}
    CDocument* GetPageDocument() override { return nullptr; }
};

}  // namespace

TEST(ChartFigures, DemoSecurityLaysOutAndScrollsToItsLastBar)
{
    DemoDayBars demo = LoadDemoDayBars("figuredemo");
    // The checks below expect the view to start at n minus the visible count, so there must be
    // more bars than fit into the figure.
    ASSERT_GT(demo.bars.size(), 300u);
    FigureServicesScope services;
    ElementPoolScope pool;
    FigureHost host;
    DayBarSet data;
    data.bars = demo.bars;
    CDrawTechKLine figure(CRect(0, 0, 1024, 600), &host, "KLINE", 6, nullptr, nullptr);
    ASSERT_NE(figure.series, nullptr);
    EXPECT_TRUE(figure.series->IsBarSeries());
    // The figure keeps a bare pointer to the data set. Host and data are declared before the
    // figure, so they are destroyed after it.
    figure.dataSet = &data;
    const int n = data.GetBarCount();
    figure.SetBarData(BarDelivery{0x0402, n, 0, data.GetBars()}, &host, 0);
    ASSERT_GT(figure.visibleCount, 10);
    EXPECT_EQ(figure.firstVisible, n - figure.visibleCount);
    EXPECT_EQ(figure.VisibleEnd(), n);
    // The price series' range: the visible extremes with its 5% of room above and below.
    int low = 0;
    const int high = figure.GetHighLow(figure.firstVisible, n, &low);
    // The room below is 5% of the range that already includes the room above, so the two differ.
    // With high 1100 and low 1000 the top is 1105, and the bottom is 1000 - 105 * 0.05 = 994.75.
    const double top = high + (high - low) * 0.05;
    EXPECT_DOUBLE_EQ(figure.scaleMax, top);
    EXPECT_DOUBLE_EQ(figure.scaleMin, low - (top - low) * 0.05);
    EXPECT_GT(figure.valueStep, 0);
    // The painter laid the plot out inside the figure.
    const RECT plot = figure.GetPainter()->GetPlotRect();
    // Figure and painter each hold a plot rectangle; clicks and drawing agree only while the two
    // are equal.
    EXPECT_EQ(CRect(plot), CRect(figure.plotRect));
    EXPECT_GE(plot.left, 0);
    EXPECT_LE(plot.right, 1024);
    // The figure is its painter's owner: the extreme bars of its series, its id in the groups.
    FigurePainterPort* port = figure.GetPainter();
    // The figure knows its painter only through the port type. The cast shows that the installed
    // services supplied this library's owner class.
    auto* owner = dynamic_cast<ChartPainterOwner*>(port);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->GetOwnerObject(), &figure);
    const int highest = owner->GetExtremeBar(false);
    ASSERT_GE(highest, figure.firstVisible);
    // Compares the price and not the bar index, because several visible bars may share the same
    // high.
    EXPECT_EQ(data.bars[static_cast<size_t>(highest)].high, high);
}

TEST(ChartFigures, FormulaFigureAsksForItsLongestParameterBelow360)
{
    SeriesFormulas formulas;
    // P2 is 400 and so lies beyond the limit of 360 in the test's name. P1 with 20 is then the
    // longest parameter that counts.
    formulas.Add("MA2", 1, "A:MA(CLOSE,P1);B:MA(CLOSE,P2);", {{"P1", 20}, {"P2", 400}});
    FigureServicesScope services;
    ElementPoolScope pool;
    FigureHost host;
    DayBarSet data;
    data.bars.assign(100, BarRecord{});
    for (size_t i = 0; i < data.bars.size(); ++i) {
        BarRecord& b = data.bars[i];
        b.date = 20200101 + static_cast<int32_t>(i);
        b.open = b.close = 10000 + static_cast<int32_t>(i);
        b.high = b.close + 50;
        b.low = b.close - 50;
        b.volume = 100;
    }
    CDrawTechKLine figure(CRect(0, 0, 1024, 300), &host, "MA2", 6, nullptr, nullptr);
    ASSERT_NE(figure.series, nullptr);
    EXPECT_FALSE(figure.series->IsBarSeries());
    figure.dataSet = &data;
    figure.SetBarData(BarDelivery{0x0402, 100, 0, data.GetBars()}, &host, 0);
    // Bars needed are the visible ones plus 20 to lead in the average, less the 100 already
    // delivered. With 170 visible bars that would be 20 + 170 - 100 = 90.
    EXPECT_EQ(figure.RequestedExtraBars(), 20 + figure.visibleCount - 100);
}

TEST(ChartFigures, MinuteFiguresDrawWithThePainterAndItsAxisColours)
{
    FigureServicesScope services;
    GetPublicData()->LoadDefaults();
    FigureHost host;
    CDrawTVolume volume(CRect(0, 0, 400, 120), &host, 0);
    CDrawTVolumeRatio ratio(CRect(0, 120, 400, 240), &host);
    auto* painter = dynamic_cast<ChartPainterOwner*>(volume.GetPainter());
    ASSERT_NE(painter, nullptr);
    // Stops the test before the next line reads the id through a null colour.
    ASSERT_NE(painter->GetPainter()->m_colours[5], nullptr);
    EXPECT_EQ(painter->GetPainter()->m_colours[5]->id, 25) << "the volume axis texts";
    auto* ratioPainter = dynamic_cast<ChartPainterOwner*>(ratio.GetPainter());
    ASSERT_NE(ratioPainter, nullptr);
    // The ratio figure uses the same slot 5 as the volume figure but must have its own colour
    // there, 26 and not 25.
    EXPECT_EQ(ratioPainter->GetPainter()->m_colours[5]->id, 26);

    // The painter's grid and frame draw into the picture with the sticks.
    std::vector<int32_t> volumes{10, 20, 30, 40};
    // Two levels of pointers: the series points at this array of one entry, and that entry points
    // at the four volumes. Both vectors stay in scope until the drawing is done.
    std::vector<void*> entries{volumes.data()};
    MinuteSeries series;
    series.count = 4;
    series.entryCount = 1;
    series.entries = entries.data();
    volume.SetBarCount(4);
    volume.SetVolumeSeries(series, &host);
    MemoryDC memory(400, 120);
    volume.Draw(&memory.cdc, CRect());
    const COLORREF stick = GetPublicData()->FindColorItem(34)->color;
    // Slot 3 holds 40, the largest volume and so the tallest stick. Its column is searched over
    // the full height of 120 pixels.
    EXPECT_GT(memory.CountInColumn(static_cast<int>(volume.barSlots[3].x), 0, 120, stick), 10);
}

TEST(ChartFigures, DemoCandlesStandAtTheirSlotsInTheRisingAndFallingColours)
{
    GetPublicData()->LoadDefaults();
    DemoDayBars demo = LoadDemoDayBars("figuredemo");
    ASSERT_GT(demo.bars.size(), 300u);
    FigureServicesScope services;
    ElementPoolScope pool;
    FigureHost host;
    DayBarSet data;
    data.bars = demo.bars;
    CDrawTechKLine figure(CRect(0, 0, 1024, 600), &host, "KLINE", 10, nullptr, nullptr);
    figure.dataSet = &data;
    const int n = data.GetBarCount();
    figure.SetBarData(BarDelivery{0x0402, n, 0, data.GetBars()}, &host, 0);
    // The memory picture has the figure's size and origin, so a bar's x and a price's row can be
    // used directly as pixel positions.
    MemoryDC memory(1024, 600);
    figure.Draw(&memory.cdc, CRect(0, 0, 1024, 600));
    const CandleCount candles = ExpectCandleColours(figure, data.bars, memory.Handle(), 12);
    // The colour check skips candle bodies lower than 4 pixels. Without this count it would pass
    // even if all of the last 12 bars had been skipped.
    EXPECT_GT(candles.rising + candles.falling, 3);
}

TEST(ChartFigures, TheTitleFontOfATallFigureStaysAtItsLineHeightOverRepaints)
{
    // The title's font is bounded by the top margin that is measured from the same font: a
    // font whose cell is taller than its size must not lift the margin paint after paint.
    GetPublicData()->LoadDefaults();
    DemoDayBars demo = LoadDemoDayBars("figuredemo");
    ASSERT_GT(demo.bars.size(), 300u);
    FigureServicesScope services;
    ElementPoolScope pool;
    // The pane's window: the figure measures its margins in its device context.
    class WindowHost : public FigureHost {
    public:
        HWND GetHostWindow() const override { return window; }
        HWND window = NULL;
    } host;
    host.window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 600, NULL, NULL, NULL, NULL);
    ASSERT_NE(host.window, HWND(NULL));
    DayBarSet data;
    data.bars = demo.bars;
    CDrawTechKLine figure(CRect(0, 0, 1024, 600), &host, "KLINE", 10, nullptr, nullptr);
    auto* owner = dynamic_cast<ChartPainterOwner*>(figure.GetPainter());
    ASSERT_NE(owner, nullptr);
    // A reference, not a copy: the flags set here must reach the figure's own painter, and the
    // margin is read from it after each paint.
    CChartPainter& painter = *owner->GetPainter();
    // As the technical-analysis pane sets up its figures: the title band above the plot.
    painter.m_flags |= kPainterTopMargin | kPainterTopLabel;
    figure.dataSet = &data;
    figure.SetBarData(BarDelivery{0x0402, data.GetBarCount(), 0, data.GetBars()}, &host, 0);
    MemoryDC memory(1024, 600);
    std::vector<int> margins;
    const RECT bounds{0, 0, 1024, 600};
    for (int paint = 0; paint < 8; ++paint) {
        // Every resize, scroll or new bar lays the figure out again before it paints.
        figure.SetBounds(&bounds, &host);
        memory.Clear();
        figure.Draw(&memory.cdc, CRect(0, 0, 1024, 600));
        // Read after Draw, so a margin that the painting itself changes is recorded too.
        margins.push_back(painter.m_marginTop);
    }
    // A margin that grew by even one pixel per paint would end 7 above the first of the 8 values.
    EXPECT_EQ(margins.front(), margins.back()) << "the title band does not grow with every paint";
    // The painter's own font is selected to measure the title, and the previous font is put back
    // afterwards.
    HGDIOBJ old = ::SelectObject(memory.Handle(), painter.GetFont(11));
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(memory.Handle(), &metrics);
    SIZE size{};
    ::GetTextExtentPoint32A(memory.Handle(), "KLINE", 5, &size);
    ::SelectObject(memory.Handle(), old);
    EXPECT_LE(metrics.tmHeight, 16) << "the title's line, not a tenth of the plot";
    // The text height plus 4 pixels may exceed the margin by one at most: a text 16 high needs a
    // margin of at least 19.
    EXPECT_LE(size.cy + 4, painter.m_marginTop + 1) << "and it fits the band above the plot";
    // What the strip shows: the title's ink stays inside the band.
    int inkTop = -1, inkBottom = -1;
    // Rows are scanned downwards, so the first row with a pixel that is not black stays as inkTop
    // and the last one found ends up as inkBottom. The scan covers only a strip near the left edge
    // of the band above the plot.
    for (int y = 0; y < painter.m_plotTop; ++y)
        for (int x = painter.m_plotLeft + 2; x < painter.m_plotLeft + 60; ++x)
            if ((memory.At(x, y) & 0xFFFFFF) != 0) {
                inkTop = inkTop < 0 ? y : inkTop;
                inkBottom = y;
            }
    // With no ink both values are -1, and the height below would come out as 1 and pass, so this
    // has to be checked first.
    ASSERT_GE(inkTop, 0) << "no title drawn";
    EXPECT_LE(inkBottom - inkTop + 1, 16);
    ::DestroyWindow(host.window);
}

namespace {

// A host that repaints what it is asked to, as the page view does.
class PaintingHost : public FigureHost {
public:
    // Only records the request, in order; the test paints itself. The last entry is therefore the
    // figure that most recently asked for a redraw.
    void RedrawObject(CZqBase* object) override { redrawn.push_back(object); }
    std::vector<CZqBase*> redrawn;
};

// Copies the rectangle row by row, without its right and bottom edges. Two copies of the same
// rectangle are equal only if every pixel is.
std::vector<COLORREF> Pixels(const MemoryDC& memory, const RECT& r)
{
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.push_back(memory.At(x, y));
    return out;
}

}  // namespace

// Two figures share one host and one data set, and only one series may be selected across both.
// Pictures taken before the first click serve as the reference: a plot that differs from its
// reference carries marks, one that equals it has none.
TEST(ChartFigures, ClicksSelectTheCandlesThenTheMacdLineAndTheMarksMoveThere)
{
    GetPublicData()->LoadDefaults();
    SeriesFormulas formulas;
    // The formula is added before the figure that asks for it by name; the check that its series
    // is not null depends on that.
    formulas.Add("MACD", 1, "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,M);MACD:(DIF-DEA)*2,COLORSTICK;",
                 {{"SHORT", 12}, {"LONG", 26}, {"M", 9}});
    DemoDayBars demo = LoadDemoDayBars("figuredemo");
    ASSERT_GT(demo.bars.size(), 300u);
    FigureServicesScope services;
    ElementPoolScope pool;
    PaintingHost host;
    DayBarSet data;
    data.bars = demo.bars;
    const int n = data.GetBarCount();
    CDrawTechKLine kline(CRect(0, 0, 1024, 380), &host, "KLINE", 10, nullptr, nullptr);
    CDrawTechKLine macd(CRect(0, 380, 1024, 600), &host, "MACD", 10, nullptr, nullptr);
    ASSERT_NE(macd.series, nullptr);
    for (CDrawTechKLine* f : {&kline, &macd}) {
        f->dataSet = &data;
        f->SetBarData(BarDelivery{0x0402, n, 0, data.GetBars()}, &host, 0);
    }
    MemoryDC memory(1024, 600);
    // The picture is cleared first, since marks left from an earlier paint would otherwise spoil
    // the comparisons.
    auto paint = [&] {
        memory.Clear();
        kline.Draw(&memory.cdc, CRect(0, 0, 1024, 600));
        macd.Draw(&memory.cdc, CRect(0, 0, 1024, 600));
    };
    paint();
    // The candles, and the MACD sticks in the K-line's rising and falling colours.
    const CandleCount candles = ExpectCandleColours(kline, data.bars, memory.Handle(), 12);
    EXPECT_GT(candles.rising + candles.falling, 3);
    const COLORREF rise = GetPublicData()->GetColorMember(41)->color;
    const COLORREF fall = GetPublicData()->GetColorMember(42)->color;
    const RECT macdPlot = macd.plotRect;
    EXPECT_GT(memory.Count(rise, macdPlot) + memory.Count(fall, macdPlot), 50);
    const std::vector<COLORREF> klineBefore = Pixels(memory, kline.plotRect);
    const std::vector<COLORREF> macdBefore = Pixels(memory, macdPlot);

    // A click on the middle of the last tall candle body selects the candles.
    int bar = -1;
    POINT onBody{};
    const FigurePainterPort* port = kline.GetPainter();
    // Maps a value to its pixel row, with larger values higher up. For a range of 1000 to 1100 and
    // a plot from row 0 to 200, 1050 gives 200 - 0.5 * 200 = 100. The port is a parameter because
    // each figure has its own scale.
    const auto row = [&](const FigurePainterPort* p, double v) {
        return static_cast<int>(p->m_plot.bottom - (v - p->m_min) / (p->m_max - p->m_min) * (p->m_plot.bottom - p->m_plot.top));
    };
    // Searches back from the newest bar and stops at the first visible one, since older bars have
    // no place in the picture to click on.
    for (int i = n - 1; i >= kline.firstVisible && bar < 0; --i) {
        const BarRecord& b = data.bars[static_cast<size_t>(i)];
        if (row(port, std::min(b.open, b.close)) - row(port, std::max(b.open, b.close)) >= 8) {
            bar = i;
            // The mean of the open and close rows is the middle of the body whether the candle
            // rises or falls.
            onBody = POINT{static_cast<int>(kline.GetBarXByIndex(i)), (row(port, b.open) + row(port, b.close)) / 2};
        }
    }
    ASSERT_GE(bar, 0);
    EXPECT_EQ(kline.SelectSeriesAt(onBody), bar);
    EXPECT_EQ(kline.GetPainter()->GetSelectedSeries(), 241);
    // Calling back() on an empty vector is undefined, so the test must stop here if no redraw was
    // requested.
    ASSERT_FALSE(host.redrawn.empty());
    EXPECT_EQ(host.redrawn.back(), &kline);
    paint();
    EXPECT_NE(Pixels(memory, kline.plotRect), klineBefore) << "the candles' selection marks";
    // The selection in the K-line figure must leave the other figure's picture as it was.
    EXPECT_EQ(Pixels(memory, macdPlot), macdBefore);

    // A click on the DIF line of the MACD figure moves the selection there.
    const FigurePainterPort* macdPort = macd.GetPainter();
    double dif = 0;
    const int at = n - 5;
    ASSERT_TRUE(macd.series->GetLineValue(0, at, &dif));
    const POINT onLine{static_cast<int>(macd.GetBarXByIndex(at)), row(macdPort, dif)};
    EXPECT_EQ(macd.SelectSeriesAt(onLine), at);
    // Line values are indexed from 0, but the selection reports this same line as 1.
    EXPECT_EQ(macd.GetPainter()->GetSelectedSeries(), 1) << "the first line";
    // Only the MACD figure received the click, yet the K-line figure must have lost its selection.
    EXPECT_EQ(kline.GetPainter()->GetSelectedSeries(), -1);
    paint();
    // Equality with the picture from before the first click shows that the candles' marks are gone
    // completely.
    EXPECT_EQ(Pixels(memory, kline.plotRect), klineBefore);
    EXPECT_NE(Pixels(memory, macdPlot), macdBefore) << "the line's selection marks";

    // A click on empty plot clears it.
    EXPECT_EQ(macd.SelectSeriesAt(POINT{macdPlot.left + 2, macdPlot.top + 2}), -1);
    // -1 stands for no selection, as it does for the K-line figure above.
    EXPECT_EQ(macd.GetPainter()->GetSelectedSeries(), -1);
}
