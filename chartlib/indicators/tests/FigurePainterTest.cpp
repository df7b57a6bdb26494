// The figure painter's mapping, sticks, lines, candles, indicator series, drawing items and
// hit tests: the GDI calls recorded by an enhanced metafile over a memory DC, and pixels.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/indicators/tests/PainterFixture.h"
#include "chartlib/settings/DisplayItems.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "platform/classlib/String.h"
#include "shared/market/BarRecord.h"

namespace {

// One GDI call as the metafile kept it.
struct Call {
    // Holds the EMR_ record type. Sixteen-bit polylines are stored under the plain EMR_POLYLINE
    // and EMR_POLYPOLYLINE types, so a test looks for one constant whichever form GDI wrote.
    DWORD type = 0;
    POINT at{};      // move, line and blit targets
    RECT box{};      // rectangles and ellipses
    // Colour of the created pen selected most recently before this call. It is 0 until such a pen
    // is selected, and a stock pen does not change it.
    COLORREF pen = 0;  // the pen in force
    DWORD rop = 0;     // of a blit
    std::vector<POINT> points;  // of a polyline
};

// A metafile context over a memory DC: what is drawn into it is listed afterwards.
class Recording {
public:
    // The null file name keeps the metafile in memory. The memory DC is its reference device and
    // lives until the destructor, while the screen DC is needed just to create it and goes back at
    // once.
    Recording()
    {
        HDC screen = ::GetDC(nullptr);
        m_ref = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        m_dc.Attach(::CreateEnhMetaFileA(m_ref, nullptr, nullptr, nullptr));
    }
    ~Recording()
    {
        // Finish detaches the handle, so a non-null one means that the recording was not closed,
        // as when a test leaves early on a failed ASSERT or never lists its calls.
        if (m_dc.GetSafeHdc() != nullptr)
            ::DeleteEnhMetaFile(::CloseEnhMetaFile(m_dc.Detach()));
        ::DeleteDC(m_ref);
    }
    CDC* dc() { return &m_dc; }
    // Closes the recording and lists its calls; pen selections are counted apart.
    std::vector<Call> Finish()
    {
        // Closing turns the context into a readable metafile, so all drawing must be done by now.
        // Detach leaves m_dc without a handle: Finish works once per recording, and the counters
        // below are filled during this call.
        HENHMETAFILE file = ::CloseEnhMetaFile(m_dc.Detach());
        ::EnumEnhMetaFile(nullptr, file, &Recording::Collect, this, nullptr);
        ::DeleteEnhMetaFile(file);
        return m_calls;
    }
    // Counts selections of pens created during the recording. It stays 0 until Finish has run.
    int penSelections = 0;
    int created = 0, deleted = 0;

private:
    // Runs once per record, in drawing order. Bookkeeping records update the pen state and return
    // early; drawing records break out of the switch, get the current pen and are stored.
    // Returning 1 continues the enumeration, while 0 would end it.
    static int CALLBACK Collect(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM self)
    {
        auto* me = reinterpret_cast<Recording*>(self);
        Call c;
        c.type = r->iType;
        switch (r->iType) {
        case EMR_CREATEPEN: {
            const auto* p = reinterpret_cast<const EMRCREATEPEN*>(r);
            // ihPen is the slot in the metafile's handle table. Slots are reused after a deletion,
            // so assignment lets a new pen replace the colour of an earlier one in the same slot.
            me->m_pens[p->ihPen] = p->lopn.lopnColor;
            ++me->created;
            return 1;
        }
        case EMR_CREATEBRUSHINDIRECT:
            ++me->created;
            return 1;
        case EMR_DELETEOBJECT:
            ++me->deleted;
            return 1;
        case EMR_SELECTOBJECT: {
            const DWORD ih = reinterpret_cast<const EMRSELECTOBJECT*>(r)->ihObject;
            auto found = me->m_pens.find(ih);
            // An index that is not in the map, such as that of a stock object, leaves both the
            // current colour and the selection count alone.
            if (found != me->m_pens.end()) {
                me->m_pen = found->second;
                ++me->penSelections;
            }
            return 1;
        }
        case EMR_MOVETOEX: c.at = POINT{reinterpret_cast<const EMRMOVETOEX*>(r)->ptl.x, reinterpret_cast<const EMRMOVETOEX*>(r)->ptl.y}; break;
        case EMR_LINETO: c.at = POINT{reinterpret_cast<const EMRLINETO*>(r)->ptl.x, reinterpret_cast<const EMRLINETO*>(r)->ptl.y}; break;
        case EMR_RECTANGLE: {
            const RECTL& b = reinterpret_cast<const EMRRECTANGLE*>(r)->rclBox;
            c.box = RECT{b.left, b.top, b.right, b.bottom};
            break;
        }
        case EMR_ELLIPSE: {
            const RECTL& b = reinterpret_cast<const EMRELLIPSE*>(r)->rclBox;
            c.box = RECT{b.left, b.top, b.right, b.bottom};
            break;
        }
        // PatBlt is recorded as EMR_BITBLT too, so fills and inversions arrive here and are told
        // apart by their raster operation.
        case EMR_BITBLT: {
            const auto* b = reinterpret_cast<const EMRBITBLT*>(r);
            c.at = POINT{b->xDest, b->yDest};
            c.rop = b->dwRop;
            break;
        }
        // GDI writes this compact form when the coordinates fit in 16 bits. The points are widened
        // to POINT so that both forms compare alike.
        case EMR_POLYLINE16: {
            const auto* line = reinterpret_cast<const EMRPOLYLINE16*>(r);
            c.type = EMR_POLYLINE;
            for (DWORD i = 0; i < line->cpts; ++i)
                c.points.push_back(POINT{line->apts[i].x, line->apts[i].y});
            break;
        }
        // The points are not unpacked: tests can count these calls but find the points list empty.
        case EMR_POLYPOLYLINE16:
            c.type = EMR_POLYPOLYLINE;
            break;
        case EMR_POLYPOLYLINE: break;
        case EMR_POLYLINE: {
            const auto* line = reinterpret_cast<const EMRPOLYLINE*>(r);
            for (DWORD i = 0; i < line->cptl; ++i)
                c.points.push_back(POINT{line->aptl[i].x, line->aptl[i].y});
            break;
        }
        case EMR_FILLRGN: break;
        // Records without a case, among them the header, the end mark and state changes, are left
        // out of the list.
        default: return 1;
        }
        c.pen = me->m_pen;
        me->m_calls.push_back(c);
        return 1;
    }
    HDC m_ref = nullptr;
    CDC m_dc;
    std::vector<Call> m_calls;
    std::map<DWORD, COLORREF> m_pens;
    COLORREF m_pen = 0;
};

// The selection marks: inverted squares.
std::vector<Call> Marks(const std::vector<Call>& calls)
{
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.type == EMR_BITBLT && c.rop == DSTINVERT)
            out.push_back(c);
    return out;
}

int CountOf(const std::vector<Call>& calls, DWORD type)
{
    int n = 0;
    for (const Call& c : calls)
        n += c.type == type ? 1 : 0;
    return n;
}

// Keeps the drawing order, which lets tests index the result: the second EMR_LINETO drawn is
// element 1.
std::vector<Call> OfType(const std::vector<Call>& calls, DWORD type)
{
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.type == type)
            out.push_back(c);
    return out;
}

ColorItem Pen(COLORREF colour)
{
    ColorItem item{};
    item.color = colour;
    item.penWidth = 1;
    return item;
}

// A painter over a 300 x 200 plot at (0, 0), one logical unit per pixel, values 0..200.
struct Scene {
    CFigurePainter p;
    StubOwner owner;
    RecordingIcons icons;
    std::vector<BarRecord> bars;
    ColorItem white = Pen(RGB(255, 255, 255)), red = Pen(RGB(255, 0, 0)), cyan = Pen(RGB(0, 255, 255));
    Scene()
    {
        EnsureDisplayDefaults();
        // This pointer leads back into the same Scene, so a Scene must be built in place; a copy's
        // owner would still point at the first one's painter.
        owner.painter = &p;
        p.SetOwner(&owner);
        p.SetIcons(&icons);
        p.m_flags = 0;
        p.SetMargins(0, 0, 0, 0);
        p.Layout(RECT{0, 0, 300, 200});
        p.SetWorldRect(0, 0, 300, 200);
        // With 200 values over 200 rows, a value v is expected at row 200 - v: 40 lies at row 160
        // and 0 at the bottom edge. The expected rows in the tests are written in this form.
        p.SetScale(0, 200, -1, -1, 1000, 2, -1);
    }
    static std::vector<ChartXPosition> Xs(std::initializer_list<float> xs)
    {
        std::vector<ChartXPosition> out;
        for (float x : xs)
            out.push_back(ChartXPosition{x, 0});
        return out;
    }
    // Numbers its points from 0 in the second member, where Xs leaves that member 0 for all
    // points. Spread(3, 2, 5) gives x 2, 7 and 12.
    static std::vector<ChartXPosition> Spread(int n, float from, float step)
    {
        std::vector<ChartXPosition> out;
        for (int k = 0; k < n; ++k)
            out.push_back(ChartXPosition{from + k * step, k});
        return out;
    }
};

// Hands the painter bars that belong to the test. The vector is borrowed and must outlive the
// drawing; with no vector or an empty one the painter gets null and a count of 0.
class OwnerBars : public StubOwner {
public:
    const std::vector<BarRecord>* bars = nullptr;
    const BarRecord* GetFigureBars(int* count) override
    {
        *count = bars != nullptr ? static_cast<int>(bars->size()) : 0;
        return *count > 0 ? bars->data() : nullptr;
    }
};

// All bars get the same date, and fields not set here are zero, so bars differ just by their
// prices and their place in the vector.
BarRecord Bar(int open, int high, int low, int close)
{
    BarRecord b{};
    b.date = 20240102;
    b.open = open;
    b.high = high;
    b.low = low;
    b.close = close;
    return b;
}

std::vector<CalcValue> Values(std::initializer_list<double> vs)
{
    std::vector<CalcValue> out;
    for (double v : vs)
        out.emplace_back(v);
    return out;
}

// An owned drawing item on an element.
CalcAttachment* Item(CalcValue& e, int type, int arg, double tag, const char* text = nullptr, int arg2 = 0)
{
    // The element holds raw pointers to the item and its text, and DropItems must free them after
    // drawing. The returned pointer, meant for setting further fields, dies with that call.
    e.attachment = new CalcAttachment();
    // The three numbers are stored as bytes, so arguments must lie in 0..255; 256 would become 0.
    e.attachment->flags[0] = static_cast<uint8_t>(type);
    e.attachment->flags[1] = static_cast<uint8_t>(arg);
    e.attachment->flags[2] = static_cast<uint8_t>(arg2);
    e.attachment->tag = tag;
    if (text != nullptr)
        e.attachment->text = new CString(text);
    return e.attachment;
}

// Call this after the drawing or hit test that reads the items. It clears the pointers it frees,
// so elements without an item and a repeated call are both harmless.
void DropItems(std::vector<CalcValue>& es)
{
    for (CalcValue& e : es) {
        if (e.attachment != nullptr) {
            delete e.attachment->text;
            e.attachment->text = nullptr;
            delete e.attachment;
            e.attachment = nullptr;
        }
    }
}

}  // namespace

TEST(FigurePainter, MappingRoundTripsWithinOneScaleStepAndKeepsMinusOneCorners)
{
    // At scale 0.5 the world is 150 x 100 units over the same 300 x 200 pixels, so one pixel is
    // half a unit.
    for (double scale : {1.0, 0.5}) {
        Scene s;
        s.p.SetWorldRect(0, 0, 300 * scale, 200 * scale);
        for (auto [x, y] : {std::pair<float, float>{0, 1}, {17.3f, 42.9f}, {149.5f, 99}, {299, 198}}) {
            const float lx = static_cast<float>(x * scale), ly = static_cast<float>(y * scale);
            // Device points are whole pixels, so a fraction is lost on the way and the return trip
            // may be off by one pixel. That is why the tolerance is the scale: x 17.3 at scale 0.5
            // starts as 8.65 and must come back within 0.5.
            const POINT d = s.p.ValueToPointF(lx, ly);
            double bx = 0, by = 0;
            s.p.PointToValue(d.x, d.y, bx, by);
            EXPECT_NEAR(bx, lx, scale) << "scale " << scale << " x " << x;
            EXPECT_NEAR(by, ly, scale) << "scale " << scale << " y " << y;
        }
    }
    // A vertical segment from logical (10, 50) up to a kept -1: it reaches the plot's top.
    Scene s;
    // Logical 50 is row 150. With -1 kept as the plot's top the segment covers rows 0 to 150,
    // which includes row 20; with 0 mapped to row 200 it covers rows 150 to 200 and misses it.
    EXPECT_EQ(s.p.HitTestRect(0, POINT{10, 20}, RECT{10, -1, 10, 50}, 0), 1);
    EXPECT_EQ(s.p.HitTestRect(0, POINT{10, 20}, RECT{10, 0, 10, 50}, 0), 0) << "a mapped 0 lies at the bottom";
    // Row 160 lies on the segment between rows 150 and 200; with flag 0x10 the expected result for
    // this hit is 2 instead of 1.
    EXPECT_EQ(s.p.HitTestRect(0x10, POINT{10, 160}, RECT{10, 0, 10, 50}, 0), 2);
}

TEST(FigurePainter, RecordedSticksLinesAndMarks)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture: a case works on
        // the scene and recording it is given.
        void (*run)(Scene&, Recording&);
    };
    const Case cases[] = {
        {"a stick at the minimum draws nothing",
         [](Scene& s, Recording& r) {
             const auto xs = Scene::Xs({50, 60, 70});
             const int32_t values[] = {20, 120, 20};
             // 220 and 20 bound the value range. The value 120 stands 100 above the minimum, half
             // of the range and so about half of the 200 rows; the two values of 20 have no
             // height.
             s.p.DrawSticksInt(0, xs.data(), nullptr, values, 3, 220, 20, &s.red, &s.cyan);
             const auto calls = r.Finish();
             ASSERT_EQ(CountOf(calls, EMR_LINETO), 1);
             // h = trunc(100 * 200 / 200 + 0.5) - 1 from logical 1.0.
             EXPECT_EQ(OfType(calls, EMR_MOVETOEX)[0].at.y, 199);
             EXPECT_EQ(OfType(calls, EMR_LINETO)[0].at.y, 200 - 99);
             EXPECT_EQ(OfType(calls, EMR_LINETO)[0].at.x, 60);
         }},
        {"a falling compare value takes the falling pen",
         [](Scene& s, Recording& r) {
             const auto xs = Scene::Xs({50, 60, 70});
             // The values rise throughout, so the pens can only come from the compare array: 5 to
             // 3 falls and takes cyan, 3 to 4 rises and takes red again.
             const int32_t values[] = {50, 60, 70}, compare[] = {5, 3, 4};
             s.p.DrawSticksInt(0, xs.data(), compare, values, 3, 100, 0, &s.red, &s.cyan);
             const auto lines = OfType(r.Finish(), EMR_LINETO);
             ASSERT_EQ(lines.size(), 3u);
             EXPECT_EQ(lines[0].pen, RGB(255, 0, 0));
             EXPECT_EQ(lines[1].pen, RGB(0, 255, 255));
             EXPECT_EQ(lines[2].pen, RGB(255, 0, 0));
         }},
        {"zero-centred sticks: a zero scale ends them, L from the middle",
         [](Scene& s, Recording& r) {
             const auto xs = Scene::Xs({50, 60, 70});
             const int32_t values[] = {25, -50, 0};
             s.p.m_twoSided = 1;
             s.p.DrawZeroSticks(0, xs.data(), values, 3, 0, &s.red, &s.cyan);
             s.p.DrawZeroSticks(0, xs.data(), values, 3, 100, &s.red, &s.cyan);
             const auto lines = OfType(r.Finish(), EMR_LINETO);
             ASSERT_EQ(lines.size(), 2u) << "nothing for the zero scale, nothing for the value 0";
             // Row 100 is the middle. The expected lengths fit trunc(v * 200 / 100 + 0.5): 25
             // gives 50, and -50 gives trunc(-99.5) = -99, one less than 100 because truncation
             // goes towards zero.
             EXPECT_EQ(lines[0].at.y, 100 - 50 - 1);
             EXPECT_EQ(lines[0].pen, RGB(255, 0, 0));
             EXPECT_EQ(lines[1].at.y, 100 + 99 + 1);
             EXPECT_EQ(lines[1].pen, RGB(0, 255, 255));
         }},
        {"a gap splits the value line; the second piece starts at the first valid point",
         [](Scene& s, Recording& r) {
             const auto xs = Scene::Xs({10, 20, 30, 40, 50});
             // The invalid value sits at x 30, so the pieces run from x 10 to 20 and from x 40 to
             // 50, with no point at x 30.
             const int32_t values[] = {10, 20, kChartInvalidHigh, 40, 50};
             s.p.DrawValueLine(0, xs.data(), values, 5, 200, 0, &s.white, 0, 0, nullptr);
             const auto lines = OfType(r.Finish(), EMR_POLYLINE);
             ASSERT_EQ(lines.size(), 2u);
             ASSERT_EQ(lines[0].points.size(), 2u);
             ASSERT_EQ(lines[1].points.size(), 2u);
             EXPECT_EQ(lines[1].points[0].x, 40);
             EXPECT_EQ(lines[1].points[0].y, 200 - 40);
         }},
        {"flag 0x20000000 runs on to the plot's right edge",
         [](Scene& s, Recording& r) {
             const auto xs = Scene::Xs({10, 20});
             const int32_t values[] = {10, 30};
             s.p.DrawValueLine(kSeriesToRightEdge, xs.data(), values, 2, 200, 0, &s.white, 0, 0, nullptr);
             const auto lines = OfType(r.Finish(), EMR_POLYLINE);
             ASSERT_EQ(lines.size(), 1u);
             // Two values give three points: the added one repeats the last value, 30, at x 300.
             ASSERT_EQ(lines[0].points.size(), 3u);
             EXPECT_EQ(lines[0].points[2].x, 300);
             EXPECT_EQ(lines[0].points[2].y, 200 - 30);
         }},
        {"selection marks are a tenth of the plot apart; a flagged record marks the next point",
         [](Scene& s, Recording& r) {
             std::vector<SeriesMarkRecord> records(60);
             for (int i = 0; i < 60; ++i)
                 records[static_cast<size_t>(i)] = SeriesMarkRecord{50 + i, static_cast<uint8_t>(i == 7 ? 1 : 0), {}};
             // The points run from x 2 to x 297 in steps of 5.
             const auto xs = Scene::Spread(60, 2, 5);
             s.p.DrawMarkedLine(0, xs.data(), records.data(), 60, 200, 0, &s.white, RGB(1, 1, 1), 0, nullptr);
             const auto marks = Marks(r.Finish());
             // A minimum number of marks is required first, since the spacing loop below would
             // pass on an empty list.
             ASSERT_GE(marks.size(), 8u);
             // A tenth of the 300-pixel plot is 30. The strict comparison with 29 accepts a gap of
             // exactly 30.
             for (size_t i = 1; i < marks.size(); ++i)
                 EXPECT_GT(marks[i].at.x - marks[i - 1].at.x, 30 - 1) << i;
             ASSERT_EQ(s.icons.icons.size(), 1u);
             EXPECT_EQ(s.icons.icons[0], 56);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene and recording per case keep changes such as m_twoSided or another scale from
        // reaching the next case, and a recording can be finished just once.
        Scene s;
        Recording r;
        // Declared last so that it is destroyed first, while the painter and the recording it
        // refers to still exist.
        CFigurePainter::DrawScope scope(s.p, r.dc());
        // A failed ASSERT inside a case returns from its lambda alone, so the loop goes on to the
        // remaining cases.
        c.run(s, r);
    }
}

TEST(FigurePainter, CandlesSkipARepeatedBodyAndDrawEachMarkSeriesOnce)
{
    Scene s;
    OwnerBars owner;
    owner.painter = &s.p;
    s.p.SetOwner(&owner);
    std::vector<BarRecord> bars = {Bar(100, 150, 50, 120), Bar(120, 160, 90, 110), Bar(120, 160, 90, 110),
                                   Bar(110, 130, 100, 125)};
    owner.bars = &bars;
    std::vector<CalcValue> flagValues = Values({0, 1, 1, 1}), iconValues = Values({1, 0, 1, 1});
    // The signal lines hold raw pointers into these vectors, and the series point at the lines.
    // All of them must stay alive and unmoved until drawing is over.
    ChartSignalLine flagLine{"A", &s.white, flagValues.data(), 4}, iconLine{"B", &s.white, iconValues.data(), 4};
    ChartSignalSeries first, second;
    first.lines = &flagLine;
    first.lineCount = 1;
    second.lines = &iconLine;
    second.lineCount = 1;
    owner.series = {first, second};
    const auto xs = Scene::Xs({40, 80, 80, 120});  // bars 1 and 2 share a slot and a body
    Recording r;
    {
        CFigurePainter::DrawScope scope(s.p, r.dc());
        // With the candles selected the painter also draws the selection marks that are counted at
        // the end.
        s.p.m_selectedId = kSelectedCandles;
        s.p.DrawCandles(CandleRequest{}, xs.data(), 4, bars.data(), 4, 0, 4, 10, &s.red, &s.cyan, &s.white, &s.cyan);
    }
    const auto calls = r.Finish();
    int wicksAt80 = 0;
    // The high of 160 puts the top of the wick at row 40. Bars 1 and 2 would both start a wick
    // there, so a count of 2 would mean that the repeated bar was drawn again.
    for (const Call& c : OfType(calls, EMR_MOVETOEX))
        wicksAt80 += c.at.x == 80 && c.at.y == 200 - 160 ? 1 : 0;
    EXPECT_EQ(wicksAt80, 1);
    // Icons 56 and 22 are expected once apiece although both signal lines hold three non-zero
    // values.
    EXPECT_EQ(std::count(s.icons.icons.begin(), s.icons.icons.end(), 56), 1);
    EXPECT_EQ(std::count(s.icons.icons.begin(), s.icons.icons.end(), 22), 1);
    // The selection marks of the candles, a tenth of the plot apart: bars 0, 1 and 3.
    EXPECT_EQ(Marks(calls).size(), 3u);
}

TEST(FigurePainter, CircleCrossCandlesSnapToTheGridAndTakeTheirOwnDirection)
{
    Scene s;
    OwnerBars owner;
    owner.painter = &s.p;
    s.p.SetOwner(&owner);
    // Prices in thousandths: a rise counts from more than 3 fen (30 units).
    std::vector<BarRecord> bars = {Bar(100, 163, 117, 140), Bar(100, 163, 117, 180), Bar(100, 163, 117, 210)};
    owner.bars = &bars;
    // The closes are 140, 180 and 210, all above the common open of 100, so an open-to-close rule
    // would make all three rise. Measured from the previous close, 180 - 140 = 40 passes the limit
    // of 30 and 210 - 180 = 30 does not.
    const auto xs = Scene::Xs({40, 80, 120});
    Recording r;
    {
        CFigurePainter::DrawScope scope(s.p, r.dc());
        CandleRequest request;
        request.style = kBarCircleCross;
        s.p.DrawCandles(request, xs.data(), 3, bars.data(), 3, 0, 3, 10, &s.red, &s.cyan, &s.white, &s.cyan);
    }
    const auto ellipses = OfType(r.Finish(), EMR_ELLIPSE);
    // Groups the circles by left edge: a column 10 wide centred on x 40 starts at 35. Tops are
    // kept in drawing order, so the comparison below checks the order as well as the rows.
    std::map<int, std::vector<int>> tops;
    for (const Call& c : ellipses)
        tops[c.box.left].push_back(c.box.top);
    // count leaves the map as it is, whereas tops[75] would insert an empty column.
    EXPECT_EQ(tops.count(75), 0u) << "40 units above the previous close rises: crosses";
    ASSERT_EQ(tops.count(35), 1u) << "the first bar falls";
    ASSERT_EQ(tops.count(115), 1u) << "30 units above does not rise";
    // Anchor at row 1 (the maximum), high at row 37: grid line 41, top 36, the low's row 83
    // gives (83 - 41) / 10 + 1 cells: the circles' tops from 36 in steps of 10.
    const std::vector<int> expected{36, 46, 56, 66, 76, 86};
    EXPECT_EQ(tops[35], expected);
    EXPECT_EQ(tops[115], expected);
}

TEST(FigurePainter, SeriesStylesAndDrawingItems)
{
    struct Case {
        const char* name;
        void (*run)(Scene&, Recording&);
    };
    const Case cases[] = {
        {"two elements on one pixel column draw the first only",
         [](Scene& s, Recording& r) {
             auto values = Values({50, 100, 150});
             // 100.2 and 100.4 share pixel column 100, so three values give two sticks and the
             // second one recorded is at x 140.
             const auto xs = Scene::Xs({100.2f, 100.4f, 140});
             SeriesPens pens{&s.white, &s.red, &s.cyan, &s.red, &s.cyan};
             s.p.DrawSeries(kSeriesStick, xs.data(), 0, 3, values.data(), 3, 0, 3, 1, pens, 1, nullptr, nullptr);
             const auto lines = OfType(r.Finish(), EMR_LINETO);
             ASSERT_EQ(lines.size(), 2u);
             EXPECT_EQ(lines[1].at.x, 140);
         }},
        {"colour sticks switch pairs at the first negative and back at the first value >= 0",
         [](Scene& s, Recording& r) {
             // The scene's range of 0..200 has no room below zero, so it is moved to -100..100 to
             // show the negative values.
             s.p.SetScale(-100, 100, -1, -1, 1000, 2, -1);
             // The colour follows the sign, not the change from the previous value: 3 is below 5
             // yet stays red, and 1 turns red again.
             auto values = Values({5, 3, -2, -4, 1, 2});
             const auto xs = Scene::Spread(6, 20, 20);
             SeriesPens pens{&s.white, &s.red, &s.cyan, &s.red, &s.cyan};
             s.p.DrawSeries(kSeriesColorStick, xs.data(), 0, 6, values.data(), 6, 0, 6, 4, pens, 1, nullptr, nullptr);
             const auto lines = OfType(r.Finish(), EMR_LINETO);
             ASSERT_EQ(lines.size(), 6u);
             const COLORREF want[] = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 255, 255), RGB(0, 255, 255),
                                      RGB(255, 0, 0), RGB(255, 0, 0)};
             for (size_t i = 0; i < 6; ++i)
                 EXPECT_EQ(lines[i].pen, want[i]) << i;
             // Six sticks with three selections show that a pen is selected on a change of colour
             // and not per stick.
             EXPECT_EQ(r.penSelections, 3) << "the rising pair, the falling pair, the rising pair again";
         }},
        {"a zero-width volume bar is an outline; a wide one a rectangle",
         [](Scene& s, Recording& r) {
             auto values = Values({80, 90});
             const auto xs = Scene::Xs({50, 100});
             SeriesPens pens{&s.white, &s.red, &s.cyan, &s.red, &s.cyan};
             // The two calls draw element 0 with width 0 and element 1 with width 8. The numbers
             // before the width are a start and a count: 1, 1 means one element from index 1.
             s.p.DrawSeries(kSeriesVolStick, xs.data(), 0, 2, values.data(), 2, 0, 1, 0, pens, 1, nullptr, nullptr);
             s.p.DrawSeries(kSeriesVolStick, xs.data(), 0, 2, values.data(), 2, 1, 1, 8, pens, 1, nullptr, nullptr);
             const auto calls = r.Finish();
             EXPECT_EQ(CountOf(calls, EMR_RECTANGLE), 1);
             EXPECT_EQ(CountOf(calls, EMR_POLYPOLYLINE), 1) << "the outline";
         }},
        {"line items that reach beyond the range draw nothing",
         [](Scene& s, Recording& r) {
             for (int type : {2, 8, 24}) {
                 auto values = Values({50, 60, 70});
                 // The argument is how many bars ahead the line ends: 0 + 5 = 5 is past the last
                 // index, 2.
                 Item(values[0], type, 5, 90);
                 SeriesPens pens{&s.white, &s.red, &s.cyan, &s.red, &s.cyan};
                 const auto xs = Scene::Xs({40, 80, 120});
                 s.p.DrawSeries(kSeriesItems, xs.data(), 0, 3, values.data(), 3, 0, 3, 4, pens, 1, nullptr, nullptr);
                 DropItems(values);
             }
             const auto calls = r.Finish();
             EXPECT_EQ(CountOf(calls, EMR_LINETO), 0);
             EXPECT_EQ(CountOf(calls, EMR_RECTANGLE), 0);
         }},
        {"a line item within the range reaches its later bar",
         [](Scene& s, Recording& r) {
             auto values = Values({50, 60, 70});
             // Element 0 + 2 is the bar at x 120, and the tag 90 is the value where the line ends,
             // row 110.
             Item(values[0], 24, 2, 90);
             SeriesPens pens{&s.white, &s.red, &s.cyan, &s.red, &s.cyan};
             const auto xs = Scene::Xs({40, 80, 120});
             s.p.DrawSeries(kSeriesItems, xs.data(), 0, 3, values.data(), 3, 0, 3, 4, pens, 1, nullptr, nullptr);
             DropItems(values);
             const auto lines = OfType(r.Finish(), EMR_LINETO);
             ASSERT_GE(lines.size(), 1u);
             EXPECT_EQ(lines[0].at.x, 120);
             EXPECT_EQ(lines[0].at.y, 200 - 90);
         }},
        {"a band on the first element draws nothing",
         [](Scene& s, Recording& r) {
             auto values = Values({50, 60});
             // A band reaches back by its argument, unlike the line items above: 0 - 1 = -1 has no
             // bar.
             Item(values[0], 22, 1, 40, "FF,FF00,30,70");
             SeriesPens pens{&s.white, &s.red, &s.cyan, &s.red, &s.cyan};
             const auto xs = Scene::Xs({40, 80});
             s.p.DrawSeries(kSeriesItems, xs.data(), 0, 2, values.data(), 2, 0, 1, 4, pens, 1, nullptr, nullptr);
             DropItems(values);
             EXPECT_EQ(CountOf(r.Finish(), EMR_FILLRGN), 0);
         }},
        {"a vertical-line item marks its owner",
         [](Scene& s, Recording&) {
             auto values = Values({50, 60});
             Item(values[1], 23, 0, 0);
             IndicatorLine owner;
             SeriesPens pens{&s.white, &s.red, &s.cyan, &s.red, &s.cyan};
             const auto xs = Scene::Xs({40, 80});
             // The last argument is the line that receives the flag. The recording is not examined
             // here; its destructor closes it.
             s.p.DrawSeries(kSeriesItems, xs.data(), 0, 2, values.data(), 2, 0, 2, 4, pens, 1, nullptr, &owner);
             DropItems(values);
             EXPECT_EQ(owner.flags & 0x40000000u, 0x40000000u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        Recording r;
        CFigurePainter::DrawScope scope(s.p, r.dc());
        c.run(s, r);
    }
}

TEST(FigurePainter, CrossingBandSplitsAtTheCrossingIntoTwoColours)
{
  // The comma form and the form the formula engine writes.
  for (const char* text : {"FF,FF00,80,20", "0x0000FF 0x00FF00 80.000000 20.000000"}) {
    SCOPED_TRACE(text);
    Scene s;
    MemoryPicture pic(300, 200);
    // Line 1 from 20 to 80, line 2 from 80 to 20 between x 50 and 150: they cross at x 100.
    auto values = Values({0, 80});
    Item(values[1], 22, 1, 20, text);
    SeriesPens pens{&s.white, &s.red, &s.cyan, &s.red, &s.cyan};
    const auto xs = Scene::Xs({50, 150});
    {
        CFigurePainter::DrawScope scope(s.p, pic.dc());
        s.p.DrawSeries(kSeriesItems, xs.data(), 0, 2, values.data(), 2, 0, 2, 4, pens, 1, nullptr, nullptr);
    }
    DropItems(values);
    ::GdiFlush();
    HDC dc = pic.dc()->GetSafeHdc();
    // Both start values lie outside the picture, so a colour that is missing altogether fails the
    // checks below.
    int redRight = -1, greenLeft = 1000;
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 200; ++y) {
            const COLORREF c = ::GetPixel(dc, x, y);
            if (c == RGB(255, 0, 0))
                redRight = std::max(redRight, x);
            else if (c == RGB(0, 255, 0))
                greenLeft = std::min(greenLeft, x);
        }
    // Line 2 is higher on the left (colour 1), line 1 on the right (colour 2).
    EXPECT_NEAR(redRight, 100, 1);
    EXPECT_NEAR(greenLeft, 100, 1);
    // At x 60, a tenth of the way, the lines stand at 26 and 74, rows 174 and 126, so row 150 is
    // inside the band. At x 140 they have changed places.
    EXPECT_EQ(::GetPixel(dc, 60, 150), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(dc, 140, 150), RGB(0, 255, 0));
  }
}

TEST(FigurePainter, GradientFillsTwentyFiveBandsAndTheRemainderOneStepBeyond)
{
    Scene s;
    s.p.Layout(RECT{0, 0, 300, 210});  // 210 / 25 = 8 rows a band, 10 left at the top
    s.p.SetWorldRect(0, 0, 300, 210);
    MemoryPicture pic(300, 210);
    auto values = Values({50, 60});
    CalcAttachment* item = Item(values[1], 14, 0, RGB(100, 200, 250));
    // Flags 1 to 3 hold the red, green and blue of the colour at the bottom, and the tag holds the
    // colour that the fill reaches at the top.
    item->flags[1] = 0;
    item->flags[2] = 50;
    item->flags[3] = 250;
    SeriesPens pens{&s.white, &s.red, &s.cyan, &s.red, &s.cyan};
    const auto xs = Scene::Xs({40, 140});
    {
        CFigurePainter::DrawScope scope(s.p, pic.dc());
        s.p.DrawSeries(kSeriesItems, xs.data(), 0, 2, values.data(), 2, 0, 2, 4, pens, 1, nullptr, nullptr);
    }
    DropItems(values);
    ::GdiFlush();
    HDC dc = pic.dc()->GetSafeHdc();
    // Steps of (100 - 0) / 25 = 4, (200 - 50) / 25 = 6 and 0.
    for (int k : {0, 1, 12, 24}) {
        // Samples the inside of a band, away from its edges: band 0 covers rows 202 to 209 and is
        // read at 206, band 24 covers rows 10 to 17 and is read at 14.
        const int y = 210 - k * 8 - 4;
        EXPECT_EQ(::GetPixel(dc, 90, y), RGB(4 * k, 50 + 6 * k, 250)) << "band " << k;
    }
    // Rows 0 to 9 are what 25 bands of 8 leave over. They take step 25: 4 * 25 = 100 and 50 + 6 *
    // 25 = 200, exactly the tag's colour.
    EXPECT_EQ(::GetPixel(dc, 90, 3), RGB(100, 200, 250)) << "the remainder";
    // The item on element 1 fills from the previous bar at x 40 to its own at x 140, so x 90 is
    // inside and x 20 is not.
    EXPECT_EQ(::GetPixel(dc, 20, 100), RGB(0, 0, 0)) << "left of the previous bar";
}

TEST(FigurePainter, HitTestsFindBodiesSticksAndSegments)
{
    Scene s;
    std::vector<BarRecord> bars = {Bar(100, 150, 50, 120), Bar(120, 160, 90, 110)};
    const auto xs = Scene::Xs({40, 80});
    // On the second body (rows 80..90), beside it, and with the selection kept.
    EXPECT_EQ(s.p.HitCandles(0x80, POINT{80, 85}, xs.data(), 2, bars.data(), 2, 0, 2, 10, 0), 1);
    EXPECT_EQ(s.p.m_selectedId, kSelectedCandles);
    // An arbitrary id that differs from the candles' own, to show that neither the miss nor the
    // hit with 0x4000 below replaces it.
    s.p.m_selectedId = 3;
    EXPECT_EQ(s.p.HitCandles(0x80, POINT{100, 85}, xs.data(), 2, bars.data(), 2, 0, 2, 10, 0), -1);
    EXPECT_EQ(s.p.HitCandles(0x4080, POINT{40, 90}, xs.data(), 2, bars.data(), 2, 0, 2, 10, 0), 0);
    EXPECT_EQ(s.p.m_selectedId, 3);
    // No positions, a negative start and a start at the end must all give -1, even though the
    // point lies on the second body.
    for (auto [first, end, count] : {std::tuple{0, 2, 0}, {-1, 2, 2}, {2, 2, 2}})
        EXPECT_EQ(s.p.HitCandles(0x80, POINT{80, 85}, xs.data(), count, bars.data(), 2, first, end, 10, 0), -1);

    auto values = Values({40, 100, 60});
    const auto three = Scene::Xs({40, 80, 120});
    // A stick from 100 down to 0 at x 80; a segment from (80, 100) to (120, 140).
    EXPECT_EQ(s.p.HitSeries(kSeriesStick, POINT{80, 150}, three.data(), 3, values.data(), 3, 0, 3, nullptr, 0, 4, 7,
                            nullptr), 1);
    EXPECT_EQ(s.p.m_selectedId, 7);
    EXPECT_EQ(s.p.HitSeries(kSeriesStick, POINT{90, 150}, three.data(), 3, values.data(), 3, 0, 3, nullptr, 0, 4, 7,
                            nullptr), -1);
    // The segment passes x 100 at row 120, one row from the point. The result is 2, the later end
    // of the segment, and flag 0x4000 keeps id 7 from being replaced by 9.
    EXPECT_EQ(s.p.HitSeries(0x4000, POINT{100, 121}, three.data(), 3, values.data(), 3, 0, 3, nullptr, 0, 4, 9,
                            nullptr), 2);
    EXPECT_EQ(s.p.m_selectedId, 7);
    EXPECT_EQ(s.p.HitSeries(0, POINT{100, 60}, three.data(), 3, values.data(), 3, 0, 3, nullptr, 0, 4, 9, nullptr), -1);
    EXPECT_EQ(s.p.HitSeries(kSeriesCrossDot, POINT{100, 121}, three.data(), 3, values.data(), 3, 0, 3, nullptr, 0, 4,
                            9, nullptr), -1) << "marks are never hit";
    // Uses the point that hit the segment above, so -1 here comes from the range and not from the
    // position.
    for (auto [first, end, count] : {std::tuple{0, 3, 0}, {-1, 3, 3}, {3, 3, 3}})
        EXPECT_EQ(s.p.HitSeries(0, POINT{100, 121}, three.data(), count, values.data(), 3, first, end, nullptr, 0, 4,
                                9, nullptr), -1);
}
