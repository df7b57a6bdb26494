#include "tickdesk/tools/DlgChangeIcon.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "platform/classlib/FileDialog.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ProgramIcon.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

CString Format(const char* pattern, const char* a, const char* b = "")
{
    std::string text(std::strlen(pattern) + std::strlen(a) + std::strlen(b) + 16, '\0');
    const int n = std::snprintf(text.data(), text.size(), pattern, a, b);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return CString(text.c_str());
}

}  // namespace

CString ChangeIconResultText(int nResult, LPCSTR lpszCopy, LPCSTR lpszIconFile)
{
    switch (nResult) {
    case 1: return Format("更改成功，更改后的文件是：%s!", lpszCopy);
    case 0: return "更改失败：参数不合法！";
    case -1: return Format("更改失败：%s文件不存在或不能打开!", lpszCopy);
    case -2: return Format("更改失败：%s文件不存在或不能打开!", lpszIconFile);
    case -3: return Format("更改失败：%s文件不合法(无资源段)!", lpszCopy);
    case -4: return Format("更改失败：%s文件不合法(无组图标)!", lpszCopy);
    case -5: return "更改失败：内存不足!";
    case -6: return Format("更改失败：%s文件不合法(无图标)!", lpszCopy);
    case -7: return Format("更改失败：%s文件不合法(无主图标)!", lpszCopy);
    case -8: return Format("更改失败：%s文件不合法(与要求的组图标分类数不一对)!", lpszIconFile);
    case -9: return Format("更改失败：%s文件不合法(图标数据长度不一至)!", lpszIconFile);
    default: return "未知的返回";
    }
}

CDlgChangeIcon::CDlgChangeIcon(CWnd* pParent) : CVelBaseDialog(kChangeIconDialog, pParent)
{
    char own[MAX_PATH * 2] = "";
    const DWORD n = ::GetModuleFileNameA(nullptr, own, sizeof own);
    if (n > 0 && n < sizeof own)
        m_programFile = own;
    m_copyFolder = GetModuleFolder();
}

BOOL CDlgChangeIcon::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    SetDlgItemText(kChangeIconPath, m_iconFile);
    return TRUE;
}

BOOL CDlgChangeIcon::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kChangeIconBrowse) {
        Browse();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kChangeIconExport) {
        Export();
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CDlgChangeIcon::Browse()
{
    CFileDialog dialog(TRUE, "*.ico", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "图标文件(*.ico)|*.ico|全部文件|*.*||", this);
    if (dialog.DoModal() != IDOK)
        return;
    m_iconFile = dialog.GetPathName();
    SetDlgItemText(kChangeIconPath, m_iconFile);
}

void CDlgChangeIcon::Export()
{
    const HWND dialog = GetSafeHwnd();
    if (ExtractProgramIconFrom(m_programFile, kChangeIconExportFile) != 0)
        ToolMessageBox(dialog, "成功导出图标到文件：C:\\hqicon.ico!", "导出成功", MB_OK | MB_ICONWARNING);
    else
        ToolMessageBox(dialog, "导出失败", "失败", MB_OK | MB_ICONERROR);
}

void CDlgChangeIcon::OnOK()
{
    const HWND dialog = GetSafeHwnd();
    CString folder = m_copyFolder;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += "\\";
    const CString copy = folder + kChangeIconCopyName;
    // An existing NewPelto.exe is the user's: it is never overwritten.
    if (m_programFile.IsEmpty() || !::CopyFileA(m_programFile, copy, TRUE)) {
        ToolMessageBox(dialog, Format("不能将文件%s复制到%s", m_programFile, copy), "失败", MB_OK | MB_ICONERROR);
        return;
    }
    const int result = m_iconFile.IsEmpty() ? 0 : ReplaceProgramIcon(copy, m_iconFile);
    ToolMessageBox(dialog, ChangeIconResultText(result, copy, m_iconFile), "更改提示", MB_OK | MB_ICONWARNING);
}
