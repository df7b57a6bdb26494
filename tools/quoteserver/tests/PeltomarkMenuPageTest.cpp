// End to end: "0" and Enter typed on Peltomark.exe's quote report open the main-menu HTML page
// (30331) with SelfMenu\webmenu.htm, and a click on its minute-chart link opens the chart of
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

// The process's visible top-level window of the class.
HWND TopLevelOfClass(DWORD process, const char* windowClass)
{
    struct Search {
        DWORD process;
        const char* windowClass;
        HWND found;
    } search{process, windowClass, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (owner == s.process && IsWindowVisible(window) && lstrcmpA(name, s.windowClass) == 0) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::set<uint16_t> RequestTypes(InProcessServer& server)
{
    std::set<uint16_t> types;
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        if (s.loggedIn)
            types.insert(s.requestTypes.begin(), s.requestTypes.end());
    return types;
}

TEST(PeltomarkEndToEndMenuPage, ZeroOnTheReportOpensTheMenuPageWhoseMinuteLinkOpensTheChart)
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

    // The keyboard wizard: "0" opens the main-menu page.
    PostMessageA(report, WM_KEYDOWN, '0', 1);
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (wizard = TopLevelOfClass(program.ProcessId(), "CWndKeyboard")) != nullptr; },
                          20000))
        << "the typed key opened no keyboard wizard";
    const HWND edit = GetDlgItem(wizard, 102);
    ASSERT_NE(edit, nullptr);
    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0"), SMTO_ABORTIFHUNG, 5000, nullptr);
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);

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
        << "\"0\" opened no page with a browser control";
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
