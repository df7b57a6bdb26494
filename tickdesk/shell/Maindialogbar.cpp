#include "tickdesk/shell/Maindialogbar.h"

IMPLEMENT_DYNAMIC(CMaindialogbar, CDialogBarBase)

CMaindialogbar::CMaindialogbar() {}

BOOL CMaindialogbar::PreTranslateMessage(MSG* pMsg)
{
    return CDialogBarBase::PreTranslateMessage(pMsg);
}
