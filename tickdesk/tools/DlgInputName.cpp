/*
 * Moves the name between the edit control and m_strName in whichever direction the data exchange
 * runs.
 */
#include "tickdesk/tools/DlgInputName.h"
#include "platform/classlib/DataExchange.h"

CDlgInputName::CDlgInputName(CWnd* pParent) : CVelBaseDialog(kInputNameDialog, pParent) {}

void CDlgInputName::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kInputNameEdit, m_strName);
}
