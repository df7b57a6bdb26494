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
    // An owner-data list's row count (LVSICF_* flags); its owner answers the rows' texts.
    BOOL SetItemCountEx(int iCount, DWORD dwFlags = 0)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETITEMCOUNT, iCount, dwFlags));
    }
    // The new row's index, or -1.
    int InsertItem(int nItem, LPCSTR lpszItem);
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
    int InsertItem(const LVITEMA* pItem);
    BOOL GetItem(LVITEMA* pItem) const;
    BOOL SetItem(const LVITEMA* pItem);
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETEITEM, nItem, 0)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETEALLITEMS, 0, 0)); }
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    // The row's image index; -1 when the row does not exist.
    int GetItemImage(int nItem) const;
    // The row alone shows the image (a list's one marked row): every other row shows none.
    // A row out of range leaves every row without one.
    void MarkOnlyRow(int nItem, int nImage);
    // nImageList: LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE. The previous list's handle.
    // Without LVS_SHAREIMAGELISTS the control destroys the list when it is destroyed.
    HIMAGELIST SetImageList(CImageList* pImageList, int nImageList);
    HIMAGELIST GetImageList(int nImageList) const
    {
        return reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, LVM_GETIMAGELIST, nImageList, 0));
    }

    // The whole extended style is replaced.
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    {
        return static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
    }
    DWORD GetExtendedStyle() const
    {
        return static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    }
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
    BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_DELETECOLUMN, nCol, 0)); }
    // Sorts the rows by the callback over their item data.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare)));
    }
    int GetColumnWidth(int nCol) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, nCol, 0));
    }
    int GetSelectionMark() const { return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETSELECTIONMARK, 0, 0)); }
    int SetSelectionMark(int nIndex) { return static_cast<int>(::SendMessageA(m_hWnd, LVM_SETSELECTIONMARK, 0, nIndex)); }
    int GetNextItem(int nItem, int nFlags) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
    }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
    }
    int GetHotItem() const { return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETHOTITEM, 0, 0)); }
    UINT GetItemState(int nItem, UINT nMask) const
    {
        return static_cast<UINT>(::SendMessageA(m_hWnd, LVM_GETITEMSTATE, nItem, nMask));
    }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // nCode: LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    // The item at a client point, or -1; *pFlags gets the LVHT_* place.
    int HitTest(POINT pt, UINT* pFlags = nullptr) const;
    COLORREF GetBkColor() const { return static_cast<COLORREF>(::SendMessageA(m_hWnd, LVM_GETBKCOLOR, 0, 0)); }
    BOOL SetBkColor(COLORREF cr) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETBKCOLOR, 0, cr)); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(::SendMessageA(m_hWnd, LVM_GETTEXTCOLOR, 0, 0)); }
    BOOL SetTextColor(COLORREF cr) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETTEXTCOLOR, 0, cr)); }
    COLORREF GetTextBkColor() const
    {
        return static_cast<COLORREF>(::SendMessageA(m_hWnd, LVM_GETTEXTBKCOLOR, 0, 0));
    }
    BOOL SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(::SendMessageA(m_hWnd, LVM_SETTEXTBKCOLOR, 0, cr)); }
    HWND GetHeaderHandle() const { return reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0)); }
};
