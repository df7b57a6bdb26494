/*
 * Runs the indicator ranking by turning formula choices into a column calculation over the stocks
 * of a range. OnReportCommand() opens the formula or range choice, and OnAnalysisMessage() updates
 * the session's formulas and starts the calculation. Restart() posts the same message without a
 * formula, so both ways meet in one place.
 */
#include "tickdesk/reports/GridTechSortResult.h"
#include "formula/engine/Expression.h"
#include "formula/engine/UnionItem.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/reports/AnalysisFormulaDialog.h"
#include "tickdesk/reports/GridIntensityReport.h"
#include "tickdesk/tools/RangeStocks.h"

IMPLEMENT_DYNCREATE(CGridTechSortResult, CGridReportAnalysisBase)

CGridTechSortResult::CGridTechSortResult() = default;

// lParam carries three cases: negative for no choice, 0 for a rerun with the present formulas,
// otherwise a CExpression pointer. The replace code empties the formula list only when a formula
// came along.
LRESULT CGridTechSortResult::OnAnalysisMessage(WPARAM wParam, LPARAM lParam)
{
    if (wParam != static_cast<WPARAM>(kTechSortReplaceCode) && wParam != static_cast<WPARAM>(kTechSortAddCode))
        return CGridReportAnalysisBase::OnAnalysisMessage(wParam, lParam);
    if (lParam < 0) {
        // The chooser was left without a choice.
        if (CWnd* top = GetTopLevelParent())
            ::SetActiveWindow(top->GetSafeHwnd());
        return 0;
    }
    // The calculation reads the formulas and the range while it runs.
    if (Session().IsRunning())
        return 0;
    RestartTable();
    Session().ClearResults();
    const auto* formula = reinterpret_cast<CExpression*>(lParam);
    if (wParam == static_cast<WPARAM>(kTechSortReplaceCode) && formula != nullptr)
        Session().ClearFormulaItems();
    if (formula != nullptr)
        Session().AddFormulaItem(formula->GetName(), formula->m_kind);
    CollectBlockStocks(&Session().GetRange());
    Session().ShowRangeText();
    Session().ShowPeriodText();
    // Shown before the empty check, so the summary is current even when no calculation starts.
    ShowSummaryText();
    if (Session().GetFormulas().GetSize() == 0) {
        ShowWarningBox(kTechSortNoFormulaText, "提示");
        return 0;
    }
    return reinterpret_cast<LRESULT>(Session().HandOutRequest(kAnalysisColumnCalculation, true));
}

void CGridTechSortResult::Restart()
{
    CGridReportAnalysisBase::Restart();
    if (CWnd* frame = GetGridActiveFrame()) {
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // lParam 0 keeps the formulas chosen: the run is repeated with them.
        PostInProcess(frame->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), kTechSortReplaceCode, 0);
    }
}

// Formulas named MACD and KDJ give "指标:MACD,KDJ"; an empty list gives just the label. The array
// holds untyped pointers, so its entries must be UnionItem objects.
CString CGridTechSortResult::GetSummaryText()
{
    CString text = "指标:";
    const CPtrArray& formulas = Session().GetFormulas();
    for (INT_PTR i = 0; i < formulas.GetSize(); ++i) {
        if (i > 0)
            text += ",";
        text += static_cast<const UnionItem*>(formulas[i])->m_formulaName;
    }
    return text;
}

void CGridTechSortResult::ShowSummaryText() { ShowInfoText(kInfoTextSummary, GetSummaryText()); }

int CGridTechSortResult::OnReportCommand(int command)
{
    // The base is called with -1 instead of the command, and its answer of -1 ends the handling
    // here.
    if (CGridReportAnalysisBase::OnReportCommand(-1) == -1)
        return -1;
    if (command == kTechSortAddCommand) {
        OpenFormulaDialog(kTechSortAddCode);
    } else if (command == kTechSortChooseCommand) {
        OpenFormulaDialog(kTechSortReplaceCode);
    } else if (command == kTechSortRangeCommand) {
        // The range dialog is a hook that may be unset. The ranking restarts only when the hook
        // reports true.
        auto chooseRange = GetIntensityReportDialogs().chooseRange;
        if (chooseRange != nullptr && chooseRange(this, Session()))
            Restart();
    }
    return 0;
}
