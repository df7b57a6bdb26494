// End to end: Peltomark.exe against the server shows the news ticker in its status bar with
// the server's dynnews.ini lines, files the announcements of `announce 3` in its
// announcement file, and its 跑马灯 command (30008) hides and shows the ticker.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <cstdio>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "ScreenPixels.h"

namespace {

constexpr char kTickerClass[] = "ZqDynNewsWnd";

long FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return static_cast<long>(data.nFileSizeLow);
}

TEST(PeltomarkEndToEnd, TheTickerShowsTheServersNewsAndAnnouncements)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));

    HWND ticker = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (ticker = program.FindChild(kTickerClass)) != nullptr; }, 60000))
        << "no ticker in the status bar";
    char parentClass[64] = {};
    ::GetClassNameA(::GetParent(ticker), parentClass, sizeof parentClass);
    EXPECT_STREQ(parentClass, "ZqStatusBarWnd");
    // The login's file answers bring the server's news file.
    const std::string news = folder.Path() + "Setting\\dynnews.ini";
    EXPECT_TRUE(WaitUntil([&] { return FileSize(news) > 0; }, 40000)) << "no dynnews.ini filed";

    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
                if (s.loggedIn)
                    return true;
            return false;
        },
        40000));
    const std::string answer = server.Control("announce 3");
    EXPECT_EQ(answer.rfind("ok ", 0), 0u) << answer;  // one answer per logged-in session
    const std::string announcements = folder.Path() + "InfoData\\实时解盘\\当前实时公告.fav";
    EXPECT_TRUE(WaitUntil([&] { return FileSize(announcements) == 3 * 520; }, 20000))
        << "the announcements were not filed: " << FileSize(announcements);

    // The strip is drawn: white text on the black scroll background inside the ticker.
    HWND main = ::GetAncestor(ticker, GA_ROOT);
    ::ShowWindow(main, SW_RESTORE);
    ::SetWindowPos(main, HWND_TOPMOST, 0, 0, 1000, 700, SWP_NOACTIVATE);
    RECT rect = {};
    EXPECT_TRUE(WaitUntil(
        [&] {
            ::GetWindowRect(ticker, &rect);
            if (rect.right - rect.left < 50)
                return false;
            ScreenPixels pixels;
            if (!pixels.Capture(rect))
                return false;
            int white = 0;
            for (int y = 0; y < pixels.Height(); ++y)
                for (int x = 0; x < pixels.Width(); ++x)
                    white += pixels.At(x, y) == 0xFFFFFF;
            return white > 20;
        },
        20000))
        << "no text in the ticker " << rect.left << "," << rect.top << "-" << rect.right << "," << rect.bottom;

    ::PostMessageA(main, WM_COMMAND, 30008, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(ticker); }, 10000)) << "30008 did not hide it";
    ::PostMessageA(main, WM_COMMAND, 30008, 0);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(ticker) != FALSE; }, 10000)) << "30008 did not show it";
}

}  // namespace
