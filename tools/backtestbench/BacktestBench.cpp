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
#include <string>
#include <vector>
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/backtest/DlgSingleExchCalcResult.h"
#include "formulaui/backtest/SheetExchMain.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "platform/classlib/InProcessMessage.h"
#include "tools/backtestbench/BenchMarket.h"

namespace {

using namespace bench;

constexpr int kRuns = 5;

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

// The result dialog over the whole-market result: each tab shown (and then painted) in turn, the statistics list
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
    std::vector<double> tabs[5], painted[5], list, settings;
    for (int r = 0; r < kRuns; ++r) {
        for (int t = 0; t < 5; ++t) {
            const auto start = Clock::now();
            dialog.Tabs().SetCurSel(t);
            dialog.ShowTab(-1);
            tabs[t].push_back(MsSince(start));
            // Painted too: the owner-data trade list is asked for its rows' texts only here.
            ::RedrawWindow(dialog.GetSafeHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            painted[t].push_back(MsSince(start));
        }
        auto start = Clock::now();
        dialog.FillStatisticsList(-1);
        list.push_back(MsSince(start));
        start = Clock::now();
        dialog.Report().WriteSettings(&engine, FALSE, -1, nullptr);
        settings.push_back(MsSince(start));
    }
    std::printf("%-38s %9s %9s   %s\n", "median (ms)", "shown", "painted", "target (shown)");
    for (int t = 0; t < 5; ++t)
        std::printf("tab %-34s %9.1f %9.1f   %6.0f ms\n", names[t], MedianOf(tabs[t]), MedianOf(painted[t]), 30.0);
    std::printf("%-38s %9.1f   %6.0f ms\n", "statistics list filled", MedianOf(list), 50.0);
    std::printf("%-38s %9.1f\n", "settings report written", MedianOf(settings));
}

// The test wizard on ⑤ over the demo's whole-market test: from the press of 执行 to 评测结果
// shown, each time over the runs.
void BenchWizard(CExchCalcMain& demo) {
    CSheetExchMain sheet(nullptr);
    ExchSettings& s = sheet.GetEngine()->Settings();
    const ExchSettings& d = demo.Settings();
    s.formula.CopyFrom(d.formula);
    s.buy.CopyFrom(d.buy);
    s.close.CopyFrom(d.close);
    s.model.CopyFrom(d.model);
    s.optimize.Free();
    if (!sheet.Create(CSheetExchMain::kTemplate, nullptr)) {
        std::printf("the wizard could not be made\n");
        return;
    }
    sheet.ShowWindow(SW_SHOW);
    if (sheet.OnStepClicked(4) != 0) {
        std::printf("the wizard did not go to its last step\n");
        return;
    }
    const HWND window = sheet.GetSafeHwnd();
    std::vector<double> shown;
    for (int r = 0; r < kRuns; ++r) {
        if (CDlgSingleExchCalcResult* result = sheet.GetResultDialog()) result->ShowWindow(SW_HIDE);
        const auto start = Clock::now();
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(CSheetExchMain::kExecuteId, BN_CLICKED), 0);
        MSG msg;
        for (;;) {
            CDlgSingleExchCalcResult* result = sheet.GetResultDialog();
            if (result != nullptr && ::IsWindowVisible(result->GetSafeHwnd())) break;
            if (MsSince(start) > 60000) {
                std::printf("no result after 60 s\n");
                return;
            }
            if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // The first paint of the dialog is part of what the user waits for.
        ::RedrawWindow(sheet.GetResultDialog()->GetSafeHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        shown.push_back(MsSince(start));
        while (sheet.GetEngine()->IsWorkerAlive())
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    }
    std::printf("%-38s %9.1f   %6.0f ms  (%zu securities)\n", "执行 to 评测结果 shown", MedianOf(shown), 500.0,
                s.model.m_stocks.size());
    sheet.DestroyWindow();
}

}  // namespace

int main(int argc, char** argv) {
    const bool report = argc > 1 && std::strcmp(argv[1], "report") == 0;
    const bool wizard = argc > 1 && std::strcmp(argv[1], "wizard") == 0;
    DemoTest demo;
    if (!demo.Prepare()) return 1;
    CExchCalcMain& engine = demo.Engine();
    ExchSettings& s = engine.Settings();
    const HWND main = demo.MainWindow();
    std::printf("%zu securities, %d to %d\n", demo.Stocks().size(), kStartDate, kEndDate);
    g_sendMs = SendRoundTripMs(main);
    std::printf("one send from the worker's thread and back: %.1f us\n", g_sendMs * 1000);
    std::printf("%-38s %9s %9s %9s %9s   %s\n", "median (ms)", "total", "services", "sends", "worker",
                "targets total / worker");
    if (report) {
        s.model.m_singleStock = 0;
        BenchReport(engine);
        return 0;
    }
    if (wizard) {
        s.model.m_singleStock = 0;
        BenchWizard(engine);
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
    return 0;
}
