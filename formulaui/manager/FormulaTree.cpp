#include "formulaui/manager/FormulaTree.h"
#include <commctrl.h>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"

namespace {
constexpr DWORD kTreeStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
}

CFormulaTree::CFormulaTree(const char* name, int mode, CWnd* owner, HIMAGELIST images)
    : m_name(name), m_mode(mode), m_owner(owner), m_images(images) {}

BOOL CFormulaTree::CreateTree(CWnd* parent, UINT id) {
    if (!Create(kTreeStyle, CRect(0, 0, 10, 10), parent, id)) return FALSE;
    if (m_images != NULL) SetImageList(m_images, TVSIL_NORMAL);
    return TRUE;
}

HTREEITEM CFormulaTree::FindFormulaItem(const void* formula) const {
    if (formula == nullptr || m_hWnd == NULL) return NULL;
    return FindBelow(GetRootItem(), formula);
}

HTREEITEM CFormulaTree::FindBelow(HTREEITEM item, const void* formula) const {
    for (; item != NULL; item = GetNextSiblingItem(item)) {
        auto* holder = reinterpret_cast<CValue*>(GetItemData(item));
        if (holder != nullptr && holder->GetExpression() == formula) return item;
        if (HTREEITEM found = FindBelow(GetChildItem(item), formula)) return found;
    }
    return NULL;
}

HTREEITEM CFormulaTree::FindGroup(const char* group) const {
    for (HTREEITEM item = GetRootItem(); item != NULL; item = GetNextSiblingItem(item))
        if (GetItemData(item) == 0 && GetItemText(item) == group) return item;
    return NULL;
}

HTREEITEM CFormulaTree::AddFormulaItem(const char* group, int type, CValue* holder) {
    if (m_hWnd == NULL) return NULL;
    (void)type;
    const char* name = group != nullptr && *group != '\0' ? group : "其它";
    HTREEITEM parent = FindGroup(name);
    if (parent == NULL) parent = InsertItem(name);
    if (holder == nullptr) return parent;
    CExpression* formula = holder->GetExpression();
    HTREEITEM item = InsertItem(formula != nullptr ? formula->GetName().GetString() : "", parent);
    SetItemData(item, reinterpret_cast<DWORD_PTR>(holder));
    return item;
}
