// The whole road of one screening run over 5,000 synthetic securities of 250 day bars: 执行选股
// of a real 综合选股 dialog asks service 30074 of the main window, which hands the request to the
// frame's calculation start; the calculation thread reports every stock to the dialog until 5
// and the block files. The same request with a window that only counts gives the road without
// the dialog. Prints the medians and the dialog's share.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "chartlib/indicators/FormulaCalc.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/LocalDataFolders.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/RangeItem.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formulaui/screening/DlgConditionSelStock.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/BarRecord.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/FrameCalcServices.h"
#include "tickdesk/tools/RangeStocks.h"

namespace {

constexpr int kStocks = 5000;
constexpr int kBars = 250;
constexpr int kRuns = 7;
const char* const kCondition = "C>MA(C,5) AND MA(C,5)>MA(C,10);";

std::vector<std::unique_ptr<StockEntry>> g_stocks;
HWND g_target = NULL;  // the window the service names as the calculation's receiver
// The dialog hands the frame its block (4101) once it has counted the end and written the files.
CDlgConditionSelStock* g_dialog = nullptr;
std::chrono::steady_clock::time_point g_handedAt;
int g_handedCount = -1;

void AllStocks(const RangeItem&, CPtrArray& stocks) {
    for (auto& stock : g_stocks) stocks.Add(stock.get());
}

// The main window: 30074 goes to the frame's calculation start with the chosen receiver.
LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) {
        if (wParam == CDlgConditionSelStock::kServiceSelect)
            return StartCalcFor(reinterpret_cast<CalcRequest*>(lParam), g_target) == 1 ? 1 : 0;
        return 0;
    }
    if (message == g_msgCompileDragData) {
        if (wParam == CDlgConditionSelStock::kDragShowBlock && g_dialog != nullptr) {
            g_handedAt = std::chrono::steady_clock::now();
            g_handedCount = g_dialog->GetSelectedCount();
        }
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

std::atomic<int> g_counted{0};
std::atomic<int> g_matched{0};
std::atomic<bool> g_ended{false};
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData && AfxCameFromThisProcess(window, message, wParam, lParam)) {
        if (wParam == 4 || wParam == 99) ++g_counted;
        if (wParam == 4) ++g_matched;
        if (wParam == 5) g_ended = true;
        return 1;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1.0 : values[values.size() / 2];
}

// Pumps the thread's messages until done() holds or two minutes pass.
template <typename Done>
bool PumpUntil(Done done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (Milliseconds(start) > 120000) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return true;
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

void MakeFolders(const std::string& path) {
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        ::CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
}

// Random walks (codes 700000 up, market 0x1100), written once; later runs read them from the
// system's file cache.
void MakeStocks() {
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> step(-150, 150);
    for (int s = 0; s < kStocks; ++s) {
        auto stock = std::make_unique<StockEntry>();
        stock->key.type = 0x1100;
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 700000 + s);
        stock->key.SetCode(code);
        CString path;
        const int16_t period = 1;
        GetLocalDataFileName(path, &stock->key, kDataDayBars, 0, "", &period);
        if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
            std::vector<BarRecord> bars(kBars);
            int32_t close = 20000;
            for (int i = 0; i < kBars; ++i) {
                BarRecord& b = bars[static_cast<size_t>(i)];
                std::memset(&b, 0, sizeof b);
                const int32_t open = close;
                close = std::max(100, close + step(random));
                b.date = 20250101 + (i / 20) * 100 + i % 20;
                b.open = open;
                b.high = std::max(open, close) + static_cast<int32_t>(random() % 80);
                b.low = std::min(open, close) - static_cast<int32_t>(random() % 80);
                b.close = close;
                b.amount = static_cast<int32_t>(random() % 1000000);
                b.volume = static_cast<uint32_t>(random() % 100000);
            }
            MakeFolders(std::string(path));
            HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            DWORD written = 0;
            ::WriteFile(file, bars.data(), static_cast<DWORD>(bars.size() * sizeof(BarRecord)), &written, nullptr);
            ::CloseHandle(file);
        }
        g_stocks.push_back(std::move(stock));
    }
}

}  // namespace

int main() {
    InitCommonControls();
    const std::string folder = ProgramFolder() + "benchsynthetic\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    SetModuleFolder(folder.c_str());
    ResetDataFolders();
    InitDataFolders();
    MakeStocks();
    // The market of the synthetic codes, for the price unit the bars are read with.
    RegisterMarketInfo(new MarketInfo(MarketType(0x1100)));
    SetRangeStockSource(&AllStocks);

    CExpressionMap functions, formulas;
    RegisterBuiltinFunctions(&functions);
    SetSharedNameMaps(nullptr, &functions);
    auto* formula = new CExpression;
    formula->SetName("BENCHSEL");
    formula->m_kind = 2;
    formula->SetSource(kCondition);
    auto* value = new CExpValue;
    value->SetFormula(formula);
    formulas.SetAt(MakeFormulaKey("BENCHSEL", 2), value);
    if (formula->Compile() != -1) {
        std::printf("the condition does not compile\n");
        return 1;
    }
    // The frame's start takes the maps the program shares.
    GetPublicData()->m_formulaMaps[0] = &formulas;
    EnsureCalcDataSources();

    WNDCLASSA wc{};
    wc.lpfnWndProc = &MainProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZqRoadBenchMain";
    ::RegisterClassA(&wc);
    const HWND main = ::CreateWindowExA(0, wc.lpszClassName, "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                                        nullptr, wc.hInstance, nullptr);
    wc.lpfnWndProc = &CountingProc;
    wc.lpszClassName = "ZqRoadBenchCounter";
    ::RegisterClassA(&wc);
    const HWND counter = ::CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                                           wc.hInstance, nullptr);
    SetFormulaMainWindow(main);

    // Both windows live on this thread, so both roads pay the same cross-thread sends.
    std::vector<double> withDialog, counting;
    int selected = -1;
    for (int run = 0; run < kRuns; ++run) {
        CDlgConditionSelStock dialog(nullptr, nullptr, nullptr, CDlgConditionSelStock::ModeSelect);
        dialog.SetMainWindow(main);
        if (!dialog.Create(kConditionSelTemplate, nullptr)) return 2;
        dialog.ShowWindow(SW_SHOW);
        PumpUntil([] { return true; });
        dialog.ConditionChosen(0x800000, reinterpret_cast<LPARAM>(formula));
        dialog.GetRequest().endDate = 20251231;  // the synthetic bars' last month
        g_target = dialog.GetSafeHwnd();
        g_dialog = &dialog;
        g_handedCount = -1;
        auto start = std::chrono::steady_clock::now();
        if (dialog.RunSelection() != 1) {
            std::printf("the run did not start\n");
            return 3;
        }
        if (!PumpUntil([&] { return g_handedCount >= 0 && !IsCalcActive(); })) return 4;
        withDialog.push_back(std::chrono::duration<double, std::milli>(g_handedAt - start).count());
        selected = g_handedCount;
        g_dialog = nullptr;
        const CalcRequest request = dialog.GetRequest();
        if (dialog.GetSafeHwnd() != NULL) dialog.DestroyWindow();
        PumpUntil([] { return true; });

        // The same request, reported to the counting window.
        CalcRequest again = request;
        CPtrArray range;
        RangeItem all{"合成", 0x1100};
        range.Add(&all);
        again.range = &range;
        g_target = counter;
        g_counted = 0;
        g_matched = 0;
        g_ended = false;
        start = std::chrono::steady_clock::now();
        if (::SendMessageA(main, g_msgCompileData, CDlgConditionSelStock::kServiceSelect, reinterpret_cast<LPARAM>(&again)) != 1)
            return 5;
        if (!PumpUntil([] { return g_ended.load() && !IsCalcActive(); })) return 6;
        counting.push_back(Milliseconds(start));
        if (g_counted != kStocks) {
            std::printf("the counting window saw %d records of %d\n", g_counted.load(), kStocks);
            return 7;
        }
    }
    const double dialogMs = Median(withDialog), countingMs = Median(counting);
    std::printf("the whole road, %d securities of %d bars (%d selected by the dialog, %d reported to the counter):\n",
                kStocks, kBars, selected, g_matched.load());
    if (selected != g_matched.load()) std::printf("  the dialog and the counting window disagree\n");
    std::printf("  with 综合选股 as requesting window, to its 4101: median %.1f ms\n", dialogMs);
    std::printf("  with a window that only counts, to 5:          median %.1f ms\n", countingMs);
    std::printf("  the dialog adds %.1f %% (target under 10 %%)\n",
                countingMs > 0 ? (dialogMs - countingMs) / countingMs * 100.0 : 0.0);
    SetRangeStockSource(nullptr);
    GetPublicData()->m_formulaMaps[0] = nullptr;
    ::DestroyWindow(counter);
    ::DestroyWindow(main);
    return 0;
}
