/*
 * Keeps a day's minute prices on a scale that reaches equally far above and below a reference
 * price, and draws them with an average line or draws a set of extra lines instead. SetTrendSeries
 * takes borrowed arrays, works out the half-range and step, and shares the result with the pane
 * through its fraction. GetSymmetricScale turns step or fraction into top and bottom, and both
 * painting and the point conversions go through it, so a drawn price and a clicked one agree. The
 * arrays must outlive their use here, as the figure keeps only pointers.
 */
#include "chartlib/objects/DrawTStockTrend.h"
#include <algorithm>
#include <cmath>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/ZqView.h"
#include "shared/market/StockEntry.h"

CObject* CDrawTStockTrend::CreateObject()
{
    return new CDrawTStockTrend(RECT{0, 0, 0, 0}, nullptr, 0);
}
ZQ_IMPLEMENT_RUNTIMECLASS(CDrawTStockTrend, CDrawTechKLine, 0, CDrawTStockTrend::CreateObject)

namespace {

constexpr int16_t kPriceLineItem = 30;
constexpr int16_t kAverageLineItem = 32;
constexpr int kTitleOffsetLess = 70;

// Converting a double outside the int32 range is undefined in C++, so the value is clamped first;
// infinity and NaN become 0.
int32_t ClampInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

int32_t ClampInt(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CDrawTStockTrend::CDrawTStockTrend(const RECT& rect, CZqView* pHost, uint32_t paintFlags)
    : CDrawTechKLine(rect, pHost, -1, 2)
{
    // The figure starts without a stock entry, so code reading stock has to allow for null, as
    // GetRangeRecord does for the previous close.
    delete stock;
    stock = nullptr;
    titleOffset = 0;
    gridType = 2;
    if (painter != nullptr)
        painter->SetFlags(painter->GetFlags() | paintFlags | 0x4700);
    Layout();
    SetName("[分时走势]");
}

CString CDrawTStockTrend::GetName() const
{
    return (style & kTrendTickStyle) != 0 ? CString("[TICK图]") : name;
}

// The floor of the half-range gives each row of a half at least one smallest price unit, so a flat
// day still has a scale. Divisor 1000 with 2 decimals makes the unit 10; 8 rows then give 4 * 10 =
// 40. Without decimals there is no floor.
int32_t CDrawTStockTrend::MinimumHalfRange() const
{
    if (priceDecimals <= 0)
        return 0;
    const double unit = priceDivisor / std::pow(10.0, std::min(priceDecimals, 9));
    return ClampInt(std::trunc(unit * (rowCount / 2) + reference + 0.5) - reference);
}

void CDrawTStockTrend::SetTrendSeries(const MinuteSeries& series, double* fraction, CZqView* pHost)
{
    pointCount = series.Count();
    if (pointCount == 0) {
        valueStep = 0.0;
        halfRange = 0;
        reference = 0;
        prices = nullptr;
        averages = nullptr;
        extraLines = nullptr;
        if (fraction != nullptr)
            *fraction = 0.0;
        return;
    }
    prices = static_cast<MinutePricePoint*>(series.Entry(0));
    averages = static_cast<int32_t*>(series.Entry(1));
    extraLines = static_cast<ExtraLineMap*>(series.Entry(2));
    // The fourth entry is tested for presence only; its content is not read.
    const bool averageCounts = series.Entry(3) != nullptr;
    const int32_t oldReference = reference;
    reference = series.reference;
    const int first = series.First();

    // The reference has to be stored before this call, which reads it.
    const int32_t m = MinimumHalfRange();
    const int64_t p = PriceDeviation(prices, first, pointCount, reference, 0);
    const int64_t d = std::max(int64_t{series.high} - reference, int64_t{reference} - series.low);
    // The range starts from the old half-range, so an update that carries only the latest minutes
    // can widen the scale but does not lose earlier extremes.
    int64_t range = halfRange;
    // With extra lines the old range is dropped and rebuilt from the day's high and low and the
    // largest value of each line. Reference 1000 and a line peaking at 1060 ask for 60; values
    // below the reference do not add to it.
    if (extraLines != nullptr) {
        range = series.high > 0 && series.low > 0 ? d : 0;
        for (const auto& entry : *extraLines) {
            const ExtraLine* line = entry.second;
            if (line == nullptr || line->values == nullptr)
                continue;
            int32_t largest = 0;
            for (int i = first; i < pointCount; ++i)
                if (line->values[i] != kMinuteInvalid)
                    largest = std::max(largest, line->values[i]);
            range = std::max<int64_t>(range, int64_t{largest} - reference);
        }
    } else {
        // Equal, non-zero high and low start the range afresh from the deviation p, so it may
        // shrink. If either is 0, d is unusable: low 0 against reference 1000 would ask for 1000,
        // so only p may widen the old range. Otherwise the largest of the old range, d and p wins:
        // high 1030 and low 980 make d 30.
        const bool reset = series.high == series.low && series.high != 0;
        const bool partial = series.high == 0 || series.low == 0;
        if (reset)
            range = p;
        else if (partial)
            range = std::max<int64_t>(range, p);
        else
            range = std::max<int64_t>({range, d, p});
        if ((reset || partial) && averageCounts && averages != nullptr)
            range = WidenByValues(averages, first, pointCount, reference, range);
    }
    repaintRect.SetRectEmpty();
    // Values all below the reference widen nothing: the half-range is never negative.
    halfRange = std::max({ClampInt(range), m, int32_t{0}});
    // Both halves share the rows: half-range 40 over 8 rows is a step of 10.
    valueStep = rowCount > 0 ? 2.0 * halfRange / rowCount : 0.0;

    RECT area = painter != nullptr ? painter->GetPlotRect() : plotRect;
    // A changed reference extends the repaint area up to y 0, beyond the plot's own top.
    if (reference != oldReference)
        area.top = 0;
    repaintRect = area;
    UpdateFraction(fraction);
    if (pHost != nullptr)
        pHost->InvalidateObject(this);
}

// Writes what the pane's mode expects: the step itself in automatic mode, a fixed 0.1 in
// ten-percent mode, otherwise the share of the reference that the scale covers. That share only
// grows: reference 1000, 8 rows and step 10 give top 1040 and 0.04, but a stored 0.05 stays.
// valueStep must be up to date before the call.
void CDrawTStockTrend::UpdateFraction(double* fraction)
{
    const uint8_t* mode = GetPaneScaleMode(this);
    if (mode == nullptr || fraction == nullptr)
        return;
    if (*mode == kTrendScaleAuto) {
        *fraction = valueStep;
    } else if (*mode == kTrendScaleTenPercent) {
        *fraction = 0.1;
    } else if (reference != 0) {
        const double top = std::trunc((rowCount / 2) * valueStep + reference + 0.5);
        *fraction = std::max(*fraction, (top - reference) / reference);
    }
}

void CDrawTStockTrend::Layout()
{
    CDrawTechKLine::Layout();
    // The step depends on the row count, so it is derived again after the base layout and before
    // the fraction is updated from it.
    if (rowCount > 0)
        valueStep = 2.0 * halfRange / rowCount;
    UpdateFraction(GetPaneFraction(this));
}

// The formula comes down to fraction * base / half: 0.1 of 2000 over 8 rows is 200 / 4 = 50. An
// odd row count loses its middle row in the division, and fewer than 2 rows give 0.
double CDrawTStockTrend::PercentStep(double fraction, int32_t base) const
{
    const int half = rowCount / 2;
    if (half <= 0)
        return 0;
    return ((fraction + 1) * base - (base - fraction * base)) / (2.0 * half);
}

// Outside automatic mode the pane's fraction decides the step, otherwise valueStep does. With
// fewer than 2 rows, or a step that is negative or not finite, the result has step 0 and
// Drawable() is false, which callers check before plotting.
SymmetricScale CDrawTStockTrend::GetSymmetricScale() const
{
    SymmetricScale scale;
    const uint8_t* mode = GetPaneScaleMode(this);
    const double* fraction = GetPaneFraction(this);
    const int half = rowCount / 2;
    if (half <= 0)
        return scale;
    scale.step = mode != nullptr && *mode != kTrendScaleAuto && fraction != nullptr ? PercentStep(*fraction, reference)
                                                                                     : valueStep;
    if (!std::isfinite(scale.step) || scale.step < 0)
        scale.step = 0;
    scale.top = ClampInt(std::trunc(reference + half * scale.step));
    scale.bottom = ClampInt(std::trunc(reference - half * scale.step));
    return scale;
}

// Expects a non-null painter between BeginPaint and EndPaint. The scale is set and the grid drawn
// even if the scale is not drawable, so an empty chart keeps its frame.
void CDrawTStockTrend::PaintLines(CDC* pDC, int first, int count, const SymmetricScale& scale, bool withGrid)
{
    painter->SetScale(scale.bottom, scale.top, scale.step, reference, priceDivisor, priceDecimals, 0);
    if (withGrid)
        painter->DrawGridFrame(pDC);
    if (!scale.Drawable())
        return;
    MinutePlot plot(pDC, plotRect, scale.bottom, scale.top, barSlots);
    if (extraLines != nullptr) {
        for (const auto& entry : *extraLines) {
            const ExtraLine* line = entry.second;
            if (line != nullptr && line->values != nullptr)
                plot.ValueLine(line->values, first, count,
                               line->colour != nullptr ? line->colour->color : ItemColour(kPriceLineItem));
        }
        // Extra lines replace the price and average lines altogether.
        return;
    }
    // The average goes first so that the price line lies on top where they cross.
    if (averages != nullptr)
        plot.ValueLine(averages, first, count, ItemColour(kAverageLineItem));
    plot.PriceLine(prices, first, count, ItemColour(kPriceLineItem), false);
}

void CDrawTStockTrend::Draw(CDC* pDC, const CRect&)
{
    if (hasData == 0 || rowCount < 1 || barCount < 1 || painter == nullptr)
        return;
    // The figure is hidden only when both style bits are set.
    if ((style & 0x4000) != 0 && (style & 0x800000) != 0)
        return;
    const int count = MinuteDrawCount(visibleCount, barCount, pointCount, firstVisible);
    const SymmetricScale scale = GetSymmetricScale();
    painter->BeginPaint(pDC);
    // With a separate series set, this paint only passes the scale to the painter; the series is
    // drawn after EndPaint, on the same top and bottom.
    if (series == nullptr) {
        PaintLines(pDC, firstVisible, count, scale, true);
    } else {
        painter->SetScale(scale.bottom, scale.top, scale.step, reference, priceDivisor, priceDecimals, 0);
    }
    titleOffset = 0;
    const bool showsTitle = host != nullptr && host->TestViewOption(0x400) == 0 && series == nullptr;
    if (showsTitle && owner != nullptr) {
        MinuteTitleRequest request{pDC, this};
        titleOffset = owner->BuildTitleItems(&request, 0) - kTitleOffsetLess;
    } else if (showsTitle) {
        titleWidth = painter->DrawFormulaTitle(this, pDC, host->IsActivePage() != 0 ? 2 : 0);
    }
    painter->EndPaint(pDC);
    if (series != nullptr)
        DrawSeriesScaled(pDC, rowCount, this, 0, pointCount, scale.top, scale.bottom, reference);
}

void CDrawTStockTrend::DrawReplay(CDC* pDC, UINT)
{
    if (hasData == 0 || rowCount < 1 || barCount < 1 || painter == nullptr)
        return;
    int first = 0;
    const int count = MinuteReplayCount(*this, pointCount, &first);
    painter->BeginPaint(pDC);
    PaintLines(pDC, first, count, GetSymmetricScale(), true);
    if (owner != nullptr) {
        MinuteTitleRequest request{pDC, this};
        titleOffset = owner->BuildTitleItems(&request, 0);
    }
    painter->EndPaint(pDC);
}

// Overlays share the trend's rectangle and follow it. CDrawTOverlayTrend overrides MoveTo with the
// base version, so moving one does not start this loop again.
void CDrawTStockTrend::MoveTo(RECT rect)
{
    CDrawTechKLine::MoveTo(rect);
    if (MinuteTrendOwner* pane = GetTrendOwner(this))
        for (CZqBase* overlay : pane->GetOverlayFigures())
            if (overlay != nullptr && overlay != this)
                overlay->MoveTo(rect);
}

int CDrawTStockTrend::GetSetParams(void* record, int apply)
{
    if (record == nullptr)
        return 0;
    auto* settings = static_cast<ScaleSettings*>(record);
    if (apply == 0) {
        settings->step = valueStep;
        settings->range = halfRange;
        settings->level = reference;
        return 1;
    }
    // A step of 2147483647.0, or kMinuteInvalid in the other two fields, leaves that value as it
    // is. A step applied here lasts until Layout or SetTrendSeries derives it from halfRange
    // again.
    if (settings->step != 2147483647.0)
        valueStep = settings->step;
    if (settings->range != kMinuteInvalid)
        halfRange = settings->range;
    if (settings->level != kMinuteInvalid)
        reference = settings->level;
    if (host != nullptr) {
        repaintRect = bounds;
        host->InvalidateObject(this);
    }
    return 1;
}

int CDrawTStockTrend::PointToBar(int x, int y, int exact)
{
    if (barSlots.empty())
        return -1;
    if (exact == 0 && unitWidth > 0)
        return CZqMinuteFigure::PointToBar(x, y, 0);
    return CDrawTechKLine::PointToBar(x, y, exact);
}

ChartAnchor CDrawTStockTrend::PointToAnchor(int x, int y)
{
    // The limits are refreshed on each conversion because the pane's mode or fraction may have
    // changed since the last one.
    const SymmetricScale scale = GetSymmetricScale();
    scaleMax = scale.top;
    scaleMin = scale.bottom;
    return CDrawTechKLine::PointToAnchor(x, y);
}

POINT CDrawTStockTrend::AnchorToPoint(double bar, double value)
{
    const SymmetricScale scale = GetSymmetricScale();
    scaleMax = scale.top;
    scaleMin = scale.bottom;
    POINT pt = CDrawTechKLine::AnchorToPoint(bar, value);
    // Minutes are evenly spaced: the bar's x from the first slot, also past the last one.
    double unit = 0;
    // With the first slot at x 50, unit 2 and bar 10 first, bar 25.7 counts as 25 and lands at 50
    // + 15 * 2 = 80. A y of -1 is left alone, and so is the x with it.
    if (pt.y != -1 && std::isfinite(bar) && EvenUnit(&unit)) {
        int x = 0;
        if (ToDeviceCoordinate(std::trunc(barSlots[0].x + (std::trunc(bar) - firstVisible) * unit), &x))
            pt.x = x;
    }
    return pt;
}

int CDrawTStockTrend::GetRangeRecord(TrendRangeRecord* record)
{
    if (record == nullptr || prices == nullptr || pointCount <= 0)
        return 0;
    int first = record->from;
    int last = record->to;
    if (first == -1 && last == -1) {
        // The drag selection: its end and width in bars.
        last = static_cast<int>(std::trunc(selection.index + 2.0));
        first = static_cast<int>(std::trunc(last - selection.value));
        first = std::max(first, firstVisible);
        last = std::min(last, VisibleEnd() - 1);
    }
    // Both ends are inclusive, so last stops at the final point. A refused interval returns 0
    // before the record is written.
    last = std::min(last, pointCount - 1);
    if (first < 0 || last < first)
        return 0;
    record->key = StockKey{};
    record->key.SetFromEntry(stock);
    record->count = last - first + 1;
    record->open = PointPrice(prices, first);
    record->close = PointPrice(prices, last);
    // The extremes start inverted so that the first valid price replaces both; points at or below
    // 0 or marked invalid are passed over. If no point counts, high still holds its start value
    // and both become 0.
    record->high = INT32_MIN;
    record->low = INT32_MAX;
    for (int i = first; i <= last; ++i) {
        const int32_t price = PointPrice(prices, i);
        if (price <= 0 || price == kMinuteInvalid)
            continue;
        record->high = std::max(record->high, price);
        record->low = std::min(record->low, price);
    }
    if (record->high == INT32_MIN)
        record->high = record->low = 0;
    // The previous price is the one just before the interval: for points 3 to 7 it is point 2. An
    // interval from point 0 takes the stock's previous close, or its own open when there is no
    // stock.
    if (first == 0 && stock != nullptr)
        record->previous = stock->previousClose;
    else if (first > 0)
        record->previous = PointPrice(prices, first - 1);
    else
        record->previous = record->open;
    return 1;
}
