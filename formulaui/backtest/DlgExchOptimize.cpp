/*
 * Runs the modal dialog in which the user picks candidates, a target figure and a period, then
 * starts or stops a test over them. The dialog handles only the controls; CExchOptimizeCalc holds
 * the candidates and does the work. Its notices come back as g_msgCompileData through WindowProc,
 * which hands them to the controller before the dialog shows the end of the run. The start
 * button's caption doubles as the running state.
 */
#include "formulaui/backtest/DlgExchOptimize.h"
#include "formulaui/backtest/SheetExchMain.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaToolOpeners.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

constexpr int kRequestExchOptimize = 0x960;
constexpr char kStart[] = "开始";
constexpr char kStop[] = "停止";
constexpr char kNoStock[] = "没有测试股票：请先打开一只股票或选自定测试策略";

SYSTEMTIME Day(WORD year, WORD month, WORD day) {
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    return t;
}

// Packs the date into one decimal number: 5 March 2024 gives 20240000 + 300 + 5 = 20240305. A
// picker without a valid date gives 0.
int32_t DateOf(const CDateTimeCtrl& picker) {
    SYSTEMTIME t{};
    if (picker.GetTime(t) != GDT_VALID) return 0;
    return t.wYear * 10000 + t.wMonth * 100 + t.wDay;
}

// A null manager leaves the dialog without owner and without tree. DoModal returns only when the
// dialog is closed, so the object can go at the end of this function.
LRESULT OpenExchOptimize(CDlgFormulaMan* manager, OpenExpressRequest*) {
    auto dialog = std::make_unique<CDlgExchOptimize>(manager, manager != nullptr ? manager->GetTreeByType(4) : nullptr);
    dialog->DoModal();
    return 0;
}

}  // namespace

void InstallExchTools() {
    RegisterFormulaToolOpener(kRequestExchOptimize, &OpenExchOptimize);
    // 系统测试 (0x950): the test platform wizard.
    InstallSheetExchMain();
}

CDlgExchOptimize::CDlgExchOptimize(CWnd* owner, CFormulaTree* systems)
    : CVelBaseDialog(kExchOptimizeTemplate, owner), m_calc(std::make_unique<CExchOptimizeCalc>()), m_systems(systems) {
    // The template's pickers, list and bar need their classes before it is made.
    CDateTimeCtrl::RegisterControlClass();
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&init);
}

// The controller goes first: it waits for its worker, which sends to this window.
CDlgExchOptimize::~CDlgExchOptimize() { m_calc.reset(); }

BOOL CDlgExchOptimize::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    SetDlgItemText(IDOK, kStart);
    // The members must be attached to their controls before the controller below is given them.
    m_list.SubclassDlgItem(kList, this);
    m_progress.SubclassDlgItem(kProgress, this);
    m_from.SubclassDlgItem(kFrom, this);
    m_to.SubclassDlgItem(kTo, this);
    m_progress.ShowWindow(SW_HIDE);
    m_calc->SetProgressControl(&m_progress);
    m_calc->SetNotifyWindow(this);
    m_calc->SetupColumns(&m_list);
    // Candidates are loaded before the rows are filled, and the columns exist before either.
    m_calc->LoadCandidates(m_systems);
    m_calc->FillAllRows(&m_list);
    CheckDlgButton(kAllLocal, BST_CHECKED);
    // Setting the check from code sends no click, so the pickers are switched here by hand.
    EnableDates();
    const HWND target = ::GetDlgItem(m_hWnd, kTarget);
    // The order matters: OnCommand turns the list position plus one into the target kind, so 利润率
    // is 1 and 成功率 is 5.
    for (const char* figure : {"利润率", "年回报", "胜率", "交易数", "成功率"})
        ::SendMessageA(target, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(figure));
    ::SendMessageA(target, CB_SETCURSEL, 0, 0);
    const HWND period = ::GetDlgItem(m_hWnd, kPeriod);
    ::SendMessageA(period, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("日线"));
    ::SendMessageA(period, CB_SETCURSEL, 0, 0);
    const SYSTEMTIME first = Day(1978, 1, 1), last = Day(2038, 1, 1);
    SYSTEMTIME today{};
    ::GetLocalTime(&today);
    SYSTEMTIME yearAgo = today;
    yearAgo.wYear = static_cast<WORD>(yearAgo.wYear - 1);
    // The year before a leap year has no 29 February: 29 February 2024 becomes 28 February 2023, a
    // date the picker can accept.
    if (yearAgo.wMonth == 2 && yearAgo.wDay == 29) yearAgo.wDay = 28;
    for (CDateTimeCtrl* picker : {&m_from, &m_to}) {
        picker->SetFormat("yyyy年MM月dd日 dddd");
        picker->SetRange(&first, &last);
    }
    m_from.SetTime(yearAgo);
    m_to.SetTime(today);
    return TRUE;
}

void CDlgExchOptimize::EnableDates() {
    // The dates can be edited only while the all-local box is unchecked.
    const BOOL enable = IsDlgButtonChecked(kAllLocal) == BST_CHECKED ? FALSE : TRUE;
    ::EnableWindow(::GetDlgItem(m_hWnd, kFrom), enable);
    ::EnableWindow(::GetDlgItem(m_hWnd, kTo), enable);
}

BOOL CDlgExchOptimize::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == CBN_SELCHANGE && id == kTarget) {
        const int chosen = static_cast<int>(::SendMessageA(::GetDlgItem(m_hWnd, kTarget), CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL answers -1 when nothing is chosen, and the target then stays as it was. The
        // third entry, at position 2, sets kind 3.
        if (chosen >= 0) m_calc->SetTargetKind(chosen + 1);
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        // Answered here so that the base class does not treat IDOK as closing the dialog.
        case IDOK: OnStartStop(); return TRUE;
        case kDefaultStock: m_calc->UseDefaultStock(); return TRUE;
        case kCustomStocks: m_calc->ChooseTestStocks(); return TRUE;
        case kSelectAll: m_calc->SelectAll(&m_list, IsDlgButtonChecked(kSelectAll) == BST_CHECKED); return TRUE;
        case kAllLocal: EnableDates(); return TRUE;
        default: break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

// The caption decides: 开始 means that nothing was started and a press begins a run, any other text
// means that a press stops it. Whoever changes the caption elsewhere changes what the next press
// does.
void CDlgExchOptimize::OnStartStop() {
    CString text;
    GetDlgItemText(IDOK, text);
    if (text == kStart) {
        m_calc->CollectSelected(&m_list);
        // EnsureTestStock is asked only when at least one candidate is selected; an empty
        // selection goes straight on to StartAll.
        if (!m_calc->Selected().empty() && !m_calc->EnsureTestStock()) {
            // Nothing to test: said so, instead of rows of zeros.
            SetDlgItemText(kNotice, kNoStock);
            ::ShowWindow(::GetDlgItem(m_hWnd, kNotice), SW_SHOW);
            // The caption is still 开始 here, so the next press tries again.
            return;
        }
        SetDlgItemText(IDOK, kStop);
        ::ShowWindow(::GetDlgItem(m_hWnd, kNotice), SW_HIDE);
        m_progress.ShowWindow(SW_SHOW);
        // The period is handed over before StartAll, so that the run starts with it.
        m_calc->SetDefaultPeriod(DateOf(m_from), DateOf(m_to));
        m_calc->StartAll();
        return;
    }
    SetDlgItemText(IDOK, kStart);
    m_progress.ShowWindow(SW_HIDE);
    m_calc->Stop();
}

void CDlgExchOptimize::OnCancel() {
    // The running test ends before the window and its controller go.
    m_calc->Stop();
    m_calc->StopCalc();
    CVelBaseDialog::OnCancel();
}

void CDlgExchOptimize::OnEngineNotice(WPARAM code, LPARAM value) {
    // The controller sees each notice first; only the end of the whole sequence also changes the
    // dialog.
    m_calc->OnEngineNotify(code, value);
    if (code != kExchNotifySequenceDone) return;
    SetDlgItemText(kNotice, "完成优选!");
    ::ShowWindow(::GetDlgItem(m_hWnd, kNotice), SW_SHOW);
    m_progress.ShowWindow(SW_HIDE);
}

// Notices count only when sent from this process, as their parameters are passed straight to the
// controller. Others are dropped with 0 and do not reach the base class.
LRESULT CDlgExchOptimize::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) {
        if (AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) OnEngineNotice(wParam, lParam);
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
