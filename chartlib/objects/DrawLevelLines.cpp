#include "chartlib/objects/DrawLevelLines.h"
#include <algorithm>
#include <cstdio>

CDrawLevelLines::CDrawLevelLines(const RECT& rect, CZqMinuteFigure* figure, int firstLevelHandle, bool percentLabels)
    : CDrawLineBase(rect, figure), m_firstLevelHandle(firstLevelHandle), m_percentLabels(percentLabels)
{
    style |= kLineOpenEnds;
}

void CDrawLevelLines::LoadDefaults(LPCSTR typeName)
{
    LoadPenDefaults(typeName);
    LoadPercentDefaults(typeName, ratios, kLineRatioCount);
}

void CDrawLevelLines::WidenAnchors()
{
    if (anchors.a.bar == anchors.b.bar)
        anchors.b.bar = anchors.a.bar + 1;
}

void CDrawLevelLines::Draw(CDC* pDC, const CRect& clip)
{
    WidenAnchors();
    CDrawLineBase::Draw(pDC, clip);
}

int CDrawLevelLines::GetHandleCount() const
{
    return PositiveRatioCount(ratios, kLineRatioCount) + m_firstLevelHandle - 1;
}

void CDrawLevelLines::GetHandle(POINT* out, int i) const
{
    if (out == nullptr)
        return;
    *out = POINT{-1, -1};
    if (i == 1 || i == 2) {
        *out = i == 1 ? PixelPoint1() : PixelPoint2();
        return;
    }
    const int j = i - m_firstLevelHandle;
    CZqMinuteFigure* figure = Figure();
    if (j < 0 || j >= kLineRatioCount || !(ratios[j] > 0) || figure == nullptr || !HasUsableAnchors())
        return;
    const PixelSegment main(PixelPoint1(), PixelPoint2());
    const PixelSegment level(figure->AnchorToPoint(anchors.a.bar, LevelValue(j)),
                             figure->AnchorToPoint(anchors.b.bar, LevelValue(j)));
    POINT crossing{};
    if (!main.line.Intersect(level.line, &crossing) || !main.HitTest(crossing))
        return;
    *out = crossing;
}

HCURSOR CDrawLevelLines::GetHandleCursor(int i) const
{
    if (i == 1 || i == 2 || i < 0)
        return StandardCursor(i, nullptr);
    if (i == 3)
        return ::LoadCursorA(NULL, IDC_ARROW);
    if (m_firstLevelHandle == 3)
        return ::LoadCursorA(NULL, IDC_SIZEALL);
    const int j = i - m_firstLevelHandle;
    return j >= 0 && j < kLineRatioCount && ratios[j] > 0 ? ::LoadCursorA(NULL, IDC_SIZENS) : NULL;
}

int CDrawLevelLines::MoveHandle(int i, int x, int y, CZqView* pHost)
{
    if (i == 1 || i == 2 || i < 0)
        return MoveCommon(i, x, y, pHost);
    if (m_firstLevelHandle == 3)  // the golden section has no level drag: the whole tool moves
        return MoveCommon(-1, x, y, pHost);
    const int j = i - m_firstLevelHandle;
    if (j < 0 || j >= kLineRatioCount || !(ratios[j] > 0))
        return 0;
    const long y1 = bounds.top, y2 = bounds.bottom;
    if (y1 == y2 || y <= std::min(y1, y2) || y >= std::max(y1, y2))
        return 0;
    ratios[j] = static_cast<double>(y1 - y) / static_cast<double>(y1 - y2);
    Repaint(pHost);
    const RECT same = bounds;
    return SetBounds(&same, pHost);
}

void CDrawLevelLines::GetSegment(PixelSegment* out, int i)
{
    ClearSegment(out);
    WidenAnchors();
    const double x1 = anchors.a.bar, x2 = anchors.b.bar;
    if (i == 1)
        AnchorSegment(out, At(x1, anchors.a.value), At(x2, anchors.a.value), style);
    else if (i == 2)
        AnchorSegment(out, At(x1, anchors.b.value), At(x2, anchors.b.value), style);
    else if (i >= 3 && i - 3 < kLineRatioCount && ratios[i - 3] > 0)
        AnchorSegment(out, At(x1, LevelValue(i - 3)), At(x2, LevelValue(i - 3)), style);
}

void CDrawLevelLines::DrawShape(CDC* pDC)
{
    StrokeSegments(pDC, 1, GetHandleCount(), [&](int i, const PixelSegment& segment) {
        if (i <= 2)
            return;
        char text[64];
        LabelOf(i, text, sizeof(text));
        const long x = std::min(segment.x1, segment.x2);
        DrawLabel(pDC, text, RECT{x, segment.y1 - 20, x + 60, segment.y1});
    });
}

CDrawGoldenLines::CDrawGoldenLines(const RECT& rect, CZqMinuteFigure* figure)
    : CDrawLevelLines(rect, figure, 3, false)
{
    SetDefaultRatios(ratios, {0.236, 0.382, 0.5, 0.618, 1.618, 2.618});
    LoadDefaults("GoldenLine");
}

CDrawBandLines::CDrawBandLines(const RECT& rect, CZqMinuteFigure* figure) : CDrawLevelLines(rect, figure, 4, true)
{
    SetDefaultRatios(ratios, {0.25, 0.33, 0.5});
    LoadDefaults("bdline");
}

CDrawPercentLines::CDrawPercentLines(const RECT& rect, CZqMinuteFigure* figure)
    : CDrawLevelLines(rect, figure, 4, true)
{
    SetDefaultRatios(ratios, {0.125, 0.25, 0.33, 0.375, 0.5, 0.625, 0.667, 0.75, 0.875});
    LoadDefaults("PercentLine");
}

void CDrawLevelLines::LabelOf(int i, char* text, size_t size) const
{
    if (size == 0)
        return;
    text[0] = '\0';
    if (i < 3 || i - 3 >= kLineRatioCount)
        return;
    const double k = ratios[i - 3];
    if (m_percentLabels)
        std::snprintf(text, size, "%.2f%%", 100 * k);
    else
        std::snprintf(text, size, "%.3f", k);
}
