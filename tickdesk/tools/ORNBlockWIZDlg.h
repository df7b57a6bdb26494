// ORNBlockWIZDlg: the block wizard "板块向导": the user picks a block of a category, or names a
// new one, and "完成" hands its name back to the caller.
#pragma once
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/StringArray.h"
#include "shared/skin/VelBaseDialog.h"

constexpr UINT kBlockWizardDialog = 10263;
constexpr UINT kBlockWizardCategories = 10129;
constexpr UINT kBlockWizardBlocks = 1038;
constexpr UINT kBlockWizardName = 10370;
constexpr UINT kBlockWizardNewBlock = 10371;

class ORNBlockWIZDlg : public CVelBaseDialog {
    DECLARE_DYNAMIC(ORNBlockWIZDlg)
public:
    explicit ORNBlockWIZDlg(CWnd* pParent = NULL);

    // The caller may preset both; after OK the block name is the chosen block.
    CString m_strBlockName;
    CString m_strCategoryName;
    BOOL m_bNewBlock = FALSE;

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnCategoryChanged();
    void OnBlockChanged();
    void OnNewBlock();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void FillCategories();
    void FillBlocks(const CString& category);
};
