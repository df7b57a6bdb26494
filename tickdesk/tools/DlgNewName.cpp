#include "tickdesk/tools/DlgNewName.h"

CDlgNewName::CDlgNewName(CWnd* pParent, const CString& name) : CVelBaseDialog(kNewNameDialog, pParent), m_name(name) {}

BOOL CDlgNewName::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND edit = ::GetDlgItem(m_hWnd, kNewNameEdit);
    ::SendMessageA(edit, EM_LIMITTEXT, 32, 0);
    ::SetWindowTextA(edit, m_name);
    return TRUE;
}

void CDlgNewName::OnOK()
{
    char text[64] = {};
    ::GetDlgItemTextA(m_hWnd, kNewNameEdit, text, sizeof text);
    m_name = text;
    EndDialog(IDOK);
}

bool PromptBlockName(CWnd* pParent, LPCSTR caption, CString& name)
{
    CDlgNewName dialog(pParent, name);
    (void)caption;
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.GetName();
    return true;
}
