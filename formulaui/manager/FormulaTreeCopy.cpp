// Copying one formula tree into another: the trees other windows show are filled from the
// manager's trees this way.
#include <windows.h>
#include <commctrl.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formulaui/manager/FormulaTree.h"

namespace {
// Groups the four kinds that also stand in kFormulaTreeTypes, so a root named otherwise is not
// held back by kCopyNoStandardRoots.
bool IsStandardKind(int kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 8; }
}  // namespace

void CFormulaTree::CopyFrom(CFormulaTree* source, int flags, int secondFilter) {
    if (source == nullptr || source == this || source->GetSafeHwnd() == NULL || m_hWnd == NULL) return;
    // Either of these flags requires a source in manager mode; the test comes before Clear, so a
    // refused copy leaves this tree as it was.
    if ((flags & (kCopyFromManager | kCopyClearFirst)) != 0 && source->GetMode() != ModeManager) return;
    if (flags & kCopyClearFirst) Clear();
    for (HTREEITEM root = source->GetRootItem(); root != NULL; root = source->GetNextSiblingItem(root)) {
        FormulaTreeNode node;
        node.text = source->GetItemText(root);
        node.kind = FormulaTreeNode::KindRoot;
        const int kind = GetKindOfName(node.text);
        if (kind == 16) continue;  // the bin is never copied
        node.type = static_cast<uint8_t>(kind);
        source->GetItemImage(root, node.image, node.selectedImage);
        HTREEITEM made = NULL;
        if (flags & kCopyShareHolders) made = MergeNode(NULL, &node, flags);
        else if (!((flags & kCopyNoStandardRoots) && IsStandardKind(kind))) made = InsertNode(NULL, &node, flags, secondFilter);
        // When no item was made for the root, made is NULL and its children are handed on without
        // a parent.
        CopyChildren(source, root, made, kind, flags, secondFilter);
    }
}

void CFormulaTree::CopyChildren(CFormulaTree* source, HTREEITEM from, HTREEITEM parent, int type, int flags,
                                int secondFilter) {
    for (HTREEITEM child = source->GetChildItem(from); child != NULL; child = source->GetNextSiblingItem(child)) {
        const FormulaTreeItem* record = source->GetItemRecord(child);
        CExpression* formula = record != nullptr ? record->GetFormula() : nullptr;
        FormulaTreeNode node;
        source->GetItemImage(child, node.image, node.selectedImage);
        node.type = static_cast<uint8_t>(type);
        if (formula != nullptr) {
            node.kind = FormulaTreeNode::KindFormula;
            node.text = formula->GetName();
            // This writes to the source's own formula object, not to a copy: its kind follows the
            // root it was found under.
            formula->m_kind = static_cast<uint8_t>(type);
            node.stateMask = TVIS_BOLD;
            node.state = source->GetItemState(child, TVIS_BOLD);
        } else {
            node.kind = FormulaTreeNode::KindGroup;
            node.text = source->GetItemText(child);
        }
        HTREEITEM made = NULL;
        if (flags & kCopyShareHolders) {
            // The source record's holder pointer itself is passed on here; on the InsertNode path
            // node.holder is not filled in.
            node.holder = record != nullptr ? record->holder : nullptr;
            made = MergeNode(parent, &node, flags);
        } else if (node.kind == FormulaTreeNode::KindFormula || (flags & kCopyFlat) == 0) {
            made = InsertNode(parent, &node, flags, secondFilter);
        }
        // A group that made no item passes its own parent down. With kCopyFlat and without
        // kCopyShareHolders, formula F in group G under root R is inserted directly under R.
        CopyChildren(source, child, made != NULL ? made : parent, type, flags, secondFilter);
    }
}
