// CPropertyPageSetting: the advanced page "高级设置" of the communication settings: the
// browser's network settings, dial-up with its phone-book entry, the default proxy and
// reconnecting. Box clicks store into the settings record at once; leaving the page stores
// the entry name, the dial-up and proxy ticks and the carrier fields.
#pragma once
#include "platform/classlib/ComboBox.h"
#include "shared/market/SiteCommonInfo.h"
#include "shared/skin/VelPropertyPage.h"

constexpr UINT IDD_COMM_ADVANCED = 11002;

class CPropertyPageSetting : public CVelPropertyPage {
public:
    // The record the page works on and Communication.ini for the proxy list.
    CPropertyPageSetting(SiteCommonInfo& record, const char* commIni);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // At most this many phone-book entries are listed (the enumeration buffer's records).
    static constexpr int kMaxEntries = 10;

protected:
    afx_msg void OnUseBrowserSettings();
    afx_msg void OnUseDialUp();
    afx_msg void OnUseProxy();
    afx_msg void OnAutoReconnect();
    afx_msg void OnFastestSite();
    afx_msg void OnUnifiedLogin();
    afx_msg void OnProxyList();
    afx_msg void OnSpeedTest();
    DECLARE_MESSAGE_MAP()

    CComboBox m_entries;   // 1005
    CComboBox m_carriers;  // 11036

private:
    bool Ticked(int id) const;
    void Tick(int id, bool on);
    void Enable(int id, bool on);
    void FillEntries();

    SiteCommonInfo& m_record;
    CString m_commIni;
};
