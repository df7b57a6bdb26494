/*
 * Sets check boxes itself on mouse-down and on Space, and carries each change to the whole
 * subtree. Both inputs meet in ToggleWithDescendants, which sets the item and then lets
 * SetCheckRecursive do everything below it. The mouse-down also records its hit flags, which
 * OnChildNotify needs to keep the control from toggling the same box a second time.
 */
#include "tickdesk/tools/CheckTreeCtrl.h"

IMPLEMENT_DYNAMIC(CCheckTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CCheckTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CCheckTreeCtrl::~CCheckTreeCtrl()
{
    // The window goes while this class's handlers still exist; in the base destructor they would
    // be gone.
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
}

// An item without a state image gives 0 - 1, which is not 1, so it counts as not checked.
BOOL CCheckTreeCtrl::GetCheck(HTREEITEM hItem) const
{
    // State image 1 is the empty box, 2 the checked one.
    return ((GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
}

BOOL CCheckTreeCtrl::SetCheck(HTREEITEM hItem, BOOL bCheck)
{
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(bCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
}

void CCheckTreeCtrl::SetCheckRecursive(HTREEITEM hItem, BOOL bCheck)
{
    if (hItem == NULL)
        return;
    // Pre-order walk below hItem: down to the first child, else along to the next sibling,
    // else up until an ancestor below hItem has one.
    HTREEITEM hNode = GetChildItem(hItem);
    // For an item P with children A (child A1) and B the order is A, A1, up to A, B, up to P, end.
    // P itself is not set here.
    while (hNode != NULL) {
        SetCheck(hNode, bCheck);
        if (HTREEITEM hChild = GetChildItem(hNode); hChild != NULL) {
            hNode = hChild;
            continue;
        }
        // The climb stops at hItem before its siblings are asked for, so nothing beside the
        // subtree is touched.
        while (hNode != NULL && hNode != hItem) {
            if (HTREEITEM hNext = GetNextSiblingItem(hNode); hNext != NULL) {
                hNode = hNext;
                break;
            }
            hNode = GetParentItem(hNode);
        }
        if (hNode == hItem)
            break;
    }
}

void CCheckTreeCtrl::ToggleWithDescendants(HTREEITEM hItem)
{
    if (hItem == NULL)
        return;
    // Read once, before any change: children with mixed states all take the one new state.
    const BOOL bCheck = !GetCheck(hItem);
    SetCheck(hItem, bCheck);
    SetCheckRecursive(hItem, bCheck);
}

void CCheckTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT flags = 0;
    HTREEITEM hItem = HitTest(point, &flags);
    // Stored before the base handler runs, because the click notice that reads the flags can
    // arrive while that handler is still busy.
    m_nHitFlags = flags;
    if (hItem != NULL && (flags & TVHT_ONITEMSTATEICON) != 0) {
        SelectItem(hItem);
        ToggleWithDescendants(hItem);
    }
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CCheckTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_SPACE) {
        // Space ends here, so the control's own check box handling does not undo the toggle. With
        // nothing selected the call does nothing.
        ToggleWithDescendants(GetSelectedItem());
        return;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CCheckTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    // The message is tested first because lParam is a notice header only for WM_NOTIFY.
    if (message != WM_NOTIFY || pHeader == nullptr || pHeader->hwndFrom != m_hWnd)
        return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
    if (pHeader->code == NM_CLICK) {
        // The box was already set at the mouse-down: the control must not toggle it again.
        if (pResult != nullptr)
            *pResult = (m_nHitFlags & TVHT_ONITEMSTATEICON) != 0 ? 1 : 0;
        return TRUE;
    }
    if (pHeader->code == TVN_KEYDOWN) {
        if (pResult != nullptr)
            *pResult = 0;
        // TRUE marks the notice as handled, so it does not go on to the parent window.
        return TRUE;
    }
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, pResult);
}
