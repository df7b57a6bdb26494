#include <winsock2.h>
#include "commlib/PropertyPageSetting.h"

#include <ras.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "commlib/DialUpApi.h"
#include "commlib/ORNDlgProxyList.h"
#include "platform/classlib/DataExchange.h"
#include "shared/market/BrowserNetworkSettings.h"
#include "shared/skin/ControlSkinner.h"

namespace {

constexpr int kBrowser = 1011, kDialUp = 1003, kEntry = 1005, kProxy = 1010, kProxyList = 1015;
constexpr int kReconnect = 11005, kFastest = 11004, kUnified = 11006, kSpeedTest = 11035;
constexpr int kCarrier = 11036, kAskCarrier = 11037;

// The record of the system's phone-book entry names (with path and flags).
static_assert(sizeof(RASENTRYNAMEA) == 532);

CString Trimmed(const char* text, size_t width)
{
    CString s(text, static_cast<int>(strnlen(text, width)));
    s.Trim();
    return s;
}

} // namespace

BEGIN_MESSAGE_MAP(CPropertyPageSetting, CVelPropertyPage)
    ON_BN_CLICKED(1011, OnUseBrowserSettings)
    ON_BN_CLICKED(1003, OnUseDialUp)
    ON_BN_CLICKED(1010, OnUseProxy)
    ON_BN_CLICKED(11005, OnAutoReconnect)
    ON_BN_CLICKED(11004, OnFastestSite)
    ON_BN_CLICKED(11006, OnUnifiedLogin)
    ON_BN_CLICKED(1015, OnProxyList)
    ON_BN_CLICKED(11035, OnSpeedTest)
END_MESSAGE_MAP()

CPropertyPageSetting::CPropertyPageSetting(SiteCommonInfo& record, const char* commIni)
    : CVelPropertyPage(IDD_COMM_ADVANCED, 0), m_record(record), m_commIni(commIni ? commIni : "")
{
}

bool CPropertyPageSetting::Ticked(int id) const
{
    return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED;
}

void CPropertyPageSetting::Tick(int id, bool on)
{
    ::CheckDlgButton(m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED);
}

void CPropertyPageSetting::Enable(int id, bool on)
{
    ::EnableWindow(::GetDlgItem(m_hWnd, id), on ? TRUE : FALSE);
}

void CPropertyPageSetting::OnUseDialUp()
{
    m_record.useDialUp = Ticked(kDialUp) ? 1 : 0;
    Enable(kEntry, m_record.useDialUp != 0);
}

void CPropertyPageSetting::OnUseProxy()
{
    m_record.useDefaultProxy = Ticked(kProxy) ? 1 : 0;
    Enable(kProxyList, m_record.useDefaultProxy != 0);
}

void CPropertyPageSetting::OnAutoReconnect()
{
    m_record.autoReconnect = Ticked(kReconnect) ? 1 : 0;
    Enable(kFastest, m_record.autoReconnect != 0);
}

void CPropertyPageSetting::OnFastestSite()
{
    m_record.fastestOnReconnect = Ticked(kFastest) ? 1 : 0;
}

void CPropertyPageSetting::OnUnifiedLogin()
{
    m_record.unifiedLogin = Ticked(kUnified) ? 1 : 0;
}

void CPropertyPageSetting::OnSpeedTest() {}

void CPropertyPageSetting::OnProxyList()
{
    ORNDlgProxyList list(nullptr, m_record, m_commIni);
    list.DoModal();
}

void CPropertyPageSetting::OnUseBrowserSettings()
{
    const bool browser = Ticked(kBrowser);
    m_record.useBrowserSettings = browser ? 1 : 0;
    Enable(kDialUp, !browser);
    Enable(kProxy, !browser);
    if (!browser) {
        Enable(kProxyList, Ticked(kProxy));
        Enable(kEntry, Ticked(kDialUp));
        return;
    }
    uint32_t noNet = 0;
    std::string profile;
    Tick(kDialUp, ReadBrowserAutodial(&noNet, profile) == 1);
    if (!profile.empty()) {
        for (int i = 0; i < m_entries.GetCount(); ++i) {
            CString text;
            m_entries.GetLBText(i, text);
            if (text.GetLength() >= static_cast<int>(profile.size()) &&
                _strnicmp(text, profile.c_str(), profile.size()) == 0) {
                m_entries.SetCurSel(i);
                break;
            }
        }
    }
    Enable(kEntry, false);
    ProxyEntry scratch = {};
    Tick(kProxy, ReadBrowserProxy(&scratch, kBrowserProxyAny) == 1);
    SecureZeroMemory(&scratch, sizeof scratch);
    Enable(kProxyList, false);
}

void CPropertyPageSetting::DoDataExchange(CDataExchange* pDX)
{
    CVelPropertyPage::DoDataExchange(pDX);
    DDX_SkinControl(pDX, kEntry, m_entries);
    DDX_SkinControl(pDX, kCarrier, m_carriers);
    if (!pDX->m_bSaveAndValidate)
        return;
    const int entry = m_entries.GetCurSel();
    if (entry >= 0) {
        CString text;
        m_entries.GetLBText(entry, text);
        std::memset(m_record.dialEntry, 0, sizeof m_record.dialEntry);
        std::memcpy(m_record.dialEntry, static_cast<const char*>(text),
                    std::min<size_t>(text.GetLength(), sizeof m_record.dialEntry));
    }
    m_record.useDialUp = Ticked(kDialUp) ? 1 : 0;
    m_record.useDefaultProxy = Ticked(kProxy) ? 1 : 0;
    const int carrier = m_carriers.GetCurSel();
    m_record.carrier = static_cast<uint8_t>(carrier >= 0 ? carrier : 0);
    m_record.askCarrier = Ticked(kAskCarrier) ? 1 : 0;
}

void CPropertyPageSetting::FillEntries()
{
    const DialUpApi api = BoundDialUpApi();
    if (!api.enumEntries)
        return;
    RASENTRYNAMEA entries[kMaxEntries] = {};
    for (RASENTRYNAMEA& e : entries)
        e.dwSize = sizeof e;
    DWORD bytes = sizeof entries;
    DWORD count = 0;
    if (api.enumEntries(nullptr, nullptr, entries, &bytes, &count) != 0)
        return;
    // The count is bounded by the buffer and by the bytes the call reports.
    const DWORD n = std::min<DWORD>({count, static_cast<DWORD>(kMaxEntries),
                                     static_cast<DWORD>(std::min<DWORD>(bytes, sizeof entries) / sizeof entries[0])});
    const CString stored = Trimmed(m_record.dialEntry, sizeof m_record.dialEntry);
    int match = -1;
    for (DWORD i = 0; i < n; ++i) {
        CString name(entries[i].szEntryName,
                     static_cast<int>(strnlen(entries[i].szEntryName, sizeof entries[i].szEntryName)));
        const int row = m_entries.AddString(name);
        if (match < 0 && Trimmed(name, name.GetLength()).CompareNoCase(stored) == 0)
            match = row;
    }
    if (m_entries.GetCount() > 0)
        m_entries.SetCurSel(match >= 0 ? match : 0);
    SecureZeroMemory(entries, sizeof entries);
}

BOOL CPropertyPageSetting::OnInitDialog()
{
    CVelPropertyPage::OnInitDialog();
    Tick(kBrowser, m_record.useBrowserSettings != 0);
    OnUseBrowserSettings();
    Tick(kDialUp, m_record.useDialUp != 0);
    if (m_record.useDialUp)
        Enable(kEntry, true);
    FillEntries();
    Tick(kProxy, m_record.useDefaultProxy != 0);
    if (m_record.useDefaultProxy)
        Enable(kProxyList, true);
    Tick(kReconnect, m_record.autoReconnect != 0);
    Tick(kFastest, m_record.fastestOnReconnect != 0);
    Tick(kUnified, m_record.unifiedLogin != 0);
    Enable(kFastest, m_record.autoReconnect != 0);
    ::ShowWindow(::GetDlgItem(m_hWnd, kUnified), SW_HIDE);
    for (const char* carrier : {"电信宽带", "网通宽带", "其他"})
        m_carriers.AddString(carrier);
    if (m_record.carrier <= 2)
        m_carriers.SetCurSel(m_record.carrier);
    Tick(kAskCarrier, m_record.askCarrier != 0);
    return TRUE;
}
