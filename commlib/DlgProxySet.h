// CDlgProxySet: enters or changes one named proxy. The caller fills the fields before the
// modal run and reads them, with the section name the proxy is stored under, after IDOK.
#pragma once
#include "platform/classlib/String.h"
#include "shared/market/SiteCommonInfo.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT IDD_PROXY_SET = 130;

// "[", "]", CR, LF and other control characters taken out of a name that becomes an ini
// section name (the trail bytes of double-byte characters are kept).
CString CleanSectionName(const char* name);
// True when the text holds CR, LF or another control character.
bool HasControlCharacters(const char* text);

class CDlgProxySet : public CVelBaseDialog {
public:
    // record: for the trading-link window; programIni: Peltomark.ini with its market switches.
    CDlgProxySet(CWnd* pParent, const SiteCommonInfo& record, const char* commIni, const char* programIni);
    ~CDlgProxySet() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CString m_strHost;
    CString m_strUserId;
    int m_nPort = 0;
    CString m_strPassword;
    CString m_strName;
    int m_nType = 0;
    CString m_strOpenName;
    CString m_strSection;

protected:
    afx_msg void OnSocks4();
    afx_msg void OnHttpConnect();
    afx_msg void OnSocks5();
    afx_msg void OnHttpGet();
    afx_msg void OnSocks4A();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // The validation messages (tests record them).
    virtual void ShowMessage(const char* text, const char* caption, UINT flags);

private:
    bool TradingLinkActive() const;

    const SiteCommonInfo& m_record;
    CString m_commIni;
    CString m_programIni;
};
