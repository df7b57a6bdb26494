// CDlgBlockAnalysisItem: "增加项目", one item column of the block analysis: its name, display
// format, statistic method and formula (chosen from the trees or made new).
#pragma once
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

class CDlgFormulaMan;

class CDlgBlockAnalysisItem : public CVelBaseDialog {
public:
    enum : UINT {
        kTemplate = 7011,
        kName = 1089,
        kFormat = 7042,
        kMethod = 7043,
        kFormula = 7051,
        kNewFormula = 7054,
        kChooseFormula = 7053,
        kCancel = 7047,
        kEditorName = 1074,  // the formula editor's name field
    };
    static constexpr int kChooseRequest = 0x801;

    CDlgBlockAnalysisItem(CWnd* parent, CDlgFormulaMan* manager, int format, int method, const CString& name,
                          const CString& formula, const CString& caption);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    void ChooseFormula();
    void NewFormula();

    int m_format;
    int m_method;
    CString m_name;
    CString m_formula;

private:
    void UpdateOkButton();
    void SetFormula(const CString& formula);

    CDlgFormulaMan* m_manager;
    CString m_caption;
};
