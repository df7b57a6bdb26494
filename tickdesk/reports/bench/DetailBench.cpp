// The detail tables' benchmark: sorting a day of 5,000 ticks and refilling the page shown,
// refilling alone, and merging 2,500 older bars into 2,500 received ones with the layout that
// follows; prints the medians. Target: under 20 ms each. Then the price distribution table of
// 1,000 price levels on a full screen: a repaint, and a pushed trade at a new price merged and
// repainted. Target: under 16 ms a repaint.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "platform/classlib/DC.h"
#include "tickdesk/reports/GridSpread.h"
#include "tickdesk/reports/GridTechDetail.h"
#include "tickdesk/reports/GridTrendDetail.h"

namespace {
constexpr int kTicks = 5000;
constexpr int kBars = 2500;
constexpr int kRepeats = 21;
constexpr int kLevels = 1000;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Work>
double Time(Work work)
{
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    work();
    ::QueryPerformanceCounter(&end);
    return Milliseconds(start, end);
}

ChartOpenRequest Request(int flags)
{
    ChartOpenRequest request = {};
    request.openType = 97;
    request.flags = static_cast<uint32_t>(flags);
    request.key.type = 0x1101;
    request.key.SetCode("600000");
    return request;
}

std::vector<uint8_t> TickAnswer(uint32_t requester)
{
    std::vector<uint8_t> packet(20 + 24 * kTicks);
    WriteU16(packet.data(), 0x0601);
    packet[2] = AdvanceRequestSequence(0);
    WriteU32(packet.data() + 4, requester);
    const ChartOpenRequest request = Request(0);
    std::memcpy(packet.data() + 8, &request.key, 8);
    PutValue<int32_t>(packet.data(), 16, kTicks);
    int32_t volume = 0;
    for (int i = 0; i < kTicks; ++i) {
        uint8_t* tick = packet.data() + 20 + 24 * i;
        PutValue<int16_t>(tick, 0, static_cast<int16_t>(1 + i * 240 / kTicks));
        tick[3] = static_cast<uint8_t>(i % 60);
        PutValue<int32_t>(tick, 4, 10000 + (i * 37) % 500);
        volume += 100 * (1 + (i * 13) % 50);
        PutValue<int32_t>(tick, 8, volume);
        PutValue<int32_t>(tick, 12, 9990 + (i * 37) % 500);
        PutValue<int32_t>(tick, 16, 10010 + (i * 37) % 500);
    }
    return packet;
}

std::vector<BarRecord> Bars(int firstDay)
{
    std::vector<BarRecord> bars(kBars);
    for (int i = 0; i < kBars; ++i) {
        BarRecord& bar = bars[static_cast<size_t>(i)];
        bar.date = 19900101 + (firstDay + i) / 28 * 100 + (firstDay + i) % 28 + 1;  // distinct, ascending
        bar.open = 10000 + i % 300;
        bar.high = bar.open + 50;
        bar.low = bar.open - 50;
        bar.close = bar.open + 10;
        bar.volume = 100000u + static_cast<uint32_t>(i);
    }
    return bars;
}
// A day of ticks at kLevels distinct prices, alternately at the bid and at the ask.
std::vector<uint8_t> LevelAnswer(uint32_t requester)
{
    std::vector<uint8_t> packet(20 + 24 * kLevels);
    WriteU16(packet.data(), 0x0601);
    packet[2] = AdvanceRequestSequence(0);
    WriteU32(packet.data() + 4, requester);
    const ChartOpenRequest request = Request(0);
    std::memcpy(packet.data() + 8, &request.key, 8);
    PutValue<int32_t>(packet.data(), 16, kLevels);
    int32_t volume = 0;
    for (int i = 0; i < kLevels; ++i) {
        uint8_t* tick = packet.data() + 20 + 24 * i;
        const int32_t price = 9000 + 2 * ((i * 379) % kLevels);
        PutValue<int16_t>(tick, 0, static_cast<int16_t>(1 + i * 239 / kLevels));
        PutValue<int32_t>(tick, 4, price);
        volume += 100 * (1 + (i * 13) % 50);
        PutValue<int32_t>(tick, 8, volume);
        PutValue<int32_t>(tick, 12, i % 2 ? price : price - 1);
        PutValue<int32_t>(tick, 16, i % 2 ? price + 1 : price);
    }
    return packet;
}

std::vector<uint8_t> QuotePush(int32_t price, int32_t volume)
{
    std::vector<uint8_t> packet(20 + 192 + 112);
    WriteU16(packet.data(), 0x0A01);
    PutValue<int32_t>(packet.data(), 16, 1);
    uint8_t* record = packet.data() + 20;
    const ChartOpenRequest request = Request(0);
    std::memcpy(record, &request.key, 8);
    PutValue<int32_t>(record, 204, price);
    PutValue<int32_t>(record, 208, volume);
    PutValue<int32_t>(record, 216, price - 1);
    PutValue<int32_t>(record, 256, price);
    return packet;
}

int Feed(CZqGridTable& table, const std::vector<uint8_t>& packet)
{
    CommNotify notify = {};
    notify.subKind = kCommComplete;
    notify.total = static_cast<int32_t>(packet.size());
    notify.done = notify.total;
    notify.data = const_cast<uint8_t*>(packet.data());
    return table.OnCommData(&notify);
}

void PriceTableBench(CWnd& host)
{
    const int width = 1920, height = 1080;
    CGridSpread spread;
    spread.SetAutoDelete(false);
    spread.Create(RECT{0, 0, width, height}, &host, 0);
    const ChartOpenRequest request = Request(0);
    spread.SetReportRequest(&request);
    spread.SetColumns(nullptr);
    Feed(spread, LevelAnswer(spread.RequesterId()));
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    CDC dc;
    dc.Attach(memory);
    std::vector<double> paints, merges;
    int32_t volume = 100 * 26 * kLevels;
    for (int i = 0; i < kRepeats; ++i) {
        paints.push_back(Time([&] { spread.OnDraw(&dc); }));
        volume += 300;
        const std::vector<uint8_t> push = QuotePush(20001 + 2 * i, volume);  // a new price each time
        merges.push_back(Time([&] {
            Feed(spread, push);
            spread.OnDraw(&dc);
        }));
    }
    dc.Detach();
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
    std::printf("%zu price levels on %dx%d: repaint median %.2f ms, push merged and repainted median %.2f ms "
                "(target 16 ms)\n",
                spread.GetLevels().size(), width, height, Median(paints), Median(merges));
}
}  // namespace

int main()
{
    GetPublicData()->LoadDefaults();
    BuildColumnDictionary();
    RegisterMarketInfo(BuildMarket(0x1100, 20240105, {{"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 10000}}}}));
    CWnd host;
    host.CreateEx(0, nullptr, "bench", WS_POPUP, 0, 0, 1280, 800, NULL, NULL);

    CGridTrendDetail ticks;
    ticks.SetAutoDelete(false);
    ticks.Create(RECT{0, 0, 1280, 800}, &host, 0);
    const ChartOpenRequest tickRequest = Request(0);
    ticks.SetReportRequest(&tickRequest);
    ticks.SetColumns(nullptr);
    const std::vector<uint8_t> answer = TickAnswer(ticks.RequesterId());
    CommNotify notify = {};
    notify.subKind = kCommComplete;
    notify.total = static_cast<int32_t>(answer.size());
    notify.data = answer.data();
    ticks.OnCommData(&notify);
    std::vector<double> sorts, refills;
    for (int i = 0; i < kRepeats; ++i) {
        ticks.SetSortDirection(static_cast<uint8_t>(i % 2));
        sorts.push_back(Time([&] { ticks.SortByColumn(i % 3 == 0 ? 11005 : i % 3 == 1 ? 11001 : 11000); }));
        refills.push_back(Time([&] { ticks.OnPageChanged(ticks.GetSelectedRowItem()); }));
    }
    std::printf("%zu ticks: sort and refill median %.2f ms, refill alone median %.2f ms (target 20 ms)\n",
                ticks.GetTicks().size(), Median(sorts), Median(refills));

    std::vector<double> merges;
    const std::vector<BarRecord> newer = Bars(kBars), older = Bars(0);
    const ChartOpenRequest barRequest = Request(6);
    for (int i = 0; i < kRepeats; ++i) {
        CGridTechDetail bars;
        bars.SetAutoDelete(false);
        bars.Create(RECT{0, 0, 1280, 800}, &host, 0);
        bars.SetReportRequest(&barRequest);
        bars.SetColumns(nullptr);
        bars.MergeBars(newer.data(), kBars);
        merges.push_back(Time([&] { bars.MergeBars(older.data(), kBars); }));
        if (bars.GetDisplayBars().size() != 2u * kBars)
            std::printf("merge kept %zu bars\n", bars.GetDisplayBars().size());
    }
    std::printf("merging %d bars into %d: median %.2f ms (target 20 ms)\n", kBars, kBars, Median(merges));
    PriceTableBench(host);
    return 0;
}
