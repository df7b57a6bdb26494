// The flat tool bar's drawn buttons (memory-DC pixels), its layout-mode answer for control
// place holders, and the flat owner-drawn button's faces.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include "MemorySurface.h"
#include "platform/bars/DockLayout.h"
#include "tickdesk/shell/ColorHLS.h"
#include "tickdesk/shell/XPStyleButton.h"
#include "tickdesk/shell/XPStyleToolBar.h"

namespace {

using Surface = MemorySurface;

class XPStyleToolBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "xp", WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, NULL, NULL));
        ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 59600));
        ASSERT_TRUE(bar.LoadToolBar(kInfoBrowserToolBarResource));
        layout.SetFrame(&frame);
        layout.EnableDocking(CBRS_ALIGN_ANY);
        bar.EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(layout.DockBar(&bar, kBarSideTop));
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        frame.DestroyWindow();
    }
    CWnd frame;
    CDockLayout layout;
    CXPStyleToolBar bar;
};

TEST_F(XPStyleToolBarTest, DropDownArrowPressedDrawsHotWithTheDividingLine)
{
    bar.SetButtonStyle(2, BTNS_DROPDOWN | (TBSTATE_ENABLED << 16));
    layout.Layout(CRect(0, 0, 600, 300));
    RECT rc;
    bar.GetItemRect(2, &rc);
    ASSERT_GT(rc.right - rc.left, 30);  // the arrow part makes it wider
    ::SendMessageA(bar.m_hWnd, TB_SETHOTITEM, 2, 0);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const RECT all = {0, 0, 300, 40};

    Surface onArrow(300, 40);
    bar.PaintButtons(onArrow.dc, all, POINT{rc.right - 5, rc.top + 5}, TRUE);
    EXPECT_EQ(onArrow.At(rc.left + 1, rc.top + 1), AdjustColorHLS(highlight, 70, -57));  // hot, not pressed
    EXPECT_EQ(onArrow.At(rc.right - 14, rc.top + 3), highlight);                          // the dividing line
    EXPECT_EQ(onArrow.At(rc.right - 2, rc.top + 2), AdjustColorHLS(highlight, 70, -57));
    EXPECT_EQ(onArrow.At(rc.left + 1, rc.top), highlight);                                // the frame

    Surface onMain(300, 40);
    bar.PaintButtons(onMain.dc, all, POINT{rc.left + 3, rc.top + 5}, TRUE);
    EXPECT_EQ(onMain.At(rc.left + 1, rc.top + 1), AdjustColorHLS(highlight, 50, -50));    // pressed
    EXPECT_EQ(onMain.At(rc.right - 2, rc.top + 2), AdjustColorHLS(highlight, 70, -66));   // its arrow part

    // A cold button shows the light face; the separator a line through its middle.
    RECT first, sep;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(1, &sep);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(onMain.At(first.left + 1, first.top + 1), AdjustColorHLS(face, 20, 0));
    EXPECT_EQ(onMain.At((sep.left + sep.right) / 2, (sep.top + sep.bottom) / 2), AdjustColorHLS(face, -15, 0));
}

TEST_F(XPStyleToolBarTest, PlaceHoldersTakeNoRoomDockedVertically)
{
    const CSize without = bar.CalcDynamicLayout(-1, LM_VERTDOCK);
    TBBUTTON holder = {};
    holder.idCommand = 9330;
    holder.fsStyle = BTNS_SEP;
    holder.iBitmap = 6;
    ::SendMessageA(bar.m_hWnd, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&holder));
    EXPECT_EQ(bar.CalcDynamicLayout(-1, LM_VERTDOCK), without);
    EXPECT_EQ(bar.GetLayoutMode(), 0);
    EXPECT_GT(bar.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK).cx, bar.CalcDynamicLayout(-1, LM_VERTDOCK).cx);
    TBBUTTON b;
    bar.GetButton(bar.GetCount() - 1, &b);  // outside a layout the answer is the control's own
    EXPECT_FALSE(b.fsState & TBSTATE_HIDDEN);
}

TEST(XPStyleButton, FacesByState)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "button", WS_POPUP, 0, 0, 100, 40, NULL, NULL));
    CXPStyleButton button;
    ASSERT_TRUE(button.Create("Close", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &parent, 100));
    EXPECT_EQ(button.GetButtonStyle() & 0xF, static_cast<UINT>(BS_OWNERDRAW));
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    struct Case {
        UINT state;
        COLORREF border, inside;
    } cases[] = {
        {0, AdjustColorHLS(face, 20, 0), AdjustColorHLS(face, 20, 0)},
        {ODS_SELECTED, highlight, AdjustColorHLS(highlight, 50, -50)},
        {ODS_DISABLED, AdjustColorHLS(face, 20, 0), AdjustColorHLS(face, 20, 0)},
    };
    for (const Case& c : cases) {
        Surface s(60, 20);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.itemState = c.state;
        dis.hwndItem = button.m_hWnd;
        dis.hDC = s.dc;
        dis.rcItem = {0, 0, 60, 20};
        button.DrawItem(&dis);
        EXPECT_EQ(s.At(0, 0), c.border) << c.state;
        EXPECT_EQ(s.At(2, 2), c.inside) << c.state;
    }
    button.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
