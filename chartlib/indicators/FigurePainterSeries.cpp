// The figure painter's indicator series: the draw styles, the formula drawing items and the
// series hit test.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include "chartlib/indicators/ChartPainterOwner.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/indicators/FigurePainterObjects.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "platform/classlib/Rgn.h"
#include "platform/classlib/String.h"
#include "shared/market/BarRecord.h"

namespace {

// Raised in the owner's flags when a type 23 item is met. The series pass only sets the bit and
// does not clear it.
constexpr uint32_t kOwnerVerticalLine = 0x40000000;

bool ValidX(const ChartXPosition& p) { return IsValidChartFloat(p.x) && std::isfinite(p.x); }

// An element that fails this is a gap: the main loop ends the current line there and forgets the
// previous point.
bool Drawable(double v) { return std::isfinite(v) && !IsInvalidValue(v) && v != -2147483648.0; }

// Coordinates are limited before the cast because converting a double outside the int range is
// undefined. A non-finite input gives 0, 3.7e9 gives 1000000, and -2.9 gives -2, since the cast
// drops the fraction.
int Clamp(double h)
{
    if (!std::isfinite(h))
        return 0;
    return static_cast<int>(std::clamp(h, -1.0e6, 1.0e6));
}

// A missing attachment reads as type 0, so callers can ask for the type before testing the
// pointer.
int ItemType(const CalcAttachment* r) { return r != nullptr ? r->flags[0] : 0; }
// The 16-bit bar offset of the item types that reach a later bar; negative offsets are refused.
int ItemOffset(const CalcAttachment* r) { return static_cast<int16_t>(r->flags[1] | (r->flags[2] << 8)); }

// The band of a DRAWBAND item: "colour 1,colour 2,value A,value B", colours in hexadecimal.
struct BandText {
    COLORREF colours[2] = {};
    double a = 0, b = 0;
};

// One field of a band text: [begin, end) without blanks around it.
struct Field {
    const char* begin = nullptr;
    const char* end = nullptr;
};

// Writes the result only on success. A bare "0x" is not longer than two characters, so its prefix
// stays and the x is then refused as a digit.
bool ParseHexColour(Field f, COLORREF& out)
{
    if (f.end - f.begin > 2 && f.begin[0] == '0' && (f.begin[1] == 'x' || f.begin[1] == 'X'))
        f.begin += 2;
    // Eight hexadecimal digits are the most that fit the 32-bit accumulator.
    if (f.begin == f.end || f.end - f.begin > 8)
        return false;
    uint32_t v = 0;
    for (const char* c = f.begin; c != f.end; ++c) {
        const int d = *c >= '0' && *c <= '9' ? *c - '0' : *c >= 'a' && *c <= 'f' ? *c - 'a' + 10 : *c >= 'A' && *c <= 'F' ? *c - 'A' + 10 : -1;
        if (d < 0)
            return false;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    // The top byte is dropped: "0xFF00FF80" gives 0x00FF80.
    out = v & 0xFFFFFF;
    return true;
}

// The field is a slice of a longer text, while strtod needs a terminated string, so it is copied
// first. That limits a number to 63 characters.
bool ParseNumber(Field f, double& out)
{
    char buffer[64];
    const size_t n = static_cast<size_t>(f.end - f.begin);
    if (n == 0 || n >= sizeof buffer)
        return false;
    std::memcpy(buffer, f.begin, n);
    buffer[n] = '\0';
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(buffer, &end);
    // The end pointer must reach the last character, which refuses "12x". A range error and the
    // words strtod reads as infinity or NaN are refused too.
    if (errno != 0 || end != buffer + n || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// "colour 1,colour 2,value A,value B": the fields are separated by a comma or, as the formula
// engine writes them, by blanks; at most four, none empty.
bool ParseBand(const CString* text, BandText& band)
{
    if (text == nullptr || text->IsEmpty() || text->GetLength() > 256)
        return false;
    const char* c = text->GetString();
    const char* const end = c + text->GetLength();
    Field fields[4];
    int count = 0;
    // Each turn takes one field and then one separator, where blanks around a comma belong to that
    // comma. "FF , 00FF00 1.5,2" gives four fields.
    while (true) {
        while (c != end && IsBlank(*c))
            ++c;
        // Tested before the array is indexed, so a fifth field, or a comma after the fourth, fails
        // instead of writing past the end.
        if (count == 4)
            return false;
        Field& f = fields[count++];
        f.begin = c;
        while (c != end && !IsBlank(*c) && *c != ',')
            ++c;
        f.end = c;
        // Catches two commas in a row, a leading comma and a text of blanks only.
        if (f.begin == f.end)
            return false;
        while (c != end && IsBlank(*c))
            ++c;
        if (c == end)
            break;
        if (*c == ',')
            ++c;
    }
    // The fields are converted in turn straight into the band, so after a false return it may be
    // partly filled and must not be used.
    return count == 4 && ParseHexColour(fields[0], band.colours[0]) && ParseHexColour(fields[1], band.colours[1]) &&
           ParseNumber(fields[2], band.a) && ParseNumber(fields[3], band.b);
}

int Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

// Gives the middle of the bar's slot. With a plot from 100 to 500 and 4 bars the spacing is 100,
// so bar 0 is at 150 and bar 3 at 450 before ChartPixel.
int CFigurePainter::BarX(int k, int count) const
{
    return ChartPixel(m_plotLeft + (k + 0.5) * BarSpacing(count));
}

double CFigurePainter::BarSpacing(int count) const
{
    // With no bars the spacing is 0 instead of a division by zero.
    return count > 0 ? static_cast<double>(m_plotRight - m_plotLeft) / count : 0;
}

namespace {

// One series pass: what the element loop and the drawing items share. The plot's clip region
// and the fill brushes are made once for the pass.
class SeriesPass {
public:
    SeriesPass(CPrintColorDC* dc, const RECT& plot) : dc(dc), plot(plot) {}

    // The region of points, ANDed with the plot when it reaches outside, filled in the colour;
    // false when a region could not be made (what was made is freed).
    bool FillPolygon(const POINT* points, int n, COLORREF colour)
    {
        CRgn shape;
        if (!shape.CreatePolygonRgn(points, n, ALTERNATE))
            return false;
        bool inside = true;
        // The scan stops at the first point outside. A polygon wholly within the plot needs no
        // clipping and skips the region work.
        for (int i = 0; i < n && inside; ++i)
            inside = points[i].x >= plot.left && points[i].x <= plot.right && points[i].y >= plot.top &&
                     points[i].y <= plot.bottom;
        if (!inside) {
            // The clip region is made by the first polygon that needs it; a set handle means that
            // it exists already.
            if (m_clip.m_hObject == nullptr && !m_clip.CreateRectRgn(plot.left, plot.top, plot.right, plot.bottom))
                return false;
            // The shape is both source and target of the AND. A result with no area is not an
            // ERROR, so such a polygon paints nothing and still counts as success.
            if (shape.CombineRgn(&shape, &m_clip, RGN_AND) == ERROR)
                return false;
        }
        dc->FillRgn(&shape, Brush(colour));
        return true;
    }

    // A band quadrilateral between line 1 (a to b) and line 2 (a to b). Quadrilaterals that go
    // on from the last one in its colour grow one polygon, filled once when the run ends.
    void AddBandQuad(POINT line1a, POINT line1b, POINT line2a, POINT line2b, COLORREF colour)
    {
        // The run flag is tested first, which keeps back() from being called on empty vectors.
        // Both left corners must match the run's right ends exactly; a gap, a jump or another
        // colour starts a new polygon.
        const bool follows = m_run && m_runColour == colour && line1a.x == m_upper.back().x &&
                             line1a.y == m_upper.back().y && line2a.x == m_lower.back().x &&
                             line2a.y == m_lower.back().y;
        if (!follows) {
            FlushBand();
            m_upper.assign({line1a});
            m_lower.assign({line2a});
            m_runColour = colour;
            m_run = true;
        }
        m_upper.push_back(line1b);
        m_lower.push_back(line2b);
    }
    // Must be called before anything that should lie over the band, and once after the last
    // element, or the pending run is not painted.
    void FlushBand()
    {
        if (!m_run)
            return;
        m_run = false;
        // The lower edge is appended backwards so that the points go round the outline. Upper
        // (10,5),(20,6) with lower (10,9),(20,9) gives (10,5),(20,6),(20,9),(10,9); in forward
        // order the sides would cross.
        m_upper.insert(m_upper.end(), m_lower.rbegin(), m_lower.rend());
        FillPolygon(m_upper.data(), static_cast<int>(m_upper.size()), m_runColour);
    }

private:
    // Returns the pass's brush for the colour, making it at first use. Brushes are held by
    // unique_ptr, so a pointer returned earlier stays good when the vector grows.
    CBrush* Brush(COLORREF colour)
    {
        for (auto& entry : m_brushes)
            if (entry.first == colour)
                return entry.second.get();
        m_brushes.emplace_back(colour, std::make_unique<CBrush>(colour));
        return m_brushes.back().second.get();
    }
    CPrintColorDC* dc;
    RECT plot;
    CRgn m_clip;
    std::vector<std::pair<COLORREF, std::unique_ptr<CBrush>>> m_brushes;
    // True while m_upper and m_lower hold a run that has not been filled. After a flush the
    // vectors keep stale points, and the next run overwrites them.
    bool m_run = false;
    COLORREF m_runColour = 0;
    std::vector<POINT> m_upper, m_lower;
};

}  // namespace

// Walks the elements once, turns each value into a point and a rectangle down to the zero line,
// and draws by the first matching style flag. Elements are indexed from the start of their array,
// but xs from the first drawn element, hence xs[i - first]. Polylines, thin rectangles and bands
// are collected and sent later, so a new style that draws at once must flush whatever has to lie
// under it.
void CFigurePainter::DrawSeries(uint32_t flags, const ChartXPosition* xs, int barOffset, int xCount,
                                const CalcValue* elements, int elementCount, int first, int count, float barWidth,
                                const SeriesPens& pens, uint32_t idAndGroup, const ColumnGroup* group,
                                IndicatorLine* owner)
{
    if ((flags & kSeriesSkip) != 0 || count < 1 || xCount < 1 || first < 0 || m_dc == nullptr || xs == nullptr ||
        elements == nullptr)
        return;
    // Added in 64 bits because first + count can pass the int range.
    const int64_t wanted = static_cast<int64_t>(first) + count;
    if (wanted > INT32_MAX)
        return;
    // If the array ends before first, the loop does not run, but a zero line that was asked for is
    // still drawn.
    const int end = static_cast<int>(std::min<int64_t>(wanted, elementCount));
    const float width = std::isfinite(barWidth) ? std::clamp(barWidth, -10000.0f, 10000.0f) : 0.0f;
    PassObjects objects(m_dc.get());
    CPen* pen1 = objects.MakePen(pens.pen1);
    // Index 0 of the three pair arrays is the rising set and index 1 the falling set, the same
    // numbering as direction.
    CPen* pairPens[2] = {objects.MakePen(pens.pen2), objects.MakePen(pens.pen3)};
    CBrush* pairBrushes[2] = {objects.MakeBrush(pens.brush1), objects.MakeBrush(pens.brush2)};
    const ColorItem* pairItems[2] = {pens.pen2, pens.pen3};
    const bool coloured = (flags & (kSeriesColorStick | kSeriesVolStick)) != 0;
    // Tells which pair is selected in the device context at this moment. Code that selects a pair
    // must update it, or later bars take the wrong colour.
    int direction = 0;  // 0 rising, 1 falling
    if (coloured) {
        objects.Select(pairPens[0]);
        objects.Select(pairBrushes[0]);
    } else {
        objects.Select(pen1);
    }
    // The low half is the series id and the high half the place in the column group: 0x00020005 is
    // series 5 at place 2, moved right by two column widths.
    const int16_t seriesId = static_cast<int16_t>(idAndGroup & 0xFFFF);
    const int groupIndex = static_cast<int>(idAndGroup >> 16);
    const int groupShift = group != nullptr ? groupIndex * group->columnWidth : 0;
    if (groupShift < 0)
        return;  // a column group left of its place comes from a broken record
    const int spacing = m_plotWidth / 10;
    const int zeroH = Clamp(ValueToY(0));
    // Read in the coloured branch, where it chooses between bar rectangles and single lines to the
    // zero line.
    const bool rectangles = (flags & kSeriesVolStick) != 0 || (pens.pen1 != nullptr && pens.pen1->penStyle == -100);
    const RECT plot{m_plotLeft, m_plotTop, m_plotRight, m_plotBottom};
    SeriesPass pass(m_dc.get(), plot);

    // A gap clears havePrevious, while an element skipped for a bad x or a repeated column leaves
    // it set, so a line runs on across such an element.
    bool havePrevious = false, haveLeft = false, haveRect = false;
    POINT previous{};          // device point of the previous element
    float previousX = 0;       // its logical x
    double previousValue = 0;  // its value
    // Not reset at a gap, so it may be read only together with havePrevious.
    const CalcAttachment* previousItem = nullptr;
    POINT itemFirst{}, itemSecond{};  // the last item's geometry (type 11)
    bool firstType4 = true;
    // Far to the left of any clamped position, yet the distance from it to a clamped coordinate
    // still fits an int.
    int previousLeft = 0, lastMark = INT32_MIN / 2;
    RECT lastRect{};
    bool ended = false;
    // Line-style segments join into one polyline until the line breaks.
    std::vector<POINT> polyline;
    auto flushLine = [&] {
        if (polyline.size() > 1)
            m_dc->Polyline(polyline.data(), static_cast<int>(polyline.size()));
        polyline.clear();
    };

    // A rectangle of logical corners as device pixels.
    auto mapRect = [this](const RECT& r) {
        // The corners are sorted after mapping, so left <= right and top <= bottom hold however
        // the mapping turns the axes.
        const POINT a = ValueToPointF(static_cast<float>(r.left), static_cast<float>(r.top));
        const POINT b = ValueToPointF(static_cast<float>(r.right), static_cast<float>(r.bottom));
        return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    };
    // Outlines of empty rectangles go out together, one bucket for each pair of the coloured
    // bars and one for the current pen: each lies in a pixel column of its own, so their order
    // does not matter; anything else drawn sends them first.
    struct Outlines {
        std::vector<POINT> points;
        // The number of points in each polyline, in the order they lie in points, as PolyPolyline
        // needs them.
        std::vector<DWORD> counts;
    } outlines[3];
    auto sendOutlines = [&](int k) {
        Outlines& o = outlines[k];
        if (o.counts.empty())
            return;
        // Buckets 0 and 1 need their own pen, so the pair is switched here and direction follows.
        // Bucket 2 goes out with whatever pen is selected.
        if (k < 2 && k != direction) {
            direction = k;
            objects.Select(pairPens[direction]);
            objects.Select(pairBrushes[direction]);
        }
        m_dc->PolyPolyline(o.points.data(), o.counts.data(), static_cast<int>(o.counts.size()));
        o.points.clear();
        o.counts.clear();
    };
    // The bucket for the current pen goes first, while that pen is still selected; then the
    // selected pair, and the other pair last, which costs at most one switch. Direction may differ
    // afterwards.
    auto flushOutlines = [&] {
        sendOutlines(2);
        sendOutlines(direction);
        sendOutlines(1 - direction);
    };
    // The order matches the buckets: rising, falling, current pen.
    const ColorItem* bucketPens[3] = {pens.pen2, pens.pen3, pens.pen1};
    auto outline = [&](int k, const RECT& r, int shift) {
        const int l = r.left - shift, t = r.top - shift, rr = r.right - shift, b = r.bottom - shift;
        Outlines& o = outlines[k];
        // A wide pen gets the whole closed outline, five points with the first repeated, because
        // its width shows around even an empty rectangle.
        if (bucketPens[k] != nullptr && bucketPens[k]->penWidth > 1) {
            o.points.insert(o.points.end(), {POINT{l, t}, POINT{rr, t}, POINT{rr, b}, POINT{l, b}, POINT{l, t}});
            o.counts.push_back(5);
        } else if (l != rr || t != b) {
            // A thin pen's outline of an empty rectangle is the line through it, ends included.
            o.points.insert(o.points.end(), {POINT{l, t}, l == rr ? POINT{l, b + 1} : POINT{rr + 1, t}});
            // Two points reach one pixel past the end because a GDI line leaves out its last
            // pixel: x 40 from 10 to 20 is sent as (40,10) to (40,21). A rectangle empty in both
            // directions adds nothing.
            o.counts.push_back(2);
        }
    };
    // A bar rectangle: false when it is empty and waits in the outline bucket k.
    auto drawBarRect = [&](const RECT& logical, const ColorItem* descriptor, int k) {
        const RECT d = mapRect(logical);
        if (d.right == d.left || d.bottom == d.top) {
            outline(k, d, 0);
            return false;
        }
        flushOutlines();
        // A height of one pixel is what a value on the zero line gives when the mapping keeps
        // heights; it becomes a flat line on the row above.
        if (d.bottom - d.top == 1)
            CChartPainter::DrawLine(d.left, d.top - 1, d.right, d.top - 1);
        else if ((flags & kSeries3D) != 0)
            DrawColumn(d.left, d.top, d.right, d.bottom, descriptor, flags);
        else
            m_dc->Rectangle(&d);
        return true;
    };

    for (int i = first; i < end && !ended; ++i) {
        const CalcValue& element = elements[i];
        const double v = element.value;
        // The pending polyline is sent here so that the values before and after the gap are not
        // joined.
        if (!Drawable(v)) {
            flushLine();
            havePrevious = false;
            continue;
        }
        // Fewer positions than elements ends the pass early, but the flushes and the zero line
        // after the loop still happen.
        if (i - first >= xCount)
            break;
        if (!ValidX(xs[i - first]))
            continue;
        const float x = xs[i - first].x - static_cast<float>(m_plotLeft);
        // The bar is centred on x: x 50 with width 8 gives 46 to 54.
        int left = Clamp(std::trunc(x - 0.5 * width));
        int right = Clamp(std::trunc(left + width));
        // When many bars share a pixel column only the first is drawn. The comparison uses the
        // edge before the group shift.
        if (haveLeft && left == previousLeft)
            continue;
        haveLeft = true;
        previousLeft = left;
        if (groupIndex != 0) {
            left = Clamp(static_cast<double>(left) + groupShift);
            right = Clamp(static_cast<double>(right) + groupShift);
        }
        const int h = Clamp(ValueToY(v));
        // One is added to the bottom so that a value at zero still has height: h 120 with the zero
        // line at 200 gives 120 to 201, and h 200 gives 200 to 201.
        RECT rect{left, std::min(h, zeroH), right, std::max(h, zeroH) + 1};
        const POINT here = ValueToPointF(x, static_cast<float>(h));
        const POINT zero = ValueToPointF(x, static_cast<float>(zeroH));
        const bool repeat = (flags & kSeriesItems) == 0 && haveRect && ::EqualRect(&rect, &lastRect) != 0;
        CalcAttachment* item = element.attachment;
        // What else an element draws goes over the band filled so far.
        if ((flags & kSeriesItems) == 0 || ItemType(item) != 22)
            pass.FlushBand();
        // Nothing is drawn for a repeat, but the end of the loop still records the element as the
        // previous one.
        if (repeat) {
        } else if ((flags & kSeriesItems) != 0) {
            const int type = ItemType(item);
            POINT a = here, b = here;
            bool draw = true;
            // Finds the point n elements ahead at the given value. It fails, and the item is then
            // not drawn, when that element lies outside the pass, has no valid x, or the value
            // cannot be drawn.
            auto later = [&](int n, double value, POINT& out) {
                const int64_t j = static_cast<int64_t>(i) + n;
                if (n < 0 || j >= end || j - first >= xCount || !ValidX(xs[j - first]) || !Drawable(value))
                    return false;
                out = ValueToPointF(xs[j - first].x - static_cast<float>(m_plotLeft),
                                    static_cast<float>(Clamp(ValueToY(value))));
                return true;
            };
            // These types, and elements without an attachment, are handed over whole. A nonzero
            // answer ends the loop after this element's bookkeeping.
            if (item == nullptr || type == 9 || type == 10 || type == 13 || type == 18) {
                if (DrawOutputPanel(owner, pens.pen1, havePrevious ? previous : here, here, v, item, i) != 0)
                    ended = true;
                draw = false;
            } else {
                switch (type) {
                case 1:
                case 3: {
                    // The attachment's double is a distance in pixels here, not a value: with
                    // here.y 200 and a tag of 30 the second point is at 170, held inside the plot.
                    const double reach = std::isfinite(item->tag) ? item->tag : 0;
                    b = POINT{here.x, Clamp(std::clamp(here.y - reach, static_cast<double>(m_plotTop),
                                                       static_cast<double>(m_plotBottom)))};
                    break;
                }
                // The second point is at a later bar and at the attachment's own value; type 8
                // uses this element's value instead, which gives both ends the same level.
                case 2:
                case 24: {
                    draw = later(ItemOffset(item), item->tag, b);
                    break;
                }
                case 8: draw = later(ItemOffset(item), v, b); break;
                case 4:
                    // Writes into the attachment: the first type 4 item of a pass is marked 1 and
                    // the later ones 0, so the mark depends on where the pass starts.
                    item->flags[1] = firstType4 ? 1 : 0;
                    firstType4 = false;
                    break;
                case 5: {
                    // Joins the value and the attachment's value at one x. The lower end is moved
                    // down a pixel, so that equal values still give two different points.
                    b = ValueToPointF(x, static_cast<float>(Clamp(ValueToY(item->tag))));
                    (b.y >= a.y ? b : a).y += 1;
                    break;
                }
                // Takes over the two points of the last item drawn through DrawOutputItem, which
                // are stored after that call.
                case 11:
                    a = itemFirst;
                    b = itemSecond;
                    break;
                // Shades the strip from the previous point to this one in 25 bands, from colour c1
                // at the bottom towards c2 at the top.
                case 14: {
                    draw = false;
                    const int from = havePrevious ? std::max<int>(previous.x, m_plotLeft) : m_plotLeft;
                    const int band = m_plotHeight / 25;
                    const COLORREF c1 = RGB(item->flags[1], item->flags[2], item->flags[3]);
                    // The range is tested first because converting a negative or too large double
                    // to uint32_t is undefined; outside it the colour is black.
                    const COLORREF c2 = std::isfinite(item->tag) && item->tag >= 0 && item->tag < 4294967296.0
                                            ? static_cast<COLORREF>(static_cast<uint32_t>(item->tag) & 0xFFFFFF)
                                            : 0;
                    // Integer steps drop the remainder: from 0 to 255 the step is 10, so band 24
                    // has 240 and the strip above it 250.
                    const int step[3] = {(GetRValue(c2) - GetRValue(c1)) / 25, (GetGValue(c2) - GetGValue(c1)) / 25,
                                         (GetBValue(c2) - GetBValue(c1)) / 25};
                    auto shade = [&](int k) {
                        return RGB(std::clamp(GetRValue(c1) + k * step[0], 0, 255),
                                   std::clamp(GetGValue(c1) + k * step[1], 0, 255),
                                   std::clamp(GetBValue(c1) + k * step[2], 0, 255));
                    };
                    if (here.x <= from || band <= 0)
                        break;
                    for (int k = 0; k < 25; ++k)
                        m_dc->FillSolidRect(from, m_plotBottom - (k + 1) * band, here.x - from, band, shade(k));
                    // The rows lost in the division by 25 are filled at the top. A height of 260
                    // gives bands of 10 and leaves 10 rows.
                    const int rest = m_plotHeight - 25 * band;
                    if (rest > 0)
                        m_dc->FillSolidRect(from, m_plotTop, here.x - from, rest, shade(25));
                    break;
                }
                // Fills the area between the value line and the line of attachment values, from
                // the previous element to this one.
                case 16: {
                    draw = false;
                    if (!havePrevious || previousItem == nullptr || !Drawable(item->tag) ||
                        !Drawable(previousItem->tag))
                        break;
                    const POINT tagNow = ValueToPointF(x, static_cast<float>(Clamp(ValueToY(item->tag))));
                    const POINT tagBefore =
                        ValueToPointF(previousX, static_cast<float>(Clamp(ValueToY(previousItem->tag))));
                    const int before = Sign(static_cast<int64_t>(previous.y) - tagBefore.y);
                    const int now = Sign(static_cast<int64_t>(here.y) - tagNow.y);
                    // Lines that change order between the bars are not filled, either way.
                    if (before != now || before == 0)
                        break;
                    // The corners go along the value line and return along the other, which keeps
                    // the outline from crossing itself.
                    const POINT quad[4] = {previous, here, tagNow, tagBefore};
                    pass.FillPolygon(quad, 4, pens.pen1 != nullptr ? pens.pen1->color : 0);
                    break;
                }
                // Two lines are drawn: a to b along the values, and the pair in further, set
                // below, along the attachment values.
                case 17:
                    if (havePrevious)
                        a = previous;
                    break;
                case 21:
                    // With the flag at 1 the line starts from the previous attachment value and
                    // ends at this value; without a usable previous one nothing is drawn. With
                    // other flags it is a single point.
                    if (item->flags[1] == 1 && havePrevious && previousItem != nullptr && Drawable(previousItem->tag))
                        a = ValueToPointF(previousX, static_cast<float>(Clamp(ValueToY(previousItem->tag))));
                    else if (item->flags[1] == 1)
                        draw = false;
                    break;
                case 22: {
                    draw = false;
                    BandText band;
                    // The text is parsed last, after the cheaper tests have passed. An item that
                    // fails adds no quadrilateral, and the run collected so far stays pending.
                    if (i == first || !havePrevious || item->flags[1] != 1 || !Drawable(item->tag) ||
                        !ParseBand(item->text, band))
                        break;
                    const int xa = previous.x, xb = here.x;
                    auto row = [&](float lx, double value) {
                        return static_cast<int64_t>(ValueToPointF(lx, static_cast<float>(Clamp(ValueToY(value)))).y);
                    };
                    // Line 1 from the item's double to this value; line 2 from A to B.
                    const int64_t y1a = row(previousX, item->tag), y1b = here.y;
                    const int64_t y2a = row(previousX, band.a), y2b = row(x, band.b);
                    // The differences are in device rows, where a larger number is lower on the
                    // screen.
                    const int64_t da = y1a - y2a, db = y1b - y2b;  // > 0: line 2 higher
                    auto colour = [&](int64_t d) { return band.colours[d > 0 ? 0 : 1]; };
                    auto pt = [](int64_t px, int64_t py) {
                        return POINT{static_cast<LONG>(px), static_cast<LONG>(py)};
                    };
                    // Equal signs, or lines that touch at one end, make one quadrilateral. Past
                    // this test the signs are opposite, so da - db cannot be zero in the
                    // divisions.
                    if (Sign(da) * Sign(db) >= 0 || da == db) {
                        if (da == 0 && db == 0)
                            break;
                        // When the lines meet at the left end, the right end decides the colour.
                        pass.AddBandQuad(pt(xa, y1a), pt(xb, y1b), pt(xa, y2a), pt(xb, y2b), colour(da != 0 ? da : db));
                    } else {
                        pass.FlushBand();
                        const int64_t xi = xa + (static_cast<int64_t>(xb) - xa) * da / (da - db);
                        const int64_t yi = y1a + (y1b - y1a) * da / (da - db);
                        const POINT left3[3] = {pt(xa, y1a), pt(xi, yi), pt(xa, y2a)};
                        const POINT right3[3] = {pt(xi, yi), pt(xb, y1b), pt(xb, y2b)};
                        pass.FillPolygon(left3, 3, colour(da));
                        pass.FillPolygon(right3, 3, colour(db));
                    }
                    break;
                }
                // Besides raising the owner's flag, the item goes on to DrawOutputItem with both
                // points at this element.
                case 23:
                    if (owner != nullptr)
                        owner->flags |= kOwnerVerticalLine;
                    break;
                // The remaining types join the previous point to this one, or use this point twice
                // at the start of a run.
                default:
                    if (havePrevious)
                        a = previous;
                    break;
                }
            }
            if (draw) {
                // Equal to a and b except for type 17 with both attachment values drawable.
                POINT further[2] = {a, b};
                if (type == 17 && havePrevious && previousItem != nullptr && Drawable(previousItem->tag) &&
                    Drawable(item->tag)) {
                    further[0] = ValueToPointF(previousX, static_cast<float>(Clamp(ValueToY(previousItem->tag))));
                    further[1] = ValueToPointF(x, static_cast<float>(Clamp(ValueToY(item->tag))));
                }
                DrawOutputItem(flags, pens.pen1, a, b, v, item, i, width, further);
                itemFirst = a;
                itemSecond = b;
            }
        } else if (coloured) {
            // A colour stick takes its side from the sign of the value, a volume stick from the
            // bar itself; barOffset turns the element index into the bar index.
            const bool rising = ((flags & kSeriesColorStick) != 0 && v >= 0) ||
                                ((flags & kSeriesVolStick) != 0 && IsUpBar(i + barOffset) != 0);
            const int want = rising ? 0 : 1;
            const RECT d = mapRect(rect);
            // An empty rectangle waits in the bucket of its colour, so no pen has to be changed
            // for it now.
            if ((rectangles || (flags & kSeries3D) != 0) && (d.right == d.left || d.bottom == d.top)) {
                outline(want, d, 0);
            } else {
                flushOutlines();
                // Compared after the flush, because sending the outlines can leave the other pair
                // selected.
                if (want != direction) {
                    direction = want;
                    objects.Select(pairPens[direction]);
                    objects.Select(pairBrushes[direction]);
                }
                if (rectangles || (flags & kSeries3D) != 0)
                    drawBarRect(rect, pairItems[direction], direction);
                else
                    CChartPainter::DrawLine(here.x, here.y, zero.x, zero.y);
            }
        } else if ((flags & kSeries3D) != 0) {
            const RECT d = mapRect(rect);
            if (d.right == d.left || d.bottom == d.top) {
                // A column too thin to have an inside is shown by two outlines, the second two
                // pixels left and up.
                outline(2, d, 0);
                outline(2, d, 2);
            } else {
                flushOutlines();
                if (d.bottom - d.top == 1)
                    CChartPainter::DrawLine(d.left, d.top - 1, d.right, d.top - 1);
                else
                    DrawColumn(d.left, d.top, d.right, d.bottom, pens.pen1, flags);
            }
        } else if ((flags & kSeriesLineStick) != 0) {
            CChartPainter::DrawLine(here.x, here.y, zero.x, zero.y);
            if (havePrevious)
                CChartPainter::DrawLine(previous.x, previous.y, here.x, here.y);
        } else if ((flags & kSeriesStick) != 0) {
            CChartPainter::DrawLine(here.x, here.y, zero.x, zero.y);
        } else if (havePrevious) {
            // The marker goes on the previous point, so each is drawn when the next usable element
            // arrives.
            if ((flags & kSeriesCrossDot) != 0)
                DrawMarker(previous.x, previous.y, 1, 4, CString());
            else if ((flags & kSeriesCircleDot) != 0)
                DrawMarker(previous.x, previous.y, 8, static_cast<int>(width), CString());
            else if ((flags & kSeriesPointDot) != 0)
                DrawMarker(previous.x, previous.y, 128, 1, CString());
            else if ((flags & kSeriesShaded) != 0) {
                if (previous.y == here.y)
                    CChartPainter::DrawLine(previous.x, previous.y - 1, here.x, here.y - 1);
                else
                    DrawColumn(previous.x, std::min(previous.y, here.y), here.x, std::max(previous.y, here.y),
                               pens.pen1, 0);
            } else {
                // The previous point is added only when a polyline starts. After a flush for a
                // selected series the next segment starts from it again, so the line stays joined.
                if (polyline.empty())
                    polyline.push_back(previous);
                polyline.push_back(here);
            }
        }
        // For the selected series everything pending is sent at each element, so that the
        // selection mark lies on top of it.
        if (m_selectedId == seriesId) {
            pass.FlushBand();
            flushLine();
            flushOutlines();
        }
        lastRect = rect;
        haveRect = true;
        if (m_selectedId == seriesId)
            DrawSelectionMark(rect.left, h, &lastMark, spacing);
        previous = here;
        previousX = x;
        previousValue = v;
        previousItem = item;
        havePrevious = true;
    }
    (void)previousValue;
    // Sends what is still collected. This must come before the zero line, whose pen change would
    // otherwise recolour the polyline and the outlines of the current pen.
    flushLine();
    flushOutlines();
    pass.FlushBand();
    if ((flags & kSeriesZeroLine) != 0) {
        objects.Select(pen1);
        const POINT a = ValueToPointF(0, static_cast<float>(zeroH));
        const POINT b = ValueToPointF(static_cast<float>(m_plotWidth), static_cast<float>(zeroH));
        CChartPainter::DrawLine(a.x, a.y, b.x, b.y);
    }
}

// Returns the index of the first element hit, or -1. It repeats the geometry of DrawSeries, with
// the same width limits, centring and skipped columns, so a change to how a style is placed there
// has to be made here too.
int CFigurePainter::HitSeries(uint32_t flags, POINT pt, const ChartXPosition* xs, int xCount,
                              const CalcValue* elements, int elementCount, int first, int end, const BarRecord* bars,
                              int barCount, float barWidth, uint32_t idAndGroup, const ColumnGroup* group)
{
    if ((flags & kSeriesSkip) != 0 || xs == nullptr || elements == nullptr || xCount <= 0 || first < 0 ||
        first >= end)
        return -1;
    if ((flags & kSeriesBarBand) != 0 && (bars == nullptr || barCount <= 0))
        return -1;
    end = std::min(end, elementCount);
    const float width = std::isfinite(barWidth) ? std::clamp(barWidth, -10000.0f, 10000.0f) : 0.0f;
    const int groupIndex = static_cast<int>(idAndGroup >> 16);
    const int groupShift = group != nullptr ? groupIndex * group->columnWidth : 0;
    const int zeroH = Clamp(ValueToY(0));
    bool havePrevious = false, haveLeft = false;
    int previousLeft = 0;
    int previousX = 0, previousH = 0;
    // The positions run from 0 at element first, as in the drawing pass.
    for (int i = first; i < end && i - first < xCount; ++i) {
        const double v = elements[i].value;
        if (!Drawable(v)) {
            havePrevious = false;
            continue;
        }
        if (!ValidX(xs[i - first]))
            continue;
        const float xf = xs[i - first].x - static_cast<float>(m_plotLeft);
        const int x = Clamp(xf);
        const int left = Clamp(std::trunc(xf - 0.5 * width));
        const int right = Clamp(std::trunc(left + width));
        // Bars sharing a pixel column are passed over as in drawing, so one that was not drawn
        // cannot be hit.
        if (haveLeft && left == previousLeft)
            continue;
        haveLeft = true;
        previousLeft = left;
        const int h = Clamp(ValueToY(v));
        int result = 0;
        // Keeps the first nonzero answer, so for a line stick the link to the previous point is
        // tried only when the stick itself was missed.
        auto test = [&](const RECT& r) {
            if (result == 0)
                result = HitTestRect(flags, pt, r, static_cast<int>(idAndGroup & 0xFFFF));
        };
        // The area is the bar's range from high to low, tested for elements whose value is not 0
        // and which have a bar record.
        if ((flags & kSeriesBarBand) != 0) {
            if (v != 0 && i < barCount)
                test(RECT{left, Clamp(ValueToY(bars[i].high)), right, Clamp(ValueToY(bars[i].low))});
        } else if ((flags & (kSeriesVolStick | kSeries3D)) != 0) {
            const int shift = (flags & kSeries3D) != 0 ? groupShift : 0;
            test(RECT{left + shift, h, right + shift, std::max(0, zeroH)});
        } else if ((flags & kSeriesColorStick) != 0) {
            test(RECT{x, h, x, zeroH});
        } else if ((flags & kSeriesLineStick) != 0) {
            test(RECT{x, h, x, zeroH});
            if (havePrevious)
                test(RECT{previousX, previousH, x, h});
        } else if ((flags & kSeriesStick) != 0) {
            test(RECT{x, h, x, zeroH});
        } else if (havePrevious) {
            test(RECT{previousX, previousH, x, h});
        } else if ((flags & (kSeriesCrossDot | kSeriesCircleDot | kSeriesPointDot)) != 0) {
            // Reached only by a dotted series at the start of a run, where no segment exists yet;
            // the point itself is tested.
            test(RECT{x, h, x, h});
        }
        // An answer of 2 ends the whole search without a hit; later elements are not tried.
        if (result == 2)
            return -1;
        if (result == 1) {
            // DrawSeries reads this id to decide where selection marks go. With the keep flag the
            // hit is reported and the selection stays as it was.
            if ((flags & kSeriesKeepSelection) == 0)
                m_selectedId = static_cast<int16_t>(idAndGroup & 0xFFFF);
            return i;
        }
        previousX = x;
        previousH = h;
        havePrevious = true;
    }
    return -1;
}
