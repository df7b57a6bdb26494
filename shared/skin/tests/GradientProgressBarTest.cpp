// The gradient progress bar painted into a memory DC: stripes, the background past the done
// part, the centred percentage, and positions outside 0 to 1.
#include <gtest/gtest.h>
#include "SkinCanvas.h"
#include "shared/skin/GradientProgressBar.h"

namespace {


constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(GradientProgressBar, ZeroIsAPlainButtonFaceBarWithoutText)
{
    // A width of 510 gives 255 stripes of exactly 2 pixels, which keeps the expected colours whole
    // numbers.
    SkinCanvas canvas(510, 20);
    CGradientProgressBar bar;
    // The bar has no window here; DrawBar needs only the DC and the rectangle.
    bar.DrawBar(&canvas.dc, CRect(0, 0, 510, 20));
    EXPECT_EQ(canvas.Count(0, 510, 0, 20, ::GetSysColor(COLOR_BTNFACE)), 510 * 20);
}

TEST(GradientProgressBar, HalfOn510PixelsStripesThroughTheMiddleThenBackground)
{
    SkinCanvas canvas(510, 20);
    CGradientProgressBar bar;
    bar.SetBkColor(RGB(0, 255, 0));
    bar.SetPosition(0.5f);
    bar.DrawBar(&canvas.dc, CRect(0, 0, 510, 20));
    // Stripes 2 pixels wide: stripe i at x = 2i, colour red - i, blue + i.
    EXPECT_EQ(canvas.At(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 1), RGB(254, 0, 1));
    // x 100 lies in stripe 50, so red is 255 - 50 = 205 and blue is 50.
    EXPECT_EQ(canvas.At(100, 1), RGB(205, 0, 50));
    // The stripe that crosses x = 255 (254..255) is drawn; the rest is the background.
    EXPECT_EQ(canvas.At(255, 1), RGB(128, 0, 127));
    EXPECT_EQ(canvas.At(256, 1), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(509, 19), RGB(0, 255, 0));
    // "50%" in white, centred.
    const int white = canvas.Count(0, 510, 0, 20, kWhite);
    // The number of white pixels depends on the font, so only a lower limit is checked. The next
    // check requires all of them to lie within 25 pixels of the middle, x 255.
    EXPECT_GT(white, 10);
    EXPECT_EQ(canvas.Count(0, 230, 0, 20, kWhite) + canvas.Count(280, 510, 0, 20, kWhite), 0);
}

TEST(GradientProgressBar, OneRunsRedToBlueAndPositionsOutsideClamp)
{
    struct Case { float position; bool empty; };
    // 7.0 must paint like 1.0, and -0.5 like an empty bar without text.
    for (const Case c : {Case{1.0f, false}, Case{7.0f, false}, Case{-0.5f, true}}) {
        SkinCanvas canvas(510, 20);
        CGradientProgressBar bar;
        bar.SetPosition(c.position);
        bar.DrawBar(&canvas.dc, CRect(0, 0, 510, 20));
        if (c.empty) {
            EXPECT_EQ(canvas.Count(0, 510, 0, 20, ::GetSysColor(COLOR_BTNFACE)), 510 * 20) << c.position;
            continue;
        }
        EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0)) << c.position;
        // The last stripe is number 254, so red ends at 1 and blue at 254; pure blue is not
        // reached.
        EXPECT_EQ(canvas.At(509, 0), RGB(1, 0, 254)) << c.position;
        EXPECT_EQ(canvas.At(509, 19), RGB(1, 0, 254)) << c.position;
        EXPECT_GT(canvas.Count(220, 290, 0, 20, kWhite), 15) << "100% is wider than 50%";
    }
}

TEST(GradientProgressBar, SetPositionPassesTheTruncatedFractionOn)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 300, 40, NULL, NULL));
    CGradientProgressBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 20), &parent, 100));
    // The control itself holds whole numbers: 3.0 goes in as 3 and 0.9 as 0, while GetPosition
    // still returns the fraction.
    bar.SetRange(0, 10);
    bar.SetPosition(3.0f);
    EXPECT_EQ(bar.SetPosition(0.9f), 3) << "PBM_SETPOS answers the previous position";
    EXPECT_EQ(bar.GetPos(), 0);
    EXPECT_FLOAT_EQ(bar.GetPosition(), 0.9f);
    bar.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
