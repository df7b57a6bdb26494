// CMaindialogbar: the HTML top bar of the main window (template 30875), the host of the
// strip page "top.htm" of skin 1 in its HTML information dialog.
#pragma once
#include "shared/skin/DialogBarBase.h"

class CHtmlInfoDlg;

constexpr UINT kHtmlTopBarId = 30875;

class CMaindialogbar : public CDialogBarBase {
    DECLARE_DYNAMIC(CMaindialogbar)
public:
    CMaindialogbar();

    // The main frame hands the bar the messages meant for it.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The strip's dialog; null when it could not be made (or is gone).
    CHtmlInfoDlg* GetInfoDialog() const { return m_pInfoDlg; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CHtmlInfoDlg* m_pInfoDlg = nullptr;  // cleared by the dialog when its window goes
};
