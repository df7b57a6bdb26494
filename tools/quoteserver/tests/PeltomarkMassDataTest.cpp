// End to end: "大单..." (28408) on a stock page of Peltomark.exe opens the big-order window;
// its request 0x0901 reaches the server, the answer from the demo market's 901.MSS fills the
// rows and the server's pushed trades add rows. The window is saved for a person to look at.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ReportScreen.h"

namespace {

struct TopSearch {
    DWORD process;
    std::string title;
    HWND found;
};

// The process's top-level window of that title.
HWND TopLevelOf(DWORD process, const char* title)
{
    TopSearch search{process, title, nullptr};
    EnumWindows(
        [](HWND top, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<TopSearch*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(top, &owner);
            char text[64] = {};
            GetWindowTextA(top, text, sizeof text);
            if (owner == s->process && s->title == text)
                s->found = top;
            return s->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The pixels below the heading that are not the grid's background (the first pixel's colour).
int DrawnPixels(const ScreenPixels& pixels, int top)
{
    if (pixels.Width() == 0 || pixels.Height() <= top)
        return 0;
    const uint32_t background = pixels.At(pixels.Width() - 2, pixels.Height() - 2);
    int drawn = 0;
    for (int y = top; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            drawn += pixels.At(x, y) != background ? 1 : 0;
    return drawn;
}

class PeltomarkEndToEndMassData : public ::testing::Test {
protected:
    std::vector<uint16_t> RequestTypes()
    {
        std::vector<uint16_t> types;
        for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
            if (s.loggedIn)
                types.insert(types.end(), s.requestTypes.begin(), s.requestTypes.end());
        return types;
    }
    bool Asked(uint16_t type)
    {
        const std::vector<uint16_t> types = RequestTypes();
        return std::find(types.begin(), types.end(), type) != types.end();
    }

    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
};

TEST_F(PeltomarkEndToEndMassData, TheCommandOpensTheWindowWhoseRowsComeFromTheServer)
{
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (report = program.FindChild("VELGridCtrl")) != nullptr; }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return Asked(0x0201) || Asked(0x0203); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000));
    // The first row's stock on its detail page: the page that the command's view shows.
    const LPARAM point = MAKELPARAM(40, 27 + 10);
    PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(report, WM_LBUTTONUP, 0, point);
    PostMessageA(report, WM_KEYDOWN, VK_F1, 1);
    ASSERT_TRUE(WaitUntil([&] { return Asked(0x0601); }, 20000)) << "the stock page did not open";
    HWND main = GetAncestor(report, GA_ROOT);
    PostMessageA(main, WM_COMMAND, 28408, 0);
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = TopLevelOf(program.ProcessId(), "大单")) != nullptr; }, 15000))
        << "no 大单 window";
    ASSERT_TRUE(WaitUntil([&] { return Asked(0x0901); }, 15000)) << "no big-order request reached the server";
    HWND grid = FindWindowExA(window, nullptr, "VELGridCtrl", nullptr);
    ASSERT_NE(nullptr, grid);
    EXPECT_TRUE(PeltomarkProgram::KeepOnTop(grid));
    ReportFonts fonts{nullptr, nullptr, nullptr, nullptr};
    ReportScreen screen(grid, fonts);
    int filled = 0;
    const bool rows = WaitUntil([&] { return screen.Capture() && (filled = DrawnPixels(screen.Pixels(), 30)) > 400; }, 15000);
    screen.Pixels().SaveAsPpm("PeltomarkEndToEndMassData.ppm");
    EXPECT_TRUE(rows) << "the list shows no rows (see PeltomarkEndToEndMassData.ppm)";
    // The pushed trades inside the classes add rows, early ones among the first shown.
    ASSERT_TRUE(screen.Capture());
    const std::vector<uint32_t> before = AllPixels(screen.Pixels());
    const int pushesBefore = server.Server().Pushes();
    ASSERT_TRUE(WaitUntil([&] { return server.Server().Pushes() >= pushesBefore + 2; }, 15000));
    const bool grew = WaitUntil([&] { return screen.Capture() && AllPixels(screen.Pixels()) != before; }, 8000);
    screen.Pixels().SaveAsPpm("PeltomarkEndToEndMassDataPushed.ppm");
    EXPECT_TRUE(grew) << "the pushes added no rows (see PeltomarkEndToEndMassDataPushed.ppm)";
}

}  // namespace
