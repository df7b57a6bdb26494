#include "tickdesk/settings/DownloadData.h"
#include <commctrl.h>
#include <utility>
#include "tickdesk/settings/DataBuildData.h"
#include "tickdesk/settings/DataSetupData.h"

IMPLEMENT_DYNAMIC(CDownloadData, CZqPropertySheetBase)

BEGIN_MESSAGE_MAP(CDownloadData, CZqPropertySheetBase)
END_MESSAGE_MAP()

namespace {

DataManageSheetRunner g_runner = nullptr;

}  // namespace

CDownloadData::CDownloadData(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CZqPropertySheetBase(pszCaption, pParentWnd, iSelectPage)
{
    // The build page's date pickers.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
}

CDownloadData::~CDownloadData() = default;

void CDownloadData::AddPages()
{
    m_pBuild = std::make_unique<CDataBuildData>();
    m_pSetup = std::make_unique<CDataSetupData>();
    AddPage(m_pBuild.get());
    AddPage(m_pSetup.get());
    m_bNoApplyNow = true;
}

BOOL CDownloadData::OnInitDialog()
{
    const BOOL result = CZqPropertySheetBase::OnInitDialog();
    if (m_bNoApplyNow) {
        ::ShowWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), SW_HIDE);
        ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), FALSE);
    }
    const HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    ::ShowWindow(ok, SW_HIDE);
    ::EnableWindow(ok, FALSE);
    ::SetWindowTextA(::GetDlgItem(m_hWnd, IDCANCEL), "退出");
    return result;
}

// Enter lands here: the sheet stays.
void CDownloadData::OnOK() {}

DataManageSheetRunner SetDataManageSheetRunner(DataManageSheetRunner runner) { return std::exchange(g_runner, runner); }

INT_PTR RunDataManageSheet(CWnd* pParent)
{
    CDownloadData sheet("数据管理", pParent, 0);
    sheet.AddPages();
    const INT_PTR result = g_runner != nullptr ? g_runner(sheet) : sheet.DoModal();
    if (sheet.GetSafeHwnd() != NULL)
        sheet.DestroyWindow();
    return result;
}
