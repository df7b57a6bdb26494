// CToolBarCtrl: the common tool bar control.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/Wnd.h"

class CBitmap;

class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    CToolBarCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetBitmapSize(CSize size) { return Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)) != 0; }
    BOOL SetButtonSize(CSize size) { return Send(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)) != 0; }
    // The first new image's index, or -1.
    int AddBitmap(int nNumButtons, CBitmap* pBitmap);
    BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons)
    {
        return Send(TB_ADDBUTTONSA, nNumButtons, reinterpret_cast<LPARAM>(lpButtons)) != 0;
    }
    BOOL DeleteButton(int nIndex) { return Send(TB_DELETEBUTTON, nIndex, 0) != 0; }
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const
    {
        return Send(TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(lpButton)) != 0;
    }
    int GetButtonCount() const { return static_cast<int>(Send(TB_BUTTONCOUNT, 0, 0)); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return Send(TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect)) != 0;
    }
    void SetToolTips(HWND hTip) { Send(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(hTip), 0); }
    HWND GetToolTips() const { return reinterpret_cast<HWND>(Send(TB_GETTOOLTIPS, 0, 0)); }
    void Customize() { Send(TB_CUSTOMIZE, 0, 0); }
    // The control's button arrangement under HKEY hKeyRoot\lpszSubKey, value lpszValueName.
    void SaveState(HKEY hKeyRoot, LPCSTR lpszSubKey, LPCSTR lpszValueName);
    void RestoreState(HKEY hKeyRoot, LPCSTR lpszSubKey, LPCSTR lpszValueName);

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    void State(BOOL save, HKEY hKeyRoot, LPCSTR lpszSubKey, LPCSTR lpszValueName);
};
