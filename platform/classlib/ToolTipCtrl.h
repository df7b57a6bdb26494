// CToolTipCtrl: the common tooltip control, with tools that are whole windows.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/Wnd.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;

    // A pop-up tooltip owned by pParentWnd.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // Adds pWnd's whole window as a tool with text.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText);
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd);
    int GetToolCount() const { return static_cast<int>(::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0)); }
    // The tool text of pWnd (at most 255 bytes); empty when it has none.
    CString GetToolText(CWnd* pWnd) const;
    void Activate(BOOL bActivate) { ::SendMessageA(m_hWnd, TTM_ACTIVATE, bActivate, 0); }
    void RelayEvent(LPMSG lpMsg) { ::SendMessageA(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }

private:
    static TTTOOLINFOA WholeWindowTool(CWnd* pWnd, LPCSTR lpszText);
};
