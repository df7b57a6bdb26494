// CMaindialogbar: the HTML top bar of the main window (template 30875), the host of the
// top page's information strip. So far the bar itself.
#pragma once
#include "platform/bars/DialogBar.h"

constexpr UINT kHtmlTopBarId = 30875;

class CMaindialogbar : public CDialogBar {
    DECLARE_DYNAMIC(CMaindialogbar)
public:
    CMaindialogbar();
};
