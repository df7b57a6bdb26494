/*
 * Turns pixels into (bar, value) pairs and back for a plotted series, and gathers the ranges its
 * scale is built from. The setters and SetBounds store geometry in the shared fields and then call
 * the virtual Layout, which is where a subclass rebuilds positions. The conversions read plotRect,
 * scaleMin, scaleMax, barCount and barSlots, so these must be current before a point is converted.
 * The range helpers take the running maximum and minimum from the caller, which lets several
 * series be folded into one scale. Painting goes through the owned painter, and drawn lines are
 * reference holders released in the destructor.
 */
#include "chartlib/objects/ZqMinuteFigure.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/CalcValue.h"
#include "formula/engine/FormulaMarkers.h"
#include "platform/classlib/DC.h"
#include "shared/market/BarRecord.h"

IMPLEMENT_DYNCREATE(CZqMinuteFigure, CZqDrawObj)

namespace {

// Marks a missing value in integer series and bar fields, and also serves as the seed for a
// minimum and the cap of a deviation.
constexpr int32_t kInvalidInt = 2147483647;
// The most price decimals a figure shows when its format is limited.
constexpr int kMaxPriceDecimals = 4;

// Falls back to a plain FigurePainterPort when there are no services or they create nothing, so a
// figure built with a rectangle has a painter. The caller owns the result.
FigurePainterPort* NewPainter(CZqMinuteFigure* owner)
{
    FigureServices* services = GetFigureServices();
    FigurePainterPort* made = services != nullptr ? services->CreatePainter(owner) : nullptr;
    return made != nullptr ? made : new FigurePainterPort;
}

}  // namespace

WindowClientDC::WindowClientDC(HWND window) : m_window(NULL)
{
    // m_window is set only once a context was obtained, so it doubles as the flag that Get() and
    // the destructor test.
    HDC hdc = window != NULL ? ::GetDC(window) : NULL;
    if (hdc != NULL) {
        m_window = window;
        m_dc.Attach(hdc);
    }
}

WindowClientDC::~WindowClientDC()
{
    // Detach takes the handle out of m_dc before the release, so the member's own destructor no
    // longer holds it.
    if (m_window != NULL)
        ::ReleaseDC(m_window, m_dc.Detach());
}

bool ToDeviceCoordinate(double value, int* out)
{
    // NaN is refused first because clamp lets it through and its conversion to int is undefined.
    // Infinities are clamped, so 1e12 and +infinity both give 134217727. On false, out is
    // untouched.
    if (std::isnan(value))
        return false;
    const double limit = kGdiCoordinateLimit;
    *out = static_cast<int>(std::clamp(value, -limit, limit));
    return true;
}

// Leaves painter null, unlike the other constructor, which is why the methods here test it before
// use.
CZqMinuteFigure::CZqMinuteFigure() : lines(10) {}

CZqMinuteFigure::CZqMinuteFigure(const RECT& rect, const RECT& margins) : CZqDrawObj(rect), lines(1)
{
    // The painter receives this figure before plotRect, the scale and barCount are filled in, so
    // creating it must not depend on them.
    painter = NewPainter(this);
    AddStyle(kZqStyleNoIntersect);
    // Margins shrink the rectangle on each side: {0,0,400,300} with margins {40,20,10,30} gives
    // the plot {40,20,390,270}.
    plotRect = ClampPlot(RECT{rect.left + margins.left, rect.top + margins.top, rect.right - margins.right,
                              rect.bottom - margins.bottom});
    // Equal bounds mean a range of 0, so AnchorToPoint answers {-1,-1} until a real scale is set.
    scaleMax = scaleMin = 0;
    barCount = 241;
    rowHeight = 18;
    if (const ColorItem* colour = GetPublicData()->GetIndicatorLineColor(0))
        formula.style = *colour;
}

CZqMinuteFigure::~CZqMinuteFigure()
{
    delete painter;
    delete[] selection.item;
    // GetNext advances pos before the line is released, and RemoveAll then drops the pointers,
    // which must not be used any more.
    POSITION pos = lines.GetHeadPosition();
    while (pos != NULL)
        static_cast<CZqDrawObj*>(lines.GetNext(pos))->Release();
    lines.RemoveAll();
}

// Only the far edges are tested: {-50,10,-5,200} becomes {0,10,0,200}, while {-50,10,100,200}
// stays as it is.
RECT CZqMinuteFigure::ClampPlot(const RECT& rect)
{
    RECT r = rect;
    if (r.right < 0)
        r.left = r.right = 0;
    if (r.bottom < 0)
        r.top = r.bottom = 0;
    return r;
}

// The whole rectangle becomes the plot, without the constructor's margins. Layout runs last so
// that it sees the new plotRect, and it runs for a null rect too.
int CZqMinuteFigure::SetBounds(const RECT* rect, CZqView* pHost)
{
    const int result = CZqDrawObj::SetBounds(rect, pHost);
    if (rect != nullptr)
        plotRect = ClampPlot(*rect);
    Layout();
    return result;
}

// Gives the plot rectangle in screen coordinates when the host has a window, in the host's device
// coordinates when it has none, and unconverted without a host.
int CZqMinuteFigure::GetDragLimits(RECT* out, int, int)
{
    if (out == nullptr)
        return 0;
    CRect r(painter != nullptr ? painter->GetPlotRect() : plotRect);
    if (host != nullptr) {
        host->RectToDevice(r);
        if (HWND window = host->GetHostWindow()) {
            POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
            ::ClientToScreen(window, &corners[0]);
            ::ClientToScreen(window, &corners[1]);
            r = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
        }
    }
    *out = r;
    return 1;
}

// Paints just the formula title and keeps its width in titleWidth; the drawn lines are painted by
// DrawLines.
void CZqMinuteFigure::Draw(CDC* pDC, const CRect&)
{
    if (ShowsFormulaTitle() == 0 || painter == nullptr)
        return;
    painter->BeginPaint(pDC);
    titleWidth = painter->DrawFormulaTitle(this, pDC, 0);
    painter->EndPaint(pDC);
}

int CZqMinuteFigure::GetDataWindowText(void* record, int a, int b)
{
    // Drawn lines of kind 5 answer for themselves once they exist; the two texts are empty.
    if (selectedLine != nullptr)
        return selectedLine->GetDataWindowText(record, a, b);
    // The date text is left alone, so a caller reusing the record keeps its old content.
    if (record != nullptr) {
        auto* texts = static_cast<DataWindowTexts*>(record);
        texts->first.Empty();
        texts->second.Empty();
    }
    return 0;
}

int CZqMinuteFigure::PlaceInPane(const RECT& rect, CZqView* pHost, int mode)
{
    // An empty rectangle means "keep the present place": positions are recomputed, and mode 2 also
    // asks the view to redraw.
    if (::IsRectEmpty(&rect)) {
        Layout();
        if (mode == 2 && pHost != nullptr)
            pHost->RedrawObject(this);
        return 1;
    }
    // The qualified call bypasses this class's SetBounds, so plotRect changes only if the base
    // accepts the rectangle, and Layout is not run on this path.
    const int result = CZqDrawObj::SetBounds(&rect, pHost);
    if (result == 0)
        return 0;
    plotRect = ClampPlot(rect);
    return result;
}

void CZqMinuteFigure::SetBarCount(int n)
{
    barCount = n;
    Layout();
}

void CZqMinuteFigure::SetRowHeight(int h)
{
    rowHeight = h;
    // Clearing the base makes the rows follow rowHeight again instead of an earlier stretched
    // layout.
    evenRowBase = 0;
    Layout();
}

void CZqMinuteFigure::SetRows(int n, int fixed)
{
    fixedRows = fixed;
    rowCount = n;
    // Integer division drops the remainder: 200 pixels in 3 rows give 66 each. With n of 0 the
    // former height stays.
    if (n > 0)
        rowHeight = PlotHeight() / n;
    Layout();
}

double CZqMinuteFigure::GetBarX(int i) const
{
    // barCount can be set before the slots are built, so both limits are checked. Callers read a
    // negative result as "no position".
    if (i < 0 || i >= barCount || static_cast<size_t>(i) >= barSlots.size())
        return -1.0;
    return barSlots[static_cast<size_t>(i)].x;
}

int CZqMinuteFigure::GetColumnX(int i) const
{
    // An index equal to visibleCount is accepted, which leaves room for one closing position after
    // the last column.
    if (i < 0 || i > visibleCount || static_cast<size_t>(i) >= columnPositions.size())
        return -1;
    return static_cast<int>(columnPositions[static_cast<size_t>(i)]);
}

void CZqMinuteFigure::DrawLines(CDC* pDC, const CRect& clip)
{
    POSITION pos = lines.GetHeadPosition();
    while (pos != NULL)
        static_cast<CZqDrawObj*>(lines.GetNext(pos))->Draw(pDC, clip);
}

// Spreads the bars over the plot less 2 pixels: a width of 482 with 241 bars gives 480 / 240 = 2.
// A plot too narrow for that gives false, though unit has been written.
bool CZqMinuteFigure::EvenUnit(double* unit) const
{
    if (barSlots.empty() || barCount <= 1)
        return false;
    *unit = static_cast<double>(PlotWidth() - 2) / (barCount - 1);
    return *unit > 0;
}

ChartAnchor CZqMinuteFigure::PointToAnchor(int x, int y)
{
    ChartAnchor anchor;
    anchor.bar = PointToBar(x, y, 0);
    const int h = PlotHeight();
    if (h > 0) {
        // Invalid bounds give the invalid value, as the formula engine's arithmetic does.
        if (scaleMin == kInvalidValue || scaleMax == kInvalidValue || !HasScale())
            anchor.value = kInvalidValue;
        else
            anchor.value = scaleMin + static_cast<double>(plotRect.bottom - y) / h * (scaleMax - scaleMin);
    }
    return anchor;
}

// Inverse of PointToAnchor. Failure gives {-1,-1}, but without an even unit only x stays -1 and y
// is still valid.
POINT CZqMinuteFigure::AnchorToPoint(double bar, double value)
{
    const POINT none{-1, -1};
    const double range = scaleMax - scaleMin;
    if (range == 0 || !HasScale() || std::isnan(value) || std::isnan(bar))
        return none;
    POINT pt{-1, -1};
    const double y = plotRect.bottom - (value - scaleMin) * PlotHeight() / range;
    if (!ToDeviceCoordinate(std::trunc(y), reinterpret_cast<int*>(&pt.y)))
        return none;
    double unit = 0;
    if (EvenUnit(&unit)) {
        // The half unit aims at the middle of the bar, so PointToBar finds the same bar again:
        // with the first slot at 1 and unit 2, bar 3 gives x 8, and floor(7 / 2) is 3.
        const double x = barSlots[0].x + std::trunc((bar + 0.5) * unit);
        if (!ToDeviceCoordinate(std::trunc(x), reinterpret_cast<int*>(&pt.x)))
            return none;
    }
    return pt;
}

int CZqMinuteFigure::PointToBar(int x, int y, int exact)
{
    if (barSlots.empty())
        return -1;
    if (exact != 0) {
        if (y < plotRect.top || y > plotRect.bottom)
            return -1;
        double from = plotRect.left;
        for (size_t i = 0; i + 1 < barSlots.size(); ++i) {
            // Neighbouring spans share a pixel's width and the earlier slot wins: after a slot at
            // 10, x 11 still belongs to it and x 12 to the next.
            if (x >= from && x <= barSlots[i].x + 1)
                return barSlots[i].index;
            from = barSlots[i].x;
        }
        return -1;
    }
    double unit = 0;
    if (!EvenUnit(&unit))
        return -1;
    // floor keeps points left of the first slot negative, where a plain cast would give bar 0. The
    // result has no upper limit, so callers must check it.
    return static_cast<int>(std::floor((x - barSlots[0].x) / unit));
}

RECT CZqMinuteFigure::IndexRangeRect(int a, int b)
{
    RECT r = plotRect;
    // A positive b is an exclusive end, so (3, 7) covers bars 3 to 6. A bar without a position
    // leaves that side at the plot's edge.
    if (b > 0)
        --b;
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    const double left = GetBarX(lo);
    const double right = GetBarX(hi);
    if (left >= 0)
        r.left = std::max<LONG>(plotRect.left, static_cast<LONG>(left) - 1);
    if (right >= 0)
        r.right = std::min<LONG>(plotRect.right, static_cast<LONG>(right) + 1);
    return r;
}

void CZqMinuteFigure::SetTitleFromName(LPCSTR text)
{
    title.Format("%s%i", text != nullptr ? text : "", static_cast<int>(tag));
}

int CZqMinuteFigure::ShowsFormulaTitle() const
{
    return host != nullptr && host->TestViewOption(0x400) == 0 && !formula.name.IsEmpty() ? 1 : 0;
}

// Prefers the painter's rectangle, which may differ from the plotRect used by the conversions.
void CZqMinuteFigure::GetPlotRect(RECT* out) const
{
    if (out != nullptr)
        *out = painter != nullptr ? painter->GetPlotRect() : plotRect;
}

int CZqMinuteFigure::FindSlotAtX(const BarSlot* slots, float unit, int* x)
{
    if (slots == nullptr || unit == 0 || visibleCount <= 0 || x == nullptr || !std::isfinite(unit))
        return -1;
    const int count = std::min<int>(visibleCount, static_cast<int>(barSlots.size()));
    // Estimates a slot slightly early and scans forward. With slots every 4 pixels from 10, x 31
    // starts at slot 4 (26, too far) and matches slot 5 (30, within half a unit).
    int start = static_cast<int>((*x - slots[0].x - 1) / unit) - 1;
    start = std::clamp(start, 0, std::max(0, count - 1));
    for (int i = start; i < count; ++i) {
        if (std::fabs(slots[i].x - *x) <= unit / 2) {
            m_slotSearchFrom = i;
            return slots[i].index;
        }
    }
    m_slotSearchFrom = start;
    return -1;
}

double CZqMinuteFigure::StepRule(double range, double* step) const
{
    if (step != nullptr)
        *step = rowCount > 0 && std::isfinite(range) && range > 0 ? range / rowCount : 0;
    return range;
}

double CZqMinuteFigure::BarField(const BarRecord& bar, int kind)
{
    switch (kind) {
    case 1: return bar.open;
    case 2: return bar.high;
    case 3: return bar.low;
    case 4: return bar.close;
    case 5: return bar.volume;
    case 6: return bar.amount;
    // An unknown kind yields the missing marker, so the scans skip it and FieldSum gives 0.
    default: return kInvalidInt;
    }
}

// Scans from up to but not including to; from is raised to 0, but to must lie within the array.
// Equal values keep the first bar. Without a usable bar the indexes are -1 and high and low keep
// their seeds, so check the indexes first.
void CZqMinuteFigure::FieldHighLow(int kind, const BarRecord* bars, int from, int to, int* highIndex, int* lowIndex,
                                   double* high, double* low) const
{
    double hi = kind == 2 ? -2147483648.0 : -2147483648.0;
    double lo = kInvalidInt;
    int hiAt = -1, loAt = -1;
    if (bars != nullptr) {
        for (int i = std::max(0, from); i < to; ++i) {
            const BarRecord& bar = bars[i];
            if (bar.date == 0 || IsInvalidBarDate(static_cast<uint32_t>(bar.date)))
                continue;
            const double v = BarField(bar, kind);
            if (v == kInvalidInt)
                continue;
            if (hiAt < 0 || v > hi) {
                hi = v;
                hiAt = i;
            }
            if (loAt < 0 || v < lo) {
                lo = v;
                loAt = i;
            }
        }
    }
    if (highIndex != nullptr)
        *highIndex = hiAt;
    if (lowIndex != nullptr)
        *lowIndex = loAt;
    if (high != nullptr)
        *high = hi;
    if (low != nullptr)
        *low = lo;
}

// Unlike FieldHighLow this does not look at dates; only values equal to the marker are left out.
void CZqMinuteFigure::FieldSum(int kind, const BarRecord* bars, int from, int to, double* sum) const
{
    double total = 0;
    if (bars != nullptr)
        for (int i = std::max(0, from); i < to; ++i) {
            const double v = BarField(bars[i], kind);
            if (v != kInvalidInt)
                total += v;
        }
    if (sum != nullptr)
        *sum = total;
}

// Returns the widened maximum and widens min in place: values 5, missing, 9 with max 7 and min 6
// return 9 and leave min at 5.
int CZqMinuteFigure::ExtendRange(const int32_t* values, int from, int to, int max, double* min)
{
    if (values == nullptr)
        return max;
    for (int i = std::max(0, from); i < to; ++i) {
        if (values[i] == kInvalidInt)
            continue;
        max = std::max(max, values[i]);
        if (min != nullptr)
            *min = std::min<double>(*min, values[i]);
    }
    return max;
}

int CZqMinuteFigure::MaxDeviation(const int32_t* values, int from, int to, int base, int start)
{
    // The difference of two ints can exceed an int, so it is taken in 64 bits and capped on
    // return: -2000000000 against base 1000000000 gives 2147483647.
    int64_t widest = start;
    if (values != nullptr)
        for (int i = std::max(0, from); i < to; ++i)
            if (values[i] != kInvalidInt)
                widest = std::max<int64_t>(widest, std::llabs(static_cast<int64_t>(values[i]) - base));
    return static_cast<int>(std::min<int64_t>(widest, kInvalidInt));
}

int CZqMinuteFigure::MaxDeviationOfBars(const BarRecord* bars, int from, int to, int kind, int base, int start)
{
    int64_t widest = start;
    if (bars != nullptr)
        for (int i = std::max(0, from); i < to; ++i) {
            const double v = BarField(bars[i], kind);
            // The field loses its fraction before the subtraction, so 10.9 against base 10 counts
            // as 0.
            if (v != kInvalidInt)
                widest = std::max<int64_t>(widest, std::llabs(static_cast<int64_t>(v) - base));
        }
    return static_cast<int>(std::min<int64_t>(widest, kInvalidInt));
}

double CZqMinuteFigure::ExtendRangeDouble(const CalcValue* values, int from, int to, double max, double* min)
{
    if (values == nullptr)
        return max;
    for (int i = std::max(0, from); i < to; ++i) {
        const double v = values[i].value;
        if (v == kInvalidValue || std::isnan(v))
            continue;
        max = std::max(max, v);
        if (min != nullptr)
            *min = std::min(*min, v);
    }
    return max;
}

int CZqMinuteFigure::HasTitleText(LPCSTR text) const
{
    return text != nullptr && title.Find(text) >= 0 ? 1 : 0;
}

void CZqMinuteFigure::SetPriceFormat(int scale, int digits, int limit)
{
    priceDivisor = scale;
    // A nonzero limit turns 6 digits into 4, while 2 stay 2.
    priceDecimals = limit != 0 ? std::min(digits, kMaxPriceDecimals) : digits;
}

void CZqMinuteFigure::RectToAnchors(const RECT& rect, ChartAnchor out[2])
{
    out[0] = PointToAnchor(rect.left, rect.top);
    out[1] = PointToAnchor(rect.right, rect.bottom);
}

// The corners are not put in order, so a swapped pair gives a rectangle with left beyond right,
// and a corner that cannot be converted shows up as -1.
RECT CZqMinuteFigure::AnchorsToRect(const ChartAnchor pair[2])
{
    const POINT a = AnchorToPoint(pair[0].bar, pair[0].value);
    const POINT b = AnchorToPoint(pair[1].bar, pair[1].value);
    return RECT{a.x, a.y, b.x, b.y};
}
