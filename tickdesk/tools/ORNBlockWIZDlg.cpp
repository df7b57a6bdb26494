#include "tickdesk/tools/ORNBlockWIZDlg.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

IMPLEMENT_DYNAMIC(ORNBlockWIZDlg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(ORNBlockWIZDlg, CVelBaseDialog)
    ON_LBN_SELCHANGE(kBlockWizardCategories, OnCategoryChanged)
    ON_LBN_SELCHANGE(kBlockWizardBlocks, OnBlockChanged)
    ON_BN_CLICKED(kBlockWizardNewBlock, OnNewBlock)
END_MESSAGE_MAP()

namespace {

constexpr char kUserCategory[] = "自定义板块";
constexpr char kAllCategory[] = "全部板块";
constexpr char kOwnStocks[] = "自选板块";

CString ListText(HWND list, int row)
{
    CString text;
    const int length = static_cast<int>(::SendMessageA(list, LB_GETTEXTLEN, row, 0));
    if (length < 0)
        return text;
    ::SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
    text.ReleaseBuffer();
    return text;
}

// The selected row's text; empty without a selection.
CString SelectedText(HWND list)
{
    const LRESULT row = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? CString() : ListText(list, static_cast<int>(row));
}

void AddText(HWND list, const CString& text)
{
    ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
}

}  // namespace

ORNBlockWIZDlg::ORNBlockWIZDlg(CWnd* pParent) : CVelBaseDialog(kBlockWizardDialog, pParent) {}

BOOL ORNBlockWIZDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), FALSE);
    SetDlgItemText(kBlockWizardName, m_strBlockName);
    FillCategories();
    return TRUE;
}

void ORNBlockWIZDlg::FillCategories()
{
    HWND list = ::GetDlgItem(m_hWnd, kBlockWizardCategories);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    AddText(list, kUserCategory);
    AddText(list, kAllCategory);
    CStringArray sections;
    ReadProfileKeys(nullptr, sections, GetFolderPath(kFolderBlock) + "block.def");
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        if (!sections[i].IsEmpty() && sections[i] != kUserCategory && sections[i] != kAllCategory)
            AddText(list, sections[i]);
    }
    LRESULT row = 0;
    if (!m_strCategoryName.IsEmpty()) {
        row = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strCategoryName)));
        if (row == LB_ERR)
            row = 0;
    }
    ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    m_strCategoryName = ListText(list, static_cast<int>(row));
    FillBlocks(m_strCategoryName);
}

void ORNBlockWIZDlg::FillBlocks(const CString& category)
{
    HWND list = ::GetDlgItem(m_hWnd, kBlockWizardBlocks);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const CString folder = GetFolderPath(kFolderBlock);
    if (category == kUserCategory) {
        AddText(list, kOwnStocks);
        CStringArray keys;
        ReadProfileKeys(kUserCategory, keys, folder + "UsrDefblock.def");
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            if (!keys[i].IsEmpty() && keys[i] != kOwnStocks)
                AddText(list, keys[i]);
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
                    AddText(list, title);
            } while (::FindNextFileA(search, &found));
            ::FindClose(search);
        }
    } else if (!category.IsEmpty()) {
        CStringArray keys;
        ReadProfileKeys(category, keys, folder + "block.def");
        for (INT_PTR i = 0; i < keys.GetSize(); ++i)
            AddText(list, keys[i]);
    }
    const int rows = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    int chosen = 0;
    for (int i = 0; i < rows; ++i) {
        if (ListText(list, i) == m_strBlockName)
            chosen = i;  // the last that matches
    }
    if (rows > 0)
        ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

void ORNBlockWIZDlg::OnCategoryChanged()
{
    const CString text = SelectedText(::GetDlgItem(m_hWnd, kBlockWizardCategories));
    if (text.IsEmpty())
        return;
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), FALSE);
    m_strCategoryName = text;
    FillBlocks(text);
}

void ORNBlockWIZDlg::OnBlockChanged()
{
    const CString text = SelectedText(::GetDlgItem(m_hWnd, kBlockWizardBlocks));
    if (text.IsEmpty())
        return;
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), FALSE);
    m_strBlockName = text;
    SetDlgItemText(kBlockWizardName, text);
    m_bNewBlock = FALSE;
}

void ORNBlockWIZDlg::OnNewBlock()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), TRUE);
    SetDlgItemText(kBlockWizardName, "新建板块");
    m_strBlockName.Empty();
    m_bNewBlock = TRUE;
}

void ORNBlockWIZDlg::OnOK()
{
    CString name;
    GetDlgItemText(kBlockWizardName, name);
    name.Trim();
    if (name.IsEmpty()) {
        ::MessageBoxA(m_hWnd, "请输入或选择维护的板块", "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_strBlockName = name;
    CVelBaseDialog::OnOK();
}
