/*
 * Runs a two-step wizard that first settles a block name and then the securities of that block.
 * Both pages are created as child windows when the dialog opens, and one at a time is shown, so
 * what was entered on one survives moving to the other. Going forward checks the name and loads
 * the block's securities into the second page. Finishing takes the name again and passes the
 * chosen securities to the public data object to be written.
 */
#include "tickdesk/tools/ORNBlockWIZDlg.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

IMPLEMENT_DYNAMIC(ORNBlockWIZDlg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(ORNBlockWIZDlg, CVelBaseDialog)
    ON_BN_CLICKED(kBlockWizardNext, OnNext)
    ON_BN_CLICKED(kBlockWizardBack, OnBack)
END_MESSAGE_MAP()

namespace {

constexpr char kUserCategory[] = "自定义板块";
constexpr char kAllCategory[] = "全部板块";
constexpr int kMargin = 10;

// A block name becomes a file name and an ini key of the definition files.
bool IsUsableBlockName(const CString& name)
{
    // An equals sign would end an ini key early, and square brackets mark section names.
    return IsPlainFileName(name) && name.FindOneOf("=[]") < 0;
}

// Walks the file section by section, because a block's key may stand under any category. Case is
// ignored, as Windows ignores it in file names.
bool ListsKey(const CString& file, const CString& name)
{
    CStringArray sections;
    ReadProfileKeys(nullptr, sections, file);
    for (INT_PTR s = 0; s < sections.GetSize(); ++s) {
        CStringArray keys;
        ReadProfileKeys(sections[s], keys, file);
        for (INT_PTR k = 0; k < keys.GetSize(); ++k)
            if (keys[k].CompareNoCase(name) == 0)
                return true;
    }
    return false;
}

}  // namespace

ORNBlockWIZDlg::ORNBlockWIZDlg(CWnd* pParent) : CVelBaseDialog(kBlockWizardDialog, pParent) {}

BOOL ORNBlockWIZDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // The presets go in before Create, because creating the page runs its initialization.
    m_blockPage.m_strBlockName = m_strBlockName;
    m_blockPage.m_strCategoryName = m_strCategoryName;
    m_blockPage.Create(kBlockChoicePage, this);
    AddStep(m_blockPage);
    m_stocksPage.Create(kBlockStocksPage, this);
    AddStep(m_stocksPage);
    ShowStep(0);
    return TRUE;
}

void ORNBlockWIZDlg::AddStep(CWnd& step)
{
    CRect client;
    GetClientRect(&client);
    // A client area of 400 by 300 gives a page of 380 by 250 at (10, 10), which leaves 40 pixels
    // below it for the wizard's buttons.
    step.MoveWindow(kMargin, kMargin, client.Width() - 2 * kMargin, client.Height() - 5 * kMargin);
    step.ShowWindow(SW_HIDE);
}

void ORNBlockWIZDlg::ShowStep(int step)
{
    // The old page is hidden while m_nShownStep still names it. Showing the current step again, as
    // the first call does with step 0, hides and reshows the same page.
    m_steps[m_nShownStep]->ShowWindow(SW_HIDE);
    m_nShownStep = step;
    m_steps[step]->ShowWindow(SW_SHOW);
    SetWindowText(m_strStepCaptions[step]);
    UpdateButtons();
}

void ORNBlockWIZDlg::UpdateButtons()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardBack), m_nShownStep > 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardNext), m_nShownStep < m_nLastStep);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), m_nShownStep == m_nLastStep);
}

bool ORNBlockWIZDlg::IsExistingBlockName(const CString& name) const
{
    const CString folder = GetFolderPath(kFolderBlock);
    // A name counts as taken if it has a stock file or is listed in either definition file, so a
    // block with an entry but no file is found too.
    return ::GetFileAttributesA(folder + name + ".blk") != INVALID_FILE_ATTRIBUTES ||
           ListsKey(folder + "UsrDefblock.def", name) || ListsKey(folder + "block.def", name);
}

CString ORNBlockWIZDlg::TakeBlockName()
{
    CString name = m_blockPage.GetEnteredName();
    if (name.IsEmpty()) {
        ::MessageBoxA(m_hWnd, "请输入或选择维护的板块", "", MB_OK | MB_ICONINFORMATION);
        return name;
    }
    if (!IsUsableBlockName(name)) {
        ::MessageBoxA(m_hWnd, "板块名称不能含有 \\ / : * ? \" < > | = [ ]", "", MB_OK | MB_ICONINFORMATION);
        name.Empty();
    }
    return name;
}

void ORNBlockWIZDlg::OnNext()
{
    if (m_nShownStep >= m_nLastStep)
        return;
    const CString name = TakeBlockName();
    if (name.IsEmpty())
        return;
    // A new block under a taken name would be registered twice and rewrite the other's stocks.
    if (m_blockPage.m_bNewBlock && IsExistingBlockName(name)) {
        ::MessageBoxA(m_hWnd, "板块名重复，加入不起效，输入将被自动取消!", "", MB_OK | MB_ICONWARNING);
        return;
    }
    m_blockPage.m_strBlockName = name;
    // The chosen block's securities are loaded the first time and whenever another block is
    // chosen, so finishing never replaces a block by the few securities added.
    if (!m_bStocksLoaded || name != m_strLoadedBlock) {
        m_stocksPage.LoadBlock(name);
        m_bStocksLoaded = true;
        m_strLoadedBlock = name;
    }
    m_strBlockName = name;
    // The caption must be set before ShowStep, which copies it to the window title.
    m_strStepCaptions[1] = name + "维护";
    ShowStep(m_nShownStep + 1);
}

void ORNBlockWIZDlg::OnBack()
{
    if (m_nShownStep > 0)
        ShowStep(m_nShownStep - 1);
}

void ORNBlockWIZDlg::OnOK()
{
    if (m_nShownStep < m_nLastStep) {
        OnNext();
        return;
    }
    // The name goes through the same check as on the first step, and a refused one keeps the
    // wizard open.
    const CString name = TakeBlockName();
    if (name.IsEmpty())
        return;
    m_blockPage.m_strBlockName = name;
    m_strBlockName = name;
    m_strCategoryName = m_blockPage.m_strCategoryName;
    CPtrArray stocks;
    m_stocksPage.GetChosenStocks(stocks);
    CPublicData* data = GetPublicData();
    if (stocks.GetSize() > 0 && data != nullptr) {
        // TRUE for categories other than the two named here. It is used only when a new block is
        // entered under its category, which comes before its stocks are written.
        const BOOL useBlockDef = m_strCategoryName != kUserCategory && m_strCategoryName != kAllCategory;
        if (m_blockPage.m_bNewBlock)
            data->AddStocksToBlock(name, kBlockAddEntry, nullptr, m_strCategoryName, useBlockDef);
        // Written aside and moved over: a failed write leaves the block as it was.
        if (data->ReplaceBlockStocks(name, stocks) < 0) {
            ::MessageBoxA(m_hWnd, "板块文件写入失败", "", MB_OK | MB_ICONWARNING);
            return;
        }
    }
    CVelBaseDialog::OnOK();
}
