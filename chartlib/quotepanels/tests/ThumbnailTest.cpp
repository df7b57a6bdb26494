// The chart thumbnail: placement, the bitmap it keeps and the pixels it paints.
#include <gtest/gtest.h>
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/quotepanels/ChartThumbnail.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/tests/MemoryPixels.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Differs from both the black background and the white frame, so a pixel tells which of the three
// it belongs to.
constexpr COLORREF kPicture = RGB(200, 40, 40);

// A thumbnail at its place in a pane at the origin, with its picture filled in one colour.
struct Thumbnail {
    explicit Thumbnail(bool withBitmap = true) : object(nullptr, CChartThumbnail::PlaceIn(CRect(0, 0, 400, 300)))
    {
        if (!withBitmap)
            return;
        // An EXPECT, since the ASSERT macros can't be used in a constructor.
        EXPECT_EQ(1, object.CreateBitmap(&host, 0x10));
        HDC dc = ::CreateCompatibleDC(NULL);
        // The old bitmap is kept and selected back before the DC is deleted. A bitmap can be
        // selected into only one DC at a time, so Draw could not use the picture otherwise.
        HGDIOBJ old = ::SelectObject(dc, object.GetBitmap()->GetSafeHandle());
        HBRUSH brush = ::CreateSolidBrush(kPicture);
        RECT all{0, 0, kThumbnailWidth, kThumbnailHeight};
        ::FillRect(dc, &all, brush);
        ::DeleteObject(brush);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    PlainHost host;
    CChartThumbnail object;
};

int Painted(const MemoryPixels& canvas)
{
    // Works for a 300 x 200 canvas filled with black beforehand; whatever is no longer black
    // counts as painted.
    return 300 * 200 - canvas.Count(RECT{0, 0, 300, 200}, kBlack);
}

TEST(ChartThumbnail, IsHiddenWithItsStyleAndPlace)
{
    Thumbnail t(false);
    EXPECT_EQ(kThumbnailStyle, t.object.GetStyle() & kThumbnailStyle);
    // A new thumbnail is hidden, so tests that paint have to call SetVisible first.
    EXPECT_EQ(0, t.object.IsVisible());
    // The place is 150 wide and 120 high: 227 - 77 and 141 - 21.
    EXPECT_EQ(CRect(77, 21, 227, 141), t.object.bounds);
    EXPECT_EQ(kThumbnailModeFlags, t.object.modeFlags);
    EXPECT_EQ(nullptr, t.object.GetBitmap());
}

TEST(ChartThumbnail, CreateBitmapTakesTheFlagsAndTheObjectSize)
{
    Thumbnail t;
    // The flags passed in are added to those the object already had.
    EXPECT_EQ(kThumbnailModeFlags | 0x10, t.object.modeFlags);
    EXPECT_EQ(CSize(kThumbnailWidth, kThumbnailHeight), t.object.GetBitmap()->GetSize());
}

TEST(ChartThumbnail, PaintsNothingHiddenOrWithoutBitmap)
{
    MemoryPixels canvas(300, 200);
    canvas.Fill(kBlack);
    // Each of the two objects lacks one condition: this one is visible without a bitmap, the next
    // has a bitmap but is hidden. They share the canvas, so one count covers both.
    Thumbnail none(false);
    none.object.SetVisible(true, nullptr);
    none.object.Draw(&canvas.dc, none.object.bounds);
    Thumbnail hidden;
    hidden.object.Draw(&canvas.dc, hidden.object.bounds);
    EXPECT_EQ(0, Painted(canvas));
}

TEST(ChartThumbnail, StretchesThePictureFourPixelsPastItsRectangleInsideTheFrame)
{
    MemoryPixels canvas(300, 200);
    canvas.Fill(kBlack);
    Thumbnail t;
    t.object.SetVisible(true, nullptr);
    t.object.Draw(&canvas.dc, t.object.bounds);
    // 154 x 124 painted, and the one pixel of the bottom line that starts left of it.
    EXPECT_EQ(154 * 124 + 1, Painted(canvas));
    // The picture covers rows 21 to 144, because 21 + 124 = 145 is the first row below it.
    EXPECT_EQ(0, canvas.Count(RECT{0, 0, 300, 21}, kPicture) + canvas.Count(RECT{0, 145, 300, 200}, kPicture));
    EXPECT_EQ(kPicture, canvas.At(230, 142));  // the stretched picture's last column
    EXPECT_EQ(kPicture, canvas.At(230, 144));
    // The columns run from 77 to 230, so 231 is the first one left untouched.
    EXPECT_EQ(kBlack, canvas.At(231, 100));
    // The white frame: two left columns, right + 1 and right - 1, the top row, the row bottom + 2.
    for (int x : {77, 78, 226, 228})
        EXPECT_EQ(kWhite, canvas.At(x, 80)) << x;
    // Picture pixels between and beside the frame lines show that the lines are one pixel wide and
    // drawn over the picture.
    for (int x : {79, 227, 229})
        EXPECT_EQ(kPicture, canvas.At(x, 80)) << x;
    EXPECT_EQ(kWhite, canvas.At(150, 21));
    // The bottom line runs from 76 to 229. Its first pixel lies left of the picture, and the
    // picture's last column stays uncovered.
    EXPECT_EQ(kWhite, canvas.At(76, 143));
    EXPECT_EQ(kWhite, canvas.At(229, 143));
    EXPECT_EQ(kPicture, canvas.At(230, 143));
}

TEST(ChartThumbnail, RefreshDrawsWithADcAndAsksTheHostWithout)
{
    Thumbnail t;
    t.object.SetVisible(true, nullptr);
    // Drops whatever redraws the set-up asked for, so the counts below belong to Refresh alone.
    t.host.redraws.clear();
    MemoryPixels canvas(300, 200);
    canvas.Fill(kBlack);
    t.object.Refresh(&t.host, &canvas.dc);
    EXPECT_EQ(kPicture, canvas.At(150, 80));
    EXPECT_TRUE(t.host.redraws.empty());
    // Without a DC nothing can be painted at once, so the host gets one redraw request.
    t.object.Refresh(&t.host, nullptr);
    EXPECT_EQ(1u, t.host.redraws.size());
}

}  // namespace
