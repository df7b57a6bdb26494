// ⑤ 测试设置: the report of every setting, the ranges of the optimised parameters, and the step
// from which the run starts.
#pragma once
#include "formulaui/backtest/ExchOptimizeSetting.h"
#include "formulaui/backtest/PageExchBase.h"
#include "formulaui/backtest/RichEditCtrlExch.h"

class CPageExchTest : public CPageExchBase {
public:
    enum : UINT { kOptimize = 1403, kFrame = 1409, kReport = 50000 };

    explicit CPageExchTest(CSheetExchMain* sheet);

    BOOL OnInitPage() override;
    BOOL OnKillActive(int direction) override;
    void OnBeforeShow() override;
    // 优化参数: the ranges edited on the copy.
    void OnOptimize();
    const ExchOptimizeSetting& Copy() const { return m_copyPart; }
    CRichEditCtrlExch& Report() { return m_report; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void LoadCopy();
    void WriteReport();

    ExchOptimizeSetting m_copyPart;
    CRichEditCtrlExch m_report;
};
