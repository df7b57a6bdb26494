// The shape tools of the drawing-tool menu: the rectangle, the half ellipse through the
// second point, the concentric half circles of the base line and the up and down arrows.
// The text box has its own file.
#pragma once
#include "chartlib/objects/DrawLineBase.h"

constexpr int kArrowWidth = 12;
constexpr int kArrowHeight = 18;
constexpr int kUpArrowCommand = 30309;
constexpr int kDownArrowCommand = 30310;

class CDrawRectangle : public CDrawLineBase {
public:
    CDrawRectangle(const RECT& rect, CZqMinuteFigure* figure);

    HCURSOR GetHandleCursor(int i) const override;
    int MoveHandle(int i, int x, int y, CZqView* pHost) override;
    void GetSegment(PixelSegment* out, int i) override;
    void DrawShape(CDC* pDC) override;
    LPCSTR TypeName() const override { return "dwrect"; }
};

class CDrawArc : public CDrawLineBase {
public:
    CDrawArc(const RECT& rect, CZqMinuteFigure* figure);

    int GetHandleCount() const override { return 2; }
    void GetHandle(POINT* out, int i) const override;
    HCURSOR GetHandleCursor(int i) const override { return StandardCursor(i, nullptr); }
    int HitTestHandles(int x, int y, CZqView* pHost, int a, int b) override;
    void AfterHitTest(int, CZqView* pHost) override { HandProperties(pHost, true); }
    void GetSegment(PixelSegment* out, int) override { AnchorSegment(out, anchors.a, anchors.b, style); }
    void DrawShape(CDC* pDC) override;
    LPCSTR TypeName() const override { return "ArcLine1"; }

    // The ellipse test of a point against the segment P1-P2, in doubles: the terms of a
    // line across a wide plot do not fit 32 bits.
    static bool NearEllipse(const PixelSegment& s, int x, int y);
};

class CDrawHalfArcs : public CDrawLineBase {
public:
    CDrawHalfArcs(const RECT& rect, CZqMinuteFigure* figure);

    int GetHandleCount() const override { return PositiveRatioCount(ratios, kLineRatioCount) + 3; }
    void GetHandle(POINT* out, int i) const override;
    HCURSOR GetHandleCursor(int i) const override { return StandardCursor(i, nullptr); }
    int MoveHandle(int i, int x, int y, CZqView* pHost) override;
    int HitTestHandles(int x, int y, CZqView* pHost, int a, int b) override;
    void GetSegment(PixelSegment* out, int i) override;
    void DrawShape(CDC* pDC) override;
    LPCSTR TypeName() const override { return "ArcLine2"; }
    int ExtensionSize() const override { return 104; }
    double* Ratios() override { return ratios; }

    double ratios[kLineRatioCount] = {};
    double baseLength = 1.0;

protected:
    void SerializeExtension(CArchive& ar) override;
};

// Moves only: the text box and the arrows are dragged whole.
class CDrawBoxTool : public CDrawLineBase {
public:
    using CDrawLineBase::CDrawLineBase;

    HCURSOR GetHandleCursor(int) const override { return ::LoadCursorA(NULL, IDC_SIZEALL); }
    int MoveHandle(int i, int x, int y, CZqView* pHost) override;
    void GetSegment(PixelSegment* out, int i) override;
    int SetBounds(const RECT* rect, CZqView* pHost) override { return SetBoundsQuietly(rect, pHost, false); }
};

class CDrawArrow : public CDrawBoxTool {
public:
    CDrawArrow(const RECT& rect, CZqMinuteFigure* figure, int command);

    int HitTestHandles(int x, int y, CZqView* pHost, int a, int b) override;
    void Draw(CDC* pDC, const CRect& clip) override;
    void DrawShape(CDC*) override {}
    LPCSTR TypeName() const override { return typeId == kUpArrowCommand ? "UpArrow" : "DownArrow"; }
    // The 12 x 18 box of the arrow at its first anchor.
    RECT ArrowBox() const;
};
