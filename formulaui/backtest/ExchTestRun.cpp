/*
 * Runs a trading test from the formula manager and shows its result window, returning only when
 * that window is closed, the test fails or the program quits. The installed opener builds a run on
 * the stack; Run fills in missing settings, starts the engine and pumps messages. The engine
 * reports to the object's own unseen window, where OnEngineNotice records a failure or shows the
 * result, and IsOver reads what it recorded to end the loop.
 */
#include "formulaui/backtest/ExchTestRun.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/backtest/DlgSingleExchCalcResult.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/ExchOptimizeCalc.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaToolOpeners.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/Dates.h"

namespace {

constexpr int kRequestExchTest = 0x950;
constexpr WPARAM kServiceCurrentStock = 71;
constexpr uint8_t kSystemSignalOp = 9;
constexpr char kCaption[] = "评测系统提示";

// A null text means that nothing is shown, as for a run that was stopped.
const char* ErrorText(LPARAM code) {
    switch (code) {
    case 100: return "计算失败:没有用于计算的数据!";
    case 101: return "计算失败:传入无效的参数!";
    case 102: return "计算失败:没有指定公式或公式不正确!";
    case 103: return "计算失败:单支股票的计算不成功!";
    case 104: return "计算失败:系统内存不足或其它内存错误!";
    case 105: return "计算失败:对各股票评测结果的统计不成功!";
    case kExchErrorStopped: return nullptr;
    default: return "计算失败:未知的原因!";
    }
}

LRESULT OpenExchTestRun(CDlgFormulaMan* manager, OpenExpressRequest*) {
    CExchTestRun run(manager);
    run.Run();
    return 0;
}

}  // namespace

void InstallExchTestRun() { RegisterFormulaToolOpener(kRequestExchTest, &OpenExchTestRun); }

CExchTestRun::CExchTestRun(CDlgFormulaMan* manager)
    : m_manager(manager), m_engine(std::make_unique<CExchCalcMain>()) {
    CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL);
}

// The engine waits for its worker before the window it reports to goes.
CExchTestRun::~CExchTestRun() {
    m_engine->StopCalc();
    // The result window goes before the engine it was set up with, and this window last, as the
    // notices come to it.
    m_result.reset();
    m_engine.reset();
    if (m_hWnd != NULL) DestroyWindow();
}

// Supplies defaults where nothing is set: the first trading system in the manager's tree, the
// current stock and the year up to today.
void CExchTestRun::PrepareSettings() {
    ExchSettings& s = m_engine->Settings();
    if (s.formula.m_pFormula == nullptr && m_manager != nullptr) {
        const std::vector<CExpression*> systems = CollectTreeFormulas(m_manager->GetTreeByType(kTradingSystemKind));
        if (!systems.empty()) m_engine->SetFormula(systems.front());
    }
    // A trading system buys on ENTERLONG and closes on EXITLONG, as the wizard stores it.
    const CExpression* formula = s.formula.m_pFormula;
    if (formula != nullptr && formula->m_kind == kTradingSystemKind) {
        s.buy.m_conditionOp = kSystemSignalOp;
        s.buy.m_conditionLine = "ENTERLONG";
        s.buy.m_conditionValue1 = "EXITLONG";
    }
    if (s.model.m_stocks.empty() && HasFormulaMainWindow())
        if (auto* current = reinterpret_cast<StockEntry*>(SendCompileData(kServiceCurrentStock, 0)))
            s.model.m_stocks.push_back(current);
    ExchRunWide& wide = GetExchRunWide();
    if (s.buy.m_testDays <= 0 || wide.testEndDate <= wide.testStartDate) {
        const int today = GetTodayDate();
        // Dates are yyyymmdd numbers, so subtracting 10000 goes back one year. From 20240229 that
        // gives 20230229, which does not exist, and the extra 1 makes it 20230228.
        const int yearAgo = today - 10000 - (today % 10000 == 229 ? 1 : 0);
        const auto days = [](int d) { return DaysFromCivil(d / 10000, d / 100 % 100, d % 100); };
        wide.testStartDate = yearAgo;
        wide.testEndDate = today;
        s.buy.m_testDays = static_cast<int32_t>(days(today) - days(yearAgo));
    }
}

// The program's main window owns the messages, as it owns the tool's windows.
HWND CExchTestRun::OwnerWindow() const {
    const HWND main = GetFormulaMainWindow();
    return main != nullptr && ::IsWindowVisible(main) ? main : nullptr;
}

bool CExchTestRun::IsOver() const {
    if (m_failed) return true;
    // Until a result has been shown, a missing window means that the engine is still at work, not
    // that the user is done.
    if (!m_shown) return false;
    const HWND window = m_result != nullptr ? m_result->GetSafeHwnd() : nullptr;
    return window == nullptr || !::IsWindowVisible(window);
}

// Returns 0 after the result window closes, 1 when the engine does not start, or else the engine's
// error code.
int CExchTestRun::Run() {
    m_shown = m_failed = false;
    m_error = 0;
    PrepareSettings();
    // Set before the start, so that an early notice has somewhere to go.
    m_engine->SetNotifyTarget(m_hWnd, g_msgCompileData);
    if (m_engine->StartCalc() != 0) {
        ::MessageBoxA(OwnerWindow(), "开始交易评测计算失败!", kCaption, MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    // Until the result window is closed: a loop of its own, as the wizard's modal one.
    MSG msg;
    // IsOver is tested only between messages and GetMessageA waits, which is why the notices post
    // a WM_NULL.
    while (!IsOver() && ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        const HWND dialog = m_result != nullptr ? m_result->GetSafeHwnd() : nullptr;
        // Gives the result window its Tab, Enter and Esc handling, which a modeless dialog gets
        // only from its message loop.
        if (dialog != nullptr && ::IsDialogMessageA(dialog, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // This loop has taken the quit message, so it is posted again for the loop outside.
    if (msg.message == WM_QUIT) ::PostQuitMessage(static_cast<int>(msg.wParam));
    m_engine->StopCalc();
    if (!m_failed) return 0;
    if (const char* text = ErrorText(m_error)) ::MessageBoxA(OwnerWindow(), text, kCaption, MB_OK | MB_ICONEXCLAMATION);
    return m_error;
}

void CExchTestRun::OnEngineNotice(WPARAM code, LPARAM value) {
    if (code == kExchNotifyFailed) {
        m_failed = true;
        m_error = static_cast<int>(value);
        // Sent from the worker: the loop looks again at a posted message, and the error is said
        // once the worker is no longer waiting for this answer.
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
        return;
    }
    if (code != kExchNotifyFinished) return;
    if (m_result == nullptr) {
        CWnd* owner = m_manager != nullptr ? static_cast<CWnd*>(m_manager) : nullptr;
        m_result = std::make_unique<CDlgSingleExchCalcResult>(owner);
        m_result->Setup(m_engine.get(), 0);
        m_result->CenterWindow(CWnd::FromHandle(GetFormulaMainWindow()));
    }
    m_result->ShowRun(-1);
    m_shown = m_result->GetSafeHwnd() != NULL;
    ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

LRESULT CExchTestRun::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) {
        // A message that fails this check is dropped: it still gets 0 and is not passed on.
        if (AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) OnEngineNotice(wParam, lParam);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
