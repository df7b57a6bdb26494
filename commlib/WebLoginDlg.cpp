#include <winsock2.h>
#include "commlib/WebLoginDlg.h"

#include <cstring>

#include "commlib/ExplorerLogin.h"
#include "shared/market/SavedPasswords.h"
#include "shared/market/SiteCommonInfo.h"

BEGIN_MESSAGE_MAP(CWebLoginDlg, CVelBaseDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CWebLoginDlg::CWebLoginDlg(SiteCommonInfo& record, const char* redirectHost, const char* state,
                           const char* sharedPassword, CWnd* parent)
    : CVelBaseDialog(IDD_WEB_LOGIN, parent), m_record(record), m_redirectHost(redirectHost ? redirectHost : ""),
      m_state(state ? state : ""), m_sharedPassword(sharedPassword ? sharedPassword : "")
{
}

CWebLoginDlg::~CWebLoginDlg()
{
    WipeText(m_sharedPassword);
    delete m_pBrowser;
}

BOOL CWebLoginDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // The template's place holder gives the browser its rectangle and id.
    CRect area;
    GetClientRect(&area);
    if (HWND holder = ::GetDlgItem(m_hWnd, IDC_WEB_BROWSER)) {
        ::GetWindowRect(holder, &area);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
        ::DestroyWindow(holder);
    }
    CObject* object = RUNTIME_CLASS(CExplorer_login)->CreateObject();
    m_pBrowser = static_cast<CExplorer_login*>(object);
    if (m_pBrowser && m_pBrowser->Create(area, this, IDC_WEB_BROWSER, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP))
        m_pBrowser->Navigate(static_cast<LPCSTR>(m_strStartUrl));
    return TRUE;
}

BOOL CWebLoginDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only the browser child of this dialog names itself here; anything else goes on as usual.
    if (header && m_pBrowser && header->hwndFrom == m_pBrowser->m_hWnd && header->idFrom == IDC_WEB_BROWSER &&
        header->code == HTMLN_BEFORENAVIGATE) {
        if (OnBeforeNavigate2())
            reinterpret_cast<NMHTMLNAVIGATE*>(lParam)->cancel = TRUE;  // nothing more to load
        *pResult = 0;
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

bool CWebLoginDlg::OnBeforeNavigate2()
{
    // The page already shown: the answer is recognised when the redirect page navigates on.
    CString address = m_pBrowser->GetLocationURL();
    const WebLoginAnswer answer = ClassifyWebLoginAddress(address, m_redirectHost, m_state);
    WipeText(address);
    if (answer == WebLoginAnswer::None || m_bAnswered)
        return false;
    const char* user = answer == WebLoginAnswer::Qq ? "qqpublic" : "sinapublic";
    std::memset(m_record.savedUser, 0, sizeof m_record.savedUser);
    lstrcpynA(m_record.savedUser, user, sizeof m_record.savedUser);
    std::memset(m_record.savedPassword, 0, sizeof m_record.savedPassword);
    lstrcpynA(m_record.savedPassword, m_sharedPassword, sizeof m_record.savedPassword);
    m_record.savePassword = 0;
    m_bAnswered = true;
    PostMessage(WM_COMMAND, IDOK);
    return true;
}

void CWebLoginDlg::OnOK()
{
    // Enter or a stray IDOK is no login: only the answer ends the dialog with OK.
    if (m_bAnswered)
        CVelBaseDialog::OnOK();
}

void CWebLoginDlg::OnDestroy()
{
    if (m_pBrowser && m_pBrowser->m_hWnd)
        m_pBrowser->DestroyWindow();
    CVelBaseDialog::OnDestroy();
}
