// CDlgExchParamSet "参数优选设置": which formula parameters a back-test optimises, over which
// ranges and steps, and how many runs that makes. Edits its own copy; OK hands it on.
#pragma once
#include "formulaui/backtest/ExchOptimizeSetting.h"
#include "shared/skin/VelBaseDialog.h"

inline constexpr UINT kExchParamSetTemplate = 7122;

class CDlgExchParamSet : public CVelBaseDialog {
public:
    enum : UINT {
        kFirstCheck = 7082,   // + row
        kFirstLabel = 50011,  // + 10 row: min, max, step
        kFirstEdit = 40011,   // + 10 row: min, max, step
        kRunCount = 1416,
    };
    static constexpr int kRows = 4;
    // More runs than this are refused.
    static constexpr int kRunLimit = 10000;

    // target: the set edited (its copy here), or none.
    CDlgExchParamSet(ExchOptimizeSetting* target, CWnd* owner);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    // 1 once a check box was clicked or an edit changed (opening sets every edit).
    int IsChanged() const { return m_changed; }
    const ExchOptimizeSetting& Copy() const { return m_copy; }

    void FillRows();
    void ShowRows(int count);
    void SetRowTexts(int row, const char* name, double minimum, double maximum, double step);
    void EnableRow(int row, BOOL on);
    void ReadRow(int row);
    void UpdateRunCount();

    // "%.2f" without its trailing zeros and point.
    static CString NumberText(double value);

private:
    int RowCount() const;
    void OnCheck(int row);

    ExchOptimizeSetting m_copy;
    ExchOptimizeSetting* m_target;
    int m_changed = 0;
};
