/*
 * Draws one line of integer values on a minute chart, with the value at the cursor in the title
 * strip. SetIndicatorSeries takes the values, widens the scale and asks the host to repaint; Draw
 * then paints grid, line and title from that state. SetCursor can redraw the title alone. The
 * values pointer is borrowed, so the series' storage must outlive its use in drawing.
 */
#include "chartlib/objects/IndexBandFigure.h"
#include <algorithm>
#include <cmath>
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/ZqView.h"

namespace {

constexpr int kTitleRoom = 15;
constexpr int16_t kBackgroundItem = 4;

}  // namespace

IndexBandFigure::IndexBandFigure(const RECT& rect, CZqView* pHost, const IndexBandLook& look)
    : CDrawTechKLine(rect, pHost, -1, 2), m_look(look)
{
    scaleMax = scaleMin = 0;
    cursorIndex = lastCursorDrawn = -1;
    if (painter != nullptr) {
        // The title room is added before Layout, because the base painter's MeasurePlot takes the
        // margins off the figure: with no other top margin, a figure starting at 100 gets a plot
        // from 115.
        painter->m_margins.top += kTitleRoom;
        painter->SetAxisTextItem(look.axisItem);
        painter->SetFlags(painter->GetFlags() | 0x6000);
    }
    Layout();
    SetName(look.displayName);
}

void IndexBandFigure::RenewScale()
{
    RenewWholeScale(*this);
}

void IndexBandFigure::SetIndicatorSeries(const MinuteSeries& series, CZqView* pHost)
{
    pointCount = series.Count();
    if (pointCount == 0) {
        scaleMax = scaleMin = 0;
        values = nullptr;
        cursorIndex = -1;
        valueStep = 0;
        return;
    }
    values = static_cast<int32_t*>(series.Entry(0));
    const double oldMax = scaleMax, oldMin = scaleMin;
    // The scan starts from the range already held, so a new extreme widens it but a lower peak
    // does not shrink it: 0 to 50 with the values 10, 70 and -5 becomes -5 to 70.
    for (int i = series.First(); values != nullptr && i < pointCount; ++i) {
        if (values[i] == kMinuteInvalid)
            continue;
        scaleMax = std::max<double>(scaleMax, values[i]);
        scaleMin = std::min<double>(scaleMin, values[i]);
    }
    repaintRect.SetRectEmpty();
    if (scaleMax == oldMax && scaleMin == oldMin) {
        // With the scale unchanged only the slots that have both a bar and a point need
        // repainting: 100 visible slots from 50 on, 240 bars and 120 points give min(100, 190, 70)
        // = 70. A negative count leaves the rectangle empty.
        const int n = static_cast<int>(std::min<int64_t>(
            {visibleCount, int64_t{barCount} - firstVisible, int64_t{pointCount} - firstVisible}));
        if (n >= 0)
            repaintRect = IndexRangeRect(0, n);
    } else {
        RenewScale();
        repaintRect = bounds;
    }
    cursorIndex = pointCount - 1;
    if (pHost != nullptr)
        pHost->InvalidateObject(this);
}

void IndexBandFigure::Layout()
{
    CDrawTechKLine::Layout();
    if (rowCount >= 1)
        RenewScale();
}

void IndexBandFigure::Draw(CDC* pDC, const CRect& clip)
{
    if (rowCount < 1 || barCount < 1 || painter == nullptr)
        return;
    painter->BeginPaint(pDC);
    painter->SetScale(scaleMin, scaleMax, valueStep, 0, priceDivisor, priceDecimals, 0);
    painter->DrawGridFrame(pDC);
    const int n = MinuteDrawCount(visibleCount, barCount, pointCount, firstVisible);
    if (values != nullptr && (m_look.drawsFlatLine || scaleMax != scaleMin)) {
        // A flat band draws its line through the middle of the plot.
        const double low = scaleMax != scaleMin ? scaleMin : scaleMin - 1;
        const double high = scaleMax != scaleMin ? scaleMax : scaleMax + 1;
        MinutePlot(pDC, plotRect, low, high, barSlots).ValueLine(values, firstVisible, n, ItemColour(m_look.lineItem));
    }
    painter->EndPaint(pDC);
    DrawTitleValues(pDC);
    CZqMinuteFigure::Draw(pDC, clip);
}

void IndexBandFigure::DrawTitleValues(CDC* pDC)
{
    if (cursorIndex < 0 || values == nullptr || pDC == nullptr || cursorIndex >= std::min(pointCount, barCount))
        return;
    const RECT strip = MinuteTitleStrip(*this);
    // The strip is cleared only when the cursor has moved since the last drawing, so that the old
    // value does not show through the new one.
    if (cursorIndex != lastCursorDrawn)
        FillMinuteRect(pDC, strip, ItemColour(kBackgroundItem, 0));
    // A divisor of 0 counts as 1; a stored 12345 with divisor 100 is shown as 123.45.
    const int divisor = priceDivisor != 0 ? priceDivisor : 1;
    const CString value = CString(m_look.valueLabel) +
                          MinuteValueText(static_cast<double>(values[cursorIndex]) / divisor, priceDecimals);
    DrawMinuteTitleItems(pDC, strip, strip.left,
                         {{m_look.titleText, ItemColour(m_look.axisItem)}, {value, ItemColour(m_look.lineItem)}});
    lastCursorDrawn = cursorIndex;
}

void IndexBandFigure::SetCursor(int index, CZqView* pHost, CDC* pDC)
{
    // The base gets no device context here; the title is drawn below, once cursorIndex holds the
    // new position.
    CDrawTechKLine::SetCursor(index, pHost, nullptr);
    cursorIndex = index;
    if (pDC != nullptr)
        DrawTitleValues(pDC);
}
