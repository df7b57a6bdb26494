#include "formulaui/manager/DlgSameName.h"

namespace {
constexpr UINT kFirstRadio = 7008;
constexpr int kChoices = 3;
}  // namespace

CDlgSameName::CDlgSameName(CWnd* parent, int* policy) : CVelBaseDialog(kSameNameTemplate, parent), m_pPolicy(policy) {}

BOOL CDlgSameName::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    if (m_nChoice >= 0 && m_nChoice < kChoices) CheckDlgButton(kFirstRadio + m_nChoice, BST_CHECKED);
    return TRUE;
}

void CDlgSameName::OnOK() {
    m_nChoice = -1;
    for (int i = 0; i < kChoices; ++i)
        if (IsDlgButtonChecked(kFirstRadio + i) == BST_CHECKED) m_nChoice = i;
    if (m_nChoice < 0) return;  // no answer yet
    if (m_pPolicy != nullptr) *m_pPolicy = (*m_pPolicy & ~7) | (1 << m_nChoice);
    EndDialog(IDOK);
}
