#include <winsock2.h>
#include "commlib/PasswordEditWipe.h"
#include "commlib/DlgProxySet.h"

#include <climits>
#include <cstdlib>

#include "commlib/DialLoginDlg.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommSiteSettings.h"

namespace {

constexpr int kName = 1070, kHost = 1068, kPort = 1069, kUser = 1036, kPassword = 1016;
constexpr int kHttpGet = 1094, kHttpConnect = 1092, kSocks4 = 1093, kSocks4A = 1095, kSocks5 = 11002;
constexpr char kCaption[] = "设置代理服务器";
constexpr char kProxySectionPrefix[] = "代理1-";

// The number at the start of the text, 0 without one; kept within int.
int LeadingNumber(const char* text)
{
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (end == text)
        return 0;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

CString CleanSectionName(const char* name)
{
    CString out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name ? name : ""); *p; ++p) {
        if (::IsDBCSLeadByte(*p)) {
            // Only a real second byte is kept with its lead: a lead before CR or LF would
            // otherwise carry the line break into the section name.
            if (p[1] >= 0x40 && p[1] != 0x7F) {
                out += static_cast<char>(p[0]);
                out += static_cast<char>(p[1]);
                ++p;
            }
            continue;
        }
        if (*p < 0x20 || *p == 0x7F || *p == '[' || *p == ']')
            continue;
        out += static_cast<char>(*p);
    }
    return out;
}

bool HasControlCharacters(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
        if (*p < 0x20 || *p == 0x7F)
            return true;
    return false;
}

BEGIN_MESSAGE_MAP(CDlgProxySet, CVelBaseDialog)
    ON_BN_CLICKED(1093, OnSocks4)
    ON_BN_CLICKED(1092, OnHttpConnect)
    ON_BN_CLICKED(11002, OnSocks5)
    ON_BN_CLICKED(1094, OnHttpGet)
    ON_BN_CLICKED(1095, OnSocks4A)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgProxySet::CDlgProxySet(CWnd* pParent, const SiteCommonInfo& record, const char* commIni, const char* programIni)
    : CVelBaseDialog(IDD_PROXY_SET, pParent), m_record(record), m_commIni(commIni ? commIni : ""),
      m_programIni(programIni ? programIni : "")
{
}

CDlgProxySet::~CDlgProxySet()
{
    WipeString(m_strPassword);
}

void CDlgProxySet::OnSocks4() { m_nType = 0; }
void CDlgProxySet::OnHttpConnect() { m_nType = 1; }
void CDlgProxySet::OnSocks5() { m_nType = 2; }
void CDlgProxySet::OnHttpGet() { m_nType = 3; }
void CDlgProxySet::OnSocks4A() { m_nType = 5; }

void CDlgProxySet::OnDestroy()
{
    WipePasswordEdit(::GetDlgItem(m_hWnd, kPassword));
    CVelBaseDialog::OnDestroy();
}

void CDlgProxySet::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kHost, m_strHost);
    DDX_Text(pDX, kUser, m_strUserId);
    if (pDX->m_bSaveAndValidate) {
        char text[64] = {};
        ::GetDlgItemTextA(m_hWnd, kPort, text, sizeof text);
        m_nPort = LeadingNumber(text);
    } else {
        char text[16];
        wsprintfA(text, "%d", m_nPort);
        ::SetDlgItemTextA(m_hWnd, kPort, text);
    }
    DDX_Text(pDX, kPassword, m_strPassword);
    DDX_Text(pDX, kName, m_strName);
}

bool CDlgProxySet::TradingLinkActive() const
{
    return m_record.tradingWindow != 0 && !m_programIni.IsEmpty() &&
           ::GetPrivateProfileIntA("通讯设置-市场分类开关", "交易", 0, m_programIni) == 1;
}

BOOL CDlgProxySet::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const bool hideGet = TradingLinkActive();
    if (hideGet)
        ::ShowWindow(::GetDlgItem(m_hWnd, kHttpGet), SW_HIDE);
    ::SetFocus(::GetDlgItem(m_hWnd, kName));
    int button = 0;
    switch (m_nType) {
    case 0: button = kSocks4; break;
    case 1: button = kHttpConnect; break;
    case 2: button = kSocks5; break;
    case 3: button = hideGet ? kHttpConnect : kHttpGet; break;
    case 5: button = kSocks4A; break;
    default: break;
    }
    if (button)
        ::CheckDlgButton(m_hWnd, button, BST_CHECKED);
    m_strOpenName = m_strName;
    return FALSE;  // the focus is set
}

void CDlgProxySet::ShowMessage(const char* text, const char* caption, UINT flags)
{
    ::MessageBoxA(m_hWnd, text, caption, flags);
}

void CDlgProxySet::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strName = CleanSectionName(m_strName);
    if (m_strHost.IsEmpty() || HasControlCharacters(m_strHost)) {
        ShowMessage("请输入代理服务器的IP地址!", kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_nPort <= 0 || m_nPort > 65535) {
        ShowMessage("请输入代理服务器的端口号!", kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_strName.IsEmpty()) {
        ShowMessage("请输入代理服务器的代理名称!", kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_strSection = CString(kProxySectionPrefix) + m_strName;
    if (m_strName.CompareNoCase(m_strOpenName) != 0) {
        for (const CString& section : ListProfileSections(m_commIni)) {
            if (section.CompareNoCase(m_strSection) == 0) {
                ShowMessage("该名称已经存在!", AfxGetAppName() ? AfxGetAppName() : "Linkwire", MB_OK);
                ::SetFocus(::GetDlgItem(m_hWnd, kName));
                return;
            }
        }
    }
    EndDialog(IDOK);
}
