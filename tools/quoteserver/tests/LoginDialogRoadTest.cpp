// The login dialog of the real Linkwire.dll against the loopback quote server that knows
// demo/demo: opened by VelSetCommOptions code 0x01 with a ConnectInfo, the site 本机 chosen and
// the login typed, 登录 hands the ConnectInfo the site and the typed login; VelConnect with it
// logs in (event 4), and with a wrong password the server's refusal text comes in event 2.
#include <winsock2.h>
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include "LinkwireCopy.h"

#include <functional>
#include <string>

#include "commlib/tests/NoticeWindow.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/SiteCommonInfo.h"

namespace {

HWND FindLoginDialog()
{
    struct Search { HWND found; } search = {nullptr};
    ::EnumWindows([](HWND window, LPARAM data) -> BOOL {
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) && ::GetDlgItem(window, 1068) &&
            ::GetDlgItem(window, 28638)) {
            reinterpret_cast<Search*>(data)->found = window;
            return FALSE;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Runs the login dialog for the caller; once it shows, act fills it and presses 登录. Gives up
// (cancel) after 60 s. The dialog's answer.
int RunLoginDialog(LibraryCopy& library, ConnectInfo& caller, const std::function<void(HWND)>& act)
{
    static std::function<void()>* current = nullptr;
    const DWORD since = ::GetTickCount();
    bool acted = false;
    std::function<void()> tick = [&] {
        HWND login = FindLoginDialog();
        if (!login)
            return;
        if (!acted) {
            acted = true;
            act(login);
            ::PostMessageA(login, WM_COMMAND, IDOK, 0);
        } else if (::GetTickCount() - since > 60000) {
            ::PostMessageA(login, WM_COMMAND, IDCANCEL, 0);
        }
    };
    current = &tick;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { (*current)(); });
    const int answer = library.SetCommOptions()(nullptr, nullptr, &caller, 0x01, 1);
    ::KillTimer(nullptr, timer);
    current = nullptr;
    return answer;
}

TEST(LoginDialogRoad, TheTypedLoginOfTheChosenSiteLogsInAndAWrongPasswordGetsTheRefusal)
{
    struct Row {
        const char* password;
        int event;            // the notice the connect ends with
        const char* refusal;  // event 2's text
    };
    const Row rows[] = {
        {"demo", 4, nullptr},
        {"wrong", 2, "用户名或密码错误"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.password);
        InProcessServer server([](QuoteServerConfig& c) { c.users.Add("demo", "demo"); });
        ASSERT_TRUE(server.Started());
        LibraryCopy library;
        const std::string ini = library.CommIni();
        CommSiteSettings settings;
        SiteCommonInfo common = {};
        common.mainLogin[0] = 1;
        common.unifiedLogin = 1;
        lstrcpyA(common.currentSite[0], "行情-其他");
        ASSERT_TRUE(settings.WriteSiteCommonInfo(&common, ini.c_str()));
        AddSite(settings, ini, "行情-其他", DeadPort());
        AddSite(settings, ini, "行情-本机", server.Port());
        ASSERT_TRUE(library.Load());
        ConnectInfo caller = {};
        const int answer = RunLoginDialog(library, caller, [&](HWND login) {
            HWND combo = ::GetDlgItem(login, 1068);
            ::SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("本机"));
            ::SendMessageA(login, WM_COMMAND, MAKEWPARAM(1068, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
            ::SetDlgItemTextA(login, 1007, "demo");
            ::SetDlgItemTextA(login, 1008, row.password);
        });
        ASSERT_EQ(answer, 1);
        EXPECT_STREQ(caller.siteName, "行情-本机");
        EXPECT_STREQ(caller.host, "127.0.0.1");
        EXPECT_EQ(caller.port, server.Port());
        EXPECT_STREQ(caller.userId, "demo");
        EXPECT_STREQ(caller.password, row.password);

        // A channel's connect with that ConnectInfo.
        NoticeWindow notices;
        notices.onNotice = [](const ReceivedNotice& r) -> LRESULT { return r.hasRecord && r.record.event == 4; };
        uint32_t handle = 0;
        caller.notifyWindow = static_cast<uint32_t>(HandleToLong(notices.Handle()));
        caller.serverKind = 258;
        caller.flags = 8;
        caller.handleVariable = &handle;
        auto connect = reinterpret_cast<decltype(&VelConnect)>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA(library.File("Linkwire.dll").c_str()), "VelConnect")));
        ASSERT_NE(connect, nullptr);
        ASSERT_EQ(connect(&caller), 1);
        EXPECT_TRUE(PumpUntil([&] { return notices.Count(row.event) > 0; }, 30000));
        EXPECT_EQ(notices.Count(row.event == 4 ? 2 : 4), 0);
        if (row.refusal) {
            std::string text;
            for (const ReceivedNotice& r : notices.Notices())
                if (r.hasRecord && r.record.event == 2)
                    text.assign(r.bytes.begin(), r.bytes.end());
            EXPECT_NE(text.find(row.refusal), std::string::npos) << text;
        }
        auto disconnect = reinterpret_cast<decltype(&VelDisconnect)>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleA(library.File("Linkwire.dll").c_str()), "VelDisconnect")));
        if (handle != 0 && disconnect != nullptr && notices.Count(8) == 0) {
            disconnect(handle);
            PumpUntil([&] { return notices.Count(8) > 0; }, 10000);
        }
    }
}

}  // namespace
