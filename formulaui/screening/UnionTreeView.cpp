/*
 * Shows a combination condition as a tree of two levels, groups at the root and their items below,
 * and leads from a node back to its object through the item data. The nodes hold plain pointers,
 * so an edit has to change both the object and its node. A group's title is stored text: after a
 * change of its days or its join, NameUnionGroup comes first and ShowUnionGroupJoin second.
 */
#include "formulaui/screening/UnionTreeView.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FieldNameMap.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "platform/classlib/TreeCtrl.h"

namespace {

constexpr char kAllText[] = "下列条件同时成立";
constexpr char kAnyText[] = "下列条件之一成立";
// The image of a financial field's item.
constexpr int kFinanceItemImage = 3;

HTREEITEM InsertNode(CTreeCtrl& tree, HTREEITEM parent, const CString& text, int image, void* data) {
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text.GetString());
    insert.item.iImage = insert.item.iSelectedImage = image;
    insert.item.lParam = reinterpret_cast<LPARAM>(data);
    return tree.InsertItem(&insert);
}

}  // namespace

CString MakeUnionGroupName(int32_t fromDays, int32_t toDays, bool all) {
    // Two zeros mean no range of days, and only the join is named. With 5, 10 and all the name is
    // "向前5-10天之间,下列条件同时成立"; 0 and 3 still give a range.
    if (fromDays == 0 && toDays == 0) return all ? kAllText : kAnyText;
    CString name;
    name.Format("向前%i-%i天之间,%s", fromDays, toDays, all ? kAllText : kAnyText);
    return name;
}

void NameUnionGroup(UnionGroup& group) {
    group.m_title = MakeUnionGroupName(group.m_firstDay, group.m_lastDay, group.m_allFlag != 0);
}

// The caller owns the new group. The flag is set before the naming, which reads it.
UnionGroup* NewBaseGroup() {
    auto* group = new UnionGroup;
    group->m_allFlag = 1;
    NameUnionGroup(*group);
    return group;
}

const char* UnionKindName(int type) {
    // Only the low byte counts, and as a whole value, not as bits: 0x102 gives 2, "条件选股", while 3
    // gives null.
    switch (type & 0xFF) {
    case 1: return "技术指标";
    case 2: return "条件选股";
    case 4: return "交易系统";
    case 8: return "五彩Ｋ线";
    default: return nullptr;
    }
}

CString FinanceFieldName(const CString& decimalId) {
    const FieldNameMap* names = GetSharedFieldNameMap();
    if (names == nullptr) return CString();
    CString found;
    // Both groups are searched without stopping at a hit, so "财务数据" wins when both know the id. An
    // id found in neither gives an empty string.
    for (const char* group : {"股本数据", "财务数据"}) {
        const FieldNameGroup* fields = names->FindGroup(group);
        if (fields == nullptr) continue;
        const CString text = fields->GetText(decimalId.GetString());
        if (!text.IsEmpty()) found = text;
    }
    return found;
}

CString DescribeUnionItem(UnionItem& item) {
    CString text;
    // Kind 18 is a financial field, whose line name holds a field id. The readable name takes its
    // place just while Describe runs, which is why the item is passed as non-const.
    if ((item.m_formulaKind & 0xFF) != 18) return item.Describe(text, UnionKindName(item.m_formulaKind));
    const CString id = item.m_lineName;
    const CString name = FinanceFieldName(id);
    if (!name.IsEmpty()) item.m_lineName = name;
    item.Describe(text, nullptr);
    // The id must go back, since the next description looks the field up by it.
    item.m_lineName = id;
    return text;
}

HTREEITEM InsertUnionGroup(CTreeCtrl& tree, UnionGroup* group) {
    if (group == nullptr) return NULL;
    return InsertNode(tree, TVI_ROOT, group->m_title, group->m_allFlag != 0 ? kAllGroupImage : kAnyGroupImage, group);
}

HTREEITEM InsertUnionItem(CTreeCtrl& tree, HTREEITEM group, UnionItem* item) {
    if (item == nullptr || group == NULL) return NULL;
    const int kind = item->m_formulaKind & 0xFF;
    const int image = kind == 18 ? kFinanceItemImage : GetFormulaTypeImage(kind);
    return InsertNode(tree, group, DescribeUnionItem(*item), image, item);
}

void ShowUnionCondition(CTreeCtrl& tree, UnionCondition* condition) {
    // Cleared before the null test, so a null condition leaves an empty tree.
    tree.DeleteAllItems();
    if (condition == nullptr) return;
    HTREEITEM first = NULL;
    for (int g = 0; g < condition->GetGroupCount(); ++g) {
        UnionGroup* group = condition->GetGroup(g);
        const HTREEITEM node = InsertUnionGroup(tree, group);
        if (node == NULL) continue;
        // Remembers the first group that got a node, which need not be group 0, for the selection
        // at the end.
        if (first == NULL) first = node;
        for (int i = 0; i < group->GetItemCount(); ++i) InsertUnionItem(tree, node, group->GetItem(i));
        // Only after the items are in, because a node without children cannot be expanded.
        tree.Expand(node, TVE_EXPAND);
    }
    if (first != NULL) tree.SelectItem(first);
}

HTREEITEM GroupNodeOf(const CTreeCtrl& tree, HTREEITEM node) {
    if (node == NULL) return NULL;
    // Relies on the two levels: an item's parent is its group, and a node without a parent is a
    // group itself.
    const HTREEITEM parent = tree.GetParentItem(node);
    return parent != NULL ? parent : node;
}

UnionGroup* SelectedUnionGroup(const CTreeCtrl& tree, HTREEITEM* node) {
    const HTREEITEM group = GroupNodeOf(tree, tree.GetSelectedItem());
    // The caller's node is set in either case, to NULL when nothing is selected.
    if (node != nullptr) *node = group;
    return group != NULL ? reinterpret_cast<UnionGroup*>(tree.GetItemData(group)) : nullptr;
}

void ShowUnionGroupJoin(CTreeCtrl& tree, HTREEITEM node, const UnionGroup& group) {
    TVITEMA item = {};
    item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = node;
    item.pszText = const_cast<LPSTR>(group.m_title.GetString());
    item.iImage = item.iSelectedImage = group.m_allFlag != 0 ? kAllGroupImage : kAnyGroupImage;
    tree.SetItem(&item);
}

void DeleteSelectedUnionItem(CTreeCtrl& tree) {
    const HTREEITEM node = tree.GetSelectedItem();
    const HTREEITEM parent = node != NULL ? tree.GetParentItem(node) : NULL;
    // A group's node has no parent, so a selected group is left alone.
    if (parent == NULL) return;
    auto* group = reinterpret_cast<UnionGroup*>(tree.GetItemData(parent));
    auto* item = reinterpret_cast<UnionItem*>(tree.GetItemData(node));
    for (int i = 0; group != nullptr && i < group->GetItemCount(); ++i) {
        if (group->GetItem(i) != item) continue;
        // Taken out of the group before it is freed, so that the group keeps no dead pointer.
        group->m_pItems->RemoveAt(i);
        delete item;
        break;
    }
    // The node goes even when the group did not hold the item; the group stays, also when this was
    // its last item.
    tree.DeleteItem(node);
}
