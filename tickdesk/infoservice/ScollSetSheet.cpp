/*
 * Puts the one settings page into a property sheet and centres that sheet when it is not a child
 * window.
 */
#include "tickdesk/infoservice/ScollSetSheet.h"

IMPLEMENT_DYNAMIC(CScollSetSheet, CZqPropertySheetBase)

CScollSetSheet::CScollSetSheet(LPCSTR pszCaption, CWnd* pParentWnd) : CZqPropertySheetBase(pszCaption, pParentWnd, 0)
{
    AddPage(&m_page);
}

BOOL CScollSetSheet::OnInitDialog()
{
    const BOOL result = CZqPropertySheetBase::OnInitDialog();
    if ((GetStyle() & WS_CHILD) == 0)
        CenterWindow();
    return result;
}
