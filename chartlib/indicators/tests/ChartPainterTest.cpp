/*
 * Checks the numbers the chart painter works with: defaults, margins, layout, value and pixel
 * conversion, hit tests, text placement and the look-up of figures in groups. Most tests set up a
 * CFigurePainter, give it a scale or world rectangle, run Layout where pixels are wanted and
 * compare the result with values worked out by hand. Conversions depend on the plot that Layout
 * stored, so a changed world rectangle is followed by another Layout. The remaining tests cover
 * free helpers: invalid markers, web targets and the text of formula values.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include "PainterFixture.h"
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/indicators/FormulaValueText.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/FigureGroup.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/FormulaMarkers.h"

namespace {

// A painter over a 400 x 300 figure with the plot at (66, 0)-(350, 200) and world = pixels.
struct PlotPainter {
    CFigurePainter p;
    // Layout comes last because it works from the margins and world rectangle set before it. 400 -
    // 66 - 50 leaves 284 columns for 284 world units, so one unit is one pixel.
    PlotPainter(int plotHeight = 200)
    {
        p.SetMargins(66, 0, 50, 0);
        p.SetWorldRect(0, 0, 284, plotHeight);
        p.Layout(RECT{0, 0, 400, plotHeight});
    }
};

}  // namespace

TEST(ChartPainterSetup, ResetGivesTheDefaults)
{
    CFigurePainter p;
    // Values that differ from the defaults go in first, so that Reset has to write them back.
    p.m_flags = 0;
    p.m_selectedId = 5;
    p.Reset();
    EXPECT_EQ(p.m_flags, 0x50010u);
    EXPECT_EQ(p.m_selectedId, -1);
    EXPECT_EQ(p.m_blocks[0].extent, 66);
    EXPECT_EQ(p.m_blocks[0].second, 45);
    EXPECT_EQ(p.m_blocks[1].third, 30);
    EXPECT_EQ(p.m_blocks[2].extent, 50);
    EXPECT_EQ(p.m_blocks[3].extent, 23);
    // The side margins equal the extents of blocks 0 and 2, while top and bottom start at 0
    // although block 3 has an extent of 23.
    EXPECT_EQ(p.m_marginLeft, 66);
    EXPECT_EQ(p.m_marginRight, 50);
    EXPECT_EQ(p.m_marginTop, 0);
    EXPECT_EQ(p.m_marginBottom, 0);
    EXPECT_EQ(p.m_printScale, 8);
    EXPECT_STREQ(CChartPainter::SharedLogFont().lfFaceName, "宋体");
}

TEST(ChartPainterSetup, MinusOneAndTheInvalidBaseKeepWhatWasSet)
{
    CFigurePainter p;
    p.SetScale(1, 2, 3, 4, 5, 6, 7);
    // From the third argument on, -1 means keep the stored value, so the 3, 4, 5, 6 and 7 of the
    // first call survive. A real -1 cannot be stored in those fields this way.
    p.SetScale(10, 20, -1, -1, -1, -1, -1);
    EXPECT_EQ(p.m_min, 10);
    EXPECT_EQ(p.m_max, 20);
    EXPECT_EQ(p.m_third, 3);
    EXPECT_EQ(p.m_base, 4);
    EXPECT_EQ(p.m_divisor, 5);
    EXPECT_EQ(p.m_decimals, 6);
    EXPECT_EQ(p.m_seventh, 7);
    // Zero is a value like others and replaces the divisor, whereas 0x7FFFFFFF as the base leaves
    // the 4 in place.
    p.SetScale(-1, -1, 0, 0x7FFFFFFF, 0, 0, 0);
    EXPECT_EQ(p.m_min, -1);  // min and max are always stored
    EXPECT_EQ(p.m_base, 4);
    EXPECT_EQ(p.m_divisor, 0);
    p.SetSecondaryScale(1, 2, 3, 4, 5, 6, 7);
    // The secondary scale differs from the main one: -1 keeps its minimum too, so m_hMin stays 1
    // where SetScale stored the -1.
    p.SetSecondaryScale(-1, 9, -1, -1, -1, 8, -1);
    EXPECT_EQ(p.m_hMin, 1);
    EXPECT_EQ(p.m_hMax, 9);
    EXPECT_EQ(p.m_hOffset, 4);
    EXPECT_EQ(p.m_hDecimals, 8);
    p.SetXUnits(4);
    EXPECT_EQ(p.m_xPixels, 20);
    p.AddLevel(1.5, false);
    p.AddLevel(2.5, false);
    EXPECT_EQ(p.m_levels.size(), 2u);
    // With true as the second argument the list is emptied and the value itself is not added, so
    // two levels become none.
    p.AddLevel(0, true);
    EXPECT_TRUE(p.m_levels.empty());
}

TEST(ChartPainterSetup, SideRectangleKinds)
{
    StubOwner a, b, c;
    CFigurePainter pa, pb, pc;
    a.painter = &pa;
    b.painter = &pb;
    c.painter = &pc;
    std::vector<ChartPainterOwner*> siblings{&a, &b, &c};
    for (CFigurePainter* p : {&pa, &pb, &pc}) {
        // Every painter receives the list of all three owners, which is how a SetRect on one can
        // reach the painters of the others.
        p->SetFigureLists(&siblings, nullptr);
        p->SetRect(1, 1, 9, 9, nullptr, 0);
        EXPECT_TRUE(p->m_flags & kPainterSideRect);
    }
    // Naming an owner makes the side rectangle exclusive: the painters of b and c lose theirs and
    // pa keeps its own.
    pa.SetRect(2, 2, 8, 8, &a, 0);
    EXPECT_TRUE(pa.m_flags & kPainterSideRect);
    EXPECT_FALSE(pb.m_flags & kPainterSideRect);
    EXPECT_FALSE(pc.m_flags & kPainterSideRect);
    EXPECT_TRUE(IsRectEmpty(&pb.m_sideRect));
    // Other kinds store only while there is a side rectangle; 3 always; 2 never.
    pb.SetRect(1, 1, 5, 5, nullptr, 1);
    EXPECT_TRUE(IsRectEmpty(&pb.m_sideRect));
    pb.SetRect(1, 1, 5, 5, nullptr, 3);
    EXPECT_EQ(pb.m_sideRect.right, 5);
    // The same kind 1 that was refused above now goes through, because kind 3 has given pb a side
    // rectangle in between.
    pb.SetRect(1, 1, 7, 7, nullptr, 1);
    EXPECT_EQ(pb.m_sideRect.right, 7);
    pb.SetRect(0, 0, 3, 3, nullptr, 2);
    EXPECT_EQ(pb.m_sideRect.right, 7);
}

TEST(ChartPainterGeometry, LayoutWithFractions)
{
    CFigurePainter p;
    p.SetWorldRect(0, 0, 168, 100);
    p.Layout(RECT{0, 0, 400, 200});
    EXPECT_EQ(p.m_plotLeft, 66);
    EXPECT_EQ(p.m_plotRight, 350);
    EXPECT_EQ(p.m_plotWidth, 284);
    EXPECT_EQ(p.m_plotHeight, 200);
    EXPECT_EQ(p.m_plotSize, 200);
    // 100 world units over 200 rows make 0.5 units per pixel.
    EXPECT_DOUBLE_EQ(p.m_yPerPixel, 0.5);
    EXPECT_EQ(p.m_plotCopy.right, 350);
    p.m_fracLeft = 0.25;
    p.m_fracRight = 0.75;
    p.Layout(RECT{0, 0, 400, 200});
    // The fractions cut the figure first: 0.25 x 400 = 100 and 0.75 x 400 = 300. The margins then
    // come off this 200-pixel part, not off the whole figure, and leave 84 columns.
    EXPECT_EQ(p.m_subArea.left, 100);
    EXPECT_EQ(p.m_subArea.right, 300);
    EXPECT_EQ(p.m_plotWidth, 200 - 66 - 50);
    // A plot of no width or height has no units per pixel.
    p.Layout(RECT{0, 0, 232, 0});
    // The fractions still apply: 232 x 0.25 = 58 to 232 x 0.75 = 174 is 116 wide, exactly the two
    // margins 66 + 50. The result must be 0 rather than a division by zero.
    EXPECT_EQ(p.m_xPerPixel, 0);
    EXPECT_EQ(p.m_yPerPixel, 0);
}

TEST(ChartPainterGeometry, CalcMarginsPerFlagAndMode)
{
    struct Case {
        uint32_t flags;
        // In these rows mode 0 yields a title value of 48 and mode 1 one of 30, whatever the
        // flags. Flag 0x100 alone brings the top margin of 20 but no side margins. The mode 1 top
        // of 45 / 2 + 5 is integer arithmetic, 22 + 5 = 27.
        int mode;
        RECT margins;
        int title;
    } cases[] = {
        {0x50010, 0, {66, 0, 50, 0}, 48},
        {0x50010, 1, {66, 0, 50, 0}, 30},
        {0xD0110, 0, {66, 20, 50, 24}, 48},
        {0xD0110, 1, {66, 45 / 2 + 5, 50, 26}, 30},
        {0x00100, 0, {0, 20, 0, 0}, 48},
    };
    for (const Case& c : cases) {
        CFigurePainter p;
        p.m_flags = c.flags;
        // A stale top margin of 99 shows that these flag sets replace it, even where the new value
        // is 0.
        p.m_marginTop = 99;
        int out[2] = {};
        RECT m = p.CalcMargins(out, c.mode, nullptr);
        EXPECT_EQ(m.left, c.margins.left) << std::hex << c.flags << " mode " << c.mode;
        EXPECT_EQ(m.top, c.margins.top) << std::hex << c.flags << " mode " << c.mode;
        EXPECT_EQ(m.right, c.margins.right) << std::hex << c.flags << " mode " << c.mode;
        EXPECT_EQ(m.bottom, c.margins.bottom) << std::hex << c.flags << " mode " << c.mode;
        EXPECT_EQ(out[1], c.title);
    }
    // The top margin flag leaves the top margin alone.
    CFigurePainter p;
    // Bit 0x20000 is added to the 0x100 of the last table row, which alone gave a top of 20; now
    // the 99 stays. The output array may be null.
    p.m_flags = 0x20100;
    p.m_marginTop = 99;
    EXPECT_EQ(p.CalcMargins(nullptr, 0, nullptr).top, 99);
}

// The result counts rows upwards from the plot bottom, H = 200. Types 0 and 1 are linear: 25 of
// 0..100 gives 50. Type 4 takes decimal logarithms: (2 - 1) / (3 - 1) x 200 = 100; type 5 natural
// ones. Values outside the range are not cut to the plot, hence -20, but the overflowing quotient
// stops at 4000000. A logarithm that does not exist, or a NaN, gives 0.
TEST(ChartPainterGeometry, ValueToYTable)
{
    const double inv = 0x7FFFFFFF;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int type;
        double min, max, v;
        int expected;
    } cases[] = {
        {0, 0, 100, 25, 50},
        {1, 0, 100, 100, 200},
        {0, 0, 100, -10, -20},
        {0, 5, 5, 5.25, 50},          // (v - min) x H + 0.5
        {0, inv, inv, 0.25, 50},      // v x H + 0.5
        {4, 10, 1000, 100, 100},
        {5, 1, std::exp(2.0), std::exp(1.0), 100},
        {4, 10, 10, 10, 0},           // (lg v - lg min) x H + 0.5
        {4, 10, 10, 100, 200},
        {4, 10, 1000, 0, 0},
        {4, 10, 1000, -5, 0},
        {5, 10, 1000, 0, 0},
        {4, 0, 1000, 100, 0},         // a minimum at zero has no logarithm
        {5, -3, -3, 1, 0},
        {4, 10, 1000, nan, 0},
        {0, 0, 1e-300, 1e300, 4000000},
    };
    for (const Case& c : cases) {
        // A new painter for each row, since SetScale keeps fields passed as -1 and would carry
        // them over.
        PlotPainter pp;
        pp.p.SetScaleType(c.type);
        pp.p.SetScale(c.min, c.max, -1, -1, -1, -1, -1);
        EXPECT_EQ(pp.p.ValueToY(c.v), c.expected) << "type " << c.type << " min " << c.min << " v " << c.v;
    }
}

TEST(ChartPainterGeometry, ValueToPointKeepsInsideThePlotAndMapsBack)
{
    PlotPainter pp;
    // Fractions are dropped before the plot offset is applied: 66 + 10 = 76, and 200 - 50 = 150
    // because world y grows upwards.
    POINT pt = pp.p.ValueToPoint(10.9, 50.7);
    EXPECT_EQ(pt.x, 76);
    EXPECT_EQ(pt.y, 150);
    EXPECT_EQ(pp.p.m_lastPoint.x, 76);
    EXPECT_EQ(pp.p.ValueToPoint(0, 1000).y, 1);     // above: top + 1
    EXPECT_EQ(pp.p.ValueToPoint(0, -1000).y, 199);  // below: bottom - 1
    EXPECT_EQ(pp.p.ValueToPoint(1e300, std::nan("")).y, 199);
    double x = 0, y = 0;
    // The way back returns whole units, 76 - 66 = 10 and 200 - 150 = 50; the fractions 0.9 and 0.7
    // dropped above do not come back.
    pp.p.PointToValue(76, 150, x, y);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, 50);
    pp.p.SetWorldRect(0, 0, 0, 0);
    pp.p.Layout(RECT{0, 0, 400, 200});
    POINT zero = pp.p.ValueToPoint(10, 10);
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 1);  // 0, then kept below the plot top
}

TEST(ChartPainterGeometry, HitTestPerFlags)
{
    StubOwner owner;
    PlotPainter pp;
    pp.p.SetOwner(&owner);
    // The qualified calls below bypass the figure painter's override, so the rectangles are taken
    // as pixels and not as world corners.
    CChartPainter& base = pp.p;
    RECT r{10, 10, 20, 20};
    // Flag 0x20 answers 2 although the point lies outside the rectangle.
    EXPECT_EQ(base.CChartPainter::HitTestRect(0x20, POINT{0, 0}, r, 0), 2);
    EXPECT_EQ(base.CChartPainter::HitTestRect(0x84, POINT{10, 10}, r, 0), 1);
    // Right and bottom edges do not belong to the rectangle: column 20 misses, column 19 hits.
    // Swapped corners are put in order first.
    EXPECT_EQ(base.CChartPainter::HitTestRect(0x84, POINT{20, 15}, r, 0), 0);
    EXPECT_EQ(base.CChartPainter::HitTestRect(0x200, POINT{15, 20}, r, 0), 0);
    EXPECT_EQ(base.CChartPainter::HitTestRect(0x84, POINT{19, 19}, RECT{20, 20, 10, 10}, 0), 1);
    // Segment (10, 10)-(110, 60): corners within 1 pixel, the line within 8.
    RECT seg{10, 10, 110, 60};
    EXPECT_EQ(base.CChartPainter::HitTestRect(0, POINT{9, 11}, seg, 0), 1);
    // At column 60 the segment is on row 10 + 50 x 0.5 = 35. Row 42 is 7 away and hits, row 43 is
    // 8 away and misses.
    EXPECT_EQ(base.CChartPainter::HitTestRect(0, POINT{60, 42}, seg, 0), 1);
    EXPECT_EQ(base.CChartPainter::HitTestRect(0, POINT{60, 43}, seg, 0), 0);
    // This point lies exactly on the extended line, but beyond the end of the segment.
    EXPECT_EQ(base.CChartPainter::HitTestRect(0, POINT{120, 65}, seg, 0), 0);
    // A vertical segment has no slope to work with, so it needs its own case; rows past its end
    // still miss.
    EXPECT_EQ(base.CChartPainter::HitTestRect(0, POINT{10, 30}, RECT{10, 10, 10, 40}, 0), 1);
    EXPECT_EQ(base.CChartPainter::HitTestRect(0, POINT{10, 50}, RECT{10, 10, 10, 40}, 0), 0);
    // Title marks: the 16-pixel strips.
    struct Mark {
        // The rectangle ends at row 20, so the strip beneath it covers rows 20 to 35: kind 2 hits
        // at 30 and misses at 40. Kind 8 hits at 36, past that strip. For kind 4 the index moves
        // the strip: 1 above the rectangle, 2 beneath it, 5 on it.
        int kind, markIndex;
        POINT pt;
        int hit;
        uint32_t bit;
    } marks[] = {
        {2, 0, {15, 30}, 1, 0x20000000}, {2, 0, {15, 40}, 0, 0},         {8, 0, {15, 36}, 1, 0x40000000},
        {4, 1, {15, 0}, 1, 0x80000000},  {4, 2, {15, 30}, 1, 0x80000000}, {4, 5, {15, 15}, 1, 0x80000000},
        {4, 5, {15, 30}, 0, 0},          {1, 0, {15, 15}, 0, 0},
    };
    for (const Mark& m : marks) {
        owner.markKind = m.kind;
        owner.markIndex = m.markIndex;
        // A hit leaves its bit in the owner, so the state is cleared before each row; otherwise a
        // miss could not be told from an earlier hit.
        owner.markState = 0;
        EXPECT_EQ(base.CChartPainter::HitTestRect(0x40000, m.pt, r, 0), m.hit) << m.kind << " " << m.pt.y;
        EXPECT_EQ(owner.markState, m.bit);
    }
    owner.markKind = 2;
    owner.markState = 0;
    // The added bit 0x4000 keeps the hit but leaves the owner's state untouched.
    EXPECT_EQ(base.CChartPainter::HitTestRect(0x44000, POINT{15, 30}, r, 0), 1);
    EXPECT_EQ(owner.markState, 0u);
}

TEST(ChartPainterGeometry, FigureHitTestConvertsWorldCorners)
{
    PlotPainter pp;  // world = pixels shifted by the plot left
    // World columns 10..20 become pixels 76..86, and world rows 60..40 become 140..160, counted
    // from the bottom row 200.
    EXPECT_EQ(pp.p.HitTestRect(0x84, POINT{80, 150}, RECT{10, 60, 20, 40}, 0), 1);
    EXPECT_EQ(pp.p.HitTestRect(0x84, POINT{60, 150}, RECT{10, 60, 20, 40}, 0), 0);
}

TEST(ChartValues, InvalidMarkers)
{
    EXPECT_FALSE(IsValidChartValue(0x7FFFFFFF));
    EXPECT_FALSE(IsValidChartValue(kChartInvalidLow));
    EXPECT_TRUE(IsValidChartValue(0));
    // As a float 0x7FFFFFFF rounds to 2147483648, so the float check has to recognise the rounded
    // marker.
    EXPECT_FALSE(IsValidChartFloat(static_cast<float>(0x7FFFFFFF)));
    EXPECT_TRUE(IsValidChartFloat(1.5f));
    int32_t a = 1, b = 0x7FFFFFFF;
    // The lists end with a null pointer. One invalid value spoils a list, and an empty list counts
    // as valid.
    const int32_t* good[] = {&a, nullptr};
    const int32_t* bad[] = {&a, &b, nullptr};
    const int32_t* empty[] = {nullptr};
    EXPECT_TRUE(AreValidChartValues(good));
    EXPECT_FALSE(AreValidChartValues(bad));
    EXPECT_TRUE(AreValidChartValues(empty));
    double d1 = 2, d2 = -2147483648.0;
    const double* dl[] = {&d1, &d2, nullptr};
    EXPECT_FALSE(AreValidChartDoubles(dl));
    // NaN maps to pixel 0, huge values stop at 4000000 either way, and fractions are cut towards
    // zero: -2.7 gives -2, not -3.
    EXPECT_EQ(ChartPixel(std::nan("")), 0);
    EXPECT_EQ(ChartPixel(-1e300), -4000000);
    EXPECT_EQ(ChartPixel(-2.7), -2);
}

TEST(ChartPainterText, StartPointOfTheNineAlignments)
{
    MemoryPicture pic(200, 200);
    PlotPainter pp;
    pp.p.BeginPaint(pic.dc());
    SIZE s{};
    // The expected points are built from the size measured on the DC that is drawn to, so the test
    // does not depend on which font is there.
    GetTextExtentPoint32A(pic.dc()->GetSafeHdc(), "Wg", 2, &s);
    const int w = s.cx, h = s.cy;
    struct Case {
        // Horizontal 0, 1, 2 shift the start by nothing, half the width or the width; vertical 0,
        // 4, 8 do the same with the height. At 90 degrees the text runs upwards, so the width
        // moves y instead: right-aligned text starts at 100 + w.
        int ha, va, angle;
        POINT expected;
    } cases[] = {
        {0, 0, 0, {100, 100}},
        {1, 0, 0, {100 - w / 2, 100}},
        {2, 0, 0, {100 - w, 100}},
        {0, 4, 0, {100, static_cast<LONG>(100 - h / 2.0)}},
        {1, 4, 0, {static_cast<LONG>(100 - w / 2.0), static_cast<LONG>(100 - h / 2.0)}},
        {2, 4, 0, {100 - w, static_cast<LONG>(100 - h / 2.0)}},
        {0, 8, 0, {100, 100 - h}},
        {1, 8, 0, {static_cast<LONG>(100 - w / 2.0), 100 - h}},
        {2, 8, 0, {100 - w, 100 - h}},
        {0, 0, 90, {100, 100}},
        {1, 0, 90, {100, 100}},  // centre/top keeps y
        {2, 0, 90, {100, 100 + w}},
        {0, 4, 90, {static_cast<LONG>(100 - h / 2.0), static_cast<LONG>(100 - h / 2.0)}},
        {1, 4, 90, {static_cast<LONG>(100 - h / 2.0), static_cast<LONG>(100 + w / 2.0)}},
        {2, 4, 90, {static_cast<LONG>(100 - h / 2.0), 100 + w}},
        {0, 8, 90, {100 - h, 100}},
        {2, 8, 90, {100 - h, 100 + w}},
        {7, 4, 0, {100, 100 - h}},  // outside the nine: left/bottom
        {1, 3, 0, {100, 100 - h}},
    };
    for (const Case& c : cases) {
        pp.p.SetTextAlign(c.ha, c.va);
        POINT got = pp.p.DrawTextAt(100, 100, c.angle, "Wg", 0);
        EXPECT_NEAR(got.x, c.expected.x, 1) << c.ha << "/" << c.va << " at " << c.angle;
        EXPECT_NEAR(got.y, c.expected.y, 1) << c.ha << "/" << c.va << " at " << c.angle;
    }
    pp.p.EndPaint(pic.dc());
}

TEST(ChartPainterText, OnlyWebAddressesOpenAsHotTexts)
{
    // The scheme is compared without regard to case.
    EXPECT_TRUE(IsWebHotTextTarget("http://a.example/x"));
    EXPECT_TRUE(IsWebHotTextTarget("HTTPS://a.example/"));
    // Refused are other schemes, paths, command lines, the empty string, an http address with
    // nothing after the slashes and one containing a blank.
    for (const char* bad : {"file:///c:/x", "C:\\x.exe", "javascript:alert(1)", "http://", "cmd /c", "",
                            "\\\\host\\share", "https://a b"})
        EXPECT_FALSE(IsWebHotTextTarget(bad)) << bad;
}

TEST(ChartPainterSetup, ColourEntriesComeFromTheDisplaySettings)
{
    // The ids are looked up in process-wide settings, which are set to their defaults first.
    GetPublicData()->LoadDefaults();
    CFigurePainter p;
    EXPECT_EQ(p.GetGridPen().id, 87);
    EXPECT_EQ(p.GetBorderPen().id, 21);
    EXPECT_EQ(p.GetAxisPen().id, 22);
    EXPECT_EQ(p.GetScaleTextColour().id, 24);
}

// The series list: scale groups of the figures of one pane, found by the figures' ids.
TEST(ChartPainterSeries, GroupLookUpsByFigureId)
{
    CCutBase pane;
    CZqBase a, b, c, d;
    for (CZqBase* f : {&a, &b, &c, &d})
        pane.children.Add(f);
    // The groups store ids, not figures, and get the pane so that an id can be turned back into
    // one of its children.
    CFigureGroup first(RECT{}, nullptr, &pane), second(RECT{}, nullptr, &pane);
    for (CZqBase* f : {&a, &b, &c})
        first.AddMember(f->id, false);
    second.AddMember(d.id, false);
    // b is now in both groups, so the order of the list decides which one is found.
    second.AddMember(b.id, false);
    const std::vector<CFigureGroup*> list{&first, &second};
    CFigurePainter p;
    StubOwner owner;
    owner.painter = &p;
    p.SetOwner(&owner);
    EXPECT_EQ(p.FindSeriesOf(&b), nullptr);  // no list yet
    p.SetFigureLists(nullptr, &list);

    EXPECT_EQ(p.FindSeriesOf(&b), &first);  // the first that lists it
    EXPECT_EQ(p.FindSeriesOf(&d), &second);
    EXPECT_EQ(p.FindSeriesOf(nullptr), nullptr);  // an owner that is no chart object
    owner.ownerObject = &d;
    EXPECT_EQ(p.FindSeriesOf(nullptr), &second);
    EXPECT_FALSE(p.OwnsFirstSeries());
    owner.ownerObject = &a;
    EXPECT_TRUE(p.OwnsFirstSeries());

    // true steps forward through the group and false backwards; at either end there is no
    // neighbour.
    EXPECT_EQ(p.FindAdjacentItem(&a, true), &b);
    EXPECT_EQ(p.FindAdjacentItem(&b, false), &a);
    EXPECT_EQ(p.FindAdjacentItem(&c, true), nullptr);
    EXPECT_EQ(p.FindAdjacentItem(&a, false), nullptr);
    b.SetVisible(false, nullptr);  // hidden members are stepped over
    EXPECT_EQ(p.FindAdjacentItem(&a, true), &c);
    EXPECT_EQ(p.FindAdjacentItem(&c, false), &a);
    CZqBase stranger;
    EXPECT_EQ(p.FindAdjacentItem(&stranger, true), nullptr);
    // a to d are destroyed before pane, which was declared first, so its list is emptied while
    // they exist. Going from the end keeps the remaining indices right.
    for (int i = pane.children.GetSize() - 1; i >= 0; --i)
        pane.children.RemoveAt(i);
}

// The one way a formula line's value is written as text (the chart's title, a report's
// formula column): the security's price decimals, none for the volume formula.
TEST(FormulaValueText, TheSecuritysDecimalsNoneForVolumeAndNothingForNoValue)
{
    const struct {
        double value;
        // Decimals are held to 0..6: -1 prints like 0, and 9 prints six places. An invalid,
        // infinite or NaN value gives an empty text.
        int decimals;
        const char* text;
    } cases[] = {
        {12.3456, 2, "12.35"}, {12.3456, 3, "12.346"}, {-4.26, 1, "-4.3"}, {7.0, 0, "7"},
        {7.0, -1, "7"},        {7.0, 9, "7.000000"},   {kInvalidValue, 2, ""},
        {std::numeric_limits<double>::infinity(), 2, ""}, {std::nan(""), 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(FormulaValueText(c.value, c.decimals)), c.text) << c.value << " with " << c.decimals;
    // The name decides: VOL gives 0 whatever the security has, while another name or a null one
    // passes the decimals through.
    EXPECT_EQ(FormulaLineDecimals("MA", 3), 3);
    EXPECT_EQ(FormulaLineDecimals("VOL", 2), 0);
    EXPECT_EQ(FormulaLineDecimals(nullptr, 2), 2);
}
