/*
 * Keeps the visible bars, zoom, cursor and value scale of one chart band in step with the series
 * that calculates its values. A typical change moves the window, evaluates the series over it,
 * takes the maximum and minimum as the scale, rounds that scale with the step rule and asks the
 * host to redraw. Bar indices count from the first loaded bar, while slots count from
 * firstVisible. The series is owned here and replaced in several places; bars, data set and host
 * are borrowed. Many methods work without a series, so null is a normal state for it.
 */
#include "chartlib/objects/DrawTechKLine.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/objects/FigureLines.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/ZqView.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/DC.h"
#include "shared/market/BarRecord.h"
#include "shared/market/StockEntry.h"

CObject* CDrawTechKLine::CreateObject()
{
    return new CDrawTechKLine(0);
}
ZQ_IMPLEMENT_RUNTIMECLASS(CDrawTechKLine, CZqMinuteFigure, 0, CDrawTechKLine::CreateObject)

const float kZoomUnitsNormal[17] = {kFitAllUnit, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 40, 50, 60, 70, 80};
// Level 0 is an ordinary width of 20 here, not the fit-all unit, yet CheckZoomFits tests it in the
// same way.
const float kZoomUnitsWide[17] = {20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 123, 140, 150, 160, 170, 180};

namespace {

constexpr int kTitleStripHeight = 14;
constexpr size_t kTitleTextLimit = 1280;
constexpr int kLargestExtraBars = 500;
constexpr int kParameterLimit = 360;

bool IsValidBar(const BarRecord& bar)
{
    return !IsInvalidBarDate(static_cast<uint32_t>(bar.date));
}

// At most limit bytes of GBK text, never the first byte of a character alone.
CString CutText(LPCSTR text, size_t limit)
{
    size_t n = 0;
    while (text[n] != '\0' && n < limit) {
        // With a limit of 3, two double-byte characters are cut to the first one, since 2 + 2
        // exceeds 3. The test of the next byte keeps a lone lead byte at the end from stepping
        // over the terminator.
        const bool lead = static_cast<unsigned char>(text[n]) >= 0x81 && text[n + 1] != '\0';
        const size_t width = lead ? 2 : 1;
        if (n + width > limit)
            break;
        n += width;
    }
    return CString(text, static_cast<int>(n));
}

}  // namespace

float BodyForUnit(float unit, bool wide, float currentBody)
{
    // The fit-all unit keeps its marker body whatever the body was, so that the layout fits.
    if (unit == kFitAllUnit)
        return unit;
    // The body in use before the change picks the rule, so one unit can give two results: unit 8
    // becomes 8 - 2 = 6 after a body above 3, but 7 after a narrower one. The lower bound keeps
    // unit 1 at body 1 instead of 0.75.
    if (wide || currentBody > 3)
        return std::max(1.0f, unit - unit / 4);
    return unit - 1;
}

CDrawTechKLine::CDrawTechKLine(int) {}

CDrawTechKLine::CDrawTechKLine()
{
    figureStyle = kFigureCost;
    firstVisible = 0;
    pendingFirst = -1;
    clickAction = -1;
    unitWidth = kZoomUnitsNormal[0];
    bodyWidth = BodyForUnit(unitWidth, false, 0);
    plotRect.top += kTitleStripHeight;
    rowHeight = 36;
    Layout();
}

CDrawTechKLine::CDrawTechKLine(const RECT& rect, CZqView* pHost, LPCSTR indicatorName, int zoomLevel,
                               const CDrawTechKLine* copyFrom, CExpression* formulaObject, const RECT& margins)
    : CZqMinuteFigure(rect, margins)
{
    host = pHost;
    figureStyle = kFigureKLine;
    Init(indicatorName, zoomLevel, copyFrom, formulaObject);
}

CDrawTechKLine::CDrawTechKLine(const RECT& rect, CZqView* pHost, int mode, int zoomLevel)
    : CZqMinuteFigure(rect, RECT{0, 0, 0, 0})
{
    host = pHost;
    // The style must be set before Init, which creates a series only for the K-line style. Mode -1
    // therefore gives a figure without one.
    figureStyle = mode == -1 ? kFigureMinute : kFigureKLine;
    Init(nullptr, zoomLevel, nullptr, nullptr);
}

CDrawTechKLine::~CDrawTechKLine()
{
    // The selection is given up first, so that it does not keep pointing at a destroyed figure.
    ForgetSelectedFigure(this);
    delete series;
}

void CDrawTechKLine::Init(LPCSTR indicatorName, int zoomLevel, const CDrawTechKLine* copyFrom,
                          CExpression* formulaObject)
{
    cursorIndex = lastCursorDrawn = 0;
    barCount = 0;
    // The scale starts inverted, with the maximum far below the minimum, so that the first
    // ordinary value compared with it replaces both ends.
    scaleMax = -2147483648.0;
    scaleMin = 2147483647.0;
    valueStep = 0;
    fixedRows = 0;
    rowCount = 0;
    evenRowBase = 0;
    if ((figureStyle & kFigureKLine) != 0) {
        rowHeight = 54;
        FigureServices* services = GetFigureServices();
        const char* name = indicatorName != nullptr ? indicatorName : "";
        // Without registered services the series stays null and the band still comes up, with the
        // inverted scale and no rows.
        series = services != nullptr ? services->CreateSeries(formulaObject != nullptr ? "" : name, false, this)
                                     : nullptr;
        if (series != nullptr) {
            if (formulaObject != nullptr)
                series->BindExpression(formulaObject);
            else
                series->BindFormula(name, 1);
            TakeScaleFromSeries();
            if (series->GetRowCount() > 0)
                rowCount = series->GetRowCount();
        }
        plotRect.top += kTitleStripHeight;
    }
    // No bars are loaded yet, so the scroll position of the copied figure is only parked in
    // pendingFirst and firstVisible is not taken from it.
    if (copyFrom != nullptr) {
        cursorIndex = copyFrom->cursorIndex;
        lastCursorDrawn = copyFrom->lastCursorDrawn;
        pendingFirst = copyFrom->firstVisible;
    } else {
        firstVisible = 0;
        pendingFirst = -1;
    }
    titleOffset = 0;
    dataSet = nullptr;
    outsideDraw = 0;
    // Zooming comes last because it reads the style, series, data set and bar count set above.
    // With the data set still null, a level is looked up in the normal table.
    SetZoom(zoomLevel, nullptr, copyFrom, -1);
}

void CDrawTechKLine::TakeScaleFromSeries()
{
    if (series == nullptr)
        return;
    scaleMax = series->GetMax();
    scaleMin = series->GetMin();
}

void CDrawTechKLine::ApplyStepRule()
{
    // Testing the difference catches infinite and NaN ends as well, because neither leaves a
    // finite range.
    if (!HasScale() || !std::isfinite(scaleMax - scaleMin)) {
        valueStep = 0;
        return;
    }
    // The range stays a double: cut to whole units it would lower the top of a fractional
    // scale below values on screen, and a price scale's range is whole already.
    const double range = scaleMax - scaleMin;
    // Only the top moves: with a minimum of 10 and an adjusted range of 50 the maximum becomes 60.
    scaleMax = scaleMin + StepRule(range, &valueStep);
}

bool CDrawTechKLine::PaneHas(CZqView* pHost, uint32_t bits) const
{
    return pHost != nullptr && pHost->TestActiveStyle(bits) != 0;
}

int CDrawTechKLine::VisibleEnd() const
{
    // The end is exclusive and capped at the loaded bars: first 90 with 50 slots and 120 bars
    // gives 120. The sum is made in 64 bits so that it cannot overflow before the cap.
    return static_cast<int>(std::min<int64_t>(barCount, static_cast<int64_t>(firstVisible) + visibleCount));
}

bool CDrawTechKLine::IsInAnalysisMode() const
{
    FigureHostPane* pane = dataSet != nullptr ? dataSet->GetHostPane() : nullptr;
    return pane != nullptr && pane->GetModeByte() == 1;
}

int CDrawTechKLine::SetZoom(int level, CZqView* pHost, const CDrawTechKLine* copyFrom, int slotCount)
{
    // A negative level means no change, unless another figure's widths are to be copied, in which
    // case the level is not used.
    if (level < 0 && copyFrom == nullptr)
        return 0;
    if (IsMinuteMode()) {
        // Minute figures have no bar widths; the level is only remembered and the caller's slot
        // count becomes the visible count directly.
        unitWidth = bodyWidth = 0;
        minuteZoomIndex = level;
        visibleCount = slotCount;
    } else if (copyFrom != nullptr) {
        unitWidth = copyFrom->unitWidth;
        bodyWidth = copyFrom->bodyWidth;
    } else {
        level = std::clamp(level, 0, kZoomLevels - 1);
        const bool wide = IsInAnalysisMode();
        unitWidth = (wide ? kZoomUnitsWide : kZoomUnitsNormal)[level];
        bodyWidth = BodyForUnit(unitWidth, wide, bodyWidth);
    }
    Layout();
    if (pHost != nullptr)
        pHost->RedrawObject(this);
    const int extra = series != nullptr ? series->GetExtraRightBars() : 0;
    // Positive when the slots outnumber the bars: 100 slots, 80 bars and 5 extra bars on the right
    // give 25. A negative result means that not all bars fit.
    return visibleCount - barCount + extra;
}

// Answers 1 at once for every level but the first. Level 0 passes only when the bars fill the
// visible slots, so 60 bars in 100 slots give 0.
int CDrawTechKLine::CheckZoomFits(int level)
{
    level = std::clamp(level, 0, kZoomLevels - 1);
    const float unit = (IsInAnalysisMode() ? kZoomUnitsWide : kZoomUnitsNormal)[level];
    if (level != 0 || (unit != kFitAllUnit && unit != kZoomUnitsWide[0]))
        return 1;
    if (painter != nullptr) {
        MeasurePlot(HostWindow(host));
        // A band of price bars keeps its row height; the others, including those without a series,
        // take the painter's.
        if (series == nullptr || !series->IsBarSeries())
            rowHeight = painter->GetTitleRowHeight();
    }
    return barCount >= visibleCount ? 1 : 0;
}

void CDrawTechKLine::ScrollTo(CZqView* pHost, int first)
{
    if (pHost == nullptr)
        return;
    // The limit is the last bar, not the last full page, so slots on the right may stay empty. The
    // inner maximum keeps the bounds in order when there are no bars, which gives 0.
    firstVisible = std::clamp(first, 0, std::max(0, barCount - 1));
    if (painter != nullptr)
        painter->ClearCursorMarks();
    // In this mode the scale describes the visible bars while the series ends up evaluated over
    // all of them. The extremes are therefore read between the two passes, before the second can
    // replace them.
    if (PaneHas(pHost, kPaneIntervalMode) && series != nullptr) {
        series->Evaluate(firstVisible, VisibleEnd());
        const double max = series->GetMax();
        const double min = series->GetMin();
        series->Evaluate(0, barCount);
        scaleMax = max;
        scaleMin = min;
        ApplyStepRule();
    } else if (!IsMinuteMode() && series != nullptr) {
        series->Evaluate(firstVisible, VisibleEnd());
        TakeScaleFromSeries();
        ApplyStepRule();
    }
    repaintRect = bounds;
    pHost->RedrawObject(this);
}

void CDrawTechKLine::SetCursor(int index, CZqView* pHost, CDC* pDC)
{
    cursorIndex = index;
    // A replay keeps its own scroll position: the cursor (or a pushed quote moving it) may
    // be on a bar the replay still hides.
    const bool follow = inReplay == 0;
    if (follow && index >= 0 && index < firstVisible) {
        ScrollTo(pHost, index);
    } else if (follow && index >= static_cast<int64_t>(firstVisible) + visibleCount) {
        // The cursor becomes the last visible bar: index 130 with 100 slots scrolls to 31, which
        // shows bars 31 to 130.
        ScrollTo(pHost, index - visibleCount + 1);
    } else if (IsMinuteMode() && pDC != nullptr && pHost != nullptr) {
        repaintRect = bounds;
        pHost->RedrawObject(this);
    }
    if (PlotHeight() > 0 && pDC != nullptr)
        DrawTitleValues(pDC, titleOffset);
    // This runs after any scrolling, over all bars and not just the visible ones; a result of -1
    // is taken as a request to redraw.
    if (series != nullptr && series->Recalculate(0, barCount) == -1 && pHost != nullptr)
        pHost->RedrawObject(this);
}

// pageOffset is the position within the current page, so single steps turn the page only at its
// edge. With 50 visible bars and steps of 1, a forward turn leaves -50 + 1 = -49, the next 49
// calls count up to 0, and the one after that turns again. Backward steps count down and turn when
// the offset's size equals visibleCount.
int CDrawTechKLine::PageBars(int steps, int reset)
{
    // The notification carries firstVisible as ScrollTo left it after clamping, which can differ
    // from the position asked for.
    auto scroll = [this](int first) {
        ScrollTo(host, first);
        const uint8_t code = 17;
        OnScrollNotify(host, firstVisible, &code);
    };
    // A reset returns 1 only when there was an offset to undo; it then shows the last full page,
    // or starts at bar 0 when the bars do not fill one.
    if (reset != 0) {
        if (pageOffset == 0)
            return 0;
        pageOffset = 0;
        scroll(barCount - visibleCount);
        return 1;
    }
    if (steps > 0 && pageOffset >= 0) {
        const int64_t end = static_cast<int64_t>(firstVisible) + visibleCount;
        if (end == barCount) {
            pageOffset = 0;
            return 0;
        }
        // A window reaching past the data is pulled back to end on the last bar: with 120 bars, 50
        // slots and first 90 it goes to 70. The offset is not touched.
        if (end > barCount) {
            scroll(barCount - visibleCount);
            return 0;
        }
        scroll(firstVisible + visibleCount + 1);
        pageOffset = -visibleCount;
    } else if (steps <= 0 && std::abs(pageOffset) == visibleCount) {
        const int back = firstVisible - visibleCount + 1;
        if (back < 0) {
            scroll(1);
            pageOffset = 0;
            return 0;
        }
        scroll(back);
        pageOffset = 0;
    }
    pageOffset += steps;
    Redraw(host);
    return 0;
}

// Takes ownership of newSeries, which must not be the series already held, since that one is
// deleted first. Null leaves the band without a series and keeps its name and row count.
void CDrawTechKLine::ReplaceSeries(FigureSeriesPort* newSeries, CZqView* pHost)
{
    delete series;
    series = newSeries;
    if (series != nullptr) {
        SetName(series->GetName());
        if (series->GetRowCount() > 0)
            rowCount = series->GetRowCount();
    }
    // The count is renewed before the evaluation because VisibleEnd caps the range by it.
    SetBarCount(dataSet != nullptr ? dataSet->GetBarCount() : barCount);
    if (series != nullptr) {
        series->Evaluate(firstVisible, VisibleEnd());
        TakeScaleFromSeries();
        ApplyStepRule();
    }
    if (pHost != nullptr)
        pHost->RedrawObject(this);
}

void CDrawTechKLine::RebindFormula(LPCSTR formulaName, CExpression* formulaObject)
{
    // Passing the formula object that is already bound removes the series instead of binding it
    // again.
    if (series != nullptr && formulaObject != nullptr && series->GetFormula() == formulaObject) {
        delete series;
        series = nullptr;
        if (host != nullptr)
            host->RedrawObject(this);
        return;
    }
    FigureServices* services = GetFigureServices();
    if (services == nullptr)
        return;
    const char* name = formulaName != nullptr ? formulaName : "";
    // The candidate is held apart until its binding succeeds, so a failure frees it and leaves the
    // current series in use. A successful swap neither evaluates the new series nor takes its
    // scale or redraws, which is left to the caller.
    std::unique_ptr<FigureSeriesPort> made(services->CreateSeries(formulaObject != nullptr ? "" : name, false, this));
    if (!made)
        return;
    const int bound = formulaObject != nullptr ? made->BindExpression(formulaObject) : made->BindFormula(name, 1);
    if (bound == 0)
        return;  // the old series stays
    delete series;
    series = made.release();
}

void CDrawTechKLine::RecalculateAll(CZqView* pHost)
{
    if (series == nullptr || bars == nullptr || pHost == nullptr)
        return;
    // All bars are recalculated before the visible part is evaluated. The scale fields are not
    // taken again here.
    series->Recalculate(0, barCount);
    series->Evaluate(firstVisible, VisibleEnd());
    pHost->RedrawObject(this);
}

int CDrawTechKLine::RequestedExtraBars() const
{
    std::vector<CDrawTechKLine*> group;
    if (painter != nullptr)
        group = painter->GroupFigures();
    // A figure outside any group counts as a group of one; the cast only fits the list's type, and
    // nothing is changed through it.
    if (group.empty())
        group.push_back(const_cast<CDrawTechKLine*>(this));
    int largest = 0;
    for (const CDrawTechKLine* figure : group)
        if (figure != nullptr && figure->series != nullptr)
            largest = std::max(largest, figure->series->GetLargestParameterBelow(kParameterLimit));
    // The longest parameter plus one screen, less what is loaded: 250 + 100 - 200 asks for 150
    // bars. A negative result, as with 800 loaded bars, gives the full 500, and so does anything
    // above 500.
    const int64_t extra = static_cast<int64_t>(largest) + visibleCount - barCount;
    return extra < 0 || extra > kLargestExtraBars ? kLargestExtraBars : static_cast<int>(extra);
}

std::vector<CDrawTechKLine*> CDrawTechKLine::ScaleGroup() const
{
    std::vector<CDrawTechKLine*> group;
    if (painter != nullptr)
        group = painter->GroupFigures();
    FigureHostPane* pane = dataSet != nullptr ? dataSet->GetHostPane() : nullptr;
    if (group.empty() && pane != nullptr)
        group = pane->GetFigureGroup(this);
    return group;
}

void CDrawTechKLine::DrawTitleValues(CDC* pDC, int offset)
{
    if (IsVisible() == 0 || series == nullptr || painter == nullptr)
        return;
    painter->BeginPaint(pDC);
    // A figure overlaid on others in its group writes its title after the last one shown.
    int left = plotRect.left;
    bool after = false;
    // Only members before this one matter, so the search stops at itself. The last visible one
    // with a drawn title decides where this title starts.
    for (const CDrawTechKLine* member : ScaleGroup()) {
        if (member == this)
            break;
        if (member != nullptr && member->IsVisible() != 0 && member->series != nullptr && member->m_titleEnd > 0) {
            left = member->m_titleEnd;
            after = true;
        }
    }
    // m_titleEnd still holds the end of the previous title here, so the strip has to be cleared
    // before the new title overwrites that value. An unchanged cursor skips the clearing.
    if (lastCursorDrawn >= 0 && lastCursorDrawn != cursorIndex)
        painter->FillTitleStrip(pDC, left + titleOffset, m_titleEnd);
    painter->SetTitleStart(after ? left + titleOffset : 0);
    m_titleEnd = series->DrawTitle(pDC, cursorIndex, priceDivisor, priceDecimals, offset);
    lastCursorDrawn = cursorIndex;
    painter->EndPaint(pDC);
}

// The price is in stored units, not divided by priceDivisor. Bars with an invalid date are passed
// over, and kInvalidValue is returned when no valid bar is in view.
double CDrawTechKLine::GetFirstVisibleOpen() const
{
    if (painter == nullptr || bars == nullptr || firstVisible >= barCount)
        return kInvalidValue;
    for (int i = std::max(0, firstVisible); i < VisibleEnd(); ++i)
        if (IsValidBar(bars[i]))
            return bars[i].open;
    return kInvalidValue;
}

int CDrawTechKLine::GetHighLow(int first, int end, int* low) const
{
    double high = 0, lowest = 0;
    int hi = -1, lo = -1;
    const BarRecord* source = bars;
    end = std::min(end, barCount);
    double h = -2147483648.0, l = 2147483647.0;
    if (source != nullptr)
        for (int i = std::max(0, first); i < end; ++i) {
            if (!IsValidBar(source[i]))
                continue;
            // The index test accepts the first valid bar whatever its price, so the starting
            // extremes never reach the result.
            if (hi < 0 || source[i].high > h) {
                h = source[i].high;
                hi = i;
            }
            if (lo < 0 || source[i].low < l) {
                l = source[i].low;
                lo = i;
            }
        }
    if (hi >= 0) {
        high = h;
        lowest = l;
    }
    if (low != nullptr)
        *low = static_cast<int>(lowest);
    // Both results lose their fraction toward zero, so 12.9 is returned as 12. A range without a
    // valid bar gives 0 for both.
    return static_cast<int>(high);
}

// The end is exclusive and the range is clipped to the loaded bars. Without a valid bar the prices
// are 0 and both indices stay -1. The strict comparisons keep the earliest of equal highs or lows,
// and each output may be null.
void CDrawTechKLine::GetRangeStats(int first, int end, double* low, double* high, BarRangeStats* stats) const
{
    BarRangeStats result;
    double h = 0, l = 0;
    end = std::min(end, barCount);
    if (bars != nullptr)
        for (int i = std::max(0, first); i < end; ++i) {
            if (!IsValidBar(bars[i]))
                continue;
            if (result.highIndex < 0 || bars[i].high > h) {
                h = bars[i].high;
                result.highIndex = i;
            }
            if (result.lowIndex < 0 || bars[i].low < l) {
                l = bars[i].low;
                result.lowIndex = i;
            }
            result.volume += bars[i].volume;
        }
    if (low != nullptr)
        *low = l;
    if (high != nullptr)
        *high = h;
    if (stats != nullptr)
        *stats = result;
}

// A binary search that needs ascending dates. It returns the index, -1 for a miss or -2 without
// data. After a miss, nearest is the last valid bar before the date: for 25 among 10, 20, 30 it is
// 1, and for 5 it is -1. After a hit it does not point at the hit, so use the return value.
int CDrawTechKLine::FindBarByDate(uint32_t date, int* nearest) const
{
    const BarRecord* source = dataSet != nullptr ? dataSet->GetBars() : bars;
    const int count = dataSet != nullptr ? dataSet->GetBarCount() : barCount;
    if (nearest != nullptr)
        *nearest = -1;
    if (source == nullptr || count <= 0)
        return -2;
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        // An invalid bar is stepped over: the nearest valid one at or below mid, else above.
        int probe = mid;
        while (probe >= lo && IsInvalidBarDate(static_cast<uint32_t>(source[probe].date)))
            --probe;
        if (probe < lo) {
            probe = mid + 1;
            while (probe <= hi && IsInvalidBarDate(static_cast<uint32_t>(source[probe].date)))
                ++probe;
            // Neither side of mid holds a valid bar, so nothing is left to compare.
            if (probe > hi)
                break;
        }
        const uint32_t at = static_cast<uint32_t>(source[probe].date);
        if (at == date)
            return probe;
        if (at < date) {
            if (nearest != nullptr)
                *nearest = probe;
            // If the probe lies below mid, the bars between them are invalid and are skipped too;
            // if it lies above, it is the bound itself.
            lo = std::max(probe, mid) + 1;
        } else {
            hi = probe - 1;
        }
    }
    return -1;
}

// The two dates may come in either order and both ends count. A missing start moves to the next
// later bar and a missing end to the nearest earlier one: for bars dated 10, 20, 30 the range 15
// to 25 gives a = 1, b = 1 and one bar. A range before all the data gives 0.
int CDrawTechKLine::CountBarsBetween(const uint32_t range[2]) const
{
    if (bars == nullptr || barCount <= 0)
        return 0;
    int nearA = -1, nearB = -1;
    int a = FindBarByDate(std::min(range[0], range[1]), &nearA);
    int b = FindBarByDate(std::max(range[0], range[1]), &nearB);
    if (a == -2 || b == -2)
        return 0;
    if (a < 0)
        a = nearA + 1;
    if (b < 0)
        b = nearB;
    return std::max(0, b - a + 1);
}

double CDrawTechKLine::GetBarXByIndex(int index) const
{
    if (index < firstVisible || index >= VisibleEnd())
        return -1.0;
    const size_t slot = static_cast<size_t>(index - firstVisible);
    // The slot table may be shorter than the visible range, and such a bar answers -1 like one out
    // of view.
    return slot < barSlots.size() ? barSlots[slot].x : -1.0;
}

bool CDrawTechKLine::GetBarDate(int index, ChartDate* date) const
{
    if (overlaid != 0 || series == nullptr || !series->IsBarSeries() || bars == nullptr || date == nullptr)
        return false;
    // index counts from the first visible bar here, whereas GetBarXByIndex takes a position in the
    // whole data.
    const int64_t at = static_cast<int64_t>(firstVisible) + index;
    if (index < 0 || at >= barCount)
        return false;
    FigureHostPane* pane = dataSet != nullptr ? dataSet->GetHostPane() : nullptr;
    *date = DecodeChartDate(pane != nullptr ? pane->GetPeriodType() : 6, static_cast<uint32_t>(bars[at].date));
    return !date->empty;
}

int CDrawTechKLine::DrawSeriesScaled(CDC* pDC, int, const CZqMinuteFigure* unitSource, int, int count, double max,
                                     double min, double)
{
    if (series == nullptr)
        return 0;
    series->Evaluate(firstVisible, static_cast<int>(std::min<int64_t>(barCount, int64_t{firstVisible} + count)));
    double top = series->GetMax();
    double bottom = series->GetMin();
    const double unit = unitSource != nullptr && unitSource->priceDivisor != 0 ? unitSource->priceDivisor : 1;
    // -1 means no outer limit. Other limits are brought to series units first, so 1250 with a
    // divisor of 100 becomes 12.5, and they can only widen the scale.
    if (max != -1)
        top = std::max(top, max / unit);
    if (min != -1)
        bottom = std::min(bottom, min / unit);
    scaleMax = top;
    scaleMin = bottom;
    // Only the step is taken; the adjusted range is ignored, so the top stays where it was, unlike
    // in ApplyStepRule.
    StepRule(HasScale() ? scaleMax - scaleMin : 0, &valueStep);
    DrawTitleValues(pDC, titleOffset);
    return 1;
}

void CDrawTechKLine::SetSelected(bool on)
{
    if (series == nullptr)
        return;
    const bool was = series->IsSelectedMark();
    series->SetSelectedMark(on);
    if (was != on && host != nullptr)
        host->RedrawObject(this);
}

bool CDrawTechKLine::IsSelected() const
{
    // The mark alone is not enough: a series that is not filled counts as unselected even while it
    // carries the mark.
    return series != nullptr && series->IsSelectedMark() && series->IsFilled();
}

int CDrawTechKLine::GetPercentOfFirst(double* high, double* low) const
{
    if (high != nullptr)
        *high = 0;
    if (low != nullptr)
        *low = 0;
    const double raw = GetFirstVisibleOpen();
    const double divisor = priceDivisor != 0 ? priceDivisor : 1;
    const double open = raw / divisor;
    // An opening price near zero is refused because it divides below; both outputs then stay 0.
    if (raw == kInvalidValue || std::fabs(open) <= 0.001)
        return 0;
    int lowest = 0;
    // With a divisor of 100, an open of 1000, a high of 1100 and a low of 950 give +10 and -5
    // percent.
    const double highest = GetHighLow(firstVisible, VisibleEnd(), &lowest) / divisor;
    if (high != nullptr)
        *high = (highest - open) * 100 / open;
    if (low != nullptr)
        *low = (lowest / divisor - open) * 100 / open;
    return 1;
}

int CDrawTechKLine::SetTitleText(LPCSTR text)
{
    if (series == nullptr || !series->IsBarSeries())
        return 0;
    CString source = text != nullptr ? text : "";
    if (source.IsEmpty() && stock != nullptr)
        source = CString(stock->name, static_cast<int>(strnlen(stock->name, sizeof(stock->name))));
    series->SetTitle(CutText(source, kTitleTextLimit));
    return 1;
}

void CDrawTechKLine::OnNotify(CZqView*, int message, LPARAM formulaObject)
{
    // The message's LPARAM must hold a CExpression pointer or zero; flag 1 lets the painter see
    // the message too.
    OnFormulaNotify(1, static_cast<UINT>(message), reinterpret_cast<CExpression*>(formulaObject));
}

void CDrawTechKLine::OnFormulaNotify(int flag, UINT message, CExpression* formulaObject)
{
    // These two messages keep the bound series and only refresh its values. Any other message with
    // a formula object builds a new series from that formula's name and kind.
    const bool keepsFormula = message == g_msgCompileUpdateData || message == g_msgCompileUpdateData - 1;
    if (!keepsFormula && flag != 0 && host != nullptr && painter != nullptr) {
        WindowClientDC dc(HostWindow(host));
        painter->OnMessage(dc.Get(), message);
    }
    if (series != nullptr && formulaObject != nullptr) {
        if (!keepsFormula) {
            FigureServices* services = GetFigureServices();
            std::unique_ptr<FigureSeriesPort> made(services != nullptr ? services->CreateSeries("", false, this)
                                                                       : nullptr);
            if (!made || made->BindFormula(formulaObject->GetName(), formulaObject->m_kind) == 0)
                return;  // the old series and scale stay
            delete series;
            series = made.release();
        }
        // The bar count has to be current before the recalculation and VisibleEnd use it, above
        // all for a series just created.
        SetBarCount(dataSet != nullptr ? dataSet->GetBarCount() : barCount);
        series->Recalculate(0, barCount);
        const bool whole = PaneHas(host, kPaneIntervalMode);
        series->Evaluate(whole ? 0 : firstVisible, whole ? barCount : VisibleEnd());
        TakeScaleFromSeries();
        ApplyStepRule();
        repaintRect = bounds;
        if (host != nullptr)
            host->RedrawObject(this);
    } else if (series != nullptr && overlaid == 0) {
        // Without a formula object there is nothing to recalculate, and only a figure not overlaid
        // on another resets its line colours.
        series->ResetLineColours();
    }
}

void CDrawTechKLine::AfterHitTest(int code, CZqView* pHost)
{
    // With a line selected, this code concerns that line alone, so the series is not recalculated.
    if (code == -32000 && selectedLine != nullptr) {
        CFigureLines(*this).AfterHitTest(code, pHost);
        if (pHost != nullptr)
            pHost->RedrawObject(this);
        return;
    }
    if (series == nullptr || !series->IsFilled())
        return;
    series->Recalculate(0, barCount);
    // The evaluation runs to the last loaded bar, not just to the end of the window, so the scale
    // can include bars to its right.
    series->Evaluate(firstVisible, barCount);
    TakeScaleFromSeries();
    ApplyStepRule();
    if (pHost != nullptr)
        pHost->RedrawObject(this);
}

int CDrawTechKLine::OnZoomRequest(const FigureSelection* request)
{
    if (request == nullptr)
        return 0;
    if (request->kind == 1 || request->kind == 2) {
        if (request->value == 0)
            return 0;
        // Kind 1 gives the number of bars to fit and kind 2 the width itself. A plot of 802 pixels
        // for 100 bars gives a unit of 8; the body is first 7, then 7 - 1.75 = 5.25, cut to 5.
        // Zero is refused above because it would be the divisor.
        unitWidth = request->kind == 1 ? static_cast<float>(PlotWidth() - 2) / request->value : request->value;
        float body = unitWidth - 1;
        if (body > 3)
            body = static_cast<float>(static_cast<int>(body - body / 4));
        bodyWidth = std::min(body, unitWidth);
        cursorIndex = static_cast<int>(request->index);
    } else if (request->kind == 3 || request->kind == 4) {
        const int zoomed = DragZoom(request);
        if (zoomed != 0 && host != nullptr)
            host->RedrawObject(this);
        return zoomed;
    }
    // Kinds 1 and 2 arrive here with new widths; an unknown kind changes none but is still laid
    // out and redrawn. Only the drag kinds return a result other than 0.
    Layout();
    if (host != nullptr)
        host->RedrawObject(this);
    return 0;
}
