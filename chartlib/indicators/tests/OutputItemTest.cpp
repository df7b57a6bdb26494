/*
 * Checks what the chart painter puts on a picture by drawing into memory and reading back pixels,
 * bounds and recorded icon requests. Record builds one drawing instruction, Scene sets up a
 * painter with a plot of known pixel size, and Bars adds pens, brushes and the context that price
 * bars carry from call to call. Most expectations are pixel positions worked out from that plot,
 * so a change to its margins or world rectangle shifts them. The last tests check that the device
 * context gets its objects back and that random, extreme input is survived.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include "PainterFixture.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PrintColorDC.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Pen.h"

namespace {

// A drawing record whose text and values the test owns.
struct Record {
    CalcAttachment a;
    CString text;
    std::vector<CalcValue> values;
    // Kind and parameters are cut to one byte each. The attachment points at this object's own
    // text, so a Record must not be copied: the copy would point into the first one.
    Record(int kind, int p1 = 0, int p2 = 0, int p3 = 0, const char* t = nullptr)
    {
        a.flags[0] = static_cast<uint8_t>(kind);
        a.flags[1] = static_cast<uint8_t>(p1);
        a.flags[2] = static_cast<uint8_t>(p2);
        a.flags[3] = static_cast<uint8_t>(p3);
        if (t != nullptr) {
            text = t;
            a.text = &text;
        }
    }
    // The pointer is taken after the list is filled, since adding values may move the buffer. A
    // second call replaces both the values and the count.
    void SetValues(std::vector<double> v)
    {
        values.clear();
        for (double d : v)
            values.emplace_back(d);
        a.elements = values.data();
        a.count = static_cast<int>(values.size());
    }
    // The attachment is declared first and so destroyed last, after text and values; it must not
    // still point at them by then.
    ~Record()
    {
        a.text = nullptr;
        a.elements = nullptr;
        a.count = 0;
    }
};

// A 400 x 300 picture; the plot is (50, 20)-(350, 220), white pens on black.
struct Scene {
    MemoryPicture pic{400, 300};
    CFigurePainter p;
    StubOwner owner;
    RecordingIcons icons;
    ColorItem white;
    CPen pen{PS_SOLID, 1, RGB(255, 255, 255)};
    HGDIOBJ oldPen = nullptr;
    Scene()
    {
        white.color = RGB(255, 255, 255);
        white.penStyle = PS_SOLID;
        white.penWidth = 1;
        owner.painter = &p;
        p.SetOwner(&owner);
        p.SetIcons(&icons);
        p.SetProgramFolder("C:\\prog\\");
        // No background and no border, so the picture holds just what a test draws.
        p.m_flags = 0;
        p.SetSubArea(0, 0, 0, 0);
        p.m_marginLeft = 50;
        p.m_marginTop = 20;
        p.m_marginRight = 50;
        p.m_marginBottom = 80;
        // The margins leave 400 - 50 - 50 = 300 by 300 - 20 - 80 = 200 pixels, the size of the
        // world rectangle. One unit is thus one pixel, with y = 0 at pixel row 220.
        p.SetWorldRect(0, 0, 300, 200);
        p.Layout(RECT{0, 0, 400, 300});
        oldPen = ::SelectObject(pic.dc()->GetSafeHdc(), pen.m_hObject);
        ::SetTextColor(pic.dc()->GetSafeHdc(), RGB(255, 255, 255));
        p.BeginPaint(pic.dc());
    }
    // The old pen goes back before the members are destroyed, because GDI does not delete a pen
    // that is still selected.
    ~Scene()
    {
        p.EndPaint(pic.dc());
        ::SelectObject(pic.dc()->GetSafeHdc(), oldPen);
    }
    // The defaults suit records that need neither a value nor further points. Bar 1 is an ordinary
    // bar; a negative index has a meaning of its own in the icon test.
    int Draw(Record& r, POINT first, POINT second, double value = 0, float spacing = 6, int bar = 1,
             const POINT* further = nullptr, uint32_t lineFlags = 0)
    {
        return p.DrawOutputItem(lineFlags, &white, first, second, value, &r.a, bar, spacing, further);
    }
};

}  // namespace

TEST(ChartPainterPixels, DottedLineOfStepThree)
{
    Scene s;
    s.p.DrawDottedLine(60, 40, 72, 40, 3, &s.white);
    std::set<std::pair<int, int>> expected{{60, 40}, {63, 40}, {66, 40}, {69, 40}, {72, 40}};
    EXPECT_EQ(s.pic.Pixels(), expected);
    s.pic.Clear();
    s.p.DrawDottedLine(60, 40, 90, 46, 3, &s.white);  // not horizontal: vertical at x1
    std::set<std::pair<int, int>> vertical{{60, 40}, {60, 43}, {60, 46}};
    EXPECT_EQ(s.pic.Pixels(), vertical);
    s.pic.Clear();
    // Upwards there is no dot to set: the walk goes from the first y towards larger ones.
    s.p.DrawDottedLine(60, 46, 60, 40, 3, &s.white);
    EXPECT_TRUE(s.pic.Pixels().empty());
    s.p.DrawDottedLine(60, 40, 70, 40, 0, &s.white);  // a pen line
    // Ten pixels, 60 to 69, because a GDI line leaves out its end point.
    EXPECT_EQ(s.pic.Pixels().size(), 10u);
}

TEST(ChartPainterPixels, MarkerShapes)
{
    struct Case {
        int kind;
        RECT bounds;  // inclusive
        // Tells shapes that cover their middle from mere outlines, which the bounds alone cannot
        // do.
        bool centreSet;
    } cases[] = {
        {1, {96, 96, 103, 103}, true},   {2, {98, 98, 102, 102}, true},  {4, {96, 98, 103, 102}, true},
        {8, {98, 98, 102, 102}, true},  {16, {96, 95, 104, 102}, false}, {32, {96, 96, 104, 104}, false},
        {64, {96, 96, 104, 104}, false}, {128, {96, 96, 104, 104}, true}, {256, {96, 95, 104, 102}, true},
        {512, {96, 96, 104, 104}, true}, {1024, {96, 96, 104, 104}, true},
    };
    for (const Case& c : cases) {
        Scene s;
        CBrush brush(RGB(255, 255, 255));
        // Closed shapes are filled with the selected brush. It is taken out again before the
        // CBrush goes, as with the pen in Scene.
        HGDIOBJ old = ::SelectObject(s.pic.dc()->GetSafeHdc(), brush.m_hObject);
        s.p.DrawMarker(100, 100, c.kind, 4, CString());
        ::SelectObject(s.pic.dc()->GetSafeHdc(), old);
        RECT b = s.pic.Bounds();
        EXPECT_NEAR(b.left, c.bounds.left, 1) << c.kind;
        EXPECT_NEAR(b.top, c.bounds.top, 1) << c.kind;
        EXPECT_NEAR(b.right, c.bounds.right, 1) << c.kind;
        EXPECT_NEAR(b.bottom, c.bounds.bottom, 1) << c.kind;
        EXPECT_EQ(s.pic.Set(100, 100), c.centreSet) << c.kind;
    }
    Scene s;
    // This kind is not drawn with lines but handed to the icon list, so the picture stays empty
    // for the print check below.
    s.p.DrawMarker(100, 100, 8192, 4, CString());
    ASSERT_EQ(s.icons.icons.size(), 1u);
    EXPECT_EQ(s.icons.icons[0], 56);
    // Printing multiplies the size.
    s.p.m_printPass = true;
    s.p.m_printScale = 3;
    s.p.DrawMarker(200, 100, 64, 4, CString());
    RECT b = s.pic.Bounds();
    // Size 4 times print scale 3 is 12, and 200 + 12 = 212.
    EXPECT_EQ(b.right, 212);
}

TEST(ChartPainterOutput, LineThroughBothPlotEdgesCutAtTheTop)
{
    Scene s;
    Record r(2, 0, 0, 3);
    // Rising 1 pixel per pixel: leaves through the top at the right.
    EXPECT_EQ(s.Draw(r, POINT{100, 150}, POINT{120, 130}), -1);
    // On this line x + y is 250 throughout. It meets the left edge at (50, 200) and the top at
    // (230, 20), so both end points are extended to the border of the plot.
    EXPECT_TRUE(s.pic.Set(51, 199) || s.pic.Set(50, 200));  // the left edge
    EXPECT_TRUE(s.pic.Set(229, 21));   // where it meets the top
    RECT b = s.pic.Bounds();
    EXPECT_GE(b.top, 18);  // nothing above the plot but the end square
    EXPECT_LE(b.right, 235);
    EXPECT_LE(b.left, 51);
    // Not drawn when the first does not lie left of the second.
    Scene t;
    t.Draw(r, POINT{120, 150}, POINT{100, 130});
    EXPECT_TRUE(t.pic.Pixels().empty());
}

// Column kind 5 in the 3-D column modes of its line's style flags.
TEST(ChartPainterOutput, StickColumnModes)
{
    // Counts set pixels on one row well inside the body, which spans x = 90 to 110: none for an
    // outline, some for a filled column.
    auto interiorSet = [](const Scene& s) {
        int n = 0;
        for (int x = 95; x <= 105; ++x)
            n += s.pic.Set(x, 100) ? 1 : 0;
        return n;
    };
    // The body ends at x = 110 and one pixel is allowed for, so anything beyond 111 belongs to a
    // side face.
    auto rightOfBody = [](const Scene& s) {
        for (auto [x, y] : s.pic.Pixels())
            if (x > 111)
                return true;
        return false;
    };
    // p1 = 80 at the spacing of 20 used below gives 20 x 80 / 160 = 10 pixels to either side of x
    // = 100; p2 = 1 makes the stick hollow.
    Record hollow(5, 80, 1);
    {
        Scene s;  // plain: an outline
        s.Draw(hollow, POINT{100, 50}, POINT{100, 150}, 0, 20);
        EXPECT_EQ(interiorSet(s), 0);
        EXPECT_FALSE(rightOfBody(s));
    }
    {
        Scene s;  // 0x400: the column of mode 3 in place of the outline, a gradient mode the
                  // display settings do not draw
        s.Draw(hollow, POINT{100, 50}, POINT{100, 150}, 0, 20, 1, nullptr, 0x400);
        EXPECT_TRUE(s.pic.Pixels().empty());
    }
    {
        Scene s;  // 0x200 adds the column of mode 1 with its side face
        s.Draw(hollow, POINT{100, 50}, POINT{100, 150}, 0, 20, 1, nullptr, 0x200);
        EXPECT_GT(interiorSet(s), 0);
        EXPECT_TRUE(rightOfBody(s));
    }
    {
        Scene s;  // 0x10000000 adds the column of mode 0, a vertical gradient over the body
        s.Draw(hollow, POINT{100, 50}, POINT{100, 150}, 0, 20, 1, nullptr, 0x10000000);
        EXPECT_GT(interiorSet(s), 0);
        EXPECT_FALSE(rightOfBody(s));
    }
    {
        Scene s;  // 0x8000000 adds mode 2, which draws nothing: the outline alone
        s.Draw(hollow, POINT{100, 50}, POINT{100, 150}, 0, 20, 1, nullptr, 0x8000000);
        EXPECT_EQ(interiorSet(s), 0);
        EXPECT_FALSE(s.pic.Pixels().empty());
    }
}

TEST(ChartPainterOutput, SticksTextsAndLines)
{
    {
        Scene s;  // width 0 and equal x: a vertical line
        Record r(5, 0, 0);
        s.Draw(r, POINT{100, 50}, POINT{100, 150});
        RECT b = s.pic.Bounds();
        EXPECT_EQ(b.left, 100);
        EXPECT_EQ(b.right, 100);
        EXPECT_EQ(b.top, 50);
        EXPECT_GE(b.bottom, 149);
    }
    {
        Scene s;  // a width widens by spacing x p1 / 160
        Record r(5, 80, 1);
        s.Draw(r, POINT{100, 50}, POINT{100, 150}, 0, 20);
        RECT b = s.pic.Bounds();
        EXPECT_EQ(b.left, 90);
        // 100 + 20 x 80 / 160 = 110, and the same 10 pixels to the left give 90.
        EXPECT_EQ(b.right, 110);
        EXPECT_FALSE(s.pic.Set(100, 100));  // hollow
    }
    {
        Scene s;  // DRAWTEXT at the right edge ends 5 pixels inside
        Record r(3, 0, 0, 0, "WWWW");
        s.Draw(r, POINT{0, 0}, POINT{349, 100});
        RECT b = s.pic.Bounds();
        // The plot ends at 350, less 5 is 345. The text asked for at x = 349 is moved left as a
        // whole, not cut off.
        EXPECT_LE(b.right, 345);
        EXPECT_GE(b.right, 335);
    }
    {
        Scene s;  // DRAWTEXTREL 50/50: the middle, less 15 pixels of height
        Record r(26, 0, 50, 50, "I");
        s.Draw(r, POINT{0, 0}, POINT{0, 0});
        RECT b = s.pic.Bounds();
        EXPECT_NEAR(b.left, 50 + 150, 3);
        // The middle is taken of the height left after the text: (200 - 15) / 2 = 92, plus the top
        // margin of 20.
        EXPECT_NEAR(b.top, 20 + (200 - 15) / 2, 4);
    }
    {
        Scene s;  // VERTLINE from plot top to bottom
        Record r(23);
        // Just the x of the first point counts; its y = 90 does not shorten the line.
        s.Draw(r, POINT{120, 90}, POINT{0, 0});
        RECT b = s.pic.Bounds();
        EXPECT_EQ(b.left, 120);
        EXPECT_EQ(b.right, 120);
        EXPECT_EQ(b.top, 20);
        // The line is drawn to 220, the end point is left out, so 219 is the last row set.
        EXPECT_EQ(b.bottom, 219);
    }
    {
        Scene s;  // HORILINE only left to right
        Record r(24);
        s.Draw(r, POINT{150, 90}, POINT{100, 90});
        EXPECT_TRUE(s.pic.Pixels().empty());
        s.Draw(r, POINT{100, 90}, POINT{150, 90});
        EXPECT_TRUE(s.pic.Set(125, 90));
    }
    {
        Scene s;  // a ray with no end inside the plot draws nothing and ends
        Record r(10);
        // The value is the slope of the ray. A huge slope, a slope that is no number and a start
        // below the plot each have to end without a pixel.
        s.Draw(r, POINT{100, 100}, POINT{300, 100}, 1e300, 6, 0);
        s.Draw(r, POINT{100, 100}, POINT{300, 100}, std::nan(""), 6, 0);
        s.Draw(r, POINT{100, 300}, POINT{300, 300}, 0, 6, 0);
        EXPECT_TRUE(s.pic.Pixels().empty());
        s.Draw(r, POINT{100, 100}, POINT{300, 100}, 1, 6, 0);  // ends at y = 220 - 1
        // Slope 1 goes one pixel down per pixel right, so from (100, 100) the ray passes (150,
        // 150) and stops before it could reach (230, 230).
        EXPECT_TRUE(s.pic.Set(150, 150));
        EXPECT_FALSE(s.pic.Set(230, 230));
    }
}

TEST(ChartPainterOutput, IconNumbersAndPictures)
{
    struct Case {
        int p1;
        // Numbers without an icon of their own, such as 17 and 50, share 118 with 16. The cases
        // from 101 on name a picture file instead, marked here by -1.
        int icon;
        const char* picture;
    } cases[] = {{0, 106, nullptr},  {16, 118, nullptr},        {50, 118, nullptr}, {1, 133, nullptr},
                 {17, 118, nullptr}, {101, -1, "B.png"},         {110, -1, "SP.png"}, {200, -1, "SP2.png"}};
    for (const Case& c : cases) {
        Scene s;
        Record r(1, c.p1);
        s.Draw(r, POINT{0, 0}, POINT{100, 100});
        if (c.picture == nullptr) {
            ASSERT_EQ(s.icons.icons.size(), 1u) << c.p1;
            EXPECT_EQ(s.icons.icons[0], c.icon) << c.p1;
        } else {
            ASSERT_EQ(s.icons.pictures.size(), 1u) << c.p1;
            EXPECT_EQ(s.icons.pictures[0], CString("C:\\prog\\ExternDll\\Pic\\") + c.picture);
        }
    }
    Scene s;
    // Without an icon list the record is skipped, though its number is valid.
    s.icons.hasList = false;
    Record r(1, 5);
    s.Draw(r, POINT{0, 0}, POINT{100, 100});
    EXPECT_TRUE(s.icons.icons.empty());
    s.icons.hasList = true;
    s.Draw(r, POINT{0, 0}, POINT{100, 100}, 0, 6, -1);  // a negative bar index draws nothing
    EXPECT_TRUE(s.icons.icons.empty());
}

TEST(ChartPainterOutput, FormulaNamesAsPaths)
{
    struct Case {
        const char* name;
        // Refused are names that could lead out of the picture folder: parent steps, drives,
        // shares and rooted paths. Device names, with or without an extension, "." steps and
        // stream names are refused too. A plain subfolder is allowed.
        bool drawn;
    } cases[] = {
        {"B.png", true},         {"arrow.png", true},  {"sub\\a.png", true},   {"..\\x.png", false},
        {"C:\\x.png", false},    {"\\\\host\\share\\x.png", false}, {"CON", false}, {"nul.png", false},
        {"COM1", false},         {"a/../../b.png", false}, {"\\x.png", false}, {"a\\.\\b.png", false},
        {"x.png:stream", false},
    };
    for (const Case& c : cases) {
        Scene s;
        Record r(1, 0, 0, 0, c.name);
        s.owner.pictureNumber = 7;
        s.Draw(r, POINT{0, 0}, POINT{100, 100});
        if (c.drawn) {
            ASSERT_FALSE(s.icons.pictures.empty()) << c.name;
            // The numbered name is tried first.
            CString name = c.name;
            // The number goes in before the last dot: "sub\a.png" with 7 is first looked for as
            // "sub\a7.png". Later tries are not checked.
            int dot = name.ReverseFind('.');
            EXPECT_EQ(s.icons.pictures[0], "C:\\prog\\ExternDll\\Pic\\" + name.Left(dot) + "7" + name.Mid(dot));
        } else {
            EXPECT_TRUE(s.icons.pictures.empty()) << c.name;
        }
        // A refused name does not fall back to the icon number, which for p1 = 0 would have been
        // 106.
        EXPECT_TRUE(s.icons.icons.empty()) << c.name;
    }
}

TEST(ChartPainterOutput, ShortRecordsDrawNothing)
{
    Scene s;
    Record candle(11);
    // A candle needs three values besides the one passed to Draw; with two it is skipped, not
    // drawn in part.
    candle.SetValues({10, 12});
    s.Draw(candle, POINT{0, 0}, POINT{100, 100}, 11);
    Record area(17, 1, 0, 2);
    s.Draw(area, POINT{100, 100}, POINT{150, 120});
    Record quad(17, 1, 0, 3);
    quad.SetValues({255});
    s.Draw(quad, POINT{100, 100}, POINT{150, 120});  // no further points
    // Text, font and link are separated by "@". With the link missing, neither the text is drawn
    // nor a hot spot kept.
    Record hot(28, 0, 10, 10, "shown@Arial");
    s.Draw(hot, POINT{0, 0}, POINT{0, 0}, 0);
    EXPECT_TRUE(s.pic.Pixels().empty());
    EXPECT_EQ(s.p.GetHotTextCount(), 0u);
    Record hot2(28, 0, 10, 10, "shown@Arial@https://example.invalid/");
    hot2.a.tag = 120;
    s.Draw(hot2, POINT{0, 0}, POINT{0, 0});
    EXPECT_EQ(s.p.GetHotTextCount(), 1u);
    EXPECT_FALSE(s.pic.Pixels().empty());
    // 10 per cent of the 300 pixel plot puts the text at x = 50 + 30 = 80, so this point lies just
    // inside its left end.
    EXPECT_EQ(s.p.HitTestHotText(82, 42), 1);
    EXPECT_EQ(s.p.GetHotText(), "https://example.invalid/");
    candle.SetValues({10, 12, 9});
    s.pic.Clear();
    // 20 units over 200 pixels make 10 pixels a unit: the high of 12 lies at 220 - 120 = 100 and
    // the low of 9 at 220 - 90 = 130.
    s.p.SetScale(0, 20, -1, -1, -1, -1, -1);
    s.Draw(candle, POINT{0, 0}, POINT{100, 100}, 11);
    RECT b = s.pic.Bounds();
    EXPECT_EQ(b.top, 220 - 120);  // the high
    EXPECT_GE(b.bottom, 220 - 90 - 1);
}

namespace {

// The rising brush is black like the background, so a rising body looks hollow, while the falling
// one is filled in green.
struct Bars {
    Scene s;
    CPen risePen{PS_SOLID, 1, RGB(255, 0, 0)};
    CPen fallPen{PS_SOLID, 1, RGB(0, 255, 0)};
    CBrush riseBrush{RGB(0, 0, 0)};
    CBrush fallBrush{RGB(0, 255, 0)};
    // Carries the last close and the tower state from one Bar call to the next, so the order of
    // calls within a test matters.
    BarContext ctx;
    // The body reaches three pixels to each side of x, which gives the width of 6 the later counts
    // rely on. A rising bar closes at top, a falling one at bottom.
    void Bar(int x, int high, int low, int top, int bottom, bool rising, double volume = 0, int index = 0)
    {
        BarMarks marks;
        marks.volume = volume;
        s.p.DrawBar(ctx, marks, index, x, high, low, RECT{x - 3, top, x + 3, bottom}, rising, &risePen, &riseBrush,
                    &fallPen, &fallBrush);
    }
    COLORREF At(int x, int y) { return s.pic.dc()->GetPixel(x, y); }
};

}  // namespace

TEST(ChartPainterBars, CandleCloseLineAndAmericanBar)
{
    {
        Bars b;
        b.Bar(100, 50, 150, 80, 120, true);
        EXPECT_EQ(b.At(100, 60), RGB(255, 0, 0));   // wick
        EXPECT_EQ(b.At(97, 100), RGB(255, 0, 0));   // body edge
        EXPECT_EQ(b.At(99, 100), RGB(0, 0, 0));     // hollow rising body
        b.Bar(120, 50, 150, 80, 120, false);
        EXPECT_EQ(b.At(119, 100), RGB(0, 255, 0));  // filled falling body
    }
    {
        Bars b;
        b.ctx.barStyle = kBarCloseLine;
        b.Bar(100, 50, 150, 80, 120, true);   // remembers (100, 80)
        EXPECT_TRUE(b.s.pic.Pixels().empty());
        b.Bar(120, 50, 150, 80, 120, false);  // to (120, 120) in the falling pen
        // Halfway between the closes (100, 80) and (120, 120), in the pen of the bar the line
        // leads to.
        EXPECT_EQ(b.At(110, 100), RGB(0, 255, 0));
        EXPECT_EQ(b.ctx.closeX, 120);
    }
    {
        Bars b;
        b.ctx.barStyle = kBarOhlc;
        b.Bar(100, 50, 150, 80, 120, true);
        EXPECT_EQ(b.At(102, 80), RGB(255, 0, 0));  // close tick right at the top
        // The row of the close has no tick on the left, which shows that the two ticks are not
        // drawn across both sides.
        EXPECT_EQ(b.At(98, 80), RGB(0, 0, 0));
        EXPECT_EQ(b.At(98, 120), RGB(255, 0, 0));  // open tick left at the bottom
    }
}

TEST(ChartPainterBars, TowerLineCounterMoves)
{
    Bars b;
    b.ctx.barStyle = kBarTower;
    // Tower bars take their block from the body alone, so high and low are left at 0 here.
    b.Bar(100, 0, 0, 100, 140, true);  // sets the state
    EXPECT_EQ(b.ctx.towerDirection, 1);
    b.Bar(110, 0, 0, 120, 130, false);  // a fall whose close (130) stays inside the last block
    EXPECT_EQ(b.At(110 - 3, 125), RGB(255, 0, 0));  // in the old (rising) pen
    EXPECT_EQ(b.ctx.towerDirection, 1);
    EXPECT_EQ(b.ctx.towerTop, 100);
    // The bottom of the block moves from 140 to the new close of 130 although the direction is
    // kept.
    EXPECT_EQ(b.ctx.towerBottom, 130);
    b.Bar(120, 0, 0, 130, 170, false);  // a fall passing the last block (to 170)
    // The block is now 100 to 130, so row 115 keeps the old pen and row 160, past 130, takes the
    // new one.
    EXPECT_EQ(b.At(117, 115), RGB(255, 0, 0));  // inside the last block: old pen
    EXPECT_EQ(b.At(117, 160), RGB(0, 255, 0));  // beyond: the new pen
    EXPECT_EQ(b.ctx.towerDirection, 0);
    EXPECT_EQ(b.ctx.towerBottom, 170);
}

TEST(ChartPainterBars, CompressedWidthsFollowVolumesAndCircleCrossCounts)
{
    Bars b;
    b.ctx.barStyle = kBarCompressed;
    b.ctx.volumeTotal = 300;  // plot width 300: half-widths volume / 2
    b.Bar(100, 50, 150, 80, 120, true, 20);
    b.Bar(200, 50, 150, 80, 120, true, 40);
    // Volume 20 of 300 over 300 pixels is 20 pixels, 10 to either side: 90 is the first column
    // set. Volume 40 gives 20 to a side, hence 180.
    EXPECT_TRUE(b.s.pic.Set(90, 100));
    EXPECT_FALSE(b.s.pic.Set(89, 100));
    EXPECT_TRUE(b.s.pic.Set(180, 100));
    EXPECT_FALSE(b.s.pic.Set(179, 100));
    // A zero total cannot be divided by, so the width falls to nothing and the bar stays at its
    // own x.
    b.ctx.volumeTotal = 0;  // no total: a body of no width
    b.s.pic.Clear();
    b.Bar(300, 50, 150, 80, 120, true, 40);
    EXPECT_EQ(b.s.pic.Bounds().left, 300);
    // Circle-cross: |low - high| / w + 1 marks.
    Bars c;
    c.ctx.barStyle = kBarCircleCross;
    // |86 - 50| / 6 + 1 = 7.
    c.Bar(100, 50, 86, 0, 0, false);  // w = 6: 7 circles
    int rows = 0;
    for (int y = 40; y < 100; ++y)
        rows += c.s.pic.Set(97, y) ? 1 : 0;
    EXPECT_EQ(rows, 7 * 2);  // each circle touches x = 97 twice... at its side rows
}

TEST(ChartPainterBars, SignalsAndSystemColours)
{
    Bars b;
    ColorItem blue;
    blue.color = RGB(0, 0, 255);
    blue.penStyle = PS_SOLID;
    blue.penWidth = 1;
    // One value per bar: no signal at index 0, a signal at index 1. The index given to Bar picks
    // between them.
    std::vector<CalcValue> on{CalcValue(0), CalcValue(1)};
    ChartSignalLine lines[2];
    lines[0].name = "exitlong";
    lines[0].colour = &blue;
    lines[0].values = on.data();
    lines[0].count = 2;
    // Copies colour, values and count, so the name is the sole difference between the two lines.
    lines[1] = lines[0];
    lines[1].name = "ENTERLONG";
    ChartSignalSeries series;
    series.flags = 2 | 4 | 8;
    series.hasSignals = true;
    series.lines = lines;
    series.lineCount = 1;
    b.s.owner.series.push_back(series);
    b.Bar(100, 100, 150, 110, 140, true, 0, 1);  // a signal: coloured by the system
    // Row 105 is on the wick, between the high at 100 and the body top at 110, so it shows the pen
    // colour.
    EXPECT_EQ(b.At(100, 105), RGB(0, 0, 255));
    ASSERT_EQ(b.s.icons.icons.size(), 2u);
    EXPECT_EQ(b.s.icons.icons[0], 22);
    EXPECT_EQ(b.s.icons.icons[1], 84);
    b.Bar(200, 100, 150, 110, 140, true, 0, 0);  // none at this bar: the falling pen
    // The bar is rising, yet with a colouring system and no signal it takes the falling pen, not
    // its own.
    EXPECT_EQ(b.At(200, 105), RGB(0, 255, 0));
    b.s.owner.series[0].lines = &lines[1];
    b.s.icons.icons.clear();
    b.Bar(250, 100, 150, 110, 140, true, 0, 1);
    ASSERT_EQ(b.s.icons.icons.size(), 2u);
    // The second icon follows the name of the line: 84 for the exit, 24 for the entry.
    EXPECT_EQ(b.s.icons.icons[1], 24);
    // Without a system that colours, the caller's pens.
    b.s.owner.series[0].flags = 2;
    b.Bar(300, 100, 150, 110, 140, true, 0, 0);
    EXPECT_EQ(b.At(300, 105), RGB(255, 0, 0));
}

TEST(ChartPainterBars, HighLowTextsStayInside)
{
    Scene s;
    s.p.SetScale(0, 100, -1, -1, 1, 2, -1);
    s.p.DrawHighLowMarks(340, 21, 99.5, true);  // near the top and the right edge
    RECT b = s.pic.Bounds();
    // The mark at y = 21 has no room above it, and at x = 340 little to the right, so its text has
    // to shift inwards on both sides.
    EXPECT_GE(b.top, 19);
    EXPECT_LE(b.right, 350);
    s.pic.Clear();
    s.p.DrawHighLowMarks(100, 218, 1.25, false);  // near the bottom
    b = s.pic.Bounds();
    EXPECT_LE(b.bottom, 221);
    s.pic.Clear();
    // With this style bit set by the owner, the marks are left out altogether.
    s.owner.style = 0x40000;
    s.p.DrawHighLowMarks(100, 100, 1.25, false);
    EXPECT_TRUE(s.pic.Pixels().empty());
}

TEST(ChartPainterPass, FrameAndEveryCallPutTheObjectsBack)
{
    MemoryPicture pic(400, 300);
    CFigurePainter p;
    p.m_flags |= kPainterFillBackground | kPainterBorder;
    p.SetWorldRect(0, 0, 300, 200);
    p.Layout(RECT{0, 0, 400, 300});
    HDC dc = pic.dc()->GetSafeHdc();
    // Taken before BeginPaint, so the comparisons below are with the objects the caller had
    // selected, not with ones the painter chose.
    HGDIOBJ pen = ::GetCurrentObject(dc, OBJ_PEN), brush = ::GetCurrentObject(dc, OBJ_BRUSH);
    HGDIOBJ font = ::GetCurrentObject(dc, OBJ_FONT);
    p.BeginPaint(pic.dc());
    EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
    p.DrawFrame();
    ColorItem item;
    item.color = RGB(1, 2, 3);
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 17, 21, 23, 24, 25, 26, 27, 28}) {
        // Three text parts and three values are enough for the hot text and the candle to be drawn
        // in full. Kind 17 gets p3 = 2, because with 3 it needs further points and this call
        // passes none.
        Record r(kind, 1, 2, kind == 17 ? 2 : 3, "a@b@c");
        r.SetValues({1, 2, 3});
        p.DrawOutputItem(0x8000, &item, POINT{60, 60}, POINT{90, 90}, 1, &r.a, 0, 5, nullptr);
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen) << kind;
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_BRUSH), brush) << kind;
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), font) << kind;
    }
    BarContext ctx;
    // As COLORREF values 255 is pure red and 255 << 8 pure green.
    CPen rp(PS_SOLID, 1, 255), fp(PS_SOLID, 1, 255 << 8);
    CBrush rb(255), fb(255 << 8);
    for (int style : {28724, 28725, 28726, 28727, 28728, 28731}) {
        // The context is kept across the styles, so each one also meets the state left by the one
        // before.
        ctx.barStyle = style;
        p.DrawBar(ctx, BarMarks{1, 5, 10}, 0, 100, 50, 150, RECT{97, 80, 103, 120}, true, &rp, &rb, &fp, &fb);
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen) << style;
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_BRUSH), brush) << style;
    }
    p.DrawHighLowMarks(100, 100, 5, true);
    p.DrawLegendLine(&item, 1, "x");
    p.DrawAxisNote("note", 2);
    p.DrawMarginText("margin", true);
    p.DrawTextAt(10, 10, 0, "box", 2);
    p.DrawGridLine(0, 0, 10, 10, 1, PS_SOLID);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_FONT), font);
    p.EndPaint(pic.dc());
    // OPAQUE is the default mode of a device context; the painter has to undo its switch to
    // TRANSPARENT.
    EXPECT_EQ(::GetBkMode(dc), OPAQUE);
    EXPECT_EQ(p.GetDC(), nullptr);
}

TEST(ChartPainterOutput, RandomRecordsAndScales)
{
    std::mt19937 rng(62);
    // Values that break careless arithmetic: not a number, infinity, numbers far beyond int, and
    // the largest int itself.
    const double specials[] = {0, -1, 1, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), 2147483647.0, 0.5};
    const char* texts[] = {nullptr, "", "@", "a@", "a@b", "x@Arial@http://h/", "B.png", "..\\x", "测试"};
    MemoryPicture pic(300, 200);
    // Declared outside the rounds, so the requested picture paths add up and the check at the end
    // of a round covers the earlier ones too.
    RecordingIcons icons;
    for (int round = 0; round < 40; ++round) {
        CFigurePainter p;
        StubOwner owner;
        owner.painter = &p;
        p.SetOwner(&owner);
        p.SetIcons(&icons);
        p.SetProgramFolder("C:\\prog\\");
        p.SetScaleType(static_cast<int>(rng() % 9));
        p.SetScale(specials[rng() % 9], specials[rng() % 9], -1, -1, static_cast<int>(rng() % 3), rng() % 5, -1);
        p.SetWorldRect(specials[rng() % 9], specials[rng() % 9], specials[rng() % 9], specials[rng() % 9]);
        // Every third round takes empty, tiny, huge or negative sizes, where a division by the
        // plot size or a loop over its width could go wrong.
        const int sizes[] = {0, 1, 20, 300, 100000, -50};
        int w = round % 3 == 0 ? sizes[rng() % 6] : static_cast<int>(rng() % 300);
        int h = round % 3 == 0 ? sizes[rng() % 6] : static_cast<int>(rng() % 200);
        p.Layout(RECT{0, 0, w, h});
        p.BeginPaint(pic.dc());
        for (int i = 0; i < 200; ++i) {
            Record r(static_cast<int>(rng() % 30), static_cast<int>(rng() % 256), static_cast<int>(rng() % 256),
                     static_cast<int>(rng() % 256), texts[rng() % 9]);
            int n = static_cast<int>(rng() % 4);
            std::vector<double> v;
            for (int k = 0; k < n; ++k)
                v.push_back(specials[rng() % 9]);
            r.SetValues(v);
            if (rng() % 4 == 0) {
                // The count alone must not be relied on: a record without an array has to be
                // handled like one without values.
                r.a.elements = nullptr;  // a count without its array
                r.a.count = 5;
            }
            r.a.tag = specials[rng() % 9];
            POINT a = p.ValueToPoint(specials[rng() % 9], specials[rng() % 9]);
            POINT b{static_cast<LONG>(rng() % 2000) - 1000, static_cast<LONG>(rng() % 2000) - 1000};
            POINT more[2] = {{1, 2}, {3, 4}};
            // Whatever the record holds, the result is -1. The item is null and the bar index runs
            // from -1 to 1, so missing styles and negative bars are met as well.
            EXPECT_EQ(p.DrawOutputItem(rng(), nullptr, a, b, specials[rng() % 9], &r.a,
                                       static_cast<int>(rng() % 3) - 1, static_cast<float>(specials[rng() % 9]),
                                       rng() % 2 ? more : nullptr),
                      -1);
            // Even for values that are infinite or no number, the y must stay above a fixed lower
            // limit and so fit into later pixel sums.
            EXPECT_GE(p.ValueToY(specials[rng() % 9]), -4000000);
            // One bit out of 15, which takes in the shapes of the marker test as well as bits it
            // does not list.
            p.DrawMarker(a.x, a.y, 1 << (rng() % 15), static_cast<int>(rng() % 50), "t");
        }
        p.EndPaint(pic.dc());
        // The text "..\x" is among those drawn at random, so this confirms that no path with a
        // parent step reaches the icon drawer.
        for (const CString& path : icons.pictures)
            EXPECT_EQ(path.Find(".."), -1);
    }
}
