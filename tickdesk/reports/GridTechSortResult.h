// CGridTechSortResult: the indicator ranking. The chosen technical indicator formulas are
// evaluated for every stock of the range by the column calculation; each stock is a row with
// the six price columns and the formulas' output lines.
#pragma once
#include "tickdesk/reports/GridReportAnalysisBase.h"

constexpr int kTechSortReplaceCode = 30080;  // also the menu's 指标排列报表(&U)
constexpr int kTechSortAddCode = 30081;
constexpr int kTechSortAddCommand = 30129;
constexpr int kTechSortRangeCommand = 30130;
constexpr int kTechSortChooseCommand = 30131;
constexpr char kTechSortNoFormulaText[] = "请先选择分析指标！";

class CGridTechSortResult : public CGridReportAnalysisBase {
    DECLARE_DYNCREATE(CGridTechSortResult)
public:
    CGridTechSortResult();

    // --- analysis base operations ---
    LRESULT OnAnalysisMessage(WPARAM wParam, LPARAM lParam) override;
    void Restart() override;
    void ShowSummaryText() override;
    int OnReportCommand(int command) override;

    // "指标:" and the formula names joined by ",".
    CString GetSummaryText();
};
