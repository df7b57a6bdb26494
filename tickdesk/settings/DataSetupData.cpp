#include "tickdesk/settings/DataSetupData.h"
#include "tickdesk/frame/DownloadNotices.h"
#include "tickdesk/settings/DataMaintenanceTarget.h"
#include "tickdesk/settings/DataPageDialogs.h"

IMPLEMENT_DYNCREATE(CDataSetupData, CZqPropertyPageBase)

BEGIN_MESSAGE_MAP(CDataSetupData, CZqPropertyPageBase)
    ON_CBN_SELCHANGE(kDataSetupFormat, OnFormatChanged)
    ON_BN_CLICKED(kDataSetupBrowse, OnBrowse)
    ON_BN_CLICKED(kDataSetupInstall, OnInstall)
END_MESSAGE_MAP()

namespace {

constexpr char kOpenFilter[] =
    "睿投宝典格式数据 (*.kvt,*.day,*.nmn,*.dat,*.dad,*.zip)|*.kvt;*.day;*.nmn;*.dat;*.dad;*.zip|所有文件 (*.*)|*.*||";
// Install flags of the two formats: this system's files, or a "zu" data folder.
constexpr uint16_t kInstallOwnFormat = 0x0008 | 0x0020;
constexpr uint16_t kInstallZuFormat = 0x0008 | 0x0040;
constexpr uint8_t kInstallMarker = 255;

}  // namespace

CDataSetupData::CDataSetupData() : CZqPropertyPageBase(kDataSetupPage, 0u) {}

int CDataSetupData::Format() const
{
    return static_cast<int>(::SendDlgItemMessageA(m_hWnd, kDataSetupFormat, CB_GETCURSEL, 0, 0));
}

BOOL CDataSetupData::OnInitDialog()
{
    CZqPropertyPageBase::OnInitDialog();
    for (LPCSTR item : {"本系统数据格式", "zu数据格式"})
        ::SendDlgItemMessageA(m_hWnd, kDataSetupFormat, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ::SendDlgItemMessageA(m_hWnd, kDataSetupFormat, CB_SETCURSEL, 0, 0);
    OnFormatChanged();
    return TRUE;
}

void CDataSetupData::OnFormatChanged()
{
    SetDlgItemText(kDataSetupPath, "");
    SetDlgItemText(kDataSetupBrowse, Format() == 1 ? "查找路径..." : "查找文件...");
}

void CDataSetupData::OnBrowse()
{
    const DataPageDialogs& dialogs = GetDataPageDialogs();
    if (Format() == 1) {
        CString folder;
        if (dialogs.chooseFolder(this, folder))
            SetDlgItemText(kDataSetupPath, folder);
        return;
    }
    CString path;
    if (!dialogs.chooseFile(this, true, "打开数据文件", kOpenFilter, path))
        path.Empty();
    SetDlgItemText(kDataSetupPath, path);
}

void CDataSetupData::OnInstall()
{
    CString path;
    GetDlgItemText(kDataSetupPath, path);
    if (path.IsEmpty()) {
        OnBrowse();
        return;
    }
    const int format = Format();
    if (format < 0)
        return;
    DataJobRequest request;
    request.flags = format == 1 ? kInstallZuFormat : kInstallOwnFormat;
    request.text = path;
    request.options[0] = static_cast<uint8_t>(format);
    request.options[3] = kInstallMarker;
    SendDataJobAndCloseSheet(this, kDownloadRunJob, &request);
}
