#include "tickdesk/tools/ORNBlockWIZDlg.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/tools/ListBoxText.h"

IMPLEMENT_DYNAMIC(ORNBlockWIZDlg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(ORNBlockWIZDlg, CVelBaseDialog)
    ON_LBN_SELCHANGE(kBlockWizardCategories, OnCategoryChanged)
    ON_LBN_SELCHANGE(kBlockWizardBlocks, OnBlockChanged)
    ON_BN_CLICKED(kBlockWizardNewBlock, OnNewBlock)
    ON_BN_CLICKED(kBlockWizardNext, OnNext)
    ON_BN_CLICKED(kBlockWizardBack, OnBack)
END_MESSAGE_MAP()

namespace {

constexpr char kUserCategory[] = "自定义板块";
constexpr char kAllCategory[] = "全部板块";
constexpr char kOwnStocks[] = "自选板块";
constexpr int kMargin = 10;

// The wizard's own buttons and line stay whatever step is shown.
bool IsWizardControl(int id)
{
    return id == IDOK || id == IDCANCEL || id == static_cast<int>(kBlockWizardBack) ||
           id == static_cast<int>(kBlockWizardNext) || id == static_cast<int>(kBlockWizardSeparator);
}

// A block name becomes a file name and an ini key of the definition files.
bool IsUsableBlockName(const CString& name)
{
    return IsPlainFileName(name) && name.FindOneOf("=[]") < 0;
}

}  // namespace

ORNBlockWIZDlg::ORNBlockWIZDlg(CWnd* pParent) : CVelBaseDialog(kBlockWizardDialog, pParent) {}

BOOL ORNBlockWIZDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_strPageBlockName = m_strBlockName;
    m_strPageCategoryName = m_strCategoryName;
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), FALSE);
    SetDlgItemText(kBlockWizardName, m_strPageBlockName);
    FillCategories();
    m_stocksPage.Create(kBlockStocksPage, this);
    CRect client;
    GetClientRect(&client);
    m_stocksPage.MoveWindow(kMargin, kMargin, client.Width() - 2 * kMargin, client.Height() - 5 * kMargin);
    ShowStep(0);
    return TRUE;
}

void ORNBlockWIZDlg::ShowStep(int step)
{
    m_nShownStep = step;
    // The first step's controls are the wizard's own; the second step is a child dialog.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != NULL; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == m_stocksPage.m_hWnd || IsWizardControl(::GetDlgCtrlID(child)))
            continue;
        ::ShowWindow(child, step == 0 ? SW_SHOW : SW_HIDE);
    }
    ::ShowWindow(m_stocksPage.m_hWnd, step == 1 ? SW_SHOW : SW_HIDE);
    SetWindowText(m_strStepCaptions[step]);
    UpdateButtons();
}

void ORNBlockWIZDlg::UpdateButtons()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardBack), m_nShownStep > 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardNext), m_nShownStep < m_nLastStep);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), m_nShownStep == m_nLastStep);
}

CString ORNBlockWIZDlg::TakeBlockName()
{
    CString name;
    GetDlgItemText(kBlockWizardName, name);
    name.Trim();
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
    m_strPageBlockName = name;
    // The chosen block's securities are loaded the first time and whenever another block is
    // chosen, so finishing never replaces a block by the few securities added.
    if (!m_bStocksLoaded || name != m_strLoadedBlock) {
        m_stocksPage.LoadBlock(name);
        m_bStocksLoaded = true;
        m_strLoadedBlock = name;
    }
    m_strBlockName = name;
    m_strStepCaptions[1] = name + "维护";
    ShowStep(m_nShownStep + 1);
}

void ORNBlockWIZDlg::OnBack()
{
    if (m_nShownStep > 0)
        ShowStep(m_nShownStep - 1);
}

void ORNBlockWIZDlg::FillCategories()
{
    HWND list = ::GetDlgItem(m_hWnd, kBlockWizardCategories);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    AddListBoxText(list, kUserCategory);
    AddListBoxText(list, kAllCategory);
    CStringArray sections;
    ReadProfileKeys(nullptr, sections, GetFolderPath(kFolderBlock) + "block.def");
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        if (!sections[i].IsEmpty() && sections[i] != kUserCategory && sections[i] != kAllCategory)
            AddListBoxText(list, sections[i]);
    }
    LRESULT row = 0;
    if (!m_strPageCategoryName.IsEmpty()) {
        row = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strPageCategoryName)));
        if (row == LB_ERR)
            row = 0;
    }
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    m_strPageCategoryName = GetListBoxText(list, static_cast<int>(row));
    FillBlocks(m_strPageCategoryName);
}

void ORNBlockWIZDlg::FillBlocks(const CString& category)
{
    HWND list = ::GetDlgItem(m_hWnd, kBlockWizardBlocks);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const CString folder = GetFolderPath(kFolderBlock);
    if (category == kUserCategory) {
        AddListBoxText(list, kOwnStocks);
        CStringArray keys;
        ReadProfileKeys(kUserCategory, keys, folder + "UsrDefblock.def");
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            if (!keys[i].IsEmpty() && keys[i] != kOwnStocks)
                AddListBoxText(list, keys[i]);
        }
    } else if (category == kAllCategory) {
        WIN32_FIND_DATAA found;
        HANDLE search = ::FindFirstFileA(folder + "*.blk", &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                    continue;
                CString title = found.cFileName;
                title = title.Left(title.GetLength() - 4);
                if (!title.IsEmpty() && title != kOwnStocks)
                    AddListBoxText(list, title);
            } while (::FindNextFileA(search, &found));
            ::FindClose(search);
        }
    } else if (!category.IsEmpty()) {
        CStringArray keys;
        ReadProfileKeys(category, keys, folder + "block.def");
        for (INT_PTR i = 0; i < keys.GetSize(); ++i)
            AddListBoxText(list, keys[i]);
    }
    const int rows = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    int chosen = 0;
    for (int i = 0; i < rows; ++i) {
        if (GetListBoxText(list, i) == m_strPageBlockName)
            chosen = i;  // the last that matches
    }
    if (rows > 0)
        ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

void ORNBlockWIZDlg::OnCategoryChanged()
{
    const CString text = GetSelectedListBoxText(::GetDlgItem(m_hWnd, kBlockWizardCategories));
    if (text.IsEmpty())
        return;
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), FALSE);
    m_strPageCategoryName = text;
    FillBlocks(text);
}

void ORNBlockWIZDlg::OnBlockChanged()
{
    const CString text = GetSelectedListBoxText(::GetDlgItem(m_hWnd, kBlockWizardBlocks));
    if (text.IsEmpty())
        return;
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), FALSE);
    m_strPageBlockName = text;
    SetDlgItemText(kBlockWizardName, text);
    m_bNewBlock = FALSE;
}

void ORNBlockWIZDlg::OnNewBlock()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), TRUE);
    SetDlgItemText(kBlockWizardName, "新建板块");
    m_strPageBlockName.Empty();
    m_bNewBlock = TRUE;
}

void ORNBlockWIZDlg::OnOK()
{
    if (m_nShownStep < m_nLastStep) {
        OnNext();
        return;
    }
    const CString name = TakeBlockName();
    if (name.IsEmpty())
        return;
    m_strPageBlockName = name;
    m_strBlockName = name;
    m_strCategoryName = m_strPageCategoryName;
    CPtrArray stocks;
    m_stocksPage.GetChosenStocks(stocks);
    CPublicData* data = GetPublicData();
    if (stocks.GetSize() > 0 && data != nullptr) {
        const BOOL useBlockDef = m_strCategoryName != kUserCategory && m_strCategoryName != kAllCategory;
        if (m_bNewBlock)
            data->AddStocksToBlock(name, kBlockAddEntry, nullptr, m_strCategoryName, useBlockDef);
        // Written aside and moved over: a failed write leaves the block as it was.
        if (data->ReplaceBlockStocks(name, stocks) < 0) {
            ::MessageBoxA(m_hWnd, "板块文件写入失败", "", MB_OK | MB_ICONWARNING);
            return;
        }
    }
    CVelBaseDialog::OnOK();
}
