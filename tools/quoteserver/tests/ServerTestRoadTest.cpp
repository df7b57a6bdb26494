// The server test of the real Linkwire.dll against a loopback quote server and a dead port: the rows' bands and
// ranking, the quote sites written back in ranking order with the fastest current and every
// other byte of Communication.ini kept, and the caller's ini file in file mode.
#include <winsock2.h>
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include "LinkwireCopy.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "commlib/LinkwireApi.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/SiteCommonInfo.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/market/tests/QuoteServerProcess.h"

namespace {

HWND FindTestWindow()
{
    struct Search { HWND found; } search = {nullptr};
    ::EnumWindows([](HWND window, LPARAM data) -> BOOL {
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        char caption[64] = {};
        ::GetWindowTextA(window, caption, sizeof caption);
        if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) && lstrcmpA(caption, "优选服务器") == 0) {
            reinterpret_cast<Search*>(data)->found = window;
            return FALSE;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct Row {
    std::string name, host, port, status;
};

std::vector<Row> ReadRows(HWND window)
{
    std::vector<Row> rows;
    HWND list = ::GetDlgItem(window, 11018);
    const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        Row row;
        std::string* fields[] = {&row.name, &row.host, &row.port, &row.status};
        for (int c = 0; c < 4; ++c) {
            char text[260] = {};
            LVITEMA item = {};
            item.iSubItem = c;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            *fields[c] = text;
        }
        rows.push_back(row);
    }
    return rows;
}

std::string ButtonText(HWND window)
{
    char text[32] = {};
    ::GetDlgItemTextA(window, IDOK, text, sizeof text);
    return text;
}

// Runs act on this thread's timer, inside the server test's wait, until it answers true
// (looked at every 50 ms; after 60 s the window is closed and the test fails).
class WhileWaiting {
public:
    explicit WhileWaiting(std::function<bool(HWND)> act) : act_(std::move(act))
    {
        Current() = this;
        since_ = ::GetTickCount();
        timer_ = ::SetTimer(nullptr, 0, 50, Tick);
    }
    ~WhileWaiting()
    {
        ::KillTimer(nullptr, timer_);
        Current() = nullptr;
        EXPECT_TRUE(done_) << "the server test never reached the awaited state";
    }

private:
    static WhileWaiting*& Current()
    {
        static WhileWaiting* current = nullptr;
        return current;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        WhileWaiting* self = Current();
        if (!self || self->done_)
            return;
        HWND window = FindTestWindow();
        if (window && self->act_(window)) {
            self->done_ = true;
            return;
        }
        if (::GetTickCount() - self->since_ > 60000 && window) {
            self->done_ = false;
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        }
    }
    std::function<bool(HWND)> act_;
    UINT_PTR timer_ = 0;
    DWORD since_ = 0;
    bool done_ = false;
};

// Runs the server test in site-list mode until every row has its result; the rows then.
std::vector<Row> RunSiteTest(LibraryCopy& library, size_t rowCount, int* secondStart)
{
    std::vector<Row> rows;
    WhileWaiting finish([&](HWND window) {
        if (secondStart && *secondStart < 0)
            *secondStart = library.SrvTest(nullptr, 0, nullptr);  // a second start while it runs
        // The window's thread sorts the rows just before its button reads 测试 again: rows read
        // before the button could be half sorted.
        if (ButtonText(window) != "测试")
            return false;
        std::vector<Row> now = ReadRows(window);
        if (now.size() != rowCount)
            return false;
        for (const Row& r : now)
            if (r.status == "准备测试" || r.status.empty() || r.status.back() == ' ')
                return false;
        rows = now;
        ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);  // 登录: write the results and close
        return true;
    });
    EXPECT_EQ(library.SrvTest(nullptr, 0, nullptr), 1);
    return rows;
}

// The fast site answers within the second its connection started; a dead port fails and ranks
// last; after closing, the quote sites stand in ranking order with the fastest current and
// every other section as it was. A server stalled for 2 s shows the next band.
TEST(ServerTest, RanksTheQuoteSitesAndWritesThemBackInOrder)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    LibraryCopy library;
    const std::string ini = library.CommIni();
    CommSiteSettings settings;
    SiteCommonInfo common = {};
    common.mainLogin[0] = 1;
    lstrcpyA(common.currentSite[0], "行情-死");
    lstrcpyA(common.currentSite[1], "期货-F");
    ASSERT_TRUE(settings.WriteSiteCommonInfo(&common, ini.c_str()));
    AddSite(settings, ini, "行情-死", DeadPort());
    AddSite(settings, ini, "期货-F", 7100);
    AddSite(settings, ini, "行情-快", server.Port());
    const std::string before = MarketTempFolder::ReadBytes(ini);
    ASSERT_TRUE(library.Load());
    // Begin just after a tick of the clock, so that the login answer comes within that second.
    for (const time_t now = std::time(nullptr); std::time(nullptr) == now;)
        ::SwitchToThread();
    int second = -1;
    std::vector<Row> rows = RunSiteTest(library, 2, &second);
    EXPECT_EQ(second, 1) << "a second start only shows the open window";
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "快");
    EXPECT_EQ(rows[0].status, "最快 (<=0)");
    EXPECT_EQ(rows[0].host, "127.0.0.1");
    EXPECT_EQ(rows[0].port, std::to_string(server.Port()));
    EXPECT_EQ(rows[1].name, "死");
    EXPECT_EQ(rows[1].status, "连接站点失败");

    const std::string after = MarketTempFolder::ReadBytes(ini);
    std::vector<CString> order;
    settings.ListSites(order, 1, ini.c_str());
    ASSERT_EQ(order.size(), 2u);
    EXPECT_STREQ(order[0], "行情-快");
    EXPECT_STREQ(order[1], "行情-死");
    SiteCommonInfo stored = {};
    ASSERT_GT(settings.ReadSiteCommonInfo(&stored, ini.c_str()), 0);
    EXPECT_STREQ(stored.currentSite[0], "行情-快");
    EXPECT_STREQ(stored.currentSite[1], "期货-F");
    const std::string otherBefore = OtherSections(before), otherAfter = OtherSections(after);
    ASSERT_NE(otherBefore.find("[期货-F]"), std::string::npos);
    EXPECT_EQ(otherAfter.substr(otherAfter.find("[期货-F]")), otherBefore.substr(otherBefore.find("[期货-F]")))
        << "the other sites' bytes are kept";

    // Stalled for 2 s from just after a tick: the answer comes one or two seconds later.
    for (const time_t now = std::time(nullptr); std::time(nullptr) == now;)
        ::SwitchToThread();
    EXPECT_EQ(server.Control("stall 2000").rfind("ok", 0), 0u);
    rows = RunSiteTest(library, 2, nullptr);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "快");
    EXPECT_EQ(rows[0].status, "较快 (>0 <=5)");
    EXPECT_EQ(rows[1].status, "连接站点失败");
}

// A line to a server program's control port; its answer line.
std::string ControlLine(uint16_t port, const std::string& line)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    DWORD timeout = 10000;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    std::string answer;
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const std::string text = line + "\n";
        send(s, text.data(), static_cast<int>(text.size()), 0);
        char c;
        while (recv(s, &c, 1, 0) == 1 && c != '\n')
            answer += c;
    }
    closesocket(s);
    return answer;
}

// Two servers and a dead port in one run: the one stalled for 2 s shows the next band and
// ranks behind the fast one, the dead port last; the quote sites are written back in that order.
TEST(ServerTest, TwoServersAndADeadPortRankByTheirAnswers)
{
    InProcessServer fast([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(fast.Started());
    // The market tables are the process's own: the second server runs as a program.
    std::string data = DemoFolder();
    data.pop_back();  // no backslash before the closing quote: it would escape it
    const uint16_t slowControl = DeadPort();
    QuoteServerProcess slowServer;
    ASSERT_TRUE(slowServer.Start("--accept-any --port 0 --control-port " + std::to_string(slowControl) + " --data \"" +
                                 data + "\""));
    const uint16_t slowPort = slowServer.WaitForPort(30000);
    ASSERT_NE(slowPort, 0) << slowServer.Output();
    LibraryCopy library;
    const std::string ini = library.CommIni();
    CommSiteSettings settings;
    SiteCommonInfo common = {};
    common.mainLogin[0] = 1;
    lstrcpyA(common.currentSite[0], "行情-死");
    ASSERT_TRUE(settings.WriteSiteCommonInfo(&common, ini.c_str()));
    AddSite(settings, ini, "行情-死", DeadPort());
    AddSite(settings, ini, "行情-慢", slowPort);
    AddSite(settings, ini, "行情-快", fast.Port());
    ASSERT_TRUE(library.Load());
    // From just after a tick of the clock: the fast answer comes within that second, the
    // stalled one a second or two later.
    for (const time_t now = std::time(nullptr); std::time(nullptr) == now;)
        ::SwitchToThread();
    ASSERT_EQ(ControlLine(slowControl, "stall 2000").rfind("ok", 0), 0u);
    const std::vector<Row> rows = RunSiteTest(library, 3, nullptr);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "快");
    EXPECT_EQ(rows[0].status, "最快 (<=0)");
    EXPECT_EQ(rows[1].name, "慢");
    EXPECT_EQ(rows[1].status, "较快 (>0 <=5)");
    EXPECT_EQ(rows[1].port, std::to_string(slowPort));
    EXPECT_EQ(rows[2].name, "死");
    EXPECT_EQ(rows[2].status, "连接站点失败");
    std::vector<CString> order;
    settings.ListSites(order, 1, ini.c_str());
    ASSERT_EQ(order.size(), 3u);
    EXPECT_STREQ(order[0], "行情-快");
    EXPECT_STREQ(order[1], "行情-慢");
    EXPECT_STREQ(order[2], "行情-死");
    SiteCommonInfo stored = {};
    ASSERT_GT(settings.ReadSiteCommonInfo(&stored, ini.c_str()), 0);
    EXPECT_STREQ(stored.currentSite[0], "行情-快");
}

TEST(ServerTest, FileModeWritesTheCallersSectionAndFillsItsList)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    LibraryCopy library;
    ASSERT_TRUE(library.Load());
    const std::string file = library.File("caller.ini");
    const std::string value = "127.0.0.1:" + std::to_string(server.Port());
    ::WritePrivateProfileStringA("行情服务地址", "行情-甲", value.c_str(), file.c_str());
    ::WritePrivateProfileStringA("行情服务地址", "乙", "127.0.0.1", file.c_str());
    ::WritePrivateProfileStringA("行情服务地址", "空", "", file.c_str());
    ::WritePrivateProfileStringA("其他", "键", "值", file.c_str());
    HWND combo = ::CreateWindowExA(0, "ComboBox", "", CBS_DROPDOWNLIST | WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old"));
    EXPECT_EQ(library.SrvTest(nullptr, 0, combo), 0) << "a result list without a file name is refused";
    std::vector<Row> rows;
    {
        WhileWaiting finish([&](HWND window) {
            if (ButtonText(window) != "测试")
                return false;
            std::vector<Row> now = ReadRows(window);
            if (now.size() != 2 || now[0].status.back() == ' ' ||
                now[0].status == "准备测试")
                return false;
            rows = now;
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        EXPECT_EQ(library.SrvTest(file.c_str(), 0, combo), 1);
    }
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "甲");
    EXPECT_EQ(rows[1].name, "乙");
    EXPECT_EQ(rows[1].port, "9999") << "a value without a port";
    char text[128] = {};
    ::GetPrivateProfileStringA("行情服务地址", "甲", "", text, sizeof text, file.c_str());
    EXPECT_EQ(std::string(text), value);
    ::GetPrivateProfileStringA("行情服务地址", "乙", "", text, sizeof text, file.c_str());
    EXPECT_STREQ(text, "127.0.0.1:9999");
    ::GetPrivateProfileStringA("行情服务地址", "行情-甲", "gone", text, sizeof text, file.c_str());
    EXPECT_STREQ(text, "gone");
    ::GetPrivateProfileStringA("其他", "键", "", text, sizeof text, file.c_str());
    EXPECT_STREQ(text, "值");
    ASSERT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    ::SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "甲");
    ::DestroyWindow(combo);
}

// Seeded random 行情服务地址 sections (loopback hosts only): one row per key with a value, and
// the section written back holds one "host:port" key per row.
TEST(ServerTest, RandomAddressSectionsListAndWriteBackEveryRow)
{
    LibraryCopy library;
    ASSERT_TRUE(library.Load());
    HWND combo = ::CreateWindowExA(0, "ComboBox", "", CBS_DROPDOWNLIST | WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    const char* portForms[] = {"", ":", ":0", ":1", ":65535", ":99999", ":-5", ":x", "::"};
    const char keyLetters[] = "abAB-_1行情甲";
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        const std::string file = library.File(("random" + std::to_string(seed) + ".ini").c_str());
        int withValue = 0;
        for (int i = 0; i < 6; ++i) {
            std::string key = "k" + std::to_string(i);
            for (int n = std::rand() % 5; n > 0; --n)
                key += keyLetters[std::rand() % (sizeof keyLetters - 1)];
            const bool empty = std::rand() % 4 == 0;
            const std::string value = empty ? "" : "127.0.0.1" + std::string(portForms[std::rand() % 9]);
            withValue += !empty;
            ::WritePrivateProfileStringA("行情服务地址", key.c_str(), value.c_str(), file.c_str());
        }
        size_t rows = 0;
        {
            WhileWaiting finish([&](HWND window) {
                if (ButtonText(window) != "测试")
                    return false;
                std::vector<Row> now = ReadRows(window);
                for (const Row& r : now)
                    if (r.status.empty() || r.status.back() == ' ')
                        return false;
                rows = now.size();
                ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                return true;
            });
            EXPECT_EQ(library.SrvTest(file.c_str(), 0, combo), 1);
        }
        EXPECT_EQ(rows, static_cast<size_t>(withValue));
        char keys[4096] = {};
        const DWORD got = ::GetPrivateProfileStringA("行情服务地址", nullptr, "", keys, sizeof keys, file.c_str());
        size_t written = 0;
        for (const char* key = keys; key < keys + got && *key; key += std::strlen(key) + 1) {
            char value[300] = {};
            ::GetPrivateProfileStringA("行情服务地址", key, "", value, sizeof value, file.c_str());
            EXPECT_EQ(std::string(value).rfind("127.0.0.1:", 0), 0u) << key << "=" << value;
            ++written;
        }
        EXPECT_LE(written, rows) << "keys that share the text after their \"-\" are one";
        EXPECT_EQ(static_cast<size_t>(::SendMessageA(combo, CB_GETCOUNT, 0, 0)), rows);
    }
    ::DestroyWindow(combo);
}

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

// Started from the login dialog, the test refills its site list with "name(host)" entries and
// selects the fastest; 登录 then takes that site.
TEST(ServerTest, FromTheLoginDialogItsSiteListShowsTheRanking)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    LibraryCopy library;
    const std::string ini = library.CommIni();
    CommSiteSettings settings;
    SiteCommonInfo common = {};
    common.mainLogin[0] = 1;
    lstrcpyA(common.currentSite[0], "行情-死");
    ASSERT_TRUE(settings.WriteSiteCommonInfo(&common, ini.c_str()));
    AddSite(settings, ini, "行情-死", DeadPort());
    AddSite(settings, ini, "行情-快", server.Port());
    ASSERT_TRUE(library.Load());
    auto setOptions = library.SetCommOptions();
    ASSERT_NE(setOptions, nullptr);
    std::vector<std::string> entries;
    int selected = -2;
    int stage = 0;
    ConnectInfo caller = {};
    int answer = 0;
    {
        // One timer walks the road: the login dialog, its server-test button, the finished
        // test closed, the refilled list read, 登录.
        struct Road { std::function<void()> tick; } road;
        static Road* current = nullptr;
        current = &road;
        const DWORD since = ::GetTickCount();
        road.tick = [&] {
            HWND login = FindLoginDialog();
            if (::GetTickCount() - since > 90000) {
                if (HWND test = FindTestWindow())
                    ::PostMessageA(test, WM_COMMAND, IDCANCEL, 0);
                if (login)
                    ::PostMessageA(login, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            if (stage == 0 && login) {
                ::PostMessageA(login, WM_COMMAND, MAKEWPARAM(11026, BN_CLICKED), 0);
                stage = 1;
            } else if (stage == 1) {
                HWND test = FindTestWindow();
                if (!test || ButtonText(test) != "测试")
                    return;
                std::vector<Row> rows = ReadRows(test);
                if (rows.size() != 2 || rows[1].status == "准备测试" || rows[1].status.back() == ' ' ||
                    rows[0].status.back() == ' ')
                    return;
                ::PostMessageA(test, WM_COMMAND, IDCANCEL, 0);
                stage = 2;
            } else if (stage == 2 && login && !FindTestWindow()) {
                HWND combo = ::GetDlgItem(login, 1068);
                const int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
                char text[256];
                for (int i = 0; i < count; ++i) {
                    ::SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                    entries.push_back(text);
                }
                const int index = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
                if (index >= 0) {
                    ::SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
                    selected = std::string(text) == "快(127.0.0.1)" ? 1 : 0;
                }
                ::PostMessageA(login, WM_COMMAND, IDOK, 0);
                stage = 3;
            }
        };
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { current->tick(); });
        answer = setOptions(nullptr, nullptr, &caller, 0x01, 1);
        ::KillTimer(nullptr, timer);
        current = nullptr;
    }
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(entries, (std::vector<std::string>{"快(127.0.0.1)", "死(127.0.0.1)"}));
    EXPECT_EQ(selected, 1) << "the fastest is selected";
    EXPECT_EQ(answer, 1);
    EXPECT_STREQ(caller.siteName, "行情-快");
    EXPECT_EQ(caller.port, server.Port());
    SiteCommonInfo stored = {};
    ASSERT_GT(settings.ReadSiteCommonInfo(&stored, ini.c_str()), 0);
    EXPECT_STREQ(stored.currentSite[0], "行情-快");
}

}  // namespace
