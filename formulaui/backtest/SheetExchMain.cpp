/*
 * Runs a trading back-test from a wizard: five pages fill the settings of one engine, and a result
 * dialog or a sixth page shows the outcome. OnInitDialog builds the pages from the engine's
 * settings, and OnExecute starts or stops a run, or opens the selected result, according to the
 * text on the execute button. The engine answers with g_msgCompileData, which WindowProc passes to
 * OnCompileData; that switches the button, the step strip and the progress bar, shows the results
 * and hands the message on to the active page. The optimise page comes only with results and is
 * removed by Back or by a click on a step. The engine belongs to the wizard, so its run must end
 * before the wizard goes.
 */
#include "formulaui/backtest/SheetExchMain.h"
#include <algorithm>
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/backtest/DlgSingleExchCalcResult.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/ExchRunState.h"
#include "formulaui/backtest/PageExchBuy.h"
#include "formulaui/backtest/PageExchClose.h"
#include "formulaui/backtest/PageExchFormula.h"
#include "formulaui/backtest/PageExchModel.h"
#include "formulaui/backtest/PageExchOptimize.h"
#include "formulaui/backtest/PageExchTest.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaToolOpeners.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/RunLog.h"

namespace {

constexpr int kRequestExchTest = 0x950;
constexpr char kModule[] = "FormulaManDll";
constexpr char kSource[] = "SheetExchMain";
// These texts also hold the state of the wizard: RunControl reads the button's text back to decide
// what a click does, so the three must stay different.
constexpr char kRun[] = "执行";
constexpr char kStop[] = "停止";
constexpr char kDetails[] = "详情";
// The engine's error, said once the worker's send has returned.
const UINT kSayErrorMessage = WM_APP + 0x153;

// Null for a code without a text; SayError then shows nothing.
const char* ErrorText(int code) {
    switch (code) {
    case 1: return "计算失败:未知的原因!";
    case 100: return "计算失败:没有用于计算的数据!";
    case 101: return "计算失败:传入无效的参数!";
    case 102: return "计算失败:没有指定公式或公式不正确!";
    case 103: return "计算失败:单支股票的计算不成功!";
    case 104: return "计算失败:系统内存不足或其它内存错误!";
    case 105: return "计算失败:对各股票评测结果的统计不成功!";
    default: return nullptr;
    }
}

CString SystemErrorText() {
    // The system allocates this buffer, so it has to be released with LocalFree. TrimRight takes
    // off the line break that system messages end with.
    char* text = nullptr;
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, ::GetLastError(), 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    CString result = n != 0 && text != nullptr ? CString(text) : CString();
    if (text != nullptr) ::LocalFree(text);
    result.TrimRight();
    return result;
}

// A window larger than the wizard, centred over it near the screen's edge, moved back inside.
void KeepOnScreen(HWND window) {
    RECT r{}, area{};
    if (window == NULL || !::GetWindowRect(window, &r)) return;
    MONITORINFO info{sizeof info};
    if (!::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return;
    area = info.rcWork;
    // In a work area from 0 to 1920, a window 1000 wide at 1200 moves to 920. One 2200 wide would
    // get -280, and the outer max puts it at 0, so the left and top edges stay in view.
    const LONG x = std::max(area.left, std::min(r.left, area.right - (r.right - r.left)));
    const LONG y = std::max(area.top, std::min(r.top, area.bottom - (r.bottom - r.top)));
    if (x != r.left || y != r.top) ::SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LogCatch(int line, const char* text) { WriteErrorLog(kModule, kSource, line, text); }

// The main window owns the wizard, which its modal run disables: the wizard stands above it
// and active whether the manager is shown or not.
CWnd* WizardOwner(CDlgFormulaMan* manager) {
    const HWND main = GetFormulaMainWindow();
    if (main != NULL && ::IsWindow(main)) return CWnd::FromHandle(main);
    return manager;
}

// DoModal returns only when the wizard has closed, so the sheet can be freed at the end of this
// call.
LRESULT OpenSheetExchMain(CDlgFormulaMan* manager, OpenExpressRequest*) {
    auto sheet = std::make_unique<CSheetExchMain>(WizardOwner(manager), manager);
    sheet->DoModal();
    return 0;
}

}  // namespace

// Has to run before a request with this number can open the wizard.
void InstallSheetExchMain() { RegisterFormulaToolOpener(kRequestExchTest, &OpenSheetExchMain); }

// The engine is made here, so its settings exist before OnInitDialog loads the pages from them.
// m_owner is kept as the owner for the result dialog.
CSheetExchMain::CSheetExchMain(CWnd* owner, CWnd* manager)
    : CWizardSheetBase(kTemplate, owner), m_parent(manager), m_owner(owner), m_engine(std::make_unique<CExchCalcMain>()) {
    // The pages' pickers, lists and rich edit need their classes before their templates are made.
    CDateTimeCtrl::RegisterControlClass();
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_TAB_CLASSES | ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&init);
    ::LoadLibraryA("RICHED20.DLL");
}

// The run ends before anything it reports to goes: the result dialog, then the engine.
CSheetExchMain::~CSheetExchMain() {
    m_engine->StopCalc();
    m_engine->SetNotifyTarget(nullptr, 0, FALSE);
    m_result.reset();
    if (m_strip.GetSafeHwnd() != NULL) m_strip.DestroyWindow();
    if (m_progress.GetSafeHwnd() != NULL) m_progress.DestroyWindow();
    m_engine.reset();
}

// Null if no page has this id or the page is not a CPageExchBase.
CPageExchBase* CSheetExchMain::GetExchPage(int id) const { return dynamic_cast<CPageExchBase*>(FindPageById(id)); }

CPageExchOptimize* CSheetExchMain::GetOptimizePage() const {
    return dynamic_cast<CPageExchOptimize*>(FindPageById(kOptimizePage));
}

// Each page is loaded from the engine's settings before it is added, and release() hands it to the
// sheet. The base class's OnInitDialog comes last, when the pages and the controls of the button
// row are in place.
BOOL CSheetExchMain::OnInitDialog() {
    SetPlaceholderId(kPlaceholder);
    m_engine->SetNotifyTarget(m_hWnd, g_msgCompileData);
    ExchSettings& s = m_engine->Settings();
    auto formula = std::make_unique<CPageExchFormula>(this);
    formula->LoadFromEngine(&s.formula);
    AddPage(formula.release(), kFormulaPage);
    auto buy = std::make_unique<CPageExchBuy>(this);
    buy->LoadFromEngine(&s.buy);
    AddPage(buy.release(), kBuyPage);
    auto close = std::make_unique<CPageExchClose>(this);
    close->LoadFromEngine(&s.close);
    AddPage(close.release(), kClosePage);
    auto model = std::make_unique<CPageExchModel>(this);
    model->LoadFromEngine(&s.model);
    AddPage(model.release(), kModelPage);
    AddPage(new CPageExchTest(this), kTestPage);

    const CRect empty(0, 0, 0, 0);
    m_progress.Create(WS_CHILD | PBS_SMOOTH, empty, this, kProgress);
    m_progress.SetRange(0, 100);
    m_progress.ShowWindow(SW_HIDE);
    if (m_strip.Create(this, kStrip, 5)) {
        static const char* const marks[] = {"①", "②", "③", "④", "⑤"};
        // The key of each step is a page id, since SyncStrip selects by the active page's template
        // id. The five ids must therefore follow one another in the order of the steps.
        for (int i = 0; i < 5; ++i) m_strip.SetItem(i, marks[i], kFormulaPage + i);
        // The callback gets the window handle and not the object, so that StepCallback can test
        // whether the wizard still exists.
        m_strip.SetCallback(&CSheetExchMain::StepCallback, reinterpret_cast<LPARAM>(m_hWnd));
        m_strip.SelectIndex(0);
    }
    PlaceButtonRowControls();
    return CWizardSheetBase::OnInitDialog();
}

// Strip and progress bar share one rectangle, as only one of them shows at a time. It fills the
// space left of the Back button: with that button at left 300, top 200 and bottom 223, the area is
// 4 to 292 across and 201 to 222 down.
void CSheetExchMain::PlaceButtonRowControls() {
    CRect area;
    GetClientRect(&area);
    area.left += 4;
    if (HWND back = ::GetDlgItem(m_hWnd, kBackId)) {
        CRect button;
        ::GetWindowRect(back, &button);
        ScreenToClient(&button);
        area.right = button.left - 8;
        area.top = button.top + 1;
        area.bottom = button.bottom - 1;
    } else {
        // Without a Back button the area is 100 wide and 10 high, 10 above the bottom edge.
        area.bottom -= 10;
        area.top = area.bottom - 10;
        area.right = area.left + 100;
    }
    if (m_progress.GetSafeHwnd() != NULL) m_progress.MoveWindow(&area);
    if (m_strip.GetSafeHwnd() != NULL) {
        m_strip.MoveWindow(&area);
        m_strip.ShowWindow(SW_SHOW);
    }
}

BOOL CSheetExchMain::PreTranslateMessage(MSG* pMsg) {
    // A message inside the active page was offered to it on the way up already.
    CWizardPageBase* active = GetActivePage();
    // Offers the page the messages meant for the sheet's own windows, such as the button row; if
    // the page handles one, it goes no further.
    if (active != nullptr && active->GetSafeHwnd() != NULL && pMsg->hwnd != active->GetSafeHwnd() &&
        !::IsChild(active->GetSafeHwnd(), pMsg->hwnd) && active->PreTranslateMessage(pMsg))
        return TRUE;
    return CWizardSheetBase::PreTranslateMessage(pMsg);
}

// Must follow a change of page by Next or Back, which do not move the mark on the strip
// themselves.
void CSheetExchMain::SyncStrip() {
    try {
        if (CWizardPageBase* active = GetActivePage()) m_strip.SelectKey(active->m_templateId);
    } catch (...) {
        LogCatch(__LINE__, "SetCurTab Other exception...");
    }
}

void CSheetExchMain::OnNext() {
    try {
        CWizardSheetBase::OnNext();
    } catch (...) {
        LogCatch(__LINE__, "Other exception...");
        // Leaves before SyncStrip, so the strip keeps its mark when the move has failed.
        return;
    }
    SyncStrip();
}

void CSheetExchMain::OnBack() {
    try {
        // The optimise page is not one of the steps: Back takes it away and returns to the last
        // page instead of moving by one.
        if (FindPageById(kOptimizePage) != nullptr) {
            RemovePage(kOptimizePage);
            ShowLastPage();
        } else {
            CWizardSheetBase::OnBack();
        }
    } catch (...) {
        LogCatch(__LINE__, "Other exception...");
        return;
    }
    SyncStrip();
}

// Detaches the page before destroying its window and deleting it, so the sheet no longer lists it
// by then. A missing page gives 0 and changes nothing, which lets callers ask without looking
// first.
int CSheetExchMain::RemovePage(int id) {
    try {
        CWizardPageBase* page = FindPageById(id);
        if (page == nullptr || !DetachPage(page)) return 0;
        page->OnKillActive(0);
        if (page->GetSafeHwnd() != NULL) page->DestroyWindow();
        delete page;
        return 1;
    } catch (...) {
        LogCatch(__LINE__, "exception...");
        return 0;
    }
}

int CSheetExchMain::StepCallback(LPARAM user, int index, int) {
    const auto window = reinterpret_cast<HWND>(user);
    if (!::IsWindow(window)) return 1;
    // FromHandlePermanent finds only an object already attached to the handle and makes no
    // temporary one; a null result ends in 1, the answer for a click that does nothing.
    auto* sheet = dynamic_cast<CSheetExchMain*>(CWnd::FromHandlePermanent(window));
    return sheet != nullptr ? sheet->OnStepClicked(index) : 1;
}

// Returns 0 when the page has changed, -1 when the current page refuses to be left in that
// direction, and 1 when there was nothing to do or the target could not be shown.
int CSheetExchMain::OnStepClicked(int index) {
    // Read before the optimise page is removed: with that page showing as the sixth, the index is
    // 5 and each of the five steps counts as a move back.
    const int active = GetActiveIndex();
    RemovePage(kOptimizePage);
    int direction = 0;
    CWizardPageBase* current = GetPage(active);
    if (index < active) {
        if (current != nullptr && current->GetBackPageId() == -1) return -1;
        direction = 0;
    } else if (index > active) {
        if (current != nullptr && current->GetNextPageId() == -1) return -1;
        direction = 1;
    } else {
        return 1;
    }
    CWizardPageBase* target = GetPage(index);
    if (target == nullptr || !ShowPage(target, direction)) return 1;
    const int last = GetPageCount() - 1;
    // With five pages, index 4 turns Execute on and Next off; index 0 turns Back off. OnEnter
    // relies on this, as it chooses by the state of Next.
    if (index > 0 && index == last) {
        EnableBack(TRUE);
        EnableNext(FALSE);
        EnableExecute(TRUE);
    } else {
        EnableBack(index > 0);
        EnableNext(TRUE);
        EnableExecute(FALSE);
    }
    return 0;
}

// Exceptions from the run's start, stop or result stop here and are logged, so none reaches the
// message loop.
void CSheetExchMain::OnExecute() {
    try {
        RunControl();
    } catch (...) {
        CString text;
        text.Format("Other Exception: %s", SystemErrorText().GetString());
        LogCatch(__LINE__, text);
    }
}

void CSheetExchMain::RunControl() {
    // The page on show is stored and applied before the button is looked at, so a run starts with
    // the values just typed.
    if (auto* active = dynamic_cast<CPageExchBase*>(GetActivePage())) {
        active->ValidateAndStore();
        active->ApplyToEngine(nullptr);
    }
    char text[32] = {};
    ::GetDlgItemTextA(m_hWnd, kExecuteId, text, sizeof text);
    // 停止 stops the run and 执行 starts one. Another text, as 详情, opens the run selected on the
    // optimise page, provided that page exists.
    if (::lstrcmpiA(text, kStop) == 0) {
        m_engine->StopCalc();
    } else if (::lstrcmpiA(text, kRun) == 0) {
        if (m_engine->StartCalc() != 0)
            ::MessageBoxA(m_hWnd, "开始交易评测计算失败!", kExchWizardCaption, MB_OK | MB_ICONEXCLAMATION);
    } else if (CPageExchOptimize* page = GetOptimizePage()) {
        page->ShowSelectedRun();
    }
}

// Enter means Next as long as that button is enabled, and Execute on the last step, where it is
// not.
void CSheetExchMain::OnEnter() {
    const HWND next = ::GetDlgItem(m_hWnd, kNextId);
    if (next == NULL) return;
    if (::IsWindowEnabled(next))
        OnNext();
    else
        OnExecute();
}

void CSheetExchMain::IdleLook() {
    // More than five pages means the optimise page is there, so the button offers details. The
    // page must therefore be added or removed before this call.
    SetExecuteText(GetPageCount() > 5 ? kDetails : kRun);
    m_strip.ShowWindow(SW_SHOW);
    m_progress.ShowWindow(SW_HIDE);
    m_progress.SetPos(0);
    m_engine->SetSettingsEditable(1);
}

// Stops the run first and leaves only if the run state is idle by then; otherwise the user is told
// and the wizard stays open for another try.
void CSheetExchMain::OnClose() {
    m_engine->StopCalc();
    // The engine lives in the wizard: it goes only once its worker has ended.
    if (GetExchRunState().Get() != ExchRunState::kIdle) {
        ::MessageBoxA(m_hWnd, "停止交易评测计算失败!", kExchWizardCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CWizardSheetBase::OnCancel();
}

// Sends cancelling through the same check as closing. OnClose names the base class's OnCancel, so
// the two do not call each other without end.
void CSheetExchMain::OnCancel() { OnClose(); }

BOOL CSheetExchMain::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Caught before the base class sees it, so the close button also waits for the run to stop.
    if (LOWORD(wParam) == kClose && HIWORD(wParam) == BN_CLICKED) {
        OnClose();
        return TRUE;
    }
    return CWizardSheetBase::OnCommand(wParam, lParam);
}

int CSheetExchMain::ShowRunResult(int run) {
    // The dialog is made for the first result and kept; later runs only change what it shows. It
    // is given a pointer to the engine, so it must go before the engine does.
    if (m_result == nullptr) {
        m_result = std::make_unique<CDlgSingleExchCalcResult>(m_owner);
        m_result->Setup(m_engine.get(), run);
        m_result->CenterWindow(this);
        KeepOnScreen(m_result->GetSafeHwnd());
    }
    m_result->ShowRun(run);
    return 1;
}

// Shows the optimise page, making it for the first results and reusing it afterwards. False means
// the page could not be shown and has been removed again, so the wizard is back at five pages.
bool CSheetExchMain::ShowOptimizeResults() {
    CPageExchOptimize* page = GetOptimizePage();
    if (page == nullptr) {
        auto made = std::make_unique<CPageExchOptimize>(this);
        // The plain pointer is taken before release() gives the page to the sheet, since it is
        // needed below.
        page = made.get();
        AddPage(made.release(), kOptimizePage);
        if (!ShowPage(page, -1) || !page->IsListReady()) {
            RemovePage(kOptimizePage);
            ::MessageBoxA(m_hWnd, "显示计算结果失败!", kExchWizardCaption, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    } else if (GetActivePage() != page) {
        ShowPage(page, -1);
    }
    // Filled after the page is shown, when its list exists; a page already there gets the rows of
    // the new run.
    page->FillRows();
    return true;
}

void CSheetExchMain::SayError(int code) {
    if (const char* text = ErrorText(code)) ::MessageBoxA(m_hWnd, text, kExchWizardCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Does the wizard's part first, then passes the same message to the active page. The cases that
// return 0 themselves keep it from that page.
LRESULT CSheetExchMain::OnCompileData(WPARAM code, LPARAM value) {
    switch (code) {
    case kExchNotifyProgress:
        m_progress.SetPos(static_cast<int>(value));
        break;
    case kExchNotifyStarted:
        SetExecuteText(kStop);
        m_strip.ShowWindow(SW_HIDE);
        m_progress.SetPos(0);
        m_progress.ShowWindow(SW_SHOW);
        // The settings are locked and the parameters saved for the length of the run. Both
        // endings, failed and finished, restore the parameters, and IdleLook unlocks the settings.
        m_engine->SetSettingsEditable(0);
        m_engine->SaveParameters();
        break;
    case kExchNotifyFailed:
        IdleLook();
        m_engine->RestoreParameters();
        // Said once the worker no longer waits for this answer.
        ::PostMessageA(m_hWnd, kSayErrorMessage, static_cast<WPARAM>(value), 0);
        break;
    case kExchNotifyFinished:
        m_engine->RestoreParameters();
        // No selected parameter means a single run, shown in the dialog with -1 for the newest;
        // otherwise the runs are listed on the optimise page.
        if (m_engine->Settings().optimize.CountSelected() < 1) {
            ShowRunResult(-1);
        } else if (!ShowOptimizeResults()) {
            return 0;
        }
        // Comes after the results, because the button's text depends on whether the optimise page
        // has been added.
        IdleLook();
        break;
    case kFormulaChosen: {
        auto* formula = CDlgFormulaMan::HeldFormula(value);
        // Choosing the formula already in use keeps the user's buy condition; only a different one
        // resets it.
        if (formula == nullptr || formula == m_engine->Settings().formula.m_pFormula) return 0;
        m_engine->Settings().buy.ResetBuyCondition(formula, "第1条指标线");
        if (auto* buy = dynamic_cast<CPageExchBuy*>(FindPageById(kBuyPage))) {
            buy->LoadFromEngine(&m_engine->Settings().buy);
            // The settings are loaded in either case, but the controls can be refreshed only if
            // the page has a window.
            if (buy->GetSafeHwnd() != NULL) buy->RefreshBuyControls();
        }
        break;
    }
    default: break;
    }
    // Looked up after the switch, so the end of an optimisation reaches the page that has just
    // been shown.
    if (CWizardPageBase* active = GetActivePage())
        if (active->GetSafeHwnd() != NULL) AfxSendInProcess(active->GetSafeHwnd(), g_msgCompileData, code, value);
    return 0;
}

LRESULT CSheetExchMain::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) {
        // The value can stand for a formula held in this process, so a message not confirmed as
        // coming from it is dropped. Messages sent on to the pages go through AfxSendInProcess.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        return OnCompileData(wParam, lParam);
    }
    if (message == g_msgCompileDragData) {
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        if (CWizardPageBase* active = GetActivePage())
            if (active->GetSafeHwnd() != NULL) AfxSendInProcess(active->GetSafeHwnd(), message, wParam, lParam);
        return 0;
    }
    // Posted by OnCompileData for a failed run; wParam carries the engine's error code.
    if (message == kSayErrorMessage) {
        SayError(static_cast<int>(wParam));
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        OnEnter();
        return 0;
    }
    return CWizardSheetBase::WindowProc(message, wParam, lParam);
}
