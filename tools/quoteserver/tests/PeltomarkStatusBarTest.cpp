// End to end: Peltomark.exe against the server registers its status bar's four default
// indices for the index push (0x0A02, the bytes as the server got them), and the pushed
// answers change the tickers, read from the screen; the connection icon shows connected.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "ScreenPixels.h"

namespace {

constexpr char kStatusBarClass[] = "ZqStatusBarWnd";
constexpr uint32_t kConnectedGreen = 0x28C83C;  // con_sucess.bmp's plug

// The left half of the bar (caption and tickers; the clock sits at the right end).
std::vector<uint32_t> TickerPixels(const RECT& bar)
{
    RECT left = bar;
    left.right = bar.left + (bar.right - bar.left) / 2;
    ScreenPixels pixels;
    return pixels.Capture(left) ? AllPixels(pixels) : std::vector<uint32_t>();
}

TEST(PeltomarkEndToEnd, TheStatusBarRegistersItsIndicesAndShowsTheirPushes)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));

    std::vector<StockKey> registered;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
                if (s.loggedIn && !s.pushKeys.empty())
                    registered = s.pushKeys;
            return registered.size() >= 4;
        },
        40000))
        << "no index registration came";
    const StockKey expected[] = {Key(0x1100, "1A0001"), Key(0x1200, "2A01"), Key(0x1100, "1B0007"),
                                 Key(0x1200, "2A01")};
    ASSERT_EQ(registered.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(0, std::memcmp(&registered[i], &expected[i], sizeof(StockKey))) << "index " << i;

    HWND bar = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (bar = program.FindChild(kStatusBarClass)) != nullptr; }, 15000));
    // The whole bar on the screen: the main window restored to a size inside it.
    HWND main = ::GetAncestor(bar, GA_ROOT);
    ::ShowWindow(main, SW_RESTORE);
    ::SetWindowPos(main, HWND_TOPMOST, 0, 0, 1000, 700, SWP_NOACTIVATE);
    WaitUntil([] { return false; }, 1500);
    RECT rect = {};
    ::GetWindowRect(bar, &rect);
    ASSERT_GT(rect.right - rect.left, 300);
    // The tickers change as the pushes come (the first push replaces the placeholders).
    std::set<std::vector<uint32_t>> seen;
    EXPECT_TRUE(WaitUntil(
        [&] {
            seen.insert(TickerPixels(rect));
            return seen.size() >= 3;
        },
        20000))
        << "the tickers did not move";

    ScreenPixels whole;
    ASSERT_TRUE(whole.Capture(rect));
    int green = 0;
    for (int y = 0; y < whole.Height(); ++y)
        for (int x = whole.Width() / 2; x < whole.Width(); ++x)
            green += whole.At(x, y) == kConnectedGreen;
    EXPECT_GT(green, 10) << "the connection icon shows connected";
    if (::testing::Test::HasFailure()) {
        whole.SaveAsPpm("statusbar-failed.ppm");  // beside the test program
        RECT main = {};
        ::GetWindowRect(program.MainWindow(), &main);
        ScreenPixels screen;
        if (screen.Capture(main))
            screen.SaveAsPpm("statusbar-failed-main.ppm");
        std::printf("bar %ld,%ld-%ld,%ld main %ld,%ld-%ld,%ld visible %d\n", rect.left, rect.top, rect.right, rect.bottom,
                    main.left, main.top, main.right, main.bottom, ::IsWindowVisible(bar));
    }
}

}  // namespace
