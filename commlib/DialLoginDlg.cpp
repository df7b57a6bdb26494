#include "commlib/DialLoginDlg.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/ResourceHandle.h"

const char kDefaultPhoneText[] = "<缺省号码>";

namespace {
constexpr UINT kDialIcon = 104;
constexpr int IDC_ENTRY = 1000;
constexpr int IDC_USER = 1002;
constexpr int IDC_PASSWORD = 1004;
constexpr int IDC_PHONE = 1006;
constexpr int IDC_SAVE_PASSWORD = 1009;
}  // namespace

void WipeString(CString& text)
{
    const int length = text.GetLength();
    if (length > 0) {
        SecureZeroMemory(text.GetBuffer(length), length);
        text.ReleaseBuffer(0);
    }
    text.Empty();
}

BEGIN_MESSAGE_MAP(CDialLoginDlg, CVelBaseDialog)
    ON_WM_PAINT()
    ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
END_MESSAGE_MAP()

CDialLoginDlg::CDialLoginDlg(RASDIALPARAMSA* pParams, CWnd* pParent)
    : CVelBaseDialog(IDD_DIAL_LOGIN, pParent), m_pParams(pParams),
      m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kDialIcon)))
{
}

CDialLoginDlg::~CDialLoginDlg()
{
    WipeString(m_strPassword);
}

BOOL CDialLoginDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_strEntry = m_pParams->szEntryName;
    m_strUser = m_pParams->szUserName;
    m_strPassword = m_pParams->szPassword;
    m_strPhone = m_pParams->szPhoneNumber[0] != 0 ? CString(m_pParams->szPhoneNumber) : CString(kDefaultPhoneText);
    SetDlgItemText(IDC_ENTRY, m_strEntry);
    SetDlgItemText(IDC_USER, m_strUser);
    SetDlgItemText(IDC_PASSWORD, m_strPassword);
    SetDlgItemText(IDC_PHONE, m_strPhone);
    ::CheckDlgButton(m_hWnd, IDC_SAVE_PASSWORD, m_nSavePassword ? BST_CHECKED : BST_UNCHECKED);
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    return TRUE;
}

void CDialLoginDlg::OnOK()
{
    GetDlgItemText(IDC_USER, m_strUser);
    WipeString(m_strPassword);
    GetDlgItemText(IDC_PASSWORD, m_strPassword);
    GetDlgItemText(IDC_PHONE, m_strPhone);
    m_nSavePassword = ::IsDlgButtonChecked(m_hWnd, IDC_SAVE_PASSWORD) == BST_CHECKED;
    CopyDialField(m_pParams->szUserName, m_strUser);
    CopyDialField(m_pParams->szPassword, m_strPassword);
    // The placeholder keeps the entry's own number.
    if (m_strPhone.IsEmpty() || m_strPhone[0] != '<')
        CopyDialField(m_pParams->szPhoneNumber, m_strPhone);
    // The typed password leaves the window with the dialog; no copy stays behind.
    SetDlgItemText(IDC_PASSWORD, "");
    CVelBaseDialog::OnOK();
}

void CDialLoginDlg::OnPaint()
{
    if (!IsIconic()) {
        CVelBaseDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc, x, y, m_hIcon);
}

LRESULT CDialLoginDlg::OnQueryDragIcon(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hIcon);
}
