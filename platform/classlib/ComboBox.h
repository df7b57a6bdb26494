// CComboBox: the system combo box.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

// A thin layer over the CB_ messages: the control keeps the rows, and this class stores nothing of
// its own. Row indexes start at 0, and failures come back as the negative codes CB_ERR or
// CB_ERRSPACE.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return Send(CB_GETCOUNT, 0, 0); }
    // CB_ERR when no row is selected.
    int GetCurSel() const { return Send(CB_GETCURSEL, 0, 0); }
    // An index of -1 clears the selection. The parent gets no CBN_SELCHANGE for a selection made
    // this way.
    int SetCurSel(int nSelect) { return Send(CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0); }
    // With CBS_SORT the row goes to its sorted place, so use the returned index.
    int AddString(LPCSTR lpszString) { return Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)); }
    // Ignores CBS_SORT; an index of -1 appends the row.
    int InsertString(int nIndex, LPCSTR lpszString)
    {
        return Send(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString));
    }
    int DeleteString(UINT nIndex) { return Send(CB_DELETESTRING, nIndex, 0); }
    void ResetContent() { Send(CB_RESETCONTENT, 0, 0); }
    // The text of a row; empty for a row that does not exist.
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0); }
    // The row whose whole text matches (any case), searched after nIndexStart; CB_ERR when none.
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const
    {
        return Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind));
    }
    // Bypasses Send, whose int result would cut a 64-bit item value such as a pointer.
    DWORD_PTR GetItemData(int nIndex) const
    {
        return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
    }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return Send(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData));
    }

private:
    int Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, message, wParam, lParam));
    }
};
