// The hidden connection speed test of the login dialog, in the real Linkwire.dll against
// loopback quote servers and a dead port: each quote site tried once from the current one, the
// results in the list, and 登录 writing the sites back fastest first; a budget of 0 saves nothing.
#include <winsock2.h>
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include "LinkwireCopy.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "shared/market/SiteCommonInfo.h"

namespace {

HWND FindOwnWindow(const char* caption, bool visibleOnly)
{
    struct Search { const char* caption; bool visible; HWND found; } search = {caption, visibleOnly, nullptr};
    ::EnumWindows([](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        char text[64] = {};
        ::GetWindowTextA(window, text, sizeof text);
        if (process == ::GetCurrentProcessId() && (!s->visible || ::IsWindowVisible(window)) &&
            lstrcmpA(text, s->caption) == 0) {
            s->found = window;
            return FALSE;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindSpeedTest() { return FindOwnWindow("服务器连接速度测试", false); }
HWND FindLogin() { return FindOwnWindow("登录", true); }

std::string ItemText(HWND window, int id)
{
    char text[512] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

std::vector<std::string> ListLines(HWND window)
{
    std::vector<std::string> lines;
    HWND list = ::GetDlgItem(window, 11030);
    const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] = {};
        ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

// A result line: the site name, blanks, the status text and the seconds as "%.3f".
struct Line {
    std::string name, status;
    int ms = -1;
};
Line Parse(const std::string& text)
{
    Line line;
    const size_t blank = text.find(' ');
    line.name = text.substr(0, blank);
    size_t digits = text.size();
    while (digits > 0 && (std::isdigit(static_cast<unsigned char>(text[digits - 1])) || text[digits - 1] == '.'))
        --digits;
    const size_t from = text.find_first_not_of(' ', blank);
    line.status = from == std::string::npos || from > digits ? "" : text.substr(from, digits - from);
    line.ms = static_cast<int>(std::atof(text.substr(digits).c_str()) * 1000.0 + 0.5);
    return line;
}

// Opens the login dialog through code 0x01 and runs step on a 50 ms timer while it is open
// (step answers true once it has closed the dialog); after 60 s the dialog is cancelled.
int RunLogin(LibraryCopy& library, std::function<bool(HWND login)> step, bool* finished)
{
    struct Road { std::function<void()> tick; } road;
    static Road* current = nullptr;
    current = &road;
    const DWORD since = ::GetTickCount();
    *finished = false;
    road.tick = [&] {
        HWND login = FindLogin();
        if (!login || *finished)
            return;
        if (::GetTickCount() - since > 60000) {
            ::PostMessageA(login, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        *finished = step(login);
    };
    ConnectInfo caller = {};
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { current->tick(); });
    const int answer = library.SetCommOptions()(nullptr, nullptr, &caller, 0x01, 1);
    ::KillTimer(nullptr, timer);
    current = nullptr;
    return answer;
}

// A loopback port whose connections are taken into the backlog and never answered.
class SilentListener {
public:
    SilentListener()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int len = sizeof addr;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(socket_, 8) == 0 &&
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
    }
    ~SilentListener() { ::closesocket(socket_); }
    uint16_t Port() const { return port_; }

private:
    SOCKET socket_ = INVALID_SOCKET;
    uint16_t port_ = 0;
};

void WriteCommon(const std::string& ini, const char* current)
{
    CommSiteSettings settings;
    SiteCommonInfo common = {};
    common.mainLogin[0] = 1;
    common.fastestOnReconnect = 1;
    lstrcpyA(common.currentSite[0], current);
    lstrcpyA(common.currentSite[1], "期货-F");
    ASSERT_TRUE(settings.WriteSiteCommonInfo(&common, ini.c_str()));
}

// Four quote sites from the current one: the dead port fails with the session's text, two
// servers log in, one stalled past the wait of 2 s times out; the one futures site is not
// tried. 登录 then writes the logged-in ones fastest first (current), then the others in the
// order tried; a second login dialog does not start the test again.
TEST(SpeedTest, TriesEachQuoteSiteOnceAndWritesThemBackFastestFirst)
{
    // One quote server per process (its markets are process-wide): both fast sites use it; the
    // slow one is a listener that accepts and never answers.
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    SilentListener slow;
    ASSERT_NE(slow.Port(), 0);
    LibraryCopy library;
    const std::string ini = library.CommIni();
    CommSiteSettings settings;
    WriteCommon(ini, "行情-死");
    AddSite(settings, ini, "行情-甲", server.Port());
    AddSite(settings, ini, "行情-死", DeadPort());
    AddSite(settings, ini, "行情-乙", server.Port());
    AddSite(settings, ini, "行情-慢", slow.Port());
    AddSite(settings, ini, "期货-F", server.Port());
    ::WritePrivateProfileStringA("通讯测试时间", "自动连接测试最长等待时间", "2",
                                 library.File("Setting\\Peltomark.ini").c_str());
    const std::string before = MarketTempFolder::ReadBytes(ini);
    ASSERT_TRUE(library.Load());

    std::vector<std::string> lines;
    std::string summary;
    bool sawTest = false, finished = false;
    EXPECT_EQ(RunLogin(library, [&](HWND login) {
        HWND test = FindSpeedTest();
        sawTest = sawTest || test;
        if (!test || ItemText(test, 11033).rfind("测试结束", 0) != 0)
            return false;
        EXPECT_FALSE(::IsWindowVisible(test));
        lines = ListLines(test);
        summary = ItemText(test, 11033);
        ::PostMessageA(login, WM_COMMAND, IDOK, 0);
        return true;
    }, &finished), 1);
    ASSERT_TRUE(finished) << "the test never finished";
    EXPECT_TRUE(sawTest);
    EXPECT_EQ(FindSpeedTest(), nullptr) << "登录 closes the test";
    EXPECT_EQ(summary, "测试结束!结果查看下面列表.\n成功:2, 失败:1, 错误:0, 未测试:0");
    ASSERT_EQ(lines.size(), 4u);
    const Line dead = Parse(lines[0]), b = Parse(lines[1]), stalled = Parse(lines[2]), a = Parse(lines[3]);
    EXPECT_EQ(dead.name, "行情-死");
    EXPECT_FALSE(dead.status.empty());
    for (const char* fixed : {">>", "测试失败", "测试错误", "未测试"})
        EXPECT_NE(dead.status, fixed) << "the session's own text";
    EXPECT_EQ(b.name, "行情-乙");
    EXPECT_EQ(b.status, ">>");
    EXPECT_EQ(stalled.name, "行情-慢");
    EXPECT_EQ(stalled.status, "测试失败");
    EXPECT_GE(stalled.ms, 2000);
    EXPECT_EQ(a.name, "行情-甲");
    EXPECT_EQ(a.status, ">>");

    // Fastest first; equal times keep the order tried (乙 before 甲).
    const std::string fastest = a.ms < b.ms ? "行情-甲" : "行情-乙";
    const std::string next = a.ms < b.ms ? "行情-乙" : "行情-甲";
    std::vector<CString> order;
    settings.ListSites(order, 1, ini.c_str());
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(std::string(order[0]), fastest);
    EXPECT_EQ(std::string(order[1]), next);
    EXPECT_EQ(std::string(order[2]), "行情-死");
    EXPECT_EQ(std::string(order[3]), "行情-慢");
    SiteCommonInfo stored = {};
    ASSERT_GT(settings.ReadSiteCommonInfo(&stored, ini.c_str()), 0);
    EXPECT_EQ(std::string(stored.currentSite[0]), fastest);
    EXPECT_STREQ(stored.currentSite[1], "期货-F");
    const std::string after = MarketTempFolder::ReadBytes(ini);
    const std::string otherBefore = OtherSections(before), otherAfter = OtherSections(after);
    ASSERT_NE(otherAfter.find("[期货-F]"), std::string::npos);
    EXPECT_EQ(otherAfter.substr(otherAfter.find("[期货-F]")), otherBefore.substr(otherBefore.find("[期货-F]")));

    // Once per loaded library.
    bool started = false;
    EXPECT_EQ(RunLogin(library, [&](HWND login) {
        started = FindSpeedTest() != nullptr;
        ::PostMessageA(login, WM_COMMAND, IDOK, 0);
        return true;
    }, &finished), 1);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(started);
}

// Without the wait key the wait and so the budget are 0: the current site is tried, no other,
// and 登录 saves nothing.
TEST(SpeedTest, BudgetOfZeroSavesNothing)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    LibraryCopy library;
    const std::string ini = library.CommIni();
    CommSiteSettings settings;
    WriteCommon(ini, "行情-乙");
    AddSite(settings, ini, "行情-甲", server.Port());
    AddSite(settings, ini, "行情-乙", server.Port());
    ::WritePrivateProfileStringA("其他", "键", "值", library.File("Setting\\Peltomark.ini").c_str());
    ASSERT_TRUE(library.Load());
    bool sawTest = false, finished = false;
    std::string label;
    std::vector<std::string> lines;
    EXPECT_EQ(RunLogin(library, [&](HWND login) {
        HWND test = FindSpeedTest();
        label = test ? ItemText(test, 11033) : "(none)";
        sawTest = test && label.rfind("开始测试", 0) == 0;
        if (!test || ListLines(test).empty())
            return false;  // the current site's attempt still runs
        lines = ListLines(test);
        ::PostMessageA(login, WM_COMMAND, IDOK, 0);
        return true;
    }, &finished), 1);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(sawTest) << label;
    ASSERT_EQ(lines.size(), 1u) << "no site after the current one";
    EXPECT_EQ(Parse(lines[0]).name, "行情-乙");
    EXPECT_EQ(Parse(lines[0]).status, ">>");
    EXPECT_EQ(FindSpeedTest(), nullptr);
    SiteCommonInfo stored = {};
    ASSERT_GT(settings.ReadSiteCommonInfo(&stored, ini.c_str()), 0);
    std::vector<CString> order;
    settings.ListSites(order, 1, ini.c_str());
    ASSERT_EQ(order.size(), 2u);
    EXPECT_STREQ(order[0], "行情-甲");
    EXPECT_STREQ(order[1], "行情-乙");
    EXPECT_STREQ(stored.currentSite[0], "行情-乙");
}

}  // namespace
