#include "tickdesk/pages/InputMultiPeriod.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/WinApp.h"

namespace {

const char kSection[] = "多日线天数";
const char kTypeEntry[] = "多周期类型";
const char kMinutesEntry[] = "多分钟";
const char kDaysEntry[] = "多日线天数";

int ReadInt(const char* entry, int fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(kSection, entry, fallback)) : fallback;
}

}  // namespace

IMPLEMENT_DYNAMIC(CInputMultiPeriod, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CInputMultiPeriod, CVelBaseDialog)
    ON_BN_CLICKED(10353, OnMultiMinuteClicked)
END_MESSAGE_MAP()

CInputMultiPeriod::CInputMultiPeriod(CWnd* pParent) : CVelBaseDialog(IDD, pParent) {}

void CInputMultiPeriod::DoDataExchange(CDataExchange* pDX)
{
    // The count first: when its text is no integer the check box keeps the mode it had.
    DDX_Text(pDX, kCountEdit, m_nCount);
    DDX_Check(pDX, kMultiMinuteCheck, m_nMultiMinute);
}

void CInputMultiPeriod::LoadCount(int nMultiMinute)
{
    m_nCount = nMultiMinute == 1 ? ReadInt(kMinutesEntry, 3) : ReadInt(kDaysEntry, 10);
    if (m_hWnd != NULL)
        SetDlgItemText(kUnitLabel, nMultiMinute == 1 ? "分" : "日");
}

BOOL CInputMultiPeriod::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_nMultiMinute = ReadInt(kTypeEntry, 0);
    LoadCount(m_nMultiMinute);
    UpdateData(FALSE);
    return TRUE;
}

void CInputMultiPeriod::OnMultiMinuteClicked()
{
    // A count typed but not confirmed gives way to the saved count of the other mode.
    UpdateData(TRUE);
    LoadCount(m_nMultiMinute);
    UpdateData(FALSE);
}

void CInputMultiPeriod::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kSection, kTypeEntry, m_nMultiMinute);
        app->WriteProfileInt(kSection, m_nMultiMinute == 1 ? kMinutesEntry : kDaysEntry, m_nCount);
    }
    CVelBaseDialog::OnOK();
}
