// ORNBlockWIZDlg: the block wizard "板块向导": the user picks a block of a category or names a
// new one, then composes its securities; "完成" writes the block and hands its name back.
#pragma once
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/StringArray.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/tools/ORNBlockPPageBlock.h"
#include "tickdesk/tools/ORNBlockPPageT.h"

constexpr UINT kBlockWizardDialog = 10263;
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

    BOOL OnInitDialog() override;
    // "完成"; on the first step it moves on instead.
    void OnOK() override;

    void OnNext();
    void OnBack();

    int GetShownStep() const { return m_nShownStep; }
    ORNBlockPPageBlock& BlockPage() { return m_blockPage; }
    ORNBlockPPageT& StocksPage() { return m_stocksPage; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    void AddStep(CWnd& step);
    void ShowStep(int step);
    void UpdateButtons();
    // The trimmed block name of the edit, or empty after telling the user why it is refused.
    CString TakeBlockName();
    // A new block may not take the name of a block that exists.
    bool IsExistingBlockName(const CString& name) const;

    ORNBlockPPageBlock m_blockPage;
    ORNBlockPPageT m_stocksPage;
    CWnd* m_steps[2] = {&m_blockPage, &m_stocksPage};
    CString m_strStepCaptions[2] = {"选择板块", "选择股票"};
    int m_nShownStep = 0;
    int m_nLastStep = 1;
    bool m_bStocksLoaded = false;
    CString m_strLoadedBlock;
};
