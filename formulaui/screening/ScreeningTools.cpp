/*
 * Opens the screening dialogs in answer to tool requests: InstallScreeningTools enters one opener
 * per request number or range, and the opener receives the manager and the request. Modal openers
 * build their dialog on the stack and return 0 once it has closed. Modeless ones create it on the
 * heap and return its window handle, or 0 when it could not be made. The alert manager and the
 * block analysis are single windows behind file-level pointers, whose address the dialog is given.
 */
#include "formulaui/screening/ScreeningTools.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaToolOpeners.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/screening/AlarmTargets.h"
#include "formulaui/screening/DlgAddStockToAlarm.h"
#include "formulaui/screening/DlgChooseFormula.h"
#include "platform/classlib/InProcessMessage.h"
#include "formulaui/screening/DlgAlarmMan.h"
#include "formulaui/screening/DlgBlockAnalysis.h"
#include "formulaui/screening/DlgConditionSelStock.h"
#include "formulaui/screening/DlgIndicatorSelStock.h"
#include "formulaui/screening/DlgIntelligentSelStock.h"
#include "formulaui/screening/DlgUniteAnalysis.h"

namespace {

// Over the main window, which the modal run disables, so that the choice stays in front.
CWnd* ToolParent(CDlgFormulaMan* manager) {
    // The handle is tested because a stored one can outlive its window; the manager is then the
    // parent.
    const HWND main = GetFormulaMainWindow();
    if (main != NULL && ::IsWindow(main)) return CWnd::FromHandle(main);
    return manager;
}

LRESULT OpenChooseFormula(CDlgFormulaMan* manager, OpenExpressRequest* request) {
    if (request == nullptr) return 0;
    CDlgChooseFormula dialog(ToolParent(manager), manager, request);
    dialog.SetMode(CDlgChooseFormula::ModeRequest);
    // A zero second field leaves the chooser with the tool value it starts with.
    if (request->second != 0) dialog.SetToolValue(request->second);
    dialog.DoModal();
    return 0;
}

// 综合选股 modally; the request's slot holds its window handle while it runs, 0 after.
LRESULT RunConditionSelection(CDlgFormulaMan* manager, OpenExpressRequest* request, int mode,
                              UINT templateId = kConditionSelTemplate) {
    if (request == nullptr) return 0;
    // Declared before the dialog, which is given its address, so that it is destroyed after it. A
    // request without text passes null on, not the address of an empty string.
    const CString initial = request->text != nullptr ? CString(request->text) : CString();
    CDlgConditionSelStock dialog(ToolParent(manager), manager, request->text != nullptr ? &initial : nullptr, mode,
                                 templateId);
    // Selection mode answers the window the request names, when it names a live one.
    const HWND answer = reinterpret_cast<HWND>(static_cast<INT_PTR>(request->second));
    // Indicator sorting does not read the second field as a window, and a handle whose window is
    // gone is not passed on.
    if (mode == CDlgConditionSelStock::ModeSelect && answer != NULL && ::IsWindow(answer)) dialog.SetMainWindow(answer);
    auto** slot = static_cast<void**>(request->argument);
    dialog.SetWindowSlot(slot);
    dialog.DoModal();
    // The window is destroyed by the time DoModal returns, so a handle left here would be dead.
    if (slot != nullptr) *slot = nullptr;
    return 0;
}

LRESULT OpenConditionSelection(CDlgFormulaMan* manager, OpenExpressRequest* request) {
    return RunConditionSelection(manager, request, CDlgConditionSelStock::ModeSelect);
}

LRESULT OpenAutomaticSelection(CDlgFormulaMan* manager, OpenExpressRequest* request) {
    return RunConditionSelection(manager, request, CDlgConditionSelStock::ModeSelect, kConditionSelAutoTemplate);
}

LRESULT OpenIndicatorSort(CDlgFormulaMan* manager, OpenExpressRequest* request) {
    return RunConditionSelection(manager, request, CDlgConditionSelStock::ModeIndicatorSort);
}

// 指标选股 and 智能选股 modally; the request's slot holds the window handle while it runs.
template <typename Dialog>
LRESULT RunSlotDialog(CDlgFormulaMan* manager, OpenExpressRequest* request) {
    if (request == nullptr) return 0;
    // Dialog needs a constructor from parent and manager, SetWindowSlot and DoModal; of the
    // request only the slot is used.
    Dialog dialog(ToolParent(manager), manager);
    auto** slot = static_cast<void**>(request->argument);
    dialog.SetWindowSlot(slot);
    dialog.DoModal();
    if (slot != nullptr) *slot = nullptr;
    return 0;
}

LRESULT OpenIndicatorSelection(CDlgFormulaMan* manager, OpenExpressRequest* request) {
    return RunSlotDialog<CDlgIndicatorSelStock>(manager, request);
}

LRESULT OpenIntelligentSelection(CDlgFormulaMan* manager, OpenExpressRequest* request) {
    return RunSlotDialog<CDlgIntelligentSelStock>(manager, request);
}

// 加入预警: the active view's stocks into an alert of the alert manager (made when missing).
LRESULT OpenAddStockToAlarm(CDlgFormulaMan* manager, OpenExpressRequest*) {
    // Asked for before the stocks are counted, so the alert manager may be made, hidden, even when
    // the message below then ends the request.
    AlarmTargets* targets = GetAlarmTargets(manager);
    const HWND main = GetFormulaMainWindow();
    // The answer is taken as the number of stocks. Without a main window it is 0, and anything
    // below 1 ends in the message.
    const LRESULT stocks = main != NULL && ::IsWindow(main)
                               ? AfxSendInProcess(main, g_msgCompileData, CDlgAddStockToAlarm::kServiceViewStocks, -1)
                               : 0;
    if (stocks < 1 || targets == nullptr) {
        ::MessageBoxA(main, "没有加入！", "提示", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    CDlgAddStockToAlarm dialog(targets, ToolParent(manager));
    dialog.DoModal();
    return 0;
}

// The one alert manager, owned by the formula manager window and destroyed with it.
CDlgAlarmMan* g_alarmManager = nullptr;

CDlgAlarmMan* EnsureAlarmManager(CDlgFormulaMan* manager) {
    if (g_alarmManager != nullptr && g_alarmManager->GetSafeHwnd() != NULL) return g_alarmManager;
    auto* made = new CDlgAlarmMan(manager, &g_alarmManager);
    made->SetFormulaManager(manager);
    // Set before Create, so that code running during the creation already finds it through
    // GetAlarmManager.
    g_alarmManager = made;
    // On failure the pointer is emptied again: the caller gets null and the next request makes a
    // new attempt.
    if (!made->Create(kAlarmManTemplate, manager)) {
        delete made;
        g_alarmManager = nullptr;
    }
    return g_alarmManager;
}

// The add-stock dialog's road to the manager, which is made (hidden) when missing.
AlarmTargets* AlarmManagerAsTargets(CDlgFormulaMan* manager) {
    CDlgAlarmMan* alarms = EnsureAlarmManager(manager);
    return alarms != nullptr ? alarms->Targets() : nullptr;
}

// 公式预警: the manager shown; the request's slot receives its window handle.
LRESULT OpenAlarmManager(CDlgFormulaMan* manager, OpenExpressRequest* request) {
    CDlgAlarmMan* alarms = EnsureAlarmManager(manager);
    if (alarms == nullptr) return 0;
    alarms->HandleRequest(5, 0);
    const HWND window = alarms->GetSafeHwnd();
    // Not cleared here, unlike in the modal openers, since the window stays open after the return.
    if (request != nullptr && request->argument != nullptr) *static_cast<void**>(request->argument) = window;
    return reinterpret_cast<LRESULT>(window);
}

// 板块分析: one modeless window; a later request shows it again.
CDlgBlockAnalysis* g_blockAnalysis = nullptr;

LRESULT OpenBlockAnalysis(CDlgFormulaMan* manager, OpenExpressRequest*) {
    if (g_blockAnalysis == nullptr || g_blockAnalysis->GetSafeHwnd() == NULL) {
        auto* made = new CDlgBlockAnalysis(ToolParent(manager), manager, &g_blockAnalysis);
        g_blockAnalysis = made;
        if (!made->Create(CDlgBlockAnalysis::kTemplate, ToolParent(manager))) {
            g_blockAnalysis = nullptr;
            delete made;
            return 0;
        }
    }
    g_blockAnalysis->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(g_blockAnalysis->m_hWnd);
    return reinterpret_cast<LRESULT>(g_blockAnalysis->m_hWnd);
}

// 联动分析: every request a new window over the manager; it deletes itself when it goes.
LRESULT OpenLinkedAnalysis(CDlgFormulaMan* manager, OpenExpressRequest*) {
    auto* made = new formulaui::CDlgUniteAnalysis(manager);
    // The object can go with its window only after a successful Create; until then it is freed
    // here. No pointer to it is kept.
    if (!made->Create(formulaui::CDlgUniteAnalysis::kTemplate, manager)) {
        delete made;
        return 0;
    }
    made->ShowWindow(SW_SHOW);
    return reinterpret_cast<LRESULT>(made->m_hWnd);
}

}  // namespace

CDlgBlockAnalysis* GetBlockAnalysis() { return g_blockAnalysis; }

CDlgAlarmMan* GetAlarmManager() { return g_alarmManager; }

void InstallScreeningTools() {
    // Hands over the function and makes nothing yet: the alert manager is made when the function
    // is first called.
    SetAlarmTargetsSource(&AlarmManagerAsTargets);
    // The numbers and ranges entered here do not overlap, so a request matches one opener at most;
    // a new entry must keep that. For example 0xA42 lies in 0xA00-0xAFF and opens the indicator
    // sort, while 0x901 matches none of them.
    RegisterFormulaToolOpener(kRequestAddToAlarmFirst, kRequestAddToAlarmLast, &OpenAddStockToAlarm);
    RegisterFormulaToolOpener(kRequestIndicatorSelection, &OpenIndicatorSelection);
    RegisterFormulaToolOpener(kRequestIntelligentSelection, &OpenIntelligentSelection);
    RegisterFormulaToolOpener(kRequestAlarmFirst, kRequestAlarmLast, &OpenAlarmManager);
    RegisterFormulaToolOpener(kRequestChooseFirst, kRequestChooseLast, &OpenChooseFormula);
    RegisterFormulaToolOpener(kRequestConditionSelection, &OpenConditionSelection);
    RegisterFormulaToolOpener(kRequestAutomaticSelection, &OpenAutomaticSelection);
    RegisterFormulaToolOpener(kRequestIndicatorSortFirst, kRequestIndicatorSortLast, &OpenIndicatorSort);
    RegisterFormulaToolOpener(kRequestBlockAnalysisFirst, kRequestBlockAnalysisLast, &OpenBlockAnalysis);
    RegisterFormulaToolOpener(kRequestLinkedAnalysisFirst, kRequestLinkedAnalysisLast, &OpenLinkedAnalysis);
}
