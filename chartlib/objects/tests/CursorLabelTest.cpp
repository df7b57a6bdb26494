// Cursor labels: their boxes, the mirroring at the edges and the delayed hover tip under the
// virtual display.
#include <gtest/gtest.h>
#include "MinuteTestKit.h"
#include "chartlib/objects/CursorLabel.h"

namespace {

// Drives cursor labels in two ways. The drawing tests call Place and then Draw on a memory canvas,
// and compare the label's box and the number of pixels in each colour. The tip tests place a label
// on the shared real window and let its timers run through Pump, with the mouse position supplied
// by the test. Place has to come first each time, since it sets the box that Draw then fits to the
// text.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Timers arrive as messages, so a plain Sleep would never let a tip show or hide; the queue has to
// be dispatched while waiting.
void Pump(DWORD ms)
{
    const DWORD end = ::GetTickCount() + ms;
    MSG msg;
    // The signed difference stays right when the tick counter wraps past zero.
    while (static_cast<LONG>(end - ::GetTickCount()) > 0) {
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::Sleep(10);
    }
}

TEST(CursorLabel, TimeLabelFlipsLeftWhenTooWideForItsAnchor)
{
    Canvas canvas(400, 60);
    CCursorLabel label{CRect()};
    label.AddStyle(kLabelTime);
    label.SetText("12-19 14:30");
    PlainHost host;
    const CRect roomy(100, 10, 300, 30);
    ASSERT_EQ(label.Place(&roomy, &host), 1);
    EXPECT_EQ(label.bounds, roomy);
    label.Draw(&canvas.cdc, CRect());
    EXPECT_EQ(label.bounds.left, 99) << "a pixel wider for the next erase";
    EXPECT_GT(label.bounds.right, 110);
    EXPECT_GT(canvas.Count(kBlue), 0);
    EXPECT_GT(canvas.Count(kWhite), 0) << "white text";

    canvas.Clear();
    // The anchor is only 10 pixels wide, less than the text needs, so the box turns to the left of
    // x = 300.
    const CRect narrow(300, 10, 310, 30);
    label.Place(&narrow, &host);
    label.Draw(&canvas.cdc, CRect());
    EXPECT_EQ(label.bounds.right, 302) << "mirrored about the anchor's left";
    EXPECT_LT(label.bounds.left, 290);
    // The box reaches to 302, yet column 301 must already be free of blue: the box is a little
    // larger than what is painted.
    EXPECT_EQ(canvas.Count(kBlue, RECT{301, 0, 400, 60}), 0);

    canvas.Clear();
    // Styles add up, so this is still a time label. The text would fit from the left here; the new
    // style alone moves it to the right edge.
    label.AddStyle(kLabelRightAligned);
    label.Place(&roomy, &host);
    label.Draw(&canvas.cdc, CRect());
    EXPECT_EQ(label.bounds.right, 302) << "right edge on the rectangle's right";
    EXPECT_GT(label.bounds.left, 200);
}

TEST(CursorLabel, ValueLabelMirrorsUpwardsAndTipsUseTheLightBlue)
{
    Canvas canvas(400, 80);
    PlainHost host;
    CCursorLabel value{CRect()};
    value.AddStyle(kLabelValue);
    value.SetText("12.34");
    // Ten pixels above the bottom of an 80-pixel canvas, the text has no room below its anchor.
    const CRect low(10, 70, 60, 72);
    value.Place(&low, &host);
    value.Draw(&canvas.cdc, CRect());
    EXPECT_LT(value.bounds.bottom, 74) << "drawn above the anchor";
    EXPECT_EQ(value.bounds.left, 10);
    EXPECT_EQ(value.bounds.right, 60);

    CCursorLabel tip{CRect()};
    tip.SetText("提示");
    const CRect place(100, 10, 200, 40);
    tip.Place(&place, &host);
    canvas.Clear();
    tip.Draw(&canvas.cdc, CRect());
    EXPECT_GT(canvas.Count(RGB(80, 168, 255)), 0);
    tip.SetText("");
    canvas.Clear();
    tip.Draw(&canvas.cdc, CRect());
    EXPECT_EQ(canvas.NonBlack(), 0) << "an empty text draws nothing";
    EXPECT_EQ(tip.Place(nullptr, nullptr), 0);
}

TEST(CursorLabel, TipShowsAfterTheDelayOnlyWhenTheMouseStaysAndHidesLater)
{
    TestHost& host = SharedHost();
    CCursorLabel tip{CRect()};
    tip.AddStyle(kLabelTipMode);
    tip.SetText("tip");
    // The test's own mouse: other test programs move the desktop's cursor meanwhile.
    static POINT mouse;
    mouse = {150, 150};
    // The lambda captures nothing and reaches the variable only because it is static; later
    // changes to it are seen by the label.
    SetCursorPositionReader([](POINT* point) -> BOOL {
        *point = mouse;
        return TRUE;
    });
    const CRect place(20, 20, 80, 40);
    ASSERT_EQ(tip.Place(&place, &host), 1);
    // The box keeps the 60 by 20 size of the given place and is shifted by 10 both ways.
    EXPECT_EQ(tip.bounds, CRect(30, 30, 90, 50)) << "10 pixels right and down of the cursor";
    EXPECT_EQ(tip.IsVisible(), 0);
    Pump(200);
    EXPECT_EQ(tip.IsVisible(), 0) << "not before 400 ms";
    // 700 ms have now passed since Place, well over the 400 ms delay. Hiding is due at about 3,400
    // ms, and the next wait ends near 4,000.
    Pump(500);
    EXPECT_EQ(tip.IsVisible(), 1);
    Pump(3300);
    EXPECT_EQ(tip.IsVisible(), 0) << "hidden 3 s later";

    tip.Place(&place, &host);
    // Changed after Place but before the delay is over, so the position found when the timer fires
    // differs from the earlier one.
    mouse = {170, 190};
    Pump(700);
    EXPECT_EQ(tip.IsVisible(), 0) << "the mouse moved";
    // The reader is not tied to this label and would otherwise stay set for the tests that follow.
    SetCursorPositionReader(nullptr);
}

TEST(CursorLabel, DestroyedTipLeavesNoTimerBehind)
{
    TestHost& host = SharedHost();
    UINT_PTR showId = 0, hideId = 0;
    {
        CCursorLabel tip{CRect()};
        tip.AddStyle(kLabelTipMode);
        const CRect place(20, 20, 80, 40);
        tip.Place(&place, &host);
        showId = tip.ShowTimerId();
        hideId = tip.HideTimerId();
        // The show timer fires (hide timer now pending too).
        CCursorLabel::OnTipTimer(host.window, WM_TIMER, showId, 0);
        // Placing again with the hide timer pending leaves the destructor both timers to deal
        // with.
        tip.Place(&place, &host);
    }
    // KillTimer fails when no such timer exists, so a false answer shows that the destructor had
    // already removed it.
    EXPECT_FALSE(::KillTimer(host.window, showId)) << "killed with the label";
    EXPECT_FALSE(::KillTimer(host.window, hideId));
    // A timer message with the old ids reaches nothing.
    CCursorLabel::OnTipTimer(host.window, WM_TIMER, showId, 0);
    CCursorLabel::OnTipTimer(host.window, WM_TIMER, hideId, 0);
    ::PostMessageA(host.window, WM_TIMER, showId, reinterpret_cast<LPARAM>(&CCursorLabel::OnTipTimer));
    // Dispatching a timer message calls the function in its LPARAM, so the posted message really
    // enters OnTipTimer with an id whose label is gone.
    Pump(50);

    CCursorLabel a{CRect()}, b{CRect()};
    // Setting a timer with an id already in use on a window replaces the old one, so labels
    // sharing a window need different ids.
    EXPECT_NE(a.ShowTimerId(), b.ShowTimerId());
    EXPECT_NE(a.HideTimerId(), b.ShowTimerId());
}

}  // namespace
