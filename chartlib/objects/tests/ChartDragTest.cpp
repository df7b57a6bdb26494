// The drag loop of a chart object in a real window, driven by posted messages; the
// redraw requests of its rectangle changes.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/ZqView.h"
#include "ChartTestHost.h"
#include "platform/classlib/DC.h"

namespace {

// Runs real drags by queueing the input first and then calling OnLButtonDown, which pumps messages
// itself and returns only when the drag has ended. The fixture connects a MovedObject to a shared
// host window and to a RecordingPane as its owner. A drag that moves the object returns 1 and
// shows up in its bounds, in the pane's list and in the host's redraw requests; a cancelled or
// empty one returns 0. The ending message must therefore be in the queue, or be caused by a timer,
// before the call.
class RecordingPane : public CCutBase {
public:
    void OnChildMoved(CZqBase* child) override { moved.push_back(child); }
    std::vector<CZqBase*> moved;
};

class MovedObject : public CZqDrawObj {
public:
    explicit MovedObject(const RECT& rect) : CZqDrawObj(rect) {}
    void AfterMove() override { ++afterMoves; }
    int afterMoves = 0;
};

class ChartDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(host.window, nullptr);
        // The host is shared between tests, so redraw requests left by an earlier one would spoil
        // the counts.
        host.redraws.clear();
        object.SetHost(&host);
        object.SetOwner(&pane);
    }
    // Posted rather than sent, so that the message waits in the queue until the drag loop fetches
    // it.
    void Post(UINT message, WPARAM w, int x, int y) { ::PostMessageA(host.window, message, w, MAKELPARAM(x, y)); }

    TestHost& host = SharedHost();
    RecordingPane pane;
    MovedObject object{CRect(50, 50, 100, 100)};
};

}  // namespace

TEST_F(ChartDragTest, VerticalModeKeepsTheHorizontalPosition)
{
    object.SetDragMode(1);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 90, 75);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 80, 90);
    Post(WM_LBUTTONUP, 0, 80, 90);
    EXPECT_EQ(object.OnLButtonDown(MK_LBUTTON, 60, 60, 0), 1);
    // The press was at y 60 and the button came up at y 90, so top and bottom move by 30, from 50
    // and 100 to 80 and 130. The 20 pixels of horizontal movement are dropped.
    EXPECT_EQ(object.bounds, CRect(50, 80, 100, 130));
    // Two mouse moves give one AfterMove: the new place is taken over once, at the end of the
    // drag.
    EXPECT_EQ(object.afterMoves, 1);
    EXPECT_EQ(pane.moved, std::vector<CZqBase*>{&object});
    // The old place is repainted, then the new one.
    ASSERT_EQ(host.redraws.size(), 2u);
    EXPECT_EQ(host.redraws[0], CRect(50, 50, 100, 100));
    EXPECT_EQ(host.redraws[1], CRect(50, 80, 100, 130));
    EXPECT_NE(::GetCapture(), host.window);
}

TEST_F(ChartDragTest, BothDirectionsAndRightButtonEnds)
{
    Post(WM_MOUSEMOVE, MK_LBUTTON, 70, 65);
    Post(WM_RBUTTONDOWN, 0, 70, 65);
    EXPECT_EQ(object.OnLButtonDown(MK_LBUTTON, 60, 60, 0), 1);
    // From (60, 60) to (70, 65) is an offset of 10 and 5. A right button press ends the drag and
    // keeps the move, just as releasing the left button does.
    EXPECT_EQ(object.bounds, CRect(60, 55, 110, 105));
}

TEST_F(ChartDragTest, ADragBackToTheStartChangesNothing)
{
    Post(WM_MOUSEMOVE, MK_LBUTTON, 90, 90);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 60, 60);
    Post(WM_LBUTTONUP, 0, 60, 60);
    // Only the offset at the end counts, so passing through (90, 90) on the way leaves no trace.
    EXPECT_EQ(object.OnLButtonDown(MK_LBUTTON, 60, 60, 0), 0);
    EXPECT_EQ(object.bounds, CRect(50, 50, 100, 100));
    EXPECT_TRUE(pane.moved.empty());
    EXPECT_TRUE(host.redraws.empty());
}

TEST_F(ChartDragTest, EscapeEndsTheDragWhereItStarted)
{
    Post(WM_MOUSEMOVE, MK_LBUTTON, 90, 90);
    Post(WM_KEYDOWN, 'A', 0, 0);  // other keys are dropped
    Post(WM_KEYDOWN, VK_ESCAPE, 0, 0);
    EXPECT_EQ(object.OnLButtonDown(MK_LBUTTON, 60, 60, 0), 0);
    EXPECT_EQ(object.bounds, CRect(50, 50, 100, 100));
    MSG msg;
    // The loop has taken both key messages out of the queue; PM_NOREMOVE only looks.
    EXPECT_FALSE(::PeekMessageA(&msg, host.window, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_NE(::GetCapture(), host.window);
}

TEST_F(ChartDragTest, QuitDuringTheDragReachesTheOuterLoop)
{
    Post(WM_MOUSEMOVE, MK_LBUTTON, 90, 90);
    ::PostQuitMessage(7);
    EXPECT_EQ(object.OnLButtonDown(MK_LBUTTON, 60, 60, 0), 0);
    MSG msg;
    bool quit = false;
    // The loop has to put WM_QUIT back with its exit code. Removing it here also keeps it from
    // ending a later test's drag, and the limit of 1000 keeps the search finite.
    for (int i = 0; i < 1000 && !quit && ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(msg.wParam, 7u);
        }
        ::DispatchMessageA(&msg);
    }
    EXPECT_TRUE(quit);
    EXPECT_NE(::GetCapture(), host.window);
}

TEST_F(ChartDragTest, LosingTheCaptureEndsTheDragAndFreesTheCursor)
{
    Post(WM_MOUSEMOVE, MK_LBUTTON, 90, 90);
    // Another part of the program takes the mouse while the drag runs.
    const UINT_PTR timer = ::SetTimer(NULL, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ::ReleaseCapture(); });
    // No button message is queued, so only the timer's ReleaseCapture can end this drag. The
    // callback runs while the loop dispatches messages.
    EXPECT_EQ(object.OnLButtonDown(MK_LBUTTON, 60, 60, 0), 0);
    ::KillTimer(NULL, timer);
    EXPECT_EQ(object.bounds, CRect(50, 50, 100, 100));
    RECT clip{};
    ::GetClipCursor(&clip);
    const CRect limits(10, 15, 390, 385);
    EXPECT_NE(CRect(clip), limits) << "the cursor clip was freed";
}

TEST_F(ChartDragTest, HiddenObjectsAndHostlessObjectsDoNotDrag)
{
    object.SetVisible(false, nullptr);
    // Nothing is posted in this test, so the call has to return before it starts waiting for
    // input.
    EXPECT_EQ(object.OnLButtonDown(MK_LBUTTON, 60, 60, 0), 0);
    MovedObject alone(CRect(0, 0, 10, 10));
    EXPECT_EQ(alone.OnLButtonDown(MK_LBUTTON, 5, 5, 0), 0);
}

TEST_F(ChartDragTest, SetVisibleHidesChildrenLastToFirstAndRedraws)
{
    MovedObject first(CRect(0, 0, 5, 5));
    MovedObject second(CRect(5, 5, 9, 9));
    object.children.Add(&first);
    object.children.Add(&second);
    first.SetHost(&host);
    second.SetHost(&host);
    object.SetVisible(false, nullptr);
    EXPECT_EQ(first.visible, 0);
    EXPECT_EQ(second.visible, 0);
    ASSERT_EQ(host.redraws.size(), 3u);
    EXPECT_EQ(host.redraws[0], CRect(5, 5, 9, 9));
    EXPECT_EQ(host.redraws[1], CRect(0, 0, 5, 5));
    EXPECT_EQ(host.redraws[2], CRect(50, 50, 100, 100));
    object.SetVisible(false, nullptr);  // already hidden: nothing
    EXPECT_EQ(host.redraws.size(), 3u);
    // The object is still hidden here, yet an explicit rectangle is passed on to the host.
    object.RedrawRect(CRect(1, 2, 3, 4));
    EXPECT_EQ(host.redraws.back(), CRect(1, 2, 3, 4));
    EXPECT_EQ(object.repaintRect, CRect(50, 50, 100, 100));  // restored
    // The children are locals that are destroyed before the fixture's object, so their pointers
    // must leave its list first.
    object.children.RemoveAll();
}
