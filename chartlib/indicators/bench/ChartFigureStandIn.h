// A chart figure for the benchmark and the demo, until the chart figures land: one painter,
// a main series (the price series or a formula's) and overlay series drawn on its scale, with
// the painter's frame, scales, grid and title strip, and on request the time axis and the cost
// distribution of the last bar in view.
#pragma once
#include <windows.h>
#include <algorithm>
#include <memory>
#include <vector>
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ColoredText.h"
#include "chartlib/indicators/CostDistribution.h"
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/indicators/TechAnalysisFigure.h"
#include "chartlib/indicators/TechAnalysisObj.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/ZqDataSource.h"
#include "shared/market/BarRecord.h"

// Serves as the owner that its series and its painter call back for bars, scales and drawing, with
// one painter shared by the main series and its overlays. SetRect lays out the plot, ShowLast
// picks the view, Recalculate evaluates the series and fits the scales, and Paint draws with what
// those steps left behind. The painter's world normally spans bar numbers and values; the series
// drawing callbacks swap it for plot pixels while they run. The main series, bars and source are
// borrowed and must outlive the figure, while overlays are owned.
class ChartFigureStandIn : public TechAnalysisFigure, public ChartPainterOwner {
public:
    static constexpr int kTimeUnits = 6;

    ChartFigureStandIn(CTechAnalysisObj* series, const std::vector<BarRecord>* bars, CZqDataSource* source)
        : m_series(series), m_bars(bars), m_source(source)
    {
        // The series and the painter both receive this object's address, so the figure has to stay
        // where it was constructed.
        m_series->SetOwner(this);
        m_painter.SetOwner(this);
        m_painter.m_flags = kPainterFillBackground | kPainterBorder | kPainterLeftScale | kPainterRightMargin |
                            kPainterTopMargin | kPainterLeftMargin | kPainterTopLabel;
        m_painter.SetXUnits(kTimeUnits);
        m_painter.SetYUnits(4);
    }
    // The dates of the bars under the plot (the last one would stand half outside the figure).
    void ShowTimeAxis()
    {
        m_painter.m_flags |= kPainterBottomAxis | kPainterTimeAxis | kPainterBottomMargin | kPainterNoLastX;
    }
    // Values on the scale instead of distances from 0.
    void ShowValues() { m_painter.m_flags |= kPainterValueScale; }
    // The cost distribution of the last bar in view, over a window of days when the float is
    // not known.
    void ShowCostDistribution(int fallbackDays)
    {
        // Recalculate computes the distribution and Paint draws it only when this is set.
        m_cost = true;
        m_costState.fallbackDays = fallbackDays;
    }
    // Takes ownership: the series must come from new, and the caller must not delete it.
    void AddOverlay(CTechAnalysisObj* series)
    {
        series->SetOwner(this);
        m_overlays.emplace_back(series);
    }
    void SetRect(const RECT& rect, CDC* dc)
    {
        m_painter.RecalcMargins(dc);
        // Set between the two calls on purpose: RecalcMargins could overwrite the 8 pixels, and
        // Layout has to see them.
        m_painter.m_marginRight = 8;
        m_painter.Layout(rect);
    }
    void ShowLast(int count)
    {
        visibleCount = count;
        // With 100 bars and a count of 30 the view starts at bar 70. With only 20 bars it starts
        // at 0, and GetVisibleEnd stops at 20.
        firstVisible = std::max(0, GetBarCount() - count);
    }
    // SetDataCount, Evaluate and CalcRange of every series.
    void Recalculate()
    {
        const int n = GetBarCount();
        for (CTechAnalysisObj* s : AllSeries()) {
            s->SetDataCount(n);
            // Evaluated over all bars and not just the view, so that a moving average at the left
            // edge still has its earlier bars.
            s->Evaluate(GetBars(), 0, n, nullptr, nullptr);
        }
        const int end = GetVisibleEnd();
        double min = kNoMinimum, max = kNoMaximum;
        for (CTechAnalysisObj* s : AllSeries()) {
            s->CalcRange(this, firstVisible, end, 1);
            // A series that found no range keeps the sentinel and is left out. Ranges of 10 to 12
            // and 9 to 11 join to 9 to 12.
            if (s->m_max != kNoMaximum)
                max = std::max(max, s->m_max);
            if (s->m_min != kNoMinimum)
                min = std::min(min, s->m_min);
        }
        // No series has a value in view: a scale of 0 to 1 keeps the height from being zero.
        if (max == kNoMaximum || min == kNoMinimum) {
            min = 0;
            max = 1;
        }
        m_painter.SetScale(min, max, -1, -1, -1, 2, -1);
        m_painter.SetWorldRect(firstVisible, min, end, max);
        // Bars per time unit: 120 visible bars give 20. Fewer than 6 would divide to 0, so the
        // step is held at 1.
        const int perUnit = std::max(1, visibleCount / kTimeUnits);
        m_painter.SetSecondaryScale(firstVisible, end, -1, firstVisible, perUnit, 0, -1);
        // With no bars in view, end - 1 would not be a valid bar index.
        if (m_cost && end > 0) {
            m_painter.m_barPriceUnit = Unit();
            m_painter.ComputeCostDistribution(m_costState, m_bars->data(), GetBarCount(), end - 1, m_source);
        }
    }
    void Paint(CDC* dc)
    {
        m_painter.BeginPaint(dc);
        // The grid and frame go first so that the series are drawn over them.
        m_painter.DrawGrid();
        m_painter.DrawFrame();
        const RECT plot = m_painter.GetPlotRect();
        for (CTechAnalysisObj* s : AllSeries())
            s->DrawLines(dc, plot, this, firstVisible, GetVisibleEnd() - firstVisible);
        if (m_cost) {
            BuildColourSteps();
            // The legend beside the chips over the K-line's right third.
            RECT legend = plot;
            // A plot from 0 to 900 leaves the legend's right edge at 600.
            legend.right -= (plot.right - plot.left) / 3;
            m_painter.DrawCostDistribution(m_costState, GetColourStepTable(), legend, m_source);
        }
        m_painter.EndPaint(dc);
        // The title's own pass draws over the figure: no second background.
        const uint32_t flags = m_painter.m_flags;
        // The saved flags are put back at the end, otherwise the next Paint would start without
        // clearing the old picture.
        m_painter.m_flags &= ~static_cast<uint32_t>(kPainterFillBackground | kPainterBorder);
        if (!titleItems.empty()) {
            std::vector<ColoredText*> items;
            // The list holds pointers into titleItems, which must not change until the title is
            // drawn.
            for (ColoredText& item : titleItems)
                items.push_back(&item);
            // The null entry marks the end, since DrawTitleList is given no count.
            items.push_back(nullptr);
            m_painter.BeginPaint(dc);
            m_painter.DrawTitleList(items.data());
            m_painter.EndPaint(dc);
        } else {
            // With overlays present the first one supplies the title instead of the main series,
            // using its values at the last visible bar.
            CTechAnalysisObj* titled = m_overlays.empty() ? m_series : m_overlays.front().get();
            titled->DrawTitle(dc, this, GetVisibleEnd() - 1, 2, 0, 0, 0, 0);
        }
        m_painter.m_flags = flags;
    }

    // The painter's owner.
    CChartPainter* GetPainter() override { return &m_painter; }
    int TestFigureFlag(int) override { return 0; }
    bool IsModeBit1Set() override { return false; }
    uint32_t GetFigureStyle() override { return 0; }
    bool GetTimeText(double position, int format, CString& out) override
    {
        if (GetBarCount() == 0)
            return false;
        // Positions left or right of the data take the first or last bar's date.
        const int bar = std::clamp(static_cast<int>(position), 0, GetBarCount() - 1);
        const int date = Bar(bar).date;
        // Dates are packed decimals: 20240315 splits into 2024, 3 and 15. The first visible bar
        // shows the year, later ones only month and day unless format 4 asks for the full date.
        if (format == 4 || bar == firstVisible)
            out.Format("%04d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
        else
            out.Format("%02d/%02d", date / 100 % 100, date % 100);
        return true;
    }
    int GetPictureNumber() override { return -1; }
    int GetTitleMarkKind() override { return 0; }
    int GetTitleMarkIndex() override { return 0; }
    void OrTitleMarkState(uint32_t) override {}
    int GetExtremeBar(bool lowest) override
    {
        BarMark* mark = lowest ? m_series->GetLowestBar() : m_series->GetHighestBar();
        return mark != nullptr ? mark->bar : -1;
    }
    int GetSignalSeriesCount() override { return 0; }
    const ChartSignalSeries* GetSignalSeries(int) override { return nullptr; }

    CFigurePainter* GetFigurePainter() override { return &m_painter; }
    CTechAnalysisObj* GetSeries() override { return m_series; }
    CZqDataSource* GetDataSource() override { return m_source; }
    int GetBarCount() override { return static_cast<int>(m_bars->size()); }
    const uint8_t* GetBars() override { return reinterpret_cast<const uint8_t*>(m_bars->data()); }
    int GetFirstVisibleBar() override { return firstVisible; }
    int GetVisibleCount() override { return visibleCount; }
    // One past the last visible bar, never beyond the data.
    int GetVisibleEnd() override { return std::min(GetBarCount(), firstVisible + visibleCount); }
    uint32_t GetDisplayUnitWord() override { return 0; }
    double GetCursorBarValue() override
    {
        // The first visible bar stands for the cursor's bar; with no bars the result is
        // kInvalidValue.
        return firstVisible < GetBarCount() ? (*m_bars)[static_cast<size_t>(firstVisible)].open : kInvalidValue;
    }
    int GetPriceUnit() override { return priceUnit; }
    std::vector<TechAnalysisFigure*> GetScaleGroup() override { return {}; }
    double GetHighestPrice(int start, int end) override
    {
        // An empty span returns the sentinel unchanged, which callers have to test for. Prices are
        // returned in display units: a stored 12500 becomes 12.5 at a unit of 1000.
        double r = kNoMaximum;
        for (int i = start; i < end; ++i)
            r = std::max(r, Bar(i).high / Unit());
        return r;
    }
    double GetLowestPrice(int start, int end) override
    {
        double r = kNoMinimum;
        for (int i = start; i < end; ++i)
            r = std::min(r, Bar(i).low / Unit());
        return r;
    }
    int FindExtremeBars(int start, int end, BarMark* highest, BarMark* lowest) override
    {
        for (int i = start; i < end; ++i) {
            // A negative bar means nothing has been found yet; otherwise the caller's earlier mark
            // competes with this span. The strict comparison keeps the earliest of equal highs,
            // and likewise of equal lows below.
            if (highest->bar < 0 || Bar(i).high / Unit() > highest->value)
                *highest = BarMark{i, Bar(i).high / Unit()};
            if (lowest->bar < 0 || Bar(i).low / Unit() < lowest->value)
                *lowest = BarMark{i, Bar(i).low / Unit()};
        }
        return 1;
    }
    int DrawSeriesLine(uint32_t flags, CDC*, const RECT&, const ColorItem& style, const CalcValue* first, double,
                       double, int start, int count, int, int16_t*, IndicatorLine* line) override
    {
        const std::vector<ChartXPosition> xs = Slots(count);
        PixelWorld world(m_painter);
        // The line's own elements are used only if they reach the end of the view: start 70 and
        // count 30 need at least 100. They are then indexed from start, whereas first already
        // begins at the first drawn bar and is indexed from 0.
        const bool whole = line != nullptr && line->elements != nullptr && line->count >= start + count;
        SeriesPens pens{&style, &m_rise, &m_fall, &m_riseFill, &m_fall};
        // Four fifths of the bar spacing is the width handed over, so bars 10 pixels apart get 8
        // and a gap remains.
        m_painter.DrawSeries(flags, xs.data(), 0, count, whole ? line->elements : first, whole ? line->count : count,
                             whole ? start : 0, count, static_cast<float>(m_painter.BarSpacing(count) * 0.8), pens,
                             1, nullptr, line);
        return 1;
    }
    int HitTestSeriesLine(int, int, uint32_t, const CalcValue*, double, double, int, int, int, int16_t*,
                          IndicatorLine*) override
    {
        return -1;
    }
    // Candles on a scale of display prices: the bars' stored units are Unit() times larger.
    int DrawCandles(CDC*, const RECT&, int start, int count, int style) override
    {
        const std::vector<ChartXPosition> xs = Slots(count);
        PixelWorld world(m_painter);
        const double min = m_painter.m_min, max = m_painter.m_max;
        // The scale is raised to stored units for the duration of the call, so 12.5 becomes 12500
        // and matches the raw bars. Both limits are put back below, because the series and the
        // axis go on using display prices.
        m_painter.m_min = min * Unit();
        m_painter.m_max = max * Unit();
        CandleRequest request;
        // A style of 0 or less falls back to plain candles.
        request.style = style > 0 ? style : kBarCandle;
        // Bars 10 pixels apart give a body width of 7; very dense bars end at 0 instead of going
        // negative.
        const int width = std::max(0, static_cast<int>(m_painter.BarSpacing(count) * 0.8) - 1);
        m_painter.DrawCandles(request, xs.data(), count, m_bars->data(), GetBarCount(), start, count, width, &m_rise,
                              &m_fall, &m_riseFill, &m_fall);
        m_painter.m_min = min;
        m_painter.m_max = max;
        return 1;
    }
    int HitTestCandles(int, int, int, int) override { return -1; }
    const BarRecord* GetFigureBars(int* count) override
    {
        *count = static_cast<int>(m_bars->size());
        return m_bars->data();
    }
    bool SkipsCandleTest() override { return true; }

    int firstVisible = 0;
    int visibleCount = 0;
    // Stored units per displayed price: 12500 is shown as 12.50.
    int priceUnit = 1000;
    // A title strip of items of the figure's own in place of the series' title.
    std::vector<ColoredText> titleItems;

private:
    // The figure painter draws series in plot pixels; the stand-in's own world is bars and values.
    struct PixelWorld {
        // Saves the world before replacing it, in the argument order of SetWorldRect, so that the
        // destructor can hand the four values straight back.
        explicit PixelWorld(CFigurePainter& p)
            : p(p), saved{p.m_worldXMin, p.m_worldYMin, p.m_worldXMax, p.m_worldYMax}
        {
            // The world gets the plot's size, which makes one world unit one pixel.
            p.SetWorldRect(0, 0, p.m_plotWidth, p.m_plotHeight);
        }
        // Runs when the drawing callback returns or throws, so the next series finds the bar and
        // value world again.
        ~PixelWorld() { p.SetWorldRect(saved[0], saved[1], saved[2], saved[3]); }
        CFigurePainter& p;
        double saved[4];
    };
    // The slots count from the first drawn bar, not from the first bar of the data; a negative
    // count gives an empty list.
    std::vector<ChartXPosition> Slots(int count) const
    {
        std::vector<ChartXPosition> xs(static_cast<size_t>(std::max(0, count)));
        for (int k = 0; k < count; ++k)
            xs[static_cast<size_t>(k)] = ChartXPosition{static_cast<float>(m_painter.BarX(k, count)), k};
        return xs;
    }
    static ColorItem Pen(COLORREF colour)
    {
        ColorItem item{};
        item.color = colour;
        item.penWidth = 1;
        return item;
    }
    // Rising bodies are filled with black inside a red outline; falling ones use m_fall for
    // outline and filling alike.
    ColorItem m_rise = Pen(RGB(255, 60, 60)), m_fall = Pen(RGB(0, 230, 230)), m_riseFill = Pen(RGB(0, 0, 0));
    const BarRecord& Bar(int i) const { return (*m_bars)[static_cast<size_t>(i)]; }
    // Falls back to 1 so that prices are never divided by zero or by a negative unit.
    double Unit() const { return priceUnit > 0 ? priceUnit : 1; }
    std::vector<CTechAnalysisObj*> AllSeries()
    {
        // The main series comes first, so overlays are drawn on top of it. The pointers are
        // borrowed and stay valid while the figure keeps its overlays.
        std::vector<CTechAnalysisObj*> all{m_series};
        for (auto& o : m_overlays)
            all.push_back(o.get());
        return all;
    }
    CFigurePainter m_painter;
    CTechAnalysisObj* m_series;
    std::vector<std::unique_ptr<CTechAnalysisObj>> m_overlays;
    const std::vector<BarRecord>* m_bars;
    CZqDataSource* m_source;
    bool m_cost = false;
    CostDistributionState m_costState;
};
