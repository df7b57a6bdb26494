/*
 * Shows a report of the settings and lets the user edit the ranges to optimise. The ranges are
 * edited in m_copyPart, which is loaded from the engine on each showing and applied when the page
 * is left with direction 0 or 1.
 */
#include "formulaui/backtest/PageExchTest.h"
#include "formulaui/backtest/DlgExchParamSet.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/SheetExchMain.h"

CPageExchTest::CPageExchTest(CSheetExchMain* sheet) : CPageExchBase(CSheetExchMain::kTestPage, sheet, &m_copyPart, "测试设置") {}

void CPageExchTest::LoadCopy() {
    if (CExchCalcMain* engine = GetEngine()) m_copyPart.CopyFrom(engine->Settings().optimize);
}

void CPageExchTest::WriteReport() {
    if (m_report.GetSafeHwnd() != NULL) m_report.WriteSettings(GetEngine(), TRUE, 0, &m_copyPart);
}

BOOL CPageExchTest::OnInitPage() {
    LoadCopy();
    // Without the control the page still opens; WriteReport then does nothing because it tests the
    // window handle.
    if (!m_report.CreateCtrl(this, kReport)) return TRUE;
    CRect area;
    if (HWND frame = ::GetDlgItem(m_hWnd, kFrame)) {
        ::GetWindowRect(frame, &area);
    } else {
        // Without the frame control the report covers the page's own rectangle, moved 2 pixels up
        // and left.
        GetWindowRect(&area);
        area.OffsetRect(-2, -2);
    }
    ScreenToClient(&area);
    m_report.MoveWindow(&area);
    m_report.ShowWindow(SW_SHOW);
    WriteReport();
    return TRUE;
}

void CPageExchTest::OnBeforeShow() {
    LoadCopy();
    SetWizardCaption();
    WriteReport();
}

BOOL CPageExchTest::OnKillActive(int direction) {
    // The result is not looked at, so this page never holds the user back.
    if (direction == 0 || direction == 1) ApplyToEngine(nullptr);
    return TRUE;
}

void CPageExchTest::OnOptimize() {
    if (GetEngine() == nullptr) {
        Say("内部数据设置错误!");
        return;
    }
    CDlgExchParamSet dialog(&m_copyPart, m_sheet);
    // The report is written from the copy, so accepted ranges appear before the engine has them.
    if (dialog.DoModal() == IDOK) WriteReport();
}

BOOL CPageExchTest::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kOptimize && HIWORD(wParam) == BN_CLICKED) {
        OnOptimize();
        return TRUE;
    }
    return CPageExchBase::OnCommand(wParam, lParam);
}
