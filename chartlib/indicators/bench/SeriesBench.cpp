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
#include "chartlib/indicators/bench/IndicatorCharts.h"
#include "chartlib/objects/bench/DemoDayBars.h"
#include "chartlib/indicators/bench/IndicatorShelf.h"
#include "formula/engine/ElementPool.h"
#include "platform/classlib/DC.h"

namespace {

constexpr int kBars = 2500;
constexpr int kWidth = 1200;
constexpr int kHeight = 700;
constexpr int kRepeats = 31;

double Now() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// New bar data, the whole recalculation and one paint pass.
double Pass(IndicatorCharts& charts, const std::vector<BarRecord>& all, CDC* dc, int count)
{
    const double start = Now();
    charts.SetBars(all, static_cast<size_t>(count));
    ElementPoolScope pool;
    charts.RecalculateAndPaint(dc, count);
    ::GdiFlush();
    return Now() - start;
}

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
    IndicatorCharts charts;
    // The stock's last 2,500 days (its history repeated when it is shorter).
    std::vector<BarRecord> all;
    while (all.size() < kBars)
        for (const BarRecord& b : demo.bars)
            if (all.size() < kBars)
                all.push_back(b);
    if (demo.bars.size() > kBars)
        all.assign(demo.bars.end() - kBars, demo.bars.end());
    charts.SetBars(all, kBars);
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(screen));
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    charts.Layout(RECT{0, 0, kWidth, kHeight}, &dc);

    std::printf("%s %s: %zu day bars (%zu in the store), %d x %d memory picture\n", (LPCSTR)demo.code,
                (LPCSTR)demo.name, all.size(), demo.bars.size(), kWidth, kHeight);
    std::vector<double> full, newBar;
    for (int r = 0; r < kRepeats; ++r)
        full.push_back(Pass(charts, all, &dc, kBars));
    for (int r = 0; r < kRepeats; ++r) {
        Pass(charts, all, &dc, kBars - 1);
        newBar.push_back(Pass(charts, all, &dc, kBars));
    }
    const double a = Median(full), b = Median(newBar);
    std::printf("recalculation and repaint of the three figures: median %6.2f ms (target < 16 ms)\n", a);
    std::printf("the same after one new bar:                      median %6.2f ms (target < 16 ms)\n", b);
    ::SelectObject(dc.GetSafeHdc(), old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc.Detach());
    return a < 16 && b < 16 ? 0 : 1;
}
