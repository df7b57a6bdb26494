// The ticker's strip: layout and painting in a memory DC, scrolling, hit testing, the click
// and drag tracking driven by posted messages, and the floating window's sizing.
#include <gtest/gtest.h>
#include "DynNewsFixture.h"

namespace {

constexpr COLORREF kBack = RGB(1, 2, 3);
constexpr COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 200);

class DynNewsStripTest : public DynNewsFixture {
protected:
    void SetUp() override
    {
        DynNewsFixture::SetUp();
        GetDynNewsShared().settings.scrollBack = kBack;
    }
    // A ticker without a window, laid out over the items in the drawing area.
    CDynNewsWnd& Offscreen(const RECT& area, std::initializer_list<std::pair<int, int>> sizes)
    {
        windows.push_back(std::make_unique<CDynNewsWnd>());
        CDynNewsWnd& wnd = *windows.back();
        const COLORREF colours[] = {kRed, kGreen, kBlue};
        int i = 0;
        for (auto size : sizes)
            wnd.AddItem(std::make_unique<FixedItem>(size.first, size.second, colours[i++ % 3]));
        wnd.SetDrawingArea(area);
        wnd.Relayout(nullptr);
        return wnd;
    }
    // The colours of the given points after painting into a memory DC.
    std::vector<COLORREF> Paint(CDynNewsWnd& wnd, int width, int height, std::initializer_list<POINT> points)
    {
        HDC screen = ::GetDC(NULL);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        RECT all = {0, 0, width, height};
        ::SetBkColor(dc, RGB(9, 9, 9));
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
        wnd.PaintTo(dc);
        std::vector<COLORREF> colours;
        for (POINT p : points)
            colours.push_back(::GetPixel(dc, p.x, p.y));
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::ReleaseDC(NULL, screen);
        return colours;
    }
};

TEST_F(DynNewsStripTest, SingleLineLayoutAndTheWrappedCopy)
{
    CDynNewsWnd& wnd = Offscreen({0, 0, 200, 20}, {{30, 20}, {50, 20}, {40, 20}});
    // Widths with the gaps after each, and 20 after the last.
    EXPECT_EQ(wnd.GetTotal(), 35 + 55 + 45 + 20);
    EXPECT_EQ(wnd.GetItem(1)->rect.left, 35);
    EXPECT_EQ(wnd.GetItem(2)->rect.left, 90);
    EXPECT_EQ(wnd.GetPosition(), 0);
    // Shorter than the area: the strip again from column total - position.
    EXPECT_EQ(Paint(wnd, 200, 20, {{10, 10}, {40, 10}, {100, 10}, {140, 10}, {160, 10}, {195, 10}}),
              (std::vector<COLORREF>{kRed, kGreen, kBlue, kBack, kRed, kGreen}));
    wnd.SetPosition(10);
    EXPECT_EQ(Paint(wnd, 200, 20, {{5, 10}, {140, 10}, {150, 10}}), (std::vector<COLORREF>{kRed, kBack, kRed}));
    // Keeping the second item puts the position at its end, gap included.
    wnd.Relayout(wnd.GetItem(1));
    EXPECT_EQ(wnd.GetPosition(), 35 + 55);
}

TEST_F(DynNewsStripTest, VerticalOffsetCentresTheLine)
{
    CDynNewsWnd& wnd = Offscreen({0, 0, 200, 20}, {{30, 10}, {20, 10}});
    EXPECT_EQ(wnd.GetVerticalOffset(), 5);
    EXPECT_EQ(Paint(wnd, 200, 20, {{10, 2}, {10, 7}, {10, 14}, {10, 17}}),
              (std::vector<COLORREF>{kBack, kRed, kRed, kBack}));
}

TEST_F(DynNewsStripTest, MultiLineLayoutOneAboveTheOther)
{
    GetDynNewsShared().settings.flags = kDynNewsMultiLine | kDynNewsNewsSource;
    CDynNewsWnd& wnd = Offscreen({0, 0, 100, 60}, {{100, 10}, {100, 12}});
    EXPECT_EQ(wnd.GetTotal(), 15 + 17 + 20);
    EXPECT_EQ(wnd.GetItem(1)->rect.top, 15);
    EXPECT_EQ(Paint(wnd, 100, 60, {{50, 5}, {50, 20}, {50, 40}, {50, 55}}),
              (std::vector<COLORREF>{kRed, kGreen, kBack, kRed}));
}

TEST_F(DynNewsStripTest, NoItemsShowOnlyTheBackground)
{
    CDynNewsWnd& wnd = Offscreen({0, 0, 200, 20}, {});
    EXPECT_EQ(wnd.GetTotal(), 0);
    EXPECT_EQ(Paint(wnd, 200, 20, {{0, 0}, {100, 10}, {199, 19}}), (std::vector<COLORREF>{kBack, kBack, kBack}));
    // Before the first layout nothing is painted.
    CDynNewsWnd fresh;
    fresh.SetDrawingArea({0, 0, 200, 20});
    EXPECT_EQ(Paint(fresh, 200, 20, {{100, 10}}), (std::vector<COLORREF>{RGB(9, 9, 9)}));
}

TEST_F(DynNewsStripTest, ScrollingWrapsByDirection)
{
    struct Case {
        int32_t direction;
        int position;
        int expected;
    } cases[] = {
        {kDynNewsForward, 0, 3},    {kDynNewsForward, 152, 155}, {kDynNewsForward, 153, 1},
        {kDynNewsBackward, 10, 7},  {kDynNewsBackward, 4, 1},    {kDynNewsBackward, 3, 155},
    };
    CDynNewsWnd& wnd = Offscreen({0, 0, 200, 20}, {{30, 20}, {50, 20}, {40, 20}});
    for (const Case& c : cases) {
        GetDynNewsShared().settings.direction = c.direction;
        wnd.SetPosition(c.position);
        wnd.ScrollTick();
        EXPECT_EQ(wnd.GetPosition(), c.expected) << c.direction << " " << c.position;
    }
    // While the pause holds, the strip stands.
    GetDynNewsShared().scrollAllowed = false;
    wnd.SetPosition(50);
    GetDynNewsShared().settings.direction = kDynNewsForward;
    wnd.ScrollTick();  // the cursor is not over this ticker: the pause ends, but after the move
    EXPECT_EQ(wnd.GetPosition(), 50);
    EXPECT_TRUE(GetDynNewsShared().scrollAllowed);
}

TEST_F(DynNewsStripTest, HitTestsAndTheTopItem)
{
    CDynNewsWnd& wnd = Offscreen({0, 0, 200, 20}, {{30, 20}, {50, 20}, {40, 20}});
    struct Case {
        int position, x;
        int expected;
    } cases[] = {
        {0, 10, 0}, {0, 32, -1}, {0, 40, 1}, {0, 100, 2}, {0, 140, -1},
        {150, 10, 0},  // strip 160 wraps to 5
        {150, 0, -1},  // strip 150: the trailing gap
    };
    for (const Case& c : cases) {
        wnd.SetPosition(c.position);
        EXPECT_EQ(wnd.HitTest(POINT{c.x, 10}), c.expected) << c.position << " " << c.x;
    }
    EXPECT_EQ(wnd.GetItem(3), nullptr);
    EXPECT_EQ(wnd.GetItem(-1), nullptr);

    GetDynNewsShared().settings.flags = kDynNewsMultiLine;
    CDynNewsWnd& multi = Offscreen({0, 0, 100, 60}, {{100, 10}, {100, 12}, {100, 14}});
    multi.SetPosition(0);
    EXPECT_EQ(multi.GetTopItem(), multi.GetItem(2));  // before the first: the last
    multi.SetPosition(15);
    EXPECT_EQ(multi.GetTopItem(), multi.GetItem(0));
    EXPECT_EQ(multi.HitTest(POINT{50, 20}), 2);  // strip row 35
    EXPECT_EQ(multi.HitTest(POINT{50, 29}), -1);  // strip row 44: the last 5 rows of the item miss
}

// The tracking loop over messages posted before it starts.
class DynNewsTrackTest : public DynNewsFixture {
protected:
    void SetUp() override
    {
        DynNewsFixture::SetUp();
        GetDynNewsShared().settings.flags = kDynNewsSingleLine;
        wnd = Docked(218, 26);
        ASSERT_NE(wnd, nullptr);
        for (int i = 0; i < 3; ++i) {
            auto item = std::make_unique<FixedItem>(100, 20, kRed);
            item->link.Format("http://example.com/%d", i);
            wnd->AddItem(std::move(item));
        }
        wnd->Relayout(nullptr);
        ASSERT_EQ(wnd->GetTotal(), 335);
        ASSERT_EQ(wnd->GetDrawingArea().right, 200);
        Pump();
    }
    static DWORD& Clock()
    {
        static DWORD ticks = 0;
        return ticks;
    }
    // The clock moves on by the step at every reading after the first.
    static void UseClock(DWORD step)
    {
        static DWORD s_step = 0;
        s_step = step;
        Clock() = 1000;
        CDynNewsWnd::SetTickSource([]() -> DWORD {
            const DWORD now = Clock();
            Clock() += s_step;
            return now;
        });
    }
    void Post(UINT message, WPARAM wParam, int x, int y)
    {
        ::PostMessageA(wnd->GetSafeHwnd(), message, wParam, MAKELPARAM(x, y));
    }
    CDynNewsWnd* wnd = nullptr;
};

TEST_F(DynNewsTrackTest, DragMovesTheStripAndSetsTheDirection)
{
    UseClock(150);
    GetDynNewsShared().settings.direction = kDynNewsBackward;
    Post(WM_MOUSEMOVE, MK_LBUTTON, 50, 10);
    Post(WM_LBUTTONUP, 0, 50, 10);
    EXPECT_EQ(wnd->TrackClick(MK_LBUTTON, 80, 10), 0);
    EXPECT_EQ(wnd->GetPosition(), 30);  // (anchor 80 - 50) mod 335
    EXPECT_TRUE(TheOwnerLog().drags.empty());
    EXPECT_EQ(Direction(), kDynNewsForward);
    EXPECT_NE(::GetCapture(), wnd->GetSafeHwnd());

    Post(WM_MOUSEMOVE, MK_LBUTTON, 120, 10);
    Post(WM_LBUTTONUP, 0, 120, 10);
    wnd->TrackClick(MK_LBUTTON, 80, 10);
    EXPECT_EQ(wnd->GetPosition(), 325);  // anchor 30 + 80, (110 - 120) mod 335
    EXPECT_EQ(Direction(), kDynNewsBackward);
    EXPECT_TRUE(TheOwnerLog().drags.empty());
}

TEST_F(DynNewsTrackTest, QuickReleaseOpensTheItemUnderThePoint)
{
    UseClock(10);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 50, 10);
    Post(WM_LBUTTONUP, 0, 50, 10);
    // Position 30 after the move: window x 50 is strip 80, the first item.
    EXPECT_EQ(wnd->TrackClick(MK_LBUTTON, 80, 10), 0);
    ASSERT_EQ(TheOwnerLog().drags.size(), 1u);
    EXPECT_EQ(TheOwnerLog().drags[0], (std::pair<WPARAM, std::string>{4105, "http://example.com/0"}));

    Post(WM_LBUTTONUP, 0, 150, 10);  // strip 180: the second item
    EXPECT_EQ(wnd->TrackClick(MK_LBUTTON, 150, 10), 1);
    ASSERT_EQ(TheOwnerLog().drags.size(), 2u);
    EXPECT_EQ(TheOwnerLog().drags[1].second, "http://example.com/1");
}

TEST_F(DynNewsTrackTest, SecondClickRuleOpensOnTheNextRelease)
{
    UseClock(0);
    GetDynNewsShared().settings.openRule = 0;
    Post(WM_LBUTTONUP, 0, 150, 10);
    EXPECT_EQ(wnd->TrackClick(MK_LBUTTON, 150, 10), 0);
    EXPECT_TRUE(TheOwnerLog().drags.empty());
    EXPECT_TRUE(GetDynNewsShared().firstClickSeen);
    Post(WM_LBUTTONUP, 0, 150, 10);
    EXPECT_EQ(wnd->TrackClick(MK_LBUTTON, 150, 10), 1);
    EXPECT_EQ(TheOwnerLog().drags.size(), 1u);
    EXPECT_FALSE(GetDynNewsShared().firstClickSeen);
}

TEST_F(DynNewsTrackTest, EscapeRightButtonAndQuitEndTracking)
{
    UseClock(0);
    Post(WM_KEYDOWN, VK_ESCAPE, 0, 0);
    Post(WM_LBUTTONUP, 0, 150, 10);
    EXPECT_EQ(wnd->TrackClick(MK_LBUTTON, 150, 10), 0);
    Pump();  // the release after the Escape reaches the window's own handler only
    Post(WM_RBUTTONUP, 0, 150, 10);
    EXPECT_EQ(wnd->TrackClick(MK_LBUTTON, 150, 10), 0);
    EXPECT_TRUE(TheOwnerLog().drags.empty());

    ::PostQuitMessage(7);
    EXPECT_EQ(wnd->TrackClick(MK_LBUTTON, 150, 10), 0);
    MSG msg = {};
    ASSERT_TRUE(::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_NE(::GetCapture(), wnd->GetSafeHwnd());
}

TEST_F(DynNewsTrackTest, TimerRestartsAndAPeriodOfZeroStillDrags)
{
    UseClock(150);
    EXPECT_NE(wnd->GetTimerId(), 0u);
    Post(WM_LBUTTONUP, 0, 150, 10);
    wnd->TrackClick(MK_LBUTTON, 150, 10);
    EXPECT_NE(wnd->GetTimerId(), 0u);

    GetDynNewsShared().settings.period = 0;
    RestartDynNewsTimers(true);
    EXPECT_EQ(wnd->GetTimerId(), 0u);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 40, 10);
    Post(WM_LBUTTONUP, 0, 40, 10);
    wnd->TrackClick(MK_LBUTTON, 80, 10);
    EXPECT_EQ(wnd->GetPosition(), 40);
    EXPECT_EQ(wnd->GetTimerId(), 0u);
}

TEST_F(DynNewsFixture, FloatingSingleLineSizingAndItsStoredRectangle)
{
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsFloating;
    SetDynNewsFloatingRect(GetDynNewsShared().settings, RECT{100, 100, 500, 126});
    CDynNewsWnd* wnd = CreateDynNewsWnd(host, owner, nullptr);
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(::GetWindow(wnd->GetSafeHwnd(), GW_OWNER), GetDynNewsShared().hiddenOwner);
    const int line = GetDynNewsLineHeight();
    for (UINT side : {WMSZ_BOTTOM, WMSZ_TOP, WMSZ_RIGHT, WMSZ_LEFT}) {
        RECT r = {100, 100, 250, 100 + line + 30};
        ::SendMessageA(wnd->GetSafeHwnd(), WM_SIZING, side, reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(r.bottom - r.top, line) << side;
        EXPECT_EQ(r.right - r.left, 300) << side;
        RECT low = {100, 100, 400, 100 + line - 5};
        ::SendMessageA(wnd->GetSafeHwnd(), WM_SIZING, side, reinterpret_cast<LPARAM>(&low));
        EXPECT_EQ(low.bottom - low.top, line) << side;
        EXPECT_EQ(low.right - low.left, 300) << side;
    }
    wnd->MoveWindow(40, 50, 320, line, TRUE);
    RECT screen;
    wnd->GetWindowRect(&screen);
    const RECT stored = GetDynNewsFloatingRect(GetDynNewsShared().settings);
    EXPECT_TRUE(::EqualRect(&stored, &screen));
    // Floating single line: the button's 18 pixels come off the right.
    CRect client;
    wnd->GetClientRect(&client);
    EXPECT_EQ(wnd->GetDrawingArea().right, client.right - 18);
    DestroyDynNewsWnds(wnd);
    EXPECT_TRUE(GetDynNewsShared().tickers.empty());
    EXPECT_EQ(GetDynNewsShared().hiddenOwner, static_cast<HWND>(NULL));
}

TEST_F(DynNewsFixture, FloatingMultiLineSizingAndTheIndexBand)
{
    GetDynNewsShared().settings.flags = kDynNewsMultiLine | kDynNewsFloating;
    static int painted = 0;
    painted = 0;
    CDynNewsWnd* wnd = CreateDynNewsWnd(host, owner, [](HDC, const RECT& r, int final) {
        EXPECT_EQ(final, 1);
        EXPECT_EQ(r.bottom - r.top, 20);
        ++painted;
    });
    ASSERT_NE(wnd, nullptr);
    // Without a stored rectangle: 26 + 4 lines high, 300 wide.
    CRect window;
    wnd->GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 300);
    EXPECT_EQ(window.Height(), 26 + 4 * GetDynNewsLineHeight());
    RECT r = {0, 0, 200, 5};
    ::SendMessageA(wnd->GetSafeHwnd(), WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.bottom, GetDynNewsLineHeight());
    EXPECT_EQ(r.right, 300);
    RECT tall = {0, 0, 400, 200};
    ::SendMessageA(wnd->GetSafeHwnd(), WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&tall));
    EXPECT_EQ(tall.bottom, 200);
    CRect client;
    wnd->GetClientRect(&client);
    EXPECT_EQ(wnd->GetDrawingArea().top, client.top + 20);
    wnd->UpdateWindow();
    wnd->Invalidate(FALSE);
    wnd->UpdateWindow();
    EXPECT_GE(painted, 1);
}

}  // namespace
