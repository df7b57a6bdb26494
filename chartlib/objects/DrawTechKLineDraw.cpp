// The K-line figure's painting: the scale and painter passes, the price bars in their four
// colours, period lines, mark icons, the cost distribution and the snapshot for the floating
// chart box.
#include <algorithm>
#include <climits>
#include <cmath>
#include <windows.h>
#include <commctrl.h>
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/ImageList.h"
#include "shared/market/BarRecord.h"

namespace {

constexpr int16_t kRiseLineId = 41, kFallLineId = 42, kRiseFillId = 43, kFallFillId = 44;
constexpr int16_t kPeriodLineId = 88;
constexpr int16_t kBackgroundId = 4;
constexpr int16_t kFigureTextFontId = 2014;
constexpr uint32_t kStyleOverlay = 0x40000;
constexpr uint32_t kStyleSnapshot = 0x8000000;
constexpr int32_t kPlainOverlayId = 0x20004;

COLORREF Colour(int16_t id, COLORREF fallback)
{
    const ColorItem* item = GetPublicData()->GetColorMember(id);
    return item != nullptr ? item->color : fallback;
}

bool Option(uint32_t bit)
{
    return GetPublicData()->TestStyleFlags(static_cast<int32_t>(bit)) != 0;
}

}  // namespace

namespace {

// A system or condition series takes the bound of the pane's main K-line figure.
const CDrawTechKLine* BoundSource(const CDrawTechKLine& f)
{
    // The mask 0x0E covers the condition, system and colour-K type bits. The result is null for
    // the main figure itself, which keeps GetVisibleMin and GetVisibleMax from calling themselves
    // without end.
    FigureHostPane* pane = f.dataSet != nullptr ? f.dataSet->GetHostPane() : nullptr;
    if (f.series == nullptr || (f.series->GetFormulaType() & 0x0E) == 0 || pane == nullptr)
        return nullptr;
    const CDrawTechKLine* main = pane->GetMainFigure();
    return main != &f ? main : nullptr;
}

// The figures overlaid on another in one scale group draw on the leader's scale.
const CDrawTechKLine* ScaleSource(const CDrawTechKLine& f)
{
    // The main K-line figure takes precedence over the scale group.
    if (const CDrawTechKLine* main = BoundSource(f))
        return main;
    if (f.overlaid == 0)
        return nullptr;
    const std::vector<CDrawTechKLine*> group = f.ScaleGroup();
    const CDrawTechKLine* leader = group.empty() ? nullptr : group.front();
    // A leader qualifies if it has a series and is not itself overlaid. Otherwise the figure falls
    // back to the range of its own series.
    return leader != &f && leader != nullptr && leader->series != nullptr && leader->overlaid == 0 ? leader : nullptr;
}

}  // namespace

// A bar series' range is in the bars' stored units; a formula's values are in display units,
// the stored ones divided by the figure's price divisor.
double CDrawTechKLine::InOwnUnits(const CDrawTechKLine& source, double value) const
{
    // The caller must have checked that this figure has a series. With a divisor of 100, a bar
    // source's 12345 becomes 123.45 for a formula, while a bar series takes 12345 unchanged.
    const bool fromBars = source.series != nullptr && source.series->IsBarSeries() && !series->IsBarSeries();
    return fromBars && priceDivisor > 1 ? value / priceDivisor : value;
}

double CDrawTechKLine::GetVisibleMin() const
{
    if (series == nullptr)
        return 0;
    const CDrawTechKLine* main = ScaleSource(*this);
    // The source is asked through its own GetVisibleMin, so a source that follows yet another
    // figure is resolved too, with units converted at each step.
    return main != nullptr ? InOwnUnits(*main, main->GetVisibleMin()) : series->GetMin();
}

double CDrawTechKLine::GetVisibleMax() const
{
    if (series == nullptr)
        return 0;
    const CDrawTechKLine* main = ScaleSource(*this);
    return main != nullptr ? InOwnUnits(*main, main->GetVisibleMax()) : series->GetMax();
}

void CDrawTechKLine::OpenScalePass(CDC* pDC)
{
    // The pass stays open on return: Draw and DrawSnapshot each call EndPaint later. The painter
    // must not be null here.
    painter->BeginPaint(pDC);
    double min = GetVisibleMin();
    double max = GetVisibleMax();
    // A series without values in view keeps its unset markers as the figure's empty range;
    // the axis gets no range at all, not the markers as labels.
    const bool empty = !(max >= min);
    // The swap has to follow the empty test, since a swapped range would look empty. For an
    // inverted figure showing 10 to 20, scaleMin is 20 and scaleMax is 10, so code reading them
    // must not assume an order.
    if ((figureStyle & kFigureInverted) != 0)
        std::swap(min, max);
    scaleMin = min;
    scaleMax = max;
    // Bar series hand over stored units together with their divisor; formula values are already in
    // display units and therefore go in with divisor 1.
    if (empty)
        painter->SetScale(0, 0, 0, -1, -1, -1, -1);
    else if (series != nullptr && series->IsBarSeries())
        painter->SetScale(min, max, valueStep, GetFirstVisibleOpen(), priceDivisor, priceDecimals, -1);
    else if (series != nullptr)
        painter->SetScale(min, max, valueStep, 0, 1, priceDecimals, -1);
    else
        painter->SetScale(0, 0, 0, 0, 1, 0, -1);
}

bool CDrawTechKLine::IsRisingBar(int index) const
{
    if (bars == nullptr || index < 0 || index >= barCount)
        return false;
    const BarRecord& b = bars[index];
    // A bar that closes where it opened is judged by the previous close: 100 after 101 is falling,
    // 100 after 100 is rising. The very first bar counts as rising.
    if (b.close != b.open)
        return b.close > b.open;
    return index == 0 || b.close >= bars[index - 1].close;
}

void CDrawTechKLine::SetSeriesPeriodName(LPCSTR name)
{
    if (series != nullptr)
        series->SetPeriodName(name);
}

int CDrawTechKLine::GetSignalMarkImage(uint8_t kind, const uint16_t* flags)
{
    // Kinds 1 and 2 map to 92 and 93, others to 91. The 0x100 flag moves kinds 0 to 2 three images
    // on, so kind 1 gives 95; a larger kind stays at 91.
    const int base = kind == 1 ? 92 : kind == 2 ? 93 : 91;
    return kind <= 2 && flags != nullptr && (*flags & 0x100) != 0 ? base + 3 : base;
}

void CDrawTechKLine::DrawPriceBars(CDC* pDC, int first, int end, uint32_t flags)
{
    if (painter == nullptr || bars == nullptr || barSlots.empty())
        return;
    first = std::max(first, firstVisible);
    // The last entry of barSlots gets no bar. With 101 slots and firstVisible 200 the end is at
    // most 300, so bars 200 to 299 are drawn. The clamps also keep the slot index below from
    // leaving the table.
    end = std::min({end, VisibleEnd(), firstVisible + static_cast<int>(barSlots.size()) - 1});
    const int count = end - first;
    if (count <= 0)
        return;
    PriceBarColours colours;
    colours.riseLine = Colour(kRiseLineId, RGB(255, 60, 60));
    colours.fallLine = Colour(kFallLineId, RGB(0, 255, 230));
    colours.riseFill = Colour(kRiseFillId, RGB(0, 0, 0));
    colours.fallFill = Colour(kFallFillId, RGB(0, 255, 230));
    // The top bit always mirrors outsideDraw, whatever the caller passed in.
    flags = outsideDraw != 0 ? flags | 0x80000000u : flags & ~0x80000000u;
    COLORREF lineColour = 0;
    // An overlaid figure is drawn in its series' single line colour when it has one; riseFill
    // keeps its own colour. Without a line colour the four standard colours stay.
    if (TestStyle(kStyleOverlay) != 0 && id != kPlainOverlayId) {
        flags |= 0x2000;
        if (series != nullptr && series->GetLineColour(&lineColour))
            colours.riseLine = colours.fallLine = colours.fallFill = lineColour;
    }
    colours.flags = flags;
    std::vector<float> xs(static_cast<size_t>(count));
    std::vector<uint8_t> rising(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        // Slots count from firstVisible while xs and rising count from first, hence the shift.
        // With firstVisible 200 and first 210, xs[0] comes from slot 10.
        xs[static_cast<size_t>(k)] = barSlots[static_cast<size_t>(first - firstVisible + k)].x;
        rising[static_cast<size_t>(k)] = IsRisingBar(first + k) ? 1 : 0;
    }
    // The colours hold a bare pointer into the vector, so rising must not be resized or go out of
    // scope before the painter has finished.
    colours.rising = rising.data();
    // This method opens and closes a painter pass of its own, unlike DrawSeriesLines, which leaves
    // that to others.
    painter->BeginPaint(pDC);
    painter->DrawPriceBars(pDC, bars, first, count, xs.data(), bodyWidth, colours);
    painter->EndPaint(pDC);
}

void CDrawTechKLine::DrawBars(CDC* pDC)
{
    DrawPriceBars(pDC, firstVisible, VisibleEnd(), 0);
}

void CDrawTechKLine::DrawSeriesLines(CDC* pDC)
{
    if (painter == nullptr || barSlots.empty())
        return;
    const int count = std::min<int>(VisibleEnd() - firstVisible, static_cast<int>(barSlots.size()) - 1);
    if (count <= 0)
        return;
    std::vector<float> xs(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        xs[static_cast<size_t>(k)] = barSlots[static_cast<size_t>(k)].x;
    painter->DrawSeriesLines(pDC, xs.data(), firstVisible, count, bodyWidth);
}

int CDrawTechKLine::HitTestBars(int kind, int x, int y, int first, int, uint32_t flags)
{
    if (painter == nullptr || bars == nullptr || first < 0 || barSlots.empty())
        return -1;
    const int count = std::min<int>(VisibleEnd() - firstVisible, static_cast<int>(barSlots.size()) - 1);
    // A negative count converted to size_t would ask for a huge vector, so the size is held at 0
    // or more.
    std::vector<float> xs(static_cast<size_t>(std::max(0, count)));
    for (int k = 0; k < count; ++k)
        xs[static_cast<size_t>(k)] = barSlots[static_cast<size_t>(k)].x;
    // The positions start at firstVisible; the parameter first is checked for its sign but does
    // not shift them.
    return painter->HitTestBars(kind, x, y, xs.data(), count, bodyWidth, flags | 0x80);
}

void CDrawTechKLine::DrawMarkIcons(CDC* pDC)
{
    CImageList* icons = GetPublicData()->GetChartIconList();
    if (pDC == nullptr || icons == nullptr || icons->GetSafeHandle() == nullptr)
        return;
    const int images[] = {27, 59, 58, 57};
    int x = plotRect.right;
    for (int image : images) {
        // Icons are placed from right to left, 16 pixels apart. With plotRect.right at 800, image
        // 27 stands at 784 and image 57 at 736.
        x -= 16;
        ::ImageList_Draw(icons->GetSafeHandle(), image, pDC->GetSafeHdc(), x, 0, ILD_TRANSPARENT);
    }
}

void CDrawTechKLine::DrawCostDistribution(CDC* pDC)
{
    FigureHostPane* pane = dataSet != nullptr ? dataSet->GetHostPane() : nullptr;
    if (painter == nullptr || pane == nullptr || bars == nullptr)
        return;
    // A cursor outside the bars falls back to the last bar.
    const int cursor = cursorIndex >= 0 && cursorIndex < barCount ? cursorIndex : barCount - 1;
    painter->DrawCostDistribution(pDC, bars, barCount, cursor, pane->GetCostPageRect());
}

void CDrawTechKLine::DrawPeriodLines(CDC* pDC)
{
    FigureHostPane* pane = dataSet != nullptr ? dataSet->GetHostPane() : nullptr;
    if (pDC == nullptr || pane == nullptr || bars == nullptr || barSlots.empty())
        return;
    const int end = std::min<int>(VisibleEnd(), firstVisible + static_cast<int>(barSlots.size()) - 1);
    HDC hdc = pDC->GetSafeHdc();
    // The pen is deselected before it is deleted at the end, because GDI does not allow deleting
    // an object that is still selected.
    HPEN pen = ::CreatePen(PS_DASHDOT, 1, Colour(kPeriodLineId, RGB(0xA8, 0, 0)));
    HGDIOBJ old = ::SelectObject(hdc, pen);
    int lastX = INT_MIN;
    int i = firstVisible;
    while (i < end) {
        const uint32_t boundary = pane->GetNextPeriodBoundary(static_cast<uint32_t>(bars[i].date));
        // Read as signed, a boundary of 0 or with the top bit set means there is no further
        // period, and the drawing stops.
        if (static_cast<int32_t>(boundary) <= 0)
            break;
        int j = i + 1;
        // Walks to the first bar dated on or after the boundary. The line goes there, so a
        // boundary without a bar of its own still gets its line at the next bar.
        while (j < end && static_cast<uint32_t>(bars[j].date) < boundary)
            ++j;
        if (j >= end)
            break;
        const int x = static_cast<int>(barSlots[static_cast<size_t>(j - firstVisible)].x);
        // Lines closer than 20 pixels to the last drawn one are skipped, and a skipped line does
        // not move lastX. Of lines at 100, 112 and 124, those at 100 and 124 appear.
        if (lastX == INT_MIN || x - lastX >= 20) {
            ::MoveToEx(hdc, x, plotRect.top, nullptr);
            ::LineTo(hdc, x, plotRect.bottom);
            lastX = x;
        }
        // The next search starts from the bar just found, and i grows on each round, so the loop
        // ends.
        i = std::max(j, i + 1);
    }
    ::SelectObject(hdc, old);
    ::DeleteObject(pen);
}

void CDrawTechKLine::Draw(CDC* pDC, const CRect& clip)
{
    FigureHostPane* pane = dataSet != nullptr ? dataSet->GetHostPane() : nullptr;
    // A cost figure paints just its page or the notice and returns, so it never reaches the scale
    // pass or the base class drawing.
    if ((figureStyle & kFigureCost) != 0) {
        if (pane != nullptr && pane->GetPeriodType() == 6) {
            if (painter != nullptr)
                painter->BeginPaint(pDC);
            DrawMarkIcons(pDC);
            DrawCostDistribution(pDC);
            if (painter != nullptr)
                painter->EndPaint(pDC);
        } else if (pDC != nullptr) {
            RECT page = pane != nullptr ? pane->GetCostPageRect() : RECT{};
            HDC hdc = pDC->GetSafeHdc();
            FontItem* font = GetPublicData()->GetFontMember(kFigureTextFontId);
            HGDIOBJ oldFont = font != nullptr && font->font != nullptr
                                  ? ::SelectObject(hdc, font->font->GetSafeHandle())
                                  : nullptr;
            const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
            // The text takes the inverse of the background colour, so a black background gives
            // white text.
            const COLORREF oldColour = ::SetTextColor(hdc, Colour(kBackgroundId, 0) ^ 0xFFFFFF);
            ::DrawTextA(hdc, "移动成本分布\r只能在日线图上显示", -1, &page, DT_CENTER | DT_VCENTER);
            ::SetTextColor(hdc, oldColour);
            ::SetBkMode(hdc, oldMode);
            if (oldFont != nullptr)
                ::SelectObject(hdc, oldFont);
        }
        return;
    }
    if (painter == nullptr)
        return;
    OpenScalePass(pDC);
    const double min = scaleMin, max = scaleMax;
    if (series != nullptr && series->IsBarSeries()) {
        // The cost distribution accompanies a bar series just on a normal page with period type 6
        // and option 0x400000. Option 0x200000 then draws it right here; otherwise the pane's
        // separate cost figure is prepared.
        if (host != nullptr && host->IsSpecialPage() == 0 && pane != nullptr && pane->GetPeriodType() == 6 &&
            Option(0x400000)) {
            if (Option(0x200000)) {
                DrawCostDistribution(pDC);
            } else if (CDrawTechKLine* side = pane->GetCostFigure()) {
                const RECT page = pane->GetCostPageRect();
                if (side != this && !::IsRectEmpty(&page)) {
                    // The side figure is supplied with data but not drawn here. It receives the
                    // pointers to the data set and bars, not copies, so it is as current as this
                    // figure's last Draw, and the shared scale keeps both at the same heights.
                    side->PlaceSideFigure(bounds);
                    side->dataSet = dataSet;
                    side->bars = bars;
                    side->barCount = barCount;
                    side->scaleMin = min;
                    side->scaleMax = max;
                    side->valueStep = valueStep;
                    if (side->painter != nullptr)
                        side->painter->SetScale(min, max, valueStep, GetFirstVisibleOpen(), priceDivisor,
                                                priceDecimals, -1);
                }
            }
        }
    }
    // Grid, frame and axis texts belong to the figure that is not overlaid, so overlaid figures do
    // not paint them again over its bars. A snapshot leaves them out too.
    if (overlaid == 0 && outsideDraw == 0) {
        if (Option(0x4))
            DrawPeriodLines(pDC);
        painter->DrawGrid(pDC);
        painter->DrawFrame(pDC);
        painter->DrawAxisTexts(pDC, GetStyle());
    }
    painter->DrawOverlayPass(pDC);
    // The pass is closed before the series draws, because DrawPriceBars begins its own.
    painter->EndPaint(pDC);
    if (series != nullptr) {
        if (series->HasSomethingToDraw() && !series->IsHidden())
            series->Draw(pDC, firstVisible, std::min(visibleCount, barCount - firstVisible));
        // Title values appear even when the series is hidden.
        if (outsideDraw == 0)
            DrawTitleValues(pDC, titleOffset);
    }
    if (outsideDraw == 0) {
        CZqMinuteFigure::Draw(pDC, clip);
        DrawLines(pDC, clip);
    }
}

namespace {

// What DrawSnapshot changes, put back however it ends.
class SnapshotState {
public:
    // Records the state before DrawSnapshot changes it. The figure is held by a bare pointer and
    // has to outlive this object.
    explicit SnapshotState(CDrawTechKLine* f)
        : m_f(f), m_first(f->firstVisible), m_plot(f->plotRect), m_bounds(f->bounds), m_unit(f->unitWidth),
          m_body(f->bodyWidth), m_visible(f->visibleCount), m_cursor(f->cursorIndex), m_min(f->scaleMin),
          m_max(f->scaleMax), m_step(f->valueStep)
    {
        if (f->painter != nullptr) {
            m_margins = f->painter->m_margins;
            m_painterPlot = f->painter->m_plot;
        }
    }
    ~SnapshotState()
    {
        CDrawTechKLine* f = m_f;
        // Cleared before Layout runs below, so the figure is laid out as an on-screen figure
        // again.
        f->outsideDraw = 0;
        f->ClearStyle(kStyleSnapshot);
        // The sizes go back first because Layout works from them. The painter's margins, which
        // DrawSnapshot sets to zero, must also be back by then.
        f->bounds = m_bounds;
        f->plotRect = m_plot;
        f->unitWidth = m_unit;
        f->bodyWidth = m_body;
        f->visibleCount = m_visible;
        f->cursorIndex = m_cursor;
        if (f->painter != nullptr) {
            f->painter->m_margins = m_margins;
            f->painter->m_plot = m_painterPlot;
        }
        // An exception leaving a destructor would end the program, so failures of the relayout are
        // swallowed here and the restoring below still runs.
        try {
            f->Layout();
            const uint8_t code = 17;
            f->OnScrollNotify(nullptr, m_first, &code);
        } catch (...) {
        }
        // Written after Layout and OnScrollNotify, so that the saved position and scale stand
        // whatever those two calls computed. The painter's plot is set a second time for the same
        // reason.
        f->firstVisible = m_first;
        f->scaleMin = m_min;
        f->scaleMax = m_max;
        f->valueStep = m_step;
        if (f->painter != nullptr)
            f->painter->m_plot = m_painterPlot;
    }
    // A copy would put the state back twice, the second time over whatever has happened since.
    SnapshotState(const SnapshotState&) = delete;
    SnapshotState& operator=(const SnapshotState&) = delete;

private:
    CDrawTechKLine* m_f;
    int m_first;
    RECT m_plot;
    CRect m_bounds;
    float m_unit, m_body;
    int m_visible, m_cursor;
    double m_min, m_max, m_step;
    RECT m_margins{}, m_painterPlot{};
};

}  // namespace

void CDrawTechKLine::DrawSnapshot(CDC* pDC, int index, const RECT& rect)
{
    // Reset ahead of the null test, so -1 reliably tells the reader that the last call drew no
    // marker.
    lastSnapshotMarkerX = -1;
    if (pDC == nullptr)
        return;
    // Constructed before the first change, so leaving the method in any way, by exception as well,
    // restores the figure.
    SnapshotState saved(this);
    outsideDraw = 1;
    AddStyle(kStyleSnapshot);
    if (painter != nullptr)
        painter->m_margins = RECT{0, 0, 0, 0};
    bounds = rect;
    plotRect = rect;
    if (IsMinuteMode()) {
        unitWidth = bodyWidth = 0;
        visibleCount = -1;
        minuteZoomIndex = 8;
    } else {
        const bool wide = IsInAnalysisMode();
        // Snapshots use entry 8 of the zoom table whatever the current zoom is; analysis mode
        // picks the wide table.
        unitWidth = (wide ? kZoomUnitsWide : kZoomUnitsNormal)[8];
        bodyWidth = BodyForUnit(unitWidth, wide, bodyWidth);
    }
    // Layout has to see the new rectangle and widths before visibleCount is used for the centring
    // below.
    Layout();
    const uint8_t code = 17;
    // Puts the bar in the middle of the view: with 41 visible and index 200 the requested first
    // bar is 180, leaving 20 bars on either side.
    OnScrollNotify(host, index - (visibleCount - 1) / 2, &code);
    if (painter != nullptr) {
        // The pass is opened and closed at once to hand the painter the scale for the new range;
        // nothing but the series and the marker is drawn.
        OpenScalePass(pDC);
        painter->EndPaint(pDC);
    }
    if (series != nullptr && series->HasSomethingToDraw() && !series->IsHidden())
        series->Draw(pDC, firstVisible, std::min(visibleCount, barCount - firstVisible));
    // The marker stands at the bar's own slot.
    const int slot = index - firstVisible;
    // firstVisible is read back after scrolling, so the marker is right even if the view could not
    // be centred. With firstVisible 190 and index 200 it uses slot 10. Outside the table no marker
    // is drawn.
    if (slot >= 0 && static_cast<size_t>(slot) < barSlots.size()) {
        const int x = static_cast<int>(barSlots[static_cast<size_t>(slot)].x);
        HDC hdc = pDC->GetSafeHdc();
        HPEN pen = ::CreatePen(PS_DOT, 1, RGB(255, 255, 0));
        HGDIOBJ old = ::SelectObject(hdc, pen);
        const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
        ::MoveToEx(hdc, x, rect.top, nullptr);
        ::LineTo(hdc, x, rect.bottom);
        ::SetBkMode(hdc, oldMode);
        ::SelectObject(hdc, old);
        ::DeleteObject(pen);
        // SnapshotState does not restore this field, so the position stays readable after the
        // call.
        lastSnapshotMarkerX = x;
    }
}
