// The indicator series' benchmark: a demo stock's 2,500 day bars under a K-line figure with
// three moving averages, a MACD and a KDJ figure; SetDataCount, Evaluate and CalcRange of
// every series and one paint pass of the three figures into a 1,200 x 700 memory picture,
// then the same after one new bar. Prints the medians; target under 16 ms for each.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>
#include "chartlib/indicators/TechAnalysisObj.h"
#include "chartlib/indicators/bench/ChartFigureStandIn.h"
#include "chartlib/indicators/bench/DemoDayBars.h"
#include "chartlib/indicators/bench/IndicatorShelf.h"
#include "formula/engine/ElementPool.h"
#include "platform/classlib/DC.h"

namespace {

constexpr int kBars = 2500;
constexpr int kWidth = 1200;
constexpr int kHeight = 700;
constexpr int kRepeats = 31;

double Now() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Charts {
    std::vector<BarRecord> bars;
    CZqDataSource source;
    std::unique_ptr<CTechAnalysisObj> kline{CreateTechAnalysisObj("KLINE", true)};
    CTechAnalysisObj macd, kdj;
    ChartFigureStandIn priceFigure{kline.get(), &bars, &source};
    ChartFigureStandIn macdFigure{&macd, &bars, &source};
    ChartFigureStandIn kdjFigure{&kdj, &bars, &source};

    Charts()
    {
        auto* ma = new CTechAnalysisObj;
        ma->SetFormula("MA", 1);
        priceFigure.AddOverlay(ma);
        macd.SetFormula("MACD", 1);
        kdj.SetFormula("KDJ", 1);
    }
    std::vector<ChartFigureStandIn*> Figures() { return {&priceFigure, &macdFigure, &kdjFigure}; }
    void Layout(CDC* dc)
    {
        priceFigure.SetRect(RECT{0, 0, kWidth, 400}, dc);
        macdFigure.SetRect(RECT{0, 400, kWidth, 550}, dc);
        kdjFigure.SetRect(RECT{0, 550, kWidth, kHeight}, dc);
    }
    // New bar data, the whole recalculation and one paint pass.
    double Pass(CDC* dc, int count)
    {
        const double start = Now();
        source.SetBars(bars.data(), count, 1, 1, 0, 1000, 2, 0, false);
        ElementPoolScope pool;
        for (ChartFigureStandIn* f : Figures()) {
            f->ShowLast(count);
            f->visibleCount = count;
            f->firstVisible = 0;
            f->Recalculate();
            f->Paint(dc);
        }
        ::GdiFlush();
        return Now() - start;
    }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main()
{
    IndicatorShelf shelf;
    DemoDayBars demo = LoadDemoDayBars("benchdemo");
    if (demo.bars.size() < 2) {
        std::printf("no day bars in the demo market\n");
        return 1;
    }
    Charts charts;
    // The stock's last 2,500 days (its history repeated when it is shorter).
    while (charts.bars.size() < kBars)
        for (const BarRecord& b : demo.bars)
            if (charts.bars.size() < kBars)
                charts.bars.push_back(b);
    if (demo.bars.size() > kBars)
        charts.bars.assign(demo.bars.end() - kBars, demo.bars.end());
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(screen));
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    charts.Layout(&dc);

    std::printf("%s %s: %zu day bars (%zu in the store), %d x %d memory picture\n", (LPCSTR)demo.code,
                (LPCSTR)demo.name, charts.bars.size(), demo.bars.size(), kWidth, kHeight);
    std::vector<double> full, newBar;
    for (int r = 0; r < kRepeats; ++r)
        full.push_back(charts.Pass(&dc, kBars));
    for (int r = 0; r < kRepeats; ++r) {
        charts.Pass(&dc, kBars - 1);
        newBar.push_back(charts.Pass(&dc, kBars));
    }
    const double a = Median(full), b = Median(newBar);
    std::printf("recalculation and repaint of the three figures: median %6.2f ms (target < 16 ms)\n", a);
    std::printf("the same after one new bar:                      median %6.2f ms (target < 16 ms)\n", b);
    ::SelectObject(dc.GetSafeHdc(), old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc.Detach());
    return a < 16 && b < 16 ? 0 : 1;
}
