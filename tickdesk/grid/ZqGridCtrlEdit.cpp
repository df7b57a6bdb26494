// Editing a cell in place: the grid opens the edit and takes its text back.
#include "tickdesk/grid/GridInPlaceEdit.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {
bool IsNavigationKey(UINT key)
{
    return key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || (key >= VK_LEFT && key <= VK_DOWN);
}
}  // namespace

void CZqGridCtrl::OnEditCell(int row, int col, UINT ch)
{
    // Only grids that let their cells be edited open the edit; report tables start their own.
    if (m_hWnd == NULL || !IsInside(row, col) || IsFixedRow(row) || IsFixedCol(col) || !IsCellEditable(row, col))
        return;
    if (!IsCellVisible(row, col))
        EnsureVisible(row, col, -1, -1);
    RECT rect;
    if (!GetCellRect(row, col, &rect))
        return;
    CreateInPlaceEdit(rect, row, col, GetItemText(row, col), ch);
}

CWnd* CZqGridCtrl::CreateInPlaceEdit(const RECT& rect, int row, int col, LPCSTR text, UINT firstChar)
{
    RECT box = rect;
    ++box.right;
    ++box.bottom;
    auto* edit = new CGridInPlaceEdit(this, box, ES_LEFT, kInPlaceEditId, row, col, text, firstChar);
    if (edit->m_hWnd == NULL) {
        delete edit;
        return nullptr;
    }
    return edit;
}

void CZqGridCtrl::OnEndInPlaceEdit(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // Only our own edit speaks here: it is a child of this grid.
    if (header == nullptr || header->hwndFrom == NULL || ::GetParent(header->hwndFrom) != m_hWnd)
        return;
    const auto* info = reinterpret_cast<const NMLVDISPINFOA*>(header);
    const int row = info->item.iItem;
    const int col = info->item.iSubItem;
    const UINT key = static_cast<UINT>(info->item.lParam);
    if (key == VK_ESCAPE || !IsInside(row, col))
        return;
    const CString text = info->item.pszText != nullptr ? info->item.pszText : "";
    if (text != GetItemText(row, col))
        m_style |= kGridModified;
    SetItemText(row, col, text);
    RedrawCell(row, col);
    SendGridNotify(kGridNotifyEndEdit, row, col);
    if (IsNavigationKey(key) && m_hWnd != NULL) {
        HandleKey(key, 1, 0);
        PostMessage(kContinueEditMessage, key, 0);
    }
}

LRESULT CZqGridCtrl::OnContinueEdit(WPARAM wParam, LPARAM)
{
    OnEditCell(m_focusCell.row, m_focusCell.col, static_cast<UINT>(wParam));
    return 0;
}
