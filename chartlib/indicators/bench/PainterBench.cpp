// The figure painter's benchmark: one repaint of a figure of 5,000 visible day bars (candles,
// a value line, volume bars and a DRAWBAND series) into a 1,600 x 600 memory picture, repeated.
// Prints the median per repaint and per 1,000 bars; target under 8 ms per repaint.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/String.h"
#include "shared/market/BarRecord.h"

namespace {

constexpr int kBars = 5000;
constexpr int kWidth = 1600;
constexpr int kHeight = 600;
// Odd, so that the sorted times have a middle one, at index 20.
constexpr int kRepeats = 41;

// Milliseconds on a steady clock. Only the difference between two calls has a meaning.
double Now() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Answers the painter's questions with fixed neutral values, so that the time measured is the
// painter's own. Only the painter and the bars are real, and both are borrowed: they have to
// outlive the owner.
class BenchOwner : public ChartPainterOwner {
public:
    explicit BenchOwner(CChartPainter* p, const std::vector<BarRecord>* bars) : m_painter(p), m_bars(bars) {}
    CChartPainter* GetPainter() override { return m_painter; }
    int TestFigureFlag(int) override { return 0; }
    bool IsModeBit1Set() override { return false; }
    uint32_t GetFigureStyle() override { return 0; }
    bool GetTimeText(double, int, CString&) override { return false; }
    int GetPictureNumber() override { return -1; }
    int GetTitleMarkKind() override { return 0; }
    int GetTitleMarkIndex() override { return 0; }
    void OrTitleMarkState(uint32_t) override {}
    int GetExtremeBar(bool) override { return -1; }
    int GetSignalSeriesCount() override { return 0; }
    const ChartSignalSeries* GetSignalSeries(int) override { return nullptr; }
    // Gives out the vector's own storage, so the bars must not be resized while a painter may
    // still read them.
    const BarRecord* GetFigureBars(int* count) override
    {
        *count = static_cast<int>(m_bars->size());
        return m_bars->data();
    }

private:
    CChartPainter* m_painter;
    const std::vector<BarRecord>* m_bars;
};

// The braces set the remaining fields to zero; only the colour and the width are chosen.
ColorItem Pen(COLORREF c)
{
    ColorItem item{};
    item.color = c;
    item.penWidth = 1;
    return item;
}

}  // namespace

int main()
{
    GetPublicData()->LoadDefaults();
    std::vector<BarRecord> bars(kBars);
    // The walk comes from two waves instead of random numbers, so every run draws the same
    // picture. Bar 0 opens at 10000, moves by 0 + 60 and closes at 10060; its high is 10100 and
    // its low 9965. Each bar opens at the close before it.
    int price = 10000;
    for (int i = 0; i < kBars; ++i) {
        BarRecord& b = bars[static_cast<size_t>(i)];
        b.date = 20000101 + i;
        b.open = price;
        price = std::max(1000, price + static_cast<int>(std::lround(std::sin(i * 0.37) * 180 + std::cos(i * 0.011) * 60)));
        b.close = price;
        b.high = std::max(b.open, b.close) + 40 + i % 7 * 9;
        b.low = std::min(b.open, b.close) - 35 - i % 5 * 11;
        // Stays between 100000 and 149999, below the 160000 at the top of the volume scale.
        b.volume = static_cast<uint32_t>(100000 + (i * 7919) % 50000);
    }
    CFigurePainter candles, volume;
    BenchOwner candleOwner(&candles, &bars), volumeOwner(&volume, &bars);
    candles.SetOwner(&candleOwner);
    volume.SetOwner(&volumeOwner);
    for (CFigurePainter* p : {&candles, &volume}) {
        p->m_flags = 0;
        p->SetMargins(0, 0, 0, 0);
    }
    // Layout places a painter within the picture, while its world rectangle starts at zero: the
    // volume sits at rows 420 to 600 and has a world height of 180.
    candles.Layout(RECT{0, 0, kWidth, 420});
    candles.SetWorldRect(0, 0, kWidth, 420);
    volume.Layout(RECT{0, 420, kWidth, kHeight});
    volume.SetWorldRect(0, 0, kWidth, kHeight - 420);
    // The scale runs from the lowest low to the highest high, so every candle fits in the figure.
    int lo = bars[0].low, hi = bars[0].high;
    for (const BarRecord& b : bars) {
        lo = std::min(lo, b.low);
        hi = std::max(hi, b.high);
    }
    candles.SetScale(lo, hi, -1, -1, 1000, 2, -1);
    volume.SetScale(0, 160000, -1, -1, 1, 0, -1);

    std::vector<ChartXPosition> xs(kBars);
    // Each x is the middle of the bar's slot. A slot is 1600 / 5000 = 0.32 wide, so bar 0 lies at
    // 0.16 and bar 4999 at 1599.84; about three bars share a pixel column.
    for (int i = 0; i < kBars; ++i)
        xs[static_cast<size_t>(i)] = ChartXPosition{static_cast<float>((i + 0.5) * kWidth / kBars), i};
    std::vector<int32_t> average(kBars);
    std::vector<CalcValue> vols(kBars), band(kBars);
    // Both vectors have their full size from the start, because the band keeps pointers to their
    // elements. Growing them later could move the elements and leave those pointers dangling.
    std::vector<CalcAttachment> items(kBars);
    std::vector<CString> bandTexts(kBars);
    for (int i = 0; i < kBars; ++i) {
        int sum = 0, n = 0;
        // Averages up to ten closes ending at bar i. The first nine bars have fewer: bar 0 divides
        // by 1 and bar 3 by 4.
        for (int k = std::max(0, i - 9); k <= i; ++k, ++n)
            sum += bars[static_cast<size_t>(k)].close;
        average[static_cast<size_t>(i)] = sum / n;
        vols[static_cast<size_t>(i)].value = bars[static_cast<size_t>(i)].volume;
        band[static_cast<size_t>(i)].value = bars[static_cast<size_t>(i)].close;
    }
    // The band between the closes and their average, as DRAWBAND writes it: the close before,
    // the two colours and the average before and now.
    for (int i = 1; i < kBars; ++i) {
        // The loop starts at 1 because each item needs the bar before; band[0] stays without an
        // attachment. For bar 1 the tag is 10060, the close of bar 0, and the text ends in the
        // averages 10060 and 10122.
        CalcAttachment& item = items[static_cast<size_t>(i)];
        item.flags[0] = 22;
        item.flags[1] = 1;
        item.tag = bars[static_cast<size_t>(i - 1)].close;
        bandTexts[static_cast<size_t>(i)].Format("0x0000FF 0x00FF00 %d %d", average[static_cast<size_t>(i - 1)],
                                                 average[static_cast<size_t>(i)]);
        item.text = &bandTexts[static_cast<size_t>(i)];
        band[static_cast<size_t>(i)].attachment = &item;
    }
    const ColorItem rise = Pen(RGB(255, 60, 60)), fall = Pen(RGB(0, 255, 230)), black = Pen(RGB(0, 0, 0));
    const ColorItem line = Pen(RGB(255, 255, 0));
    SeriesPens pens{&line, &rise, &fall, &black, &fall};

    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // The negative height makes the picture top-down, with its first row at the top.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    CDC dc;
    dc.Attach(mem);
    std::vector<double> times;
    std::vector<double> parts[4];
    for (int r = 0; r < kRepeats; ++r) {
        ::PatBlt(mem, 0, 0, kWidth, kHeight, BLACKNESS);
        const double start = Now();
        double mark = start;
        // GDI may hold drawing calls back in a batch. The flush makes them finish before the clock
        // is read, so that their cost falls to the part that made them.
        auto lap = [&](int k) {
            ::GdiFlush();
            const double now = Now();
            parts[k].push_back(now - mark);
            mark = now;
        };
        {
            // The scope ends with its block, before the volume's scope opens. Its closing comes
            // after lap(2), so that cost is counted with the volume bars in lap(3).
            CFigurePainter::DrawScope scope(candles, &dc);
            candles.DrawCandles(CandleRequest{}, xs.data(), kBars, bars.data(), kBars, 0, kBars, 0, &rise, &fall,
                                &black, &fall);
            lap(0);
            candles.DrawValueLine(0, xs.data(), average.data(), kBars, hi, lo, &line, 0, 0, nullptr);
            lap(1);
            candles.DrawSeries(kSeriesItems, xs.data(), 0, kBars, band.data(), kBars, 0, kBars, 0.3f, pens, 2,
                               nullptr, nullptr);
            lap(2);
        }
        {
            CFigurePainter::DrawScope scope(volume, &dc);
            volume.DrawSeries(kSeriesVolStick, xs.data(), 0, kBars, vols.data(), kBars, 0, kBars, 0.3f, pens, 1,
                              nullptr, nullptr);
            lap(3);
        }
        ::GdiFlush();
        // The whole repaint includes the end of the second scope, which no part covers.
        times.push_back(Now() - start);
    }
    // Locals are destroyed in reverse order, so items and bandTexts go before band. The pointers
    // are cleared first, so that no value or attachment is destroyed while still pointing to
    // something already gone.
    for (CalcValue& e : band)
        e.attachment = nullptr;
    for (CalcAttachment& item : items)
        item.text = nullptr;
    // The handle is taken back from the CDC because the plain GDI calls below delete it.
    dc.Detach();
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    const char* names[4] = {"candles", "value line", "band", "volume bars"};
    // Each part is sorted by itself, so the four medians may come from different repaints and need
    // not add up to the median of the whole.
    for (int k = 0; k < 4; ++k) {
        std::sort(parts[k].begin(), parts[k].end());
        std::printf("  %-12s %.2f ms\n", names[k], parts[k][parts[k].size() / 2]);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("figure painter, %d visible day bars (candles, a value line, volume bars, a DRAWBAND series):\n",
                kBars);
    std::printf("  median repaint %.2f ms, %.3f ms per 1,000 bars (target under 8 ms a repaint)\n", median,
                median * 1000.0 / kBars);
    // The target is only printed; the exit code does not depend on it.
    return 0;
}
