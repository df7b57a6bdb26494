// ORNBlockWIZDlg: the block wizard "板块向导": the user picks a block of a category or names a
// new one, then composes its securities; "完成" writes the block and hands its name back.
#pragma once
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/StringArray.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/tools/ORNBlockPPageT.h"

constexpr UINT kBlockWizardDialog = 10263;
constexpr UINT kBlockWizardCategories = 10129;
constexpr UINT kBlockWizardBlocks = 1038;
constexpr UINT kBlockWizardName = 10370;
constexpr UINT kBlockWizardNewBlock = 10371;
constexpr UINT kBlockWizardBack = 12323;
constexpr UINT kBlockWizardNext = 12324;
constexpr UINT kBlockWizardSeparator = 12325;

class ORNBlockWIZDlg : public CVelBaseDialog {
    DECLARE_DYNAMIC(ORNBlockWIZDlg)
public:
    explicit ORNBlockWIZDlg(CWnd* pParent = NULL);

    // The caller may preset both; after OK the block name is the block written.
    CString m_strBlockName;
    CString m_strCategoryName;

    // The step of choosing a block: its block and category, and whether the block is new.
    CString m_strPageBlockName;
    CString m_strPageCategoryName;
    BOOL m_bNewBlock = FALSE;

    BOOL OnInitDialog() override;
    // "完成"; on the first step it moves on instead.
    void OnOK() override;

    void OnCategoryChanged();
    void OnBlockChanged();
    void OnNewBlock();
    void OnNext();
    void OnBack();

    int GetShownStep() const { return m_nShownStep; }
    ORNBlockPPageT& StocksPage() { return m_stocksPage; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    void FillCategories();
    void FillBlocks(const CString& category);
    void ShowStep(int step);
    void UpdateButtons();
    // The trimmed block name of the edit, or empty after telling the user why it is refused.
    CString TakeBlockName();

    ORNBlockPPageT m_stocksPage;
    CString m_strStepCaptions[2] = {"选择板块", "选择股票"};
    int m_nShownStep = 0;
    int m_nLastStep = 1;
    bool m_bStocksLoaded = false;
    CString m_strLoadedBlock;
};
