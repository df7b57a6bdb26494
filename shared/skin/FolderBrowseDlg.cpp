/*
 * Runs a folder-picking dialog in which the tree does the shell work: it is filled once at start,
 * and its notifications are then passed on to it. A new selection writes its path into the path
 * field, and OK copies that field's text to the caller. BrowseForFolder is separate and shows the
 * system's own picker.
 */
#include "shared/skin/FolderBrowseDlg.h"
#include <shlobj.h>
#include "platform/classlib/WinApp.h"

BEGIN_MESSAGE_MAP(CFolderBrowseDlg, CDialog)
    ON_NOTIFY(TVN_ITEMEXPANDINGA, kFolderBrowseTree, OnItemExpanding)
    ON_NOTIFY(NM_RCLICK, kFolderBrowseTree, OnRightClick)
    ON_NOTIFY(TVN_DELETEITEMA, kFolderBrowseTree, OnDeleteItem)
    ON_NOTIFY(TVN_SELCHANGEDA, kFolderBrowseTree, OnSelChanged)
    ON_BN_CLICKED(kFolderBrowseNewFolder, OnNewFolder)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CFolderBrowseDlg::CFolderBrowseDlg(CWnd* pParent, CString* pResult)
    : CDialog(kFolderBrowseTemplate, pParent), m_pResult(pResult)
{
}

CFolderBrowseDlg::~CFolderBrowseDlg()
{
    // The window has to go here, while m_tree still exists: members are destroyed only after this
    // body, and the tree may be attached to one of the dialog's controls.
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CFolderBrowseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pTree = MakeFolderTree();
    // A tree that already has a window is used as it is. If attaching fails, m_pTree becomes null,
    // which the notification handlers test, so the dialog still opens but without folders.
    if (m_pTree != nullptr && m_pTree->m_hWnd == NULL && !m_pTree->SubclassDlgItem(kFolderBrowseTree, this))
        m_pTree = nullptr;
    if (m_pTree != nullptr) {
        m_pTree->SetSystemImageList();
        m_pTree->FillFromDesktop();
    }
    return TRUE;
}

void CFolderBrowseDlg::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_pTree != nullptr)
        m_pTree->OnItemExpanding(pNMHDR, pResult);
}

void CFolderBrowseDlg::OnRightClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_pTree != nullptr)
        m_pTree->OnRightClick(pNMHDR, pResult);
}

void CFolderBrowseDlg::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_pTree != nullptr)
        m_pTree->OnDeleteItem(pNMHDR, pResult);
}

void CFolderBrowseDlg::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (m_pTree != nullptr && m_pTree->GetSelectedPath(pNMHDR, m_strPath))
        SetDlgItemText(kFolderBrowsePath, m_strPath);
}

void CFolderBrowseDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_pResult != nullptr)
        GetDlgItemText(kFolderBrowsePath, *m_pResult);
    CDialog::OnOK();
}

void CFolderBrowseDlg::OnNewFolder() {}

void CFolderBrowseDlg::OnSysCommand(UINT, LPARAM)
{
    Default();
}

CString BrowseForFolder(LPCSTR lpszTitle, UINT nFlags)
{
    char path[MAX_PATH] = {};
    BROWSEINFOA bi = {};
    CWnd* main = AfxGetMainWnd();
    bi.hwndOwner = main != nullptr ? main->GetSafeHwnd() : NULL;
    bi.pszDisplayName = path;
    bi.lpszTitle = lpszTitle;
    bi.ulFlags = nFlags;
    LPITEMIDLIST list = SHBrowseForFolderA(&bi);
    if (list == nullptr)
        return CString();
    CString result;
    if (SHGetPathFromIDListA(list, path)) {
        result = path;
        if (result.GetLength() > 0 && result[result.GetLength() - 1] != '\\')
            result += "\\";
    }
    // The list is the caller's to free, even when it had no file-system path and the result stays
    // empty.
    CoTaskMemFree(list);
    return result;
}
