/*
 * Lists a fixed row for all blocks followed by one row per section of a definition file, and keeps
 * the text of the row the user picks. OK and double-click both go through Choose, which stores the
 * text before it ends the dialog with IDOK, so the caller can read it once the modal loop has
 * returned.
 */
#include "tickdesk/tools/BlockSubTypeSelect.h"
#include <commctrl.h>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"

IMPLEMENT_DYNAMIC(CBlockSubTypeSelect, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CBlockSubTypeSelect, CVelBaseDialog)
    ON_NOTIFY(NM_DBLCLK, kBlockSubTypeList, OnListDoubleClick)
END_MESSAGE_MAP()

namespace {

constexpr BYTE kCategoryListKind = 16;
constexpr int kCategoryImage = 31;

}  // namespace

CBlockSubTypeSelect::CBlockSubTypeSelect(CWnd* pParent, LPCSTR lpszCaption)
    : CVelBaseDialog(kBlockSubTypeDialog, pParent), m_strCaption(lpszCaption != nullptr ? lpszCaption : "板块类型选择")
{
}

void CBlockSubTypeSelect::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kBlockSubTypeList, m_list);
}

BOOL CBlockSubTypeSelect::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    m_list.SetListType(kCategoryListKind);
    m_list.InsertItem(0, "全部板块股", kCategoryImage);
    const CString folder = GetFolderPath(kFolderBlock);
    // One file is read, not both: block.def serves only when the attributes of UsrDefblock.def
    // cannot be had.
    CString file = folder + "UsrDefblock.def";
    if (::GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES)
        file = folder + "block.def";
    CStringArray sections;
    CPublicData::ReadIniSectionNames(nullptr, sections, file, nullptr);
    for (INT_PTR i = 0; i < sections.GetSize(); ++i)
        m_list.InsertItem(m_list.GetItemCount(), sections[i], kCategoryImage);
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Choose reads the selection mark and not the selected state, so row 0 needs the mark as well
    // for an immediate OK to work.
    m_list.SetSelectionMark(0);
    return TRUE;
}

bool CBlockSubTypeSelect::Choose()
{
    const int row = m_list.GetSelectionMark();
    if (row < 0 || row >= m_list.GetItemCount())
        return false;
    m_strChosen = m_list.GetItemText(row, 0);
    EndDialog(IDOK);
    return true;
}

// The base OnOK is not called: when Choose finds no marked row, the dialog stays open.
void CBlockSubTypeSelect::OnOK() { Choose(); }

void CBlockSubTypeSelect::OnListDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    Choose();
}
