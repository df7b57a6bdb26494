// The minute chart's benchmark: the trend and volume figures with the chart painter drawn
// into a 1,200 x 700 memory picture, over one day (241 points, target under 2 ms), over four
// days (964 points, under 4 ms), and one pushed minute (a series whose first changed point is
// its last, drawn into the plot rectangle it repaints, under 1 ms). Prints the medians; the
// exit code is 1 when a target is missed.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 700;
// An odd count leaves a true middle value: after sorting 31 times, Median returns the one at index
// 15, with 15 on either side.
constexpr int kRepeats = 31;

// Stands in for the chart's window. The four conversions leave their argument as it is, so logical
// and device coordinates are the same, and GetDrawRect gives the whole picture.
class BenchHost : public CZqView {
public:
    void PointToLogical(CPoint&) override {}
    void RectToLogical(CRect&) override {}
    void PointToDevice(CPoint&) override {}
    void RectToDevice(CRect&) override {}
    void GetDrawRect(CRect& rect) override { rect = CRect(0, 0, kWidth, kHeight); }
    // Keeps the rectangle of the most recent call only. The pushed minute reads it after Feed to
    // set its clip.
    void InvalidateObject(CZqBase* object) override { repaint = object->repaintRect; }
    void BlitLastFrame(CDC*) override {}
    void SetTotalSize(int, int, int) override {}
    void RedrawHost() override {}
    CDocument* GetPageDocument() override { return nullptr; }
    CRect repaint;
};

// Days of minutes: a seeded random walk around a previous close of 10.00, with averages and
// volumes.
struct MinuteDays {
    explicit MinuteDays(int points) : prices(static_cast<size_t>(points) * sizeof(MinutePricePoint)),
                                      averages(static_cast<size_t>(points)), volumes(static_cast<size_t>(points))
    {
        // The fixed seed makes every MinuteDays of the same length hold the same walk, so the
        // medians of two runs can be compared.
        std::mt19937 rng(11);
        std::normal_distribution<double> step(0, 6);
        double price = 10000, amount = 0, shares = 0;
        for (int i = 0; i < points; ++i) {
            // Holds the price within ten per cent of the close before, which is 10000 in these
            // units: 9000 to 11000.
            price = std::clamp(price + step(rng), 9000.0, 11000.0);
            const int32_t volume = 1000 + static_cast<int32_t>(rng() % 50000);
            // The average is weighted by volume: 2,000 shares at 10000 and then 1,000 at 10006
            // give 30,006,000 / 3,000 = 10002. Each volume is at least 1000, so the division never
            // meets zero.
            amount += price * volume;
            shares += volume;
            SetPointPrice(reinterpret_cast<MinutePricePoint*>(prices.data()), i, static_cast<int32_t>(price));
            averages[static_cast<size_t>(i)] = static_cast<int32_t>(amount / shares);
            volumes[static_cast<size_t>(i)] = volume;
        }
    }
    std::vector<unsigned char> prices;
    std::vector<int32_t> averages, volumes;
};

// Both figures get the address of host and pointers into days, so a Chart must stay where it was
// built; a copy's figures would still point into the first one. The trend takes the upper 500 rows
// of the picture and the volume the lower 200.
struct Chart {
    explicit Chart(int points) : days(points), trend(RECT{0, 0, kWidth, 500}, &host, 0x20000),
                                 volume(RECT{0, 500, kWidth, kHeight}, &host, 0x20000)
    {
        for (CDrawTechKLine* figure : {static_cast<CDrawTechKLine*>(&trend), static_cast<CDrawTechKLine*>(&volume)})
            figure->SetBarCount(points);
        // Prices are in thousandths: 10000 / 1000 is shown as 10.00.
        trend.priceDivisor = 1000;
        trend.priceDecimals = 2;
        trend.SetRows(8, 1);
        volume.SetRows(4, 1);
        Feed(points, 0);
    }
    // Hands both figures the full series. Only first differs between uses: 0 marks all points as
    // changed, and 240 of 241 marks just the last.
    void Feed(int count, int first)
    {
        // The two figures take their entries in a different order: prices then averages for the
        // trend, volumes then prices for the volume. The tables are members, so they outlast this
        // call.
        trendEntries = {days.prices.data(), days.averages.data()};
        volumeEntries = {days.volumes.data(), days.prices.data()};
        MinuteSeries series;
        series.count = count;
        series.first = first;
        series.reference = 10000;
        series.entryCount = 2;
        series.entries = trendEntries.data();
        trend.SetTrendSeries(series, nullptr, &host);
        series.entries = volumeEntries.data();
        volume.SetVolumeSeries(series, &host);
    }
    void Draw(CDC* dc)
    {
        trend.Draw(dc, CRect());
        volume.Draw(dc, CRect());
    }
    BenchHost host;
    MinuteDays days;
    CDrawTStockTrend trend;
    CDrawTVolume volume;
    std::vector<void*> trendEntries, volumeEntries;
};

template <typename F>
double Median(F&& run)
{
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main()
{
    GetPublicData()->LoadDefaults();
    InstallChartFigureServices();
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and a
    // bitmap compatible with it would be monochrome too.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
    ::ReleaseDC(NULL, screen);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    CDC dc;
    dc.Attach(memory);

    bool met = true;
    std::printf("%d x %d memory picture\n", kWidth, kHeight);
    struct Row {
        const char* name;
        int points;
        double target;
    };
    for (const Row& row : {Row{"trend and volume over 241 points, target < 2 ms", 241, 2.0},
                           Row{"trend and volume over 964 points (four days), target < 4 ms", 964, 4.0}}) {
        // Built outside the timed call, so feeding the series does not count here.
        Chart chart(row.points);
        const double median = Median([&] { chart.Draw(&dc); });
        std::printf("%-64s median %6.2f ms\n", row.name, median);
        met = met && median < row.target;
    }
    Chart pushed(241);
    // Here the feed is timed with the drawing, as a pushed minute costs both. The constructor has
    // already fed all 241 points.
    const double push = Median([&] {
        pushed.Feed(241, 240);
        // IntersectClipRect can only narrow the clip, so it is restored after each repeat.
        const int saved = dc.SaveDC();
        const CRect plot = pushed.host.repaint;
        dc.IntersectClipRect(plot.left, plot.top, plot.right, plot.bottom);
        pushed.Draw(&dc);
        dc.RestoreDC(saved);
    });
    std::printf("%-64s median %6.2f ms\n", "one pushed minute over 241 points, target < 1 ms", push);
    met = met && push < 1.0;

    // The CDC gives the handle up first, as the context is deleted by hand below. The bitmap must
    // be selected out before it can be deleted.
    dc.Detach();
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    return met ? 0 : 1;
}
