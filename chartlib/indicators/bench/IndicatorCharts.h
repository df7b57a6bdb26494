// A K-line figure with three moving averages over its candles, and MACD and KDJ figures below
// it, over one stock's day bars: the scene of the series benchmark and of the demo.
#pragma once
#include <windows.h>
#include <algorithm>
#include <memory>
#include <vector>
#include "chartlib/indicators/TechAnalysisObj.h"
#include "chartlib/indicators/bench/ChartFigureStandIn.h"
#include "formula/engine/ZqDataSource.h"
#include "shared/market/BarRecord.h"

struct IndicatorCharts {
    std::vector<BarRecord> bars;
    CZqDataSource source;
    std::unique_ptr<CTechAnalysisObj> kline{CreateTechAnalysisObj("KLINE", true)};
    CTechAnalysisObj macd, kdj;
    ChartFigureStandIn priceFigure{kline.get(), &bars, &source};
    ChartFigureStandIn macdFigure{&macd, &bars, &source};
    ChartFigureStandIn kdjFigure{&kdj, &bars, &source};

    // The formulas "MA", "MACD" and "KDJ" must be in the formula map (IndicatorShelf).
    IndicatorCharts()
    {
        auto* ma = new CTechAnalysisObj;
        ma->SetFormula("MA", 1);
        priceFigure.AddOverlay(ma);
        macd.SetFormula("MACD", 1);
        kdj.SetFormula("KDJ", 1);
    }
    std::vector<ChartFigureStandIn*> Figures() { return {&priceFigure, &macdFigure, &kdjFigure}; }
    // The first count bars of all become the figures' bars and the data of the formulas.
    void SetBars(const std::vector<BarRecord>& all, size_t count)
    {
        bars.assign(all.begin(), all.begin() + static_cast<ptrdiff_t>(std::min(count, all.size())));
        source.SetBars(bars.data(), static_cast<int32_t>(bars.size()), 1, 1, 0, 1000, 2, 0, false);
    }
    void Layout(const RECT& area, CDC* dc)
    {
        const int h = area.bottom - area.top;
        const int priceBottom = area.top + h * 57 / 100, macdBottom = area.top + h * 78 / 100;
        priceFigure.SetRect(RECT{area.left, area.top, area.right, priceBottom}, dc);
        macdFigure.SetRect(RECT{area.left, priceBottom, area.right, macdBottom}, dc);
        kdjFigure.SetRect(RECT{area.left, macdBottom, area.right, area.bottom}, dc);
    }
    // The figures show the last shown bars: recalculated and painted.
    void RecalculateAndPaint(CDC* dc, int shown)
    {
        for (ChartFigureStandIn* f : Figures()) {
            f->ShowLast(shown);
            f->Recalculate();
            f->Paint(dc);
        }
    }
};
