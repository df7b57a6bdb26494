// End to end: a click on the status bar's connection icon, "连接" → "通讯设置..." opens the
// library's settings sheet on "高级设置"; "使用代理服务器" ticked enables "设置(&S)", which
// shows the proxy list "代理服务器".
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <functional>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "ScreenPixels.h"

namespace {

constexpr uint32_t kConnectedGreen = 0x28C83C;  // con_sucess.bmp's plug

// A visible top-level window of the process with that text.
HWND FindTopLevel(DWORD process, const char* text)
{
    struct Search { DWORD process; const char* text; HWND found; } search = {process, text, nullptr};
    EnumWindows([](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char title[128] = {};
        GetWindowTextA(window, title, sizeof title);
        if (owner == s.process && IsWindowVisible(window) && std::string(title) == s.text)
            s.found = window;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDescendant(HWND top, int id)
{
    struct Search { int id; HWND found; } search = {id, nullptr};
    EnumChildWindows(top, [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        if (GetDlgCtrlID(window) == s.id && !s.found)
            s.found = window;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(PeltomarkEndToEnd, TheConnectionIconOpensTheSettingsSheetAndItsProxyList)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ASSERT_TRUE(program.Start(folder.Path()));

    HWND bar = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (bar = program.FindChild("ZqStatusBarWnd")) != nullptr; }, 40000));
    HWND main = ::GetAncestor(bar, GA_ROOT);
    ::ShowWindow(main, SW_RESTORE);
    ::SetWindowPos(main, HWND_TOPMOST, 0, 0, 1000, 700, SWP_NOACTIVATE);
    // The connection icon, found by its plug once the link is up.
    POINT icon = {-1, -1};
    ASSERT_TRUE(WaitUntil(
        [&] {
            RECT rect = {};
            ::GetWindowRect(bar, &rect);
            ScreenPixels pixels;
            if (!pixels.Capture(rect))
                return false;
            for (int x = pixels.Width() / 2; x < pixels.Width(); ++x)
                for (int y = 0; y < pixels.Height(); ++y)
                    if (pixels.At(x, y) == kConnectedGreen) {
                        icon = {rect.left + x, rect.top + y};
                        return true;
                    }
            return false;
        },
        40000))
        << "no connected icon";
    ::ScreenToClient(bar, &icon);

    ::PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(icon.x, icon.y));
    // The menu is a child of the main window.
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = program.FindChild("ZqMenuDropDown")) != nullptr; }, 15000))
        << "no menu; icon at " << icon.x << "," << icon.y;
    // "连接" (the first item), into its submenu, the item above the last: "通讯设置...".
    for (WPARAM key : {VK_DOWN, VK_RIGHT, VK_END, VK_UP, VK_RETURN})
        ::PostMessageA(menu, WM_KEYDOWN, key, 0);

    HWND sheet = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (sheet = FindTopLevel(program.ProcessId(), "通讯设置")) != nullptr; }, 15000))
        << "the settings sheet did not open";
    HWND proxyBox = nullptr, proxyButton = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        proxyBox = FindDescendant(sheet, 1010);
        proxyButton = FindDescendant(sheet, 1015);
        return proxyBox && proxyButton && FindDescendant(sheet, 1011);
    }, 10000)) << "no advanced page";
    EXPECT_FALSE(::IsWindowEnabled(proxyButton));
    ::PostMessageA(proxyBox, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(proxyButton) != FALSE; }, 10000))
        << "使用代理服务器 enables 设置(&S)";
    ::PostMessageA(proxyButton, BM_CLICK, 0, 0);
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (list = FindTopLevel(program.ProcessId(), "代理服务器")) != nullptr; }, 15000))
        << "the proxy list did not open";
    EXPECT_NE(FindDescendant(list, 11018), nullptr);
    ::PostMessageA(list, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(list); }, 10000));
    ::PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(sheet); }, 10000));
}

}  // namespace
