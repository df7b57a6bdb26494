// The figure painter's mapping, sticks, value lines, candles and their hit test.
#include "chartlib/indicators/FigurePainter.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/indicators/FigurePainterObjects.h"
#include "chartlib/settings/PrintColorDC.h"
#include "formula/engine/CalcValue.h"
#include "shared/market/BarRecord.h"

namespace {

constexpr int32_t kMarkStyleFlag = 8192;
constexpr int32_t kMarkStyleSelection = 2048;

// Turns away the chart's invalid marker as well as NaN and infinity, because the callers go on to
// convert x to integer pixels, which is undefined for those.
bool ValidX(const ChartXPosition& p) { return IsValidChartFloat(p.x) && std::isfinite(p.x); }

bool ValidInt(int32_t v) { return IsValidChartValue(v); }

// A scaled height kept within reach of GDI.
int ClampHeight(double h)
{
    // A NaN would pass through std::clamp unchanged and make the cast undefined, so it becomes 0
    // here, and so does infinity. A finite 2.5e7 becomes 1000000.
    if (!std::isfinite(h))
        return 0;
    return static_cast<int>(std::clamp(h, -1.0e6, 1.0e6));
}

}  // namespace

// Binds only when the painter has no context yet. Inside a paint pass, or inside another scope,
// m_bound stays false and the destructor leaves the outer context in place.
CFigurePainter::DrawScope::DrawScope(CFigurePainter& painter, CDC* dc) : m_painter(painter)
{
    if (dc != nullptr && painter.m_dc == nullptr) {
        painter.m_dc = std::make_unique<CPrintColorDC>(dc);
        m_bound = true;
    }
}

CFigurePainter::DrawScope::~DrawScope()
{
    if (m_bound)
        m_painter.m_dc.reset();
}

BOOL CFigurePainter::SetWorldRect(double xMin, double yMin, double xMax, double yMax)
{
    m_worldXMin = xMin;
    m_worldYMin = yMin;
    m_worldXMax = xMax;
    m_worldYMax = yMax;
    // A world set after the layout takes effect at once.
    m_xPerPixel = m_plotWidth != 0 ? (m_worldXMax - m_worldXMin) / m_plotWidth : 0;
    // A world height of 1000 over 250 pixels gives 4 units per pixel. A plot without width or
    // height gets a scale of 0 instead of a division by zero.
    m_yPerPixel = m_plotHeight != 0 ? (m_worldYMax - m_worldYMin) / m_plotHeight : 0;
    return TRUE;
}

int CFigurePainter::HitTestRect(uint32_t flags, POINT pt, RECT rect, int index)
{
    auto convert = [this](LONG& x, LONG& y) {
        // Both tests must come before the conversion, which overwrites x and y. A -1 still goes
        // through ValueToPointF beside its partner, but its converted value is thrown away.
        const bool keepX = x == -1, keepY = y == -1;
        const POINT p = ValueToPointF(static_cast<float>(x), static_cast<float>(y));
        x = keepX ? -1 : p.x;
        y = keepY ? -1 : p.y;
    };
    convert(rect.left, rect.top);
    convert(rect.right, rect.bottom);
    return CChartPainter::HitTestRect(flags, pt, rect, index);
}

void CFigurePainter::PointToValue(int px, int py, double& x, double& y) const
{
    // Measures from the plot's left and bottom edges, y growing upwards. At 4 units per pixel, a
    // point 20 pixels above the bottom edge is 80 above m_worldYMin. With a scale of 0 the result
    // is the world's minimum.
    x = (px - m_plotLeft) * m_xPerPixel + m_worldXMin;
    y = (m_plotBottom - py) * m_yPerPixel + m_worldYMin;
}

int CFigurePainter::DrawSelectionMark(int x, int y, int* lastX, int spacing)
{
    // The gap must exceed the spacing: with a spacing of 80 and the last mark at 100, x of 180
    // draws nothing and 181 does. The subtraction is 64-bit because callers start lastX at a very
    // large negative number so that their first point qualifies.
    if (lastX == nullptr || static_cast<int64_t>(spacing) >= static_cast<int64_t>(x) - *lastX)
        return 0;
    const POINT p = ValueToPointF(static_cast<float>(x), static_cast<float>(y));
    DrawMarker(p.x, p.y, kMarkStyleSelection, 6, CString());
    *lastX = x;
    return 1;
}

void CFigurePainter::DrawSticks(uint32_t, const ChartXPosition* xs, const SeriesMarkRecord* compare,
                                const int32_t* values, int count, double max, double min, const ColorItem* risePen,
                                const ColorItem* fallPen)
{
    // The comparison series goes in as records here and as plain integers in DrawSticksInt; the
    // argument left null tells the shared loop which form to read.
    DrawScaledSticks(xs, values, count, max, min, risePen, fallPen, compare, nullptr);
}

void CFigurePainter::DrawSticksInt(uint32_t, const ChartXPosition* xs, const int32_t* compare, const int32_t* values,
                                   int count, double max, double min, const ColorItem* risePen,
                                   const ColorItem* fallPen)
{
    DrawScaledSticks(xs, values, count, max, min, risePen, fallPen, nullptr, compare);
}

void CFigurePainter::DrawScaledSticks(const ChartXPosition* xs, const int32_t* values, int count, double max,
                                      double min, const ColorItem* risePen, const ColorItem* fallPen,
                                      const SeriesMarkRecord* records, const int32_t* plain)
{
    // Writing the range test as !(max > min) also refuses NaN limits and keeps the divisor of the
    // stick height positive.
    if (m_dc == nullptr || xs == nullptr || values == nullptr || !(max > min) || count <= 0)
        return;
    PassObjects objects(m_dc.get());
    CPen* pens[2] = {objects.MakePen(risePen), objects.MakePen(fallPen)};
    int chosen = 0;
    objects.Select(pens[0]);
    const double range = max - min;
    for (int i = 0; i < count; ++i) {
        if (!ValidX(xs[i]))
            continue;
        // The pen follows the comparison series, not the stick's own value: 10, 12, 12, 9 gives
        // rise, rise, rise, fall, as an equal value counts as rising. The first stick has nothing
        // before it and takes the rise pen, and so do all sticks when there is no comparison
        // series.
        if ((records != nullptr || plain != nullptr) && i > 0) {
            const int32_t now = records != nullptr ? records[i].value : plain[i];
            const int32_t before = records != nullptr ? records[i - 1].value : plain[i - 1];
            const int want = now < before ? 1 : 0;
            if (want != chosen) {
                chosen = want;
                objects.Select(pens[chosen]);
            }
        }
        const int32_t v = values[i];
        if (v == min)
            continue;
        const float x = xs[i].x - static_cast<float>(m_plotLeft);
        // Rounds to the nearest pixel, then takes one off. With min 0, max 1000 and a plot height
        // of 200, a value of 500 gives 100 and the stick runs from height 1 to 99.
        const int h = ClampHeight(std::trunc((v - min) * m_plotHeight / range + 0.5)) - 1;
        m_dc->MoveTo(ValueToPointF(x, 1.0f));
        m_dc->LineTo(ValueToPointF(x, static_cast<float>(h)));
    }
}

void CFigurePainter::DrawZeroSticks(uint32_t, const ChartXPosition* xs, const int32_t* values, int count,
                                    double scale, const ColorItem* upPen, const ColorItem* downPen)
{
    if (m_dc == nullptr || xs == nullptr || values == nullptr || count <= 0)
        return;
    PassObjects objects(m_dc.get());
    CPen* up = objects.MakePen(upPen);
    CPen* down = objects.MakePen(downPen);
    const int zero = m_plotTop + (m_twoSided != 0 ? m_plotHeight / 2 : 0);
    for (int i = 0; i < count; ++i) {
        const int32_t v = values[i];
        if (!ValidInt(v))
            continue;
        // The scale is the divisor below and does not change during the loop, so an unusable one
        // ends the pass.
        if (scale == 0 || !std::isfinite(scale))
            break;
        if (!ValidX(xs[i]) || v == 0)
            continue;
        // This is the device x as it stands. The plot's left edge is not subtracted as in the
        // other loops, because the line goes straight to the context without ValueToPointF.
        const int x = ClampHeight(xs[i].x);
        const int length = ClampHeight(std::trunc(m_plotHeight * static_cast<double>(v) / scale + 0.5));
        objects.Select(v > 0 ? up : down);
        m_dc->MoveTo(x, zero);
        // GDI leaves out the end point of LineTo, so the end goes one pixel further; a value too
        // small for any length still shows with a thin pen. With a height of 200 and a scale of
        // 400, a value of 100 has length 50 and ends at zero - 51.
        m_dc->LineTo(x, v > 0 ? zero - length - 1 : zero - length + 1);
    }
}

void CFigurePainter::DrawValueLine(uint32_t flags, const ChartXPosition* xs, const int32_t* values, int count,
                                   double max, double min, const ColorItem* pen, COLORREF legendColour,
                                   int legendRow, const char* legendText)
{
    DrawLinePass(flags, xs, values, nullptr, count, max, min, pen, legendColour, legendRow, legendText);
}

void CFigurePainter::DrawMarkedLine(uint32_t flags, const ChartXPosition* xs, const SeriesMarkRecord* values,
                                    int count, double max, double min, const ColorItem* pen, COLORREF legendColour,
                                    int legendRow, const char* legendText)
{
    DrawLinePass(flags, xs, nullptr, values, count, max, min, pen, legendColour, legendRow, legendText);
}

// Takes its values from plain or, when that is null, from records; only records can carry flag
// markers and selection marks.
void CFigurePainter::DrawLinePass(uint32_t flags, const ChartXPosition* xs, const int32_t* plain,
                                  const SeriesMarkRecord* records, int count, double max, double min,
                                  const ColorItem* pen, COLORREF legendColour, int legendRow, const char* legendText)
{
    if (m_dc == nullptr || xs == nullptr || (plain == nullptr && records == nullptr) || count < 1)
        return;
    PassObjects objects(m_dc.get());
    objects.Select(objects.MakePen(pen));
    const double range = max - min;
    bool havePrevious = false;
    int lastMark = INT32_MIN / 2;
    // One tenth of the plot width: on an 800 pixel plot, selection marks lie more than 80 pixels
    // apart.
    const int spacing = m_plotWidth / 10;
    // Runs of valid points go out as one polyline each; a mark ends the run drawn so far, so
    // that it lies over the line as it would point by point.
    std::vector<POINT> run;
    run.reserve(static_cast<size_t>(std::min(count, 4096)));
    // A run of a single point draws nothing, since a polyline needs two.
    auto flush = [&] {
        if (run.size() > 1)
            m_dc->Polyline(run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    // A range of 0 skips the points, as the height could not be scaled, but the legend below is
    // still written.
    for (int i = 0; i < count && range != 0; ++i) {
        const int32_t v = plain != nullptr ? plain[i] : records[i].value;
        // An invalid value breaks the line, so the points on either side are not joined. An
        // invalid x only drops its own point, and the line runs on across it.
        if (!ValidInt(v)) {
            flush();
            havePrevious = false;
            continue;
        }
        if (!ValidX(xs[i]))
            continue;
        const float x = xs[i].x - static_cast<float>(m_plotLeft);
        const int y = ClampHeight(std::trunc((v - min) * m_plotHeight / range));
        const POINT p = ValueToPointF(x, static_cast<float>(y));
        run.push_back(p);
        havePrevious = true;
        if (records != nullptr) {
            // Bit 0 of record i - 1 puts the marker at point i, so the first point has none from
            // this test. The point is pushed again after the flush because the next run has to
            // start at it; otherwise the line would have a gap after each marker.
            if (i > 0 && (records[i - 1].flags & 1) != 0) {
                flush();
                DrawMarker(p.x, p.y, kMarkStyleFlag, 10, CString());
                run.push_back(p);
            }
            // Makes the same spacing test as DrawSelectionMark beforehand, so that the run is cut
            // only where a mark follows. A legend colour of 0 turns these marks off.
            if (legendColour != 0 && static_cast<int64_t>(x) - lastMark > spacing) {
                flush();
                DrawSelectionMark(static_cast<int>(x), y, &lastMark, spacing);
                run.push_back(p);
            }
        }
    }
    // Carries the last height on to the right edge, unless the series ended in an invalid value,
    // which cleared havePrevious. A lone point gets its second point even when it already lies on
    // the edge, since flush drops a run of one.
    if ((flags & kSeriesToRightEdge) != 0 && havePrevious && !run.empty()) {
        const POINT last = run.back();
        if (run.size() == 1 || last.x != m_plotRight)
            run.push_back(POINT{m_plotRight, last.y});
    }
    flush();
    if (m_legendFlag != 0 && legendRow > 0 && legendText != nullptr && *legendText != '\0') {
        ColorItem legend{};
        legend.color = legendColour;
        DrawLegendLine(&legend, legendRow, legendText);
    }
}

void CFigurePainter::DrawCandles(const CandleRequest& request, const ChartXPosition* xs, int xCount,
                                 const BarRecord* bars, int barCount, int first, int count, int width,
                                 const ColorItem* risePen, const ColorItem* fallPen, const ColorItem* riseBrush,
                                 const ColorItem* fallBrush)
{
    if (m_dc == nullptr || xs == nullptr || bars == nullptr || count < 1 || xCount < 1 || first < 0)
        return;
    // The sum is formed in 64 bits so that a large count cannot overflow before it is cut to
    // barCount.
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(first) + count, barCount);
    PassObjects objects(m_dc.get());
    CPen* pens[2] = {objects.MakePen(risePen), objects.MakePen(fallPen)};
    CBrush* brushes[2] = {objects.MakeBrush(riseBrush), objects.MakeBrush(fallBrush)};
    objects.Select(pens[0]);
    objects.Select(brushes[0]);
    const ChartSignalSeries* marks[2] = {};
    // With kSeriesNoMarkLookup or without an owner both entries stay null, and the mark loop under
    // each bar then does nothing.
    if ((request.flags & kSeriesNoMarkLookup) == 0 && m_owner != nullptr) {
        FindSeriesOf(nullptr);
        const int n = m_owner->GetSignalSeriesCount();
        for (int s = 0; s < 2 && s < n; ++s)
            marks[s] = m_owner->GetSignalSeries(s);
    }
    bool markDrawn[2] = {false, false};
    BarContext context;
    context.barStyle = request.style;
    context.valid = false;
    const int half = width / 2;
    const int spacing = m_plotWidth / 10;
    int lastMark = INT32_MIN / 2;
    RECT previousBody{};
    bool havePrevious = false;
    const bool circleCross = request.style == kBarCircleCross;
    // The row of the scale's maximum is the common origin of the circle-cross cells, so that the
    // cells of neighbouring columns line up.
    const int anchor = circleCross ? ValueToPointF(0, static_cast<float>(ClampHeight(ValueToY(m_max)))).y : 0;
    const double unitsPerFen = std::max(1, m_divisor) / 100.0;
    // EndBarBatch after the loop closes this. The loop is left only by its condition or by break,
    // and a return inside it would miss that call.
    BeginBarBatch();
    for (int64_t i = first; i < end; ++i) {
        const BarRecord& b = bars[i];
        if (i - first >= xCount)
            break;
        // The slot index is i - first, while i itself indexes the bars and the mark lines.
        if (!ValidInt(b.date) || !ValidInt(b.close) || !ValidX(xs[i - first]))
            continue;
        const float x = xs[i - first].x - static_cast<float>(m_plotLeft);
        const int hHigh = ClampHeight(ValueToY(b.high)), hLow = ClampHeight(ValueToY(b.low));
        const int hOpen = ClampHeight(ValueToY(b.open)), hClose = ClampHeight(ValueToY(b.close));
        if (m_selectedId == kSelectedCandles)
            DrawSelectionMark(static_cast<int>(x), hHigh, &lastMark, spacing);
        const POINT top = ValueToPointF(x, static_cast<float>(hHigh));
        const POINT bottom = ValueToPointF(x, static_cast<float>(hLow));
        // The open gives the left corner and the close the right one; the minimum and maximum
        // below turn them into an ordered rectangle whichever is higher.
        const POINT a = ValueToPointF(x - static_cast<float>(half), static_cast<float>(hOpen));
        const POINT c = ValueToPointF(x + static_cast<float>(half), static_cast<float>(hClose));
        RECT body{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
        int wickTop = std::min(top.y, bottom.y), wickBottom = std::max(top.y, bottom.y);
        // When many bars share a pixel column, a bar with the same body as the last one drawn is
        // skipped whole, including its wick and its mark look-up.
        if (havePrevious && ::EqualRect(&body, &previousBody) != 0)
            continue;
        previousBody = body;
        havePrevious = true;
        bool rising = IsUpBar(static_cast<int>(i)) != 0;
        if (circleCross) {
            const int cell = body.right - body.left;
            // A width below 2 makes half 0 and the body without width, so this also guards the
            // divisions by cell.
            if (cell > 0) {
                int64_t grid = anchor;
                // Rounds the top of the wick down the screen to the next grid row. With the anchor
                // at 100, a cell of 6 and wickTop at 107, grid is 112; a wick starting at or above
                // the anchor starts on the anchor itself.
                if (wickTop > anchor)
                    grid = anchor + (static_cast<int64_t>(wickTop - anchor) + cell - 1) / cell * cell;
                // Moving up half a cell centres the cells on the grid rows. Continuing the example
                // with wickBottom at 130, the top becomes 109, 18 / 6 + 1 gives 4 cells and the
                // bottom becomes 133. At least one cell is kept.
                const int64_t newTop = grid - cell / 2;
                const int64_t cells = std::max<int64_t>(0, (wickBottom - grid) / cell) + 1;
                wickTop = static_cast<int>(std::clamp<int64_t>(newTop, -1000000, 1000000));
                wickBottom = static_cast<int>(std::clamp<int64_t>(newTop + cells * cell, -1000000, 1000000));
            }
            // In this style the close has to beat the previous bar's close by more than a
            // threshold, which replaces the IsUpBar answer. With m_divisor at 1000 the threshold
            // is 30, so a step from 10000 to 10030 is not rising and one to 10031 is. Bar 0
            // compares with itself and is not rising.
            const int64_t previousClose = i > 0 ? bars[i - 1].close : b.close;
            rising = b.close != 0 && (static_cast<int64_t>(b.close) - previousClose) > 3 * unitsPerFen;
        }
        BarMarks none;
        DrawBar(context, none, static_cast<int>(i), top.x, wickTop, wickBottom, body, rising, pens[0], brushes[0],
                pens[1], brushes[1]);
        for (int s = 0; s < 2; ++s) {
            // Each of the two signal series gets a single mark per call, at its first drawn bar
            // where one of its lines holds a valid value other than 0.
            if (markDrawn[s] || marks[s] == nullptr || marks[s]->lines == nullptr)
                continue;
            bool marked = false;
            for (int l = 0; l < marks[s]->lineCount && !marked; ++l) {
                const ChartSignalLine& line = marks[s]->lines[l];
                marked = line.values != nullptr && i < line.count && line.values[i].value != 0 &&
                         !IsInvalidValue(line.values[i].value);
            }
            if (!marked)
                continue;
            BarMarks mark;
            (s == 0 ? mark.first : mark.second) = 1;
            // Uses wickTop after the circle-cross adjustment, so the mark is placed by the column
            // as drawn.
            DrawBarMarks(mark, top.x, wickTop);
            markDrawn[s] = true;
        }
    }
    EndBarBatch();
}

int CFigurePainter::HitCandles(uint32_t flags, POINT pt, const ChartXPosition* xs, int xCount, const BarRecord* bars,
                               int barCount, int first, int end, int width, int seriesId)
{
    if (xs == nullptr || bars == nullptr || xCount <= 0 || first < 0 || first >= end)
        return -1;
    end = std::min(end, barCount);
    const int half = width / 2;
    bool haveLeft = false;
    int previousLeft = 0;
    for (int i = first; i < end && i - first < xCount; ++i) {
        const BarRecord& b = bars[i];
        if (!ValidInt(b.date) || !ValidX(xs[i - first]))
            continue;
        // Bars whose left edge falls on the same pixel as that of the last tested bar are passed
        // over, so the first of them answers for the column.
        const int left = ClampHeight(xs[i - first].x - m_plotLeft - half);
        if (haveLeft && left == previousLeft)
            continue;
        haveLeft = true;
        previousLeft = left;
        // The body as DrawCandles paints it: its outline takes the rows and columns of both
        // edges, so the half-open test is given one row and one column beyond them.
        const float x = xs[i - first].x - static_cast<float>(m_plotLeft);
        const POINT a = ValueToPointF(x - static_cast<float>(half), static_cast<float>(ClampHeight(ValueToY(b.open))));
        const POINT c = ValueToPointF(x + static_cast<float>(half), static_cast<float>(ClampHeight(ValueToY(b.close))));
        const RECT rect{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x) + 1, std::max(a.y, c.y) + 1};
        // Calls the base class by name because the rectangle is already in device pixels; this
        // class's own override would convert it a second time.
        const int result = CChartPainter::HitTestRect(flags, pt, rect, seriesId);
        // A result of 2 ends the whole search without a hit, while any result other than 1 or 2
        // moves on to the next bar.
        if (result == 2)
            return -1;
        if (result == 1) {
            // Selecting the candles here is what makes DrawCandles add its selection marks. With
            // kSeriesKeepSelection the hit is reported and the selection stays as it was.
            if ((flags & kSeriesKeepSelection) == 0)
                m_selectedId = kSelectedCandles;
            // The index into bars, not the slot number.
            return i;
        }
    }
    return -1;
}
