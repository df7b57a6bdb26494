#include "chartlib/objects/DrawGannLines.h"

CDrawGannLines::CDrawGannLines(const RECT& rect, CZqMinuteFigure* figure) : CDrawLineBase(rect, figure)
{
    style |= kLineRightOpen;
    SetDefaultRatios(ratios, {0.125, 0.25, 0.333, 0.5});
    LoadPenDefaults("spline");
    LoadPercentDefaults("spline", ratios, kLineRatioCount);
}

CDrawGannLines::CDrawGannLines(const RECT& rect, CZqMinuteFigure* figure, NoDefaultsTag) : CDrawLineBase(rect, figure)
{
}

void CDrawGannLines::GetHandle(POINT* out, int i) const
{
    if (out != nullptr)
        *out = i == 1 ? PixelPoint1() : i == 2 ? PixelPoint2() : POINT{-1, -1};
}

int CDrawGannLines::MoveHandle(int i, int x, int y, CZqView* pHost)
{
    const RECT plot = PlotRect();
    if (!::PtInRect(&plot, POINT{x, y}))
        return 0;
    return MoveCommon(i, x, y, pHost);
}

void CDrawGannLines::FanToSecondBar(PixelSegment* out, int j, uint32_t flags)
{
    const ChartAnchor& a = anchors.a;
    const ChartAnchor& b = anchors.b;
    AnchorSegment(out, a, At(b.bar, a.value + ratios[j] * (b.value - a.value)), flags);
}

void CDrawGannLines::GetSegment(PixelSegment* out, int i)
{
    ClearSegment(out);
    const int m = PositiveRatioCount(ratios, kLineRatioCount);
    const ChartAnchor& a = anchors.a;
    const ChartAnchor& b = anchors.b;
    const double dx = b.bar - a.bar, dy = b.value - a.value;
    switch (i) {
    case 1: AnchorSegment(out, a, At(b.bar, a.value), 0); return;
    case 2: AnchorSegment(out, At(b.bar, a.value), b, 0); return;
    case 3: AnchorSegment(out, b, At(a.bar, b.value), 0); return;
    case 4: AnchorSegment(out, At(a.bar, b.value), a, 0); return;
    default: break;
    }
    const int k = i - 5;
    if (k < 0 || k > 4 * m)
        return;
    if (k == 4 * m) {
        AnchorSegment(out, a, b, 0);
        return;
    }
    const int j = k % m;
    const double r = ratios[j];
    switch (k / m) {
    case 0: AnchorSegment(out, At(a.bar, a.value + r * dy), At(b.bar, a.value + r * dy), 0); break;
    case 1: AnchorSegment(out, At(a.bar + r * dx, a.value), At(a.bar + r * dx, b.value), 0); break;
    case 2: FanToSecondBar(out, j, style); break;
    default: AnchorSegment(out, a, At(a.bar + r * dx, b.value), style); break;
    }
}

void CDrawGannLines::DrawShape(CDC* pDC)
{
    StrokeSegments(pDC, 1, GetHandleCount());
}

CDrawSpeedLines::CDrawSpeedLines(const RECT& rect, CZqMinuteFigure* figure)
    : CDrawGannLines(rect, figure, NoDefaultsTag{})
{
    style |= kLineRightOpen;
    SetDefaultRatios(ratios, {0.5, 0.75});
    LoadPenDefaults("QmrSpeedLine");
    LoadPercentDefaults("QmrSpeedLine", ratios, kLineRatioCount);
}

void CDrawSpeedLines::GetSegment(PixelSegment* out, int i)
{
    ClearSegment(out);
    const int m = PositiveRatioCount(ratios, kLineRatioCount);
    const int j = i - 5 - 2 * m;
    if (m > 0 && j >= 0 && j < m)
        FanToSecondBar(out, j, style);
    else if (i == 5 + 4 * m)
        AnchorSegment(out, anchors.a, anchors.b, style);
}

void CDrawSpeedLines::DrawShape(CDC* pDC)
{
    StrokeSegments(pDC, 0, GetHandleCount());
}
