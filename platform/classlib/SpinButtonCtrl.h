// CSpinButtonCtrl: the system up-down control.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/Wnd.h"

// Range, position and buddy live in the control, so these calls need a created window.
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Returns the previous buddy, NULL when there was none.
    HWND SetBuddy(HWND buddy) { return reinterpret_cast<HWND>(::SendMessageA(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0)); }
    HWND GetBuddy() const { return reinterpret_cast<HWND>(::SendMessageA(m_hWnd, UDM_GETBUDDY, 0, 0)); }
    // The limits travel as full 32-bit values, not packed into 16-bit words.
    void SetRange32(int lower, int upper) { ::SendMessageA(m_hWnd, UDM_SETRANGE32, lower, upper); }
    void GetRange32(int& lower, int& upper) const
    {
        ::SendMessageA(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    }
    // Returns the position before the call, not the new one.
    int SetPos32(int pos) { return static_cast<int>(::SendMessageA(m_hWnd, UDM_SETPOS32, 0, pos)); }
    int GetPos32() const { return static_cast<int>(::SendMessageA(m_hWnd, UDM_GETPOS32, 0, 0)); }
};
