/*
 * Draws a main line and parallels to it. Handles 1 and 2 are the main line's ends, handle 3 marks
 * the parallel at distance, and handles 4 to 15 mark those at a ratio of it. GetHandle turns these
 * numbers into points, GetSegment runs a line through each point, and MoveHandle turns a dragged
 * point back into numbers.
 */
#include "chartlib/objects/DrawParallelLines.h"
#include <cmath>
#include "platform/classlib/Archive.h"

CDrawParallelLines::CDrawParallelLines(const RECT& rect, CZqMinuteFigure* figure) : CDrawLineBase(rect, figure)
{
    style |= kLineOpenEnds;
    // Zeroed first because a ratio of 0 means no line.
    SetDefaultRatios(ratios, {});
    LoadPenDefaults("prline");
    LoadPercentDefaults("prline", ratios, kLineRatioCount);
}

void CDrawParallelLines::SerializeExtension(CArchive& ar)
{
    // Reading must follow the writing order: ratios, then distance.
    SerializeRatios(ar, ratios, kLineRatioCount);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(distance);
    } else {
        LONG d = 0;
        ar >> d;
        distance = d;
    }
}

void CDrawParallelLines::GetHandle(POINT* out, int i) const
{
    if (out == nullptr)
        return;
    *out = POINT{-1, -1};
    if (i == 1 || i == 2) {
        *out = i == 1 ? PixelPoint1() : PixelPoint2();
        return;
    }
    double d = 0;
    if (i == 3)
        d = distance;
    else if (i >= 4 && i < 4 + kLineRatioCount && ratios[i - 4] > 0)
        d = std::trunc(distance * ratios[i - 4]);
    else
        return;
    // The point lies on the perpendicular through the first end: distance 40 with ratio 0.5 puts
    // it 20 away. Outside the plot it stays -1,-1, and GetSegment then leaves that line out.
    const POINT p1 = PixelPoint1();
    const POINT at = MainLine().Perpendicular(&p1).PointAtDistance(d, p1);
    const RECT plot = PlotRect();
    if (::PtInRect(&plot, at))
        *out = at;
}

void CDrawParallelLines::GetSegment(PixelSegment* out, int i)
{
    ClearSegment(out);
    if (i == 1 || i == 2) {
        AnchorSegment(out, anchors.a, anchors.b, style);
        return;
    }
    POINT handle{};
    GetHandle(&handle, i);
    if (i < 3 || (handle.x == -1 && handle.y == -1))
        return;
    POINT c[2];
    if (PixelLine(handle, MainLine().Slope()).ClipToRect(PlotRect(), c) >= 2)
        *out = PixelSegment(c[0], c[1]);
}

void CDrawParallelLines::DrawShape(CDC* pDC)
{
    StrokeSegments(pDC, 1, GetHandleCount());
}

int CDrawParallelLines::MoveHandle(int i, int x, int y, CZqView* pHost)
{
    const RECT plot = PlotRect();
    if (!::PtInRect(&plot, POINT{x, y}))
        return 0;
    if (i == 3) {
        // The ratio lines move along, being multiples of this distance.
        distance = static_cast<int32_t>(std::trunc(MainLine().DistanceTo(POINT{x, y})));
        Repaint(pHost);
        return 1;
    }
    if (i >= 4 && i < 4 + kLineRatioCount) {
        // Prevents a division by zero below. At distance 40, a drop 60 away stores 1.5.
        if (!(ratios[i - 4] > 0) || distance == 0)
            return 0;
        ratios[i - 4] = MainLine().DistanceTo(POINT{x, y}) / distance;
        Repaint(pHost);
        return 1;
    }
    return MoveCommon(i, x, y, pHost);
}
