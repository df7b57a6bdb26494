// The interval report's benchmark: the report over the whole demo market (both exchanges, ten
// years of day bars) run by the real background calculation, from the request the table hands
// out to its end message handled; prints the median of five runs. Target: under 2 s.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/indicators/FormulaCalc.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "datastore/LocalDataFolders.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"
#include "tools/demodata/DemoMarket.h"

namespace {
constexpr int kRuns = 5;
constexpr double kTargetMs = 2000;

std::vector<StockEntry*> g_stocks;

void AllDemoStocks(const RangeItem&, CPtrArray& stocks)
{
    for (StockEntry* stock : g_stocks)
        stocks.Add(stock);
}

double NowMs()
{
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string BenchFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + "benchinterval\\";
}

// The report asks for its run as the page frame's relay does; the run is started and this
// thread handles the worker's sends until the end. Milliseconds, or -1 when it failed.
double RunOnce(CGridPhaseReport& table)
{
    const double start = NowMs();
    auto* request = reinterpret_cast<CalcRequest*>(
        SendInProcess(table.GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), kIntervalGainKind, 0));
    if (request == nullptr)
        return -1;
    CollectBlockStocks(static_cast<const CPtrArray*>(request->range));
    CalcState& calc = GetCalcState();
    calc.range.RemoveAll();
    calc.range.Append(RangeStockArray());
    calc.request = request;
    calc.window = table.GetSafeHwnd();
    if (StartFormulaCalc() != 1)
        return -1;
    while (calc.state.load() != kCalcIdle) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    const double ms = NowMs() - start;
    calc.request = nullptr;
    calc.window = nullptr;
    calc.range.RemoveAll();
    return table.Session().IsRunning() ? -1 : ms;
}
}  // namespace

int main()
{
    const std::string folder = BenchFolder();
    ::CreateDirectoryA(folder.c_str(), nullptr);
    DemoMarketOptions options;
    options.endDate = 20261216;
    const DemoMarket market(options);
    if (market.Write(folder) <= 0) {
        std::printf("the demo market could not be written\n");
        return 1;
    }
    SetModuleFolder(folder.c_str());
    ResetDataFolders();
    InitDataFolders();
    for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
        auto* info = new MarketInfo(word);
        if (ReadMarketFile(info, GetMarketFilePath(word)) != 1 || RegisterMarketInfo(info) != 1) {
            delete info;
            continue;
        }
        for (int i = 0; i < info->GetStockCount(); ++i)
            if (StockEntry* stock = info->GetStock(i))
                g_stocks.push_back(stock);
    }
    SetRangeStockSource(&AllDemoStocks);
    CExpressionMap functions;
    RegisterBuiltinFunctions(&functions);
    SetSharedNameMaps(nullptr, &functions);
    BuildColumnDictionary();

    CWnd host;
    host.CreateEx(0, nullptr, "bench", WS_POPUP, 0, 0, 1280, 800, NULL, NULL);
    CGridPhaseReport table;
    table.SetAutoDelete(false);
    table.Create(CRect(0, 0, 1280, 800), &host, 0);
    ChartOpenRequest open;
    open.openType = 136;
    const int32_t kind = kIntervalGainKind;
    std::memcpy(&open.stock, &kind, sizeof kind);
    table.SetReportRequest(&open);
    table.SetColumns(nullptr);
    // A year's interval ending on the market's last day.
    table.Session().SetDefaultRangeAndPeriod({20251216, market.EndDate(), kAnalysisListEnd});
    table.Session().SetBegin(20251216);
    table.Session().SetRangeEntries({RangeItem{"演示市场", 0x1100}});

    std::vector<double> runs;
    for (int r = 0; r < kRuns; ++r) {
        const double ms = RunOnce(table);
        const size_t rows = table.GetRowStocks().size() - static_cast<size_t>(table.GetFixedRowCount());
        if (ms < 0 || rows != g_stocks.size()) {
            std::printf("run %d failed: %zu rows of %zu securities\n", r, rows, g_stocks.size());
            return 1;
        }
        runs.push_back(ms);
    }
    std::sort(runs.begin(), runs.end());
    const double median = runs[runs.size() / 2];
    std::printf("interval report, demo market, %zu securities: %.1f ms (target %.0f ms)\n", g_stocks.size(), median,
                kTargetMs);
    SetRangeStockSource(nullptr);
    table.DestroyWindow();
    host.DestroyWindow();
    SetSharedNameMaps(nullptr, nullptr);
    DestroyMap(&functions, false);
    return median < kTargetMs ? 0 : 1;
}
