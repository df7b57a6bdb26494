// CDataOutput: "导出文件", where the data on screen is exported and in which form (a text file,
// an Excel file or a picture). It only chooses and checks the file name; the caller writes.
#pragma once
#include <vector>
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kDataOutputDialog = 464;
constexpr UINT kDataOutputTabs = 1100;
constexpr UINT kDataOutputName = 1379;
constexpr UINT kDataOutputBrowse = 1603;
// Kind flags of the caller.
constexpr int kOutputText = 1;
constexpr int kOutputExcel = 2;
constexpr int kOutputPicture = 4;

class CDataOutput : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDataOutput)
public:
    CDataOutput(CWnd* pParent, int nKinds);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // After OK: the full path and the index of the selected tab among those shown.
    CString m_strFileName;
    int m_nSelected = 0;

    // The program folder's "ZQ" file of the tab's kind; empty for no such tab.
    CString DefaultFileName(int nTab) const;
    // The typed name as OK takes it: empty when it must be refused (the message in *pRefusal).
    // A name without extension gets the selected tab's; one without drive or root is put in
    // the program folder.
    CString CheckedFileName(const CString& typed, CString* pRefusal) const;
    const std::vector<CString>& Extensions() const { return m_extensions; }

protected:
    void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    bool ValidTab(int nTab) const { return nTab >= 0 && nTab < static_cast<int>(m_extensions.size()); }
    void LogBadTab(int nLine) const;

    std::vector<CString> m_extensions;  // in tab order
};

// The page's export dialog through the pages' seam: IDOK with the path and the chosen kind.
int RunDataOutputForPage(CWnd* pParent, int nKinds, CString& path, int& kind);
// The finance view's picture export: the dialog with the picture kind alone; true with the
// chosen path.
bool ChooseExportPicture(CWnd* pParent, CString* file);
