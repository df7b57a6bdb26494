// A chart figure for the benchmark and the demo, until the chart figures land: one painter,
// a main series (the price series or a formula's) and overlay series drawn on its scale.
#pragma once
#include <windows.h>
#include <algorithm>
#include <memory>
#include <vector>
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/indicators/TechAnalysisFigure.h"
#include "chartlib/indicators/TechAnalysisObj.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/ZqDataSource.h"
#include "shared/market/BarRecord.h"

class ChartFigureStandIn : public TechAnalysisFigure {
public:
    ChartFigureStandIn(CTechAnalysisObj* series, const std::vector<BarRecord>* bars, CZqDataSource* source)
        : m_series(series), m_bars(bars), m_source(source)
    {
        m_series->SetOwner(this);
        m_painter.m_flags = kPainterFillBackground | kPainterBorder | kPainterLeftScale | kPainterRightMargin |
                            kPainterTopMargin | kPainterLeftMargin;
    }
    void AddOverlay(CTechAnalysisObj* series)
    {
        series->SetOwner(this);
        m_overlays.emplace_back(series);
    }
    void SetRect(const RECT& rect, CDC* dc)
    {
        m_painter.RecalcMargins(dc);
        m_painter.m_marginRight = 8;
        m_painter.Layout(rect);
    }
    void ShowLast(int count)
    {
        visibleCount = count;
        firstVisible = std::max(0, GetBarCount() - count);
    }
    // SetDataCount, Evaluate and CalcRange of every series.
    void Recalculate()
    {
        const int n = GetBarCount();
        for (CTechAnalysisObj* s : AllSeries()) {
            s->SetDataCount(n);
            s->Evaluate(GetBars(), 0, n, nullptr, nullptr);
        }
        const int end = GetVisibleEnd();
        double min = kNoMinimum, max = kNoMaximum;
        for (CTechAnalysisObj* s : AllSeries()) {
            s->CalcRange(this, firstVisible, end, 1);
            if (s->m_max != kNoMaximum)
                max = std::max(max, s->m_max);
            if (s->m_min != kNoMinimum)
                min = std::min(min, s->m_min);
        }
        if (max == kNoMaximum || min == kNoMinimum) {
            min = 0;
            max = 1;
        }
        m_painter.SetScale(min, max, -1, -1, -1, 2, -1);
        m_painter.SetWorldRect(firstVisible, min, end, max);
    }
    void Paint(CDC* dc)
    {
        m_painter.BeginPaint(dc);
        m_painter.DrawFrame();
        const RECT plot = m_painter.GetPlotRect();
        for (CTechAnalysisObj* s : AllSeries())
            s->DrawLines(dc, plot, this, firstVisible, GetVisibleEnd() - firstVisible);
        m_painter.EndPaint(dc);
        // The title's own pass draws over the figure: no second background.
        CTechAnalysisObj* titled = m_overlays.empty() ? m_series : m_overlays.front().get();
        const uint32_t flags = m_painter.m_flags;
        m_painter.m_flags &= ~static_cast<uint32_t>(kPainterFillBackground | kPainterBorder);
        titled->DrawTitle(dc, this, GetVisibleEnd() - 1, 2, 0, 0, 0, 0);
        m_painter.m_flags = flags;
    }

    CFigurePainter* GetFigurePainter() override { return &m_painter; }
    CTechAnalysisObj* GetSeries() override { return m_series; }
    CZqDataSource* GetDataSource() override { return m_source; }
    int GetBarCount() override { return static_cast<int>(m_bars->size()); }
    const uint8_t* GetBars() override { return reinterpret_cast<const uint8_t*>(m_bars->data()); }
    int GetFirstVisibleBar() override { return firstVisible; }
    int GetVisibleCount() override { return visibleCount; }
    int GetVisibleEnd() override { return std::min(GetBarCount(), firstVisible + visibleCount); }
    uint32_t GetDisplayUnitWord() override { return 0; }
    double GetCursorBarValue() override
    {
        return firstVisible < GetBarCount() ? (*m_bars)[static_cast<size_t>(firstVisible)].open : kInvalidValue;
    }
    int GetPriceUnit() override { return priceUnit; }
    std::vector<TechAnalysisFigure*> GetScaleGroup() override { return {}; }
    double GetHighestPrice(int start, int end) override
    {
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
        m_painter.DrawSeriesLine(flags, style, first, start, count, line);
        return 1;
    }
    int HitTestSeriesLine(int, int, uint32_t, const CalcValue*, double, double, int, int, int, int16_t*,
                          IndicatorLine*) override
    {
        return -1;
    }
    int DrawCandles(CDC*, const RECT&, int start, int count, int style) override
    {
        BarMark* high = m_series->GetHighestBar();
        BarMark* low = m_series->GetLowestBar();
        m_painter.DrawPriceBars(m_bars->data(), start, count, style, high != nullptr ? high->bar : -1,
                                low != nullptr ? low->bar : -1, Unit());
        return 1;
    }
    int HitTestCandles(int, int, int, int) override { return -1; }
    bool SkipsCandleTest() override { return true; }

    int firstVisible = 0;
    int visibleCount = 0;
    int priceUnit = 1000;

private:
    const BarRecord& Bar(int i) const { return (*m_bars)[static_cast<size_t>(i)]; }
    double Unit() const { return priceUnit > 0 ? priceUnit : 1; }
    std::vector<CTechAnalysisObj*> AllSeries()
    {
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
};
