// Times the condition selection (screening) or the technical sort (sort) over the demo market
// and over 5,000 synthetic securities, and how soon a stop request ends a run (see README.md).
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include "datastore/LocalDataSource.h"
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "chartlib/indicators/FormulaCalc.h"
#include "datastore/LocalDataFolders.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/UnionItem.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/BarRecord.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"

namespace {

// The longest average takes ten closes, and CROSS also looks at the bar before, so the 250 bars of
// a synthetic security are more than enough.
const char* const kCondition =
    "C>MA(C,5) AND MA(C,5)>MA(C,10) AND V>MA(V,5) AND CROSS(MA(C,5),MA(C,10)) AND C>REF(C,1);";
// Odd, so that Median has a middle run to return.
constexpr int kRuns = 5;
constexpr int kSynthetic = 5000;
constexpr int kSyntheticBars = 250;

// The counter's frequency is asked for once, at the first call, as it stays fixed while the system
// runs. At 10,000,000 ticks a second, 25,000 ticks are 2.5 ms.
double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The requesting window, on a thread of its own, so that the starter's sleeps never hold up
// the worker's sends.
class CountingWindow {
public:
    // Returns only when the other thread has created the window, so Handle never gives out a null
    // handle that was merely not set yet.
    CountingWindow() {
        ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        // Resets itself when a wait succeeds, unlike ready_, so one end message releases one wait.
        ended_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, &CountingWindow::Thread, this, 0, nullptr);
        WaitForSingleObject(ready_, INFINITE);
    }
    ~CountingWindow() {
        // A window can be destroyed only by the thread that created it, so the close is posted to
        // that thread, which then leaves its message loop. The handles are closed after the wait,
        // as the thread uses them.
        PostMessageA(hwnd_, WM_CLOSE, 0, 0);
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
        CloseHandle(ready_);
        CloseHandle(ended_);
    }
    HWND Handle() const { return hwnd_; }
    // Has to come before a run is started. Later it could wipe out reports already counted, or an
    // end already signalled.
    void Reset() {
        reported = 0;
        ResetEvent(ended_);
    }
    // Waits for message 5; the time it arrived.
    double WaitForEnd() {
        WaitForSingleObject(ended_, 120000);
        return endedAt;
    }
    // Both values are written on the window's thread and read on the starter's, hence atomic.
    std::atomic<int> reported{0};
    std::atomic<double> endedAt{0};

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        // Null for the messages sent while the window is being created, since the pointer is
        // stored only afterwards. Those go on to the default procedure.
        auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (msg == g_msgCompileData && self != nullptr && AfxCameFromThisProcess(hwnd, msg, wParam, lParam)) {
            // Either code adds one to the count that Run compares with the number of securities.
            if (wParam == 4 || wParam == 99) ++self->reported;
            if (wParam == 5) {
                // The time is stored before the event is set, so a waiter woken by the event reads
                // the time of this run.
                self->endedAt = NowMs();
                SetEvent(self->ended_);
            }
            return 1;
        }
        if (msg == WM_CLOSE) {
            DestroyWindow(hwnd);
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    // Creates the window and runs its message loop on the same thread, because Windows delivers a
    // window's messages to the thread that created it.
    static DWORD WINAPI Thread(LPVOID argument) {
        auto* self = static_cast<CountingWindow*>(argument);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &CountingWindow::Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ScreeningBenchWindow";
        // Fails for the second CountingWindow of the process, as the class is still registered
        // from the first. That does no harm: CreateWindowA finds the class by its name.
        RegisterClassA(&wc);
        self->hwnd_ = CreateWindowA(wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance,
                                    nullptr);
        // Must precede the ready event. Once the constructor returns, a run may send reports, and
        // Proc would not count them without this pointer.
        SetWindowLongPtrA(self->hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        SetEvent(self->ready_);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        return 0;
    }
    HWND hwnd_ = nullptr;
    HANDLE thread_ = nullptr, ready_ = nullptr, ended_ = nullptr;
};

// The folder keeps its final backslash, so names can be appended directly:
// C:\bench\screening_bench.exe gives C:\bench\. A path with no separator gives an empty string,
// because npos + 1 is 0.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// The folder must end in a backslash, which is cut off here: right before the closing quote it
// would escape that quote, and the argument would run on.
bool RunDemoData(const std::string& folder) {
    std::string command = "\"" + ProgramFolder() + "demodata.exe\" --if-absent --end 20261216 --folder \"" +
                          folder.substr(0, folder.size() - 1) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcess takes a writable command line, so it gets the string's own buffer and not a
    // constant.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, 600000);
    // Starts as a failure, in case the exit code cannot be read. A process still running after ten
    // minutes reports STILL_ACTIVE, which is not 0 and so counts as a failure too.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code == 0;
}

// Called again for each market, since one process goes from the demo folder to the synthetic one.
// The data folders are set up anew after the module folder has changed.
void UseProgramFolder(const std::string& folder) {
    CreateDirectoryA(folder.c_str(), nullptr);
    SetModuleFolder(folder.c_str());
    ResetDataFolders();
    InitDataFolders();
}

std::vector<StockEntry*> DemoStocks() {
    std::vector<StockEntry*> stocks;
    for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
        auto* info = new MarketInfo(word);
        // The market is registered only if its file was read. If either step fails the object is
        // deleted and the market left out; otherwise it is kept, because the returned pointers
        // lead to its entries.
        if (ReadMarketFile(info, GetMarketFilePath(word)) != 1 || RegisterMarketInfo(info) != 1) {
            delete info;
            continue;
        }
        for (int i = 0; i < info->GetStockCount(); ++i)
            if (StockEntry* stock = info->GetStock(i)) stocks.push_back(stock);
    }
    return stocks;
}

void MakeFolders(const std::string& path) {
    // The search starts at 3 to pass over the root, such as C:\. Each further backslash ends a
    // folder to create: C:\a\b\x.dat makes C:\a and then C:\a\b, while the file name is left
    // alone. For a folder that exists the call fails and the loop goes on.
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
}

// 5,000 day-bar files of random walks (codes 700000 up, market 0x1100).
std::vector<std::unique_ptr<StockEntry>> SyntheticStocks() {
    std::vector<std::unique_ptr<StockEntry>> stocks;
    // Numbers are drawn only for files that have to be written. A full folder is reused as it is,
    // and a partly filled one gets other walks than an empty one.
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> step(-150, 150);
    for (int s = 0; s < kSynthetic; ++s) {
        auto stock = std::make_unique<StockEntry>();
        stock->key.type = 0x1100;
        // Room for the six digits, 700000 to 704999, and the final zero.
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 700000 + s);
        stock->key.SetCode(code);
        CString path;
        const int16_t period = 1;
        GetLocalDataFileName(path, &stock->key, kDataDayBars, 0, "", &period);
        if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
            std::vector<BarRecord> bars(kSyntheticBars);
            // Each bar opens at the close before it, and the close moves by at most 150 but never
            // falls below 100. The low is at most 79 under the smaller of the two, so it stays
            // above zero.
            int32_t close = 20000;
            for (int i = 0; i < kSyntheticBars; ++i) {
                BarRecord& b = bars[static_cast<size_t>(i)];
                std::memset(&b, 0, sizeof b);
                const int32_t open = close;
                close = std::max(100, close + step(random));
                b.date = 20250101 + (i / 20) * 100 + i % 20;  // twenty days a month
                b.open = open;
                b.high = std::max(open, close) + static_cast<int32_t>(random() % 80);
                b.low = std::min(open, close) - static_cast<int32_t>(random() % 80);
                b.close = close;
                b.amount = static_cast<int32_t>(random() % 1000000);
                b.volume = static_cast<uint32_t>(random() % 100000);
            }
            MakeFolders(std::string(path));
            // The file is the records one after another, with no header, so its layout is that of
            // BarRecord in memory.
            HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            DWORD written = 0;
            WriteFile(file, bars.data(), static_cast<DWORD>(bars.size() * sizeof(BarRecord)), &written, nullptr);
            CloseHandle(file);
        }
        stocks.push_back(std::move(stock));
    }
    return stocks;
}

// Holds what the shared calculation state points to during a run. Run and Stop wait until the
// calculation is no longer active before they return from a started run, so a Bench is not
// destroyed under a working thread.
struct Bench {
    CalcRequest request;
    CPtrArray blocks;
    CountingWindow window;

    // One run over the range: its milliseconds, or -1 when not every stock was reported.
    double Run(int expected) {
        // Comes before the start, because the first reports may arrive before StartFormulaCalc has
        // returned.
        window.Reset();
        GetCalcState().request = &request;
        GetCalcState().window = window.Handle();
        const double start = NowMs();
        if (StartFormulaCalc() != 1) return -1;
        // The time ends with message 5. The wait that follows is not measured; it keeps the next
        // start from meeting a run that is still closing down.
        const double end = window.WaitForEnd();
        while (IsCalcActive()) Sleep(1);
        // A run that skipped securities would look fast, so it counts as failed unless the reports
        // match exactly.
        return window.reported == expected ? end - start : -1;
    }
    // One failed run makes the whole result -1, so a median is always taken over five complete
    // runs.
    double Median(int expected) {
        std::vector<double> runs;
        for (int r = 0; r < kRuns; ++r) {
            const double ms = Run(expected);
            if (ms < 0) return -1;
            runs.push_back(ms);
        }
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    }
    // From the stop request during a run to message 5.
    double Stop() {
        window.Reset();
        GetCalcState().request = &request;
        GetCalcState().window = window.Handle();
        if (StartFormulaCalc() != 1) return -1;
        // Gives the run time to get under way, so that the stop meets a worker in the middle of
        // its range. The clock starts after this sleep.
        Sleep(50);
        const double asked = NowMs();
        RequestCalcStop();
        const double end = window.WaitForEnd();
        while (IsCalcActive()) Sleep(1);
        return end - asked;
    }
};

// The two costs that bound the 5,000-security run under Wine: reading every bar file, and
// 5,000 sends to the counting window's thread.
void PrintPhases() {
    // Uses the same folder as the synthetic part of RunAll, so files written here are found there
    // again. They are written before t0 and do not count as reading time.
    UseProgramFolder(ProgramFolder() + "benchsynthetic\\");
    std::vector<std::unique_ptr<StockEntry>> stocks = SyntheticStocks();
    CountingWindow window;
    EnsureCalcDataSources();
    const double t0 = NowMs();
    size_t total = 0;
    for (auto& st : stocks) {
        BarRequest body{};
        body.multiplier = 1;
        body.kind = kDataDayBars;
        body.key = st->key;
        // The request is laid out by hand: the count at byte 16 and the body from byte 20. The
        // body must therefore fit in the 20 bytes that remain.
        uint8_t packet[40] = {};
        const int16_t count = 3;
        std::memcpy(packet + 16, &count, 2);
        std::memcpy(packet + 20, &body, sizeof body);
        total += GetCalcLocalSource()->ReadBars(packet, &body, kBarsWholeFile, 0).size();
    }
    const double t1 = NowMs();
    // The window's thread counts these like a run's reports, so the figure shows what 5,000
    // reports cost without any calculation.
    for (int i = 0; i < kSynthetic; ++i) AfxSendInProcess(window.Handle(), g_msgCompileData, 99, 0);
    const double t2 = NowMs();
    std::printf("reading %zu bars: %.1f ms; 5000 sends: %.1f ms\n", total, t1 - t0, t2 - t1);
}

struct Targets {
    double demoMs, syntheticMs;
};

// The demo market, then the 5,000 synthetic securities, then a stop, with the request made for
// each by prepare (end date given); the number of missed targets.
template <typename Prepare>
int RunAll(const char* what, Targets targets, Prepare prepare) {
    // Each market has a block of its own, so the Bench and the window of the first are gone before
    // the second begins.
    int failures = 0;
    {
        const std::string demo = ProgramFolder() + "benchdemo\\";
        CreateDirectoryA(demo.c_str(), nullptr);
        // Without the demo market the whole benchmark ends here as one failure, and the synthetic
        // part is not run.
        if (!RunDemoData(demo)) {
            std::printf("the demo market could not be written\n");
            return 1;
        }
        UseProgramFolder(demo);
        std::vector<StockEntry*> stocks = DemoStocks();
        Bench bench;
        bench.request.range = &bench.blocks;
        // Called once per market; all runs of that market then share the request.
        prepare(bench.request, 20261216);
        for (StockEntry* s : stocks) GetCalcState().range.Add(s);
        const double ms = bench.Median(static_cast<int>(stocks.size()));
        std::printf("%s, demo market, %zu securities: %.1f ms (target %.0f ms)\n", what, stocks.size(), ms,
                    targets.demoMs);
        // A failed run gives -1, which would pass as a time under the target, so it is tested
        // separately.
        if (ms < 0 || ms >= targets.demoMs) ++failures;
        GetCalcState().range.RemoveAll();
    }
    {
        UseProgramFolder(ProgramFolder() + "benchsynthetic\\");
        std::vector<std::unique_ptr<StockEntry>> stocks = SyntheticStocks();
        Bench bench;
        bench.request.range = &bench.blocks;
        prepare(bench.request, 20251231);
        // The range holds plain pointers, while stocks owns the entries.
        for (auto& s : stocks) GetCalcState().range.Add(s.get());
        const double ms = bench.Median(kSynthetic);
        std::printf("%s, %d securities of %d bars: %.1f ms (target %.0f ms)\n", what, kSynthetic, kSyntheticBars, ms,
                    targets.syntheticMs);
        if (ms < 0 || ms >= targets.syntheticMs) ++failures;
        // Uses the same request and range as the timed runs, so the stop is measured on the work
        // just timed.
        const double stop = bench.Stop();
        std::printf("%s, stop request to message 5: %.1f ms (target 100 ms)\n", what, stop);
        if (stop < 0 || stop >= 100) ++failures;
        // Emptied before the block ends, since the entries are deleted with stocks and the shared
        // state would keep dangling pointers.
        GetCalcState().range.RemoveAll();
    }
    return failures;
}

// Two statistic columns (the change and the turnover over the window) and MACD's lines.
int RunSort(CExpressionMap& formulas) {
    auto* macd = new CExpression;
    macd->SetName("MACD");
    macd->m_kind = 1;
    // Each line may use the ones above: DEA smooths DIF, and MACD doubles the gap between the two.
    macd->SetSource("DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;");
    auto* value = new CExpValue;
    value->SetFormula(macd);
    formulas.SetAt(MakeFormulaKey("MACD", 1), value);
    // Success is -1 here; any other result ends the run before something is timed.
    if (macd->Compile() != -1) {
        std::printf("MACD does not compile\n");
        return 1;
    }
    // Constant zeros, two for each statistic column. They are locals that the columns point to,
    // which works because RunAll returns before this function does.
    ExprNode arguments[4];
    for (ExprNode& node : arguments) {
        node.operation = kOpConstant;
        node.number = 0;
    }
    BlockColumn change(CString("涨幅(%)"), "ZHANGDIEFUDU"), turnover(CString("换手率(%)"), "HUANSHOULV");
    // A column with no routine has nothing to calculate, so the sort is given up here and no time
    // is printed for it.
    if (change.routine == nullptr || turnover.routine == nullptr) {
        std::printf("the statistic functions are missing\n");
        return 1;
    }
    CPtrArray changeArguments, turnoverArguments, columnList, indicators;
    changeArguments.Add(&arguments[0]);
    changeArguments.Add(&arguments[1]);
    turnoverArguments.Add(&arguments[2]);
    turnoverArguments.Add(&arguments[3]);
    // The column gets an array of its own, filled with the same node pointers; the nodes are not
    // copied.
    change.arguments = new CPtrArray;
    change.arguments->Append(changeArguments);
    turnover.arguments = new CPtrArray;
    turnover.arguments->Append(turnoverArguments);
    columnList.Add(&change);
    columnList.Add(&turnover);
    UnionItem item;
    // Name and kind have to match the key under which the formula was stored above, MACD with kind
    // 1.
    item.m_formulaName = "MACD";
    item.m_formulaKind = 1;
    indicators.Add(&item);
    CalcColumnRequest columns;
    columns.columns = &columnList;
    columns.formulas = &indicators;
    // Captures columns by reference. Only the end date differs between the two markets, so both
    // sort by the same columns.
    return RunAll("sort", Targets{500, 2000}, [&](CalcRequest& request, int32_t endDate) {
        request.flags = kCalcTechSort;
        request.endDate = endDate;
        request.daySpan = 20;
        request.columns = &columns;
    });
}

}  // namespace

int main(int argc, char** argv) {
    // The argument is checked before anything is set up. Wrong use ends with 2, so a script can
    // tell it from a missed target, which ends with 1.
    const bool sort = argc >= 2 && std::strcmp(argv[1], "sort") == 0;
    if (argc < 2 || (!sort && std::strcmp(argv[1], "screening") != 0)) {
        std::fprintf(stderr, "usage: screening_bench screening|sort\n");
        return 2;
    }
    CExpressionMap functions, formulas;
    // The function table is filled and shared before the formulas that use MA, REF, CROSS and EMA
    // are compiled.
    RegisterBuiltinFunctions(&functions);
    SetSharedNameMaps(nullptr, &functions);
    auto* formula = new CExpression;
    formula->SetName("BENCHSEL");
    formula->m_kind = 2;
    formula->SetSource(kCondition);
    auto* value = new CExpValue;
    value->SetFormula(formula);
    formulas.SetAt(MakeFormulaKey("BENCHSEL", 2), value);
    // The condition is compiled in sort mode too, so a failure here ends either mode.
    if (formula->Compile() != -1) {
        std::printf("the screening condition does not compile\n");
        return 1;
    }
    // The shared state now points to a local map. Both ways out below set it back to null, so that
    // it does not outlive the map.
    GetCalcState().formulaMaps[0] = &formulas;
    if (sort) {
        const int failures = RunSort(formulas);
        GetCalcState().formulaMaps[0] = nullptr;
        return failures == 0 ? 0 : 1;
    }
    UnionItem condition;
    // Refers to the formula by the name and kind of its key in the map, so these must change
    // together with the SetAt call above.
    condition.m_formulaName = "BENCHSEL";
    condition.m_formulaKind = 2;
    condition.m_period = 6;
    condition.m_comparison = 8;

    // Setting the variable adds the cost of reading and sending to the output. Only the screening
    // mode gets here, as the sort has already returned.
    if (std::getenv("ZQ_BENCH_PHASES") != nullptr) PrintPhases();
    const int failures = RunAll("screening", Targets{300, 1000}, [&](CalcRequest& request, int32_t endDate) {
        request.flags = kCalcSingle;
        request.condition = &condition;
        request.endDate = endDate;
    });
    GetCalcState().formulaMaps[0] = nullptr;
    // RunAll can count up to three missed targets; the exit code says only whether there was one.
    return failures == 0 ? 0 : 1;
}
