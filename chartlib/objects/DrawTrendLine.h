// CDrawTrendLine: a segment between the two anchors; CDrawStraightLine: the same line with
// both ends open, running across the plot.
#pragma once
#include "chartlib/objects/DrawLineBase.h"

class CDrawTrendLine : public CDrawLineBase {
public:
    CDrawTrendLine(const RECT& rect, CZqMinuteFigure* figure);

    int GetHandleCount() const override { return 2; }
    void GetHandle(POINT* out, int i) const override;
    HCURSOR GetHandleCursor(int i) const override { return StandardCursor(i, nullptr); }
    void AfterHitTest(int, CZqView* pHost) override { HandProperties(pHost, true); }
    void GetSegment(PixelSegment* out, int i) override;
    void DrawShape(CDC* pDC) override;
    LPCSTR TypeName() const override { return "trendline"; }

protected:
    struct OpenEndsTag {};
    CDrawTrendLine(const RECT& rect, CZqMinuteFigure* figure, OpenEndsTag);
};

class CDrawStraightLine : public CDrawTrendLine {
public:
    CDrawStraightLine(const RECT& rect, CZqMinuteFigure* figure);
    LPCSTR TypeName() const override { return "LongLine"; }
};
