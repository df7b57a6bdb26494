// CZqBase: a chart object of a page (a figure, a list, a title, a drawn line). The page's
// view owns its objects and calls these operations to draw them, to find them under the
// mouse, to let them take drags and keys and to hand them server answers. Positions are in
// the view's logical units.
#pragma once
#include <windows.h>
#include "platform/classlib/Object.h"
#include "platform/classlib/Point.h"
#include "platform/classlib/Rect.h"

class CDC;
class CZqView;

// Capability flags of GetCapabilities.
constexpr DWORD kZqTakesDragTo = 1;
constexpr DWORD kZqTakesSetBounds = 2;
// State bit of a figure in which the mouse pans the chart.
constexpr DWORD kZqFigurePanMode = 0x8000;

// An object that draws itself some other way than through Draw (a layered picture).
class CZqOverlay {
public:
    virtual ~CZqOverlay() = default;
    virtual BOOL DrawsItself() const = 0;
    virtual void DrawOverlay(CDC* pDC, const CRect& rcDraw) = 0;
};

class CZqBase : public CObject {
    DECLARE_DYNAMIC(CZqBase)
public:
    CZqBase() = default;
    explicit CZqBase(const CRect& rect) : m_rect(rect) {}
    ~CZqBase() override = default;

    virtual BOOL IsVisible() const { return m_bVisible; }
    CRect GetRect() const { return m_rect; }
    // Whether the object lies under the (logical) rectangle.
    virtual BOOL HitTest(const CRect& rc) const;
    // A press (or, not pressed, a move) at the point: a non-zero hit code when the object
    // takes the drag itself.
    virtual int MouseDownHitTest(CPoint point, CZqView* pHost, BOOL bPressed, UINT nFlags);
    // A drag with the hit code reached the point.
    virtual void DragTo(int nHitCode, CPoint point, CZqView* pHost, UINT nFlags);
    virtual void SetBounds(const CRect& rect, CZqView* pHost);
    virtual DWORD GetCapabilities() const { return 0; }
    virtual void Draw(CDC* pDC, const CRect& rcDraw) {}
    virtual void DrawSelection(CDC* pDC) {}
    // Non-zero when the object took the key.
    virtual int HandleKey(UINT nChar, UINT nRepCnt, UINT nFlags, CZqView* pHost) { return 0; }
    virtual int OnDoubleClick(int nHitCode, CZqView* pHost) { return 0; }
    // Sets the cursor of the hit code; TRUE when one was set.
    virtual BOOL SetHitCursor(int nHitCode) { return FALSE; }
    virtual CZqOverlay* GetOverlay() { return nullptr; }
    // The figure state bits under the mask (kZqFigurePanMode).
    virtual DWORD TestState(DWORD dwMask) const { return 0; }
    // Called before drawing when the object is the host's current special figure.
    virtual void PrepareDraw(CZqView* pHost) {}
    // A server answer ("VEL Comm Data" notification record) for the object to look at.
    virtual int OnUpdate(void* pNewData, CZqView* pView) { return 0; }

    BOOL m_bVisible = TRUE;

protected:
    CRect m_rect;
};
