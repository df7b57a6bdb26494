// CWebLoginDlg: the web login of the login dialog's QQ and Weibo buttons. It shows the
// provider's authorisation page; when the browser is about to leave the operator's redirect
// page carrying the provider's answer and this run's state, the shared account of the operator
// goes into the saved login and the dialog ends with OK. The provider's token or code is never
// kept or passed on.
#pragma once
#include <winsock2.h>
#include "commlib/WebLoginSettings.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

struct SiteCommonInfo;
class CExplorer_login;

constexpr UINT IDD_WEB_LOGIN = 11053;
constexpr UINT IDC_WEB_BROWSER = 28645;

class CWebLoginDlg : public CVelBaseDialog {
public:
    // record: the saved login that a success fills; redirectHost, state: what an answer must
    // carry; sharedPassword: the shared account's password (copied, wiped when the dialog goes).
    CWebLoginDlg(SiteCommonInfo& record, const char* redirectHost, const char* state, const char* sharedPassword,
                 CWnd* parent = nullptr);
    ~CWebLoginDlg() override;

    CString m_strStartUrl;
    CExplorer_login* m_pBrowser = nullptr;

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // True when the shown page carried the answer (the record is then filled).
    bool OnBeforeNavigate2();
    void OnOK() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    SiteCommonInfo& m_record;
    CString m_redirectHost, m_state, m_sharedPassword;
    bool m_bAnswered = false;
};
