// CTabCtrl: the common tab control.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/Wnd.h"

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
    // The new tab's index, or -1.
    LONG InsertItem(int nItem, LPCSTR lpszItem, int nImage = -1);
    LONG InsertItem(int nItem, TCITEMA* pTabCtrlItem);
    BOOL GetItem(int nItem, TCITEMA* pTabCtrlItem) const;
    BOOL SetItem(int nItem, TCITEMA* pTabCtrlItem);
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_DELETEITEM, nItem, 0)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_DELETEALLITEMS, 0, 0)); }
    int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0)); }
    int SetCurSel(int nItem) { return static_cast<int>(::SendMessageA(m_hWnd, TCM_SETCURSEL, nItem, 0)); }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(lpRect)));
    }
    int HitTest(TCHITTESTINFO* pHitTestInfo) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
    }
    BOOL HighlightItem(int nItem, BOOL bHighlight = TRUE)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, TCM_HIGHLIGHTITEM, nItem, MAKELONG(bHighlight, 0)));
    }
    // bLarger TRUE: the window rectangle for a display rectangle; FALSE: the reverse.
    void AdjustRect(BOOL bLarger, LPRECT lpRect)
    {
        ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, bLarger, reinterpret_cast<LPARAM>(lpRect));
    }
    HIMAGELIST GetImageList() const
    {
        return reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TCM_GETIMAGELIST, 0, 0));
    }
    HIMAGELIST SetImageList(HIMAGELIST hImageList)
    {
        return reinterpret_cast<HIMAGELIST>(
            ::SendMessageA(m_hWnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hImageList)));
    }
    int GetRowCount() const { return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETROWCOUNT, 0, 0)); }
};
