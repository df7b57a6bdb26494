// CDialLoginDlg: the dial prompt. Shows a phone-book entry's account (user, password, phone
// number and the save-password choice) and, on "连接", writes what the user typed back into
// the dial parameters.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <ras.h>
#include "shared/skin/VelBaseDialog.h"

constexpr UINT IDD_DIAL_LOGIN = 1000;

class CDialLoginDlg : public CVelBaseDialog {
public:
    CDialLoginDlg(RASDIALPARAMSA* pParams, CWnd* pParent);
    ~CDialLoginDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strEntry;
    CString m_strPhone;
    CString m_strUser;
    CString m_strPassword;
    int m_nSavePassword = 0;  // set before the run, read after it

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    RASDIALPARAMSA* m_pParams;
    HICON m_hIcon;
};

// The text the phone-number field shows when the entry's own number is to be used.
extern const char kDefaultPhoneText[];
// Fills a fixed text field of the dial parameters, cut to fit.
template <size_t N>
void CopyDialField(char (&field)[N], const CString& text)
{
    lstrcpynA(field, text, static_cast<int>(N));
}
// Overwrites a string's characters before it lets them go.
void WipeString(CString& text);
