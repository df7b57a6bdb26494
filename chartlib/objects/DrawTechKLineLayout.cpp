// The K-line figure's layout, its conversions between pixels and bars, and the bar deliveries.
#include <algorithm>
#include <cmath>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "shared/market/BarRecord.h"

namespace {

// More slots than any screen shows; a tiny unit over a wide plot stops here.
constexpr int64_t kMostVisibleBars = 1000000;
// LayoutSlots keeps the right edge in place only when the plot gains 1 to 79 bars; a larger jump
// leaves the first bar where it is.
constexpr int kLargestGrowthFollowed = 80;

// The visible count of a unit over a width, bounded.
int VisibleFor(int width, double unit)
{
    // The negated comparison also catches NaN, so the division below gets a finite, positive unit.
    if (!(unit > 0) || !std::isfinite(unit))
        return 0;
    // Two pixels of the width are left out, matching the offset of the first slot. A width of 802
    // with a unit of 8 gives 100 bars.
    const double n = std::trunc((width - 2) / unit);
    if (!(n > 0))
        return 0;
    // The bound is applied while the value is still a double, so the cast to int cannot overflow.
    return static_cast<int>(std::min<double>(n, kMostVisibleBars));
}

}  // namespace

// The base stores the bounds first and its result is returned unchanged. A null rect still reaches
// the base but leaves the side figure where it was.
int CDrawTechKLine::SetBounds(const RECT* rect, CZqView* pHost)
{
    const int result = CZqMinuteFigure::SetBounds(rect, pHost);
    if (rect != nullptr)
        PlaceSideFigure(*rect);
    return result;
}

// Uses painter without a test, so callers must have checked it, as Layout does.
void CDrawTechKLine::MeasurePlot(HWND window)
{
    WindowClientDC dc(window);
    plotRect = ClampPlot(painter->MeasurePlot(bounds, dc.Get(), figureStyle));
}

// Sets the axis flags, measures the plot, takes the row height and only then places bars and rows,
// because each step works on the values of the one before.
void CDrawTechKLine::Layout()
{
    // Both tables are emptied first. If a layout then stops for lack of visible bars, the empty
    // barSlots tells PointToBar and the other conversions that there is nothing to convert.
    barSlots.clear();
    columnPositions.clear();
    if (painter != nullptr && !IsMinuteMode()) {
        // The old axis bits are always dropped. A figure without the K-line style, or with
        // kFigureKeepAxis, gets none back here.
        uint32_t flags = painter->GetFlags() & ~kPainterAxisMask;
        if ((figureStyle & kFigureKLine) != 0 && (figureStyle & kFigureKeepAxis) == 0)
            flags |= GetPublicData()->TestStyleFlags(0x100000) != 0 ? kPainterAxisRight : kPainterAxisLeft;
        painter->SetFlags(flags);
    }
    if (painter != nullptr) {
        MeasurePlot(outsideDraw == 0 ? HostWindow(host) : NULL);
        if (!IsMinuteMode() && (series == nullptr || !series->IsBarSeries()))
            rowHeight = painter->GetTitleRowHeight();
    }
    if (IsMinuteMode())
        LayoutMinute();
    else
        LayoutSlots();
}

void CDrawTechKLine::LayoutSlots()
{
    const int width = PlotWidth();
    const int height = PlotHeight();
    // kFitAllUnit is a one-time request: it is overwritten with a real width here, so later
    // layouts keep that unit. A width of 402 and 100 bars give a unit of 4 and a body of 3.
    if (bodyWidth == kFitAllUnit && dataSet != nullptr) {
        unitWidth = barCount > 0 ? static_cast<float>(width - 2) / barCount : 2.0f;
        bodyWidth = unitWidth - 1;
    }
    // The old count must be saved before the new one replaces it, since the scrolling below needs
    // the difference.
    prevVisibleCount = visibleCount;
    visibleCount = VisibleFor(width, unitWidth);
    if (visibleCount < 1)
        return;
    // An odd body has a middle pixel for the bar's x. A body of 6 becomes 5, and the first bar
    // then lies at left + 4, with two pixels on either side.
    if (bodyWidth > 1 && static_cast<int64_t>(bodyWidth) % 2 == 0)
        bodyWidth -= 1;

    // One slot more than there are visible bars: the last is no bar but closes the table at the
    // plot's right edge.
    barSlots.resize(static_cast<size_t>(visibleCount) + 1);
    float x = static_cast<float>(static_cast<int>(bodyWidth) / 2 + plotRect.left + 2);
    for (int i = 0; i < visibleCount; ++i) {
        barSlots[static_cast<size_t>(i)] = BarSlot{x, i};
        x += unitWidth;
    }
    barSlots.back() = BarSlot{static_cast<float>(plotRect.right), visibleCount};

    // With fixed rows the count stands and the height follows; otherwise the height stands and the
    // count follows. A plot 300 high with rows of 40 gets 7 rows.
    if (fixedRows != 0 && rowCount > 0)
        rowHeight = height / rowCount;
    else
        rowCount = rowHeight > 0 ? height / rowHeight : 1;
    // Position 0 is the bottom and higher indexes go upward. Each position is rounded from the
    // full height, so errors do not add up: with 300 over 7 rows, the first lies 43 above the
    // bottom and the second 86.
    rowPositions.assign(static_cast<size_t>(std::max(0, rowCount)) + 1, plotRect.bottom);
    for (int i = 1; i <= rowCount; ++i)
        rowPositions[static_cast<size_t>(i)] =
            plotRect.bottom - static_cast<int>(std::lround(static_cast<double>(height) * i / rowCount));
    // The last row is set to the exact top edge, whatever the rounding gave.
    if (rowCount > 0)
        rowPositions.back() = plotRect.top;

    // Picks one of three moves, in order of priority, or keeps the first bar. A figure drawn
    // outside its window is never scrolled here.
    if (outsideDraw == 0) {
        int first = firstVisible;
        // When the window grows, the bars at the right stay put: going from 50 to 60 visible bars
        // with first at 100 gives 90, and the view still ends at 150. The cursor comes before
        // this: with 50 visible and the cursor at 160, first becomes 111, so the cursor's bar is
        // the last one shown.
        const int growth = visibleCount - prevVisibleCount;
        // During a replay the replay alone moves the bars: the cursor may be on a hidden one.
        if (cursorIndex >= 0 && inReplay == 0 && cursorIndex >= static_cast<int64_t>(firstVisible) + visibleCount - 1)
            first = cursorIndex - visibleCount + 1;
        else if (static_cast<int64_t>(barCount) - firstVisible < visibleCount)
            first = barCount - visibleCount;
        else if (growth > 0 && growth < kLargestGrowthFollowed && firstVisible - growth > 0)
            first = firstVisible - growth;
        // Scrolls before the grid is set, because SetGrid is handed firstVisible.
        ScrollTo(host, first);
    }
    if (painter != nullptr) {
        painter->SetWorld(0, 0, width, height);
        painter->ClearCursorMarks();
        painter->SetGrid(plotRect, columnCount, rowCount, firstVisible);
    }
}

// Spreads all bars over the plot instead of using a fixed unit, so visibleCount equals barCount
// and no scrolling is needed.
void CDrawTechKLine::LayoutMinute()
{
    prevVisibleCount = visibleCount;
    visibleCount = barCount;
    if (visibleCount < 1)
        return;
    const int width = PlotWidth();
    const int height = PlotHeight();
    // The bars span barCount - 1 gaps, so 241 bars over a width of 482 lie 2 pixels apart. The max
    // keeps a single bar from dividing by zero.
    const double unit = static_cast<double>(width - 2) / std::max(1, barCount - 1);
    barSlots.resize(static_cast<size_t>(visibleCount) + 1);
    for (int i = 0; i < visibleCount; ++i) {
        double x = plotRect.left + 1 + i * unit + 0.5;
        // Rounding must not push a bar onto the right edge, which belongs to the closing slot.
        if (x >= plotRect.right)
            x = plotRect.right - 1;
        barSlots[static_cast<size_t>(i)] = BarSlot{static_cast<float>(x), i};
    }
    barSlots.back() = BarSlot{static_cast<float>(plotRect.right), visibleCount};

    FigureHostPane* pane = dataSet != nullptr ? dataSet->GetHostPane() : nullptr;
    const int perDivision = pane != nullptr ? pane->GetBarsPerDivision() : 0;
    columnCount = 0;
    if (perDivision > 0) {
        // A remainder of one bar adds no column, since that bar is the end of the last division:
        // 241 bars at 30 per division make 8 columns. 242 bars make 9, and the last line is capped
        // to the closing slot at the right edge.
        columnCount = barCount / perDivision + (barCount % perDivision > 1 ? 1 : 0);
        for (int k = 0; k <= columnCount; ++k) {
            const int64_t slot = std::min<int64_t>(int64_t{k} * perDivision, visibleCount);
            columnPositions.push_back(barSlots[static_cast<size_t>(slot)].x);
        }
    }
    // Each minute layout that has bars puts the cursor back on the first one.
    cursorIndex = 0;

    // The rows follow the figure's own row height, not the one the last even count stretched:
    // else every layout at a height of an odd count grows it, until no row fits.
    const int baseHeight = evenRowBase > 0 ? evenRowBase : rowHeight;
    if (fixedRows != 0 && rowCount > 0)
        rowHeight = height / rowCount;
    else
        rowCount = baseHeight > 0 ? height / baseHeight : 1;
    // Grid type 2 needs an even number of rows. A height of 300 with a base of 40 gives 7 rows,
    // cut to 6 of 50 each; evenRowBase keeps the 40 for the next layout. A single row becomes
    // none, and then neither height is changed.
    if (((pane != nullptr && pane->GetGridType() == 2) || gridType == 2) && rowCount % 2 != 0) {
        --rowCount;
        if (rowCount > 0) {
            if (fixedRows == 0)
                evenRowBase = baseHeight;
            rowHeight = height / rowCount;
        }
    }
    rowPositions.assign(static_cast<size_t>(std::max(0, rowCount)) + 1, plotRect.bottom);
    for (int i = 1; i <= rowCount; ++i)
        rowPositions[static_cast<size_t>(i)] =
            plotRect.bottom - static_cast<int>(std::lround(static_cast<double>(height) * i / rowCount));
    if (painter != nullptr)
        painter->SetGrid(plotRect, columnCount, rowCount, firstVisible);
}

void CDrawTechKLine::SetBarCount(int count)
{
    // The base goes first, because the series is resized to barCount below.
    CZqMinuteFigure::SetBarCount(count);
    if (count == 0)
        cursorIndex = -1;
    if (series != nullptr) {
        series->Resize(barCount);
        // With no bars left, an empty range is evaluated after the resize.
        if (count == 0)
            series->Evaluate(0, 0);
    }
}

double CDrawTechKLine::GetBarX(int index) const
{
    if (!IsMinuteMode())
        return CZqMinuteFigure::GetBarX(index);
    // The subtraction is done in 64 bits so that extreme indexes cannot wrap into the valid range.
    // An index outside the bars or the slot table gives -1.
    const int64_t slot = static_cast<int64_t>(index) - firstVisible;
    if (index < 0 || index >= barCount || slot < 0 || slot > visibleCount ||
        static_cast<size_t>(slot) >= barSlots.size())
        return -1.0;
    return barSlots[static_cast<size_t>(slot)].x;
}

// Turns a bar number and a value into a pixel. Both parts are -1 when there is no usable scale or
// a number does not fit; without slots only x stays -1.
POINT CDrawTechKLine::AnchorToPoint(double bar, double value)
{
    const POINT none{-1, -1};
    const double range = scaleMax - scaleMin;
    if (range == 0 || !HasScale() || std::isnan(value) || std::isnan(bar))
        return none;
    POINT pt{-1, -1};
    int y = 0;
    // Higher values lie higher up: on a scale of 10 to 20, a height of 200 and a bottom of 250,
    // the value 15 gives y = 150.
    if (!ToDeviceCoordinate(plotRect.bottom - std::trunc((value - scaleMin) * PlotHeight() / range), &y))
        return none;
    pt.y = y;
    if (!barSlots.empty()) {
        int x = 0;
        // Works from the first slot and the unit, not from the table, so a bar off the screen gets
        // an x outside the plot. The fraction of the bar number is dropped.
        if (!ToDeviceCoordinate(std::trunc(barSlots[0].x + (std::trunc(bar) - firstVisible) * unitWidth), &x))
            return none;
        pt.x = x;
    }
    return pt;
}

// With exact zero, the nearest bar position is extrapolated and may lie before the first or after
// the last bar, so callers must check its range. Otherwise a point that hits no slot gives -1.
int CDrawTechKLine::PointToBar(int x, int y, int exact)
{
    if (barSlots.empty())
        return -1;
    if (IsMinuteMode()) {
        // A size above 2 means at least two real bars, as the closing slot counts too. A lone bar
        // takes the whole plot as its unit.
        const double unit = barSlots.size() > 2 ? barSlots[1].x - barSlots[0].x : PlotWidth();
        if (exact == 0) {
            if (!(unit > 0))
                return -1;
            // Each bar owns half a unit on either side. With the first bar at 10 and a unit of 8,
            // x = 13 gives offset 0 and x = 14 gives 1.
            const double offset = std::floor((x - barSlots[0].x + unit / 2) / unit);
            return static_cast<int>(std::clamp(firstVisible + offset, -2147483647.0, 2147483647.0));
        }
        // The cells run from half a unit before one bar to half a unit before the next, and the
        // last ends at the plot's right edge. Each includes its left border only, so no x belongs
        // to two bars.
        double from = barSlots[0].x - unit / 2;
        for (size_t i = 0; i + 1 < barSlots.size(); ++i) {
            const double to = i + 2 < barSlots.size() ? barSlots[i + 1].x - unit / 2 : plotRect.right;
            if (x >= from && x < to)
                return static_cast<int>(i) + firstVisible;
            from = to;
        }
        return -1;
    }
    if (exact != 0) {
        const int hit = CZqMinuteFigure::PointToBar(x, y, 1);
        if (hit < 0)
            return -1;
        const int64_t bar = static_cast<int64_t>(hit) + firstVisible;
        // A hit in the empty slots after the last bar answers with the last bar: with 30 bars from
        // 0, slot 40 gives 29. With no bars it gives 0.
        return bar >= barCount ? std::max(0, barCount - 1) : static_cast<int>(bar);
    }
    if (!(unitWidth > 0))
        return -1;
    const double offset = std::floor((x - barSlots[0].x + unitWidth / 2) / unitWidth);
    return static_cast<int>(std::clamp(firstVisible + offset, -2147483647.0, 2147483647.0));
}

// In minute mode a and b are slot numbers and b is exclusive: 3 and 6 cover slots 3 to 5, one
// pixel wider on each side. The order may be reversed, and without slots the whole plot is
// returned.
RECT CDrawTechKLine::IndexRangeRect(int a, int b)
{
    if (!IsMinuteMode())
        return CZqMinuteFigure::IndexRangeRect(a, b);
    RECT r = plotRect;
    if (barSlots.empty())
        return r;
    const int last = static_cast<int>(barSlots.size()) - 1;
    const int lo = std::clamp(std::min(a, b), 0, last);
    const int hi = std::clamp(std::max(a, b - 1), 0, last);
    r.left = std::max<LONG>(plotRect.left, static_cast<LONG>(barSlots[static_cast<size_t>(lo)].x) - 1);
    r.right = std::min<LONG>(plotRect.right, static_cast<LONG>(barSlots[static_cast<size_t>(hi)].x) + 1);
    return r;
}

// Takes a delivery of bars. An ordinary answer recalculates the lines and may scroll to the end or
// to a wanted bar; a pushed one also updates the scale and repaints as little as it can.
void CDrawTechKLine::SetBarData(const BarDelivery& delivery, CZqView* pHost, int keepTail)
{
    if (delivery.count <= 0)
        return;
    // Only the pointer is taken, so the delivered array must outlive its use by the figure.
    bars = delivery.bars;
    if (cursorIndex >= delivery.count)
        cursorIndex = -1;
    const bool pushed = delivery.answerType == kPushedBarsAnswer;
    const int oldCount = barCount;
    const bool changed = delivery.count != barCount;
    if (changed) {
        SetBarCount(delivery.count);
        if (pushed && series != nullptr)
            series->Recalculate(keepTail != 0 ? delivery.count - 5 : delivery.firstChanged, delivery.count);
    } else if (pushed && series != nullptr) {
        // The count is the same but bar contents may have changed, so the lines are recalculated
        // from the first visible bar on.
        series->Recalculate(firstVisible, delivery.count);
    }
    if (!pushed) {
        if (series != nullptr)
            series->Recalculate(delivery.firstChanged, delivery.count);
        if (delivery.firstChanged == 0 && changed) {
            // A negative pendingFirst means no wish, and the newest bars are shown. A wish for bar
            // 500 with 100 visible waits until 600 bars are there, and is then cleared so that it
            // applies once.
            if (pendingFirst < 0) {
                ScrollTo(pHost, barCount - visibleCount);
            } else if (barCount - visibleCount >= pendingFirst) {
                firstVisible = pendingFirst;
                pendingFirst = -1;
                ScrollTo(pHost, firstVisible);
            }
        }
        return;
    }

    const double oldMax = scaleMax;
    const double oldMin = scaleMin;
    double newMax = oldMax, newMin = oldMin;
    if (series != nullptr) {
        const bool whole = pHost != nullptr && pHost->TestActiveStyle(kPaneIntervalMode) != 0;
        series->Evaluate(whole ? 0 : firstVisible, whole ? barCount : oldCount);
        newMax = series->GetMax();
        newMin = series->GetMin();
    }
    repaintRect.SetRectEmpty();
    // A push can widen the scale but never narrow it: 10 to 20 stays when the new range is 12 to
    // 18. A wider scale moves every bar, so the whole figure is repainted.
    if (newMax > oldMax || newMin < oldMin) {
        scaleMax = std::max(oldMax, newMax);
        scaleMin = std::min(oldMin, newMin);
        ApplyStepRule();
        repaintRect = bounds;
    } else {
        scaleMax = oldMax;
        scaleMin = oldMin;
        // Counts the bars from the first visible one to the end. With 100 visible, 110 or more
        // means the view is far back and stays; 101 to 109 means it was near the end and follows.
        const int64_t d = static_cast<int64_t>(barCount) - firstVisible;
        if (d - 10 >= visibleCount) {
            // the new bars are off screen
        } else if (d > visibleCount) {
            ScrollTo(pHost, barCount - visibleCount);
            return;
        } else {
            // Repaints only about the last ten bars, in slot numbers: with d = 60, slots 50 to 59.
            // The rectangle is widened by a body because bodies reach past the slot's x.
            RECT r = IndexRangeRect(static_cast<int>(std::max<int64_t>(0, d - 10)), static_cast<int>(d));
            const LONG widen = static_cast<LONG>(bodyWidth);
            repaintRect = CRect(r.left - widen, r.top, r.right + widen, r.bottom);
        }
    }
    // The figure itself: the pane that holds it may have no rectangle of its own to repaint.
    if (pHost != nullptr)
        pHost->RedrawObject(this);
}

// Recalculates the series for one stock and redraws. The figure's own barCount stays as it is; the
// delivery's count only limits the recalculation.
void CDrawTechKLine::SetMinuteData(StockEntry* stockEntry, const BarDelivery& delivery, CZqView* pHost, int mode)
{
    if (series == nullptr)
        return;
    // The series' data source shows this stock for the call, whatever way it ends.
    struct Scope {
        FigureSeriesPort* s;
        StockEntry* previous;
        ~Scope() { s->SetCurrentStock(previous); }
    } scope{series, series->SetCurrentStock(stockEntry)};
    if (delivery.count <= 0) {
        // An empty delivery only marks the series as not filled; the old bars pointer stays.
        series->SetFilled(false);
        return;
    }
    series->SetFilled(true);
    bars = delivery.bars;
    const bool pushed = delivery.answerType == kPushedBarsAnswer;
    if (barCount != series->GetSize()) {
        series->Resize(barCount);
    } else if (delivery.count != barCount || mode == 2) {
        series->Resize(barCount);
        if (pushed) {
            // Mode 1 recalculates just the visible bars here; other modes take the delivered
            // range.
            if (mode == 1)
                series->Recalculate(firstVisible, VisibleEnd());
            else
                series->Recalculate(delivery.firstChanged, delivery.count);
        }
    }
    series->Recalculate(delivery.firstChanged, delivery.count);
    if (pushed)
        series->Evaluate(firstVisible, VisibleEnd());
    if (pHost != nullptr)
        pHost->RedrawObject(this);
}
