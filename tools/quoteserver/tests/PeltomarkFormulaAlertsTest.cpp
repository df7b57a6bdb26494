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
constexpr int kAnalysis = 1747;
constexpr int kAnalysisList = 1104;

// Literals are compiled as GBK, the program's code page.
std::string Gbk(const char* text) { return text; }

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

struct AnalysisSearch {
    DWORD process;
    HWND window = nullptr;
};

BOOL CALLBACK FindAnalysis(HWND window, LPARAM data)
{
    auto& found = *reinterpret_cast<AnalysisSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (process == found.process && IsWindowVisible(window) && GetDlgItem(window, kAnalysisList) != nullptr &&
        std::string(caption) == Gbk("预警分析")) {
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

// The shared quote area as the program left it: the counter and the first slot's count.
std::string AreaText()
{
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, "IPMTLJH_IDZJVI_KHBH_Z1GY59HG7H5Q");
    if (mapping == nullptr)
        return "not open";
    const auto* view = static_cast<const uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    std::string text = "not mapped";
    if (view != nullptr) {
        int32_t counter = 0, window = 0, first = 0;
        std::memcpy(&counter, view, 4);
        std::memcpy(&window, view + 8, 4);
        std::memcpy(&first, view + 280, 4);
        text = "counter " + std::to_string(counter) + " window " + std::to_string(window) + " slot0 " + std::to_string(first) +
               " code " + std::string(reinterpret_cast<const char*>(view + 272), 6);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return text;
}

}  // namespace

TEST(PeltomarkEndToEnd, AFormulaAlertOverDemoSharesFiresFromTheSharedQuotes)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());
    const std::vector<StockKey> shares{ShareA(), Key(0x1101, "600003"), Key(0x1201, "000001")};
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
    // The report lists the market: the stock tables are in before the alert file is read.
    HWND report = nullptr;
    ASSERT_NE(report = program.WaitForReport(), nullptr);
    const HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr);
    const HWND page = ActivePage(client);
    ASSERT_NE(page, nullptr);

    // The markets of the shares are filed (their stock lists are in the tables then).
    auto filed = [&](const char* name) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        return GetFileAttributesExA((folder.Path() + "InitDat\\" + name).c_str(), GetFileExInfoStandard, &data) &&
               data.nFileSizeLow > 6280;
    };
    ASSERT_TRUE(WaitUntil([&] { return filed("4352.int") && filed("4608.int"); }, 60000)) << "no market files";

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
    const auto seen = [&] {
        std::string lines;
        for (const std::string& line : server.Log())
            if (line.find("8000") != std::string::npos || line.find("shared") != std::string::npos)
                lines += line + "\n";
        return lines;
    };
    ASSERT_TRUE(WaitUntil([&] { return server.LogCount(" shared quotes: 3 stocks, 3 records") > 0; }, 30000))
        << "the server saw no shared-memory quote request for the three shares; code list of "
        << MarketTempFolder::ReadBytes(codeList).size() << " bytes; " << RemoteCell(alerts, program.ProcessId(), 0, 4)
        << "\n" << seen();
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
    }, 60000)) << "no hit row for 600000 at " << expected << "; " << RowCount(hits) << " rows, first "
                 << RemoteCell(hits, program.ProcessId(), 0, 0) << " " << RemoteCell(hits, program.ProcessId(), 0, 3)
                 << "; alert " << RemoteCell(alerts, program.ProcessId(), 0, 3) << " "
                 << RemoteCell(alerts, program.ProcessId(), 0, 4) << "; area " << AreaText() << "\n" << seen();
    EXPECT_EQ(RemoteCell(hits, program.ProcessId(), row, 1), Gbk("阳线系统"));
    EXPECT_FALSE(RemoteCell(hits, program.ProcessId(), row, 0).empty());
    EXPECT_EQ(RemoteCell(hits, program.ProcessId(), row, 2).size(), 11u) << "MM-DD hh:mm";
    const std::string prices = RemoteCell(hits, program.ProcessId(), row, 3);
    const double change = std::atof(prices.substr(prices.find('/') + 1).c_str());
    const double close = latest / 1.09 / 1000.0;
    EXPECT_NEAR(change, latest / 1000.0 - close, 0.02) << prices;

    // Flag 4: the prompt of the hit, built from it (the prompt also goes to the run log).
    const std::string runLog = folder.Path() + "Setting\\runlog.dat";
    EXPECT_TRUE(WaitUntil([&] { return MarketTempFolder::ReadBytes(runLog).find("预警条件:阳线系统") != std::string::npos; },
                          30000))
        << "no alert prompt";

    // 关闭选股: the run stops, and no hit follows the quotes that move after it.
    ASSERT_TRUE(PostMessageA(found.window, WM_COMMAND, MAKEWPARAM(kRun, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(found.window, kRun))));
    ASSERT_TRUE(WaitUntil([&] { return RemoteCell(alerts, program.ProcessId(), 0, 4) == Gbk("选股停止"); }, 30000));
    const int rows = RowCount(hits);
    ASSERT_EQ("ok", server.Control("price 1201 000001 +9%"));
    const int pushes = server.Server().Pushes();
    ASSERT_TRUE(WaitUntil([&] { return server.Server().Pushes() >= pushes + 3; }, 30000));
    EXPECT_EQ(RowCount(hits), rows);

    // 选股分析: "预警分析" of the program lists the same hits, alert by alert.
    ASSERT_TRUE(PostMessageA(found.window, WM_COMMAND, MAKEWPARAM(kAnalysis, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(found.window, kAnalysis))));
    AnalysisSearch analysis{program.ProcessId()};
    ASSERT_TRUE(WaitUntil([&] {
        analysis.window = nullptr;
        EnumWindows(FindAnalysis, reinterpret_cast<LPARAM>(&analysis));
        return analysis.window != nullptr;
    }, 30000)) << "选股分析 opened no analysis";
    const HWND listed = GetDlgItem(analysis.window, kAnalysisList);
    ASSERT_TRUE(WaitUntil([&] { return RowCount(listed) == rows; }, 10000)) << RowCount(listed) << " of " << rows;
    EXPECT_EQ(RemoteCell(listed, program.ProcessId(), 0, 1), Gbk("阳线系统"));
    EXPECT_EQ(RemoteCell(listed, program.ProcessId(), 0, 2).size(), 11u) << "MM-DD hh:mm";
    PostMessageA(analysis.window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(analysis.window); }, 10000));
}
