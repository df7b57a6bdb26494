// Deleting from a formula tree: into the recycle bin "回收站", or for good; and pruning empty
// groups. A formula leaves the shared map only when deleted for good and no item of a root
// before the bin still shows it.
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "formula/engine/Expression.h"
#include "platform/classlib/InProcessMessage.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaTree.h"

namespace {

constexpr char kRecycleBin[] = "回收站";
constexpr WPARAM kIntoBin = 0;
constexpr WPARAM kForGood = 1;
constexpr LRESULT kRefused = 2;

}  // namespace

int CFormulaTree::AskDeletion(WPARAM mode, FormulaTreeItem* record, HTREEITEM item) {
    if (m_owner == nullptr || m_owner->GetSafeHwnd() == NULL) return 0;
    DeletionRequest request{record, item};
    return static_cast<int>(AfxSendInProcess(m_owner->GetSafeHwnd(), kDeletionRequestMessage, mode,
                                             reinterpret_cast<LPARAM>(&request)));
}

void CFormulaTree::DeleteItem(HTREEITEM item, bool intoBin) {
    if (m_hWnd == NULL || item == NULL) return;
    if (GetKindOfName(GetItemText(item)) != 0) return;  // a root's name, wherever it stands
    if (!intoBin) {
        DeleteForGood(item);
        return;
    }
    FormulaTreeItem* record = GetItemRecord(item);
    if (AskDeletion(kIntoBin, record, item) == kRefused) return;
    HTREEITEM bin = FindRoot(kRecycleBin);
    if (bin == NULL) bin = InsertItem(kRecycleBin);
    m_quiet = true;
    CopyBranch(this, item, bin, TVI_LAST);
    CTreeCtrl::DeleteItem(item);
    m_quiet = false;
}

// The children go first; an item one of whose formulas is kept (its password not given) stays
// with its ancestors, so no formula is left in the map without an item.
bool CFormulaTree::DeleteForGood(HTREEITEM item) {
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = GetChildItem(item); child != NULL; child = GetNextSiblingItem(child)) children.push_back(child);
    bool all = true;
    for (HTREEITEM child : children) all = DeleteForGood(child) && all;
    if (!all || RemoveRecord(item, true) == kRefused) return false;
    m_quiet = true;
    CTreeCtrl::DeleteItem(item);
    m_quiet = false;
    return true;
}

bool CFormulaTree::ShownBeforeBin(const FormulaTreeItem* record) const {
    if (record == nullptr || record->GetFormula() == nullptr) return false;
    for (HTREEITEM root = GetRootItem(); root != NULL && GetItemText(root) != kRecycleBin; root = GetNextSiblingItem(root)) {
        for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
            auto* other = static_cast<const FormulaTreeItem*>(m_records[i]);
            if (other != record && other->item != NULL && IsSameFormulaItem(other, record) && GetRootOf(other->item) == root)
                return true;
        }
    }
    return false;
}

int CFormulaTree::RemoveRecord(HTREEITEM item, bool ask) {
    FormulaTreeItem* record = GetItemRecord(item);
    if (record == nullptr) return 0;
    // While a root before the bin shows the formula it stays in the map: only the record goes
    // (records never own their holders).
    const bool shown = ShownBeforeBin(record);
    if (!shown && ask && record->GetFormula() != nullptr && AskDeletion(kForGood, record, item) == kRefused) return kRefused;
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        if (m_records[i] == record) {
            m_records.RemoveAt(i);
            break;
        }
    SetItemData(item, 0);
    delete record;
    return shown ? 0 : 1;
}

void CFormulaTree::PruneEmpty(HTREEITEM item) {
    if (m_hWnd == NULL) return;
    HTREEITEM first = GetRootItem();
    if (item == NULL) {
        // The first group met descending through first children.
        for (HTREEITEM down = first != NULL ? GetChildItem(first) : NULL; down != NULL; down = GetChildItem(down)) {
            const FormulaTreeItem* record = GetItemRecord(down);
            if (record == nullptr || record->GetFormula() == nullptr) {
                item = down;
                break;
            }
        }
    }
    for (HTREEITEM each = item; each != NULL;) {
        HTREEITEM next = GetNextSiblingItem(each);
        if (GetChildItem(each) == NULL) {
            const FormulaTreeItem* record = GetItemRecord(each);
            if (record == nullptr || record->GetFormula() == nullptr) {
                RemoveRecord(each, true);
                m_quiet = true;
                CTreeCtrl::DeleteItem(each);
                m_quiet = false;
            }
        }
        each = next;
    }
    if (HTREEITEM root = GetRootItem()) Expand(root, TVE_EXPAND);
}

bool CFormulaTree::DeleteSelectionByKey() {
    HTREEITEM item = GetSelectedItem();
    if (m_mode != ModeManager || item == NULL) return false;
    if (GetKindOfName(GetItemText(item)) != 0) return true;
    CString text;
    text.Format("您真的确定删除\"%s\"？(y/n)", GetItemText(item).GetString());
    if (ShowFormulaPrompt(m_hWnd, text, "提示：", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) DeleteItem(item, false);
    return true;
}
