// The small progress window shown while an update is installed (dialog 102), modeless and
// made at once by the constructor; deleting the object destroys the window.
#pragma once
#include "platform/classlib/Dialog.h"
#include "platform/classlib/Static.h"

class CUpdateProgressDlg : public CDialog {
public:
    CUpdateProgressDlg();
    ~CUpdateProgressDlg() override;

    enum { IDD = 102 };

protected:
    HICON m_hIcon;
    CStatic m_text;  // control 1000

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnPaint();
    afx_msg LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
