// The back-test benchmark: the two-average trading system over the demo market (about 350
// securities and ten years of day bars), tested from StartCalc to the finished notice in the
// whole-market and in the single-stock model and optimised over 5 x 5 values of its two periods.
// A message-only window answers the main window's services 19, 66 and 68 as the page frame does
// (66 with the main program's exchange calculation over the local store); each row prints the
// median of the runs, split into the services' time and the worker's own, and its targets.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "chartlib/indicators/ExchangeCalc.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "datastore/LocalDataFolders.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/NumericValue.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formulaui/backtest/DlgSingleExchCalcResult.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kRuns = 5;
constexpr int32_t kEndDate = 20261216;
constexpr int32_t kStartDate = 20161216;
constexpr int32_t kTestDays = 3653;  // the calendar days from the start to the end date

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The main window's part: the services and the time they took; and the engine's notices.
struct Services {
    std::map<std::string, StockEntry*> stocks;
    double serviceMs = 0;
    bool finished = false;
    LPARAM failure = 0;
    int loads = 0;
    int sends = 0;  // services and notices, each a send from the worker's thread
};
Services g_services;

std::string KeyText(const StockKey& key) { return std::to_string(key.type) + key.GetCode().GetString(); }

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != g_msgCompileData || !AfxCameFromThisProcess(hwnd, msg, wParam, lParam))
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Only what the worker's thread sends; the calculation's own sends stay on this thread.
    if (!InSendMessage()) return DefWindowProcA(hwnd, msg, wParam, lParam);
    const auto start = Clock::now();
    ++g_services.sends;
    LRESULT answer = 0;
    if (wParam == 19 && lParam != 0) {
        const auto it = g_services.stocks.find(KeyText(*reinterpret_cast<const StockKey*>(lParam)));
        answer = reinterpret_cast<LRESULT>(it != g_services.stocks.end() ? it->second : nullptr);
    } else if (wParam == 66) {
        ++g_services.loads;
        answer = ExchangeCalcForStock(reinterpret_cast<ExchCalcRequest*>(lParam));
    } else if (wParam == 68) {
        answer = GetMarketPriceUnit(static_cast<MarketType>(lParam));
    }
    g_services.serviceMs += MsSince(start);
    return answer;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == g_msgCompileData && AfxCameFromThisProcess(hwnd, msg, wParam, lParam)) {
        ++g_services.sends;
        if (wParam == kExchNotifyFinished) g_services.finished = true;
        if (wParam == kExchNotifyFailed) g_services.failure = lParam != 0 ? lParam : -1;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(const char* name, WNDPROC proc) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
    return CreateWindowA(name, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

bool RunDemoData(const std::string& folder) {
    std::string command = "\"" + ProgramFolder() + "demodata.exe\" --if-absent --end " + std::to_string(kEndDate) +
                          " --folder \"" + folder.substr(0, folder.size() - 1) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, 600000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code == 0;
}

std::vector<StockEntry*> DemoStocks() {
    std::vector<StockEntry*> stocks;
    for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
        auto* info = new MarketInfo(word);
        if (ReadMarketFile(info, GetMarketFilePath(word)) != 1 || RegisterMarketInfo(info) != 1) {
            delete info;
            continue;
        }
        for (int i = 0; i < info->GetStockCount(); ++i)
            if (StockEntry* stock = info->GetStock(i)) stocks.push_back(stock);
    }
    return stocks;
}

CNumericValue* Parameter(double value, double minimum, double maximum) {
    auto* p = new CNumericValue;
    p->SetMinimum(minimum);
    p->SetMaximum(maximum);
    p->SetStep(1);
    p->SetValue(value);
    return p;
}

struct Measured {
    double totalMs = -1;
    double serviceMs = 0;
    int sends = 0;
    int runs = 0;
    int trades = 0;
};

// One test from StartCalc to its finished notice, pumping as the program's thread does.
Measured RunOnce(CExchCalcMain& engine) {
    g_services.serviceMs = 0;
    g_services.sends = 0;
    g_services.finished = false;
    g_services.failure = 0;
    const auto start = Clock::now();
    if (engine.StartCalc() != 0) return {};
    while (!g_services.finished && g_services.failure == 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    Measured m;
    m.totalMs = MsSince(start);
    m.serviceMs = g_services.serviceMs;
    m.sends = g_services.sends;
    if (g_services.failure != 0) {
        std::printf("the test failed with %ld\n", static_cast<long>(g_services.failure));
        m.totalMs = -1;
        return m;
    }
    m.runs = engine.GetRunCount();
    if (ExchRunResult* run = engine.GetRunResult(-1))
        for (int b = 0; b < run->m_books.GetCount(); ++b) m.trades += run->m_books.GetAt(b)->GetTradeCount();
    return m;
}

// The median of the runs by their total, with its split.
Measured Median(CExchCalcMain& engine) {
    std::vector<Measured> all;
    for (int r = 0; r < kRuns; ++r) {
        const Measured m = RunOnce(engine);
        if (m.totalMs < 0) return m;
        all.push_back(m);
    }
    std::sort(all.begin(), all.end(), [](const Measured& a, const Measured& b) { return a.totalMs < b.totalMs; });
    return all[all.size() / 2];
}

// The round trip of one send from another thread to a window of this thread, which pumps: what
// every service call and notice of the worker costs besides the service itself.
double SendRoundTripMs(HWND window) {
    constexpr int kSends = 2000;
    struct Job {
        HWND window;
        double ms;
    } job{window, 0};
    HANDLE thread = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        auto* j = static_cast<Job*>(p);
        const auto start = Clock::now();
        for (int i = 0; i < kSends; ++i) AfxSendInProcess(j->window, g_msgCompileData, 0, 0);
        j->ms = MsSince(start) / kSends;
        return 0;
    }, &job, 0, nullptr);
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    CloseHandle(thread);
    return job.ms;
}

double g_sendMs = 0;

void Print(const char* what, const Measured& m, double totalTarget, double ownTarget) {
    if (m.totalMs < 0) {
        std::printf("%-38s failed\n", what);
        return;
    }
    const double sends = m.sends * g_sendMs;
    std::printf("%-38s %9.1f %9.1f %9.1f %9.1f   %6.0f / %5.0f ms  (%d runs, %d trades)\n", what, m.totalMs,
                m.serviceMs, sends, m.totalMs - m.serviceMs - sends, totalTarget, ownTarget, m.runs, m.trades);
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// The result dialog over the whole-market result: each tab shown and painted in turn, the statistics list
// filled and the settings report written, each timed over the runs.
void BenchReport(CExchCalcMain& engine) {
    const Measured run = RunOnce(engine);
    if (run.totalMs < 0) return;
    const ExchStatisticsSet* set = engine.GetRunStatistics(-1);
    std::printf("result: %d statistics rows, %d trades\n", set != nullptr ? set->GetCount() + 1 : 0, run.trades);
    CDlgSingleExchCalcResult dialog(nullptr);
    if (dialog.Setup(&engine, -1) != 1) {
        std::printf("the result dialog has no engine\n");
        return;
    }
    dialog.ShowRun(-1);
    const char* names[5] = {"摘要", "详细", "明细", "设定", "提示"};
    std::vector<double> tabs[5], list, settings;
    for (int r = 0; r < kRuns; ++r) {
        for (int t = 0; t < 5; ++t) {
            const auto start = Clock::now();
            dialog.Tabs().SetCurSel(t);
            dialog.ShowTab(-1);
            // Painted too: the owner-data trade list is asked for its rows' texts only here.
            ::RedrawWindow(dialog.GetSafeHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            tabs[t].push_back(MsSince(start));
        }
        auto start = Clock::now();
        dialog.FillStatisticsList(-1);
        list.push_back(MsSince(start));
        start = Clock::now();
        dialog.Report().WriteSettings(&engine, FALSE, -1, nullptr);
        settings.push_back(MsSince(start));
    }
    std::printf("%-38s %9s   %s\n", "median (ms)", "shown", "target");
    for (int t = 0; t < 5; ++t) std::printf("tab %-34s %9.1f   %6.0f ms\n", names[t], MedianOf(tabs[t]), 30.0);
    std::printf("%-38s %9.1f   %6.0f ms\n", "statistics list filled", MedianOf(list), 50.0);
    std::printf("%-38s %9.1f\n", "settings report written", MedianOf(settings));
}

}  // namespace

int main(int argc, char** argv) {
    const bool report = argc > 1 && std::strcmp(argv[1], "report") == 0;
    const std::string folder = ProgramFolder() + "benchdemo\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!RunDemoData(folder)) {
        std::printf("the demo market could not be written\n");
        return 1;
    }
    SetModuleFolder(folder.c_str());
    ResetDataFolders();
    InitDataFolders();
    const std::vector<StockEntry*> stocks = DemoStocks();
    for (StockEntry* s : stocks) g_services.stocks[KeyText(s->key)] = s;

    CExpressionMap functions, formulas;
    RegisterBuiltinFunctions(&functions);
    SetSharedNameMaps(nullptr, &functions);
    auto* formula = new CExpression;
    formula->SetName("BENCHMA");
    formula->m_kind = kTradingSystemKind;
    formula->AddParameter("SHORT", Parameter(5, 2, 120));
    formula->AddParameter("LONG", Parameter(20, 5, 250));
    formula->SetSource("ENTERLONG:CROSS(MA(C,SHORT),MA(C,LONG));EXITLONG:CROSS(MA(C,LONG),MA(C,SHORT));");
    auto* holder = new CExpValue;
    holder->SetFormula(formula);
    formulas.SetAt(MakeFormulaKey("BENCHMA", kTradingSystemKind), holder);
    if (formula->Compile() != -1) {
        std::printf("the trading system does not compile\n");
        return 1;
    }
    // The exchange calculation finds the formula by its name in the program's formulas.
    GetCalcState().formulaMaps[0] = &formulas;

    const HWND main = MakeWindow("BacktestBenchMain", MainProc);
    const HWND owner = MakeWindow("BacktestBenchOwner", OwnerProc);
    SetFormulaMainWindow(main);
    CExchCalcMain engine;
    engine.SetNotifyTarget(owner, g_msgCompileData);
    ExchSettings& s = engine.Settings();
    ExchSettings defaults;
    s.model.CopyFrom(defaults.model);
    s.buy.CopyFrom(defaults.buy);
    s.close.CopyFrom(defaults.close);
    s.optimize.Free();
    engine.SetFormula(formula);
    s.formula.m_period = defaults.formula.m_period;
    s.buy.m_testDays = kTestDays;
    s.buy.m_conditionOp = 9;
    s.buy.m_conditionLine = "ENTERLONG";
    s.buy.m_conditionValue1 = "EXITLONG";
    s.model.m_capitalPerStock = 100000.0;
    s.model.m_stocks = stocks;
    ExchRunWide& wide = GetExchRunWide();
    wide.testStartDate = kStartDate;
    wide.testEndDate = kEndDate;
    wide.initialCapital = wide.poolCash = 100000.0;
    wide.countForcedClose = 1;

    std::printf("%zu securities, %d to %d\n", stocks.size(), kStartDate, kEndDate);
    g_sendMs = SendRoundTripMs(main);
    std::printf("one send from the worker's thread and back: %.1f us\n", g_sendMs * 1000);
    std::printf("%-38s %9s %9s %9s %9s   %s\n", "median (ms)", "total", "services", "sends", "worker",
                "targets total / worker");
    if (report) {
        s.model.m_singleStock = 0;
        BenchReport(engine);
        engine.SetNotifyTarget(nullptr, 0);
        SetFormulaMainWindow(nullptr);
        DestroyWindow(owner);
        DestroyWindow(main);
        GetCalcState().formulaMaps[0] = nullptr;
        return 0;
    }
    s.model.m_singleStock = 0;
    Print("whole market", Median(engine), 400, 50);
    s.model.m_singleStock = 1;
    Print("single stock", Median(engine), 400, 50);

    // 5 x 5 values: SHORT 3 to 7, LONG 18 to 22.
    if (!s.optimize.Allocate(2)) return 1;
    const char* names[2] = {"SHORT", "LONG"};
    const double low[2] = {3, 18};
    for (int i = 0; i < 2; ++i) {
        s.optimize.m_pItems[i] = ExchOptimizeParam{};
        s.optimize.m_pItems[i].SetName(names[i], static_cast<int>(std::strlen(names[i])));
        s.optimize.m_pItems[i].min = low[i];
        s.optimize.m_pItems[i].max = low[i] + 4;
        s.optimize.m_pItems[i].step = 1;
        s.optimize.m_pMarks[i] = 'y';
    }
    s.optimize.m_count = 2;
    s.model.m_singleStock = 0;
    const Measured optimised = RunOnce(engine);
    Print("optimisation, 25 runs, whole market", optimised, 10000, 25 * 50);
    engine.SetNotifyTarget(nullptr, 0);
    SetFormulaMainWindow(nullptr);
    DestroyWindow(owner);
    DestroyWindow(main);
    GetCalcState().formulaMaps[0] = nullptr;
    return 0;
}
