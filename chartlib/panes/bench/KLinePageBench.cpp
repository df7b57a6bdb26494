// The K-line page's rows of the chart benchmark (chartlib/objects/bench/run.sh): the K-line pane
// with its default figures (candles with the three averages of "MA", VOL and MACD) over 2,500
// day bars of a demo security, painted into a 1280 x 800 memory picture, and the period steps
// day -> week -> 60-minute as the period key reaches them, a cursor step and a zoom step: the pane's period cycling, the
// answer fed at once from a packet recorded beforehand (so the dispatcher's batching wait is
// not counted), the merge, the aggregation, the indicators' recalculation and the repaint.
// Each row prints the median and the 95th percentile with its target.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/indicators/bench/IndicatorShelf.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/bench/DemoDayBars.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ElementPool.h"
#include "platform/classlib/DC.h"
#include "shared/market/BarRecord.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kRuns = 30;
constexpr size_t kBars = 2500;
constexpr uint16_t kBarsAnswer = 0x0402;

// A bar answer as the server sends it: type, key at +8, count at +16, bars from +20.
std::vector<uint8_t> BarAnswer(const StockKey& key, const std::vector<BarRecord>& bars)
{
    std::vector<uint8_t> packet(20 + bars.size() * kBarWireSize, 0);
    PutValue<uint16_t>(packet.data(), 0, kBarsAnswer);
    PutValue(packet.data(), 8, key);
    PutValue<int32_t>(packet.data(), 16, static_cast<int32_t>(bars.size()));
    for (size_t i = 0; i < bars.size(); ++i)
        std::memcpy(packet.data() + 20 + i * kBarWireSize, &bars[i], kBarWireSize);
    return packet;
}

// Four 60-minute bars a day in stored minute keys ((year - 1990) x 10^8 + MMDDhhmm).
std::vector<BarRecord> HourBars(const std::vector<BarRecord>& days, size_t lastDays)
{
    static const int kTimes[] = {1030, 1130, 1400, 1500};
    std::vector<BarRecord> out;
    for (size_t i = days.size() - std::min(lastDays, days.size()); i < days.size(); ++i) {
        const BarRecord& day = days[i];
        const uint32_t year = static_cast<uint32_t>(day.date) / 10000, monthDay = static_cast<uint32_t>(day.date) % 10000;
        for (int t : kTimes) {
            BarRecord bar = day;
            bar.date = static_cast<int32_t>((year - 1990) * 100000000u + monthDay * 10000u + static_cast<uint32_t>(t));
            bar.volume = day.volume / 4;
            bar.amount = day.amount / 4;
            out.push_back(bar);
        }
    }
    return out;
}

void Measure(const char* name, double target, const std::function<void()>& prepare, const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2], p95 = ms[ms.size() * 95 / 100];
    std::printf("%-52s median %7.2f ms  p95 %7.2f ms  target < %4.1f ms  %s\n", name, median, p95, target,
                p95 < target ? "ok" : "over");
}

struct Page {
    PlainHost host{CRect(0, 0, kWidth, kHeight)};
    MainDataObject data;
    std::unique_ptr<CCutTechAnalysis> pane;

    void Paint(CDC* dc)
    {
        ElementPoolScope pool;
        const CRect all(0, 0, kWidth, kHeight);
        ::PatBlt(dc->GetSafeHdc(), 0, 0, kWidth, kHeight, BLACKNESS);
        for (INT_PTR i = 0; i < pane->figures.GetSize(); ++i) {
            auto* figure = static_cast<CZqDrawObj*>(static_cast<CZqBase*>(pane->figures.GetAt(i)));
            if (figure->IsVisible() != 0)
                figure->Draw(dc, all);
        }
        for (INT_PTR i = 0; i < pane->dividers.GetSize(); ++i)
            static_cast<CZqBase*>(pane->dividers.GetAt(i))->DrawBackground(dc);
        pane->Draw(dc, all);
    }
    // The period key's step to the carried period, then its answer.
    void Switch(int period, const std::vector<uint8_t>& answer, CDC* dc)
    {
        ElementPoolScope pool;
        pane->CyclePeriod(period, period);
        pane->TakeKLineAnswer(answer.data(), static_cast<int>(answer.size()), &host, nullptr);
        Paint(dc);
    }
};

}  // namespace

int main()
{
    GetPublicData()->LoadDefaults();
    DemoDayBars demo = LoadDemoDayBars("klinepagebench");
    if (demo.bars.size() < 100) {
        std::printf("the demo market has no day bars\n");
        return 1;
    }
    std::vector<BarRecord> days(demo.bars.end() - std::min<ptrdiff_t>(kBars, demo.bars.size()), demo.bars.end());
    IndicatorShelf shelf;
    shelf.Add("VOL", "VOLUME:VOL,VOLSTICK;MA5:MA(VOLUME,5);MA10:MA(VOLUME,10);", {});
    InstallChartFigureServices();
    SetDataRequestSender([](const void*, int, uint32_t, int) {});

    StockEntry security;
    security.key.type = 0x1101;
    security.key.SetCode(demo.code);
    const std::vector<uint8_t> dayAnswer = BarAnswer(security.key, days);
    const std::vector<uint8_t> hourAnswer = BarAnswer(security.key, HourBars(days, 600));
    std::printf("kline_page_bench: %zu day bars of %s %s, %d x %d, %d runs a row\n", days.size(),
                static_cast<LPCSTR>(demo.code), static_cast<LPCSTR>(demo.name), kWidth, kHeight, kRuns);

    HDC screen = ::GetDC(NULL);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
    ::ReleaseDC(NULL, screen);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    CDC dc;
    dc.Attach(mem);
    {
        Page page;
        page.host.SetDataObject(&page.data);
        page.pane = std::make_unique<CCutTechAnalysis>(RECT{0, 0, kWidth, kHeight}, &page.host, &security, 3, 6, 0,
                                                       0, nullptr);
        page.pane->TakeKLineAnswer(dayAnswer.data(), static_cast<int>(dayAnswer.size()), &page.host, nullptr);
        FlushPendingRequests();
        Measure("page repaint: K-line + MA, VOL, MACD, 2,500 days", 16, [] {}, [&] { page.Paint(&dc); });
        Measure("period day -> week: cycle, answer, merge, paint", 50,
                [&] {
                    page.Switch(6, dayAnswer, &dc);
                    FlushPendingRequests();
                },
                [&] { page.Switch(7, dayAnswer, &dc); });
        Measure("period week -> 60-minute: cycle, answer, paint", 50,
                [&] {
                    page.Switch(7, dayAnswer, &dc);
                    FlushPendingRequests();
                },
                [&] { page.Switch(5, hourAnswer, &dc); });
        // --- chart input: a cursor step and a zoom step on the day chart
        page.Switch(6, dayAnswer, &dc);
        FlushPendingRequests();
        CDrawTechKLine* main = page.pane->GetFigure(kFigureMainKLine);
        page.pane->periodBlock.startOffset = -1;  // everything loaded: the keys ask for nothing
        GetPublicData()->m_displayFlags[0] |= CCutTechAnalysis::kCrossHairOption;
        page.pane->crossHair = 1;
        Measure("cursor step: Right with the cross-hair, tip, labels", 8,
                [&] {
                    if (main != nullptr)
                        page.pane->SetCursor(main->firstVisible + 10, 300, &page.host);
                },
                [&] { page.pane->OnKeyDown(VK_RIGHT, 1, 0, &page.host); });
        Measure("zoom step: Up, every figure zoomed, page repainted", 8,
                [&] {
                    page.pane->zoomLevel = 4;
                    page.pane->ApplyZoom(0, &page.host, 1);
                    page.Paint(&dc);
                },
                [&] {
                    page.pane->OnKeyMessage(VK_UP, 0, 0);
                    page.Paint(&dc);
                });
        GetPublicData()->m_displayFlags[0] &= ~CCutTechAnalysis::kCrossHairOption;
        FlushPendingRequests();
        page.host.SetDataObject(nullptr);
    }
    SetDataRequestSender(nullptr);
    SetFigureServices(nullptr);
    dc.Detach();
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    return 0;
}
