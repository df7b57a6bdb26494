// CScrollView: a view whose drawing is larger than its window. SetScrollSizes names the
// mapping mode of the drawing (MM_TEXT or one of the fixed metric modes) and its total,
// page and line sizes in logical units; the view keeps the device scroll position, shows
// the scroll bars the window needs and moves the context's viewport origin in OnPrepareDC.
#pragma once
#include "platform/classlib/Point.h"
#include "platform/classlib/Size.h"
#include "platform/classlib/View.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();

    // Page and line sizes of sizeDefault: a tenth of the total for a page and of the page
    // for a line.
    static const SIZE sizeDefault;
    // FALSE (nothing changed) for a mode other than MM_TEXT and the fixed metric modes.
    BOOL SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    int GetMapMode() const { return m_nMapMode; }
    CSize GetTotalSize() const { return m_totalLog; }
    // Whether SetScrollSizes was called.
    BOOL HasScrollSizes() const { return m_nMapMode != 0; }
    // The scroll position in device pixels and in the drawing's logical units.
    CPoint GetDeviceScrollPosition() const { return m_ptDevScroll; }
    CPoint GetScrollPosition() const;
    // Scrolls to the logical point (kept inside the total size).
    void ScrollToPosition(POINT pt);

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // Scrolls by a device amount, clamped to the range; TRUE when the position changed.
    // With bDoScroll FALSE only says whether it would.
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    // A scroll-bar code: MAKEWORD(horizontal code, vertical code), 0xFF for no move.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);

protected:
    // Shows or hides the bars for the client size and keeps the position in range.
    void UpdateBars();
    // Logical size to device pixels in the view's mapping (both positive).
    CSize LogicalToDevice(SIZE size) const;
    // The device position after a bar code on one axis (bar SB_HORZ or SB_VERT).
    int PositionAfterCode(int bar, UINT nCode, UINT nPos) const;
    int MaxPosition(int bar) const;

    int m_nMapMode;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    CPoint m_ptDevScroll;
    bool m_bInUpdateBars;

    DECLARE_MESSAGE_MAP()
};
