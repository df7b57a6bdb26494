// The trading-system selection tool in the running program: 分析 → 交易系统优选 (command 30083,
// which the main window hands to the active page frame) opens "交易优选" over the real
// Calcforge.dll, owned by the formula manager and listing the formula manager's trading
// systems; the checked system runs over the default security and its row fills; 退出 closes it.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr int kList = 1104, kDefaultStock = 7106, kNotice = 7116;

std::string TextOf(HWND window)
{
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Sets a row's check box in the other process: the item record lives in its memory.
bool RemoteCheck(HWND list, DWORD process, int row)
{
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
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

// Whether the program has asked the server for the report's quotes: its rows are filled then.
bool AskedForQuotes(InProcessServer& server)
{
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        if (s.loggedIn)
            for (uint16_t type : s.requestTypes)
                if (type == 0x0201 || type == 0x0203)
                    return true;
    return false;
}

bool IsFigure(const std::string& text)
{
    return !text.empty() && text.size() >= 4 && text[text.size() - 3] == '.';
}

}  // namespace

TEST(PeltomarkEndToEndExchOptimize, TheAnalysisMenuItemOpensTheToolWhichTestsTheCheckedSystem)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    // Local day bars up to the last weekday, so that the default test period (the year up to
    // today) holds bars whenever the test runs.
    DemoMarketOptions demo = SmallDemo();
    demo.endDate = 0;
    demo.years = 2;
    ASSERT_GT(DemoMarket(demo).Write(folder.Path()), 0);
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    ASSERT_TRUE(program.Start(folder.Path()));
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (report = program.FindChild("VELGridCtrl")) != nullptr; }, 60000)) << "no report";
    ASSERT_TRUE(WaitUntil([&] { return AskedForQuotes(server); }, 30000)) << "the quote report asked for nothing";
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
        << "the program's start-up windows stay open";
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    // The tool tests the current security: a chart page of the report's first row is opened.
    const HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr);
    const HWND reportPage = ActivePage(client);
    const LPARAM firstRow = MAKELPARAM(40, 27 + 10);
    PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
    PostMessageA(report, WM_LBUTTONUP, 0, firstRow);
    PostMessageA(report, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(WaitUntil([&] { const HWND p = ActivePage(client); return p != nullptr && p != reportPage; }, 30000))
        << "Enter opened no chart page";

    HWND tool = nullptr;
    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, 30083, 0));
    ASSERT_TRUE(WaitUntil([&] { return (tool = VisibleWindowOf(program.ProcessId(), "交易优选")) != nullptr; }, 30000))
        << "30083 opened no 交易优选";
    const HWND owner = GetWindow(tool, GW_OWNER);
    EXPECT_EQ(TextOf(owner), "公式管理") << "the formula manager owns it";
    const HWND list = GetDlgItem(tool, kList);
    ASSERT_NE(list, nullptr);
    // The default trading systems of the manager's 交易系统 tree, in tree order.
    ASSERT_EQ(RowCount(list), 2);
    EXPECT_EQ(RemoteCell(list, program.ProcessId(), 0, 0), "均线交叉");
    EXPECT_EQ(RemoteCell(list, program.ProcessId(), 1, 0), "MACD交叉");
    EXPECT_EQ(TextOf(GetDlgItem(tool, IDOK)), "开始");

    PostMessageA(tool, WM_COMMAND, MAKEWPARAM(kDefaultStock, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(tool, kDefaultStock)));
    ASSERT_TRUE(RemoteCheck(list, program.ProcessId(), 0));
    PostMessageA(tool, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(tool, IDOK)));
    const HWND notice = GetDlgItem(tool, kNotice);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(notice) && TextOf(notice) == "完成优选!"; }, 120000))
        << "the sequence never ended: " << TextOf(notice);
    EXPECT_EQ(TextOf(GetDlgItem(tool, IDOK)), "停止");
    for (int column = 2; column <= 6; ++column)
        EXPECT_TRUE(IsFigure(RemoteCell(list, program.ProcessId(), 0, column))) << "column " << column;
    // A fresh install saves no test period: the default one over the demo's days books trades.
    EXPECT_GT(std::atof(RemoteCell(list, program.ProcessId(), 0, 5).c_str()), 0.0) << "交易数: nothing was tested";
    EXPECT_NE(RemoteCell(list, program.ProcessId(), 0, 2), "0.00") << "利润率";
    std::string row;
    for (int column = 0; column <= 6; ++column)
        row += RemoteCell(list, program.ProcessId(), 0, column) + " | ";
    std::printf("the tested row: %s\n", row.c_str());
    EXPECT_EQ(RemoteCell(list, program.ProcessId(), 1, 2), "") << "the unchecked system was not tested";

    PostMessageA(tool, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(tool); }, 30000)) << "退出 closes the tool";
}
