// CDlgSiteInfo: enters or changes one server site of a settings page. The caller fills the
// members before the modal run and reads them after IDOK; the site name then holds the
// section name the site is stored under.
#pragma once
#include <cstdint>
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT IDD_SITE_INFO = 137;

class CDlgSiteInfo : public CVelBaseDialog {
public:
    enum { kModeAdd = 1, kModeModify = 3 };

    CDlgSiteInfo(CWnd* pParentPage, int mode, uint8_t siteKind);
    ~CDlgSiteInfo() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CString m_strName;
    CString m_strOpenName;
    int m_nPort = 0;
    CString m_strHost;
    CString m_strUserId;
    CString m_strPassword;
    int m_nSavePassword = 0;
    int8_t m_nCarrier = 0;
    CComboBox m_carrierList;
    int m_nMode;
    uint8_t m_nSiteKind;
    // Communication.ini, whose sections a new name must not repeat.
    CString m_commIni;

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // The validation messages (tests record them).
    virtual void ShowMessage(const char* text, const char* caption, UINT flags);

private:
    [[noreturn]] void Refuse(CDataExchange* pDX, int controlId, const char* text);
};
