// The tree's side of its file: the nodes a save writes and the merge of the nodes a load reads.
#include <windows.h>
#include <commctrl.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "platform/classlib/Archive.h"

namespace {
using QuickListCallback = int (*)(CObject* object, int flag, void* argument, char command);
constexpr int kMergeFromFile = 0x10000;
}  // namespace

// Nodes come out in tree order, parents before children. The file stores no parent links, so
// SaveOrLoad depends on this order when it puts a formula under the root and group read last.
void CFormulaTree::CollectItems(std::vector<FormulaTreeNode>& nodes) {
    if (m_hWnd == NULL) return;
    for (HTREEITEM root = GetRootItem(); root != NULL; root = GetNextSiblingItem(root))
        CollectBranch(root, GetKindOfName(GetItemText(root)), nodes);
}

void CFormulaTree::CollectBranch(HTREEITEM item, int rootKind, std::vector<FormulaTreeNode>& nodes) {
    // A check-box tree writes what is ticked (or holds a ticked item) but looks at every branch.
    const bool wanted = m_mode != ModeCheckBox || GetCheck(item) != CheckNone || HasCheckedBelow(item);
    if (wanted) {
        FormulaTreeNode node;
        GetItemImage(item, node.image, node.selectedImage);
        const FormulaTreeItem* record = GetItemRecord(item);
        CExpression* formula = record != nullptr ? record->GetFormula() : nullptr;
        // A top-level item is a root only if it holds no formula; a formula standing at the top is
        // still written as a formula.
        if (GetParentItem(item) == NULL && formula == nullptr) {
            node.kind = FormulaTreeNode::KindRoot;
            node.text = GetItemText(item);
            node.type = static_cast<uint8_t>(rootKind);
        } else if (formula != nullptr) {
            node.kind = FormulaTreeNode::KindFormula;
            // The pointer is borrowed. FormulaTreeNode has no destructor, so dropping the list
            // leaves the holder alone, but the list must not be used once the record's holder is
            // gone.
            node.holder = record->holder;
            // The bare name is stored, not the label with its description.
            node.text = formula->GetName();
            // The file keeps a formula under the kind of its root ("回收站" gives 16).
            formula->m_kind = static_cast<uint8_t>(rootKind);
            node.type = static_cast<uint8_t>(rootKind);
        } else {
            node.kind = FormulaTreeNode::KindGroup;
            node.text = GetItemText(item);
            node.type = static_cast<uint8_t>(rootKind);
        }
        nodes.push_back(node);
    }
    for (HTREEITEM child = GetChildItem(item); child != NULL; child = GetNextSiblingItem(child))
        CollectBranch(child, rootKind, nodes);
}

// Looks at descendants, not at item itself. Only CheckOn counts, so a partly checked item
// qualifies through a ticked one further down.
bool CFormulaTree::HasCheckedBelow(HTREEITEM item) const {
    for (HTREEITEM child = GetChildItem(item); child != NULL; child = GetNextSiblingItem(child))
        if (GetCheck(child) == CheckOn || HasCheckedBelow(child)) return true;
    return false;
}

// Adds to count and does not reset it, so a caller can sum over several trees; it must start from
// a set value.
void CFormulaTree::WriteItems(CArchive& ar, int& count) {
    std::vector<FormulaTreeNode> nodes;
    CollectItems(nodes);
    for (FormulaTreeNode& node : nodes) {
        node.Serialize(ar);
        ++count;
    }
}

// The shared callback is stored under another type, so whatever is registered must have the
// signature of QuickListCallback. Without a callback or holder nothing happens.
void CFormulaTree::NotifyQuickListed(CValue* holder) {
    auto callback = reinterpret_cast<QuickListCallback>(GetSharedServiceCallback());
    if (callback != nullptr && holder != nullptr) callback(holder, 0, nullptr, '+');
}

// Mode 0 saves, any other mode loads. A missing or empty file name means the default path. A load
// merges into the items already present and returns what LoadFormulaTreeFile reported.
int CFormulaTree::SaveOrLoad(int mode, const char* fileName, void*, int flags) {
    if (m_hWnd == NULL) return 0;
    const CString path = fileName != nullptr && *fileName != '\0' ? CString(fileName) : GetDefaultFilePath();
    if (mode == 0) {
        // An empty tree returns before the file is touched, so an earlier file is not overwritten
        // with nothing.
        if (m_mode == ModeEmbedded || GetCount() == 0) return 0;
        std::vector<FormulaTreeNode> nodes;
        CollectItems(nodes);
        return SaveFormulaTreeFile(path, m_name, nodes);
    }
    FormulaNodeList list;
    const int read = LoadFormulaTreeFile(path, list, static_cast<uint32_t>(flags) & kLoadFormulasTemporary);
    HTREEITEM root = NULL, group = NULL;
    for (size_t i = 0; i < list.Size(); ++i) {
        FormulaTreeNode node = list.At(i);
        // Ownership passes from the list to the local node, so from here on this loop or MergeNode
        // must deal with the holder.
        node.holder = list.TakeHolder(i);
        if (node.kind == FormulaTreeNode::KindRoot || node.kind == FormulaTreeNode::KindGroup) {
            delete node.holder;  // a root or group of a damaged file carries nothing the tree keeps
            node.holder = nullptr;
        }
        if (node.kind == FormulaTreeNode::KindRoot) {
            root = MergeNode(NULL, &node, kMergeFromFile);
            // Forgetting the group keeps formulas that directly follow a root out of the previous
            // root's group: after root A, group G, root B, formula f, the formula lands under B.
            group = NULL;
        } else if (node.kind == FormulaTreeNode::KindGroup) {
            group = MergeNode(root, &node, kMergeFromFile);
        } else {
            // The quick list is told of the holder the map keeps: the merge may delete the node's own.
            if (MergeNode(group != NULL ? group : root, &node, kMergeFromFile) != NULL && node.holder != nullptr) {
                CExpression* formula = node.holder->GetExpression();
                if (formula != nullptr && formula->TestFlags(1) && m_mode != ModeCheckBox) NotifyQuickListed(node.holder);
            }
        }
    }
    return read;
}
