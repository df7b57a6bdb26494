// ORNBlockPPageBlock: the block wizard's step "选择板块": the categories of the block files,
// the blocks of the chosen category, and the name of a new block.
#pragma once
#include "platform/classlib/Dialog.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelListCtrlBase.h"

constexpr UINT kBlockChoicePage = 10264;
constexpr UINT kBlockWizardCategories = 10129;
constexpr UINT kBlockWizardBlocks = 1038;
constexpr UINT kBlockWizardName = 10370;
constexpr UINT kBlockWizardNewBlock = 10371;

class ORNBlockPPageBlock : public CDialog {
    DECLARE_DYNAMIC(ORNBlockPPageBlock)
public:
    explicit ORNBlockPPageBlock(CWnd* pParent = NULL);

    CString m_strBlockName;
    CString m_strCategoryName;
    BOOL m_bNewBlock = FALSE;

    BOOL OnInitDialog() override;
    // Only the wizard's buttons end the wizard.
    void OnOK() override {}
    void OnCancel() override {}

    // The categories, the preset one selected, and its blocks.
    void FillCategories();
    // The blocks of the category (the selected row's when empty), kept sorted by text; the last
    // row equal to the block name is selected, else row 0.
    void FillBlocks(const CString& category);
    void OnCategoryChosen(const CString& text);
    void OnBlockChosen(const CString& text);
    void OnNewBlock();
    // The trimmed text of the name field.
    CString GetEnteredName() const;

    CVelListCtrlBase& Categories() { return m_categories; }
    CVelListCtrlBase& Blocks() { return m_blocks; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnListNotice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void AddRow(CVelListCtrlBase& list, const CString& text, int image);
    void SelectRow(CVelListCtrlBase& list, int row);

    CVelListCtrlBase m_categories;
    CVelListCtrlBase m_blocks;
};
