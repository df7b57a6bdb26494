// End to end: the main-menu command on Peltomark.exe's quote report opens the main-menu HTML
// page (30331) with SelfMenu\webmenu.htm, and a click on its minute-chart link opens the chart of
// that share: the browser view's command link drives the page frame.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>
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

// The page's browser controls, in window order.
std::vector<HWND> BrowserControlsOf(HWND page)
{
    std::vector<HWND> found;
    if (page == nullptr)
        return found;
    EnumChildWindows(
        page,
        [](HWND window, LPARAM data) -> BOOL {
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (lstrcmpA(name, kBrowserClass) == 0)
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The MDI children's titles, for a failure's message.
std::string FrameTitles(HWND client)
{
    std::string titles;
    for (HWND child = GetWindow(client, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[128] = {};
        GetWindowTextA(child, text, sizeof text);
        titles += std::string("[") + text + (IsWindowVisible(child) ? "+" : "-") + "] ";
    }
    return titles;
}

bool HasVisibleChildOfClass(HWND page, const char* windowClass)
{
    struct Search {
        const char* windowClass;
        bool found;
    } search{windowClass, false};
    EnumChildWindows(
        page,
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (lstrcmpA(name, s->windowClass) == 0 && IsWindowVisible(window))
                s->found = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void Click(HWND control, POINT at)
{
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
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

// The menu page's file link ("Compile Drag Data" 4115, kind 1) opens the information page with
// the file in a browser tab, without its address bar; Esc there goes back to the menu page;
// a "_blank" link on the file's page opens a second tab in front of the first.
TEST(PeltomarkEndToEndMenuPage, AFileLinkOpensTheInformationPageWhoseNewWindowLinkOpensASecondTab)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    const std::string menu = folder.Path() + "SelfMenu\\";
    std::ofstream(menu + "webmenu.htm", std::ios::binary | std::ios::trunc)
        << "<html><head><title>menu</title></head><body><a href=\"x&file&SelfMenu\\tabs.htm\">tabs</a></body></html>";
    std::ofstream(menu + "tabs.htm", std::ios::binary | std::ios::trunc)
        << "<html><head><title>tabs</title></head><body><a href=\"b.htm\" target=\"_blank\">new</a></body></html>";
    std::ofstream(menu + "b.htm", std::ios::binary | std::ios::trunc)
        << "<html><head><title>second</title></head><body><p>second tab</p></body></html>";
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND report = nullptr;
    ASSERT_NE(report = program.WaitForReport(), nullptr);
    const HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr);
    const HWND reportPage = ActivePage(client);
    ASSERT_NE(reportPage, nullptr);
    PeltomarkProgram::KeepOnTop(report);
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
    Click(control, link);

    // The file link opens the information page with one browser tab showing the file.
    HWND infoPage = nullptr;
    HWND first = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            infoPage = ActivePage(client);
            if (infoPage == nullptr || infoPage == menuPage || infoPage == reportPage)
                return false;
            const std::vector<HWND> controls = BrowserControlsOf(infoPage);
            first = controls.size() == 1 ? controls[0] : nullptr;
            return first != nullptr && IsWindowVisible(first) && FirstLinkPoint(first, link);
        },
        30000))
        << "the file link opened no browser page showing a link (" << BrowserControlsOf(ActivePage(client)).size()
        << " browser controls on the active page; frames: " << FrameTitles(client) << ")";
    EXPECT_FALSE(HasVisibleChildOfClass(infoPage, "ComboBoxEx32")) << "the file link's page shows the address bar";
    Click(first, link);

    // A second tab, in front; the first stays behind it.
    HWND second = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<HWND> controls = BrowserControlsOf(infoPage);
            if (controls.size() != 2)
                return false;
            second = controls[0] == first ? controls[1] : controls[0];
            return IsWindow(first) && IsWindowVisible(second) && !IsWindowVisible(first);
        },
        30000))
        << "the new-window link opened no second tab";
    EXPECT_EQ(ActivePage(client), infoPage);

    // Esc on the browser page is the page's back action: the page behind it comes to the front.
    PostMessageA(second, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(second, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    EXPECT_TRUE(WaitUntil([&] { return ActivePage(client) != infoPage; }, 30000))
        << "Esc left the information page in front; frames: " << FrameTitles(client);
}

}  // namespace
