// The off-screen context: drawing shows on the target only when the context goes, covering
// just the clip box; a printing target is drawn on directly.
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/BufferDC.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"

namespace {

TEST(BufferDCTest, DrawsOffScreenAndCopiesTheClipBoxOnce)
{
    CClientDC screen(nullptr);
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 40, 30));
    CBitmap* old = target.SelectObject(&bitmap);
    target.FillSolidRect(0, 0, 40, 30, RGB(1, 1, 1));
    target.IntersectClipRect(10, 5, 30, 25);
    {
        CBufferDC buffer(&target);
        ASSERT_TRUE(buffer.IsOffScreen());
        EXPECT_EQ(buffer.GetCoveredRect(), CRect(10, 5, 30, 25));
        buffer.FillSolidRect(12, 6, 4, 4, RGB(200, 100, 50));  // target coordinates
        EXPECT_EQ(target.GetPixel(13, 7), RGB(1, 1, 1));        // nothing shows before the end
    }
    EXPECT_EQ(target.GetPixel(13, 7), RGB(200, 100, 50));
    target.SelectClipRgn(NULL);
    EXPECT_EQ(target.GetPixel(2, 2), RGB(1, 1, 1));
    target.SelectObject(old);
}

TEST(BufferDCTest, PrintingTargetIsDrawnDirectly)
{
    CClientDC screen(nullptr);
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(&screen));
    target.m_bPrinting = TRUE;
    CBufferDC buffer(&target);
    EXPECT_FALSE(buffer.IsOffScreen());
    EXPECT_EQ(buffer.m_hDC, target.m_hDC);
    EXPECT_TRUE(buffer.IsPrinting());
}

}  // namespace
