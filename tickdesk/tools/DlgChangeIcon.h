// CDlgChangeIcon: the modal "更改图标": exports the program's icon group to "C:\hqicon.ico", or
// copies the program to NewPelto.exe in its folder (never over an existing file) and gives the
// copy the images of a chosen icon file. The running program is never rewritten.
#pragma once
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kChangeIconDialog = 10156;
constexpr int kChangeIconPath = 10036;
constexpr int kChangeIconBrowse = 10064;
constexpr int kChangeIconExport = 10070;
constexpr char kChangeIconExportFile[] = "C:\\hqicon.ico";
constexpr char kChangeIconCopyName[] = "NewPelto.exe";

class CDlgChangeIcon : public CVelBaseDialog {
public:
    explicit CDlgChangeIcon(CWnd* pParent = NULL);

    BOOL OnInitDialog() override;
    void OnOK() override;  // 更改
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CString m_iconFile;     // the chosen icon file
    CString m_programFile;  // the program copied: its own module file unless set
    CString m_copyFolder;   // where the copy goes: the program folder unless set

private:
    void Browse();
    void Export();
};

// The message of a ReplaceProgramIcon result for the copy and the icon file.
CString ChangeIconResultText(int nResult, LPCSTR lpszCopy, LPCSTR lpszIconFile);
