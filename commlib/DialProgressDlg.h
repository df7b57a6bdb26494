// CDialProgressDlg: the dialling dialog. Dials a phone-book entry without blocking (the
// dial-up library reports its progress to a notifier, which posts it here), shows the
// progress and an animated icon, and ends when the link is up, fails, drops or the user
// cancels; the link handle is then set exactly when the entry is connected.
#pragma once
#include "commlib/DialUpApi.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT IDD_DIAL_PROGRESS = 1050;
constexpr UINT WM_DIAL_EVENT = 1801;  // wParam a connection state or -1, lParam an error (0 none)

class CDialProgressDlg : public CVelBaseDialog {
public:
    CDialProgressDlg(HRASCONN* pLink, const RASDIALPARAMSA& params, CWnd* pParent, const DialUpApi& api);
    ~CDialProgressDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    int GetFrame() const { return m_nFrame; }
    BOOL IsConnected() const { return m_bConnected; }

protected:
    // Shows a dialling error under the caption "拨号网络".
    virtual void ShowDialError(const CString& text);

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnDialEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void ShowStatus(UINT textId);
    void HangUp();
    void DrawFrame();

    HRASCONN* m_pLink;
    RASDIALPARAMSA m_params;
    CString m_strEntry;
    DialUpApi m_api;
    HICON m_hIcon;
    HICON m_frames[4];
    int m_nFrame = -1;
    int m_nStep = 1;
    BOOL m_bConnected = FALSE;
};

// The window of the dialling dialog that runs now (null when none).
HWND GetRunningDialWindow();
