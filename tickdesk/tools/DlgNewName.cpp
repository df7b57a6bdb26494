#include "tickdesk/tools/DlgNewName.h"
#include "platform/classlib/DataExchange.h"

CDlgNewName::CDlgNewName(CWnd* pParent, const CString& preset)
    : CVelBaseDialog(kNewNameDialog, pParent), m_strName(preset), m_preset(preset)
{
}

void CDlgNewName::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNewNameEdit, m_strName);
    DDV_MaxChars(pDX, m_strName, kNewNameMaxChars);
    if (GetDlgItem(kNewNameOwnStocksRadio) != nullptr && GetDlgItem(kNewNameBlockRadio) != nullptr)
        DDX_Radio(pDX, kNewNameOwnStocksRadio, m_nRadio);
}

BOOL CDlgNewName::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    CWnd* pOwnStocks = GetDlgItem(kNewNameOwnStocksRadio);
    CWnd* pBlock = GetDlgItem(kNewNameBlockRadio);
    if (pOwnStocks != nullptr && pBlock != nullptr) {
        pOwnStocks->ShowWindow(SW_HIDE);
        pBlock->ShowWindow(SW_HIDE);
        m_nRadio = 1;
        m_strName = m_preset.IsEmpty() ? CString("板块") : m_preset;
        UpdateData(FALSE);
        if (CWnd* edit = GetDlgItem(kNewNameEdit)) {
            edit->SendMessage(EM_SETSEL, 0, -1);
            edit->SendMessage(EM_SCROLLCARET, 0, 0);
            edit->SetFocus();
        }
        SetWindowText(m_strCaption.IsEmpty() ? CString("新建板块") : m_strCaption);
    }
    return TRUE;
}

void CDlgNewName::OnOK()
{
    if (m_bCallerChecks) {
        if (!UpdateData(TRUE))
            return;  // over 32 characters: the exchange said so, the dialog stays
        EndDialog(IDOK);
        return;
    }
    CVelBaseDialog::OnOK();
}

bool PromptBlockName(CWnd* pParent, LPCSTR caption, CString& name)
{
    CDlgNewName dialog(pParent, name);
    dialog.m_bCallerChecks = TRUE;
    if (caption != nullptr && CString(caption) != "新建板块")
        dialog.m_strCaption = caption;
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.GetName();
    return true;
}
