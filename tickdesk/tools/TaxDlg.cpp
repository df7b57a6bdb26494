/*
 * DDX_Text moves the rate between the edit control and m_rate.
 */
#include "tickdesk/tools/TaxDlg.h"
#include "platform/classlib/DataExchange.h"

void CTaxDlg::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTaxRateEdit, m_rate);
}
