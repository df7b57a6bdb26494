// End to end: a click on the status bar's connection icon, "连接" → "通讯设置..." opens the
// library's settings sheet with its tree of pages on "行情地址"; "增加(&A)" adds the site 本机,
// which becomes the current one; the tree's last item shows "高级设置", where "使用代理服务器"
// ticked enables "设置(&S)", which shows the proxy list "代理服务器".
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <functional>
#include <string>
#include <commctrl.h>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "ScreenPixels.h"
#include "shared/market/CommSiteSettings.h"

namespace {

constexpr uint32_t kConnectedGreen = 0x28C83C;  // con_sucess.bmp's plug

// A visible top-level window of the process with that text.
HWND FindTopLevel(DWORD process, const char* text)
{
    // The lambda captures nothing, as a Win32 callback must not, so the search goes through the
    // LPARAM. The text must match whole, and a title longer than 127 bytes arrives cut and can't
    // match.
    struct Search { DWORD process; const char* text; HWND found; } search = {process, text, nullptr};
    EnumWindows([](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char title[128] = {};
        GetWindowTextA(window, title, sizeof title);
        if (owner == s.process && IsWindowVisible(window) && std::string(title) == s.text)
            s.found = window;
        // The enumeration runs on after a hit, so of several windows with the same text the last
        // one enumerated is returned. FindDescendant keeps the first.
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDescendant(HWND top, int id)
{
    // EnumChildWindows goes through all depths, so a control inside a page of the sheet is found
    // from the sheet itself, where GetDlgItem would see direct children only. Hidden controls
    // count too, so callers that need a shown one test it themselves.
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
    // The server has to run first, because its port goes into the program's installation. The
    // locals are destroyed in reverse order: program, folder, then server.
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));

    HWND bar = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (bar = program.FindChild("ZqStatusBarWnd")) != nullptr; }, 40000));
    // The icon is looked for in pixels taken from the screen, so the main window is restored and
    // made topmost before the capture. Covered by another window, the bar would show that window's
    // colours.
    HWND main = ::GetAncestor(bar, GA_ROOT);
    ::ShowWindow(main, SW_RESTORE);
    ::SetWindowPos(main, HWND_TOPMOST, 0, 0, 1000, 700, SWP_NOACTIVATE);
    // The connection icon, found by its plug once the link is up.
    POINT icon = {-1, -1};
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Position and picture are taken anew on each try, since the bar can still move and
            // the icon changes while the program connects.
            RECT rect = {};
            ::GetWindowRect(bar, &rect);
            ScreenPixels pixels;
            if (!pixels.Capture(rect))
                return false;
            // Only the right half is searched, column by column from the left, so the hit is the
            // leftmost matching pixel, the topmost one in its column. The colour must be exactly
            // equal.
            for (int x = pixels.Width() / 2; x < pixels.Width(); ++x)
                for (int y = 0; y < pixels.Height(); ++y)
                    if (pixels.At(x, y) == kConnectedGreen) {
                        // Capture offsets become screen coordinates: with the bar at (8, 670), a
                        // hit at (900, 5) gives (908, 675). ScreenToClient turns this into the
                        // client point that the mouse message expects.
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
    // The tree at the left, the first page 行情地址 shown.
    HWND tree = nullptr, quotes = nullptr;
    // Tree and page are looked up again until both exist and the page is shown, as the sheet can
    // be visible before its children are. "#32770" is the window class of dialogs.
    ASSERT_TRUE(WaitUntil([&] {
        tree = FindDescendant(sheet, 32494);
        quotes = ::FindWindowExA(sheet, nullptr, "#32770", "行情地址");
        return tree && quotes && ::IsWindowVisible(quotes);
    }, 10000)) << "no tree or no 行情地址 page";
    // The count before the addition is the baseline, so the test doesn't depend on how many sites
    // the list starts with.
    const int rowsBefore = static_cast<int>(::SendMessageA(::GetDlgItem(quotes, 11018), LVM_GETITEMCOUNT, 0, 0));
    ::PostMessageA(quotes, WM_COMMAND, MAKEWPARAM(1071, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(quotes, 1071)));
    // The click was posted, not sent: a sent one returns only when its handler does, which would
    // hold up the test for as long as that handler runs a dialog.
    HWND siteDialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (siteDialog = FindTopLevel(program.ProcessId(), "添加信息")) != nullptr; }, 15000))
        << "增加(&A) did not open the site dialog";
    // The system copies WM_SETTEXT strings between processes, so the local buffers can be passed
    // directly. The sends return after the texts are set, so IDOK, posted after them, finds the
    // fields filled.
    const std::string port = std::to_string(server.Port());
    ::SendMessageA(::GetDlgItem(siteDialog, 1036), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("本机"));
    ::SendMessageA(::GetDlgItem(siteDialog, 1068), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("127.0.0.1"));
    ::SendMessageA(::GetDlgItem(siteDialog, 1069), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(port.c_str()));
    ::PostMessageA(siteDialog, WM_COMMAND, IDOK, 0);
    // Both conditions are needed: a closed dialog alone would also fit a cancelled one, and the
    // new row shows that the entry was taken.
    ASSERT_TRUE(WaitUntil([&] {
        return !::IsWindow(siteDialog) &&
               ::SendMessageA(::GetDlgItem(quotes, 11018), LVM_GETITEMCOUNT, 0, 0) == rowsBefore + 1;
    }, 10000)) << "the site was not added";
    // No separator is put in, so the folder's path has to end with a backslash.
    const std::string ini = folder.Path() + "Setting\\Communication.ini";
    CommSiteSettings settings;
    ConnectInfo site = {};
    // The file is read while the sheet is still open, so the site has to be stored on adding and
    // not first on the sheet's OK. The name typed as 本机 is stored with the prefix "行情-".
    ASSERT_GT(settings.ReadSiteRecord("行情-本机", &site, 1, ini.c_str()), 0);
    EXPECT_STREQ(site.host, "127.0.0.1");
    EXPECT_EQ(site.port, server.Port());
    SiteCommonInfo record = {};
    settings.ReadSiteCommonInfo(&record, ini.c_str());
    EXPECT_STREQ(record.currentSite[0], "行情-本机") << "the added site is the current one";

    // The tree's last item: 高级设置.
    HTREEITEM last = TreeView_GetRoot(tree);
    // This walks the top level only: with roots A, B and C, last goes from A to C and children are
    // not visited. Item handles travel as plain values, so no memory in the program is needed.
    while (HTREEITEM next = TreeView_GetNextSibling(tree, last))
        last = next;
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(last));
    HWND proxyBox = nullptr, proxyButton = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        proxyBox = FindDescendant(sheet, 1010);
        proxyButton = FindDescendant(sheet, 1015);
        return proxyBox && proxyButton && FindDescendant(sheet, 1011) && ::IsWindowVisible(proxyBox);
    }, 10000)) << "no advanced page";
    // The disabled state is checked before the click; otherwise a button enabled from the start
    // would pass the wait below.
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
    // The proxy list has to be gone before OK goes to the sheet that opened it.
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(list); }, 10000));
    ::PostMessageA(sheet, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(sheet); }, 10000));
    // Read a second time after the sheet is closed, into the same record, to show that OK didn't
    // replace the current site.
    settings.ReadSiteCommonInfo(&record, ini.c_str());
    EXPECT_STREQ(record.currentSite[0], "行情-本机") << "kept on OK";
}

}  // namespace
