// CDownloadData: the modal sheet "数据管理" with the data build and install pages. It has no
// OK: its Cancel reads "退出" and Enter closes nothing.
#pragma once
#include <memory>
#include "platform/classlib/MsgMap.h"
#include "shared/skin/ZqPropertySheetBase.h"

class CDataBuildData;
class CDataSetupData;

class CDownloadData : public CZqPropertySheetBase {
    DECLARE_DYNAMIC(CDownloadData)
public:
    CDownloadData(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage);
    ~CDownloadData() override;

    // The build page, then the install page.
    void AddPages();
    BOOL OnInitDialog() override;
    void OnOK() override;

    CDataBuildData* GetBuildPage() const { return m_pBuild.get(); }
    CDataSetupData* GetSetupPage() const { return m_pSetup.get(); }

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Owned: freed with the sheet, after its window.
    std::unique_ptr<CDataBuildData> m_pBuild;
    std::unique_ptr<CDataSetupData> m_pSetup;
    bool m_bNoApplyNow = false;
};

// The sheet for the page frame's command 30236, modal over pParent; its result.
INT_PTR RunDataManageSheet(CWnd* pParent);
// Tests: how the built sheet is run (modal by default); the previous runner comes back.
using DataManageSheetRunner = INT_PTR (*)(CDownloadData& sheet);
DataManageSheetRunner SetDataManageSheetRunner(DataManageSheetRunner runner);
