/*
 * Back-tests the checked formulas one after another through the shared engine settings and keeps
 * one best run per formula name. LoadCandidates and CollectSelected build the lists, StartAll
 * prepares the buy part, the period and the progress, and RunNext sets up and starts a single
 * formula. The chain then advances through OnEngineNotify: a finished run restores the formula's
 * parameters, has its result stored and shown, and leads to RunNext with the current index. The
 * static s_sequence is shared by all instances and decides whether RunNext goes on. The
 * constructor saves the settings a sequence overwrites and the destructor puts them back.
 */
#include "formulaui/backtest/ExchOptimizeCalc.h"
#include <cmath>
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/manager/DlgStockList.h"
#include "formulaui/manager/FormulaTree.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/ProgressCtrl.h"
#include "shared/market/Dates.h"

namespace {

constexpr WPARAM kServiceCurrentStock = 71;
constexpr int kColumnWidth = 80;
// The comparison the test wizard stores for a trading system: the formula's own signals.
constexpr uint8_t kSystemSignalOp = 9;

// Every item below the given one, in the order the tree shows them.
template <typename Fn>
void ForEachItem(const CFormulaTree& tree, HTREEITEM first, Fn fn) {
    // The walk includes the given item and its later siblings, and an item's children come before
    // its next sibling. The item is used again after fn returns, so fn must not delete it.
    for (HTREEITEM item = first; item != NULL; item = tree.GetNextSiblingItem(item)) {
        fn(item);
        ForEachItem(tree, tree.GetChildItem(item), fn);
    }
}

}  // namespace

CExchOptimizeCalc::CExchOptimizeCalc() {
    ExchSettings& s = Settings();
    m_savedFormula.CopyFrom(s.formula);
    m_savedOptimize.CopyFrom(s.optimize);
    m_savedBuy.CopyFrom(s.buy);
    m_savedStocks = s.model.m_stocks;
    m_savedStartDate = GetExchRunWide().testStartDate;
    m_savedEndDate = GetExchRunWide().testEndDate;
}

CExchOptimizeCalc::~CExchOptimizeCalc() {
    if (s_sequence == 1) s_sequence = 0;
    StopCalc();
    // Must precede the copy back of the formula part: EndRun finds the formula under test through
    // Settings().formula.m_pFormula.
    EndRun();
    // The tool tested with the saved settings: the user's own test setting is what is written.
    ExchSettings& s = Settings();
    s.formula.CopyFrom(m_savedFormula);
    s.optimize.CopyFrom(m_savedOptimize);
    s.buy.CopyFrom(m_savedBuy);
    s.model.m_stocks = m_savedStocks;
    GetExchRunWide().testStartDate = m_savedStartDate;
    GetExchRunWide().testEndDate = m_savedEndDate;
    s_sequence = -1;
}

void CExchOptimizeCalc::SetNotifyWindow(CWnd* window) {
    m_notifyWindow = window;
    SetNotifyTarget(window != nullptr ? window->GetSafeHwnd() : nullptr, g_msgCompileData);
}

// The first list given is remembered for good; a different list passed later serves that call
// alone.
CListCtrl* CExchOptimizeCalc::ListOrRemembered(CListCtrl* list) {
    if (m_list == nullptr) m_list = list;
    return list != nullptr ? list : m_list;
}

int CExchOptimizeCalc::SetupColumns(CListCtrl* given) {
    CListCtrl* list = ListOrRemembered(given);
    if (list == nullptr) return 0;
    list->DeleteAllItems();
    // Columns shift left after a deletion, so index 0 is deleted until the call fails; 300 bounds
    // the loop.
    for (int i = 0; i < 300 && list->DeleteColumn(0); ++i) {
    }
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list->InsertColumn(0, "交易名称", LVCFMT_CENTER, kColumnWidth);
    list->InsertColumn(1, "参数", LVCFMT_LEFT, kColumnWidth);
    // Figure i goes to column i + 2, and FillRow writes kind k to column k + 1, so this order must
    // match kinds 1 to 5.
    const char* figures[] = {"利润率", "年回报", "胜率", "交易数", "成功率"};
    for (int i = 0; i < 5; ++i) list->InsertColumn(i + 2, figures[i], LVCFMT_RIGHT, kColumnWidth);
    return 1;
}

std::vector<CExpression*> CollectTreeFormulas(CFormulaTree* tree) {
    std::vector<CExpression*> formulas;
    if (tree == nullptr || tree->GetSafeHwnd() == NULL) return formulas;
    ForEachItem(*tree, tree->GetRootItem(), [&](HTREEITEM item) {
        const FormulaTreeItem* record = tree->GetItemRecord(item);
        if (record == nullptr || (record->kind & FormulaTreeItem::kNoFormula) != 0) return;
        // A deleted formula waits in the bin; it is no candidate.
        if (tree->IsInBin(item)) return;
        if (CExpression* formula = record->GetFormula()) formulas.push_back(formula);
    });
    return formulas;
}

void CExchOptimizeCalc::LoadCandidates(CFormulaTree* tree) { m_candidates = CollectTreeFormulas(tree); }

// Row i must stay candidate i: OnEngineNotify uses the index from FindCandidate as the row to
// refresh.
void CExchOptimizeCalc::FillAllRows(CListCtrl* given) {
    CListCtrl* list = ListOrRemembered(given);
    if (list == nullptr) return;
    list->DeleteAllItems();
    for (CExpression* formula : m_candidates) FillRow(list, formula, -1);
}

// Row -1 appends a row and ties the formula pointer to it, which CollectSelected reads back; any
// other row is refreshed in place. Without a kept result the figures are left alone.
void CExchOptimizeCalc::FillRow(CListCtrl* given, CExpression* formula, int row) {
    CListCtrl* list = ListOrRemembered(given);
    if (list == nullptr || formula == nullptr) return;
    if (row == -1) {
        row = list->InsertItem(list->GetItemCount(), formula->GetName());
        if (row < 0) return;
        list->SetItemData(row, reinterpret_cast<DWORD_PTR>(formula));
    }
    const ExchRunResult* run = FindResult(formula);
    if (run == nullptr) return;
    list->SetItemText(row, 1, run->GetParameterText());
    for (int kind = 1; kind <= 5; ++kind) {
        CString text;
        text.Format("%.02f", run->GetValue(kind));
        list->SetItemText(row, kind + 1, text);
    }
}

void CExchOptimizeCalc::SelectAll(CListCtrl* given, bool checked) {
    CListCtrl* list = ListOrRemembered(given);
    if (list == nullptr) return;
    for (int i = 0; i < list->GetItemCount(); ++i)
        list->SetItemState(i, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

void CExchOptimizeCalc::CollectSelected(CListCtrl* given) {
    CListCtrl* list = ListOrRemembered(given);
    if (list == nullptr) return;
    m_selected.clear();
    for (int i = 0; i < list->GetItemCount(); ++i) {
        const UINT state = list->GetItemState(i, LVIS_STATEIMAGEMASK);
        // The state image index starts at bit 12: 0x2000 gives 2, a checked box, and 0x1000 gives
        // 1, an unchecked one.
        if ((state >> 12) == 2) m_selected.push_back(reinterpret_cast<CExpression*>(list->GetItemData(i)));
    }
}

// A default already set is kept; otherwise the first custom security is taken, or with none the
// main program's current one. The custom list is emptied in each case.
void CExchOptimizeCalc::UseDefaultStock() {
    if (m_defaultStock == nullptr) {
        if (!m_customStocks.empty())
            m_defaultStock = m_customStocks.front();
        else if (HasFormulaMainWindow())
            m_defaultStock = reinterpret_cast<StockEntry*>(SendCompileData(kServiceCurrentStock, 0));
    }
    m_customStocks.clear();
}

bool CExchOptimizeCalc::EnsureTestStock() {
    if (m_customStocks.empty() && m_defaultStock == nullptr) UseDefaultStock();
    return !m_customStocks.empty() || m_defaultStock != nullptr;
}

void CExchOptimizeCalc::SetDefaultPeriod(int32_t startDate, int32_t endDate) {
    m_defaultStartDate = startDate;
    m_defaultEndDate = endDate;
}

void CExchOptimizeCalc::ChooseTestStocks() {
    CDlgStockList dialog(m_notifyWindow);
    dialog.SetStocks(m_defaultStock, m_customStocks);
    if (dialog.DoModal() == IDOK) dialog.GetStocks(m_customStocks);
}

void CExchOptimizeCalc::UseSystemSignals(const CExpression* formula) {
    // A trading system buys on its ENTERLONG line and closes on EXITLONG, as the test wizard
    // sets it for one; a saved condition made for another formula names lines it lacks.
    ExchBuySetting& buy = Settings().buy;
    // Starting from the sequence's copy keeps the lines set for one trading system from carrying
    // over to a following formula of another kind.
    buy.CopyFrom(m_sequenceBuy);
    if (formula == nullptr || formula->m_kind != kTradingSystemKind) return;
    buy.m_conditionOp = kSystemSignalOp;
    buy.m_conditionLine = "ENTERLONG";
    buy.m_conditionValue1 = "EXITLONG";
}

void CExchOptimizeCalc::UseDefaultPeriod() {
    // A test length of 0 loads no bar: every figure would be 0. Without a saved period the
    // sequence tests the default one.
    if (m_sequenceBuy.m_testDays > 0 || m_defaultStartDate <= 0 || m_defaultEndDate <= m_defaultStartDate) return;
    const auto days = [](int32_t d) { return DaysFromCivil(d / 10000, d / 100 % 100, d % 100); };
    // From 20240101 to 20240131 this gives 30, the difference between the two dates.
    m_sequenceBuy.m_testDays = static_cast<int32_t>(days(m_defaultEndDate) - days(m_defaultStartDate));
    GetExchRunWide().testStartDate = m_defaultStartDate;
    GetExchRunWide().testEndDate = m_defaultEndDate;
}

void CExchOptimizeCalc::Notify(WPARAM code, LPARAM value) {
    const HWND window = m_notifyWindow != nullptr ? m_notifyWindow->GetSafeHwnd() : nullptr;
    if (window != nullptr && ::IsWindow(window)) AfxSendInProcess(window, g_msgCompileData, code, value);
}

// Restarts a running sequence if its worker has ended after the stop; returns 1 with nothing
// started when the worker is still alive, else 0.
int CExchOptimizeCalc::StartAll() {
    if (s_sequence == 1) {
        s_sequence = 0;
        StopCalc();
        if (IsWorkerAlive()) return 1;
    }
    s_sequence = 1;
    // Copied before RunNext, because UseSystemSignals overwrites Settings().buy for each formula;
    // UseDefaultPeriod then adjusts this copy.
    m_sequenceBuy.CopyFrom(Settings().buy);
    UseDefaultPeriod();
    m_progressTotal = 0;
    m_currentIndex = -1;
    // Four selected formulas get 25 percent of the bar each; an empty selection counts as one to
    // avoid dividing by zero.
    m_progressShare = 100.0 / (m_selected.empty() ? 1 : static_cast<double>(m_selected.size()));
    if (m_progress != nullptr && m_progress->GetSafeHwnd() != NULL) {
        m_progress->SetRange32(0, 100);
        m_progress->SetPos(0);
    }
    RunNext(-1);
    return 0;
}

// Takes the index of the formula just done, -1 at the start, and launches the next one. The end of
// the list is tested before the flag, so a stop asked during the last formula is still reported as
// done. The return value is always 0.
int CExchOptimizeCalc::RunNext(int position) {
    const int i = position + 1;
    const int count = static_cast<int>(m_selected.size());
    if (position == -1 && count == 0) {
        s_sequence = -1;
        Notify(kExchNotifySequenceDone, 0);
        return 0;
    }
    if (position == -1) Notify(kExchNotifySequenceStarted, 0);
    if (i >= count) {
        s_sequence = -1;
        Notify(kExchNotifySequenceDone, 0);
        return 0;
    }
    if (s_sequence != 1) {
        s_sequence = -1;
        Notify(kExchNotifySequenceStopped, 0);
        return 0;
    }
    m_currentIndex = i;
    CExpression* formula = m_selected[static_cast<size_t>(i)];
    SetFormula(formula);
    ResetOptimizeSetting(formula, true);
    std::vector<StockEntry*> stocks = m_customStocks;
    if (m_defaultStock != nullptr) stocks.push_back(m_defaultStock);
    SetTestStocks(stocks);
    UseSystemSignals(formula);
    // The runs change the formula's parameters; its own values come back when the run ends.
    SaveParameters(formula);
    m_parametersSaved = true;
    if (StartCalc() == 0) return 0;
    // No worker: this formula gets no run and the sequence goes on.
    EndRun();
    // The recursion goes one level deeper for each formula in a row that does not start, so its
    // depth is bounded by the selection.
    return RunNext(i);
}

int CExchOptimizeCalc::Stop() {
    if (s_sequence != 1) return 0;
    // Cleared first: the end notice of the stopped run, answered while the stop waits, must not
    // start the next formula.
    s_sequence = 0;
    StopCalc();
    return IsWorkerAlive() ? 1 : 0;
}

// The flag lets the restore happen once per run, so the notices, a failed start and the destructor
// can all call this without checking first.
void CExchOptimizeCalc::EndRun() {
    if (!m_parametersSaved) return;
    m_parametersSaved = false;
    RestoreParameters(Settings().formula.m_pFormula);
}

void CExchOptimizeCalc::OnEngineNotify(WPARAM code, LPARAM value) {
    switch (code) {
    case kExchNotifyProgress: {
        // With four formulas, index 2 and 40 percent done: 2 * 25 + 40 * 25 / 100 = 60.
        const double bar = m_currentIndex * m_progressShare + static_cast<double>(value) * m_progressShare / 100.0;
        m_progressTotal = static_cast<int>(std::trunc(bar));
        if (m_progress != nullptr && m_progress->GetSafeHwnd() != NULL) m_progress->SetPos(m_progressTotal);
        return;
    }
    case kExchNotifySequenceStopped:
        EndRun();
        ClearData();
        return;
    case kExchNotifyFailed:
        EndRun();
        ClearData();
        RunNext(m_currentIndex);
        return;
    case kExchNotifyFinished: {
        EndRun();
        CExpression* formula = Settings().formula.m_pFormula;
        if (formula == nullptr) {
            ClearData();
            s_sequence = -1;
            return;
        }
        // The best run has to be copied before ClearData clears the engine's data.
        KeepResult(formula, FindBestRun(m_targetKind));
        ClearData();
        const int row = FindCandidate(formula);
        if (row < 0) {
            s_sequence = -1;
            return;
        }
        FillRow(nullptr, formula, row);
        RunNext(m_currentIndex);
        return;
    }
    default: return;
    }
}

// The first candidate with the same pointer or the same name, ignoring case, wins, so an equal
// name earlier in the list is found ahead of the formula itself.
int CExchOptimizeCalc::FindCandidate(const CExpression* formula) const {
    if (formula == nullptr) return -1;
    for (size_t i = 0; i < m_candidates.size(); ++i) {
        const CExpression* c = m_candidates[i];
        if (c == formula || (c != nullptr && c->GetName().CompareNoCase(formula->GetName()) == 0))
            return static_cast<int>(i);
    }
    return -1;
}

// The first run kept under a name stays; later ones for that name are ignored.
void CExchOptimizeCalc::KeepResult(const CExpression* formula, const ExchRunResult* run) {
    if (formula == nullptr || run == nullptr) return;
    const CString name = formula->GetName();
    if (m_results.count(name) != 0) return;
    auto copy = std::make_unique<ExchRunResult>();
    copy->CopyFrom(*run);
    m_results.emplace(name, std::move(copy));
}

const ExchRunResult* CExchOptimizeCalc::FindResult(const CExpression* formula) const {
    if (formula == nullptr) return nullptr;
    const auto it = m_results.find(formula->GetName());
    return it != m_results.end() ? it->second.get() : nullptr;
}
