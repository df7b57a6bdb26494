// CDateTimeCtrl: the common date-time picker control.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/Wnd.h"

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    CDateTimeCtrl() = default;

    // Registers the picker's window class: a dialog template that holds one needs it first.
    static void RegisterControlClass();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetFormat(LPCSTR pstrFormat)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(pstrFormat)));
    }
    // Either end may be null (no bound there).
    BOOL SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
    BOOL SetTime(const SYSTEMTIME& time)
    {
        return static_cast<BOOL>(::SendMessageA(m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)));
    }
    // GDT_VALID with the time, or GDT_NONE.
    DWORD GetTime(SYSTEMTIME& time) const
    {
        return static_cast<DWORD>(::SendMessageA(m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)));
    }
};
