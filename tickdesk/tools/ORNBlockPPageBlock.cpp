#include "tickdesk/tools/ORNBlockPPageBlock.h"
#include <commctrl.h>
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

IMPLEMENT_DYNAMIC(ORNBlockPPageBlock, CDialog)

BEGIN_MESSAGE_MAP(ORNBlockPPageBlock, CDialog)
    ON_BN_CLICKED(kBlockWizardNewBlock, OnNewBlock)
    ON_MESSAGE(CVelListCtrlBase::kPickMessage, OnListNotice)
END_MESSAGE_MAP()

namespace {

constexpr char kUserCategory[] = "自定义板块";
constexpr char kAllCategory[] = "全部板块";
constexpr char kOwnStocks[] = "自选板块";
constexpr int kFolderImage = 9;
constexpr BYTE kCategoryListKind = 16;
constexpr BYTE kBlockListKind = 8;

}  // namespace

ORNBlockPPageBlock::ORNBlockPPageBlock(CWnd* pParent) : CDialog(kBlockChoicePage, pParent) {}

void ORNBlockPPageBlock::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kBlockWizardCategories, m_categories);
    DDX_Control(pDX, kBlockWizardBlocks, m_blocks);
}

BOOL ORNBlockPPageBlock::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_categories.SetListType(kCategoryListKind);
    m_blocks.SetListType(kBlockListKind);
    CRect client;
    m_categories.GetClientRect(&client);
    m_categories.InsertColumn(0, "", LVCFMT_LEFT, client.Width());
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), FALSE);
    SetDlgItemText(kBlockWizardName, m_strBlockName);
    FillCategories();
    return TRUE;
}

void ORNBlockPPageBlock::AddRow(CVelListCtrlBase& list, const CString& text, int image)
{
    list.InsertItem(list.GetItemCount(), text, image);
}

void ORNBlockPPageBlock::SelectRow(CVelListCtrlBase& list, int row)
{
    if (row < 0 || row >= list.GetItemCount())
        return;
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(row);
    list.EnsureVisible(row, FALSE);
}

void ORNBlockPPageBlock::FillCategories()
{
    m_categories.DeleteAllItems();
    AddRow(m_categories, kUserCategory, kFolderImage);
    AddRow(m_categories, kAllCategory, kFolderImage);
    CStringArray sections;
    ReadProfileKeys(nullptr, sections, GetFolderPath(kFolderBlock) + "block.def");
    for (INT_PTR i = 0; i < sections.GetSize(); ++i)
        if (!sections[i].IsEmpty() && sections[i] != kUserCategory && sections[i] != kAllCategory)
            AddRow(m_categories, sections[i], 0);
    int row = 0;
    for (int i = 0; i < m_categories.GetItemCount() && !m_strCategoryName.IsEmpty(); ++i)
        if (m_categories.GetItemText(i, 0) == m_strCategoryName) {
            row = i;
            break;
        }
    m_strCategoryName = m_categories.GetItemText(row, 0);
    // Selected before the block list is filled: the notice of this selection fills it too.
    SelectRow(m_categories, row);
    FillBlocks(m_strCategoryName);
}

void ORNBlockPPageBlock::FillBlocks(const CString& given)
{
    const int selected = m_categories.GetNextItem(-1, LVNI_SELECTED);
    const CString category = !given.IsEmpty() ? given : (selected >= 0 ? m_categories.GetItemText(selected, 0) : CString());
    m_blocks.DeleteAllItems();
    if (category.IsEmpty())
        return;
    const CString folder = GetFolderPath(kFolderBlock);
    if (category == kUserCategory) {
        AddRow(m_blocks, kOwnStocks, kFolderImage);
        CStringArray keys;
        ReadProfileKeys(kUserCategory, keys, folder + "UsrDefblock.def");
        for (INT_PTR i = 0; i < keys.GetSize(); ++i)
            if (!keys[i].IsEmpty() && keys[i] != kOwnStocks)
                AddRow(m_blocks, keys[i], kFolderImage);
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
                    AddRow(m_blocks, title, kFolderImage);
            } while (::FindNextFileA(search, &found));
            ::FindClose(search);
        }
    } else {
        CStringArray keys;
        ReadProfileKeys(category, keys, folder + "block.def");
        for (INT_PTR i = 0; i < keys.GetSize(); ++i)
            AddRow(m_blocks, keys[i], kFolderImage);
    }
    // The list keeps its rows sorted: display order is row order.
    int chosen = 0;
    for (int i = 0; i < m_blocks.GetItemCount(); ++i)
        if (m_blocks.GetItemText(i, 0) == m_strBlockName)
            chosen = i;
    SelectRow(m_blocks, chosen);
}

LRESULT ORNBlockPPageBlock::OnListNotice(WPARAM wParam, LPARAM lParam)
{
    // The row text is an address: read only from a list of this process.
    if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, CVelListCtrlBase::kPickMessage, wParam, lParam))
        return 0;
    const CString text = reinterpret_cast<LPCSTR>(lParam);
    switch (wParam & 0xFF) {
    case kCategoryListKind: OnCategoryChosen(text); break;
    case kBlockListKind: OnBlockChosen(text); break;
    default: break;
    }
    return 0;
}

void ORNBlockPPageBlock::OnCategoryChosen(const CString& text)
{
    if (text.IsEmpty())
        return;
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), FALSE);
    m_strCategoryName = text;
    FillBlocks(text);
}

void ORNBlockPPageBlock::OnBlockChosen(const CString& text)
{
    if (text.IsEmpty())
        return;
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), FALSE);
    m_strBlockName = text;
    SetDlgItemText(kBlockWizardName, text);
    m_bNewBlock = FALSE;
}

void ORNBlockPPageBlock::OnNewBlock()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlockWizardName), TRUE);
    SetDlgItemText(kBlockWizardName, "新建板块");
    m_strBlockName.Empty();
    m_bNewBlock = TRUE;
}

CString ORNBlockPPageBlock::GetEnteredName() const
{
    char text[256] = "";
    ::GetDlgItemTextA(m_hWnd, kBlockWizardName, text, sizeof text);
    CString name(text);
    name.Trim();
    return name;
}
