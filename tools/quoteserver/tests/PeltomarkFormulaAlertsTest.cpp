// End to end: the formula alerts of Peltomark.exe against the loopback server. An alert file
// watches three demo shares with 阳线; 预警系统 (30079) opens the alert manager of the formula
// library, 启动选股 sends the shared-memory quote request, the moved quotes fill the slots and
// the hit of a share above its open shows in the manager's hit list; 关闭选股 ends the run.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <commctrl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr int kAlertList = 1349;
constexpr int kHitList = 1219;
constexpr int kRun = 1529;

std::string Gbk(const char* utf8)
{
    wchar_t wide[256] = {};
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 256);
    char text[512] = {};
    WideCharToMultiByte(936, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// Setting\AlarmCondition.dat: one active alert "阳线系统" on the condition 阳线 (kind 2, daily),
// with sound, pop-up and keep watching, over the stocks.
Bytes AlertFile(const std::vector<StockKey>& stocks)
{
    Bytes file;
    auto put = [&](const void* value, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(value);
        file.insert(file.end(), bytes, bytes + size);
    };
    auto text = [&](const std::string& s) {
        file.push_back(static_cast<uint8_t>(s.size()));
        put(s.data(), s.size());
    };
    auto i32 = [&](int32_t v) { put(&v, 4); };
    auto u16 = [&](uint16_t v) { put(&v, 2); };
    i32(1);
    text(Gbk("阳线系统"));
    text("");
    u16(0x400E);
    i32(2);  // period
    text("AlarmSound.wav");
    i32(static_cast<int32_t>(stocks.size()));
    for (const StockKey& key : stocks) {
        text(std::string(key.code, 6));
        u16(key.type);
    }
    i32(1);  // a single condition
    i32(1);  // present
    text(Gbk("阳线"));
    i32(2);
    u16(6);
    text("");
    file.push_back(8);
    text("");
    text("");
    return file;
}

struct ManagerSearch {
    DWORD process;
    HWND window = nullptr;
};

BOOL CALLBACK FindManager(HWND window, LPARAM data)
{
    auto& found = *reinterpret_cast<ManagerSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == found.process && IsWindowVisible(window) && GetDlgItem(window, kAlertList) != nullptr &&
        GetDlgItem(window, kHitList) != nullptr) {
        found.window = window;
        return FALSE;
    }
    return TRUE;
}

// A row's check box in a list of another process: the item record lives in its memory.
bool RemoteCheck(HWND list, DWORD process, int row)
{
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process);
    if (target == nullptr)
        return false;
    void* remote = VirtualAllocEx(target, nullptr, sizeof(LVITEMA), MEM_COMMIT, PAGE_READWRITE);
    bool done = false;
    if (remote != nullptr) {
        LVITEMA item{};
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(2);
        DWORD_PTR result = 0;
        done = WriteProcessMemory(target, remote, &item, sizeof item, nullptr) &&
               SendMessageTimeoutA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote),
                                   SMTO_ABORTIFHUNG, 10000, &result) &&
               result != 0;
        VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    }
    CloseHandle(target);
    return done;
}

}  // namespace

TEST(PeltomarkEndToEnd, AFormulaAlertOverDemoSharesFiresFromTheSharedQuotes)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    const std::vector<StockKey> shares{ShareA(), Key(0x1101, "600001"), Key(0x1201, "000001")};
    // The share's previous close, and its quote held above the day's open (9 % over the close,
    // where the walk does not reach it again).
    ASSERT_EQ("ok", server.Control("price 1101 600000 +9%"));
    TestClient probe;
    ASSERT_TRUE(probe.Connect(server.Port()));
    ASSERT_TRUE(probe.LogIn("alice", "pw-alice"));
    ASSERT_TRUE(probe.Send(QuoteListRequest({ShareA()}, 60)));
    ASSERT_TRUE(probe.WaitFor([&] { return !probe.OfType(0x0201).empty(); }, 10000));
    const int32_t latest = PriceIn(probe.OfType(0x0201)[0], ShareA());
    ASSERT_GT(latest, 0);
    probe.Close();

    MarketTempFolder folder;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    CreateDirectoryA((folder.Path() + "Setting").c_str(), nullptr);
    const Bytes file = AlertFile(shares);
    MarketTempFolder::WriteBytes(folder.Path() + "Setting\\AlarmCondition.dat", std::string(file.begin(), file.end()));

    PeltomarkProgram program;
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND client = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (client = program.FindChild("MDIClient")) != nullptr; }, 60000));
    ASSERT_TRUE(WaitUntil([&] {
        for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
            if (s.loggedIn)
                return true;
        return false;
    }, 60000)) << "the program never logged in";
    HWND page = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        DWORD_PTR active = 0;
        if (SendMessageTimeoutA(client, WM_MDIGETACTIVE, 0, 0, SMTO_ABORTIFHUNG, 5000, &active))
            page = reinterpret_cast<HWND>(active);
        return page != nullptr;
    }, 30000));

    // 预警系统: the library's manager, its alert read from the file.
    ASSERT_TRUE(PostMessageA(page, WM_COMMAND, 30079, 0));
    ManagerSearch found{program.ProcessId()};
    ASSERT_TRUE(WaitUntil([&] {
        found.window = nullptr;
        EnumWindows(FindManager, reinterpret_cast<LPARAM>(&found));
        return found.window != nullptr;
    }, 30000)) << "30079 opened no alert manager";
    const HWND alerts = GetDlgItem(found.window, kAlertList);
    const HWND hits = GetDlgItem(found.window, kHitList);
    ASSERT_TRUE(WaitUntil([&] { return RowCount(alerts) == 1; }, 10000));
    EXPECT_EQ(RemoteCell(alerts, program.ProcessId(), 0, 0), Gbk("阳线系统"));
    EXPECT_EQ(RemoteCell(alerts, program.ProcessId(), 0, 2), Gbk("3支股票"));
    const std::string codeList = folder.Path() + "DownloadDataTemp\\CodeList\\CodeList.css";
    EXPECT_TRUE(MarketTempFolder::Exists(codeList)) << "the manager wrote the code list";

    ASSERT_TRUE(RemoteCheck(alerts, program.ProcessId(), 0));
    ASSERT_TRUE(PostMessageA(found.window, WM_COMMAND, MAKEWPARAM(kRun, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(found.window, kRun))));
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount(" shared quotes: 3 stocks, 3 records") > 0; }, 30000))
        << "the server saw no shared-memory quote request for the three shares";
    EXPECT_GE(server.LogCount("0x8000"), 1u) << "sent in a composite";

    // 600000's pinned quote lies above its open: its row shows that price against the close.
    char expected[32];
    std::snprintf(expected, sizeof expected, "%0.2f/", latest / 1000.0);
    int row = -1;
    ASSERT_TRUE(WaitUntil([&] {
        for (int i = 0; i < RowCount(hits); ++i)
            if (RemoteCell(hits, program.ProcessId(), i, 3).rfind(expected, 0) == 0)
                row = i;
        return row >= 0;
    }, 60000)) << "no hit row for 600000 at " << expected;
    EXPECT_EQ(RemoteCell(hits, program.ProcessId(), row, 1), Gbk("阳线系统"));
    EXPECT_FALSE(RemoteCell(hits, program.ProcessId(), row, 0).empty());
    EXPECT_EQ(RemoteCell(hits, program.ProcessId(), row, 2).size(), 11u) << "MM-DD hh:mm";
    const std::string prices = RemoteCell(hits, program.ProcessId(), row, 3);
    const double change = std::atof(prices.substr(prices.find('/') + 1).c_str());
    const double close = latest / 1.09 / 1000.0;
    EXPECT_NEAR(change, latest / 1000.0 - close, 0.02) << prices;

    // 关闭选股: the run stops, and no hit follows the quotes that move after it.
    ASSERT_TRUE(PostMessageA(found.window, WM_COMMAND, MAKEWPARAM(kRun, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(found.window, kRun))));
    ASSERT_TRUE(WaitUntil([&] { return RemoteCell(alerts, program.ProcessId(), 0, 4) == Gbk("选股停止"); }, 30000));
    const int rows = RowCount(hits);
    ASSERT_EQ("ok", server.Control("price 1201 000001 +9%"));
    const int pushes = server.Server().Pushes();
    ASSERT_TRUE(WaitUntil([&] { return server.Server().Pushes() >= pushes + 3; }, 30000));
    EXPECT_EQ(RowCount(hits), rows);
}
