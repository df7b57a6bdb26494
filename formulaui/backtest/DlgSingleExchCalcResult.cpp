/*
 * Shows the results of a back-test run in one window that is created once and then only hidden and
 * shown again. Setup attaches the engine and makes the controls; ShowRun picks a run, fills the
 * statistics list and goes on to ShowTab, which fills the current tab and lets Layout decide which
 * window is visible. A tab change or a newly selected statistics row comes in through OnNotify and
 * leads back to ShowTab for the same run. Reading the engine's results depends on CanRead, because
 * a worker thread rewrites them while a test is on.
 */
#include "formulaui/backtest/DlgSingleExchCalcResult.h"
#include <commctrl.h>
#include "formula/engine/Expression.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/ExchListViews.h"
#include "formulaui/backtest/ExchResultFile.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchRunState.h"
#include "formulaui/backtest/ExchTestTexts.h"

namespace {

constexpr const char* kTabNames[] = {"摘要", "详细", "明细", "设定", "提示"};
constexpr int kRightMargin = 6;
constexpr int kBottomMargin = 5;

// A control filled row by row or piece by piece paints once, at the end.
class RedrawOff {
public:
    // Keeps the bare handle, so a control that has no window yet is simply left alone by both ends
    // of the guard.
    explicit RedrawOff(CWnd& window) : m_window(window.GetSafeHwnd()) {
        if (m_window != nullptr) ::SendMessageA(m_window, WM_SETREDRAW, FALSE, 0);
    }
    ~RedrawOff() {
        if (m_window == nullptr) return;
        ::SendMessageA(m_window, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(m_window, nullptr, TRUE);
    }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    HWND m_window;
};

}  // namespace

CDlgSingleExchCalcResult::CDlgSingleExchCalcResult(CWnd* owner) : CVelBaseDialog(kExchResultTemplate, owner) {
    // The list view and tab classes have to be registered before Create, or the template's
    // controls could not be made. RICHED20.DLL registers the rich edit class in the same way.
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&init);
    ::LoadLibraryA("RICHED20.DLL");
    Create(kExchResultTemplate, owner);
}

CDlgSingleExchCalcResult::~CDlgSingleExchCalcResult() {
    // Destroyed here, while the members that subclass its children still exist; they go only after
    // this body.
    if (m_hWnd != NULL) DestroyWindow();
}

BOOL CDlgSingleExchCalcResult::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    m_tab.SubclassDlgItem(kTab, this);
    m_trades.SubclassDlgItem(kTrades, this);
    m_statistics.SubclassDlgItem(kStatistics, this);
    ::GetWindowRect(::GetDlgItem(m_hWnd, kTrades), &m_content);
    // The template position is recorded before Layout moves the list for the first time; later
    // layouts change only the right and bottom edges of a copy of it.
    ScreenToClient(&m_content);
    return TRUE;
}

// Pending counts as busy too: a worker that was told to stop may still be writing its run.
bool CDlgSingleExchCalcResult::CanRead() const {
    return m_engine != nullptr && GetExchRunState().Is(ExchRunState::kIdle);
}

int CDlgSingleExchCalcResult::Setup(CExchCalcMain* engine, int run) {
    m_run = run;
    // Setup may be called again for another test, so tabs, columns and the report control are made
    // only when they are not there yet.
    if (m_tab.GetItemCount() == 0)
        for (int i = 0; i < 5; ++i) m_tab.InsertItem(i, kTabNames[i]);
    m_engine = engine != nullptr ? engine : GetExchCurrentEngine();
    if (m_engine == nullptr) return -1;
    if (m_engine->GetRunCount() > 0) PrepareLists();
    if (m_report.GetSafeHwnd() == NULL && m_report.CreateCtrl(this, kReport)) m_report.CreateDataTip();
    Layout();
    ShowTab(run);
    return 1;
}

// Uses m_engine without a test, so callers attach an engine first. The flag keeps the column setup
// to once per window, even when the engine is changed later.
void CDlgSingleExchCalcResult::PrepareLists() {
    if (m_listsReady) return;
    m_listsReady = true;
    SetupTradeListColumns(m_trades, m_engine->GetImageList());
    SetupStatisticsListColumns(m_statistics, m_engine->GetImageList());
}

void CDlgSingleExchCalcResult::ShowRun(int run) {
    if (!CanRead()) return;
    ExchRunResult* result = m_engine->GetRunResult(run);
    if (result == nullptr) return;
    // Stored as given: -1 stays -1, and later lookups through m_run then mean whichever run is
    // newest at that time.
    m_run = run;
    PrepareLists();
    const ExchFormulaSetting& formula = m_engine->Settings().formula;
    const CString name = formula.m_pFormula != nullptr ? formula.m_pFormula->GetName() : CString();
    SetWindowText(GetFormulaTypeName(formula) + "-" + name + result->GetParameterText() + "-" + "评测结果");
    // Setting the tab from code sends no TCN_SELCHANGE, so the new tab has to be filled by the
    // ShowTab call below.
    m_tab.SetCurSel(kSummary);
    FillStatisticsList(run);
    Layout();
    ShowTab(run);
    ShowWindow(SW_SHOW);
}

void CDlgSingleExchCalcResult::FillStatisticsList(int run) {
    if (!CanRead()) return;
    const ExchStatisticsSet* set = m_engine->GetRunStatistics(run);
    // Filling the list raises item notifications of its own. The flag makes OnNotify ignore them,
    // or they would refill the tab in the middle of the work.
    m_filling = true;
    RedrawOff quiet(m_statistics);
    if (set != nullptr)
        set->FillList(m_statistics);
    else
        m_statistics.DeleteAllItems();
    m_filling = false;
}

void CDlgSingleExchCalcResult::ShowTab(int run) {
    if (!CanRead()) return;
    {
        // These guards must end before Layout runs. Turning redraw back on makes a hidden window
        // visible again, and Layout then hides the one that does not belong to the tab.
        RedrawOff quietReport(m_report);
        RedrawOff quietTrades(m_trades);
        // Row 0 of the statistics list stands for the whole market and gives -1; row 3 gives
        // security index 2.
        FillTab(run, m_statistics.GetSelectionMark() - 1);
    }
    Layout();
}

void CDlgSingleExchCalcResult::FillTab(int run, int index) {
    switch (m_tab.GetCurSel()) {
    case kSummary: m_report.ShowStatistics(m_engine, index, run, TRUE); break;
    case kDetails: m_report.ShowStatistics(m_engine, index, run, FALSE); break;
    case kSettings: m_report.WriteSettings(m_engine, FALSE, run, nullptr); break;
    case kNotice: m_report.WriteNotice(); break;
    case kTradeList:
        if (const ExchStockTradesList* books = m_engine->GetRunStockTrades(run)) {
            books->FillTradeList(m_trades, index, &m_tradeRows);
        } else {
            // Without books for the run the row table and the control are emptied together, so no
            // row is left to ask for a trade.
            m_tradeRows.Clear();
            m_trades.DeleteAllItems();
        }
        break;
    default: break;
    }
}

void CDlgSingleExchCalcResult::Layout() {
    // WM_SIZE can arrive while the dialog is still being created, before the tab is attached;
    // there is nothing to place then.
    if (m_hWnd == NULL || m_tab.GetSafeHwnd() == NULL) return;
    CRect client;
    GetClientRect(&client);
    CRect content = m_content;
    content.right = client.Width() - kRightMargin;
    const bool severalStocks = m_engine != nullptr && m_engine->Settings().model.m_stocks.size() > 1;
    // The statistics list is needed only to choose between securities. It keeps its height and
    // sticks to the bottom: with a client height of 400 and a list of 100 it spans 295 to 395, and
    // the content above ends at 290. With one security the content takes that room.
    if (severalStocks) {
        CRect list;
        m_statistics.GetWindowRect(&list);
        ScreenToClient(&list);
        const int height = list.Height();
        list.right = client.Width() - kRightMargin;
        list.bottom = client.Height() - kBottomMargin;
        list.top = list.bottom - height;
        m_statistics.MoveWindow(&list);
        m_statistics.ShowWindow(SW_SHOW);
        content.bottom = list.top - kBottomMargin;
    } else {
        m_statistics.ShowWindow(SW_HIDE);
        content.bottom = client.Height() - kBottomMargin;
    }
    const bool trades = m_tab.GetCurSel() == kTradeList;
    CWnd* shown = trades ? static_cast<CWnd*>(&m_trades) : &m_report;
    CWnd* hidden = trades ? static_cast<CWnd*>(&m_report) : &m_trades;
    if (hidden->GetSafeHwnd() != NULL) hidden->ShowWindow(SW_HIDE);
    // The report control is created in Setup, after the first layouts may have run, so either
    // window can still be missing here.
    if (shown->GetSafeHwnd() != NULL) {
        shown->MoveWindow(&content);
        shown->ShowWindow(SW_SHOW);
    }
}

void CDlgSingleExchCalcResult::Save() {
    if (!CanRead()) return;
    SaveExchResultWithDialog(m_hWnd, nullptr, m_engine->Settings(), m_engine->GetRunResult(-1));
}

void CDlgSingleExchCalcResult::Hide() {
    ShowWindow(SW_HIDE);
    if (CWnd* owner = GetOwner()) owner->SetFocus();
}

void CDlgSingleExchCalcResult::AnswerTradeCell(const NMHDR* header) {
    // The rows were made for m_run's books; a run that replaced them since leaves rows whose
    // trades are looked up afresh, so nothing freed is read.
    static const ExchStockTradesList kNoBooks;
    const ExchStockTradesList* books = CanRead() ? m_engine->GetRunStockTrades(m_run) : nullptr;
    if (books == nullptr) books = &kNoBooks;
    // The list asks in ANSI or Unicode form, depending on how notifications were negotiated with
    // its parent, and the two structures differ in their text pointers.
    if (header->code == LVN_GETDISPINFOA)
        m_tradeRows.GetDispInfo(*books, *reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(header)));
    else
        m_tradeRows.GetDispInfo(*books, *reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header)));
}

LRESULT CDlgSingleExchCalcResult::FindTradeRow(const NMHDR* header) const {
    const ExchStockTradesList* books = CanRead() ? m_engine->GetRunStockTrades(m_run) : nullptr;
    if (books == nullptr) return -1;
    // Typed text longer than 63 bytes is cut on the ANSI path. On the Unicode path it is converted
    // to code page 936, and text that does not fit becomes empty.
    char text[64] = {};
    UINT flags = 0;
    int start = 0;
    if (header->code == LVN_ODFINDITEMA) {
        const auto* find = reinterpret_cast<const NMLVFINDITEMA*>(header);
        flags = find->lvfi.flags;
        start = find->iStart;
        if (find->lvfi.psz != nullptr) lstrcpynA(text, find->lvfi.psz, sizeof text);
    } else {
        const auto* find = reinterpret_cast<const NMLVFINDITEMW*>(header);
        flags = find->lvfi.flags;
        start = find->iStart;
        if (find->lvfi.psz != nullptr &&
            ::WideCharToMultiByte(936, 0, find->lvfi.psz, -1, text, sizeof text, nullptr, nullptr) == 0)
            text[0] = '\0';
    }
    return m_tradeRows.FindRow(*books, text, flags, start);
}

BOOL CDlgSingleExchCalcResult::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kSave: Save(); return TRUE;
        case kClose: Hide(); return TRUE;
        default: break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CDlgSingleExchCalcResult::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only direct children are handled here, since the ids alone could also come from a window
    // nested inside one of them.
    if (header != nullptr && header->hwndFrom != nullptr && ::GetParent(header->hwndFrom) == m_hWnd) {
        if (header->idFrom == kTrades && (header->code == LVN_GETDISPINFOA || header->code == LVN_GETDISPINFOW)) {
            AnswerTradeCell(header);
            if (pResult != nullptr) *pResult = 0;
            return TRUE;
        }
        if (header->idFrom == kTrades && (header->code == LVN_ODFINDITEMA || header->code == LVN_ODFINDITEMW)) {
            // The row goes back through pResult, where -1 tells the list that nothing matched.
            if (pResult != nullptr) *pResult = FindTradeRow(header);
            return TRUE;
        }
        if (header->idFrom == kTab && header->code == TCN_SELCHANGE) {
            ShowTab(m_run);
            return TRUE;
        }
        if (header->idFrom == kStatistics && !m_filling) {
            const bool click = header->code == NM_CLICK;
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // LVN_ITEMCHANGED also reports focus changes and deselection. Only the step from
            // unselected to selected counts, so moving from row 2 to row 3 refills the tab for row
            // 3 and not for leaving row 2. The cast structure is read only after the code has been
            // checked.
            const bool selected = header->code == LVN_ITEMCHANGED && (change->uNewState & LVIS_SELECTED) != 0 &&
                                  (change->uOldState & LVIS_SELECTED) == 0;
            if (click || selected) {
                ShowTab(m_run);
                return TRUE;
            }
        }
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

// Enter and Esc keep the window alive: it is shown again for the next run.
void CDlgSingleExchCalcResult::OnOK() {}

void CDlgSingleExchCalcResult::OnCancel() { Hide(); }

LRESULT CDlgSingleExchCalcResult::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CVelBaseDialog::WindowProc(message, wParam, lParam);
    // The base class handles the message first, and Layout then works from the new client size.
    if (message == WM_SIZE) Layout();
    return result;
}
