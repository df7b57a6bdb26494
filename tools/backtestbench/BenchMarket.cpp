/*
 * Sets up the demo market's back-test and times one run of it, with two message-only windows in
 * the places of the main window and the engine's owner. Prepare must succeed before RunOnce: it
 * has the market written, registers the securities, compiles the trading system and makes the
 * windows. RunOnce then starts the engine and pumps messages; the worker's sends arrive inside
 * that pump, where MainProc answers services and OwnerProc notes the end. They share g_services
 * without a lock, because a window procedure runs on the thread that made its window, which is the
 * one that pumps.
 */
#include "tools/backtestbench/BenchMarket.h"
#include <cstdio>
#include "chartlib/indicators/ExchangeCalc.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "datastore/LocalDataFolders.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/NumericValue.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"

namespace bench {

Services g_services;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}


namespace {

// The type keeps equal codes of two markets apart: type 0x1101 with code 600000 gives
// "4353600000".
std::string KeyText(const StockKey& key) { return std::to_string(key.type) + key.GetCode().GetString(); }

// The worker waits in its send until this returns, so the time spent here is part of the run's
// total. A service number other than 19, 66 and 68 answers 0 but still counts as a send.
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
        // A failure notice with a zero lParam is kept as -1, since RunOnce reads 0 as "nothing has
        // failed yet" and would go on waiting.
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

}  // namespace

// Cuts the path after its last separator; without one, npos + 1 wraps to 0 and the result is
// empty.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

namespace {

bool RunDemoData(const std::string& folder) {
    // The folder loses its trailing backslash here, because a backslash before the closing quote
    // would be parsed as an escaped quote and spoil the argument.
    std::string command = "\"" + ProgramFolder() + "demodata.exe\" --if-absent --end " + std::to_string(kEndDate) +
                          " --folder \"" + folder.substr(0, folder.size() - 1) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Waits at most ten minutes; a process still running then reports STILL_ACTIVE (259), which is
    // not 0 and so counts as a failure.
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
        // Registration is tried only after a good read. A market that fails either step is deleted
        // and skipped, so the list can come back short or empty; a registered one must stay alive,
        // as the returned pointers come from it.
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


}  // namespace

Measured RunOnce(CExchCalcMain& engine) {
    g_services.serviceMs = 0;
    g_services.sends = 0;
    g_services.finished = false;
    g_services.failure = 0;
    const auto start = Clock::now();
    // A refused start returns the default Measured, whose totalMs of -1 is the mark of failure.
    if (engine.StartCalc() != 0) return {};
    while (!g_services.finished && g_services.failure == 0) {
        // The wait ends on input or after 100 ms, and PeekMessageA then runs the worker's pending
        // sends even when it finds no posted message. Without this pump the worker would block in
        // a send and the finished notice would never arrive.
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

// Detaches the engine and the main-window setting before the windows go, and clears the global
// formula map entry, which points at a member destroyed after this body.
DemoTest::~DemoTest() {
    m_engine.SetNotifyTarget(nullptr, 0);
    SetFormulaMainWindow(nullptr);
    if (m_owner != nullptr) DestroyWindow(m_owner);
    if (m_main != nullptr) DestroyWindow(m_main);
    GetCalcState().formulaMaps[0] = nullptr;
}

bool DemoTest::Prepare() {
    m_folder = ProgramFolder() + "benchdemo\\";
    const std::string& folder = m_folder;
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!RunDemoData(folder)) {
        std::printf("the demo market could not be written\n");
        return false;
    }
    SetModuleFolder(folder.c_str());
    ResetDataFolders();
    InitDataFolders();
    m_stocks = DemoStocks();
    for (StockEntry* s : m_stocks) g_services.stocks[KeyText(s->key)] = s;

        RegisterBuiltinFunctions(&m_functions);
    SetSharedNameMaps(nullptr, &m_functions);
    auto* formula = new CExpression;
    formula->SetName("BENCHMA");
    formula->m_kind = kTradingSystemKind;
    formula->AddParameter("SHORT", Parameter(5, 2, 120));
    formula->AddParameter("LONG", Parameter(20, 5, 250));
    formula->SetSource("ENTERLONG:CROSS(MA(C,SHORT),MA(C,LONG));EXITLONG:CROSS(MA(C,LONG),MA(C,SHORT));");
    auto* holder = new CExpValue;
    holder->SetFormula(formula);
    m_formulas.SetAt(MakeFormulaKey("BENCHMA", kTradingSystemKind), holder);
    if (formula->Compile() != -1) {
        std::printf("the trading system does not compile\n");
        return false;
    }
    // The exchange calculation finds the formula by its name in the program's formulas.
    GetCalcState().formulaMaps[0] = &m_formulas;

    m_main = MakeWindow("BacktestBenchMain", MainProc);
    m_owner = MakeWindow("BacktestBenchOwner", OwnerProc);
    SetFormulaMainWindow(m_main);
    m_engine.SetNotifyTarget(m_owner, g_msgCompileData);
    ExchSettings& s = m_engine.Settings();
    ExchSettings defaults;
    s.model.CopyFrom(defaults.model);
    s.buy.CopyFrom(defaults.buy);
    s.close.CopyFrom(defaults.close);
    s.optimize.Free();
    m_engine.SetFormula(formula);
    s.formula.m_period = defaults.formula.m_period;
    // 3653 counts both end dates: 10 x 365 days, 2 leap days and 1 more.
    s.buy.m_testDays = kTestDays;
    s.buy.m_conditionOp = 9;
    // These are the names of the two output lines in the source above, so they must change
    // together with it.
    s.buy.m_conditionLine = "ENTERLONG";
    s.buy.m_conditionValue1 = "EXITLONG";
    s.model.m_capitalPerStock = 100000.0;
    s.model.m_stocks = m_stocks;
    ExchRunWide& wide = GetExchRunWide();
    wide.testStartDate = kStartDate;
    wide.testEndDate = kEndDate;
    wide.initialCapital = wide.poolCash = 100000.0;
    wide.countForcedClose = 1;

    return true;
}

}  // namespace bench
