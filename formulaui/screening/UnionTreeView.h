// How the combination editors show a condition: groups as top items (image 44 when every item
// must hold, 45 when one suffices), their items below with their descriptions.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include "platform/classlib/String.h"

class CTreeCtrl;
class UnionCondition;
class UnionGroup;
class UnionItem;

inline constexpr int kAllGroupImage = 44;
inline constexpr int kAnyGroupImage = 45;

// "下列条件同时成立" / "下列条件之一成立", with "向前%i-%i天之间," before it for a day window;
// the text follows the group's all flag.
CString MakeUnionGroupName(int32_t fromDays, int32_t toDays, bool all);
void NameUnionGroup(UnionGroup& group);
// A new condition's one base group.
UnionGroup* NewBaseGroup();

// The kind word of a formula type ("技术指标" ...), or null.
const char* UnionKindName(int type);
// The name of a financial field by its id ("股本数据", then "财务数据": the later match wins);
// empty when neither knows it.
CString FinanceFieldName(const CString& decimalId);
// The item's own description, a financial field's name standing in for its id.
CString DescribeUnionItem(UnionItem& item);

HTREEITEM InsertUnionGroup(CTreeCtrl& tree, UnionGroup* group);
HTREEITEM InsertUnionItem(CTreeCtrl& tree, HTREEITEM group, UnionItem* item);
// Clears the tree and shows every group, expanded, and its items; the first group selected.
void ShowUnionCondition(CTreeCtrl& tree, UnionCondition* condition);
// The group of a node: the node itself at the top, else its parent's.
HTREEITEM GroupNodeOf(const CTreeCtrl& tree, HTREEITEM node);
// The group of the selected node and, when asked, its node; null when nothing is selected.
UnionGroup* SelectedUnionGroup(const CTreeCtrl& tree, HTREEITEM* node = nullptr);
// Shows a group's title and join image on its node after the join changed.
void ShowUnionGroupJoin(CTreeCtrl& tree, HTREEITEM node, const UnionGroup& group);
// Deletes the selected item from its group and the tree; a group stays.
void DeleteSelectedUnionItem(CTreeCtrl& tree);
