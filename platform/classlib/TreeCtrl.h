// CTreeCtrl: the common tree-view control.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <type_traits>
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

class CImageList;

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    HTREEITEM InsertItem(const TVINSERTSTRUCTA* pInsert) { return Send<HTREEITEM>(TVM_INSERTITEMA, 0, pInsert); }
    HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem) { return Send<BOOL>(TVM_DELETEITEM, 0, hItem); }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    UINT GetCount() const { return Send<UINT>(TVM_GETCOUNT, 0, 0); }

    BOOL GetItem(TVITEMA* pItem) const { return Send<BOOL>(TVM_GETITEMA, 0, pItem); }
    BOOL SetItem(const TVITEMA* pItem) { return Send<BOOL>(TVM_SETITEMA, 0, pItem); }
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const
    {
        return Send<UINT>(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask);
    }
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;

    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const
    {
        return Send<HTREEITEM>(TVM_GETNEXTITEM, nCode, hItem);
    }
    HTREEITEM GetRootItem() const { return GetNextItem(NULL, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(NULL, TVGN_CARET); }
    BOOL SelectItem(HTREEITEM hItem) { return Send<BOOL>(TVM_SELECTITEM, TVGN_CARET, hItem); }
    BOOL Expand(HTREEITEM hItem, UINT nCode) { return Send<BOOL>(TVM_EXPAND, nCode, hItem); }
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    // The item under the client point; flags receive the TVHT_ code when given.
    HTREEITEM HitTest(CPoint point, UINT* pFlags = NULL) const;
    BOOL SortChildrenCB(const TVSORTCB* pSort) { return Send<BOOL>(TVM_SORTCHILDRENCB, 0, pSort); }

    // nImageList: TVSIL_NORMAL or TVSIL_STATE. The previous list's handle.
    HIMAGELIST SetImageList(HIMAGELIST hImageList, int nImageList)
    {
        return Send<HIMAGELIST>(TVM_SETIMAGELIST, nImageList, hImageList);
    }
    HIMAGELIST GetImageList(int nImageList) const { return Send<HIMAGELIST>(TVM_GETIMAGELIST, nImageList, 0); }

private:
    template <typename R, typename P>
    R Send(UINT message, WPARAM wParam, P lParam) const
    {
        LPARAM value;
        if constexpr (std::is_pointer_v<P>)
            value = reinterpret_cast<LPARAM>(lParam);
        else
            value = static_cast<LPARAM>(lParam);
        const LRESULT result = ::SendMessageA(m_hWnd, message, wParam, value);
        if constexpr (std::is_pointer_v<R>)
            return reinterpret_cast<R>(result);
        else
            return static_cast<R>(result);
    }
};
