// The multi-stock page's benchmark: a 4 x 4 page of day K-line cells, 2,500 day bars in each
// cell. Rows: one bar answer handed to every cell (one cell takes it, fifteen refuse it), the
// sixteen answers that fill the page, and one full repaint of the page with all its cells.
// Each row prints the median and the 95th percentile with its target.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/TechAnalysisPane.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ElementPool.h"
#include "shared/market/BarRecord.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/pageviews/ViewMulti.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// With 30 sorted samples, Measure takes index 15 as the median (the upper of the two middle ones)
// and index 30 * 95 / 100 = 28 as the 95th percentile, so only the single slowest run lies beyond
// it.
constexpr int kRuns = 30;
// Must agree with the "4*4" option value and the list of codes in main; a page with another number
// of cells ends the benchmark before anything is timed.
constexpr int kCells = 16;
constexpr size_t kBars = 2500;
constexpr uint16_t kBarsAnswer = 0x0402;

// A random walk of day bars on trading days (weekdays) back from the market's date.
std::vector<BarRecord> DayBars(unsigned seed)
{
    // The generator is seeded by the caller, so a given seed gives the same bars on every run and
    // the timings compare like with like.
    std::mt19937 random(seed);
    std::vector<BarRecord> bars(kBars);
    int32_t close = 10000 + static_cast<int32_t>(random() % 5000);
    // The dates run forward from 20160601 and use days 1 to 28 of each month, which exist in every
    // month; weekends are not skipped. 2,500 bars are 89 full months and 8 days, so the last one
    // is 20231108.
    int y = 2016, m = 6, d = 1;
    for (BarRecord& bar : bars) {
        bar = BarRecord{};
        bar.date = y * 10000 + m * 100 + d;
        bar.open = close;
        // The remainder is cast to a signed type before 200 is taken off, giving a step from -200
        // to +200; unsigned arithmetic would wrap instead. The floor of 100 keeps the walk
        // positive.
        close = std::max<int32_t>(100, close + static_cast<int32_t>(random() % 401) - 200);
        bar.close = close;
        bar.high = std::max(bar.open, bar.close) + static_cast<int32_t>(random() % 100);
        // Open and close are never below 100 and at most 99 is taken off, so the low stays at 1 or
        // more and never rises above either of them.
        bar.low = std::max<int32_t>(1, std::min(bar.open, bar.close) - static_cast<int32_t>(random() % 100));
        bar.volume = 100000 + random() % 900000;
        bar.amount = static_cast<int32_t>(bar.volume / 10);
        if (++d > 28) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
    return bars;
}

// The answer as the server sends it to the pane: type, sequence, requester, key, count, bars.
std::vector<uint8_t> BarAnswer(const CCutBase& pane, const StockKey& key, const std::vector<BarRecord>& bars)
{
    // A 20-byte head followed by the bars back to back. The zero fill covers the head bytes that
    // are not written below, such as byte 3.
    std::vector<uint8_t> packet(20 + bars.size() * kBarWireSize, 0);
    PutValue<uint16_t>(packet.data(), 0, kBarsAnswer);
    packet[2] = AdvanceRequestSequence(0);
    // The pane's id marks the answer as that pane's own, so a packet can only be built once the
    // page has opened its panes.
    PutValue<int32_t>(packet.data(), 4, pane.id);
    PutValue(packet.data(), 8, key);
    PutValue<int32_t>(packet.data(), 16, static_cast<int32_t>(bars.size()));
    // Copies the leading kBarWireSize bytes of each BarRecord, which relies on the record starting
    // with the wire layout.
    for (size_t i = 0; i < bars.size(); ++i)
        std::memcpy(packet.data() + 20 + i * kBarWireSize, &bars[i], kBarWireSize);
    return packet;
}

// Times each run on its own and sorts the samples before picking from them. Missing the target
// only changes the printed word to "over"; the exit code stays the same.
void Measure(const char* name, double target, const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2], p95 = ms[ms.size() * 95 / 100];
    std::printf("%-56s median %7.2f ms  p95 %7.2f ms  target < %5.1f ms  %s\n", name, median, p95, target,
                p95 < target ? "ok" : "over");
}

// Calls the page's handler directly instead of posting a message, so the work done inside the
// handler falls within the measured time. The notification lives on the stack and points into the
// answer's buffer; both need to last only for this call.
void Deliver(CViewMulti& page, std::vector<uint8_t>& answer)
{
    ElementPoolScope pool;
    CommNotify notify = {};
    notify.size = sizeof notify;
    notify.event = 4;
    notify.subKind = 4;
    notify.total = static_cast<int32_t>(answer.size());
    notify.data = answer.data();
    page.OnCommData(0, reinterpret_cast<LPARAM>(&notify));
}

}  // namespace

int main()
{
    // The defaults go in first and the grid option is changed afterwards, before the page is
    // created. If the option is not found, the cell count check further down catches a page of
    // another size.
    GetPublicData()->LoadDefaults();
    if (OptionItem* option = GetPublicData()->FindOptionByKey(kMultiChartOptionKey))
        option->value = "4*4";
    static const char* const codes[kCells] = {"600000", "600001", "600002", "600003", "600004", "600005",
                                              "600006", "600007", "600008", "600009", "600010", "600011",
                                              "600012", "600013", "600014", "600015"};
    // The market has to be registered before the stocks are looked up by key below; the codes and
    // the 0x1101 type must match in both places.
    RegisterMarketInfo(BuildMarket(0x1100, 20261216,
        {{"A股", 0x1101, 1000, 0,
          {{codes[0], "示例零", "SL0", 10000}, {codes[1], "示例一", "SL1", 10000}, {codes[2], "示例二", "SL2", 10000},
           {codes[3], "示例三", "SL3", 10000}, {codes[4], "示例四", "SL4", 10000}, {codes[5], "示例五", "SL5", 10000},
           {codes[6], "示例六", "SL6", 10000}, {codes[7], "示例七", "SL7", 10000}, {codes[8], "示例八", "SL8", 10000},
           {codes[9], "示例九", "SL9", 10000}, {codes[10], "示例十", "SLA", 10000}, {codes[11], "示例甲", "SLB", 10000},
           {codes[12], "示例乙", "SLC", 10000}, {codes[13], "示例丙", "SLD", 10000}, {codes[14], "示例丁", "SLE", 10000},
           {codes[15], "示例戊", "SLF", 10000}}}}));
    InstallChartFigureServices();
    InstallTechAnalysisPane();
    // A sender that does nothing: requests from the panes get no answer, so the bars come from the
    // packets handed to Deliver.
    SetDataRequestSender([](const void*, int, uint32_t, int) {});

    CWnd host;
    // The host is a visible window because Windows does not paint hidden ones, and the repaint row
    // would then measure nothing.
    if (!host.CreateEx(0, nullptr, "multi chart bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, NULL, NULL))
        return 1;
    MainDataObject data;
    auto* page = new CViewMulti;
    if (!page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 0xE900 + 100, nullptr))
        return 1;
    page->SetDataObject(&data);
    page->OnInitialUpdate();
    // Kept in cell order: entry i is the stock shown by cell i and also supplies the key of that
    // cell's answer.
    std::vector<StockEntry*> stocks;
    for (int i = 0; i < kCells; ++i) {
        const StockKey key = FixtureKey(0x1101, codes[i]);
        stocks.push_back(FindStock(&key, false));
    }
    ChartOpenRequest request;
    request.openType = 105;
    request.subType = 6;  // day bars
    page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &stocks);
    if (page->GetCells().size() != static_cast<size_t>(kCells)) {
        std::printf("the page has %zu cells, not %d\n", page->GetCells().size(), kCells);
        return 1;
    }
    std::vector<std::vector<uint8_t>> answers;
    for (int i = 0; i < kCells; ++i) {
        CCutBase* pane = page->GetCells()[static_cast<size_t>(i)]->GetActivePane();
        if (pane == nullptr) {
            std::printf("cell %d opened no pane\n", i);
            return 1;
        }
        // Seeds 1 to 16 give each cell a different series.
        answers.push_back(BarAnswer(*pane, stocks[static_cast<size_t>(i)]->key, DayBars(static_cast<unsigned>(i + 1))));
    }
    std::printf("multi_chart_bench: 4 x 4 cells of day K-lines, %zu bars a cell, %d x %d, %d runs a row\n", kBars,
                kWidth, kHeight, kRuns);
    // The packet carries the id of cell 0's pane, and the same packet is delivered in all 30 runs.
    Measure("one answer to all 16 cells (one takes it)", 20, [&] { Deliver(*page, answers[0]); });
    // One sample is all sixteen deliveries together, so the 150 ms target is for filling the whole
    // page, not for one cell. Later runs deliver the same bars again to cells that already hold
    // them.
    Measure("16 answers: every cell filled", 150, [&] {
        for (auto& answer : answers)
            Deliver(*page, answer);
    });
    FlushPendingRequests();
    // Every cell must hold its bars, or the repaint measures empty charts.
    for (size_t i = 0; i < page->GetCells().size(); ++i) {
        // A missing pane, a pane of another type or a missing data set all count as 0 bars, so
        // each of them ends the benchmark here.
        auto* kline = dynamic_cast<CCutTechAnalysis*>(page->GetCells()[i]->GetActivePane());
        const int held = kline != nullptr && kline->mainDataSet != nullptr ? kline->mainDataSet->GetBarCount() : 0;
        if (held < static_cast<int>(kBars)) {
            std::printf("cell %zu holds %d bars\n", i, held);
            return 1;
        }
    }
    Measure("full repaint: the page and its 16 cells", 150, [&] {
        ElementPoolScope pool;
        // RDW_UPDATENOW makes the painting happen inside the call; without it the timer would only
        // cover marking the area invalid. RDW_ALLCHILDREN brings the cells into the repaint.
        page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    });
    // The windows go first, while the data object, the sender and the figure services they may use
    // are still in place.
    page->DestroyWindow();
    host.DestroyWindow();
    SetDataRequestSender(nullptr);
    SetFigureServices(nullptr);
    return 0;
}
