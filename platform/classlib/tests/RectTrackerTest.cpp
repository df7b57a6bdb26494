// The rectangle tracker: which handle a point is on, the cursor of each handle, and moving and
// resizing through the mouse messages of its tracking loop (Escape restoring the rectangle).
#include <gtest/gtest.h>
#include "platform/classlib/RectTracker.h"
#include "platform/classlib/Wnd.h"

namespace {

// Checks hit testing, cursors and dragging on a rectangle of 100 by 60 pixels. Tracking runs its
// own message loop, so the tests first queue mouse and key messages on a Surface window and then
// call Track, which reads them without a real mouse. CountingTracker fixes the starting rectangle
// and counts the change notifications.
class Surface : public CWnd {
public:
    Surface() { CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL); }
    ~Surface() override { DestroyWindow(); }
    // Posted rather than sent, so the message waits in the queue until the tracking loop takes it.
    void Post(UINT message, int x, int y) { ::PostMessageA(m_hWnd, message, MK_LBUTTON, MAKELPARAM(x, y)); }
};

struct CountingTracker : CRectTracker {
    int changes = 0;
    // With resizeInside the handles lie within the rectangle, which is why (101, 101) and (198,
    // 158) hit corners.
    CountingTracker() : CRectTracker(CRect(100, 100, 200, 160), resizeInside | solidLine) { m_nHandleSize = 9; }
    void OnChangedRect(const CRect&) override { ++changes; }
};

TEST(RectTracker, HandlesInsideTheRectangleAndTheirCursors)
{
    CountingTracker tracker;
    struct Case { CPoint point; int hit; LPCSTR cursor; };
    // The last case is the bottom-right coordinate itself: right and bottom are exclusive, so
    // (200, 160) hits nothing.
    const Case cases[] = {
        {{101, 101}, CRectTracker::hitTopLeft, IDC_SIZENWSE},   {{198, 101}, CRectTracker::hitTopRight, IDC_SIZENESW},
        {{198, 158}, CRectTracker::hitBottomRight, IDC_SIZENWSE}, {{101, 158}, CRectTracker::hitBottomLeft, IDC_SIZENESW},
        {{150, 101}, CRectTracker::hitTop, IDC_SIZENS},          {{198, 130}, CRectTracker::hitRight, IDC_SIZEWE},
        {{150, 158}, CRectTracker::hitBottom, IDC_SIZENS},       {{101, 130}, CRectTracker::hitLeft, IDC_SIZEWE},
        {{130, 120}, CRectTracker::hitMiddle, IDC_HAND},         {{50, 50}, CRectTracker::hitNothing, nullptr},
        {{200, 160}, CRectTracker::hitNothing, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tracker.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
        if (c.cursor != nullptr)
            EXPECT_EQ(CRectTracker::GetHandleCursor(c.hit), ::LoadCursorA(NULL, c.cursor)) << c.hit;
    }
    CRect outer;
    tracker.GetTrueRect(&outer);
    EXPECT_EQ(outer, CRect(99, 99, 201, 161)) << "the frame one pixel outside";
}

TEST(RectTracker, TrackMovesAndResizesUntilTheButtonGoesUp)
{
    Surface surface;
    struct Case { CPoint down, move; CRect expected; };
    // Each result is the start rectangle plus the mouse's travel. The corner drag goes 30 right
    // and 20 down, so 200 and 160 become 230 and 180; the left edge takes the 20 to the left and
    // ignores the 120 upwards.
    const Case cases[] = {
        {{130, 120}, {150, 130}, CRect(120, 110, 220, 170)},  // inside: moved
        {{198, 158}, {228, 178}, CRect(100, 100, 230, 180)},  // bottom-right corner
        {{101, 130}, {81, 10}, CRect(80, 100, 200, 160)},     // left edge: only the left moves
        {{150, 101}, {150, 41}, CRect(100, 40, 200, 160)},    // top edge
    };
    for (const Case& c : cases) {
        // A new tracker for each case, so that every drag starts from the same rectangle.
        CountingTracker tracker;
        // The move and the button release must be queued before Track, which does not return until
        // its loop sees an end.
        surface.Post(WM_MOUSEMOVE, c.move.x, c.move.y);
        surface.Post(WM_LBUTTONUP, c.move.x, c.move.y);
        EXPECT_TRUE(tracker.Track(&surface, c.down));
        EXPECT_EQ(tracker.m_rect, c.expected) << c.down.x << "," << c.down.y;
        EXPECT_GT(tracker.changes, 0);
        EXPECT_EQ(::GetCapture(), (HWND)NULL) << "the capture is released";
    }
    CountingTracker tracker;
    // This move would shift the rectangle by (30, 30), so finding the old one afterwards shows
    // that it was restored. No button release is queued; Escape ends the loop.
    surface.Post(WM_MOUSEMOVE, 160, 150);
    ::PostMessageA(surface.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(tracker.Track(&surface, CPoint(130, 120)));
    EXPECT_EQ(tracker.m_rect, CRect(100, 100, 200, 160)) << "Escape puts it back";
    EXPECT_FALSE(tracker.Track(&surface, CPoint(10, 10))) << "no handle, no tracking";

    // A rubber band from a point.
    CRectTracker band;
    // The band runs from the start point to the last mouse position, (20, 30) to (90, 70).
    surface.Post(WM_MOUSEMOVE, 90, 70);
    surface.Post(WM_LBUTTONUP, 90, 70);
    EXPECT_TRUE(band.TrackRubberBand(&surface, CPoint(20, 30)));
    EXPECT_EQ(band.m_rect, CRect(20, 30, 90, 70));
}

}  // namespace
