// End to end: the main-menu command on Peltomark.exe's quote report opens the main-menu HTML
// page (30331) with SelfMenu\webmenu.htm, and a click on its minute-chart link opens the chart of
// that share: the browser view's command link drives the page frame.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <set>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "ScreenPixels.h"

namespace {

constexpr char kBrowserClass[] = "Internet Explorer_Server";
constexpr uint32_t kLinkInk = 0x0000EE;  // the control's link colour
constexpr uint16_t kLimitRequest = 0x0207;  // a chart page's price-limit request

// The client point of the first line of link ink, or false when none shows.
bool FirstLinkPoint(HWND control, POINT& point)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    ScreenPixels pixels;
    if (!pixels.Capture(rect))
        return false;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            if (pixels.At(x, y) == kLinkInk) {
                point = {x + 2, y + 3};
                POINT screen = {rect.left + point.x, rect.top + point.y};
                ScreenToClient(control, &screen);
                point = screen;
                return true;
            }
    return false;
}

std::set<uint16_t> RequestTypes(InProcessServer& server)
{
    std::set<uint16_t> types;
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        if (s.loggedIn)
            types.insert(s.requestTypes.begin(), s.requestTypes.end());
    return types;
}

TEST(PeltomarkEndToEndMenuPage, MainMenuCommandOpensTheMenuPageWhoseMinuteLinkOpensTheChart)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    HWND report = nullptr;
    ASSERT_NE(report = program.WaitForReport(), nullptr);
    const HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr);
    const HWND reportPage = ActivePage(client);
    ASSERT_NE(reportPage, nullptr);
    PeltomarkProgram::KeepOnTop(report);

    // The program logs in after the report shows: the chart asks for its limits only then.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::set<uint16_t> types = RequestTypes(server);
            return types.count(0x0201) != 0 || types.count(0x0203) != 0;
        },
        30000))
        << "the quote report asked for nothing";
    // "0" is no command of the keyboard wizard's table: it lists the hot-key rows 01 to 09, and
    // Enter would choose 01. The main-menu page is the main window's command 30331 (the system
    // page "主菜单"), which opens the page with its browser on webmenu.htm.
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(30331, 0), 0);

    HWND menuPage = nullptr;
    HWND control = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            menuPage = ActivePage(client);
            if (menuPage == nullptr || menuPage == reportPage)
                return false;
            control = program.FindChild(kBrowserClass);
            return control != nullptr && IsChild(menuPage, control);
        },
        30000))
        << "the main-menu command opened no page with a browser control";
    POINT link{};
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(control) && FirstLinkPoint(control, link); }, 30000))
        << "the menu page shows no link";

    const std::set<uint16_t> typesBefore = RequestTypes(server);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(link.x, link.y));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(link.x, link.y));

    // The minute-chart link opens the chart on the default page frame's active page: the
    // browser goes and the chart's panels ask the server for the share's price limits (0x0207),
    // which neither the report nor the menu page asks for.
    HWND chart = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            chart = ActivePage(client);
            return chart != nullptr && (!IsWindow(control) || !IsChild(chart, control) || !IsWindowVisible(control));
        },
        30000))
        << "the minute-chart link opened no chart";
    ASSERT_EQ(typesBefore.count(kLimitRequest), 0u) << "the limits were asked for before the link";
    ASSERT_TRUE(WaitUntil([&] { return RequestTypes(server).count(kLimitRequest) != 0; }, 30000))
        << "the link opened no chart page that asks for the share's limits";
    for (uint16_t type : RequestTypes(server))
        if (typesBefore.count(type) == 0)
            std::printf("the chart asked for 0x%04X\n", type);
}

}  // namespace
