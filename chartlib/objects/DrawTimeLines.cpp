/*
 * Places vertical lines at bar positions derived from the two anchors and a table of ratios, and
 * writes a number beside some of them. The drawing loop runs over segment numbers from 1, asking
 * GetSegment for each position and the derived class's Label for its text. The Fibonacci class
 * first forces the anchors one bar apart, so its ratios count bars directly.
 */
#include "chartlib/objects/DrawTimeLines.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

CDrawTimeLines::CDrawTimeLines(const RECT& rect, CZqMinuteFigure* figure) : CDrawLineBase(rect, figure)
{
    style |= kLineOpenEnds;
}

void CDrawTimeLines::GetHandle(POINT* out, int i) const
{
    if (out != nullptr)
        *out = i == 1 ? PixelPoint1() : i == 2 ? PixelPoint2() : POINT{-1, -1};
}

// Segments 1 and 2 stand on the anchors. From 3 on, ratios[i - 2] scales the anchor distance, so
// ratios[0], by default the second anchor itself, is not drawn twice. With anchors at bars 10 and
// 15, segment 3 uses ratio 2 and lands on bar 20.
void CDrawTimeLines::GetSegment(PixelSegment* out, int i)
{
    ClearSegment(out);
    const double x1 = anchors.a.bar, x2 = anchors.b.bar;
    double x = 0;
    if (i == 1)
        x = x1;
    else if (i == 2)
        x = x2;
    else if (i >= 3 && i - 2 < kLineRatioCount)
        x = x1 + (x2 - x1) * ratios[i - 2];
    else
        return;
    AnchorSegment(out, At(x, anchors.a.value), At(x, anchors.b.value), style);
}

void CDrawTimeLines::DrawShape(CDC* pDC)
{
    StrokeSegments(pDC, 1, GetHandleCount(), [&](int i, const PixelSegment& segment) {
        char text[32] = "";
        Label(i, text, sizeof(text));
        if (text[0] == '\0')
            return;
        const long bottom = std::max(segment.y1, segment.y2);
        DrawLabel(pDC, text, RECT{segment.x1, bottom - 20, segment.x1 + 60, bottom});
    });
}

CDrawCycleLines::CDrawCycleLines(const RECT& rect, CZqMinuteFigure* figure) : CDrawTimeLines(rect, figure)
{
    SetDefaultRatios(ratios, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    LoadPenDefaults("dengbi");
    LoadPercentDefaults("dengbi", ratios, kLineRatioCount);
}

void CDrawCycleLines::Label(int i, char* text, size_t size) const
{
    if (i != 2)
        return;
    // The label is the cycle length in whole bars, whichever anchor is further left. It is capped
    // before the cast because converting a double beyond the int range is undefined.
    const double length = std::fabs(std::trunc(anchors.b.bar - anchors.a.bar));
    std::snprintf(text, size, "%i", static_cast<int>(std::min(length, 2147483647.0)));
}

CDrawFibonacciLines::CDrawFibonacciLines(const RECT& rect, CZqMinuteFigure* figure) : CDrawTimeLines(rect, figure)
{
    SetDefaultRatios(ratios, {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233});
    LoadPenDefaults("FeiBoNaQi");
    LoadPercentDefaults("FeiBoNaQi", ratios, kLineRatioCount);
}

void CDrawFibonacciLines::Draw(CDC* pDC, const CRect& clip)
{
    // The unit is always one bar.
    if (anchors.b.bar != anchors.a.bar + 1 && HasUsableAnchors()) {
        // Pixels are derived from the anchors, so they must be refreshed before the base class
        // draws.
        anchors.b.bar = anchors.a.bar + 1;
        RefreshPixels();
    }
    CDrawTimeLines::Draw(pDC, clip);
}

void CDrawFibonacciLines::Label(int i, char* text, size_t size) const
{
    // With the default numbers this labels 2 to 89 and leaves 144 and 233 bare.
    if (i < 3 || i > 11)
        return;
    const double k = std::clamp(std::trunc(ratios[i - 2]), -2147483647.0, 2147483647.0);
    std::snprintf(text, size, "%i", static_cast<int>(k));
}

int CDrawFibonacciLines::MoveHandle(int i, int x, int y, CZqView* pHost)
{
    if (i != 1 && i != 2)
        return MoveCommon(i, x, y, pHost);
    RECT r = bounds;
    (void)x;  // the point keeps its bar
    if (i == 1)
        r.top = y;
    else
        r.bottom = y;
    return SetBounds(&r, pHost);
}
