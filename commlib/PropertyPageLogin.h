// CPropertyPageLogin: the login dialog of VelSetCommOptions code 0x01. The user picks a site of
// the main login kind and types the login; OK fills the caller's ConnectInfo. Its face, size and
// control places come from login.bmp, the button pictures and [LoginPostionSetting] of
// Peltomark.ini in the Setting folder; without login.bmp it keeps the template layout.
#pragma once
#include <winsock2.h>
#include <string>
#include "commlib/MyBitmapButton.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/ComboBox.h"
#include "shared/market/ConnectInfo.h"
#include "shared/skin/VelBaseDialog.h"

struct SiteCommonInfo;
class CommSiteSettings;

constexpr UINT IDD_COMM_LOGIN = 11025;

class CPropertyPageLogin : public CVelBaseDialog {
public:
    // record and settings: the library's login settings; commIni and programIni: the
    // Communication.ini and Peltomark.ini to use.
    CPropertyPageLogin(SiteCommonInfo& record, CommSiteSettings& settings, const char* commIni,
                       const char* programIni, CWnd* parent = nullptr);
    ~CPropertyPageLogin() override;

    // 1 when the chosen site was taken (or there is no caller value), 0 when the user has to
    // choose or add a site first.
    virtual int ApplySiteChoice();

    void FillSiteList();
    void OnSelchangeSite();
    // The sum of the six main-login markers.
    int ServerKind() const;

    UINT m_nTemplateId = IDD_COMM_LOGIN;
    ConnectInfo* m_pCaller = nullptr;
    CMyBitmapButton m_buttons[7];  // 1, 2, 11025, 28638, 11026, 28640, 28641
    CBitmap m_background;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT HitTestCaption(CPoint point) override;
    virtual void ShowMessage(const char* text);
    // The web login of a provider button (28640 QQ, 28641 Weibo); 1 when it ended with OK.
    virtual int RunWebLogin(int button);

    afx_msg void OnPaint();
    afx_msg void OnVisitor();
    afx_msg void OnCommSettings();
    afx_msg void OnServerTest();
    afx_msg void OnQqLogin();
    afx_msg void OnWeiboLogin();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void PlaceControls();
    void FinishWebLogin(int button);
    // The site record of a list entry's text (cut before its last "("); false when none reads.
    bool ReadEntrySite(const CString& text, ConnectInfo* site, CString* section);

    SiteCommonInfo& m_record;
    CommSiteSettings& m_settings;
    std::string m_commIni;
    std::string m_programIni;
    CComboBox m_siteList;
};

// Places a control of the login face from a [LoginPostionSetting] value: four decimal numbers,
// left, top, width, height. False (and rect empty) for any other value or a rectangle whose
// width or height is not positive; valid tells whether the value had the four numbers.
bool ParseLoginPosition(const char* value, RECT* rect, bool* valid);

// The login dialog of VelSetCommOptions code 0x01: the login settings read, the dialog run
// modally for caller (may be null), the settings stored whatever the result. 1 on OK.
int ShowLoginDialog(ConnectInfo* caller, const char* text, HWND parent = nullptr);
