// CMaindialogbar: the HTML top bar of the main window (template 30875), the host of the
// top page's information strip. So far the bar itself.
#pragma once
#include "shared/skin/DialogBarBase.h"

constexpr UINT kHtmlTopBarId = 30875;

class CMaindialogbar : public CDialogBarBase {
    DECLARE_DYNAMIC(CMaindialogbar)
public:
    CMaindialogbar();

    // The main frame hands the bar the messages meant for it.
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
