// CFormulaTree: the formula picker of the manager and of every dialog that shows formulas.
// Here as far as the manager makes its trees: name, mode, owner and images; filling and
// editing come with the tree's own code.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/TreeCtrl.h"
#include "formulaui/manager/FormulaTreeNode.h"

class CValue;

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
    // Item whose holder holds the formula; null when the tree does not hold it.
    HTREEITEM FindFormulaItem(const void* formula) const;
    // Inserts the holder under the group of that name (made when missing); the group's item for
    // a null holder. Null without a window.
    HTREEITEM AddFormulaItem(const char* group, int type, CValue* holder);
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }

private:
    HTREEITEM FindBelow(HTREEITEM first, const void* formula) const;
    HTREEITEM FindGroup(const char* group) const;

    CString m_name;
    int m_mode;
    CWnd* m_owner;
    HIMAGELIST m_images;
    int m_type = 0;
};
