// A window with a K-line figure over a demo stock's day bars with three moving averages, and
// MACD and KDJ figures below, each with its title strip: for a person to look at
// (scripts/screenshot.sh indicator_demo).
#include <windows.h>
#include <memory>
#include "chartlib/indicators/TechAnalysisObj.h"
#include "chartlib/indicators/bench/ChartFigureStandIn.h"
#include "chartlib/indicators/bench/DemoDayBars.h"
#include "chartlib/indicators/bench/IndicatorShelf.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ElementPool.h"
#include "platform/classlib/DC.h"

namespace {

constexpr int kShownBars = 120;

struct DemoCharts {
    std::vector<BarRecord> bars;
    CZqDataSource source;
    std::unique_ptr<CTechAnalysisObj> kline{CreateTechAnalysisObj("KLINE", true)};
    CTechAnalysisObj macd, kdj;
    ChartFigureStandIn priceFigure{kline.get(), &bars, &source};
    ChartFigureStandIn macdFigure{&macd, &bars, &source};
    ChartFigureStandIn kdjFigure{&kdj, &bars, &source};
    CString title;

    explicit DemoCharts(const DemoDayBars& demo) : bars(demo.bars)
    {
        title.Format("%s %s", (LPCSTR)demo.code, (LPCSTR)demo.name);
        auto* ma = new CTechAnalysisObj;
        ma->SetFormula("MA", 1);
        priceFigure.AddOverlay(ma);
        macd.SetFormula("MACD", 1);
        kdj.SetFormula("KDJ", 1);
        source.SetBars(bars.data(), static_cast<int32_t>(bars.size()), 1, 1, 0, 1000, 2, 0, false);
    }
    void Paint(CDC* dc, const RECT& client)
    {
        const int h = client.bottom - client.top;
        const int priceBottom = h * 55 / 100, macdBottom = h * 78 / 100;
        priceFigure.SetRect(RECT{0, 0, client.right, priceBottom}, dc);
        macdFigure.SetRect(RECT{0, priceBottom, client.right, macdBottom}, dc);
        kdjFigure.SetRect(RECT{0, macdBottom, client.right, h}, dc);
        ElementPoolScope pool;
        for (ChartFigureStandIn* f : {&priceFigure, &macdFigure, &kdjFigure}) {
            f->ShowLast(kShownBars);
            f->Recalculate();
            f->Paint(dc);
        }
    }
};

DemoCharts* g_charts = nullptr;

LRESULT CALLBACK DemoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC target = ::BeginPaint(hwnd, &ps);
        RECT client;
        ::GetClientRect(hwnd, &client);
        CDC dc;
        dc.Attach(::CreateCompatibleDC(target));
        HBITMAP bitmap = ::CreateCompatibleBitmap(target, client.right, client.bottom);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        ::FillRect(dc.GetSafeHdc(), &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        if (g_charts != nullptr)
            g_charts->Paint(&dc, client);
        ::BitBlt(target, 0, 0, client.right, client.bottom, dc.GetSafeHdc(), 0, 0, SRCCOPY);
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc.Detach());
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    GetPublicData()->LoadDefaults();
    IndicatorShelf shelf;
    DemoDayBars demo = LoadDemoDayBars("indicatordemo");
    if (demo.bars.empty()) {
        ::MessageBoxA(nullptr, "The demo market has no day bars.", "indicator_demo", MB_OK);
        return 1;
    }
    DemoCharts charts(demo);
    g_charts = &charts;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DemoProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "IndicatorDemo";
    ::RegisterClassA(&wc);
    CString caption;
    caption.Format("指标 - %s", (LPCSTR)charts.title);
    HWND hwnd = ::CreateWindowA("IndicatorDemo", caption, WS_OVERLAPPEDWINDOW, 0, 0, 790, 580, nullptr, nullptr,
                                instance, nullptr);
    ::ShowWindow(hwnd, show);
    ::UpdateWindow(hwnd);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    g_charts = nullptr;
    return 0;
}
