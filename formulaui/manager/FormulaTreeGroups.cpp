// Groups of a formula tree and the operations through which the edit and import dialogs put
// formulas into trees.
#include <windows.h>
#include <commctrl.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FunExpresion.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaPrompt.h"
#include "formulaui/manager/FormulaTree.h"

namespace {

// FindGroupAnywhere passes over an item with this text together with everything below it, so a
// group lying in the bin does not count as existing and FindOrCreateGroup does not hand it out.
constexpr char kRecycleBin[] = "回收站";

// Name "MA" with description "average" gives "MA-average"; without a description the label is
// plain "MA", with no trailing dash. A label is therefore not a formula's name, and lookups by
// name must ask the formula itself.
CString DashLabel(const CString& name, const CString& description) {
    if (description.IsEmpty()) return name;
    return name + "-" + description;
}

}  // namespace

// Depth-first search, ignoring case, through start and the siblings after it, or through all roots
// when start is NULL. A root's own text can match too. With report set, a hit also tells the user
// that the name is taken.
HTREEITEM CFormulaTree::FindGroupAnywhere(const char* name, bool report, HTREEITEM start) {
    if (m_hWnd == NULL || name == nullptr) return NULL;
    for (HTREEITEM item = start != NULL ? start : GetRootItem(); item != NULL; item = GetNextSiblingItem(item)) {
        const CString text = GetItemText(item);
        if (text == kRecycleBin) continue;
        // An item's own text is tried before its children, so an outer item wins over a group of
        // the same name below it.
        HTREEITEM found = text.CompareNoCase(name) == 0 ? item : NULL;
        if (found == NULL) {
            HTREEITEM first = GetChildItem(item);
            const FormulaTreeItem* record = GetItemRecord(first);
            // The first child stands for its whole level: if it holds a formula, the level is not
            // searched. The recursion passes report as false, so the message appears once, from
            // the outermost call.
            if (first != NULL && (record == nullptr || record->GetFormula() == nullptr)) found = FindGroupAnywhere(name, false, first);
        }
        if (found != NULL) {
            if (report) {
                CString message;
                message.Format("\"%s\"组名已经存在...", name);
                ShowFormulaPrompt(m_hWnd, message, "提示", MB_OK);
            }
            return found;
        }
    }
    return NULL;
}

// A group of this name under another root is reused rather than doubled. Only when none exists is
// one made, under the root that FindRoot gives for m_name; without that root the result is NULL.
HTREEITEM CFormulaTree::FindOrCreateGroup(const char* name) {
    if (m_hWnd == NULL || name == nullptr || *name == '\0') return NULL;
    if (HTREEITEM group = FindGroupAnywhere(name, false)) return group;
    HTREEITEM root = FindRoot(m_name);
    if (root == NULL) return NULL;
    // The record has no holder but carries KindGroup, which TrackDrag demands of a drop target, so
    // the new group can receive dragged formulas.
    return InsertSorted(name, root, 2, 2, AddRecord(FormulaTreeItem::KindGroup, NULL, nullptr));
}

// Returns 1 when the formula ends up in the group, also if it was there already, and 0 when the
// move is refused. A group handle takes precedence over groupName. After a real move the old item
// handle is dead; the new item is the selected one.
int CFormulaTree::MoveFormulaToGroup(HTREEITEM item, HTREEITEM group, const char* groupName, int flags) {
    const FormulaTreeItem* record = GetItemRecord(item);
    if (record == nullptr || record->GetFormula() == nullptr) return 0;
    if (group != NULL) {
        const FormulaTreeItem* target = GetItemRecord(group);
        // A formula cannot hold another formula. A target without a record is accepted.
        if (target != nullptr && target->GetFormula() != nullptr) return 0;
        if (GetParentItem(item) == group) return 1;
    } else {
        if (groupName == nullptr || *groupName == '\0') return 0;
        group = FindOrCreateGroup(groupName);
        if (group == NULL) return 0;
        if (GetParentItem(item) == group) return 1;
    }
    // Deleting the old item can shift the selection. m_quiet keeps OnChildNotify from reporting
    // that passing state; it is cleared before SelectItem, so the final selection is reported.
    m_quiet = true;
    // The copy has to come first: it reads text, images and children from the old item and points
    // the record at the new one.
    HTREEITEM moved = CopyBranch(this, item, group, TVI_SORT);
    CTreeCtrl::DeleteItem(item);
    m_quiet = false;
    if (moved == NULL) return 0;
    SelectItem(moved);
    // Bit 2 of flags asks for the moved item to be expanded.
    if (flags & 2) Expand(moved, TVE_EXPAND);
    return 1;
}

// The new item goes under the selected item, or beside it when a formula is selected. A null
// holder inserts nothing, yet the target is expanded, the manager is told and the result is 1.
int CFormulaTree::AddEditedFormula(const char* name, CValue* holder) {
    if (GetTreeFormulaMap() == nullptr || m_hWnd == NULL) return 0;
    HTREEITEM target = GetSelectedItem();
    const FormulaTreeItem* record = GetItemRecord(target);
    if (record != nullptr && record->GetFormula() != nullptr) target = GetParentItem(target);
    if (target == NULL) return 0;
    if (holder != nullptr) {
        CExpression* formula = holder->GetExpression();
        const CString text = DashLabel(name != nullptr ? name : "", formula != nullptr ? formula->GetDescription() : CString());
        HTREEITEM item = InsertSorted(text, target, 1, 1, AddRecord(FormulaTreeItem::KindFormula, NULL, holder));
        SelectItem(item);
    }
    Expand(target, TVE_EXPAND);
    TellManager();
    return 1;
}

// Searches one level only: the children of item, or the siblings of item when it is a formula
// itself. The comparison uses the formula's name, so an item labelled "MA-average" is found by
// "ma".
HTREEITEM CFormulaTree::FindFormulaItemByName(const char* name, HTREEITEM item) const {
    if (m_hWnd == NULL || name == nullptr || item == NULL) return NULL;
    const FormulaTreeItem* record = GetItemRecord(item);
    HTREEITEM first = record != nullptr && record->GetFormula() != nullptr ? GetChildItem(GetParentItem(item)) : GetChildItem(item);
    // A formula at the top level has no parent whose children could be listed, so the start found
    // above is replaced by the first root.
    if (record != nullptr && record->GetFormula() != nullptr && GetParentItem(item) == NULL) first = GetRootItem();
    for (HTREEITEM each = first; each != NULL; each = GetNextSiblingItem(each)) {
        const FormulaTreeItem* other = GetItemRecord(each);
        CExpression* formula = other != nullptr ? other->GetFormula() : nullptr;
        if (formula != nullptr && formula->GetName().CompareNoCase(name) == 0) return each;
    }
    return NULL;
}

// The map decides: the formula is looked up by name and type first, and if it is missing the tree
// stays untouched and NULL comes back. Otherwise its item below the target is relabelled, or
// inserted if there is none.
HTREEITEM CFormulaTree::UpdateEditedFormula(const char* name, int type, HTREEITEM item, CExpressionMap* map) {
    if (m_hWnd == NULL || name == nullptr || item == NULL || map == nullptr) return NULL;
    const FormulaTreeItem* record = GetItemRecord(item);
    HTREEITEM target = record != nullptr && record->GetFormula() != nullptr ? GetParentItem(item) : item;
    CObject* found = nullptr;
    // The cast that follows relies on the map's entries being CValue objects.
    if (target == NULL || !LookupFormula(map, name, type, found) || found == nullptr) return NULL;
    auto* holder = static_cast<CValue*>(found);
    CExpression* formula = holder->GetExpression();
    if (formula == nullptr) return NULL;
    const CString text = DashLabel(name, formula->GetDescription());
    HTREEITEM formulaItem = FindFormulaItemByName(name, target);
    if (formulaItem != NULL) {
        // The name is the same, but the edit may have changed the description, which is part of
        // the label.
        if (GetItemText(formulaItem).CompareNoCase(text) != 0) SetItemText(formulaItem, text);
    } else {
        formulaItem = InsertSorted(text, target, 1, 1, AddRecord(FormulaTreeItem::KindFormula, NULL, holder));
    }
    formula->m_kind = static_cast<uint8_t>(type);
    Expand(target, TVE_EXPAND);
    TellManager();
    return formulaItem;
}

// Root and group are looked up first and made only when absent, so repeated calls gather their
// functions under the same pair. The function item itself is not looked up: adding a function
// twice gives two items. Group and function get no record, so other methods see no formula in
// them.
HTREEITEM CFormulaTree::AddFunctionItem(const char* rootName, const char* groupName, CFunExpresion* function, HTREEITEM) {
    if (m_hWnd == NULL || rootName == nullptr || groupName == nullptr || function == nullptr) return NULL;
    HTREEITEM root = FindRoot(rootName);
    // FindRoot's answer counts only if its text equals rootName exactly; otherwise the roots are
    // compared one by one before a new one is made.
    if (root == NULL || GetItemText(root) != rootName) {
        root = NULL;
        for (HTREEITEM each = GetRootItem(); each != NULL && root == NULL; each = GetNextSiblingItem(each))
            if (GetItemText(each) == rootName) root = each;
    }
    if (root == NULL) {
        TVINSERTSTRUCTA insert = {};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
        insert.item.pszText = const_cast<LPSTR>(rootName);
        // The control applies only those state bits that are also in stateMask, hence the same
        // value in both.
        insert.item.state = insert.item.stateMask = TVIS_BOLD;
        root = InsertItem(&insert);
    }
    HTREEITEM group = FindChildByText(root, groupName);
    if (group == NULL) {
        group = InsertSorted(groupName, root, 2, 2, nullptr);
        SetItemState(group, TVIS_BOLD, TVIS_BOLD);
    }
    return InsertSorted(DashLabel(function->GetName(), function->GetDescription()), group, 4, 4, nullptr);
}

// Hands the manager one node per item, a root before its groups and a group before its formulas,
// so the place for a formula has been announced before the formula comes.
void CFormulaTree::ImportInto(CDlgFormulaMan* manager, int flags, bool toggleFirst) {
    if (manager == nullptr || m_hWnd == NULL || GetRootItem() == NULL) return;
    // Must precede the loop, since the toggle changes the ticks by which the branches are chosen.
    if (toggleFirst) ToggleCheck(GetRootItem());
    // Ticks matter only in a check-box tree, and bit 0x10 switches even that filter off, so that
    // unticked items go too.
    const bool onlyChecked = m_mode == ModeCheckBox && (flags & 0x10) == 0;
    for (HTREEITEM root = GetRootItem(); root != NULL; root = GetNextSiblingItem(root)) {
        const CString text = GetItemText(root);
        const int kind = GetKindOfName(text);
        // Kind 16 is the recycle bin; its formulas are not imported.
        if (kind == 16) continue;
        if (onlyChecked && GetCheck(root) == CheckNone && !HasCheckedBelow(root)) continue;
        FormulaTreeNode node;
        node.text = text;
        node.kind = FormulaTreeNode::KindRoot;
        node.type = static_cast<uint8_t>(kind);
        GetItemImage(root, node.image, node.selectedImage);
        manager->PlaceFormula(&node, flags);
        CollectNodes(manager, root, flags);
    }
}

void CFormulaTree::CollectNodes(CDlgFormulaMan* manager, HTREEITEM item, int flags) {
    const bool onlyChecked = m_mode == ModeCheckBox && (flags & 0x10) == 0;
    // The type comes from the name of the topmost item, so the whole branch gets the root's type,
    // whatever kind a formula had before.
    const int type = GetKindOfName(GetItemText(GetRootOf(item)));
    for (HTREEITEM child = GetChildItem(item); child != NULL; child = GetNextSiblingItem(child)) {
        if (!(onlyChecked && GetCheck(child) == CheckNone && !HasCheckedBelow(child))) {
            const FormulaTreeItem* record = GetItemRecord(child);
            CExpression* formula = record != nullptr ? record->GetFormula() : nullptr;
            FormulaTreeNode node;
            node.type = static_cast<uint8_t>(type);
            GetItemImage(child, node.image, node.selectedImage);
            if (formula != nullptr) {
                node.kind = FormulaTreeNode::KindFormula;
                // A formula node carries the text of the item above it, a group node its own.
                // Formula "MA" in group "Trend" travels with the text "Trend"; its own name is
                // reached through the holder.
                node.text = GetItemText(item);
                node.holder = record->holder;
                formula->m_kind = static_cast<uint8_t>(type);
            } else {
                node.kind = FormulaTreeNode::KindGroup;
                node.text = GetItemText(child);
            }
            manager->PlaceFormula(&node, flags);
        }
        // The descent also happens below a child that was filtered out; its descendants are tested
        // one by one.
        CollectNodes(manager, child, flags);
    }
}

// Returns 8 at the first formula to be imported that the shared map already has, otherwise 0.
// Without bit 8, or outside a check-box tree, nothing is searched.
int CFormulaTree::FindSameName(int flags, HTREEITEM start) {
    if ((flags & 8) == 0 || m_hWnd == NULL || m_mode != ModeCheckBox) return 0;
    CExpressionMap* shared = GetTreeFormulaMap();
    if (shared == nullptr) return 0;
    for (HTREEITEM item = start != NULL ? GetChildItem(start) : GetRootItem(); item != NULL; item = GetNextSiblingItem(item)) {
        const FormulaTreeItem* record = GetItemRecord(item);
        CExpression* formula = record != nullptr ? record->GetFormula() : nullptr;
        CObject* existing = nullptr;
        if (formula != nullptr && ((flags & 0x10) != 0 || GetCheck(item) == CheckOn) &&
            LookupFormula(shared, formula->GetName(), formula->m_kind, existing) && existing != nullptr) {
            // The clash is shown to the user: its parent is opened, the item selected and then
            // scrolled to the top of the window.
            if (HTREEITEM parent = GetParentItem(item)) Expand(parent, TVE_EXPAND);
            SelectItem(item);
            ::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(item));
            return 8;
        }
        // A hit below ends the whole search, so the selection stays on the first clash.
        if (FindSameName(flags, item) == 8) return 8;
    }
    return 0;
}
