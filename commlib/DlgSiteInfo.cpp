#include <winsock2.h>
#include "commlib/PasswordEditWipe.h"
#include "commlib/DlgSiteInfo.h"

#include <cstdlib>
#include <string>

#include "commlib/DialLoginDlg.h"
#include "commlib/DlgProxySet.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/SiteNames.h"
#include "platform/classlib/DataExchange.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/skin/ControlSkinner.h"

namespace {

constexpr int kName = 1036, kHost = 1068, kPort = 1069, kUser = 1083, kPassword = 1016, kSave = 1017;
constexpr int kCarrier = 11036;
constexpr int kNameChars = 64;
constexpr char kCaption[] = "提示";
const char* const kCarriers[] = {"电信宽带", "网通宽带", "其他"};

// The port a text names: 0 without a number, and past 65535 (the record's port has 16 bits).
int PortOfText(const char* text)
{
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || value < 1 || value > 65535)
        return 0;
    return static_cast<int>(value);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSiteInfo, CVelBaseDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSiteInfo::CDlgSiteInfo(CWnd* pParentPage, int mode, uint8_t siteKind)
    : CVelBaseDialog(IDD_SITE_INFO, pParentPage), m_strOpenName(m_strName), m_nMode(mode),
      m_nSiteKind(siteKind), m_commIni(GetLibraryProfile().c_str())
{
}

CDlgSiteInfo::~CDlgSiteInfo()
{
    WipeString(m_strPassword);
}

BOOL CDlgSiteInfo::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    for (const char* carrier : kCarriers)
        m_carrierList.AddString(carrier);
    if (m_nCarrier < 0 || m_nCarrier >= m_carrierList.GetCount())
        m_nCarrier = 0;
    m_carrierList.SetCurSel(m_nCarrier);
    return TRUE;
}

void CDlgSiteInfo::OnDestroy()
{
    WipePasswordEdit(::GetDlgItem(m_hWnd, kPassword));
    CVelBaseDialog::OnDestroy();
}

void CDlgSiteInfo::ShowMessage(const char* text, const char* caption, UINT flags)
{
    ::MessageBoxA(m_hWnd, text, caption, flags);
}

void CDlgSiteInfo::Refuse(CDataExchange* pDX, int controlId, const char* text)
{
    ShowMessage(text, kCaption, MB_OK | MB_ICONINFORMATION);
    pDX->PrepareEditCtrl(controlId);
    pDX->Fail();
}

void CDlgSiteInfo::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        char text[32] = {};
        ::GetDlgItemTextA(m_hWnd, kPort, text, sizeof text);
        if (PortOfText(text) == 0)
            Refuse(pDX, kPort, "请输入端口!");
    }
    DDX_Text(pDX, kName, m_strName);
    DDV_MaxChars(pDX, m_strName, kNameChars);
    DDX_Text(pDX, kPort, m_nPort);
    DDX_Text(pDX, kHost, m_strHost);
    DDX_Text(pDX, kUser, m_strUserId);
    DDX_Text(pDX, kPassword, m_strPassword);
    DDX_Check(pDX, kSave, m_nSavePassword);
    DDX_SkinControl(pDX, kCarrier, m_carrierList);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The name becomes a section name: what would break its line goes first.
    const CString name = CleanSectionName(m_strName);
    if (name.IsEmpty())
        Refuse(pDX, kName, "请输入名称!");
    m_strName = MakeSiteSectionName(m_nSiteKind, name);
    if (m_strHost.IsEmpty() || HasControlCharacters(m_strHost))
        Refuse(pDX, kHost, "请输入地址!");
    const int carrier = m_carrierList.GetCurSel();
    m_nCarrier = static_cast<int8_t>(carrier < 0 ? 0 : carrier);
}

void CDlgSiteInfo::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const CString previous = MakeSiteSectionName(m_nSiteKind, m_strOpenName);
    if (m_nMode == kModeModify && m_strName.CompareNoCase(previous) == 0) {
        EndDialog(IDOK);
        return;
    }
    for (const CString& section : ListProfileSections(m_commIni)) {
        if (section.CompareNoCase(m_strName) == 0) {
            ShowMessage("名称已经存在!", kCaption, MB_OK | MB_ICONWARNING);
            ::SetFocus(::GetDlgItem(m_hWnd, kName));
            return;
        }
    }
    EndDialog(IDOK);
}
