/*
 * Draws an index's minute prices on a scale that is symmetric about the reference value, with an
 * optional second line and optional strength sticks. TakeSeries stores the array pointers and
 * derives halfRange, then halfRangeExact and valueStep, from which Paint computes the top and
 * bottom of the plot. Draw and DrawReplay differ in the range of minutes they choose and share
 * Paint. Exceptions from taking a series or from layout are logged and go no further.
 */
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include <algorithm>
#include <cmath>
#include <exception>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/ZqView.h"
#include "shared/market/RunLog.h"

namespace {

constexpr int16_t kIndexLineItem = 30;
constexpr int16_t kSecondLineItem = 32;
constexpr int16_t kStrengthUpItem = 9;
constexpr int16_t kStrengthDownItem = 10;
constexpr int kStrengthFullScale = 200;

void LogFailure(int line, const char* where)
{
    WriteErrorLog("DrawBaseLib", "DrawTMajorIndexTrend", line, where);
}

}  // namespace

double RoundHalfRangeToPercent(int32_t halfRange, int32_t reference)
{
    if (reference <= 0)
        return halfRange;
    // The half range is raised to the next whole percent of the reference unless it already is
    // one. With reference 10000, 123 gives 123 basis points, so n = 1 + 1 = 2 and the result is
    // 200, while 200 stays 200.
    const int64_t basisPoints = int64_t{halfRange} * 10000 / reference;
    if (basisPoints % 100 == 0)
        return halfRange;
    const int64_t n = 1 + int64_t{halfRange} * 100 / reference;
    return static_cast<double>(reference) * n * 0.01;
}

CDrawTMajorIndexTrend::CDrawTMajorIndexTrend(const RECT& rect, CZqView* pHost, uint32_t paintFlags)
    : CDrawTechKLine(rect, pHost, -1, 2)
{
    gridType = 2;
    // The bits are added to the painter's present flags, so those set earlier survive.
    if (painter != nullptr)
        painter->SetFlags(painter->GetFlags() | paintFlags | 0x4700);
    RecalAxisScalePos();
    SetName("[大盘-分时走势]");
}

void CDrawTMajorIndexTrend::SetMinuteSeries(const MinuteSeries& series, CZqView* pView)
{
    try {
        TakeSeries(series, pView);
    } catch (const std::exception&) {
        // The caller gets no sign of the failure, and members assigned before the exception keep
        // their new values.
        LogFailure(__LINE__, "void CDrawTMajorIndexTrend::SetMinuteSeries(const MinuteSeries& series, CZqView* pView)");
    }
}

void CDrawTMajorIndexTrend::TakeSeries(const MinuteSeries& series, CZqView* pView)
{
    pointCount = series.Count();
    if (pointCount == 0) {
        halfRange = 0;
        valueStep = 0;
        prices = nullptr;
        secondLine = strengthBars = nullptr;
        return;
    }
    // Only pointers are kept, so the arrays must stay alive for as long as this figure draws from
    // them.
    prices = static_cast<MinutePricePoint*>(series.Entry(0));
    secondLine = static_cast<int32_t*>(series.Entry(1));
    strengthBars = static_cast<int32_t*>(series.Entry(2));
    const int32_t oldRange = halfRange;
    const int32_t oldReference = reference;
    reference = series.reference;
    const int first = series.First();

    int64_t range = PriceDeviation(prices, first, pointCount, reference, halfRange);
    if (secondLine != nullptr)
        range = WidenByValues(secondLine, first, pointCount, reference, range);
    halfRange = static_cast<int32_t>(std::clamp<int64_t>(range, 0, INT32_MAX));
    repaintRect.SetRectEmpty();
    // With the same scale the axis labels still hold, so the plot area alone is marked for
    // repainting.
    if (halfRange == oldRange && reference == oldReference) {
        repaintRect = painter != nullptr ? painter->GetPlotRect() : plotRect;
        if (pView != nullptr)
            pView->InvalidateObject(this);
        return;
    }
    // The fraction is kept for the grid step. Reference 12345 and halfRange 200 give n = 2 and
    // 246.9, halfRange becomes 246, and 8 rows get a step of 493.8 / 8 = 61.725.
    halfRangeExact = RoundHalfRangeToPercent(halfRange, reference);
    halfRange = static_cast<int32_t>(std::clamp(std::trunc(halfRangeExact), 0.0, 2147483647.0));
    if (rowCount > 0)
        valueStep = halfRangeExact * 2 / rowCount;
    repaintRect = bounds;
    repaintRect.top = 0;
    if (pView != nullptr)
        pView->InvalidateObject(this);
}

void CDrawTMajorIndexTrend::RecalAxisScalePos()
{
    try {
        CDrawTechKLine::Layout();
        if (barCount == 0)
            return;
        // Done after Layout so that the step is divided by the row count that holds once the
        // layout is finished.
        if (rowCount > 0)
            valueStep = halfRangeExact * 2 / rowCount;
    } catch (const std::exception&) {
        LogFailure(__LINE__, "void CDrawTMajorIndexTrend::RecalAxisScalePos()");
    }
}

void CDrawTMajorIndexTrend::Paint(CDC* pDC, int first, int count)
{
    const int half = rowCount / 2;
    // Adding 0.5 before truncating rounds positive values. Reference 12345 with 4 rows of 61.725
    // on each side gives a top of 12592 and a bottom of 12098.
    const double top = std::trunc(reference + half * valueStep + 0.5);
    const double bottom = std::trunc(reference - half * valueStep + 0.5);
    painter->BeginPaint(pDC);
    painter->SetScale(bottom, top, valueStep, reference, priceDivisor, priceDecimals, 0);
    painter->DrawGridFrame(pDC);
    // Without a usable height the curves are left out, but the grid and the titles are still
    // drawn.
    if (half > 0 && top > bottom) {
        MinutePlot plot(pDC, plotRect, bottom, top, barSlots);
        plot.PriceLine(prices, first, count, ItemColour(kIndexLineItem), false);
        if (strengthBars != nullptr) {
            const double middle = (plotRect.top + plotRect.bottom) / 2.0;
            // The sticks ignore the price scale: zero is the middle of the plot and 200 reaches
            // its edge. In a plot 300 pixels high a unit is 0.75 pixels, so 40 gives a stick of
            // 30.
            const double pixelsPerUnit = (plotRect.bottom - plotRect.top) / 2.0 / kStrengthFullScale;
            plot.SignedSticks(strengthBars, first, count, static_cast<int>(std::lround(middle)), pixelsPerUnit,
                              ItemColour(kStrengthUpItem), ItemColour(kStrengthDownItem));
        }
        if (secondLine != nullptr)
            plot.ValueLine(secondLine, first, count, ItemColour(kSecondLineItem));
    }
    if (owner != nullptr) {
        MinuteTitleRequest request{pDC, this};
        owner->BuildTitleItems(&request, 0);
    }
    painter->EndPaint(pDC);
}

void CDrawTMajorIndexTrend::Draw(CDC* pDC, const CRect& clip)
{
    // Paint uses painter without testing it, so both callers have to check it first.
    if (rowCount < 1 || barCount < 1 || painter == nullptr)
        return;
    Paint(pDC, firstVisible, MinuteDrawCount(visibleCount, barCount, pointCount, firstVisible));
    // The base class draws last, on top of the curves.
    CZqMinuteFigure::Draw(pDC, clip);
}

void CDrawTMajorIndexTrend::DrawReplay(CDC* pDC, UINT)
{
    if (rowCount < 1 || barCount < 1 || painter == nullptr)
        return;
    int first = 0;
    // MinuteReplayCount sets first as well as the count, so it has to run before Paint.
    const int count = MinuteReplayCount(*this, pointCount, &first);
    Paint(pDC, first, count);
}
