/*
 * Turns the two anchors into a single segment and strokes it. Whether it stops at the anchors or
 * runs on depends on the style bits alone.
 */
#include "chartlib/objects/DrawTrendLine.h"

CDrawTrendLine::CDrawTrendLine(const RECT& rect, CZqMinuteFigure* figure) : CDrawLineBase(rect, figure)
{
    LoadPenDefaults("trendline");
}

// Loads no pen defaults: the derived class does that under its own name, after setting its style.
CDrawTrendLine::CDrawTrendLine(const RECT& rect, CZqMinuteFigure* figure, OpenEndsTag) : CDrawLineBase(rect, figure)
{
}

void CDrawTrendLine::GetHandle(POINT* out, int i) const
{
    if (out == nullptr)
        return;
    *out = i == 1 ? PixelPoint1() : i == 2 ? PixelPoint2() : POINT{0, 0};
}

void CDrawTrendLine::GetSegment(PixelSegment* out, int) { AnchorSegment(out, anchors.a, anchors.b, style); }

void CDrawTrendLine::DrawShape(CDC* pDC)
{
    PixelSegment segment;
    GetSegment(&segment, 1);
    StrokeSegment(pDC, segment);
}

CDrawStraightLine::CDrawStraightLine(const RECT& rect, CZqMinuteFigure* figure)
    : CDrawTrendLine(rect, figure, OpenEndsTag{})
{
    style |= kLineOpenEnds;
    LoadPenDefaults("LongLine");
}
