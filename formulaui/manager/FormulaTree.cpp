#include "formulaui/manager/FormulaTree.h"
#include <commctrl.h>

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
        if (reinterpret_cast<const void*>(GetItemData(item)) == formula) return item;
        if (HTREEITEM found = FindBelow(GetChildItem(item), formula)) return found;
    }
    return NULL;
}
