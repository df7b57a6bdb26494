// The tool bar as the bar's own window: buttons from a tool-bar resource, the system-colour
// bitmap, its place in the frame's layout and WM_SIZEPARENT only from this process's senders.
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/bars/DockLayout.h"
#include "platform/bars/ToolBar.h"
#include "platform/classlib/ResourceHandle.h"

namespace {

TEST(SysColorBitmap, MapsTheFirstColoursToTheSystemOnes)
{
    HBITMAP bmp = LoadSysColorBitmap(AfxGetResourceHandle(), 302, 8, 1);
    ASSERT_NE(bmp, nullptr);
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    EXPECT_EQ(::GetPixel(dc, 0, 0), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(::GetPixel(dc, 1, 0), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(::GetPixel(dc, 2, 0), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(::GetPixel(dc, 3, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(::GetPixel(dc, 4, 0), RGB(255, 0, 0));  // other colours stay
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(bmp);
    EXPECT_EQ(LoadSysColorBitmap(AfxGetResourceHandle(), 9999, 8, 1), nullptr);
}

TEST(ToolBar, ButtonsLayoutAndSizeParent)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPEDWINDOW, 0, 0, 500, 300, NULL, NULL));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0xE800));
    ASSERT_TRUE(bar.LoadToolBar(300));
    ASSERT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.GetItemID(0), 101u);
    EXPECT_EQ(bar.GetItemID(1), 0u);
    EXPECT_EQ(bar.CommandToIndex(103), 3);
    EXPECT_NE(::SendMessageA(bar.m_hWnd, TB_GETIMAGELIST, 0, 0), 0);
    EXPECT_FALSE(bar.LoadToolBar(301));  // says six buttons, holds two

    CDockLayout layout(&frame);
    layout.EnableDocking(CBRS_ALIGN_ANY);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(layout.DockBar(&bar, kBarSideTop));
    const CSize horizontal = bar.CalcFixedLayout(TRUE);
    const CRect rest = layout.Layout(CRect(0, 0, 500, 300));
    EXPECT_EQ(rest, CRect(0, horizontal.cy, 500, 300));
    CRect placed;
    bar.GetWindowRect(&placed);
    frame.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(0, 0, 500, horizontal.cy));
    const CSize vertical = bar.CalcFixedLayout(FALSE);
    EXPECT_GT(vertical.cy, horizontal.cy);
    EXPECT_LT(vertical.cx, horizontal.cx);

    // A send that did not come through this process's register is not believed.
    SIZEPARENTPARAMS params = {{0, 0, 500, 300}};
    EXPECT_EQ(bar.SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&params)), 0);
    EXPECT_EQ(CRect(params.rect), CRect(0, 0, 500, 300));
    bar.DestroyWindow();
    frame.DestroyWindow();
}

}  // namespace
