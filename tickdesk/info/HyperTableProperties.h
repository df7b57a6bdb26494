// CHyperTableProperties: "表格属性", a table's size, border, rules, spacing and colours; also
// the dialog of "插入表格", where the size edits are open.
#pragma once
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kHyperTableDialog = 30871;

class CHyperTableProperties : public CVelBaseDialog {
public:
    explicit CHyperTableProperties(CWnd* pParent) : CVelBaseDialog(kHyperTableDialog, pParent) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_rows = "4";
    CString m_columns = "4";
    CString m_border;
    CString m_borderColor;
    int m_nRules = -1;  // 0 all, 1 rows, 2 cols, 3 none; -1 none chosen
    CString m_padding;
    CString m_spacing;
    CString m_width;
    CString m_height;
    CString m_background;
    BOOL m_bSizeEdit = FALSE;  // the rows and columns edits are open

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
