/*
 * Turns a drag of two anchors into a fitted line. Moving a handle updates the anchors and then
 * calls Recompute, where Fit reads the bars of the K-line figure, solves for intercept and slope
 * and writes the fitted values back into the anchors. The result is copied to fitted, and drawing
 * and handles work from that copy, so a failed fit leaves the last good line visible. The band
 * adds two parallel lines to the same fit, and the channel changes only how those outer lines
 * extend.
 */
#include "chartlib/objects/DrawRegressionLine.h"
#include <algorithm>
#include <cmath>
#include "chartlib/objects/DrawTechKLine.h"
#include "platform/classlib/Archive.h"
#include "shared/market/BarRecord.h"

namespace {

// One function serves both directions, so the order of the four numbers is the same in writing and
// reading.
void SerializeAnchors(CArchive& ar, LineAnchorBlock& block)
{
    if (ar.IsStoring())
        ar << block.a.bar << block.a.value << block.b.bar << block.b.value;
    else
        ar >> block.a.bar >> block.a.value >> block.b.bar >> block.b.value;
}

// Bar indices from anchors that may hold anything a file gave.
int BarIndex(double x)
{
    // Converting a NaN or an infinity to int is undefined in C++, so such an anchor becomes -1,
    // which Fit handles as a negative index.
    if (!std::isfinite(x))
        return -1;
    return static_cast<int>(std::clamp(std::trunc(x), -2147483647.0, 2147483647.0));
}

}  // namespace

CDrawRegressionLine::CDrawRegressionLine(const RECT& rect, CZqMinuteFigure* figure) : CDrawLineBase(rect, figure)
{
    // Until the first successful fit the line is drawn straight between the given anchors.
    fitted = anchors;
    LoadPenDefaults("HGLine");
}

void CDrawRegressionLine::SerializeExtension(CArchive& ar) { SerializeAnchors(ar, fitted); }

// *count is written only on success, so callers test the returned pointer before using the count.
const BarRecord* CDrawRegressionLine::Bars(int* count) const
{
    const auto* kline = dynamic_cast<const CDrawTechKLine*>(Figure());
    if (kline == nullptr || kline->IsMinuteMode() || kline->bars == nullptr || kline->barCount <= 0)
        return nullptr;
    *count = kline->barCount;
    return kline->bars;
}

bool CDrawRegressionLine::Fit(int* first, int* last, double* a, double* b)
{
    int count = 0;
    const BarRecord* bars = Bars(&count);
    if (bars == nullptr || !HasUsableAnchors())
        return false;
    // A first anchor left of the data starts at bar 0, while a negative second anchor is refused
    // below because no bar lies before it.
    const int i1 = std::max(0, BarIndex(anchors.a.bar));
    const int i2 = BarIndex(anchors.b.bar);
    if (i2 < 0 || i2 <= i1) {
        anchors.b.bar = anchors.a.bar;  // drawn from right to left
        return false;
    }
    // Closes 10, 12, 11 give sy = 33, sx = 3, sxy = 34, sxx = 5 and n = 3. Then d = 15 - 9 = 6, b
    // = (102 - 99) / 6 = 0.5 and a = 11 - 0.5 = 10.5, so the anchors get the values 10.5 and 11.5.
    double sy = 0, sx = 0, sxy = 0, sxx = 0;
    for (int t = 0; i1 + t < count && t <= i2 - i1; ++t) {
        const double y = bars[i1 + t].close;
        sy += y;
        sx += t;
        sxy += t * y;
        sxx += static_cast<double>(t) * t;
    }
    const double n = static_cast<double>(i2) - i1 + 1;
    const double d = n * sxx - sx * sx;
    // d is 0 when at most one bar of the range exists, because then nothing but t = 0 was summed.
    if (d == 0)
        return false;
    *b = (n * sxy - sx * sy) / d;
    *a = sy / n - (sx / n) * *b;
    anchors.a.value = *a;
    anchors.b.value = *a + *b * (i2 - i1);
    *first = i1;
    *last = i2;
    return true;
}

void CDrawRegressionLine::Recompute()
{
    int i1 = 0, i2 = 0;
    double a = 0, b = 0;
    if (Fit(&i1, &i2, &a, &b))
        fitted = anchors;
}

int CDrawRegressionLine::MoveHandle(int i, int x, int y, CZqView* pHost)
{
    MoveCommon(i, x, y, pHost);
    Recompute();
    return 1;
}

void CDrawRegressionLine::GetHandle(POINT* out, int i) const
{
    if (out == nullptr)
        return;
    PixelSegment segment;
    // The handles sit on the fitted line and not on the raw anchors. The pixel points stand in
    // when the fitted segment comes out empty.
    const_cast<CDrawRegressionLine*>(this)->AnchorSegment(&segment, fitted.a, fitted.b, 0);
    if (segment.IsEmpty())
        *out = i == 1 ? PixelPoint1() : i == 2 ? PixelPoint2() : POINT{-1, -1};
    else
        *out = i == 1 ? segment.First() : i == 2 ? segment.Second() : POINT{-1, -1};
}

void CDrawRegressionLine::GetSegment(PixelSegment* out, int) { AnchorSegment(out, fitted.a, fitted.b, 0); }

void CDrawRegressionLine::DrawShape(CDC* pDC)
{
    PixelSegment segment;
    GetSegment(&segment, 1);
    StrokeSegment(pDC, segment);
}

CDrawRegressionBand::CDrawRegressionBand(const RECT& rect, CZqMinuteFigure* figure) : CDrawRegressionLine(rect, figure)
{
    LoadPenDefaults("HGDLine");
}

void CDrawRegressionBand::SerializeExtension(CArchive& ar)
{
    // The order is part of the record: fitted, the two deviations, upper, lower, which is 32 + 16
    // + 32 + 32 = 112 bytes as in ExtensionSize.
    SerializeAnchors(ar, fitted);
    if (ar.IsStoring())
        ar << upperDeviation << lowerDeviation;
    else
        ar >> upperDeviation >> lowerDeviation;
    SerializeAnchors(ar, upper);
    SerializeAnchors(ar, lower);
}

void CDrawRegressionBand::Recompute()
{
    int i1 = 0, i2 = 0;
    double a = 0, b = 0;
    if (!Fit(&i1, &i2, &a, &b))
        return;
    fitted = anchors;
    int count = 0;
    const BarRecord* bars = Bars(&count);
    // Both start at 0, so neither outer line can cross the fitted one, even when no high lies
    // above it or no low below it.
    double above = 0, below = 0;
    for (int t = 0; i1 + t < count && t <= i2 - i1; ++t) {
        const double line = a + b * t;
        above = std::max(above, bars[i1 + t].high - line);
        below = std::max(below, line - bars[i1 + t].low);
    }
    upperDeviation = above;
    lowerDeviation = below;
    upper = anchors;
    upper.a.value += above;
    upper.b.value += above;
    lower = anchors;
    lower.a.value -= below;
    lower.b.value -= below;
    // The anchors end as opposite corners, the upper line's start and the lower line's end.
    // Repeating Recompute does not add the deviations twice, since Fit first overwrites both
    // anchor values.
    anchors.a.value += above;
    anchors.b.value -= below;
}

void CDrawRegressionBand::GetSegment(PixelSegment* out, int i)
{
    ClearSegment(out);
    if (i == 1)
        AnchorSegment(out, fitted.a, fitted.b, 0);
    else if (i == 2)
        AnchorSegment(out, upper.a, upper.b, OuterFlags());
    else if (i == 3)
        AnchorSegment(out, lower.a, lower.b, OuterFlags());
}

void CDrawRegressionBand::DrawShape(CDC* pDC)
{
    for (int i = 1; i <= 3; ++i) {
        PixelSegment segment;
        GetSegment(&segment, i);
        // The fitted line comes first, so when it is empty the outer lines are not drawn either.
        if (segment.IsEmpty())
            break;
        StrokeSegment(pDC, segment);
    }
}

CDrawRegressionChannel::CDrawRegressionChannel(const RECT& rect, CZqMinuteFigure* figure)
    : CDrawRegressionBand(rect, figure)
{
    // OuterFlags returns style, so this bit reaches the upper and lower lines, while the fitted
    // line is still requested with flags 0.
    style |= kLineRightOpen;
    LoadPenDefaults("HGChannel");
}
