// CCheckTreeCtrl: a tree with check boxes in which checking or clearing an item does the same
// to every item below it (the download window's tree of markets and securities).
#pragma once
#include "platform/classlib/TreeCtrl.h"

class CCheckTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CCheckTreeCtrl)
public:
    CCheckTreeCtrl() = default;
    ~CCheckTreeCtrl() override;

    BOOL GetCheck(HTREEITEM hItem) const;
    BOOL SetCheck(HTREEITEM hItem, BOOL bCheck);
    // Every descendant of the item, in order (a child, then its children), gets the state.
    // Walks the tree without recursion, so any depth is safe.
    void SetCheckRecursive(HTREEITEM hItem, BOOL bCheck);
    // The item and its descendants get the opposite of the item's state.
    void ToggleWithDescendants(HTREEITEM hItem);

    UINT GetLastHitFlags() const { return m_nHitFlags; }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nHitFlags = 0;  // of the last mouse-down
};
