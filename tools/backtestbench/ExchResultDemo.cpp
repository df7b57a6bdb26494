// 评测结果 over the demo market's whole-market test, for a person to look at
// (scripts/screenshot.sh exch_result_demo SECONDS summary|details|trades). "summary" also rests
// the mouse over 年回报率 so that its tip shows.
#include <windows.h>
#include <richedit.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "formulaui/backtest/DlgSingleExchCalcResult.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "shared/market/ProgramFolders.h"
#include "tools/backtestbench/BenchMarket.h"

namespace {

// The tips come with the program's default settings; the demo's own folder gets a copy.
void CopyTips() {
    const std::string target = std::string(GetFolderPath(kFolderSetting).GetString());
    CreateDirectoryA(target.c_str(), nullptr);
    CopyFileA((bench::ProgramFolder() + "Setting\\EXCHTIP.INI").c_str(), (target + "EXCHTIP.INI").c_str(), TRUE);
}

// The mouse rests on the first character of the word in the report: a move there, as the user's.
void RestOn(CRichEditCtrlExch& report, const wchar_t* word) {
    std::wstring text(64 * 1024, L'\0');
    GETTEXTEX ask{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
    const LRESULT n = ::SendMessageW(report.GetSafeHwnd(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&ask),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    const size_t at = text.find(word);
    if (at == std::wstring::npos) return;
    POINTL place{};
    ::SendMessageA(report.GetSafeHwnd(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&place), static_cast<LPARAM>(at));
    POINT point{place.x + 4, place.y + 6};
    POINT screen = point;
    ::ClientToScreen(report.GetSafeHwnd(), &screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SendMessageA(report.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command, int) {
    const std::string view = command != nullptr ? command : "";
    bench::DemoTest demo;
    if (!demo.Prepare()) return 1;
    CopyTips();
    CExchCalcMain& engine = demo.Engine();
    engine.Settings().model.m_singleStock = 0;
    if (bench::RunOnce(engine).totalMs < 0) return 1;

    CDlgSingleExchCalcResult dialog(nullptr);
    if (dialog.Setup(&engine, -1) != 1) return 1;
    dialog.ShowRun(-1);
    dialog.SetWindowPos(nullptr, 10, 10, 760, 540, SWP_NOZORDER);
    const int tab = view == "details" ? CDlgSingleExchCalcResult::kDetails
                    : view == "trades" ? CDlgSingleExchCalcResult::kTradeList
                                       : CDlgSingleExchCalcResult::kSummary;
    dialog.Tabs().SetCurSel(tab);
    dialog.ShowTab(-1);
    ::UpdateWindow(dialog.GetSafeHwnd());
    if (tab == CDlgSingleExchCalcResult::kSummary) RestOn(dialog.Report(), L"年回报率");

    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (::IsDialogMessageA(dialog.GetSafeHwnd(), &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
