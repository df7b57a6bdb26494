// CListBox: the system list box. An owner-drawn list (LBS_OWNERDRAWFIXED or
// LBS_OWNERDRAWVARIABLE) measures and draws its rows in MeasureItem and DrawItem, which
// receive the WM_MEASUREITEM and WM_DRAWITEM that its parent gets for it; a sorted one
// orders its rows in CompareItem (WM_COMPAREITEM).
#pragma once
#include "platform/classlib/Wnd.h"

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return Send(LB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return Send(LB_GETCURSEL, 0, 0); }
    int SetCurSel(int nSelect) { return Send(LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0); }
    int AddString(LPCSTR lpszItem) { return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)); }
    int InsertString(int nIndex, LPCSTR lpszItem)
    {
        return Send(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem));
    }
    int DeleteString(UINT nIndex) { return Send(LB_DELETESTRING, nIndex, 0); }
    // The row's text; LB_ERR (and an empty text) for no such row.
    int GetText(int nIndex, CString& rString) const;
    void ResetContent() { Send(LB_RESETCONTENT, 0, 0); }
    DWORD_PTR GetItemData(int nIndex) const
    {
        return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
    }
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return Send(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData));
    }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    int GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return Send(LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
    }
    int GetTopIndex() const { return Send(LB_GETTOPINDEX, 0, 0); }
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return Send(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELPARAM(cyItemHeight, 0));
    }
    int GetItemHeight(int nIndex) const { return Send(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0); }
    // The row at a client point; bOutside is TRUE when the point lies below the last row.
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;

    // Owner drawing; the base measures and draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // The order of two rows of a sorted owner-drawn list (-1, 0, 1); the base says equal.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    int Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, message, wParam, lParam));
    }
};
