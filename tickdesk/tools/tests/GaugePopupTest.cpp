// The position gauge pop-up as a real window: dragged by its black area, its "X" a button of
// its own that destroys it, and the gauge following the client rectangle after a resize.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "chartlib/objects/PositionGauge.h"
#include "tickdesk/tools/DlgShowCang.h"

namespace {

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

LRESULT HitAt(HWND window, POINT client)
{
    ::ClientToScreen(window, &client);
    return ::SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y));
}

// The window's client area below the top band (where "X" is) as painted now, read back
// through a memory DC.
std::vector<COLORREF> Capture(HWND window, const RECT& client, int top)
{
    const HDC windowDC = ::GetDC(window);
    const HDC memory = ::CreateCompatibleDC(windowDC);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(windowDC, client.right, client.bottom);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, client.right, client.bottom, windowDC, 0, 0, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = top; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2)
            pixels.push_back(::GetPixel(memory, x, y));
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(window, windowDC);
    return pixels;
}

}  // namespace

TEST(GaugePopup, DraggedByItsAreaClosedByItsButtonAndTheGaugeFollowsTheClientArea)
{
    CVelBaseDialog* slot = nullptr;
    auto* popup = new CDlgShowCang(nullptr, &slot);
    slot = popup;
    ASSERT_TRUE(popup->Create(kShowCangDialog, nullptr));
    const HWND window = popup->GetSafeHwnd();
    EXPECT_FALSE(::IsWindowVisible(window)) << "hidden at creation";
    ASSERT_NE(popup->GetGauge(), nullptr);
    EXPECT_TRUE(popup->GetGauge()->GetGaugeBounds().IsRectEmpty()) << "made with an empty rectangle";
    ::SetWindowPos(window, HWND_TOPMOST, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    popup->ShowWindow(SW_SHOWNA);
    ::UpdateWindow(window);

    // The black area answers as caption (the window moves); over "X" the button answers itself.
    EXPECT_EQ(HitAt(window, POINT{20, 100}), HTCAPTION);
    const HWND close = ::GetDlgItem(window, kShowCangClose);
    ASSERT_NE(close, nullptr);
    RECT button{};
    ::GetWindowRect(close, &button);
    const POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    // The pop-up's own child at that point, not the desktop's window there: the test programs
    // beside this one keep windows of their own above it on the same display.
    POINT inPopup = middle;
    ::ScreenToClient(window, &inPopup);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(::ChildWindowFromPointEx(window, inPopup, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT), close);
    EXPECT_EQ(::SendMessageA(close, WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y)), HTCLIENT);
    EXPECT_NE(::GetWindowLongA(close, GWL_STYLE) & BS_OWNERDRAW, 0) << "the flat owner-drawn button";

    // Resized by its owner: the next paint gives the gauge the new client rectangle.
    ::SetWindowPos(window, NULL, 0, 0, 220, 160, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(window, nullptr, TRUE);
    ::UpdateWindow(window);
    Pump();
    RECT client{};
    ::GetClientRect(window, &client);
    EXPECT_EQ(popup->GetGauge()->GetGaugeBounds(), CRect(client));
    EXPECT_EQ(popup->GetGauge()->bounds, CRect(client));
    POINT below{0, button.bottom};
    ::ScreenToClient(window, &below);
    const std::vector<COLORREF> pixels = Capture(window, client, below.y + 1);
    size_t lit = 0;
    for (COLORREF pixel : pixels)
        lit += pixel != RGB(0, 0, 0) && pixel != CLR_INVALID;
    EXPECT_GT(lit, 0u) << "the gauge is drawn over the black background";

    // "X" destroys the window and clears the owner's slot.
    ::SendMessageA(close, BM_CLICK, 0, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(slot, nullptr);
}
