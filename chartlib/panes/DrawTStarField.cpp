/*
 * Plots the pane's stars on two value axes and finds the stars under a pixel. Layout computes the
 * axis ranges and the plot rectangle, which Draw, StarPixels, the conversions and the hit tests
 * all read, so it has to run before them and again when the items change. Clicks and tips go from
 * pixel to axis values through PointToValue and then to FindStarsNear. The items belong to the
 * pane and are expected in ascending x order. Range ends lie 8 pixels inside the plot.
 */
#include "chartlib/panes/DrawTStarField.h"
#include <algorithm>
#include <cmath>
#include "chartlib/indicators/ChartPainter.h"
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ColoredText.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutStarField.h"
#include "chartlib/panes/StarFieldColumns.h"
#include "chartlib/panes/StarImages.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/StockEntry.h"

IMPLEMENT_DYNCREATE(CDrawTStarField, CDrawTechKLine)

namespace {
constexpr int kEdge = 8;  // stars are placed this far inside the plot
constexpr double kChangeLimit = 11.1;
constexpr uint32_t kLayoutFlagsOff = 0x40040;
constexpr uint32_t kLayoutFlagsOn = 0xB0190;
constexpr int kColumns = 4;
constexpr int kRows = 10;
constexpr int16_t kTitleTextItem = 4;
constexpr int16_t kCountTextItem = 30;
constexpr int16_t kNameTextItem = 25;

// A range that counts as 1 when it is (almost) empty, as the painter draws.
double Span(double lo, double hi)
{
    // StarPixels divides by this, so it must not be near zero: a range from 5 to 5.00001 counts as
    // 1.
    const double r = hi - lo;
    return r > -0.000005 && r < 0.00005 ? 1.0 : r;
}

int Pixel(double v)
{
    // Written as a negated test so that NaN fails it too; converting NaN or a value too large for
    // int would be undefined.
    if (!(v > -1e9 && v < 1e9))
        return 0;
    return static_cast<int>(v);
}
}  // namespace

CDrawTStarField::CDrawTStarField() : CDrawTStarField(RECT{0, 0, 0, 0}, nullptr) {}

CDrawTStarField::CDrawTStarField(const RECT& rect, CZqView* pHost) : CDrawTechKLine(rect, pHost, 0, 0)
{
    visibleCount = 4;
    barCount = 0;
    rowCount = kRows;
    rowHeight = 100;
    starStyle = 2;
    // The base version is named outright, because this class's own Layout returns at once while
    // the owner is not a star field pane.
    CDrawTechKLine::Layout();
    if (CChartPainter* chart = ChartPainter())
        chart->SetIcons(GetStarIcons());
}

CCutStarField* CDrawTStarField::Pane() const { return dynamic_cast<CCutStarField*>(owner); }

CChartPainter* CDrawTStarField::ChartPainter() const
{
    // Null when there is no painter or when it is of a kind that holds no chart painter; callers
    // have to test for it.
    auto* owned = dynamic_cast<ChartPainterOwner*>(painter);
    return owned != nullptr ? owned->GetPainter() : nullptr;
}

// Always writes count and returns null whenever it is 0, so a non-null result means that there is
// a pane and at least one item.
const StarItem* CDrawTStarField::Items(int* count) const
{
    const CCutStarField* pane = Pane();
    *count = pane != nullptr ? pane->InUse() : 0;
    return pane != nullptr && *count > 0 ? pane->Items() : nullptr;
}

void CDrawTStarField::ComputeRange(int first, int last)
{
    int count = 0;
    const StarItem* items = Items(&count);
    xMax = xMin = StarMark{};
    yMin = yMax = 0;
    if (items == nullptr)
        return;
    // Layout passes (0, -1), which lands here and covers all items.
    if (first < 0 || last <= first || last > count) {
        first = 0;
        last = count;
    }
    const double power = RaiseToPower(10.0, std::clamp(priceDecimals, 0, 8));
    xMax = xMin = StarMark{first, items[first].x};
    yMin = yMax = items[first].y;
    for (int i = first + 1; i < last; ++i) {
        const StarItem& item = items[i];
        if (item.x > xMax.value)
            xMax = StarMark{i, item.x};
        if (item.x < xMin.value)
            xMin = StarMark{i, item.x};
        // y compares in the figure's decimals, so that noise below them widens nothing.
        const double scaled = std::trunc(item.y * power);
        // With two decimals and yMax 10.25, an item at 10.254 truncates to 1025 and changes
        // nothing, while 10.265 gives 1026 and becomes the new yMax, stored unrounded.
        if (scaled > yMax * power)
            yMax = item.y;
        if (scaled < yMin * power)
            yMin = item.y;
    }
    // Not null here, since Items returned stars.
    const CCutStarField* pane = Pane();
    if (pane->xField == kColumnChangePercent) {
        // Caps a change-percent axis at 11.1 either way so that a few extreme stars do not squeeze
        // the rest together. Stars beyond the cap stay in the list, and FindStarsNear gives them a
        // pass of their own.
        xMax.value = std::min(xMax.value, kChangeLimit);
        xMin.value = std::max(xMin.value, -kChangeLimit);
    }
    if (pane->yField == kColumnChangePercent) {
        yMax = std::min(yMax, kChangeLimit);
        yMin = std::max(yMin, -kChangeLimit);
    }
    // Equal ends are moved apart by 1, as the conversions divide by the range or give up on an
    // empty one.
    if (yMax == yMin)
        yMax = yMin + 1;
    if (xMax.value == xMin.value)
        xMax.value = xMin.value + 1;
}

// Goes straight to CZqMinuteFigure and so passes over the SetBounds that CDrawTechKLine would
// supply.
int CDrawTStarField::SetBounds(const RECT* rect, CZqView* pHost) { return CZqMinuteFigure::SetBounds(rect, pHost); }

void CDrawTStarField::Layout()
{
    CCutStarField* pane = Pane();
    if (pane == nullptr)
        return;
    ComputeRange(0, -1);
    RECT plot = bounds;
    if (painter != nullptr) {
        painter->SetFlags((painter->GetFlags() & ~kLayoutFlagsOff) | kLayoutFlagsOn);
        HWND window = host != nullptr ? host->GetHostWindow() : NULL;
        // A figure whose host has no window is still measured, but without a device context.
        if (window != NULL) {
            WindowClientDC dc(window);
            plot = painter->MeasurePlot(bounds, dc.Get(), figureStyle);
        } else {
            plot = painter->MeasurePlot(bounds, nullptr, figureStyle);
        }
    }
    plotRect = plot;
    int count = 0;
    const StarItem* items = Items(&count);
    int distinct = 0;
    // Counts runs of equal x, which equals the number of distinct values only because the items
    // are in x order: 1, 1, 2 gives 2.
    for (int i = 0; i < count; ++i)
        if (i == 0 || items[i].x != items[i - 1].x)
            ++distinct;
    barCount = distinct;
    const int width = plot.right - plot.left, height = plot.bottom - plot.top;
    columnCount = kColumns;
    columnPositions.assign(kColumns + 1, 0.0f);
    // Four columns need five borders, spread over the full plot width: a plot from 10 to 410 gives
    // 10, 110, 210, 310 and 410.
    for (int i = 0; i <= kColumns; ++i)
        columnPositions[static_cast<size_t>(i)] = static_cast<float>(plot.left + width * i / static_cast<double>(kColumns));
    rowCount = kRows;
    rowHeight = height / kRows;
    rowPositions.assign(kRows + 1, 0);
    // Rows count upwards from the bottom and stay inside the 8-pixel edge: a height of 216 gives
    // steps of 20, from bottom - 8 up to top + 8.
    for (int i = 0; i <= kRows; ++i)
        rowPositions[static_cast<size_t>(i)] = plot.bottom - kEdge - (height - 2 * kEdge) * i / kRows;
    // The inner max keeps the upper limit at 0 when there are no stars; clamp needs a lower limit
    // that is not above the upper one.
    firstVisible = std::clamp(firstVisible, 0, std::max(0, barCount - 1));
    if (painter != nullptr)
        painter->SetGrid(plot, kColumns, kRows, firstVisible);
    if (CChartPainter* chart = ChartPainter()) {
        chart->SetSecondaryScale(-1, -1, -1, firstVisible, -1, -1, -1);
        chart->SetXUnits(kColumns);
        chart->SetYUnits(kRows);
    }
}

int CDrawTStarField::AxisDecimals(int column) const
{
    switch (column) {
    case kColumnTotalHands:
    case kColumnCurrentHands:
    case kColumnBidAskDifference:
    case kColumnTotalShares:
        return 0;
    default:
        return priceDecimals;
    }
}

int CDrawTStarField::StarImage(const StarItem& item)
{
    // Selection adds 3 to the class's picture: a falling star is 92, and 95 when selected.
    const int base = item.colourClass == kStarFall ? 92 : item.colourClass == kStarLevel ? 93 : 91;
    return (item.flags & kStarSelected) != 0 ? base + 3 : base;
}

// Items with an invalid value are skipped, so a position in the result is not an item index.
std::vector<POINT> CDrawTStarField::StarPixels() const
{
    std::vector<POINT> out;
    int count = 0;
    const StarItem* items = Items(&count);
    const RECT plot = plotRect;
    const double w = plot.right - plot.left - 2 * kEdge, h = plot.bottom - plot.top - 2 * kEdge;
    for (int i = 0; i < count; ++i) {
        if (!IsStarValueValid(items[i].x) || !IsStarValueValid(items[i].y))
            continue;
        // In a plot from 0 to 216 with an axis from 0 to 10, x = 2.5 lands at 8 + 0.25 * 200 = 58.
        int x = Pixel(plot.left + kEdge + (items[i].x - xMin.value) / Span(xMin.value, xMax.value) * w);
        int y = Pixel(plot.bottom - kEdge - (items[i].y - yMin) / Span(yMin, yMax) * h);
        // Stars beyond a capped axis are pinned to the plot's border instead of being left out.
        x = std::min(std::max(x, static_cast<int>(plot.left)), static_cast<int>(plot.right));
        y = std::min(std::max(y, static_cast<int>(plot.top)), static_cast<int>(plot.bottom));
        out.push_back(POINT{x, y});
    }
    return out;
}

void CDrawTStarField::Draw(CDC* pDC, const CRect& clip)
{
    CChartPainter* chart = ChartPainter();
    CCutStarField* pane = Pane();
    if (chart == nullptr || pDC == nullptr || pane == nullptr)
        return;
    // All chart drawing has to stay between BeginPaint and EndPaint; the base figure draws after
    // that, on top.
    painter->BeginPaint(pDC);
    const int xDecimals = AxisDecimals(pane->xField), yDecimals = AxisDecimals(pane->yField);
    chart->SetSecondaryScale(xMin.value, xMax.value, -1, -1, -1, xDecimals, -1);
    chart->SetScale(yMin, yMax, -1, -1, -1, yDecimals, -1);
    // -1 means "unchanged" to the setters: the bounds themselves are set as they are.
    chart->m_hMin = xMin.value;
    chart->m_hMax = xMax.value;
    chart->m_min = yMin;
    chart->m_max = yMax;
    chart->DrawFrame();
    int count = 0;
    const StarItem* items = Items(&count);
    std::vector<PointIconItem> icons;
    icons.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (!IsStarValueValid(items[i].x) || !IsStarValueValid(items[i].y))
            continue;
        // The icon keeps a pointer to the item's y, so the pane's items must stay in place until
        // DrawPointIcons returns.
        icons.push_back(PointIconItem{items[i].x, &items[i].y, StarImage(items[i])});
    }
    if (!icons.empty())
        chart->DrawPointIcons(icons.data(), static_cast<int>(icons.size()), nullptr);
    const int x = pane->xField;
    const CString xTitle = x == kColumnCirculatingA || x == kColumnCirculating ? CString("流通盘(万股)") : StarColumnName(x);
    // The axis titles in the scale texts' colour, on the figure's background.
    CDC* dc = chart->GetDC();
    // The old colour and mode are put back after the titles, so that later drawing on this context
    // is not affected.
    const COLORREF oldColour = dc != nullptr ? dc->SetTextColor(chart->GetScaleTextColour().color) : 0;
    const int oldMode = dc != nullptr ? dc->SetBkMode(TRANSPARENT) : 0;
    // Inside the plot's corners: the scale labels keep the strips around it.
    const RECT plot = plotRect;
    chart->SetTextAlign(2, 8);
    chart->DrawTextAt(plot.right - 4, plot.bottom - 2, 0, xTitle, 0);
    chart->SetTextAlign(0, 0);
    chart->DrawTextAt(plot.left + 4, plot.top + 2, 0, StarColumnName(pane->yField), 0);
    if (dc != nullptr) {
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldColour);
    }
    CString name = title;
    name.TrimRight();
    CString stars;
    // This is the size of the pane's stock list; stars skipped above for invalid values are not
    // taken off.
    stars.Format("星星数： %d 个", static_cast<int>(pane->StockList().size()));
    ColoredText first{name, 0, GetMemberColour(kTitleTextItem)};
    ColoredText second{stars, 0, GetMemberColour(kCountTextItem)};
    ColoredText third{"星空图", 0, GetMemberColour(kNameTextItem)};
    chart->DrawTitleItems(&first, &second, &third, nullptr);
    painter->EndPaint(pDC);
    CZqMinuteFigure::Draw(pDC, clip);
}

RECT CDrawTStarField::ShrunkPlot() const
{
    // The ends of both ranges fall on the borders of this rectangle, so it must use the same edge
    // as StarPixels.
    return RECT{plotRect.left + kEdge, plotRect.top + kEdge, plotRect.right - kEdge, plotRect.bottom - kEdge};
}

// Undoes the placement: in a plot from 0 to 216 with an axis from 0 to 10, pixel 58 gives 50 / 200
// * 10 = 2.5. Pixels outside the shrunken plot count as its nearest border, and a plot with no
// inside gives 0 for both values.
void CDrawTStarField::PointToValue(int x, int y, double* xValue, double* yValue) const
{
    const RECT r = ShrunkPlot();
    *xValue = *yValue = 0;
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    x = std::clamp(x, static_cast<int>(r.left), static_cast<int>(r.right));
    y = std::clamp(y, static_cast<int>(r.top), static_cast<int>(r.bottom));
    *yValue = yMin + static_cast<double>(r.bottom - y) / (r.bottom - r.top) * (yMax - yMin);
    *xValue = xMin.value + static_cast<double>(x - r.left) / (r.right - r.left) * (xMax.value - xMin.value);
}

POINT CDrawTStarField::ValueToPoint(double xValue, double yValue) const
{
    const RECT r = ShrunkPlot();
    POINT p{0, 0};
    // An x below the range gives (0, 0), and a y below its range leaves only p.y at 0. Values
    // above the maximum are not clamped and give pixels past the border.
    if (!(xMax.value > xMin.value) || xValue < xMin.value)
        return p;
    p.x = Pixel(r.left + (xValue - xMin.value) / (xMax.value - xMin.value) * (r.right - r.left));
    if (yMax > yMin && yValue >= yMin)
        p.y = Pixel(r.bottom - (yValue - yMin) / (yMax - yMin) * (r.bottom - r.top));
    return p;
}

int CDrawTStarField::FindStarsNear(std::vector<int>& list, double vx, double vy) const
{
    list.clear();
    int count = 0;
    const StarItem* items = Items(&count);
    const CCutStarField* pane = Pane();
    const RECT r = ShrunkPlot();
    // A plot of 16 pixels or less has no inside: nothing is hits anything there.
    if (items == nullptr || r.right <= r.left || r.bottom <= r.top)
        return 0;
    // The reach is 8 pixels in axis units: a range of 10 over 200 pixels gives 0.4.
    const double dx = (xMax.value - xMin.value) * kEdge / (r.right - r.left);
    const double dy = (yMax - yMin) * kEdge / (r.bottom - r.top);
    for (int i = 0; i < count; ++i) {
        const StarItem& item = items[i];
        // Ends the scan early, which is right only while the items are in ascending x order.
        if (item.x > vx + 2 * dx)
            break;
        if (item.x > vx - dx && item.x < vx + dx && item.y > vy - dy && item.y < vy + dy)
            list.push_back(i);
    }
    const bool xChange = pane->xField == kColumnChangePercent;
    // A star at 15 on an axis capped at 11.1 is drawn at the border, too far in value for the
    // first pass to find. This pass takes the stars at or beyond an end when the point is near
    // that end and their y is within twice the reach.
    if (xChange) {
        for (int i = 0; i < count; ++i) {
            const StarItem& item = items[i];
            if (item.y < vy - 2 * dy || item.y > vy + 2 * dy)
                continue;
            if (item.x >= xMax.value && vx >= xMax.value - dx && vx <= xMax.value + dx)
                list.push_back(i);
            else if (item.x <= xMin.value && vx >= xMin.value - dx && vx <= xMin.value + dx)
                list.push_back(i);
        }
    } else if (pane->yField == kColumnChangePercent) {
        // The same for a capped y axis. It is tried only when x is not the change-percent column.
        for (int i = 0; i < count; ++i) {
            const StarItem& item = items[i];
            if (item.x < vx - 2 * dx || item.x > vx + 2 * dx)
                continue;
            if (item.y >= yMax && vy >= yMax - 2 * dy && vy <= yMax + 2 * dy)
                list.push_back(i);
            else if (item.y <= yMin && vy >= yMin - dy && vy <= yMin + dy)
                list.push_back(i);
        }
    }
    return static_cast<int>(list.size());
}

int CDrawTStarField::StarsAtPoint(std::vector<int>& list, int x, int y) const
{
    list.clear();
    // Tests the full plot, including the 8-pixel strip where pinned stars are drawn; PointToValue
    // then moves such a point to the inner border.
    if (!::PtInRect(&plotRect, POINT{x, y}))
        return 0;
    double vx = 0, vy = 0;
    PointToValue(x, y, &vx, &vy);
    return FindStarsNear(list, vx, vy);
}

int CDrawTStarField::OnClick(int x, int y)
{
    CCutStarField* pane = Pane();
    std::vector<int> hits;
    if (pane == nullptr || StarsAtPoint(hits, x, y) == 0)
        return 0;
    double vx = 0, vy = 0;
    PointToValue(x, y, &vx, &vy);
    StarItem* items = pane->Items();
    int best = hits.front();
    double bestDistance = -1;
    for (int i : hits) {
        // Distance is measured in axis units, not pixels, so the axis with the wider range weighs
        // more.
        const double d = std::sqrt((items[i].y - vy) * (items[i].y - vy) + (items[i].x - vx) * (items[i].x - vx));
        // A negative bestDistance means none yet; on a tie the earlier hit stays.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // If the nearest star has no stock, nothing is selected and the next nearest is not tried.
    if (items[best].stock == nullptr)
        return 0;
    pane->SelectStar(items[best].stock, &items[best]);
    return 1;
}

// Returns 1 for any non-null tip: the axis values are filled in even with no star near, and text
// stays empty then.
int CDrawTStarField::GetTip(StarTipTexts* tip, POINT point)
{
    if (tip == nullptr)
        return 0;
    tip->title.Empty();
    tip->text.Empty();
    double vx = 0, vy = 0;
    PointToValue(point.x, point.y, &vx, &vy);
    const int decimals = std::clamp(priceDecimals, 0, 8);
    CString format;
    // Builds a format from a format: two decimals give "%.2f". The clamp to 0..8 keeps the
    // precision valid.
    format.Format("%%.%df", decimals);
    tip->horizontal.Format(format, vx);
    tip->vertical.Format(format, vy);
    std::vector<int> hits;
    const CCutStarField* pane = Pane();
    if (pane != nullptr && StarsAtPoint(hits, point.x, point.y) > 0) {
        CString values;
        values.Format(" X    :%%.%df\r\n Y    :%%.%df\r\n", decimals, decimals);
        for (int i : hits) {
            const StarItem& item = pane->Items()[i];
            if (item.stock == nullptr)
                continue;
            CString line;
            // Format takes variable arguments, so the conversion to a character pointer has to be
            // spelled out.
            line.Format("代码:%s\r\n名称:%s\r\n", static_cast<LPCSTR>(item.stock->GetCode()),
                        static_cast<LPCSTR>(item.stock->GetName()));
            tip->text += line;
            line.Format(values, item.x, item.y);
            tip->text += line;
        }
    }
    return 1;
}
