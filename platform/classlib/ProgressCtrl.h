// CProgressCtrl: the common progress bar control.
#pragma once
#include "platform/classlib/Wnd.h"
#include <commctrl.h>

// Drives a progress bar by sending messages to m_hWnd, so Create comes before the other calls. The
// range, position and step live in the control, not here. SetRange packs its limits into 16 bits
// each, while SetRange32 passes whole ints. SetPos, OffsetPos, SetStep and StepIt return the value
// from before the change.
class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(short nLower, short nUpper) { ::SendMessageA(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { ::SendMessageA(m_hWnd, PBM_SETRANGE32, nLower, nUpper); }
    void GetRange(int& nLower, int& nUpper) const;
    int SetPos(int nPos) { return static_cast<int>(::SendMessageA(m_hWnd, PBM_SETPOS, nPos, 0)); }
    int GetPos() const { return static_cast<int>(::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0)); }
    int OffsetPos(int nPos) { return static_cast<int>(::SendMessageA(m_hWnd, PBM_DELTAPOS, nPos, 0)); }
    int SetStep(int nStep) { return static_cast<int>(::SendMessageA(m_hWnd, PBM_SETSTEP, nStep, 0)); }
    int StepIt() { return static_cast<int>(::SendMessageA(m_hWnd, PBM_STEPIT, 0, 0)); }
};
