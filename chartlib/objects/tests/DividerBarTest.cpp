// Divider bars in a shown window, dragged by posted mouse messages.
#include <gtest/gtest.h>
#include <windows.h>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DrawHDivider.h"
#include "chartlib/objects/DrawVDivider.h"
#include "ChartTestHost.h"

namespace {

// Stacks two objects in a 400 by 300 pane with a bar between them, one pixel clear of each: the
// upper ends at 100, the bar spans 101 to 105 and the lower starts at 106. A test queues the mouse
// messages first and then calls OnLButtonDown, which takes them itself, so a complete drag runs
// inside that one call.
class DividerBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(host.window, nullptr);
        upper = new CZqDrawObj(CRect(0, 0, 400, 100));
        lower = new CZqDrawObj(CRect(0, 106, 400, 300));
        bar = new CDrawHDivider(CRect(0, 101, 400, 105), &pane, &host);
        pane.AddFigure(upper);
        pane.AddFigure(lower);
        pane.AddDivider(bar);
        pane.AttachHost(&host, 1);
    }
    void TearDown() override
    {
        pane.ReleaseData();
        host.UnregisterAll();
        // Drop what a test left queued (not paint messages, which stay until painted).
        MSG msg;
        // The window is shared between tests, so a move or button-up left here would be taken by
        // the next test's drag.
        while (::PeekMessageA(&msg, NULL, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
        while (::PeekMessageA(&msg, NULL, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
    }
    // Posting only queues the message and returns. Every drag script must therefore be queued
    // before the button-down call and end with a button-up or Escape.
    void Post(UINT message, WPARAM w, int x, int y) { ::PostMessageA(host.window, message, w, MAKELPARAM(x, y)); }
    void Link()
    {
        bar->AddLinkedA(upper);
        bar->AddLinkedB(lower);
    }

    TestHost& host = SharedHost();
    CCutBase pane{CRect(0, 0, 400, 300), nullptr, &host, 0};
    CZqDrawObj* upper = nullptr;
    CZqDrawObj* lower = nullptr;
    CDrawHDivider* bar = nullptr;
};

}  // namespace

TEST_F(DividerBarTest, ADragResizesTheObjectsOnBothSides)
{
    Link();
    Post(WM_MOUSEMOVE, MK_LBUTTON, 200, 120);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 200, 133);
    Post(WM_LBUTTONUP, 0, 200, 133);
    // The pane hands the click to the linked bar.
    EXPECT_EQ(pane.OnLButtonDown(MK_LBUTTON, 200, 103, 0), 1);
    // Grabbed at y 103 and released at 133, the bar shifts by 30. The one-pixel gaps stay (130 to
    // 131, 135 to 136), and so do the objects' far edges at 0 and 300.
    EXPECT_EQ(bar->bounds, CRect(0, 131, 400, 135));
    EXPECT_EQ(upper->bounds, CRect(0, 0, 400, 130));
    EXPECT_EQ(lower->bounds, CRect(0, 136, 400, 300));
    EXPECT_NE(::GetCapture(), host.window);
}

TEST_F(DividerBarTest, TheBarStopsTenPixelsFromEitherFarEdge)
{
    Link();
    Post(WM_MOUSEMOVE, MK_LBUTTON, 200, -40);
    Post(WM_LBUTTONUP, 0, 200, -40);
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, 200, 103, 0), 1);
    // The pointer asks for a shift of -143, but the top stops at 0 + 10.
    EXPECT_EQ(bar->bounds.top, 10);
    EXPECT_EQ(upper->bounds, CRect(0, 0, 400, 9));
    Post(WM_MOUSEMOVE, MK_LBUTTON, 200, 900);
    Post(WM_LBUTTONUP, 0, 200, 900);
    // The bar now spans 10 to 14, so the second grab has to be at 12. Its bottom then stops at 300
    // - 10 = 290.
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, 200, 12, 0), 1);
    EXPECT_EQ(bar->bounds.bottom, 290);
    EXPECT_EQ(lower->bounds, CRect(0, 291, 400, 300));
    RECT limits;
    EXPECT_EQ(bar->GetDragLimits(&limits, 0, 0), 1);
}

TEST_F(DividerBarTest, EscapeAfterAMoveKeepsTheNewPlace)
{
    Link();
    Post(WM_MOUSEMOVE, MK_LBUTTON, 200, 93);
    Post(WM_KEYDOWN, VK_ESCAPE, 0, 0);
    // Escape ends the drag without rolling it back: the move from 103 to 93 keeps its shift of
    // -10.
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, 200, 103, 0), 1);
    EXPECT_EQ(bar->bounds, CRect(0, 91, 400, 95));
    EXPECT_EQ(upper->bounds.bottom, 90);
    EXPECT_EQ(lower->bounds.top, 96);
}

TEST_F(DividerBarTest, ADragEndingWhereItStartedChangesNothing)
{
    Link();
    Post(WM_MOUSEMOVE, MK_LBUTTON, 200, 140);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 200, 103);
    Post(WM_LBUTTONUP, 0, 200, 103);
    // The return value reports the net shift, so moving away and back gives 0.
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, 200, 103, 0), 0);
    EXPECT_EQ(bar->bounds, CRect(0, 101, 400, 105));
    EXPECT_EQ(upper->bounds, CRect(0, 0, 400, 100));
}

TEST_F(DividerBarTest, ABarWithoutLinksStartsNoDrag)
{
    EXPECT_FALSE(bar->HasLinks());
    EXPECT_EQ(bar->TestState(0x7F), 0);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 200, 140);
    Post(WM_LBUTTONUP, 0, 200, 140);
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, 200, 103, 0), 0);
    // The messages are still queued: no loop took them.
    MSG msg;
    EXPECT_TRUE(::PeekMessageA(&msg, host.window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE));
    EXPECT_EQ(bar->bounds, CRect(0, 101, 400, 105));
}

TEST_F(DividerBarTest, LinksAndIds)
{
    Link();
    EXPECT_TRUE(bar->HasLinks());
    EXPECT_EQ(bar->TestState(0), 1);
    // The second argument picks the side: 1 for objects added with AddLinkedA, 0 for those added
    // with AddLinkedB.
    EXPECT_TRUE(bar->HasLinkedId(upper->id, 1));
    EXPECT_FALSE(bar->HasLinkedId(upper->id, 0));
    EXPECT_EQ(bar->GetFirstLinkedId(0), lower->id);
    EXPECT_EQ(bar->GetFirstLinkedId(1), upper->id);
    bar->ResetLinks();
    EXPECT_EQ(bar->GetFirstLinkedId(0), -1);
    EXPECT_TRUE(bar->bounds.IsRectEmpty());
}

TEST_F(DividerBarTest, HoverSetsTheResourceCursor)
{
    HCURSOR resource = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kHDividerCursorId));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(bar->HoverTest(MK_LBUTTON, 200, 103), 0);
    ::SetCursor(::LoadCursorA(NULL, IDC_ARROW));
    // The arrow was set just before, so the cursor check cannot pass on a leftover. Loading the
    // same cursor resource again yields the same handle, which makes the comparison valid.
    EXPECT_EQ(bar->HoverTest(0, 200, 103), 1);
    EXPECT_EQ(::GetCursor(), resource);
    CDrawVDivider side(CRect(100, 0, 104, 300), &pane, &host);
    HCURSOR sideCursor = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kVDividerCursorId));
    ASSERT_NE(sideCursor, nullptr);
    EXPECT_EQ(side.HoverTest(0, 102, 10), 1);
    EXPECT_EQ(::GetCursor(), sideCursor);
}

TEST_F(DividerBarTest, AVerticalBarMovesSideways)
{
    auto* left = new CZqDrawObj(CRect(0, 0, 100, 300));
    auto* right = new CZqDrawObj(CRect(106, 0, 400, 300));
    auto* side = new CDrawVDivider(CRect(101, 0, 105, 300), &pane, &host);
    pane.AddFigure(left);
    pane.AddFigure(right);
    pane.AddDivider(side);
    pane.AttachHost(&host, 1);
    side->AddLinkedA(left);
    side->AddLinkedB(right);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 123, 40);
    Post(WM_LBUTTONUP, 0, 123, 40);
    // Only x counts here: 123 - 103 moves the bar by 20, and the change in y from 20 to 40 has no
    // effect.
    EXPECT_EQ(side->OnLButtonDown(MK_LBUTTON, 103, 20, 0), 1);
    EXPECT_EQ(side->bounds, CRect(121, 0, 125, 300));
    EXPECT_EQ(left->bounds.right, 120);
    EXPECT_EQ(right->bounds.left, 126);
}
