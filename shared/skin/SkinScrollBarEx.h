// CSkinScrollBarEx: the skinned scroll bar with a notify window, to which the scroll messages
// its parent reflects back are passed on with the bar's address in lParam, and thin wrappers
// of the system's scroll bar functions. A notify window names the bar only through
// FromNotifyParam, which compares the address with the bars registered for it.
#pragma once
#include "shared/skin/SkinScrollBar.h"

class CSkinScrollBarEx : public CSkinScrollBar {
public:
    CSkinScrollBarEx();
    ~CSkinScrollBarEx() override;

    void SetNotifyWindow(HWND hWnd) { m_hNotify = hWnd; }
    HWND GetNotifyWindow() const { return m_hNotify; }
    // The bar that lParam of a passed-on scroll message names, when it is a live bar whose
    // notify window is hWndNotify; null for any other value (never dereferenced).
    static CSkinScrollBarEx* FromNotifyParam(HWND hWndNotify, LPARAM lParam);

    virtual void OnLButtonDownHook(UINT nFlags, CPoint point);
    // The system's own scroll bar state of the control; the skinned drawing follows only
    // SBM_SETSCROLLINFO.
    virtual int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    virtual BOOL SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    virtual BOOL ShowScrollBar(BOOL bShow = TRUE);
    virtual BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    virtual BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    HWND m_hNotify;
};
