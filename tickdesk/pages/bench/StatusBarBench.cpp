// The status bar's paint benchmark: four tickers with values, the breadth bars with their
// trend glyphs, the icons and the clock, repainted 10,000 times through the window's own
// paint (double-buffered); prints the median time of one paint. Target: under 0.5 ms (the bar
// repaints every second and on every push).
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "shared/market/PacketBytes.h"
#include "tickdesk/pages/ZqStatusBarWnd.h"

namespace {
// Must stay a multiple of kRepeats: the paints run in 5 batches of 10000 / 5 = 2000, and a
// remainder would be cut off by the integer division while the report still printed kPaints.
constexpr int kPaints = 10000;
constexpr int kRepeats = 5;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    // The counter difference is divided by ticks per second: at 10,000,000 ticks a second, 50,000
    // ticks are 5 ms.
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

StockKey KeyOf(MarketType word, const char* code)
{
    StockKey key{};
    key.type = word;
    key.SetCode(code);
    return key;
}
}  // namespace

int main()
{
    GetPublicData()->LoadDefaults();
    CWnd owner;
    if (!owner.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 30, NULL, NULL))
        return 1;
    CZqStatusBarWnd bar(1);
    if (!bar.CreateBar(&owner, CRect(0, 0, 1200, 26), 1001))
        return 1;
    IndexBarSettings& settings = bar.GetSettings();
    settings.FillDefaultsWhenEmpty();
    settings.showThird = settings.showFourth = 1;
    const char* names[] = {"上证指数", "深证成指", "上证180", "深证成指"};
    for (int t = 0; t < 4; ++t) {
        std::strcpy(settings.slots[0][t].entry.name, names[t]);
        settings.slots[0][t].entry.previousClose = 3000000;
    }
    bar.RebuildIndexItems();
    // A head of 20 bytes, then two records of 32 bytes each; the record count goes into the head
    // at offset 16.
    std::vector<uint8_t> answer(20 + 2 * 32, 0);
    WriteU16(answer.data(), 0x0A02);
    WriteU16(answer.data() + 16, 2);
    const StockKey keys[] = {KeyOf(0x1100, "1A0001"), KeyOf(0x1200, "2A01")};
    for (int i = 0; i < 2; ++i) {
        uint8_t* e = answer.data() + 20 + 32 * i;
        std::memcpy(e, &keys[i], 8);
        // The records get 2990000 and 3010000, one below and one above the previousClose of
        // 3000000 set for the slots.
        WriteU32(e + 8, 2990000 + 20000 * i);
        const float turnover = 123456789.0f;
        std::memcpy(e + 16, &turnover, 4);
        // Six 16-bit counters at offsets 20 to 30 fill the record exactly to its 32 bytes.
        const uint16_t counters[6] = {400, 300, 5, 3, 2, 900};
        for (int k = 0; k < 6; ++k)
            WriteU16(e + 20 + 2 * k, counters[k]);
    }
    WalkPushedIndexAnswer(answer.data(), static_cast<int>(answer.size()));
    bar.OnClockTick();
    // One paint before the clock starts, so that work done only on the first paint stays out of
    // the first batch.
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    std::vector<double> perPaint;
    for (int r = 0; r < kRepeats; ++r) {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        ::QueryPerformanceCounter(&start);
        // RDW_UPDATENOW paints before RedrawWindow returns, so the batch time covers the painting
        // and not just the request for it.
        for (int i = 0; i < kPaints / kRepeats; ++i)
            bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ::QueryPerformanceCounter(&end);
        perPaint.push_back(Milliseconds(start, end) / (kPaints / kRepeats));
    }
    std::sort(perPaint.begin(), perPaint.end());
    std::printf("status bar paint (4 tickers, breadth bars): median %.3f ms, best %.3f ms over %d paints "
                "(target < 0.5 ms)\n",
                perPaint[perPaint.size() / 2], perPaint.front(), kPaints);
    bar.DestroyWindow();
    owner.DestroyWindow();
    return 0;
}
