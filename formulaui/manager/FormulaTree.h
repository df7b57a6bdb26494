// CFormulaTree: the formula picker of the manager and of every dialog that shows formulas.
// Here as far as the manager makes its trees: name, mode, owner and images; filling and
// editing come with the tree's own code.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/TreeCtrl.h"

class CFormulaTree : public CTreeCtrl {
public:
    // The tree's modes: a manager tree shows every formula of its type and edits them.
    enum Mode { ModeManager = 2 };

    CFormulaTree(const char* name, int mode, CWnd* owner, HIMAGELIST images);

    // A child of parent with the manager's styles and the given id; hidden until shown.
    BOOL CreateTree(CWnd* parent, UINT id);

    const CString& GetTreeName() const { return m_name; }
    int GetMode() const { return m_mode; }
    CWnd* GetOwnerWindow() const { return m_owner; }
    // Item of the formula (its data), null when the tree does not hold it.
    HTREEITEM FindFormulaItem(const void* formula) const;

private:
    HTREEITEM FindBelow(HTREEITEM first, const void* formula) const;

    CString m_name;
    int m_mode;
    CWnd* m_owner;
    HIMAGELIST m_images;
};
