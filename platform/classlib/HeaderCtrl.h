// CHeaderCtrl: the header control of a report list (or a standalone one).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/Wnd.h"

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    CHeaderCtrl() = default;

    int GetItemCount() const { return static_cast<int>(::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0)); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, HDM_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect)));
    }
};
