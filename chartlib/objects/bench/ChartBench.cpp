// The K-line figures' benchmark: a K-line figure group (the price figure with an overlaid
// moving-average figure of three lines, and a volume figure below) over 2,500 day bars of a
// demo security, painted into a 1280 x 720 memory picture. Each row prints the median and the
// 95th percentile of 50 runs with its target. The series here are the benchmark's own (plain
// moving averages and volume sticks): the figure code measured is the figures' layout, scale,
// scrolling, zoom and price bars, over the geometry painter's candles. A floor row draws the
// same bars with plain GDI calls and no figure code, so that slow GDI is told apart.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/objects/bench/DemoDayBars.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "shared/market/BarRecord.h"

namespace {

// kBars is an upper limit: main takes fewer when the demo security has fewer day bars.
constexpr int kWidth = 1280, kHeight = 720, kRuns = 50, kBars = 2500;

// Lends out the vector's own storage, so the bars must not be resized once a figure has received
// the pointer in FigureGroup::Make. GetBars drops const to match the interface.
class BenchData : public FigureDataSet {
public:
    int GetBarCount() const override { return static_cast<int>(bars.size()); }
    BarRecord* GetBars() const override { return const_cast<BarRecord*>(bars.data()); }
    FigureHostPane* GetHostPane() const override { return nullptr; }
    std::vector<BarRecord> bars;
};

// The value of a bar for a series: the price series' range, moving averages or volumes.
enum class SeriesKind { Price, Averages, Volume };

// Stands in for the formula series of a figure and reads the bars straight from it. The figure
// pointer is not owned and must stay valid while the series is in use. The methods the benchmark
// does not need return fixed values.
class BenchSeries : public FigureSeriesPort {
public:
    BenchSeries(CDrawTechKLine* figure, SeriesKind kind) : m_figure(figure), m_kind(kind) {}
    CString GetName() const override { return "BENCH"; }
    int GetFormulaType() const override { return 0; }
    CExpression* GetFormula() const override { return nullptr; }
    int BindFormula(LPCSTR, int) override { return 1; }
    int BindExpression(CExpression*) override { return 1; }
    // Finds the value range of the bars from first up to, but not including, end, clipped to the
    // bars that exist. With no bars in that range, the minimum stays above the maximum.
    void Evaluate(int first, int end) override
    {
        m_min = 1e300;
        m_max = -1e300;
        if (m_figure->bars == nullptr)
            return;
        Prepare();
        end = std::min(end, m_figure->barCount);
        for (int i = std::max(0, first); i < end; ++i) {
            const BarRecord& b = m_figure->bars[i];
            if (m_kind == SeriesKind::Price) {
                m_min = std::min<double>(m_min, b.low);
                m_max = std::max<double>(m_max, b.high);
            } else if (m_kind == SeriesKind::Volume) {
                // Volumes are measured from 0 and not from the smallest one, so the sticks keep
                // their true proportions.
                m_min = 0;
                m_max = std::max<double>(m_max, b.volume);
            } else {
                for (const auto& line : m_lines) {
                    m_min = std::min(m_min, line[static_cast<size_t>(i)]);
                    m_max = std::max(m_max, line[static_cast<size_t>(i)]);
                }
            }
        }
    }
    double GetMin() const override { return m_min; }
    double GetMax() const override { return m_max; }
    int Recalculate(int, int) override { return 0; }
    void Resize(int) override {}
    int GetSize() const override { return m_figure->barCount; }
    bool IsBarSeries() const override { return m_kind == SeriesKind::Price; }
    // Matches the longest average in Prepare, 20 bars.
    int GetLargestParameterBelow(int) const override { return 20; }
    bool IsFilled() const override { return true; }
    void SetFilled(bool) override {}
    bool IsSelectedMark() const override { return false; }
    void SetSelectedMark(bool) override {}
    int DrawTitle(CDC*, int, int, int, int) override { return 0; }
    void SetTitle(LPCSTR) override {}
    void ResetLineColours() override {}
    StockEntry* SetCurrentStock(StockEntry*) override { return nullptr; }
    void Draw(CDC* dc, int first, int count) override
    {
        // Needs more slots than bars to draw; with as many slots as bars, or fewer, nothing is
        // painted.
        if (m_figure->bars == nullptr || count <= 0 || static_cast<size_t>(count) >= m_figure->barSlots.size())
            return;
        Prepare();
        if (m_kind == SeriesKind::Price) {
            m_figure->DrawPriceBars(dc, first, first + count, 0);
            return;
        }
        const FigurePainterPort* p = m_figure->GetPainter();
        const double range = p->m_max - p->m_min;
        // Written as a negation so that a range which is not a number is refused along with zero
        // and negative ones, before row divides by it.
        if (!(range > 0) || count <= 0)
            return;
        HDC hdc = dc->GetSafeHdc();
        const int height = p->m_plot.bottom - p->m_plot.top;
        // Turns a value into a pixel row, larger values higher up. With the plot from 16 to 516
        // and a scale of 0 to 100, the value 25 gives 516 - 125 = 391.
        auto row = [&](double v) { return static_cast<int>(p->m_plot.bottom - (v - p->m_min) / range * height); };
        // One colour for each average line; a further period in Prepare would need another entry
        // here.
        const COLORREF colours[] = {RGB(255, 255, 255), RGB(255, 255, 0), RGB(255, 0, 255)};
        if (m_kind == SeriesKind::Volume) {
            HPEN pen = ::CreatePen(PS_SOLID, 1, colours[1]);
            // The former pen is kept to be selected again before the delete, because GDI does not
            // delete a pen that is still selected.
            HGDIOBJ old = ::SelectObject(hdc, pen);
            for (int k = 0; k < count; ++k) {
                // Slots count from the left edge of the view, while bars count from the start of
                // the data, hence k here and first + k for the bar.
                const int x = static_cast<int>(m_figure->barSlots[static_cast<size_t>(k)].x);
                ::MoveToEx(hdc, x, p->m_plot.bottom, nullptr);
                ::LineTo(hdc, x, row(m_figure->bars[first + k].volume));
            }
            ::SelectObject(hdc, old);
            ::DeleteObject(pen);
            return;
        }
        std::vector<POINT> points(static_cast<size_t>(count));
        for (size_t l = 0; l < m_lines.size(); ++l) {
            for (int k = 0; k < count; ++k)
                points[static_cast<size_t>(k)] = POINT{static_cast<int>(m_figure->barSlots[static_cast<size_t>(k)].x),
                                                       row(m_lines[l][static_cast<size_t>(first + k)])};
            HPEN pen = ::CreatePen(PS_SOLID, 1, colours[l]);
            HGDIOBJ old = ::SelectObject(hdc, pen);
            ::Polyline(hdc, points.data(), count);
            ::SelectObject(hdc, old);
            ::DeleteObject(pen);
        }
    }

private:
    // Computes the averages once and reuses them while the bar count stays the same, so repeated
    // runs do not time this work. Bars changed without a change in count would not be noticed.
    // Callers check for null bars first.
    void Prepare()
    {
        if (m_kind != SeriesKind::Averages || m_prepared == m_figure->barCount)
            return;
        m_prepared = m_figure->barCount;
        const int periods[] = {5, 10, 20};
        m_lines.clear();
        for (int n : periods) {
            std::vector<double> line(static_cast<size_t>(m_prepared));
            double sum = 0;
            for (int i = 0; i < m_prepared; ++i) {
                sum += m_figure->bars[i].close;
                // Keeps a running sum over the last n bars. For n = 5, bar 5 adds its close and
                // takes off that of bar 0.
                if (i >= n)
                    sum -= m_figure->bars[i - n].close;
                // The first bars have fewer than n closes and divide by what they have: bar 2
                // divides by 3.
                line[static_cast<size_t>(i)] = sum / std::min(i + 1, n);
            }
            m_lines.push_back(std::move(line));
        }
    }
    CDrawTechKLine* m_figure;
    SeriesKind m_kind;
    double m_min = 0, m_max = 0;
    // No bar count equals -1, so the first call does the work.
    int m_prepared = -1;
    std::vector<std::vector<double>> m_lines;
};

class BenchServices : public FigureServices {
public:
    FigurePainterPort* CreatePainter(CZqMinuteFigure*) override
    {
        auto* p = new FigurePainterPort;
        // RECT order is left, top, right, bottom, so the widest margin, 60, is on the left.
        p->m_margins = RECT{60, 16, 8, 4};
        return p;
    }
    // No series is made here; FigureGroup::Make puts a BenchSeries into each figure itself.
    FigureSeriesPort* CreateSeries(LPCSTR, bool, CDrawTechKLine*) override { return nullptr; }
};

// The price figure with the averages over it and the volume figure under a divider.
struct FigureGroup {
    // Host and data are declared before the figures that point to them. Members are destroyed in
    // reverse order, so the figures go first.
    PlainHost host{CRect(0, 0, kWidth, kHeight)};
    BenchData data;
    std::unique_ptr<CDrawTechKLine> price, averages, volume;
    // Make reads this in the constructor body, by which time the initial value is set.
    int zoom = 6;

    explicit FigureGroup(const std::vector<BarRecord>& bars)
    {
        data.bars = bars;
        price = Make(CRect(0, 0, kWidth, 520), SeriesKind::Price);
        // Has the same rectangle as the price figure, so that the lines fall on the candles.
        averages = Make(CRect(0, 0, kWidth, 520), SeriesKind::Averages);
        averages->overlaid = 1;
        // Begins at 524, leaving four pixels free below the price figure.
        volume = Make(CRect(0, 524, kWidth, kHeight), SeriesKind::Volume);
    }
    std::unique_ptr<CDrawTechKLine> Make(const CRect& rect, SeriesKind kind)
    {
        auto f = std::make_unique<CDrawTechKLine>(rect, &host, "BENCH", zoom, nullptr, nullptr);
        f->dataSet = &data;
        // The series is in place before the bars are delivered, so the figure already has it when
        // SetBarData runs.
        f->ReplaceSeries(new BenchSeries(f.get(), kind), &host);
        f->SetBarData(BarDelivery{0x0402, data.GetBarCount(), 0, data.GetBars()}, &host, 0);
        return f;
    }
    template <class F>
    void Each(F f)
    {
        f(*price);
        f(*averages);
        f(*volume);
    }
    void SetZoom(int level)
    {
        zoom = level;
        Each([&](CDrawTechKLine& f) { f.SetZoom(level, &host, nullptr, -1); });
        // visibleCount depends on the zoom, so it is read after the change. With 2,500 bars and
        // 200 visible, the first bar is 2,300 and the newest bars show.
        Scroll(data.GetBarCount() - price->visibleCount);
    }
    void Scroll(int first)
    {
        const uint8_t code = 17;
        Each([&](CDrawTechKLine& f) { f.OnScrollNotify(&host, first, &code); });
        // The overlay takes the price figure's scale.
        averages->scaleMin = std::min(averages->GetVisibleMin(), price->GetVisibleMin());
    }
    void Paint(CDC* dc)
    {
        const CRect all(0, 0, kWidth, kHeight);
        ::PatBlt(dc->GetSafeHdc(), 0, 0, kWidth, kHeight, BLACKNESS);
        // The order matters: the averages are painted over the candles. The clearing is part of
        // the measured time.
        price->Draw(dc, all);
        averages->Draw(dc, all);
        volume->Draw(dc, all);
    }
};

struct Row {
    const char* name;
    double target;  // ms; 0: none
    std::function<void()> run;
};

// Runs a row kRuns times in sequence and sorts the times. The verdict compares the 95th percentile
// with the target, not the median, and is printed without affecting the exit code.
void Measure(const Row& row)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        row.run();
        // The time is taken before push_back runs, so growth of the vector is not measured.
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // With 50 runs these are the entries 25 and 47 of the sorted times, the 26th and 48th
    // smallest.
    const double median = ms[ms.size() / 2], p95 = ms[ms.size() * 95 / 100];
    if (row.target > 0)
        std::printf("%-52s median %7.2f ms  p95 %7.2f ms  target < %4.1f ms  %s\n", row.name, median, p95, row.target,
                    p95 < row.target ? "ok" : "over");
    else
        std::printf("%-52s median %7.2f ms  p95 %7.2f ms  (floor, no target)\n", row.name, median, p95);
}

// The same bars with plain GDI and no figure code: candles and three polylines.
void PaintFloor(HDC hdc, const std::vector<BarRecord>& bars, int first, int count, float unit)
{
    ::PatBlt(hdc, 0, 0, kWidth, kHeight, BLACKNESS);
    // Starting at the opposite extremes lets the first bar set both limits.
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (int i = first; i < first + count; ++i) {
        lo = std::min(lo, bars[static_cast<size_t>(i)].low);
        hi = std::max(hi, bars[static_cast<size_t>(i)].high);
    }
    // At least 1, so that bars with one single price do not divide by zero.
    const double range = std::max(1, hi - lo);
    // The lowest price falls on row 500 and the highest on row 20.
    auto row = [&](double v) { return static_cast<int>(500 - (v - lo) / range * 480); };
    HPEN up = ::CreatePen(PS_SOLID, 1, RGB(255, 60, 60)), down = ::CreatePen(PS_SOLID, 1, RGB(0, 255, 230));
    HBRUSH upFill = ::CreateSolidBrush(RGB(0, 0, 0)), downFill = ::CreateSolidBrush(RGB(0, 255, 230));
    // Half the body width, cut to whole pixels: a unit of 8 gives 5.6, then 5, then 2. The body
    // runs from x - 2 to x + 2, and the + 1 in Rectangle makes up for the right edge it leaves
    // out.
    const int half = std::max(0, static_cast<int>(unit * 0.7f) / 2);
    std::vector<POINT> line(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const BarRecord& b = bars[static_cast<size_t>(first + k)];
        const int x = 62 + static_cast<int>(k * unit);
        // A bar that closes where it opened counts as rising.
        const bool rising = b.close >= b.open;
        ::SelectObject(hdc, rising ? up : down);
        ::SelectObject(hdc, rising ? upFill : downFill);
        ::MoveToEx(hdc, x, row(b.high), nullptr);
        ::LineTo(hdc, x, row(b.low));
        ::Rectangle(hdc, x - half, row(std::max(b.open, b.close)), x + half + 1, row(std::min(b.open, b.close)) + 1);
        line[static_cast<size_t>(k)] = POINT{x, row(b.close)};
    }
    // Draws the same line of closes three times, which costs as many polylines as the three
    // averages.
    for (int l = 0; l < 3; ++l)
        ::Polyline(hdc, line.data(), count);
    ::SelectObject(hdc, ::GetStockObject(BLACK_PEN));
    ::DeleteObject(up);
    ::DeleteObject(down);
    ::DeleteObject(upFill);
    ::DeleteObject(downFill);
}

}  // namespace

int main()
{
    GetPublicData()->LoadDefaults();
    DemoDayBars demo = LoadDemoDayBars("chartbench");
    // Too few bars stop the run with exit code 1 before any window or bitmap handle is created.
    if (demo.bars.size() < 100) {
        std::printf("the demo market has no day bars\n");
        return 1;
    }
    // Takes the newest bars: of 3,000 the last 2,500, of 180 all of them.
    std::vector<BarRecord> bars(demo.bars.end() - std::min<ptrdiff_t>(kBars, demo.bars.size()), demo.bars.end());
    std::printf("chart_bench: %zu day bars of %s %s, %d x %d, %d runs a row\n", bars.size(),
                static_cast<LPCSTR>(demo.code), static_cast<LPCSTR>(demo.name), kWidth, kHeight, kRuns);
    BenchServices services;
    // Set before the figures are made, so that their painters come from BenchServices. The object
    // has to outlive them.
    SetFigureServices(&services);
    HDC screen = ::GetDC(NULL);
    HDC mem = ::CreateCompatibleDC(screen);
    // Made from the screen context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would have no colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
    ::ReleaseDC(NULL, screen);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    CDC dc;
    dc.Attach(mem);
    {
        // The enclosing block destroys the group before the services are reset and the memory
        // context is deleted.
        FigureGroup group(bars);
        group.SetZoom(0);
        Measure({"full repaint, fit-all zoom", 16, [&] { group.Paint(&dc); }});
        group.SetZoom(6);
        Measure({"full repaint, default zoom", 16, [&] { group.Paint(&dc); }});
        int step = 0;
        Measure({"scroll one bar and repaint", 8, [&] {
                     // Moves back one bar a run and starts over after 20. With 2,500 bars and 200
                     // visible, first goes from 2,299 down to 2,280 and then returns to 2,299.
                     const int first = group.data.GetBarCount() - group.price->visibleCount - 1 - (step++ % 20);
                     group.Scroll(first);
                     group.Paint(&dc);
                 }});
        int level = 0;
        Measure({"zoom one level and repaint", 8, [&] {
                     // Goes through the table entries 5, 6, 7 and 8, then back to 5, so one run in
                     // four jumps three levels.
                     const int next = 5 + (level++ % 4);
                     FigureSelection request;
                     request.kind = 2;
                     request.value = kZoomUnitsNormal[next];
                     request.index = static_cast<float>(group.data.GetBarCount() - 1);
                     // Uses the figures' zoom request and not group.SetZoom, so the request
                     // handling is measured too.
                     group.Each([&](CDrawTechKLine& f) { f.OnZoomRequest(&request); });
                     group.Paint(&dc);
                 }});
        // Read after the zoom row so that the floor draws the bars then visible. Its last run has
        // level 49, and 49 % 4 = 1 asks for entry 6, the default zoom.
        const int first = group.data.GetBarCount() - group.price->visibleCount;
        const int count = group.price->visibleCount;
        Measure({"floor: plain GDI candles and three lines", 0,
                 [&] { PaintFloor(mem, group.data.bars, first, count, group.price->unitWidth); }});
    }
    // Cleared while the services object still exists, so that no pointer to it is left behind.
    SetFigureServices(nullptr);
    // The wrapper gives up the handle before DeleteDC, so it does not keep a deleted one.
    dc.Detach();
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    return 0;
}
