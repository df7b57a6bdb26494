// CVelTabCtrl: a tab control on a button-face background whose scroll arrows repaint the
// whole control when used.
#pragma once
#include "platform/classlib/TabCtrl.h"

class CDC;

class CVelTabCtrl : public CTabCtrl {
    DECLARE_DYNCREATE(CVelTabCtrl)
public:
    CVelTabCtrl() = default;

    virtual afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    virtual afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    virtual afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual afx_msg void OnPaint();
    virtual afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    virtual afx_msg void OnSize(UINT nType, int cx, int cy);
    // The horizontal offset of the scroll arrows; (0, 0) here.
    virtual void GetArrowOffset(SIZE* pOffset);
    virtual BOOL GetItemRect(int nItem, RECT* pRect);
    virtual int HitTest(TCHITTESTINFO* pInfo);
    virtual BOOL HighlightItem(int nItem, BOOL bHighlight);

protected:
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    DECLARE_MESSAGE_MAP()
};
