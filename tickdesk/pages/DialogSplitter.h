// DialogSplitter: a bar between two neighbouring controls of a dialog that the user drags to
// give one control more room. It has no window: the dialog forwards its mouse messages, and
// at the end of a drag receives message 2025 (wParam 1 side by side, 0 stacked; lParam the
// delta in pixels), from whose handler it moves the controls' edges with MoveControlEdge.
#pragma once
#include <windows.h>
#include "platform/classlib/Point.h"
#include "platform/classlib/Rect.h"

class CWnd;

constexpr UINT kSplitterMovedMessage = 2025;
constexpr UINT kSplitterCursorId = 28551;

class DialogSplitter {
public:
    // Orientation bit 0: the controls sit side by side (the bar moves left and right).
    static constexpr int kSideBySide = 1;

    DialogSplitter();
    virtual void OnMouseMove(UINT nFlags, CPoint point, CWnd* pWnd);
    virtual void OnLButtonUp(UINT nFlags, CPoint point, CWnd* pWnd);
    virtual void OnLButtonDown(UINT nFlags, CPoint point, CWnd* pWnd);
    // The dialog names its two controls here.
    virtual void AttachControls() {}
    virtual ~DialogSplitter();

    void SetFirstControl(CWnd* pWnd) { m_hFirst = WindowOf(pWnd); }
    void SetSecondControl(CWnd* pWnd) { m_hSecond = WindowOf(pWnd); }
    void SetParent(CWnd* pWnd) { m_hParent = WindowOf(pWnd); }
    void SetOrientation(int nOrientation) { m_nOrientation = nOrientation; }
    int GetOrientation() const { return m_nOrientation; }
    bool IsDragging() const { return m_bDragging; }
    const CRect& GetTrackerRect() const { return m_rcTracker; }

    // Moves one edge of a control (0 left or top, 1 right or bottom, 2 the whole control).
    static void MoveControlEdge(CWnd* pControl, int nDelta, int nEdge, BOOL bHorizontal);

    // The bar between the controls in the parent's client coordinates; FALSE when there is none.
    virtual BOOL GetSplitterRect(CRect& rect);

protected:
    // Inverts the rectangle on the parent's client area; drawing twice restores it.
    virtual void DrawTracker(const CRect& rect);

    bool IsSideBySide() const { return (m_nOrientation & kSideBySide) != 0; }
    // The position along the moving axis, kept inside the parent less twice the bar's
    // thickness at either end.
    int ClampedPosition(CPoint point) const;
    static HWND WindowOf(CWnd* pWnd);
    void SetSplitterCursor() const;

    HWND m_hFirst = NULL;
    HWND m_hSecond = NULL;
    HWND m_hParent = NULL;
    int m_nOrientation = 2;
    bool m_bDragging = false;
    CPoint m_ptStart{-1, -1};
    CPoint m_ptLast{-1, -1};
    int m_nThickness = 0;
    int m_nLength = 0;
    CRect m_rcTracker;
    CRect m_rcOther;
    HCURSOR m_hCursor = NULL;
};
