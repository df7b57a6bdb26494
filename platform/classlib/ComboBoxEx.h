// CComboBoxEx: the system's extended combo box (ComboBoxEx32), a combo with an edit field of
// its own; the text is the edit field's.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

class CComboBoxEx : public CWnd {
    DECLARE_DYNAMIC(CComboBoxEx)
public:
    CComboBoxEx() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The edit field (of CBS_DROPDOWN boxes) and the inner combo box.
    HWND GetEditCtrl() const { return reinterpret_cast<HWND>(::SendMessageA(m_hWnd, CBEM_GETEDITCONTROL, 0, 0)); }
    HWND GetComboBoxCtrl() const { return reinterpret_cast<HWND>(::SendMessageA(m_hWnd, CBEM_GETCOMBOCONTROL, 0, 0)); }
    int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }
    // Appends (nIndex -1) or inserts a row of plain text; its index or -1.
    int InsertItem(int nIndex, LPCSTR lpszText);
    BOOL DeleteItem(int nIndex) { return ::SendMessageA(m_hWnd, CBEM_DELETEITEM, nIndex, 0) != CB_ERR; }
    void ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
    CString GetEditText() const;
    void SetEditText(LPCSTR lpszText);
};
