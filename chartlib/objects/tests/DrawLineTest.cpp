// The drawn-line base: pixel geometry, the visible segment, hit tests, keys, zoom, the pen
// defaults in the settings file, the property items; and the shapes of the line tools.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <cstdio>
#include <string>
#include "LineFixture.h"
#include "chartlib/objects/DrawGannLines.h"
#include "chartlib/objects/DrawLevelLines.h"
#include "chartlib/objects/DrawParallelLines.h"
#include "chartlib/objects/DrawRegressionLine.h"
#include "chartlib/objects/DrawTimeLines.h"
#include "chartlib/objects/DrawTrendLine.h"
#include "chartlib/settings/SettingsFiles.h"

namespace {

// POINT has no equality operator of its own. The comparison is exact, with no pixel tolerance.
bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

TEST(PixelLineTest, ClipToRectCrossingsAndCounts)
{
    const RECT r{10, 20, 110, 220};
    // The two points define an endless line, not a segment: (50, 0) and (50, 5) both lie above the
    // rectangle, yet the line crosses its top and bottom. Crossings come in the order left, top,
    // right, bottom.
    struct Case {
        POINT a, b;
        int count;
        POINT c1, c2;
    } cases[] = {
        {{50, 0}, {50, 5}, 2, {50, 20}, {50, 220}},      // vertical inside
        {{5, 0}, {5, 5}, 0, {}, {}},                     // vertical left of it
        {{0, 100}, {5, 100}, 2, {10, 100}, {110, 100}},  // horizontal
        {{0, 300}, {5, 300}, 0, {}, {}},                 // horizontal below
        {{10, 20}, {20, 30}, 2, {10, 20}, {10, 20}},     // through the corner: left, then top
        {{0, 50}, {10, 60}, 2, {10, 60}, {110, 160}},    // left and right edges
        {{60, 20}, {70, 40}, 2, {60, 20}, {110, 120}},   // top and right
    };
    for (const Case& c : cases) {
        POINT out[2] = {};
        const PixelLine line(c.a, c.b);
        ASSERT_EQ(line.ClipToRect(r, out), c.count) << c.a.x << "," << c.a.y;
        // The expected points are compared only for two crossings; the rows with count 0 leave
        // them zeroed.
        if (c.count == 2) {
            EXPECT_TRUE(Same(out[0], c.c1)) << out[0].x << "," << out[0].y;
            EXPECT_TRUE(Same(out[1], c.c2)) << out[1].x << "," << out[1].y;
        }
    }
    // The bottom edge counts only strictly right of the left edge: a line through the
    // bottom-left corner crosses left and bottom at one point, which the bottom rule drops.
    POINT out[2] = {};
    EXPECT_EQ(PixelLine(POINT{10, 220}, POINT{20, 230}).ClipToRect(r, out), 1);
    // The slope is -2, so 50 pixels right of (60, 220) the line is at y 120 on the right edge.
    // That crossing comes before the bottom one.
    EXPECT_EQ(PixelLine(POINT{60, 220}, POINT{70, 200}).ClipToRect(r, out), 2);
    EXPECT_TRUE(Same(out[0], POINT{110, 120}));
    EXPECT_TRUE(Same(out[1], POINT{60, 220}));
}

TEST(PixelLineTest, IntersectDistanceAndPointAtDistance)
{
    POINT at{};
    // Parallel lines have no crossing, whether they slope alike or are both vertical.
    EXPECT_FALSE(PixelLine(POINT{0, 0}, POINT{10, 10}).Intersect(PixelLine(POINT{0, 5}, POINT{10, 15}), &at));
    EXPECT_FALSE(PixelLine(POINT{3, 0}, POINT{3, 9}).Intersect(PixelLine(POINT{7, 0}, POINT{7, 9}), &at));
    ASSERT_TRUE(PixelLine(POINT{0, 0}, POINT{10, 10}).Intersect(PixelLine(POINT{0, 10}, POINT{10, 0}), &at));
    EXPECT_TRUE(Same(at, POINT{5, 5}));
    // The vertical fixes x at 4, and the other line, y = x + 1, gives 5.
    ASSERT_TRUE(PixelLine(POINT{4, 0}, POINT{4, 9}).Intersect(PixelLine(POINT{0, 1}, POINT{10, 11}), &at));
    EXPECT_TRUE(Same(at, POINT{4, 5}));

    const PixelLine diagonal(POINT{0, 0}, POINT{10, 10});
    EXPECT_NEAR(diagonal.DistanceTo(POINT{0, 10}), -std::sqrt(50.0), 1e-9);  // left of the foot (5, 5)
    EXPECT_NEAR(diagonal.DistanceTo(POINT{10, 0}), std::sqrt(50.0), 1e-9);
    // The distance is signed. For a flat line it is the point's y minus the line's, 2 - 7 = -5;
    // for a vertical one it is the difference in x, 10 - 7 = 3.
    EXPECT_EQ(PixelLine(POINT{0, 7}, POINT{9, 7}).DistanceTo(POINT{3, 2}), -5);
    EXPECT_EQ(PixelLine(POINT{7, 0}, POINT{7, 9}).DistanceTo(POINT{10, 2}), 3);
    EXPECT_TRUE(PixelLine(POINT{0, 7}, POINT{9, 7}).Perpendicular().IsVertical());

    // From a start within 3 pixels of the line, else from the line's own point.
    const PixelLine flat(POINT{0, 0}, 0.0);
    // A near start is used as it is, not projected: y stays 2. The next start is 40 pixels off, so
    // the walk begins at (0, 0) instead.
    EXPECT_TRUE(Same(flat.PointAtDistance(10, POINT{50, 2}), POINT{60, 2}));
    EXPECT_TRUE(Same(flat.PointAtDistance(10, POINT{50, 40}), POINT{10, 0}));
    EXPECT_TRUE(Same(flat.PointAtDistance(-10, POINT{50, 0}), POINT{40, 0}));
    EXPECT_TRUE(Same(PixelLine(POINT{5, 5}, PixelLine::kVerticalSlope).PointAtDistance(-4, POINT{5, 5}), POINT{5, 1}));
    // At slope 1 a length of sqrt(200) splits into 10 pixels across and 10 down.
    EXPECT_TRUE(Same(PixelLine(POINT{0, 0}, 1.0).PointAtDistance(std::sqrt(200.0), POINT{0, 0}), POINT{10, 10}));
}

// Each test gets its own LineFixture, since the framework builds a new fixture object per test.
// Lines added by one test cannot show up in another.
class DrawLineBaseTest : public ::testing::Test {
protected:
    LineFixture f;
    RECT Plot()
    {
        RECT r{};
        f.figure->GetPlotRect(&r);
        return r;
    }
};

TEST_F(DrawLineBaseTest, AnchorSegmentEndsAndOpenEnds)
{
    // Add takes a tool's command number, then bar and value of the first anchor and bar and value
    // of the second.
    CDrawLineBase* line = f.Add(30294, 20, 10500, 40, 11000);
    ASSERT_NE(line, nullptr);
    const double low = f.figure->scaleMin, high = f.figure->scaleMax;
    PixelSegment s;
    // Both anchors below and above the plot: nothing, unless an end is open.
    const ChartAnchor a{20, low - 5000}, b{40, high + 5000};
    line->AnchorSegment(&s, a, b, 0);
    EXPECT_TRUE(s.IsEmpty());
    line->AnchorSegment(&s, a, b, kLineLeftOpen);
    ASSERT_FALSE(s.IsEmpty());
    const RECT r = Plot();
    // Pixel y grows downward, so the low first anchor yields the bottom edge and the high second
    // one the top. One open end is enough to get both crossings, although neither anchor is inside
    // the plot.
    EXPECT_EQ(s.y1, r.bottom);
    EXPECT_EQ(s.y2, r.top);
    // The crossings run the way the anchors do, in every direction.
    for (int dir = 0; dir < 4; ++dir) {
        // Bit 0 of dir swaps the bars and bit 1 the values, so 0 to 3 cover all four diagonal
        // directions.
        ChartAnchor p{20, 10200}, q{60, 11800};
        if (dir & 1)
            std::swap(p.bar, q.bar);
        if (dir & 2)
            std::swap(p.value, q.value);
        line->AnchorSegment(&s, p, q, kLineOpenEnds);
        ASSERT_FALSE(s.IsEmpty());
        const POINT pp = f.Pixel(p.bar, p.value), qp = f.Pixel(q.bar, q.value);
        // Only the order of the ends is compared, because with open ends the crossings lie on the
        // plot's edges and not at the anchors.
        EXPECT_EQ(s.x1 < s.x2, pp.x < qp.x) << dir;
        EXPECT_EQ(s.y1 < s.y2, pp.y < qp.y) << dir;
    }
    // Inside the plot, without open ends: exactly the anchors' pixels.
    line->AnchorSegment(&s, ChartAnchor{20, 10500}, ChartAnchor{40, 11000}, 0);
    EXPECT_TRUE(Same(s.First(), f.Pixel(20, 10500)));
    EXPECT_TRUE(Same(s.Second(), f.Pixel(40, 11000)));
}

TEST_F(DrawLineBaseTest, HitTestSegmentsAndHandles)
{
    // HitTestHandles answers -1 for the line itself, 0 for a miss and a positive number for the
    // handle of that number.
    CDrawLineBase* flat = f.Add(30294, 20, 10500, 40, 10500);
    f.DrawAll();
    const POINT right = f.Pixel(40, 10500);
    // Right of the right end on the line's own y: inside the y range, so it hits.
    EXPECT_EQ(flat->HitTestHandles(right.x + 30, right.y, &f.host, 1, 0), -1);
    EXPECT_EQ(flat->HitTestHandles(right.x + 30, right.y + 5, &f.host, 1, 0), 0);

    CDrawLineBase* diagonal = f.Add(30294, 60, 10500, 80, 11500);
    f.DrawAll();
    const POINT a = f.Pixel(60, 10500), b = f.Pixel(80, 11500);
    const POINT mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    EXPECT_EQ(diagonal->HitTestHandles(mid.x, mid.y, &f.host, 1, 0), -1);
    // This point continues the line by half its length. It is on the endless line but outside the
    // segment's x and y ranges, so it must miss.
    const POINT beyond{b.x + (b.x - a.x) / 2, b.y + (b.y - a.y) / 2};
    EXPECT_EQ(diagonal->HitTestHandles(beyond.x, beyond.y, &f.host, 1, 0), 0);
    // Within 3 pixels of a handle: the handle, though the point is on the segment too.
    EXPECT_EQ(diagonal->HitTestHandles(b.x - 2, b.y + 2, &f.host, 1, 0), 2);
    // The tolerance applies to each axis on its own: an offset of (3, -3) is about 4.2 pixels away
    // and still counts.
    EXPECT_EQ(diagonal->HitTestHandles(a.x + 3, a.y - 3, &f.host, 1, 0), 1);
    // A hidden line is never hit.
    diagonal->style |= kLineHidden;
    EXPECT_EQ(diagonal->HitTestHandles(mid.x, mid.y, &f.host, 1, 0), 0);
}

TEST_F(DrawLineBaseTest, KeysMoveByTheStepWithinItsBounds)
{
    CDrawLineBase* line = f.Add(30294, 20, 10500, 40, 11000);
    f.DrawAll();
    // The step stays within 4 to 30. At either limit the key changes nothing but still returns 1,
    // as it was handled; a key without a meaning returns 0.
    line->keyStep = 30;
    EXPECT_EQ(line->OnKeyDown(VK_ADD, 0, 0, &f.host), 1);
    EXPECT_EQ(line->keyStep, 30);
    line->keyStep = 4;
    EXPECT_EQ(line->OnKeyDown(VK_OEM_MINUS, 0, 0, &f.host), 1);
    EXPECT_EQ(line->keyStep, 4);
    EXPECT_EQ(line->OnKeyDown(VK_OEM_PLUS, 0, 0, &f.host), 1);
    EXPECT_EQ(line->keyStep, 5);
    EXPECT_EQ(line->OnKeyDown('A', 0, 0, &f.host), 0);

    // Ctrl + Left moves only the second point.
    line->keyStep = 12;
    const ChartAnchor first = line->anchors.a, second = line->anchors.b;
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks a key as held. Setting the thread's key table lets the test hold Ctrl
    // without real input.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    const int moved = line->OnKeyDown(VK_LEFT, 0, 0, &f.host);
    // Ctrl must be released before the next key, or the Right key below would move the second
    // point alone.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(line->anchors.a.bar, first.bar);
    EXPECT_EQ(line->anchors.a.value, first.value);
    EXPECT_EQ(line->anchors.b.bar, second.bar - 2);  // 12 pixels at 6 a bar
    // Without Ctrl both points move.
    EXPECT_EQ(line->OnKeyDown(VK_RIGHT, 0, 0, &f.host), 1);
    // The same 12 pixels make 2 bars, so the first anchor goes from bar 20 to 22.
    EXPECT_EQ(line->anchors.a.bar, first.bar + 2);
    // A step read from a file is kept in range.
    line->keyStep = 1000;
    // Assigning the field checks nothing; the arrow key's handling brings 1000 down to 30.
    line->OnKeyDown(VK_UP, 0, 0, &f.host);
    EXPECT_EQ(line->keyStep, 30);
}

TEST_F(DrawLineBaseTest, ZoomMovesPixelsNotAnchors)
{
    CDrawLineBase* line = f.Add(30294, 20, 10500, 40, 11000);
    f.DrawAll();
    const LineAnchorBlock before = line->anchors;
    // Copied before the zoom, because drawing again replaces the pixel bounds while the anchors
    // keep their bars and values.
    const RECT pixels = line->PixelRect();
    f.figure->SetZoom(10, &f.host, nullptr, -1);
    f.DrawAll();
    EXPECT_EQ(line->anchors.a.bar, before.a.bar);
    EXPECT_EQ(line->anchors.b.value, before.b.value);
    EXPECT_FALSE(::EqualRect(&pixels, &line->bounds));
    EXPECT_TRUE(Same(line->PixelPoint2(), f.Pixel(40, before.b.value)));
}

TEST_F(DrawLineBaseTest, BadAnchorsAreNeitherDrawnNorHit)
{
    CDrawLineBase* line = f.Add(30295, 20, 10500, 40, 11000);
    f.DrawAll();
    const RECT pixels = line->PixelRect();
    // Two different kinds of bad number: NaN fails every ordered comparison, so a plain range test
    // can let it through, and 1e300 is finite but far beyond any pixel coordinate.
    line->anchors.b.value = std::nan("");
    line->anchors.a.bar = 1e300;
    f.DrawAll();
    // The skipped line keeps the bounds of its last good drawing.
    EXPECT_TRUE(::EqualRect(&pixels, &line->bounds));
    // This is the middle of the line as last drawn, so a hit test that relied on the kept bounds
    // alone would still find it.
    const POINT mid = f.Pixel(30, 10750);
    EXPECT_EQ(line->HitTestHandles(mid.x, mid.y, &f.host, 1, 0), 0);
    PixelSegment s;
    line->GetSegment(&s, 1);
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(DrawLineBaseTest, PropertyItemsAndTheConfirmedSheet)
{
    CDrawLineBase* line = f.Add(30297, 20, 10500, 40, 11000);
    // The line passes its property items to the host, which keeps the latest list in last and
    // counts the calls in edits.
    line->AfterHitTest(2, &f.host);
    ASSERT_EQ(f.host.edits, 1);
    ASSERT_EQ(f.host.last.size(), 4u);
    EXPECT_EQ(f.host.last[0].kind, kLinePropObject);
    EXPECT_EQ(f.host.last[0].data, line);
    EXPECT_EQ(f.host.last[1].kind, kLinePropFigure);
    EXPECT_EQ(f.host.last[2].kind, kLinePropPen);
    // The size of a LOGPEN: 4 bytes of style, 8 of width as a POINT and 4 of colour.
    EXPECT_EQ(f.host.last[2].size, 16);
    EXPECT_EQ(f.host.last[3].kind, kLinePropTypeName);
    EXPECT_STREQ(static_cast<const char*>(f.host.last[3].data), "GoldenLine");
    // The segment hands its style word too.
    f.Add(30294, 20, 10500, 40, 11000)->AfterHitTest(1, &f.host);
    ASSERT_EQ(f.host.last.size(), 5u);
    EXPECT_EQ(f.host.last[4].kind, kLinePropStyle);
}

// The main settings file redirected to a temporary file for the test.
class PenDefaultsTest : public DrawLineBaseTest {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        // The process id keeps test runs going on at the same time from sharing a file.
        path = std::string(temp) + "zq_lines_" + std::to_string(::GetCurrentProcessId()) + ".ini";
        // Opening for writing empties any file left under this name, so each test begins with no
        // keys at all.
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        // The old path must be read before the redirection, since TearDown puts it back for the
        // tests that follow.
        old = GetSettingsFilePath();
        SetSettingsFilePath(path.c_str());
    }
    void TearDown() override
    {
        SetSettingsFilePath(old);
        ::DeleteFileA(path.c_str());
    }
    void Write(const char* section, const char* key, const char* value)
    {
        ::WritePrivateProfileStringA(section, key, value, path.c_str());
    }
    // The fallback text tells a missing key from one with an empty value, which reads as an empty
    // string.
    std::string Read(const char* section, const char* key)
    {
        char buffer[256];
        ::GetPrivateProfileStringA(section, key, "(none)", buffer, sizeof buffer, path.c_str());
        return buffer;
    }
    std::string path;
    CString old;
};

TEST_F(PenDefaultsTest, PenKeysWrittenAndReadBack)
{
    CDrawLineBase* line = f.Add(30294, 20, 10500, 40, 11000);
    line->pen.lopnStyle = PS_DOT;
    line->pen.lopnWidth.x = 2;
    line->style |= kLineLeftOpen;
    line->SavePenDefaults("trendline");
    // Colours are stored as decimal COLORREF values with red in the lowest byte, so pure red is
    // 255 and the 65280 written below is pure green.
    EXPECT_EQ(Read("trendline", "PenColor"), "255");
    EXPECT_EQ(Read("trendline", "PenStyle"), "2");
    EXPECT_EQ(Read("trendline", "PenWidth"), "2");
    EXPECT_EQ(Read("trendline", "LeftOpen"), "1");
    EXPECT_EQ(Read("trendline", "RightOpen"), "0");
    // A new line of the same tool picks up the saved keys when it is added, with no further call.
    CDrawLineBase* next = f.Add(30294, 20, 10500, 40, 11000);
    EXPECT_EQ(next->pen.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(next->pen.lopnStyle, static_cast<UINT>(PS_DOT));
    // LeftOpen "1" wins over the constructor's closed ends; RightOpen "0" opens nothing.
    EXPECT_NE(next->style & kLineLeftOpen, 0u);
    EXPECT_EQ(next->style & kLineRightOpen, 0u);
    Write("LongLine", "RightOpen", "0");
    Write("LongLine", "PenColor", "65280");
    CDrawLineBase* straight = f.Add(30295, 20, 10500, 40, 11000);
    // This section has no LeftOpen key, so the left end is open by the tool's own default, while
    // the 0 for RightOpen leaves the right end closed.
    EXPECT_EQ(straight->style & kLineOpenEnds, kLineLeftOpen);
    EXPECT_EQ(straight->pen.lopnColor, RGB(0, 255, 0));
}

TEST_F(PenDefaultsTest, PercentListsReplaceTheDefaults)
{
    Write("GoldenLine", "Percent", "0.382;0.618;");
    auto* golden = static_cast<CDrawGoldenLines*>(f.Add(30297, 20, 10500, 40, 11000));
    EXPECT_EQ(golden->ratios[0], 0.382);
    EXPECT_EQ(golden->ratios[1], 0.618);
    // A stored list replaces the whole default list; entries after the last stored one become 0.
    EXPECT_EQ(golden->ratios[2], 0.0);
    EXPECT_EQ(golden->GetHandleCount(), 4);  // two levels and the two points
    double values[12] = {9, 9, 9, 9};
    Write("bdline", "Percent", "0.5;;0.75");
    // The empty field is skipped and takes up no slot, so 0.75 lands at index 1. The remaining
    // slots lose their 9s and become 0.
    ASSERT_EQ(CDrawLineBase::LoadPercentDefaults("bdline", values, 12), 1);
    EXPECT_EQ(values[0], 0.5);
    EXPECT_EQ(values[1], 0.75);
    EXPECT_EQ(values[2], 0.0);
    EXPECT_EQ(values[3], 0.0);
    const double saved[12] = {0.5, 0, 0.75};
    // Saving skips zeros too: the gap at index 1 is left out, and each ratio is written with six
    // decimals.
    CDrawLineBase::SavePercentDefaults("bdline", saved, 12);
    EXPECT_EQ(Read("bdline", "Percent"), "0.500000;0.750000;");
    // An empty value leaves the list alone.
    Write("dengbi", "Percent", "");
    // The result 0 tells the caller that nothing was loaded, and the values from the previous load
    // stay.
    EXPECT_EQ(CDrawLineBase::LoadPercentDefaults("dengbi", values, 12), 0);
    EXPECT_EQ(values[0], 0.5);
}

TEST_F(PenDefaultsTest, ConfirmedSheetWritesBackAndSaves)
{
    auto* band = static_cast<CDrawBandLines*>(f.Add(30298, 20, 10500, 40, 11000));
    double ratios[12] = {};
    // No length is passed along, so the empty last entry ends the list. Sizes are in bytes: 7 is
    // "bdline" with its terminator, 96 is twelve doubles.
    LinePropertyItem items[] = {
        {kLinePropObject, band, 1},      {kLinePropFigure, f.figure.get(), 1}, {kLinePropPen, &band->pen, 16},
        {kLinePropTypeName, const_cast<char*>("bdline"), 7}, {kLinePropRatios, ratios, 96}, {},
    };
    const LOGPEN edited{PS_DASH, {3, 0}, RGB(1, 2, 3)};
    const double sheet[12] = {0, 0.2, 0, 0.4, 0, 0, 0, 0, 0, 0, 0, 0.9};
    // Cleared so that a redraw caused by adding the line cannot satisfy the check at the end.
    f.host.redrawn.clear();
    EXPECT_EQ(ApplyLineProperties(items, edited, sheet, &f.host), 0);
    EXPECT_EQ(band->pen.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(band->pen.lopnWidth.x, 3);
    // The sheet's non-zero fields, at indexes 1, 3 and 11, are packed to the front in their order.
    // They are written through the item's pointer, here the local array.
    EXPECT_EQ(ratios[0], 0.2);
    EXPECT_EQ(ratios[1], 0.4);
    EXPECT_EQ(ratios[2], 0.9);
    EXPECT_EQ(ratios[3], 0.0);
    EXPECT_EQ(Read("bdline", "PenColor"), std::to_string(RGB(1, 2, 3)));
    EXPECT_EQ(Read("bdline", "Percent"), "0.200000;0.400000;0.900000;");
    ASSERT_FALSE(f.host.redrawn.empty());
    // The figure that holds the line is redrawn, not the line on its own.
    EXPECT_EQ(f.host.redrawn.back(), f.figure.get());
}

// --- the tools

int NonEmptySegments(CDrawLineBase* line, int from, int to)
{
    int n = 0;
    // Both ends are included, so callers can start at 0 or 1. A segment with no visible part comes
    // back empty and is not counted.
    for (int i = from; i <= to; ++i) {
        PixelSegment s;
        line->GetSegment(&s, i);
        n += s.IsEmpty() ? 0 : 1;
    }
    return n;
}

TEST_F(DrawLineBaseTest, BandLinesDrawFiveLinesWithPercentLabels)
{
    auto* band = static_cast<CDrawBandLines*>(f.Add(30298, 20, 10200, 40, 11800));
    f.DrawAll();
    EXPECT_EQ(band->GetHandleCount(), 6);
    EXPECT_EQ(NonEmptySegments(band, 1, band->GetHandleCount()), 5);
    char text[32];
    const char* expected[] = {"25.00%", "33.00%", "50.00%"};
    for (int i = 0; i < 3; ++i) {
        band->LabelOf(3 + i, text, sizeof text);
        EXPECT_STREQ(text, expected[i]);
    }
    auto* golden = static_cast<CDrawGoldenLines*>(f.Add(30297, 20, 10200, 40, 11800));
    golden->LabelOf(4, text, sizeof text);
    EXPECT_STREQ(text, "0.382");
    // A level handle of the band lies on the segment between the points; dragging it sets
    // the ratio from the pixel y.
    POINT h{};
    band->GetHandle(&h, 4);
    ASSERT_FALSE(h.x == -1 && h.y == -1);
    const long y1 = band->bounds.top, y2 = band->bounds.bottom;
    // Integer division can make this slightly less than a fifth, so the expected ratio is worked
    // out from the same pixels and not given as 0.2.
    const long y = y1 + (y2 - y1) / 5;
    band->MoveHandle(4, h.x, y, &f.host);
    EXPECT_NEAR(band->ratios[0], static_cast<double>(y1 - y) / (y1 - y2), 1e-12);
    EXPECT_EQ(band->MoveHandle(4, h.x, y1 - 1, &f.host), 0);  // outside the two levels
}

TEST_F(DrawLineBaseTest, PercentLinesWidenEqualBars)
{
    CDrawLineBase* percent = f.Add(30299, 30, 10200, 30, 11800);
    ASSERT_EQ(percent->anchors.a.bar, percent->anchors.b.bar);
    f.DrawAll();
    // Drawing moves the second anchor from bar 30 to 31. Adding the line does not, as the check
    // before DrawAll shows.
    EXPECT_EQ(percent->anchors.b.bar, percent->anchors.a.bar + 1);
}

TEST_F(DrawLineBaseTest, CycleLinesTwelveVerticalsOnlyTheSecondLabelled)
{
    auto* cycle = static_cast<CDrawCycleLines*>(f.Add(30303, 10, 10200, 15, 11800));
    f.DrawAll();
    ASSERT_EQ(cycle->GetHandleCount(), 12);
    for (int i = 1; i <= 12; ++i) {
        PixelSegment s;
        cycle->GetSegment(&s, i);
        ASSERT_FALSE(s.IsEmpty()) << i;
        EXPECT_EQ(s.x1, s.x2);
        EXPECT_EQ(s.x1, f.Pixel(10 + 5 * (i - 1), 10200).x) << i;
        char text[16] = "";
        cycle->Label(i, text, sizeof text);
        EXPECT_STREQ(text, i == 2 ? "5" : "") << i;
    }
}

TEST_F(DrawLineBaseTest, FibonacciLinesUseOneBar)
{
    auto* fib = static_cast<CDrawFibonacciLines*>(f.Add(30304, 10, 10200, 30, 11800));
    f.DrawAll();
    // The second anchor was given at bar 30, but drawing pulls it to bar 11, so the unit is one
    // bar whatever distance was drawn.
    EXPECT_EQ(fib->anchors.b.bar, fib->anchors.a.bar + 1);
    PixelSegment s;
    // In the series 1, 1, 2, 3, 5 the fifth number is 5, which gives bar 15; the eleventh is 89,
    // the label checked below.
    fib->GetSegment(&s, 5);  // the fifth line stands 5 bars on
    EXPECT_EQ(s.x1, f.Pixel(15, 10200).x);
    char text[16];
    fib->Label(11, text, sizeof text);
    EXPECT_STREQ(text, "89");
    // Dragging a point changes only its value.
    const ChartAnchor first = fib->anchors.a;
    const POINT p = f.Pixel(50, 11000);
    // The target is at bar 50, yet the anchor stays at bar 10: the sideways part of the drag is
    // dropped.
    fib->MoveHandle(1, p.x, p.y, &f.host);
    EXPECT_EQ(fib->anchors.a.bar, first.bar);
    EXPECT_NE(fib->anchors.a.value, first.value);
}

TEST_F(DrawLineBaseTest, GannAndSpeedLineSegments)
{
    auto* gann = static_cast<CDrawGannLines*>(f.Add(30293, 20, 10200, 60, 11800));
    f.DrawAll();
    EXPECT_EQ(gann->GetHandleCount(), 4 * 4 + 5);
    EXPECT_EQ(NonEmptySegments(gann, 1, gann->GetHandleCount()), 21);
    auto* speed = static_cast<CDrawSpeedLines*>(f.Add(30292, 20, 10200, 60, 11800));
    f.DrawAll();
    EXPECT_EQ(speed->GetHandleCount(), 13);
    // The two fan lines (9, 10) and the line through both points (13); the rest is empty.
    EXPECT_EQ(NonEmptySegments(speed, 0, 13), 3);
    PixelSegment half;
    speed->GetSegment(&half, 9);
    ASSERT_FALSE(half.IsEmpty());
    // At the second anchor's bar this fan line has covered half the rise of 1600, so it passes the
    // value 11000. The tolerance of 1.5 allows for whole-pixel coordinates.
    const POINT at = f.Pixel(60, 10200 + 0.5 * 1600);
    EXPECT_NEAR(half.line.DistanceTo(at), 0, 1.5);
}

TEST_F(DrawLineBaseTest, ParallelDistanceFollowsTheDragAcrossTheLine)
{
    auto* parallel = static_cast<CDrawParallelLines*>(f.Add(30296, 20, 10500, 60, 11000));
    f.DrawAll();
    EXPECT_EQ(parallel->distance, 20);
    POINT h{};
    parallel->GetHandle(&h, 3);
    // A handle without a place on the plot is reported as (-1, -1).
    ASSERT_FALSE(h.x == -1 && h.y == -1);
    PixelSegment s;
    parallel->GetSegment(&s, 3);
    EXPECT_FALSE(s.IsEmpty());
    // To the other side of the main line, 30 pixels from it.
    const PixelLine main(parallel->PixelPoint1(), parallel->PixelPoint2());
    const POINT p1 = parallel->PixelPoint1();
    // The target lies on the perpendicular through the first point, so its distance from the main
    // line is the full 30 pixels. The negative sign puts it on the side opposite to the default
    // distance of 20.
    const POINT other = main.Perpendicular(&p1).PointAtDistance(-30, p1);
    EXPECT_EQ(parallel->MoveHandle(3, other.x, other.y, &f.host), 1);
    EXPECT_LT(parallel->distance, 0);
    // Rounding the target to whole pixels can shift the distance by a fraction, hence the
    // tolerance of 1.
    EXPECT_NEAR(parallel->distance, -30, 1);
    // A point outside the plot is ignored.
    EXPECT_EQ(parallel->MoveHandle(3, -500, -500, &f.host), 0);
}

class RegressionTest : public ::testing::Test {
protected:
    RegressionTest()
    {
        // Closes, highs and lows that are no straight line over bars 10 to 20.
        for (int i = 10; i <= 20; ++i) {
            BarRecord& b = f.data.bars[static_cast<size_t>(i)];
            // As 37 and 11 share no factor, the eleven bars get each multiple of 40 from 0 to 400
            // once, in scattered order.
            b.close = 10500 + ((i * 37) % 11) * 40;
            // One spike up at bar 14 and one down at bar 17, both larger than the whole spread of
            // the closes, decide where the outer lines must touch.
            b.high = b.close + 30 + (i == 14 ? 1000 : 0);
            b.low = b.close - 30 - (i == 17 ? 1000 : 0);
            b.open = b.close;
        }
        // The bars must reach the figure before a test adds its line, since the fit reads them.
        f.Deliver();
    }
    LineFixture f;
};

TEST_F(RegressionTest, BandFitsElevenClosesAndTouchesTheExtremes)
{
    auto* band = static_cast<CDrawRegressionBand*>(f.Add(30301, 10, 10500, 20, 10900));
    const POINT end = f.Pixel(20, 10900);
    // The second point is dragged to its own pixel, which runs the fit while the range stays at
    // bars 10 to 20.
    EXPECT_EQ(band->MoveHandle(2, end.x, end.y, &f.host), 1);
    // The fit, computed here on its own.
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int t = 0; t <= 10; ++t) {
        const double y = f.data.bars[static_cast<size_t>(10 + t)].close;
        sx += t;
        sy += y;
        sxy += t * y;
        sxx += t * t;
    }
    // Least squares over t = 0 to 10: sx is 55 and sxx 385, so the divisor is 11 * 385 - 55 * 55 =
    // 1210. Counting t from bar 10 makes the intercept the fitted value at the first anchor.
    const double slope = (11 * sxy - sx * sy) / (11 * sxx - sx * sx);
    const double intercept = sy / 11 - sx / 11 * slope;
    EXPECT_NEAR(band->fitted.a.value, intercept, 1e-9);
    EXPECT_NEAR(band->fitted.b.value, intercept + 10 * slope, 1e-9);
    // The upper line passes through the high of bar 14, the lower through the low of bar 17.
    const double upperAt14 = band->upper.a.value + (band->upper.b.value - band->upper.a.value) * 0.4;
    EXPECT_NEAR(upperAt14, f.data.bars[14].high, 1e-6);
    const double lowerAt17 = band->lower.a.value + (band->lower.b.value - band->lower.a.value) * 0.7;
    EXPECT_NEAR(lowerAt17, f.data.bars[17].low, 1e-6);
    // The deviation is a difference in value, not in pixels: the high of bar 14 minus the fit at t
    // = 4.
    EXPECT_NEAR(band->upperDeviation, f.data.bars[14].high - (intercept + 4 * slope), 1e-6);
    // New bars do not refit it.
    const double fittedY = band->fitted.a.value;
    // A change this large would clearly shift a new fit, so the exact comparison below shows that
    // neither delivery nor drawing recomputes it.
    f.data.bars[12].close += 5000;
    f.Deliver();
    f.DrawAll();
    EXPECT_EQ(band->fitted.a.value, fittedY);
}

TEST_F(RegressionTest, RightToLeftCollapsesToTheFirstAnchor)
{
    CDrawLineBase* line = f.Add(30300, 30, 10500, 20, 10900);
    const POINT end = f.Pixel(20, 10900);
    // The second point is at bar 20, left of the first at 30. Moving its handle sets its bar to
    // the first anchor's, so the range never runs backwards.
    line->MoveHandle(2, end.x, end.y + 1, &f.host);
    EXPECT_EQ(line->anchors.b.bar, line->anchors.a.bar);
}

}  // namespace

namespace {

TEST(DrawToolMenuTest, NineteenToolsInCommandOrderThenDeleteAll)
{
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(26150));
    ASSERT_NE(menu, nullptr);
    // The submenu belongs to the loaded menu, so destroying the menu at the end is enough.
    HMENU tools = ::GetSubMenu(menu, 0);
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(::GetMenuItemCount(tools), 20);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(::GetMenuItemID(tools, i), static_cast<UINT>(30292 + i));
    // The tools end at 30292 + 18 = 30310. The delete command is 30312, so it does not simply
    // continue the numbering.
    EXPECT_EQ(::GetMenuItemID(tools, 19), 30312u);
    char text[64] = "";
    ::GetMenuStringA(tools, 15, text, sizeof text, MF_BYPOSITION);
    // The text arrives in the system's ANSI code page, so this comparison needs the literal to be
    // compiled in the same encoding.
    EXPECT_STREQ(text, "半圆弧");
    ::GetMenuStringA(tools, 19, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "清除所有画线");
    ::DestroyMenu(menu);
    // The tools' names in the lines are their own: the half arcs take the arc's name.
    LPCSTR name = nullptr;
    // Position 15 in the menu is command 30307, the same tool under two names. The null arguments
    // skip the outputs this test does not need.
    ASSERT_TRUE(CFigureLines::ToolOf(30307, &name, nullptr, 0, 0, nullptr));
    EXPECT_STREQ(name, "圆弧");
    EXPECT_NE(::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(28552)), nullptr);
    EXPECT_NE(::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(28557)), nullptr);
}

}  // namespace
