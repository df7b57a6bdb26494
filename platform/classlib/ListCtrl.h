// CListCtrl: the common list-view control.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/Wnd.h"

class CImageList;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const { return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }
    // The new row's index, or -1.
    int InsertItem(int nItem, LPCSTR lpszItem);
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
    int InsertItem(const LVITEMA* pItem);
    BOOL GetItem(LVITEMA* pItem) const;
    BOOL SetItem(const LVITEMA* pItem);
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETEITEM, nItem, 0)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETEALLITEMS, 0, 0)); }
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    // The row's image index; -1 when the row does not exist.
    int GetItemImage(int nItem) const;
    // nImageList: LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE. The previous list's handle.
    // Without LVS_SHAREIMAGELISTS the control destroys the list when it is destroyed.
    HIMAGELIST SetImageList(CImageList* pImageList, int nImageList);
};
