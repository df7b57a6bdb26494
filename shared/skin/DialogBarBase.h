// CDialogBarBase: the base of the program's dialog bars (the tool-bar dialogs, the top title
// bar, the HTML top bar). Such a bar paints no non-client area, docked or floating, and with
// auto-delete set it deletes itself once its window is gone.
#pragma once
#include "platform/bars/DialogBar.h"
#include "platform/classlib/DC.h"

class CDialogBarBase : public CDialogBar {
    DECLARE_DYNAMIC(CDialogBarBase)
public:
    CDialogBarBase() = default;
    ~CDialogBarBase() override = default;

protected:
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
