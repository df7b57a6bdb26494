// The ticker's benchmark: one scroll tick (the position moved, the two copies and the paint of
// a 600 x 20 drawing area), the layout of 200 mixed items, and one quote update of one item,
// each repeated; prints the medians. Targets: the tick under 0.2 ms, the layout under 20 ms,
// the update under 0.1 ms.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/infoservice/DynNewsQuoteFields.h"
#include "tickdesk/infoservice/DynNewsWnd.h"

namespace {
constexpr int kRepeats = 51;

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

template <class F>
double Time(F&& work)
{
    std::vector<double> runs;
    for (int i = 0; i < kRepeats; ++i) {
        LARGE_INTEGER a, b;
        ::QueryPerformanceCounter(&a);
        work();
        ::QueryPerformanceCounter(&b);
        runs.push_back(Milliseconds(a, b));
    }
    return Median(runs);
}
}  // namespace

int main()
{
    CWinApp app("dynnews_bench");
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string profile = std::string(temp) + "dynnews_bench.ini";
    app.m_pszProfileName = profile.c_str();
    DynNewsShared& shared = GetDynNewsShared();
    shared.settings.flags = kDynNewsSingleLine;
    CDynNewsWnd wnd;
    std::vector<std::unique_ptr<StockEntry>> stocks;
    for (int i = 0; i < 200; ++i) {
        auto item = std::make_unique<DynNewsItem>();
        if (i % 2 == 0) {
            item->text.Format("演示新闻第%d条 市场平稳运行", i);
            item->image = 2;
        } else {
            auto stock = std::make_unique<StockEntry>();
            stock->key.type = 0x1101;
            std::snprintf(stock->key.code, sizeof stock->key.code, "%06d", 600000 + i);
            stock->previousClose = 1000;
            item->text = "股票";
            item->source = stock.get();
            for (int32_t id : shared.fieldIds)
                item->GetFieldText(id) = " -";
            stocks.push_back(std::move(stock));
        }
        wnd.AddItem(std::move(item));
    }
    wnd.SetDrawingArea(RECT{0, 0, 600, 20});
    const double layout = Time([&] { wnd.Relayout(nullptr); });

    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 600, 20);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    wnd.SetPosition(wnd.GetTotal() - 300);  // both copies
    const double tick = Time([&] {
        wnd.ScrollTick();
        wnd.PaintTo(dc);
    });

    uint8_t record[kDynNewsQuoteBuffer] = {};
    std::memcpy(record, &stocks[0]->key, sizeof(StockKey));
    int32_t last = 1050;
    std::memcpy(record + 204, &last, 4);
    const double update = Time([&] { wnd.UpdateQuoteItem(record); });

    std::printf("scroll tick %.4f ms (target 0.2)\nlayout of 200 items %.3f ms (target 20)\n"
                "quote update %.4f ms (target 0.1)\n",
                tick, layout, update);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(NULL, screen);
    ::DeleteFileA(profile.c_str());
    return 0;
}
