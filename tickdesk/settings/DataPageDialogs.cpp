#include "tickdesk/settings/DataPageDialogs.h"
#include <utility>
#include "platform/classlib/FileDialog.h"
#include "platform/classlib/Wnd.h"
#include "shared/skin/FolderBrowseDlg.h"

namespace {

bool ChooseFile(CWnd* pOwner, bool bOpen, LPCSTR caption, LPCSTR filter, CString& path)
{
    CFileDialog dialog(bOpen ? TRUE : FALSE, nullptr, nullptr, OFN_HIDEREADONLY | (bOpen ? OFN_FILEMUSTEXIST : 0),
                       filter, pOwner);
    dialog.m_ofn.lpstrTitle = caption;
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

bool ChooseFolder(CWnd* pOwner, CString& folder)
{
    CString chosen;
    CFolderBrowseDlg dialog(pOwner, &chosen);
    if (dialog.DoModal() != IDOK)
        return false;
    folder = chosen.Left(128);
    return true;
}

int Box(CWnd* pOwner, LPCSTR text, UINT type)
{
    return ::MessageBoxA(pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL, text, "提示", type);
}

DataPageDialogs Defaults() { return DataPageDialogs{&ChooseFile, &ChooseFolder, &Box}; }

DataPageDialogs& Current()
{
    static DataPageDialogs dialogs = Defaults();
    return dialogs;
}

}  // namespace

const DataPageDialogs& GetDataPageDialogs() { return Current(); }

DataPageDialogs SetDataPageDialogs(DataPageDialogs dialogs)
{
    const DataPageDialogs defaults = Defaults();
    if (!dialogs.chooseFile)
        dialogs.chooseFile = defaults.chooseFile;
    if (!dialogs.chooseFolder)
        dialogs.chooseFolder = defaults.chooseFolder;
    if (!dialogs.messageBox)
        dialogs.messageBox = defaults.messageBox;
    return std::exchange(Current(), std::move(dialogs));
}
