// CRectTracker: a rectangle the user moves and resizes with the mouse by its eight handles or
// its inside, with the sizing cursor of each handle.
#pragma once
#include "platform/classlib/Rect.h"

class CDC;
class CWnd;

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1, dottedLine = 2, hatchedBorder = 4, resizeInside = 8, resizeOutside = 16, hatchInside = 32
    };
    enum TrackerHit {
        hitNothing = -1, hitTopLeft = 0, hitTopRight = 1, hitBottomRight = 2, hitBottomLeft = 3,
        hitTop = 4, hitRight = 5, hitBottom = 6, hitLeft = 7, hitMiddle = 8
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT lpSrcRect, UINT nStyle) : m_rect(*lpSrcRect), m_nStyle(nStyle) {}
    virtual ~CRectTracker() = default;

    virtual void Draw(CDC* pDC) const;
    // The rectangle with its outside handles and border.
    void GetTrueRect(LPRECT lpTrueRect) const;
    // Sets the cursor for the point under the mouse in pWnd; FALSE when it is on no handle.
    BOOL SetCursor(CWnd* pWnd, UINT nHitTest) const;
    int HitTest(CPoint point) const;
    int NormalizeHit(int nHandle) const;
    // Follows the mouse (captured) until the left button goes up: moves or resizes by the
    // handle under point. Escape restores the rectangle. TRUE when the rectangle changed.
    BOOL Track(CWnd* pWnd, CPoint point, BOOL bAllowInvert = FALSE, CWnd* pWndClipTo = nullptr);
    // Drags out a new rectangle from point.
    BOOL TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert = TRUE);

    virtual void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd);
    virtual void AdjustRect(int nHandle, LPRECT lpRect);
    virtual void OnChangedRect(const CRect& rectOld);
    virtual UINT GetHandleMask() const;
    // The rectangle of one handle (0 to 7), in the tracker's coordinates.
    void GetHandleRect(int nHandle, CRect* pHandleRect) const;
    static HCURSOR GetHandleCursor(int nHandle);
    // Calls f(number, rectangle) for each handle shown.
    template <class F>
    void ForEachHandle(F f) const
    {
        const UINT mask = GetHandleMask();
        for (int i = 0; i < 8; ++i) {
            if (!(mask & (1u << i)))
                continue;
            CRect handle;
            GetHandleRect(i, &handle);
            f(i, handle);
        }
    }

    CRect m_rect;
    UINT m_nStyle = 0;
    int m_nHandleSize = 8;
    CSize m_sizeMin{4, 4};

protected:
    BOOL TrackHandle(int nHandle, CWnd* pWnd, CPoint point, CWnd* pWndClipTo);
    int HandleSize() const { return m_nHandleSize; }
    BOOL m_bAllowInvert = FALSE;
    BOOL m_bErase = FALSE;
    BOOL m_bFinalErase = FALSE;
    CRect m_rectLast;
};
