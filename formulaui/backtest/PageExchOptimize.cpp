/*
 * Lists the runs of an optimised back-test and lets the user sort them, open one or start again
 * with other ranges. The engine owns the runs and fills the rows; the page itself keeps only the
 * list and the sort column. Each row's item data carries its run index, which is what connects
 * sorting and ShowSelectedRun to the engine.
 */
#include "formulaui/backtest/PageExchOptimize.h"
#include <commctrl.h>
#include "formulaui/backtest/DlgExchParamSet.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/SheetExchMain.h"

namespace {
// Handed to CompareRows by address. It can live on the stack of SortByColumn because
// ListView_SortItems returns only when the sorting is done.
struct SortContext {
    const CExchCalcMain* engine;
    int column;
};
}  // namespace

CPageExchOptimize::CPageExchOptimize(CSheetExchMain* sheet)
    : CPageExchBase(CSheetExchMain::kOptimizePage, sheet, nullptr, "参数优化") {}

BOOL CPageExchOptimize::OnInitPage() {
    m_list.SubclassDlgItem(kList, this);
    CExchCalcMain* engine = GetEngine();
    // The columns are set up by the engine, so the list counts as ready only with an engine, a
    // list window and a successful setup.
    m_listReady = engine != nullptr && m_list.GetSafeHwnd() != NULL && engine->SetupRunList(&m_list, engine->GetImageList()) != 0;
    if (m_listReady) FillRows();
    return TRUE;
}

void CPageExchOptimize::FillRows() {
    CExchCalcMain* engine = GetEngine();
    if (engine == nullptr || m_list.GetSafeHwnd() == NULL) return;
    m_list.DeleteAllItems();
    engine->FillRunList(&m_list);
}

void CPageExchOptimize::OnBeforeShow() {
    SetWizardCaption();
    // Filled on each showing, since the runs may have changed while another page was active.
    FillRows();
}

BOOL CPageExchOptimize::OnKillActive(int direction) {
    if ((direction == 0 || direction == 1) && m_sheet != nullptr) m_sheet->SetExecuteText("执行");
    return TRUE;
}

void CPageExchOptimize::ShowSelectedRun() {
    CExchCalcMain* engine = GetEngine();
    if (engine == nullptr || m_sheet == nullptr || !::IsWindowVisible(m_hWnd)) return;
    const int row = m_list.GetSelectionMark();
    // The selection mark is -1 when no row is marked.
    if (row < 0 || row >= engine->GetRunCount()) return;
    // After sorting, row and run differ: if run 7 stands in row 0, the item data gives 7, which is
    // what ShowRunResult needs.
    m_sheet->ShowRunResult(static_cast<int>(m_list.GetItemData(row)));
}

int CALLBACK CPageExchOptimize::CompareRows(LPARAM first, LPARAM second, LPARAM context) {
    const auto* sort = reinterpret_cast<const SortContext*>(context);
    // Largest first.
    return -sort->engine->CompareRuns(static_cast<int>(first), static_cast<int>(second), sort->column);
}

void CPageExchOptimize::SortByColumn(int column) {
    const CExchCalcMain* engine = GetEngine();
    if (engine == nullptr || m_list.GetSafeHwnd() == NULL) return;
    m_sortColumn = column;
    SortContext context{engine, column};
    ListView_SortItems(m_list.GetSafeHwnd(), &CPageExchOptimize::CompareRows, reinterpret_cast<LPARAM>(&context));
}

void CPageExchOptimize::OnReoptimize() {
    CExchCalcMain* engine = GetEngine();
    if (engine == nullptr) {
        Say("内部数据设置错误!");
        return;
    }
    if (m_sheet == nullptr || m_sheet->GetSafeHwnd() == NULL) {
        Say("重新优化错误!");
        return;
    }
    // The dialog works directly on the engine's settings, not on a copy, so StartCalc sees the new
    // ranges without a further step.
    CDlgExchParamSet dialog(&engine->Settings().optimize, m_sheet);
    // A run again only when a range or a mark was changed.
    if (dialog.DoModal() != IDOK || !dialog.IsChanged()) return;
    // Nonzero means the start failed; the rows then stay as they are.
    if (engine->StartCalc() != 0) {
        Say("重新开始交易评测计算失败!");
        return;
    }
    FillRows();
}

BOOL CPageExchOptimize::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kReoptimize && HIWORD(wParam) == BN_CLICKED) {
        OnReoptimize();
        return TRUE;
    }
    return CPageExchBase::OnCommand(wParam, lParam);
}

BOOL CPageExchOptimize::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kList) {
        if (header->code == NM_DBLCLK) {
            ShowSelectedRun();
            return TRUE;
        }
        if (header->code == LVN_COLUMNCLICK) {
            SortByColumn(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            return TRUE;
        }
    }
    return CPageExchBase::OnNotify(wParam, lParam, pResult);
}
