#include "tickdesk/shell/Maindialogbar.h"

IMPLEMENT_DYNAMIC(CMaindialogbar, CDialogBar)

CMaindialogbar::CMaindialogbar() {}
