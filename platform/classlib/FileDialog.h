// CFileDialog: the system's open and save dialog.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include "platform/classlib/Dialog.h"
#include "platform/classlib/String.h"

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter is "text|pattern|text|pattern||"; dwSize 0 takes the record as compiled.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = NULL, LPCSTR lpszFileName = NULL,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = NULL,
                         CWnd* pParentWnd = NULL, DWORD dwSize = 0);

    // IDOK with the chosen name, else IDCANCEL (the reason is CommDlgExtendedError's).
    INT_PTR DoModal() override;
    CString GetPathName() const { return m_szFileName; }
    CString GetFileName() const;
    CString GetFileExt() const;

    OPENFILENAMEA m_ofn;
    BOOL m_bOpenFileDialog;

private:
    char m_szFileName[MAX_PATH * 4];
    char m_szFileTitle[MAX_PATH];
    CString m_strFilter;
    CString m_strDefExt;
};
