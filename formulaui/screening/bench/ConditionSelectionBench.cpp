// The condition selection's side of a run: 5,000 progress records (a match every tenth) sent
// in-process to a real 综合选股 dialog with its bar and status shown, then the end with the two
// block files written. Prints the medians with their targets.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/CalcResult.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/screening/DlgConditionSelStock.h"
#include "formulaui/screening/SelectionBlocks.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {

// Every tenth index from 0 to 4990 matches, which makes 500 matches in a run. The codes built from
// it run from 600000 to 604999, so they all keep six digits.
constexpr int kStocks = 5000;
// An odd number of runs gives Median a true middle: 15 / 2 is 7, the eighth smallest time.
constexpr int kRuns = 15;

// Plays the main window that the dialog asks for services. It answers 1 to kServiceSelect and 0 to
// every other service code; main() goes on only if RunSelection then returns 1.
LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) return wParam == CDlgConditionSelStock::kServiceSelect ? 1 : 0;
    if (message == g_msgCompileDragData) return 0;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// Works on its own copy, so the sort leaves the caller's times in run order. An even count gives
// the upper of the two middle values, an empty list 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Empties the message queue and returns at once, where GetMessage would wait. One call lies inside
// the timed stretch, so painting queued by the records is counted too.
void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

}  // namespace

// Returns 0 after printing. Any failure ends the program before the medians: 1 when the dialog is
// not made, 2 when the run does not start, 3 for a wrong match count, 4 for a wrong number of
// written keys.
int main() {
    InitCommonControls();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &MainProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZqSelectionBenchMain";
    ::RegisterClassA(&wc);
    const HWND main = ::CreateWindowExA(0, wc.lpszClassName, "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                                        wc.hInstance, nullptr);
    SetFormulaMainWindow(main);
    // Each entry has its own heap block, so its address holds while the vector grows; the results
    // carry raw pointers to these entries.
    std::vector<std::unique_ptr<StockEntry>> stocks;
    for (int i = 0; i < kStocks; ++i) {
        auto stock = std::make_unique<StockEntry>();
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 600000 + i);
        stock->key.type = 0x1101;
        std::memcpy(stock->key.code, code, 6);
        stocks.push_back(std::move(stock));
    }
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    std::vector<double> records, ends, files;
    // A new dialog for each run keeps the rows of one run out of the next.
    for (int run = 0; run < kRuns; ++run) {
        CDlgConditionSelStock dialog(nullptr, nullptr, nullptr, CDlgConditionSelStock::ModeSelect);
        dialog.SetMainWindow(main);
        if (!dialog.Create(kConditionSelTemplate, nullptr)) return 1;
        dialog.ShowWindow(SW_SHOW);
        Pump();
        CFormulaTree* tree = dialog.GetTab().GetTree();
        for (HTREEITEM root = tree->GetRootItem(); root != NULL; root = tree->GetNextSiblingItem(root))
            if (tree->GetItemText(root) == "当前<基本面/行情>选股") tree->SelectItem(root);
        dialog.SetCurrentName("基准结果");
        if (dialog.RunSelection() != 1) return 2;
        const HWND window = dialog.GetSafeHwnd();
        // One result is reused for all sends. Its address travels as the lParam, and the fields
        // are overwritten for the next record, so a receiver can rely on them only during the
        // send.
        CalcResult result;
        result.count = kStocks;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kStocks; ++i) {
            result.index = i;
            result.stock = i % 10 == 0 ? stocks[static_cast<size_t>(i)].get() : nullptr;
            AfxSendInProcess(window, g_msgCompileData, result.stock != nullptr ? 4 : 99, reinterpret_cast<LPARAM>(&result));
        }
        Pump();
        records.push_back(Milliseconds(start));
        if (dialog.GetSelectedCount() != kStocks / 10) return 3;
        dialog.SetCurrentName("基准结果");
        start = std::chrono::steady_clock::now();
        AfxSendInProcess(window, g_msgCompileData, CDlgConditionSelStock::kRunEnd, 0);
        ends.push_back(Milliseconds(start));
        dialog.DestroyWindow();
        Pump();
        // The same two files alone, beside the end that writes them.
        std::vector<StockKey> keys;
        // Steps by ten to collect the same 500 stocks that were sent as matches, so both timings
        // cover equal lists.
        for (int i = 0; i < kStocks; i += 10) keys.push_back(stocks[static_cast<size_t>(i)]->key);
        SelectionBlockFiles blocks;
        blocks.folder = temp;
        blocks.namedBlock = "基准结果";
        start = std::chrono::steady_clock::now();
        if (WriteSelectionBlocks(blocks, keys) != static_cast<int>(keys.size())) return 4;
        files.push_back(Milliseconds(start));
    }
    std::printf("5,000 progress records into 综合选股: median %.2f ms (target under 25 ms)\n", Median(records));
    std::printf("the end with the two block files:   median %.2f ms (target under 5 ms)\n", Median(ends));
    std::printf("  of which the two files alone:     median %.2f ms\n", Median(files));
    ::DestroyWindow(main);
    return 0;
}
