// The split page's view paints red and hides itself into its split frame.
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/classlib/DC.h"
#include "tickdesk/frame/ChildFrameSplit.h"
#include "tickdesk/pages/ViewNewSplit.h"

// Draws the view into a memory bitmap larger than its client area, so that pixels inside and
// outside the 40 by 30 client can both be read.
TEST(ViewNewSplit, PaintsItsClientRed)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "split owner", WS_POPUP, 0, 0, 120, 90, NULL, NULL));
    auto* view = new CViewNewSplit;  // a view deletes itself with its window
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 30), &owner, 1, nullptr));
    CDC screen;
    screen.Attach(::GetDC(NULL));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    // The bitmap is made from the screen DC, because a new memory DC holds a one-pixel monochrome
    // bitmap and would yield one without colour.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), 50, 40);
    HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
    ::PatBlt(memory.GetSafeHdc(), 0, 0, 50, 40, WHITENESS);
    view->OnDraw(&memory);
    EXPECT_EQ(::GetPixel(memory.GetSafeHdc(), 0, 0), RGB(255, 0, 0));
    // Right and bottom edges are exclusive, so 39, 29 is the client's last pixel.
    EXPECT_EQ(::GetPixel(memory.GetSafeHdc(), 39, 29), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(memory.GetSafeHdc(), 45, 35), RGB(255, 255, 255)) << "only the client is painted";
    ::SelectObject(memory.GetSafeHdc(), old);
    ::DeleteObject(bitmap);
    ::ReleaseDC(NULL, screen.Detach());
    view->DestroyWindow();
    owner.DestroyWindow();
}
