// The chart painter's benchmark: one paint pass of a day chart (frame, 2,500 candles and three
// polylines) into a 1,200 x 700 memory picture, repeated; prints the median. Target: under 8 ms.
// Then 100 drawn lines of mixed tools over the same plot: under 3 ms more.
// Then the cost distribution of the last of the 2,500 bars over all of them on a 600-pixel plot,
// computed and drawn. Target: under 5 ms.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>
#include "chartlib/indicators/CostDistribution.h"
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/objects/DrawLineBase.h"
#include "chartlib/objects/FigureLines.h"
#include "chartlib/objects/ZqMinuteFigure.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/BarRecord.h"
#include "chartlib/settings/PrintColorDC.h"
#include "formula/engine/CalcAttachment.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Pen.h"

namespace {
// Builds one synthetic price series and times three workloads on it: the chart's paint pass, a set
// of drawn lines, and the cost distribution. PaintOnce, CostOnce and LinesOnce each return the
// milliseconds of one run, flushing GDI before the clock stops so that batched drawing is counted.
// main prepares the bars, averages and scale outside the timed parts, repeats each workload and
// prints its median. Everything is drawn into one memory picture, and only the cost median decides
// the exit code.
constexpr int kBars = 2500;
constexpr int kWidth = 1200;
constexpr int kHeight = 700;
// An odd number, so the middle of the sorted times is a true median: entry 15 has 15 runs on
// either side.
constexpr int kRepeats = 31;

struct DayBar {
    double open, high, low, close, volume;
};

// A seeded random walk shaped like a stock's day bars.
std::vector<DayBar> MakeBars()
{
    // The fixed seed gives the same series on every run, which keeps timings comparable.
    std::mt19937 rng(7);
    std::normal_distribution<double> step(0, 0.018);
    std::vector<DayBar> bars;
    double close = 12.5;
    for (int i = 0; i < kBars; ++i) {
        double open = close * (1 + step(rng) / 3);
        // The floor of 1.0 keeps a long fall from reaching zero or negative prices.
        close = std::max(1.0, open * (1 + step(rng)));
        // The factor is at least 1, so the high is never below the open or close. With 10 and 10.2
        // and a draw of 0.02 it is 10.2 * 1.01 = 10.302. The low mirrors this from the smaller of
        // the two.
        double high = std::max(open, close) * (1 + std::abs(step(rng)) / 2);
        double low = std::min(open, close) * (1 - std::abs(step(rng)) / 2);
        // At least a million; a draw of 0.018 gives 1.36 million.
        bars.push_back({open, high, low, close, 1e6 * (1 + std::abs(step(rng)) * 20)});
    }
    return bars;
}

// parts: 1 frame, 2 candles, 4 polylines.
double PaintOnce(CFigurePainter& p, CDC* dc, const std::vector<DayBar>& bars, const std::vector<double> (&lines)[3],
                 int parts)
{
    auto start = std::chrono::steady_clock::now();
    uint32_t flags = p.m_flags;
    // Without the frame bit the background and border are switched off for BeginPaint alone. The
    // flags return right after it, and DrawFrame runs for every value of parts.
    if (!(parts & 1))
        p.m_flags &= ~static_cast<uint32_t>(kPainterFillBackground | kPainterBorder);
    p.BeginPaint(dc);
    p.m_flags = flags;
    p.DrawFrame();
    CPen risePen(PS_SOLID, 1, RGB(255, 60, 60)), fallPen(PS_SOLID, 1, RGB(0, 230, 230));
    CBrush riseBrush(RGB(0, 0, 0)), fallBrush(RGB(0, 230, 230));
    BarContext context;
    const RECT plot = p.GetPlotRect();
    // Less than half a pixel per bar, as 2,500 bars share at most 1,200 pixels; several
    // neighbouring bars therefore fall on the same column.
    const double spacing = static_cast<double>(plot.right - plot.left) / kBars;
    BarMarks marks;
    // The candles are drawn between the begin and end of one batch, so EndBarBatch has to come
    // before the polylines.
    p.BeginBarBatch();
    for (int i = 0; i < ((parts & 2) ? kBars : 0); ++i) {
        const DayBar& b = bars[static_cast<size_t>(i)];
        int x = plot.left + static_cast<int>(i * spacing);
        // ValueToY counts upwards from the bottom of the plot, so subtracting it from plot.bottom
        // gives the picture's y. The larger of open and close is the upper edge of the body.
        int top = plot.bottom - p.ValueToY(std::max(b.open, b.close));
        int bottom = plot.bottom - p.ValueToY(std::min(b.open, b.close));
        p.DrawBar(context, marks, i, x, plot.bottom - p.ValueToY(b.high), plot.bottom - p.ValueToY(b.low),
                  RECT{x - 1, top, x + 1, bottom}, b.close >= b.open, &risePen, &riseBrush, &fallPen, &fallBrush);
    }
    p.EndBarBatch();
    CalcAttachment record;
    for (int l = 0; l < ((parts & 4) ? 3 : 0); ++l) {
        CPen pen(PS_SOLID, 1, RGB(255, 255, 64 * l));
        CPen* old = p.GetDC()->SelectPen(&pen);
        for (int i = 0; i < kBars; ++i) {
            record.flags[0] = 4;
            // Set on the first point only, which separates this polyline from the one before.
            record.flags[1] = i == 0 ? 1 : 0;
            int x = plot.left + static_cast<int>(i * spacing);
            POINT pt{x, plot.bottom - p.ValueToY(lines[l][static_cast<size_t>(i)])};
            p.DrawOutputItem(0, nullptr, pt, pt, 0, &record, i, static_cast<float>(spacing), nullptr);
        }
        // The pen must leave the DC before it goes out of scope, because GDI does not delete a
        // selected pen.
        p.GetDC()->SelectObject(old);
    }
    p.EndPaint(dc);
    ::GdiFlush();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The cost distribution over every bar, computed and drawn once.
double CostOnce(CFigurePainter& p, CDC* dc, const std::vector<BarRecord>& bars)
{
    auto start = std::chrono::steady_clock::now();
    CostDistributionState state;
    // No data source is passed, so the window falls back to this number of days and covers all the
    // bars.
    state.fallbackDays = kBars;
    p.ComputeCostDistribution(state, bars.data(), kBars, kBars - 1, nullptr);
    p.BeginPaint(dc);
    BuildColourSteps();
    p.DrawCostDistribution(state, GetColourStepTable(), p.GetPlotRect(), nullptr);
    p.EndPaint(dc);
    ::GdiFlush();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// 100 drawn lines of the thirteen line tools in turn over a figure of the chart's plot and
// scale, drawn once.
double LinesOnce(CZqMinuteFigure& figure, CDC* dc)
{
    auto start = std::chrono::steady_clock::now();
    figure.DrawLines(dc, CRect(0, 0, kWidth, kHeight));
    ::GdiFlush();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Fills the figure once, before timing, so that LinesOnce measures drawing without the creation of
// the lines.
void AddMixedLines(CZqMinuteFigure& figure)
{
    std::mt19937 rng(67);
    for (int i = 0; i < 100; ++i) {
        // Commands run from 30292 to 30304 and then start over. Of 100 lines the first nine tools
        // get eight each and the other four get seven.
        const int command = 30292 + i % 13;
        const RECT plot = figure.plotRect;
        const int w = plot.right - plot.left, h = plot.bottom - plot.top;
        // Lines start in the left and upper three quarters of the plot and extend 20 to 219 pixels
        // across and 10 to 159 down.
        const int x = plot.left + static_cast<int>(rng() % static_cast<unsigned>(w * 3 / 4));
        const int y = plot.top + static_cast<int>(rng() % static_cast<unsigned>(h * 3 / 4));
        CDrawLineBase* line = CFigureLines::CreateLine(command, RECT{x, y, x + 20 + static_cast<int>(rng() % 200),
                                                                     y + 10 + static_cast<int>(rng() % 150)},
                                                       &figure);
        // A command that yields no line is left out, so the list can hold fewer than 100.
        if (line != nullptr)
            figure.lines.AddTail(line);
    }
}

}  // namespace

int main()
{
    std::vector<DayBar> bars = MakeBars();
    std::vector<double> lines[3];
    const int periods[3] = {5, 10, 20};
    for (int l = 0; l < 3; ++l) {
        double sum = 0;
        for (int i = 0; i < kBars; ++i) {
            sum += bars[static_cast<size_t>(i)].close;
            // Keeps a running sum instead of adding up each window: for period 5, bar 5 adds
            // itself and drops bar 0, leaving bars 1 to 5.
            if (i >= periods[l])
                sum -= bars[static_cast<size_t>(i - periods[l])].close;
            // Until a window is full the average covers the bars so far, so bar 2 divides by 3 and
            // every line has a value at every bar.
            lines[l].push_back(sum / std::min(i + 1, periods[l]));
        }
    }
    double lo = bars[0].low, hi = bars[0].high;
    for (const DayBar& b : bars) {
        // The range spans lows and highs, not just closes, so that whole candles fit on the scale
        // shared by all three workloads.
        lo = std::min(lo, b.low);
        hi = std::max(hi, b.high);
    }
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(screen));
    // Made from the screen DC, because a new memory DC holds a one-colour bitmap and a bitmap
    // compatible with it would have no colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
    ::ReleaseDC(nullptr, screen);
    // The original bitmap is kept to be selected back at the end, since the picture cannot be
    // deleted while the DC holds it.
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);

    CFigurePainter painter;
    painter.m_flags |= kPainterFillBackground | kPainterBorder | kPainterBottomAxis | kPainterBottomMargin;
    painter.SetScale(lo, hi, -1, -1, -1, 2, -1);
    painter.SetWorldRect(0, lo, kBars, hi);
    // The margins have to be known before Layout derives the plot from them.
    painter.RecalcMargins(&dc);
    painter.Layout(RECT{0, 0, kWidth, kHeight});

    // The parts are bits: 7 is 1 + 2 + 4, the full pass, and the other rows time one part each.
    const struct {
        int parts;
        const char* name;
    } rows[] = {{7, "paint pass (frame, 2,500 candles, 3 polylines), target < 8 ms"},
                {1, "  frame only"},
                {2, "  candles only"},
                {4, "  polylines only"}};
    std::printf("%d x %d memory picture\n", kWidth, kHeight);
    for (const auto& row : rows) {
        std::vector<double> times;
        for (int r = 0; r < kRepeats; ++r)
            times.push_back(PaintOnce(painter, &dc, bars, lines, row.parts));
        std::sort(times.begin(), times.end());
        std::printf("%-64s median %6.2f ms\n", row.name, times[times.size() / 2]);
    }

    {
        CZqMinuteFigure figure;
        // Taking over the painter's plot and price range puts the lines on the same area as the
        // candles.
        figure.plotRect = painter.GetPlotRect();
        figure.scaleMin = lo;
        figure.scaleMax = hi;
        figure.barCount = kBars;
        figure.barSlots.push_back(BarSlot{static_cast<float>(figure.plotRect.left), 0});
        AddMixedLines(figure);
        std::vector<double> lineTimes;
        for (int r = 0; r < kRepeats; ++r)
            lineTimes.push_back(LinesOnce(figure, &dc));
        std::sort(lineTimes.begin(), lineTimes.end());
        std::printf("%-64s median %6.2f ms\n", "  100 drawn lines of mixed tools added, target < 3 ms",
                    lineTimes[lineTimes.size() / 2]);
    }

    GetPublicData()->LoadDefaults();
    // The flags are added after LoadDefaults, which would otherwise be free to overwrite them.
    GetPublicData()->m_displayFlags[0] |= kCostOverKLine | kCostOlderLayers;
    std::vector<BarRecord> records;
    for (const DayBar& b : bars) {
        BarRecord r{};
        r.date = 20200101;
        // Prices are stored as whole thousandths, with the rest cut off: 12.5 becomes 12500. This
        // has to agree with m_barPriceUnit below.
        r.open = static_cast<int32_t>(b.open * 1000);
        r.high = static_cast<int32_t>(b.high * 1000);
        r.low = static_cast<int32_t>(b.low * 1000);
        r.close = static_cast<int32_t>(b.close * 1000);
        r.volume = static_cast<uint32_t>(b.volume);
        records.push_back(r);
    }
    CFigurePainter cost;
    // Without top and bottom margins the rectangle from 50 to 650 leaves 600 rows for the
    // distribution.
    cost.m_marginTop = cost.m_marginBottom = 0;
    cost.SetScale(lo, hi, -1, -1, -1, 2, -1);
    cost.m_barPriceUnit = 1000;
    cost.Layout(RECT{0, 50, kWidth, 650});
    std::vector<double> times;
    for (int r = 0; r < kRepeats; ++r)
        times.push_back(CostOnce(cost, &dc, records));
    std::sort(times.begin(), times.end());
    const double costMedian = times[times.size() / 2];
    std::printf("%-64s median %6.2f ms\n", "cost distribution of 2,500 bars on 600 rows, target < 5 ms", costMedian);
    ::SelectObject(dc.GetSafeHdc(), old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc.Detach());
    // A script can test the cost target through the exit code; the paint and line medians are only
    // printed.
    return costMedian < 5 ? 0 : 1;
}
