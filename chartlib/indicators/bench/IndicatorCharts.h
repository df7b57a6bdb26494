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
        priceFigure.ShowValues();
        priceFigure.ShowCostDistribution(kCostWindowDays);
        kdjFigure.ShowTimeAxis();
    }
    // The cost distribution's window while the float is not known.
    static constexpr int kCostWindowDays = 120;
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
            if (f == &priceFigure)
                SetPriceTitle();
            f->Paint(dc);
        }
    }
    // The price figure's title: the stock and the last bar in view.
    CString stockTitle;
    void SetPriceTitle()
    {
        priceFigure.titleItems.clear();
        const int last = priceFigure.GetVisibleEnd() - 1;
        if (last < 0)
            return;
        const BarRecord& b = bars[static_cast<size_t>(last)];
        const BarRecord& before = bars[static_cast<size_t>(std::max(0, last - 1))];
        const double unit = priceFigure.priceUnit > 0 ? priceFigure.priceUnit : 1;
        const COLORREF text = RGB(192, 192, 192), rise = RGB(255, 60, 60), fall = RGB(0, 230, 0);
        const COLORREF change = b.close >= before.close ? rise : fall;
        priceFigure.titleItems = {
            ColoredText{stockTitle, 0, RGB(255, 255, 0), 0, kColoredTextHighlight, 0},
            ColoredText{"开", b.open / unit, text, 2, 0, 0},
            ColoredText{"高", b.high / unit, text, 2, 0, 0},
            ColoredText{"低", b.low / unit, text, 2, 0, 0},
            ColoredText{"收", b.close / unit, change, 2, 0, 0},
            ColoredText{"涨跌", (b.close - before.close) / unit, change, 2, kColoredTextArrow, 0},
        };
    }
};
