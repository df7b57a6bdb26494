#include "tickdesk/shell/DlgAgreement.h"
#include <richedit.h>
#include "shared/skin/ControlSkinner.h"
#include "tickdesk/shell/DlgPrompt.h"

IMPLEMENT_DYNAMIC(CDlgAgreement, CVelBaseDialog)

CDlgAgreement::CDlgAgreement(CWnd* pParent) : CVelBaseDialog(kAgreementDialog, pParent) {}

void CDlgAgreement::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    if (m_box.m_hWnd)
        return;
    DDX_SkinControl(pDX, kPromptTextBox, m_box);
    m_box.SendMessageA(EM_SETWORDWRAPMODE, WBF_WORDWRAP, 0);
}

INT_PTR CDlgAgreement::ShowAgreement(const char* title, const char* text)
{
    if (title)
        m_title.Format("%s", title);
    if (text)
        m_text.Format("%s", text);
    return DoModal();
}

BOOL CDlgAgreement::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    if (!m_title.IsEmpty())
        SetWindowText(m_title);
    m_box.SetFocus();
    m_box.SetWindowText(m_text);
    return FALSE;
}
