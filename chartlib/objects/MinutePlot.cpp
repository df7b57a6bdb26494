/*
 * Turns minute series into lines, sticks and title text on a device context, and works out the
 * point counts and value ranges such drawing needs. The line and stick methods walk the bar slots,
 * turn values into pixels and gather them in RunDrawer or StickBatch, which pass them to GDI in
 * runs or batches. GDI lines leave out their last pixel, and both the helpers and the stick ends
 * allow for that. MinutePlot holds the slot vector by reference, so the vector must outlive the
 * plot.
 */
#include "chartlib/objects/MinutePlot.h"
#include <algorithm>
#include <cmath>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"

namespace {

constexpr int16_t kTitleFontId = 2004;
constexpr int kTitleStripHeight = 16;

// A pen selected for the time it lives.
class ScopedPen {
public:
    ScopedPen(HDC dc, COLORREF colour, int width) : m_dc(dc), m_pen(::CreatePen(PS_SOLID, width, colour))
    {
        m_old = ::SelectObject(m_dc, m_pen);
    }
    // The old object goes back first, because a pen must not be deleted while it is still selected
    // into a device context.
    ~ScopedPen()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_pen);
    }
    // A copy would restore the context and delete the same pen a second time.
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_old;
};

}  // namespace

COLORREF ItemColour(int16_t id, COLORREF fallback)
{
    return FindColorOr(id, fallback);
}

int MinuteDrawCount(int visibleCount, int barCount, int pointCount, int first)
{
    // The shortest of the three limits wins, in 64 bits so that the subtractions cannot overflow.
    // With 240 in view, 241 slots, 100 points and first 30 the limits are 240, 211 and 70, so 70
    // points are drawn. A first beyond the data gives 0.
    const int64_t n = std::min<int64_t>({visibleCount, int64_t{barCount} - first, int64_t{pointCount} - first});
    return n > 0 ? static_cast<int>(n) : 0;
}

int MinuteReplayCount(const CZqMinuteFigure& figure, int pointCount, int* first)
{
    *first = std::clamp(figure.GetReplayFirst(), 0, std::max(0, pointCount));
    // The last replay point is included, hence the + 1: first 10 and last 19 make 10 points. A
    // last before the first gives 0 or less, which the clamp turns into 0.
    const int64_t reached = int64_t{figure.GetReplayLast()} - *first + 1;
    return static_cast<int>(std::clamp<int64_t>(
        reached, 0, MinuteDrawCount(figure.visibleCount, figure.barCount, pointCount, *first)));
}

int64_t PriceDeviation(const MinutePricePoint* points, int from, int to, int32_t reference, int64_t start)
{
    int64_t largest = start;
    for (int i = from; points != nullptr && i < to; ++i) {
        // Prices of 0 or less and the invalid mark do not count, so without a valid price the
        // result is the start value.
        const int32_t price = PointPrice(points, i);
        if (price > 0 && price != kMinuteInvalid)
            largest = std::max<int64_t>(largest, std::llabs(int64_t{price} - reference));
    }
    return largest;
}

int64_t WidenByValues(const int32_t* values, int from, int to, int32_t reference, int64_t range)
{
    // A range of 0 means nothing has been measured yet, and then the signed distance is kept
    // instead of the absolute one. With reference 100 and values 90 and 95, a range of 0 becomes
    // -5, while a range of 3 becomes 10.
    const bool fromZero = range == 0;
    bool any = false;
    int64_t largest = range;
    for (int i = from; values != nullptr && i < to; ++i) {
        if (values[i] == kMinuteInvalid)
            continue;
        const int64_t away = fromZero ? int64_t{values[i]} - reference : std::llabs(int64_t{values[i]} - reference);
        // The first value taken from a zero range replaces it outright; a maximum with 0 would
        // lose a negative result.
        largest = any || !fromZero ? std::max(largest, away) : away;
        any = true;
    }
    return largest;
}

void RenewWholeScale(CZqMinuteFigure& figure)
{
    // The minimum stays and the maximum moves down to a whole distance from it: 10.5 to 20.2 has a
    // range of 9.7, cut to 9, so the maximum becomes 19.5. A negative or non-finite range only
    // clears the step and leaves both limits alone.
    const double range = std::trunc(figure.scaleMax - figure.scaleMin);
    if (!std::isfinite(range) || range < 0) {
        figure.valueStep = 0;
        return;
    }
    figure.StepRule(range, &figure.valueStep);
    figure.scaleMax = figure.scaleMin + range;
}

MinutePlot::MinutePlot(CDC* dc, const RECT& plot, double min, double max, const std::vector<BarSlot>& slots)
    : m_dc(dc != nullptr ? dc->GetSafeHdc() : NULL), m_plot(plot), m_min(min), m_max(max), m_slots(slots)
{
}

int MinutePlot::Y(double value) const
{
    // The minimum falls on the bottom edge and the maximum on the top one. On a plot from 100 to
    // 200 with a scale of 0 to 50, the value 25 gives 200 - 25 * 100 / 50 = 150. Equal limits
    // would divide by zero, so the drawing methods check Usable before they call this.
    const double y = m_plot.bottom - (value - m_min) * (m_plot.bottom - m_plot.top) / (m_max - m_min);
    int out = m_plot.bottom;
    ToDeviceCoordinate(std::round(y), &out);
    return out;
}

int MinutePlot::X(int k) const
{
    // k counts from the first drawn point, not from the start of the series. There is no range
    // check here; callers cap their count at the number of slots.
    return static_cast<int>(m_slots[static_cast<size_t>(k)].x);
}

namespace {

// Runs of points drawn as polylines, each with its end pixel (a line leaves it out).
class RunDrawer {
public:
    RunDrawer(HDC dc, COLORREF colour) : m_dc(dc), m_colour(colour) {}
    // Draws the last run, which no gap has ended. The pen must still be selected at that moment,
    // so a RunDrawer has to be destroyed before its ScopedPen.
    ~RunDrawer() { Break(); }
    void Add(POINT at) { m_run.push_back(at); }
    void Break()
    {
        if (m_run.empty())
            return;
        // A polyline needs two points, so a single point between two gaps shows up only as the
        // pixel set below.
        if (m_run.size() > 1)
            ::Polyline(m_dc, m_run.data(), static_cast<int>(m_run.size()));
        ::SetPixel(m_dc, m_run.back().x, m_run.back().y, m_colour);
        m_run.clear();
    }

private:
    HDC m_dc;
    COLORREF m_colour;
    std::vector<POINT> m_run;
};

// Vertical segments of one colour, drawn at once.
class StickBatch {
public:
    void Add(int x, int from, int to)
    {
        m_points.push_back(POINT{x, from});
        m_points.push_back(POINT{x, to});
    }
    void Draw(HDC dc, COLORREF colour)
    {
        if (m_points.empty())
            return;
        ScopedPen pen(dc, colour, 1);
        // Every segment is a polyline of two points, so there are half as many counts as points.
        std::vector<DWORD> counts(m_points.size() / 2, 2);
        ::PolyPolyline(dc, m_points.data(), counts.data(), static_cast<DWORD>(counts.size()));
    }

private:
    std::vector<POINT> m_points;
};

}  // namespace

void MinutePlot::PriceLine(const MinutePricePoint* points, int first, int count, COLORREF colour,
                           bool highlight) const
{
    if (!Usable() || points == nullptr)
        return;
    count = std::min<int>(count, static_cast<int>(m_slots.size()));
    ScopedPen pen(m_dc, colour, highlight ? 2 : 1);
    std::vector<RECT> marks;
    {
        // The enclosing block ends the line before the marks are painted, so its last run is
        // already drawn and the squares lie on top.
        RunDrawer line(m_dc, colour);
        for (int k = 0; k < count; ++k) {
            const int32_t price = PointPrice(points, first + k);
            if (price == kMinuteInvalid || price <= 0) {
                line.Break();
                continue;
            }
            const POINT at{X(k), Y(price)};
            line.Add(at);
            // FillRect leaves out the right and bottom edges, so -1 to +2 makes a square of 3 by 3
            // pixels centred on the point.
            if ((PointFlags(points, first + k) & kPricePointMark) != 0)
                marks.push_back(RECT{at.x - 1, at.y - 1, at.x + 2, at.y + 2});
        }
    }
    if (marks.empty())
        return;
    HBRUSH brush = ::CreateSolidBrush(colour);
    for (const RECT& mark : marks)
        ::FillRect(m_dc, &mark, brush);
    ::DeleteObject(brush);
}

void MinutePlot::ValueLine(const int32_t* values, int first, int count, COLORREF colour) const
{
    if (!Usable() || values == nullptr)
        return;
    count = std::min<int>(count, static_cast<int>(m_slots.size()));
    ScopedPen pen(m_dc, colour, 1);
    // Declared after the pen and so destroyed before it, which draws the last run in the right
    // pen.
    RunDrawer line(m_dc, colour);
    for (int k = 0; k < count; ++k) {
        const int32_t v = values[first + k];
        if (v == kMinuteInvalid) {
            line.Break();
            continue;
        }
        line.Add(POINT{X(k), Y(v)});
    }
}

void MinutePlot::VolumeSticks(const int32_t* volumes, const MinutePricePoint* prices, int first, int count,
                              COLORREF up, COLORREF down) const
{
    if (!Usable() || volumes == nullptr)
        return;
    count = std::min<int>(count, static_cast<int>(m_slots.size()));
    StickBatch rising, falling;
    for (int k = 0; k < count; ++k) {
        const int i = first + k;
        const int32_t v = volumes[i];
        if (v == kMinuteInvalid || v <= m_min)
            continue;
        bool falls = false;
        // The comparison uses the series index, so the first point in view is still compared with
        // the one before it. Only point 0, or a missing or invalid price, falls back to the rising
        // colour.
        if (prices != nullptr && i > 0) {
            const int32_t now = PointPrice(prices, i);
            const int32_t before = PointPrice(prices, i - 1);
            falls = now != kMinuteInvalid && before != kMinuteInvalid && now < before;
        }
        // The end lies one row further up because the line leaves it out. A volume that rounds to
        // the bottom row still gets one pixel: with bottom 200 the stick runs from 199 to 198 and
        // paints row 199.
        const int x = X(k);
        (falls ? falling : rising).Add(x, m_plot.bottom - 1, std::min(Y(v), static_cast<int>(m_plot.bottom) - 1) - 1);
    }
    rising.Draw(m_dc, up);
    falling.Draw(m_dc, down);
}

void MinutePlot::SignedSticks(const int32_t* values, int first, int count, int baseY, double pixelsPerUnit,
                              COLORREF up, COLORREF down) const
{
    // Written as a negated comparison so that NaN is refused too. The value scale is not used
    // here, so Usable is not asked.
    if (m_dc == NULL || values == nullptr || !(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        return;
    count = std::min<int>(count, static_cast<int>(m_slots.size()));
    StickBatch above, below;
    for (int k = 0; k < count; ++k) {
        const int32_t v = values[first + k];
        if (v == 0 || v == kMinuteInvalid)
            continue;
        int length = 0;
        ToDeviceCoordinate(std::round(std::fabs(static_cast<double>(v)) * pixelsPerUnit), &length);
        // A value other than 0 stays visible however small it is.
        if (length < 1)
            length = 1;
        const int x = X(k);
        // The length is cut at the plot edge first, then the end moves one row on because it is
        // not painted. From base 100 a length of 5 ends at 94 and paints rows 100 to 95.
        if (v > 0)
            above.Add(x, baseY, std::max<int>(m_plot.top, baseY - length) - 1);
        else
            below.Add(x, baseY, std::min<int>(m_plot.bottom, baseY + length) + 1);
    }
    above.Draw(m_dc, up);
    below.Draw(m_dc, down);
}

RECT MinuteTitleStrip(const CZqMinuteFigure& figure)
{
    RECT strip = figure.plotRect;
    strip.left += 1;
    strip.right -= 1;
    strip.top = figure.bounds.top;
    // The strip keeps its full height even if the plot starts sooner, and then reaches into the
    // plot: bounds top 50 and plot top 60 give a bottom of 66.
    strip.bottom = std::max<LONG>(figure.plotRect.top, figure.bounds.top + kTitleStripHeight);
    return strip;
}

int DrawMinuteTitleItems(CDC* dc, const RECT& strip, int x, const std::vector<MinuteTitleItem>& items)
{
    if (dc == nullptr || dc->GetSafeHdc() == NULL)
        return x;
    HDC hdc = dc->GetSafeHdc();
    const FontItem* font = GetPublicData()->FindFontItem(kTitleFontId);
    // Stays null when no title font was found; the text then uses the font already selected, and
    // nothing is put back at the end.
    HGDIOBJ oldFont = font != nullptr && font->font != nullptr ? ::SelectObject(hdc, font->font->GetSafeHandle())
                                                                 : nullptr;
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColour = ::GetTextColor(hdc);
    for (const MinuteTitleItem& item : items) {
        // An item that starts at or past the right edge ends the row; one that crosses it is
        // clipped by its cell.
        if (x >= strip.right)
            break;
        SIZE size{};
        ::GetTextExtentPoint32A(hdc, item.text, item.text.GetLength(), &size);
        RECT cell{x, strip.top, std::min<LONG>(strip.right, x + size.cx), strip.bottom};
        ::SetTextColor(hdc, item.colour);
        ::DrawTextA(hdc, item.text, item.text.GetLength(), &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // Advances by the full text width even for a clipped item, so the returned x can lie
        // beyond the strip.
        x += size.cx;
    }
    ::SetTextColor(hdc, oldColour);
    ::SetBkMode(hdc, oldMode);
    if (oldFont != nullptr)
        ::SelectObject(hdc, oldFont);
    return x;
}

void FillMinuteRect(CDC* dc, const RECT& rect, COLORREF colour)
{
    if (dc == nullptr || dc->GetSafeHdc() == NULL || ::IsRectEmpty(&rect))
        return;
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc->GetSafeHdc(), &rect, brush);
    ::DeleteObject(brush);
}

CString MinuteValueText(double value, int decimals)
{
    CString text;
    text.Format("%.*f", std::clamp(decimals, 0, 6), value);
    return text;
}
