// The dialog splitter over two real controls under the virtual display: the bar between
// them, drags and their message, the clamp at the edges, and moving a control's edges.
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/classlib/Static.h"
#include "tickdesk/pages/DialogSplitter.h"
#include "SettingsTestSupport.h"

namespace {

// Drives a DialogSplitter by calling its mouse handlers directly, with two static controls in a
// 400 x 300 popup that records the splitter's message. The fixture stacks the controls with a gap
// between them, and Drag runs a press, a move and a release at points in the dialog's client
// coordinates. The tests then read the bar, the tracker rectangle, the capture and the recorded
// messages, whose wParam tells the layout and whose lParam is the signed distance dragged.
class DialogSplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.watched = {kSplitterMovedMessage};
        // A client area of 400 x 300.
        ASSERT_TRUE(dialog.CreateEx(0, nullptr, "dialog", WS_POPUP, 0, 0, 400, 300, NULL, NULL));
        // The first control ends at y = 100 and the second starts at y = 110, so the bar is the 10
        // pixels between them, from x = 10 to 390. The expected rectangles below rest on these
        // numbers.
        ASSERT_TRUE(first.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 100), &dialog, 101));
        ASSERT_TRUE(second.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 110, 390, 290), &dialog, 102));
        splitter.SetFirstControl(&first);
        splitter.SetSecondControl(&second);
        splitter.SetParent(&dialog);
    }
    void TearDown() override { dialog.DestroyWindow(); }
    void Drag(CPoint from, CPoint to)
    {
        splitter.OnLButtonDown(MK_LBUTTON, from, nullptr);
        splitter.OnMouseMove(MK_LBUTTON, to, nullptr);
        splitter.OnLButtonUp(0, to, nullptr);
    }
    // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points turns both
    // corners into the parent's client coordinates, the ones MoveWindow uses for a child.
    static CRect RectIn(CWnd& control, CWnd& parent)
    {
        CRect rect;
        ::GetWindowRect(control.m_hWnd, &rect);
        ::MapWindowPoints(HWND_DESKTOP, parent.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    RecordingWnd dialog;
    CStatic first, second;
    // Declared last, so it is destroyed before the controls and the dialog whose addresses it was
    // given.
    DialogSplitter splitter;
};

TEST_F(DialogSplitterTest, StackedBarLiesInTheGapAndStartsStacked)
{
    // SetOrientation has not been called, so 2 is the starting value. The message numbers the
    // layouts differently: stacked is wParam 0 there.
    EXPECT_EQ(splitter.GetOrientation(), 2);
    CRect bar;
    ASSERT_TRUE(splitter.GetSplitterRect(bar));
    EXPECT_EQ(bar, CRect(10, 100, 390, 110));
    splitter.OnLButtonDown(MK_LBUTTON, CPoint(50, 105), nullptr);
    EXPECT_TRUE(splitter.IsDragging());
    // The capture goes to the parent window, so the dialog gets the mouse messages even when the
    // pointer leaves the bar.
    EXPECT_EQ(::GetCapture(), dialog.m_hWnd);
    EXPECT_EQ(splitter.GetTrackerRect(), bar);
    splitter.OnLButtonUp(0, CPoint(50, 105), nullptr);
    EXPECT_FALSE(splitter.IsDragging());
    EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
}

TEST_F(DialogSplitterTest, DragSendsItsDeltaOnlyWhenTheBarMoved)
{
    Drag(CPoint(50, 105), CPoint(80, 105));  // along the bar: no vertical move
    EXPECT_EQ(dialog.Count(kSplitterMovedMessage), 0);

    // The lParam is the end minus the start across the bar: 145 - 105 = 40.
    Drag(CPoint(50, 105), CPoint(50, 145));
    ASSERT_EQ(dialog.seen.size(), 1u);
    EXPECT_EQ(dialog.seen[0].wParam, 0u);  // stacked
    EXPECT_EQ(dialog.seen[0].lParam, 40);
}

TEST_F(DialogSplitterTest, DragFarPastTheEdgesStopsAtTwiceTheThickness)
{
    splitter.OnLButtonDown(MK_LBUTTON, CPoint(50, 105), nullptr);
    splitter.OnMouseMove(MK_LBUTTON, CPoint(50, 5000), nullptr);
    // The clamp holds the middle of the bar: 300 - 2 x 10 = 280, and half the thickness on either
    // side gives 275 to 285.
    EXPECT_EQ(splitter.GetTrackerRect(), CRect(10, 275, 390, 285));  // clamped at 300 - 2 x 10
    splitter.OnLButtonUp(0, CPoint(50, 5000), nullptr);
    // The second drag can start at y = 105 again because the recording dialog moves no control
    // when it gets the message. The upper limit is 2 x 10 = 20, so the deltas are 175 and -85.
    Drag(CPoint(50, 105), CPoint(50, -5000));
    ASSERT_EQ(dialog.seen.size(), 2u);
    EXPECT_EQ(dialog.seen[0].lParam, 280 - 105);
    EXPECT_EQ(dialog.seen[1].lParam, 20 - 105);
}

TEST_F(DialogSplitterTest, OverlappingStackedControlsHaveNoBar)
{
    // MoveWindow takes a width and a height, so the second control now covers y = 90 to 290 and
    // overlaps the first by 10 pixels.
    second.MoveWindow(10, 90, 380, 200);
    CRect bar;
    EXPECT_FALSE(splitter.GetSplitterRect(bar));
    // The press lies inside the overlap. As it starts no drag, the release that follows must send
    // nothing either.
    splitter.OnLButtonDown(MK_LBUTTON, CPoint(50, 95), nullptr);
    EXPECT_FALSE(splitter.IsDragging());
    splitter.OnLButtonUp(0, CPoint(50, 200), nullptr);
    EXPECT_EQ(dialog.Count(kSplitterMovedMessage), 0);

    DialogSplitter alone;  // no controls, no parent
    EXPECT_FALSE(alone.GetSplitterRect(bar));
}

TEST_F(DialogSplitterTest, SideBySideDragIsHorizontal)
{
    // The first control now ends at x = 190 and the second starts at x = 200, which leaves a
    // standing bar 10 pixels wide.
    first.MoveWindow(10, 10, 180, 280);
    second.MoveWindow(200, 10, 190, 280);
    splitter.SetOrientation(DialogSplitter::kSideBySide);
    CRect bar;
    ASSERT_TRUE(splitter.GetSplitterRect(bar));
    EXPECT_EQ(bar, CRect(190, 10, 200, 290));
    // Only the horizontal part counts: 250 - 195 = 55, while the 30 pixels downwards are ignored.
    Drag(CPoint(195, 50), CPoint(250, 80));
    ASSERT_EQ(dialog.seen.size(), 1u);
    EXPECT_EQ(dialog.seen[0].wParam, 1u);
    EXPECT_EQ(dialog.seen[0].lParam, 55);
}

TEST_F(DialogSplitterTest, MoveControlEdgeByEdge)
{
    // Edge 0 is the left or top one, 1 the right or bottom one, and 2 moves both, which shifts the
    // control without resizing it. An unknown edge such as 7 changes nothing. With a delta of 15,
    // left 10 becomes 25, right 390 becomes 405 and bottom 100 becomes 115.
    struct Case {
        int edge;
        BOOL horizontal;
        CRect expected;
    } cases[] = {
        {0, TRUE, CRect(25, 10, 390, 100)},  {1, TRUE, CRect(10, 10, 405, 100)},
        {2, TRUE, CRect(25, 10, 405, 100)},  {0, FALSE, CRect(10, 25, 390, 100)},
        {1, FALSE, CRect(10, 10, 390, 115)}, {2, FALSE, CRect(10, 25, 390, 115)},
        {7, FALSE, CRect(10, 10, 390, 100)},
    };
    for (const Case& c : cases) {
        // Each case starts from the same rectangle again, otherwise the moves would add up.
        first.MoveWindow(10, 10, 380, 90);
        DialogSplitter::MoveControlEdge(&first, 15, c.edge, c.horizontal);
        EXPECT_EQ(RectIn(first, dialog), c.expected) << "edge " << c.edge << " horizontal " << c.horizontal;
    }
}

TEST_F(DialogSplitterTest, TrackerInvertsAndRestoresTheBar)
{
    // The popup was created hidden, and pixels of a hidden window can't be read back, so it is
    // shown and painted before the first reading.
    dialog.ShowWindow(SW_SHOWNA);
    ::UpdateWindow(dialog.m_hWnd);
    HDC hdc = ::GetDC(dialog.m_hWnd);
    const COLORREF before = ::GetPixel(hdc, 50, 105);
    splitter.OnLButtonDown(MK_LBUTTON, CPoint(50, 105), nullptr);
    const COLORREF during = ::GetPixel(hdc, 50, 105);
    splitter.OnMouseMove(MK_LBUTTON, CPoint(50, 150), nullptr);
    // The bar has moved to y = 145 to 155, so the pixel at y = 105 is outside it and must have its
    // old colour back.
    const COLORREF left = ::GetPixel(hdc, 50, 105);
    ::ReleaseDC(dialog.m_hWnd, hdc);
    splitter.OnLButtonUp(0, CPoint(50, 150), nullptr);
    EXPECT_NE(during, before);
    EXPECT_EQ(left, before);
}

}  // namespace
