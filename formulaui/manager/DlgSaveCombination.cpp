#include "formulaui/manager/DlgSaveCombination.h"

BOOL CDlgSaveCombination::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    ::SetDlgItemTextA(m_hWnd, kNameEdit, m_name);
    return TRUE;
}

void CDlgSaveCombination::OnOK() {
    char text[256] = {};
    ::GetDlgItemTextA(m_hWnd, kNameEdit, text, sizeof text);
    m_name = text;
    CVelBaseDialog::OnOK();
}
