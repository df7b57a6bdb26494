// End to end: with automatic login off, the first shown page asks for the login itself (its
// connect command, 30256): the library's login dialog shows over the main window, and nothing
// connects before it ends; the loopback site chosen and demo/demo typed, 登录 logs in at the
// server; a wrong password reaches the server's refusal.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "tools/quoteserver/ClientSite.h"
#include "commlib/SiteNames.h"
#include "shared/market/CommSiteSettings.h"

namespace {

// A visible dialog of the process holding the control.
HWND FindLoginDialog(DWORD process)
{
    struct Search { DWORD process; HWND found; } search = {process, nullptr};
    EnumWindows([](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        if (owner == s.process && IsWindowVisible(window) && lstrcmpA(name, "#32770") == 0 &&
            GetDlgItem(window, 1068) && GetDlgItem(window, 28638))
            s.found = window;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// keepSite: the loopback site stays the current one, as run.sh --login leaves it.
void InstallWithoutAutoLogin(const std::string& folder, uint16_t port, bool keepSite)
{
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder, port, error)) << error;
    const std::string ini = folder + "Setting\\Communication.ini";
    CommSiteSettings settings;
    SiteCommonInfo common = {};
    ASSERT_GT(settings.ReadSiteCommonInfo(&common, ini.c_str()), 0);
    common.autoLogin = 0;
    common.mainLogin[0] = 1;
    common.unifiedLogin = 1;  // the typed login is the one used
    if (!keepSite)
        common.currentSite[0][0] = '\0';  // the user picks the site
    ASSERT_TRUE(settings.WriteSiteCommonInfo(&common, ini.c_str()));
}

TEST(PeltomarkEndToEnd, TheLoginDialogLogsInWithTheTypedLogin)
{
    struct Row {
        const char* password;
        const char* serverLine;
        bool keepSite;
    };
    const Row rows[] = {
        {"demo", "user \"demo\" logged in", true},
        {"wrong", "user \"demo\" refused: unknown user or wrong password", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.password);
        InProcessServer server([](QuoteServerConfig& c) { c.users.Add("demo", "demo"); });
        ASSERT_TRUE(server.Started());
        MarketTempFolder folder;
        InstallWithoutAutoLogin(folder.Path(), server.Port(), row.keepSite);
        PeltomarkProgram program;
        ASSERT_TRUE(program.Start(folder.Path()));
        // Nobody sends 30256: the first shown page does.
        HWND dialog = nullptr;
        const bool shown = WaitUntil([&] { return (dialog = FindLoginDialog(program.ProcessId())) != nullptr; }, 60000);
        if (!shown) {
            struct Dump { DWORD process; std::string text; } dump = {program.ProcessId(), ""};
            EnumWindows([](HWND window, LPARAM data) -> BOOL {
                auto& d = *reinterpret_cast<Dump*>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                char name[64] = {}, title[128] = {};
                GetClassNameA(window, name, sizeof name);
                GetWindowTextA(window, title, sizeof title);
                if (owner == d.process)
                    d.text += std::string(name) + " '" + title + "' " + (IsWindowVisible(window) ? "shown" : "hidden") + "\n";
                return TRUE;
            }, reinterpret_cast<LPARAM>(&dump));
            ADD_FAILURE() << dump.text;
        }
        ASSERT_TRUE(shown);
        // Over the main window: the program's frame is up beneath it.
        HWND main = program.MainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_NE(main, dialog);
        EXPECT_NE(program.FindChild("MDIClient"), nullptr);
        RECT mainRect = {}, dialogRect = {}, both = {};
        GetWindowRect(main, &mainRect);
        GetWindowRect(dialog, &dialogRect);
        EXPECT_TRUE(IntersectRect(&both, &mainRect, &dialogRect));
        HWND combo = GetDlgItem(dialog, 1068);
        const std::string siteName(static_cast<const char*>(SiteDisplayName(kLoopbackSiteName)));
        // The current site is selected; without one nothing is until the user picks 本机演示.
        // (A text only travels into the other process's combo box, never out of it.)
        const LRESULT entry = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(siteName.c_str()));
        ASSERT_NE(entry, CB_ERR);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), row.keepSite ? entry : CB_ERR);
        ASSERT_NE(SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(siteName.c_str())), CB_ERR);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1068, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        SetDlgItemTextA(dialog, 1007, "demo");
        SetDlgItemTextA(dialog, 1008, row.password);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        EXPECT_TRUE(WaitUntil([&] { return server.LogCount(row.serverLine) > 0; }, 40000));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000));
        // The channels' timers waited for the login: no connect went out without it.
        EXPECT_EQ(server.LogCount("user \"\""), 0u);
    }
}

}  // namespace
