// CFolderBrowseDlg: the "浏览文件夹" dialog (template 26114): the shell's folders as a tree
// from the desktop down, the chosen folder's path below it, OK and Cancel. OK hands the
// path to the caller's string when one was given.
#pragma once
#include "platform/classlib/Dialog.h"
#include "platform/classlib/String.h"
#include "shared/skin/ShellFolderTree.h"

constexpr UINT kFolderBrowseTemplate = 26114;
constexpr UINT kFolderBrowseTree = 26115;
constexpr UINT kFolderBrowsePath = 26116;
constexpr UINT kFolderBrowseNewFolder = 26117;

class CFolderBrowseDlg : public CDialog {
public:
    CFolderBrowseDlg(CWnd* pParent, CString* pResult);
    ~CFolderBrowseDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    const CString& GetChosenPath() const { return m_strPath; }
    CShellFolderTree* GetFolderTree() { return m_pTree; }

protected:
    // The tree is this dialog's; tests hand in one of their own first.
    virtual CShellFolderTree* MakeFolderTree() { return &m_tree; }

    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNewFolder();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CString m_strPath;
    CShellFolderTree* m_pTree = nullptr;
    CString* m_pResult;
    CShellFolderTree m_tree;
};

// The shell's folder picker over the main window: the folder ending in "\", or empty.
CString BrowseForFolder(LPCSTR lpszTitle, UINT nFlags);
