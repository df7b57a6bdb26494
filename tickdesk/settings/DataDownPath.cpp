#include "tickdesk/settings/DataDownPath.h"
#include <shlobj.h>
#include <utility>
#include "shared/skin/FolderBrowseDlg.h"

BEGIN_MESSAGE_MAP(CDataDownPath, CVelBaseDialog)
    ON_BN_CLICKED(kDataDownPathChooseToday, OnChooseToday)
    ON_BN_CLICKED(kDataDownPathChooseAfterClose, OnChooseAfterClose)
END_MESSAGE_MAP()

namespace {

CString ShellChooser(LPCSTR title) { return BrowseForFolder(title, BIF_RETURNONLYFSDIRS); }

CDataDownPath::FolderChooser g_chooser = &ShellChooser;

// The check boxes in the order OK reads them, with their fields.
struct CheckField {
    UINT id;
    int32_t DownloadPathSettings::*field;
};
constexpr CheckField kChecks[] = {
    {kDataDownPathForward, &DownloadPathSettings::forward},
    {kDataDownPathNoToday, &DownloadPathSettings::noTodaySupplement},
    {kDataDownPathTicks, &DownloadPathSettings::tickData},
    {kDataDownPathByteOrder, &DownloadPathSettings::byteOrder},
    {kDataDownPathBigTrend, &DownloadPathSettings::bigTrend},
};

}  // namespace

CDataDownPath::FolderChooser CDataDownPath::SetFolderChooser(FolderChooser chooser)
{
    return std::exchange(g_chooser, chooser != nullptr ? chooser : &ShellChooser);
}

CDataDownPath::CDataDownPath() : CVelBaseDialog(kDataDownPathDialog) {}

BOOL CDataDownPath::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    SetDlgItemText(kDataDownPathToday, m_settings.todayFolder);
    SetDlgItemText(kDataDownPathAfterClose, m_settings.afterCloseFolder);
    for (const CheckField& check : kChecks)
        ::CheckDlgButton(m_hWnd, check.id, m_settings.*check.field != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CDataDownPath::Choose(UINT nEdit)
{
    const CString folder = g_chooser("请选择目录。");
    if (!folder.IsEmpty())
        SetDlgItemText(nEdit, folder);
}

void CDataDownPath::OnChooseToday() { Choose(kDataDownPathToday); }

void CDataDownPath::OnChooseAfterClose() { Choose(kDataDownPathAfterClose); }

void CDataDownPath::OnOK()
{
    GetDlgItemText(kDataDownPathToday, m_settings.todayFolder);
    GetDlgItemText(kDataDownPathAfterClose, m_settings.afterCloseFolder);
    for (const CheckField& check : kChecks)
        m_settings.*check.field = ::IsDlgButtonChecked(m_hWnd, check.id) == BST_CHECKED ? 1 : 0;
    CVelBaseDialog::OnOK();
}
