/*
 * Checks colour substitution for printing by drawing into memory bitmaps and reading pixels and
 * device state back. CPrintColorDC wraps another device context: the wrapped one says whether it
 * is printing, the wrapper whether in colour, and together they decide which colours are swapped
 * for ink or paper. Mark symbols, signed values and aligned text are drawn on the same kind of
 * bitmap, with the expected places measured from the fonts at run time.
 */
#include <gtest/gtest.h>
#include "chartlib/settings/MarkSymbol.h"
#include "chartlib/settings/PrintColorDC.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/Rgn.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(64, 64, 64);

// A memory DC with a 64 x 32 bitmap filled with a colour.
class MemoryDC {
public:
    // Selects the bitmap before filling, as a new memory context has only a one-pixel bitmap to
    // draw on.
    explicit MemoryDC(COLORREF background = RGB(0, 0, 128))
    {
        CDC screen;
        // The screen context is borrowed: it is detached from the wrapper and given back with
        // ReleaseDC, not deleted.
        screen.Attach(::GetDC(nullptr));
        dc.CreateCompatibleDC(&screen);
        // Made from the screen and not from dc, since a fresh memory context is monochrome and
        // would yield a bitmap without colour.
        bitmap.CreateCompatibleBitmap(&screen, 64, 32);
        ::ReleaseDC(nullptr, screen.Detach());
        old = ::SelectObject(dc, bitmap.m_hObject);
        dc.FillSolidRect(0, 0, 64, 32, background);
    }
    // The bitmap must leave the context first. Members are destroyed in reverse order, bitmap
    // before dc, and GDI does not delete a bitmap that is still selected.
    ~MemoryDC() { ::SelectObject(dc, old); }

    // Asks GDI for the pen in use, so it shows what the wrapper really selected and not what the
    // test passed in.
    COLORREF PenColor() const
    {
        LOGPEN pen{};
        ::GetObjectA(::GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen);
        return pen.lopnColor;
    }

    CDC dc;
    CBitmap bitmap;
    HGDIOBJ old = nullptr;
};

class PrintColorDCTest : public ::testing::Test {
protected:
    // Run once ahead of the tests in this suite, before a wrapper has to swap a pen or brush.
    static void SetUpTestSuite() { CreatePrintSubstitutes(); }
};

// The pen each mode selects for a white and a red pen.
TEST_F(PrintColorDCTest, PenRulesByMode)
{
    struct Mode {
        BOOL printing;
        BOOL colour;
        COLORREF whiteBecomes;
        COLORREF redBecomes;
    };
    const Mode modes[] = {
        {FALSE, TRUE, kWhite, kRed},  // screen
        {TRUE, TRUE, 0, kRed},        // colour printing: only white swaps
        {TRUE, FALSE, 0, 0},          // black and white: every pen is ink
        {FALSE, FALSE, kWhite, kRed}, // the colour choice only matters while printing
    };
    for (const Mode& mode : modes) {
        MemoryDC memory;
        // The printing state belongs to the wrapped context and is set before the wrapper is
        // built; the colour choice is set on the wrapper afterwards.
        memory.dc.m_bPrinting = mode.printing;
        CPrintColorDC print(&memory.dc);
        print.m_bColorPrinting = mode.colour;
        CPen white(PS_SOLID, 1, kWhite), red(PS_SOLID, 1, kRed);
        // Only this first call returns the context's original pen; the second would return the one
        // selected here.
        CPen* previous = print.SelectPen(&white);
        EXPECT_EQ(memory.PenColor(), mode.whiteBecomes) << mode.printing << mode.colour;
        print.SelectPen(&red);
        EXPECT_EQ(memory.PenColor(), mode.redBecomes) << mode.printing << mode.colour;
        // Both test pens end with this pass of the loop, before the context does, so the original
        // pen has to go back in.
        print.SelectObject(previous);
    }
}

TEST_F(PrintColorDCTest, FillsAndTextColoursWhilePrintingInColour)
{
    MemoryDC memory;
    memory.dc.m_bPrinting = TRUE;
    CPrintColorDC print(&memory.dc);
    RECT left{0, 0, 16, 16}, right{16, 0, 32, 16};
    print.FillSolidRect(&left, 0);      // a black fill becomes paper
    print.FillSolidRect(&right, kGrey); // other fills stay
    EXPECT_EQ(memory.dc.GetPixel(5, 5), kWhite);
    EXPECT_EQ(memory.dc.GetPixel(20, 5), kGrey);

    CBrush black(RGB(0, 0, 0));
    RECT third{32, 0, 48, 16};
    // A brush follows the same rule as a plain colour: black turns into paper.
    print.FillRectWithBrush(&third, &black);
    EXPECT_EQ(memory.dc.GetPixel(40, 5), kWhite);

    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(48, 0, 64, 16));
    print.FillRgn(&region, &black);  // only black and white printing swaps a region's brush
    EXPECT_EQ(memory.dc.GetPixel(56, 5), RGB(0, 0, 0));

    // White text would vanish on paper, so it becomes black; red can be read and stays.
    print.SetTextColor(kWhite);
    EXPECT_EQ(memory.dc.GetTextColor(), RGB(0, 0, 0));
    print.SetTextColor(kRed);
    EXPECT_EQ(memory.dc.GetTextColor(), kRed);
    print.SetBkColor(kRed);
    EXPECT_EQ(memory.dc.GetBkColor(), kRed);

    // The mode is read at each call, so the switch acts at once on the same wrapper: a red
    // background now becomes paper and red text ink.
    print.m_bColorPrinting = FALSE;
    print.SetBkColor(kRed);
    EXPECT_EQ(memory.dc.GetBkColor(), kWhite);
    print.SetTextColor(kRed);
    EXPECT_EQ(memory.dc.GetTextColor(), RGB(0, 0, 0));
    // Through the base class, as drawing code that takes a CDC calls it.
    CDC& base = print;
    // Works only through virtual dispatch; a call bound to the base class would leave the text
    // white.
    base.SetTextColor(kWhite);
    EXPECT_EQ(memory.dc.GetTextColor(), RGB(0, 0, 0));
}

TEST_F(PrintColorDCTest, OnScreenNothingChangesAndTheWrappedDCSurvives)
{
    MemoryDC memory;
    {
        // The inner block ends the wrapper before the checks below, which then use the wrapped
        // context alone.
        CPrintColorDC print(&memory.dc);
        RECT rect{0, 0, 8, 8};
        print.FillSolidRect(&rect, 0);
        print.SetTextColor(kWhite);
        CBrush black(RGB(0, 0, 0));
        CBrush* previous = print.SelectBrush(&black);
        LOGBRUSH selected{};
        ::GetObjectA(::GetCurrentObject(memory.dc, OBJ_BRUSH), sizeof selected, &selected);
        EXPECT_EQ(selected.lbColor, 0u);
        print.SelectObject(previous);
    }
    EXPECT_EQ(memory.dc.GetPixel(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(memory.dc.GetTextColor(), kWhite);
    // The wrapper's end left the context alive.
    EXPECT_NE(memory.dc.SetPixel(30, 30, kRed), static_cast<COLORREF>(-1));
    EXPECT_EQ(memory.dc.GetPixel(30, 30), kRed);
}

TEST_F(PrintColorDCTest, MarkersFillTheirShapeAndRestoreThePen)
{
    MemoryDC memory(RGB(0, 0, 0));
    // A colour that is neither the background nor the marker's, so the check at the end can tell
    // this pen from one left behind by the marker.
    CPen black(PS_SOLID, 1, RGB(0, 0, 128));
    CPen* original = memory.dc.SelectObject(&black);
    DrawMarkSymbol(&memory.dc, 0, 0, 0, 0, kRed, MarkSymbolStyle(0, true));    // up triangle
    DrawMarkSymbol(&memory.dc, 20, 0, 0, 0, kRed, MarkSymbolStyle(0, false));  // down triangle
    DrawMarkSymbol(&memory.dc, 40, 0, 0, 0, kRed, MarkSymbolStyle(5, true));   // no such shape
    // An up triangle is narrow at the top: (4, 6) lies inside and the corner (0, 0) outside. The
    // down triangle is filled at y = 4 and already ends above y = 12.
    EXPECT_EQ(memory.dc.GetPixel(4, 6), kRed);
    EXPECT_EQ(memory.dc.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(memory.dc.GetPixel(24, 4), kRed);
    EXPECT_EQ(memory.dc.GetPixel(24, 12), RGB(0, 0, 0));
    // Sweeps the 16 x 16 area at the third marker's position, where an unknown shape must leave no
    // pixel.
    for (int x = 40; x < 56; ++x)
        for (int y = 0; y < 16; ++y)
            ASSERT_EQ(memory.dc.GetPixel(x, y), RGB(0, 0, 0)) << x << "," << y;
    EXPECT_EQ(memory.PenColor(), RGB(0, 0, 128));
    memory.dc.SelectObject(original);
}

TEST(SignedValueText, DownValueDrawsWithoutSignInTheFallingColour)
{
    CPublicData data;
    // The falling colour comes from the default colour table, so the table has to be filled before
    // drawing.
    data.LoadDefaults();
    MemoryDC memory(RGB(0, 0, 0));
    CFont* font = CPublicData::CreateFontByName("Arial", 14, 0);
    ASSERT_NE(font, nullptr);
    CFont* oldFont = memory.dc.SelectObject(font);
    memory.dc.SetBkMode(TRANSPARENT);
    // Measured without the minus sign; an equal width returned shows that the sign was dropped.
    CSize expected = memory.dc.GetTextExtent("0.52");
    // The value's sign picks the colour here, as -1 is passed in place of one.
    int width = data.DrawSignedValueText(&memory.dc, "-0.52", 20, 2, static_cast<COLORREF>(-1), TRUE, TRUE, FALSE,
                                         FALSE, 64, 0, 0, static_cast<COLORREF>(-1));
    EXPECT_EQ(width, expected.cx);
    int greenPixels = 0, otherPixels = 0;
    for (int x = 20; x < 20 + width; ++x)
        for (int y = 2; y < 2 + expected.cy; ++y) {
            COLORREF pixel = memory.dc.GetPixel(x, y);
            if (pixel == RGB(0, 0, 0))
                continue;
            // Edge pixels blended from green and black keep red and blue low, so they still count
            // as green.
            bool green = GetGValue(pixel) > 80 && GetRValue(pixel) < 40 && GetBValue(pixel) < 40;
            (green ? greenPixels : otherPixels)++;
        }
    EXPECT_GT(greenPixels, 0);
    EXPECT_EQ(otherPixels, 0);
    // The downward triangle sits 10 pixels left of the text, centred on its height.
    int top = 2 + (expected.cy - 10) / 2;
    // A COLORREF is stored as blue, green, red, so 0x00E600 is green 230. With text 16 high, top
    // is 2 + 3 = 5 and the point read is (14, 9), inside the triangle.
    EXPECT_EQ(memory.dc.GetPixel(10 + 4, top + 4), 0x00E600u);
    EXPECT_EQ(data.DrawSignedValueText(&memory.dc, "", 0, 0, 0, TRUE, TRUE, FALSE, FALSE, 0, 0, 0, 0), 0);
    // GDI does not delete a font that is still selected, so the old one goes back first.
    memory.dc.SelectObject(oldFont);
    delete font;
}

TEST(AlignedText, DecimalsInTheSmallFontWithoutThePoint)
{
    CPublicData data;
    MemoryDC memory(RGB(0, 0, 0));
    CFont* big = CPublicData::CreateFontByName("Arial", 20, 0);
    CFont* small = CPublicData::CreateFontByName("Arial", 10, 0);
    CFont* oldFont = memory.dc.SelectObject(big);
    // Each part is measured in the font it will be drawn in: the integer and the percent sign in
    // the big one, the decimals in the small one. The point is not measured because it is not
    // drawn.
    int integer = memory.dc.GetTextExtent("12").cx;
    int percent = memory.dc.GetTextExtent("%").cx;
    memory.dc.SelectObject(small);
    int decimals = memory.dc.GetTextExtent("34").cx;
    // The text is drawn with the context's current font, so the big one must be selected again
    // after measuring.
    memory.dc.SelectObject(big);

    RECT rect{0, 0, 200, 32};
    UINT right = DT_RIGHT | DT_SINGLELINE;
    // The result is the x where the text starts. With widths of 22, 11 and 18 it would be 200 - 51
    // = 149 aligned right, and 149 / 2 = 74 centred.
    EXPECT_EQ(data.DrawAlignedText(memory.dc, "12.34%", -1, &rect, right, small, TRUE),
              200 - integer - decimals - percent);
    UINT centre = DT_CENTER | DT_SINGLELINE;
    EXPECT_EQ(data.DrawAlignedText(memory.dc, "12.34%", -1, &rect, centre, small, TRUE),
              (200 - integer - decimals - percent) / 2);
    // Without the small font or single-line mode the text is drawn whole.
    int whole = memory.dc.GetTextExtent("12.34%").cx;
    EXPECT_EQ(data.DrawAlignedText(memory.dc, "12.34%", -1, &rect, right, nullptr, TRUE), 200 - whole);
    EXPECT_EQ(data.DrawAlignedText(memory.dc, "12.34%", -1, &rect, DT_RIGHT, small, TRUE), 200 - whole);
    // A text wider than the rectangle starts at its left edge.
    RECT narrow{5, 0, 8, 32};
    // Right alignment in a rectangle 3 pixels wide would give a start left of 5, so the start is
    // held there.
    EXPECT_EQ(data.DrawAlignedText(memory.dc, "123456.78", -1, &narrow, right, small, FALSE), 5);
    memory.dc.SelectObject(oldFont);
    delete big;
    delete small;
}

}  // namespace
