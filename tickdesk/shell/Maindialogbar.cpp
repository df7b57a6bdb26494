/*
 * Makes the bar's HTML dialog while the bar's own window is being created, keeping the pointer
 * only when the dialog has a window, then sizes the bar.
 */
#include "tickdesk/shell/Maindialogbar.h"
#include "tickdesk/info/HtmlInfoDlg.h"

IMPLEMENT_DYNAMIC(CMaindialogbar, CDialogBarBase)

BEGIN_MESSAGE_MAP(CMaindialogbar, CDialogBarBase)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CMaindialogbar::CMaindialogbar() {}

int CMaindialogbar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialogBarBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* dialog = new CHtmlInfoDlg(this, &m_pInfoDlg, "top.htm");
    if (dialog->GetSafeHwnd() == NULL)
        delete dialog;  // no window: nothing will free it
    else
        m_pInfoDlg = dialog;
    CRect client;
    GetClientRect(&client);
    // The width follows the client area and the height becomes 0; position and z-order stay.
    SetWindowPos(nullptr, 0, 0, client.Width(), 0, SWP_NOMOVE | SWP_NOZORDER);
    return 0;
}

BOOL CMaindialogbar::PreTranslateMessage(MSG* pMsg)
{
    return CDialogBarBase::PreTranslateMessage(pMsg);
}
