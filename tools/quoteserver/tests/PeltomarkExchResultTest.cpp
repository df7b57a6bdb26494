// The back-test's result in the running program: 分析 → 系统测试 (command 30086, the tool
// request 0x950 of the formula library) tests the saved settings (on a fresh install the first
// trading system over the current security and the year up to today) over the demo market and
// shows "评测结果" with the report of the run; 关闭窗口 ends the request.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <commctrl.h>
#include <richedit.h>
#include <cstdlib>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr int kTab = 7038, kClose = 7087, kReport = 50004;
constexpr char kCaption[] = "交易系统-均线交叉(5,20)-评测结果";

// The rich edit's text in code page 936, read through memory of the other process.
std::string RemoteReportText(HWND edit, DWORD process)
{
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (target == nullptr)
        return "(no access)";
    constexpr size_t kText = 32 * 1024;
    auto* remote = static_cast<uint8_t*>(VirtualAllocEx(target, nullptr, sizeof(GETTEXTEX) + kText, MEM_COMMIT, PAGE_READWRITE));
    std::string text = "(no memory)";
    if (remote != nullptr) {
        GETTEXTEX ask{static_cast<DWORD>(kText - 1), GT_USECRLF, 936, nullptr, nullptr};
        std::string buffer(kText, '\0');
        DWORD_PTR length = 0;
        if (WriteProcessMemory(target, remote, &ask, sizeof ask, nullptr) &&
            SendMessageTimeoutA(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(remote), reinterpret_cast<LPARAM>(remote + sizeof ask),
                                SMTO_ABORTIFHUNG, 10000, &length) &&
            ReadProcessMemory(target, remote + sizeof ask, buffer.data(), kText - 1, nullptr))
            text = buffer.substr(0, length);
        VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    }
    CloseHandle(target);
    return text;
}

// The next tab, as the arrow key on the tab control chooses it: the control tells the dialog.
void NextTab(HWND dialog)
{
    const HWND tabs = GetDlgItem(dialog, kTab);
    PostMessageA(tabs, WM_KEYDOWN, VK_RIGHT, 1);
    PostMessageA(tabs, WM_KEYUP, VK_RIGHT, 0xC0000001);
}

std::string TestBinFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string s = path;
    return s.substr(0, s.find_last_of("\\/") + 1);
}

std::string LineWith(const std::string& text, const std::string& piece)
{
    const size_t at = text.find(piece);
    if (at == std::string::npos)
        return "<no " + piece + ">";
    const size_t start = text.rfind("\r\n", at);
    const size_t from = start == std::string::npos ? 0 : start + 2;
    return text.substr(from, text.find("\r\n", at) - from);
}

std::string ValueAfter(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    if (at == std::string::npos)
        return "<no " + label + ">";
    const size_t from = at + label.size();
    return text.substr(from, text.find_first_of(" \r", from) - from);
}

}  // namespace

TEST(PeltomarkEndToEndExchResult, TheTestRequestRunsTheDemoMarketAndShowsTheReport)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    DemoMarketOptions demo = SmallDemo();
    demo.endDate = 0;
    demo.years = 2;
    ASSERT_GT(DemoMarket(demo).Write(folder.Path()), 0);
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    // The report's tips, as the program ships them.
    CreateDirectoryA(folder.File("Setting").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((TestBinFolder() + "Setting\\EXCHTIP.INI").c_str(), folder.File("Setting\\EXCHTIP.INI").c_str(), FALSE));
    ASSERT_TRUE(program.Start(folder.Path()));
    const HWND report = program.WaitForReport();
    ASSERT_NE(report, nullptr) << "no report";
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    // The test's security is the current one: a chart page of the report's first row.
    const HWND client = MdiClientOf(report);
    ASSERT_NE(client, nullptr);
    const HWND reportPage = ActivePage(client);
    const LPARAM firstRow = MAKELPARAM(40, 27 + 10);
    PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
    PostMessageA(report, WM_LBUTTONUP, 0, firstRow);
    PostMessageA(report, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(WaitUntil([&] { const HWND p = ActivePage(client); return p != nullptr && p != reportPage; }, 30000))
        << "Enter opened no chart page";

    HWND dialog = nullptr;
    ASSERT_TRUE(PostMessageA(main, WM_COMMAND, 30086, 0));
    ASSERT_TRUE(WaitUntil([&] { return (dialog = VisibleWindowOf(program.ProcessId(), kCaption)) != nullptr; }, 120000))
        << "30086 showed no " << kCaption;
    const HWND edit = GetDlgItem(dialog, kReport);
    ASSERT_NE(edit, nullptr) << "the report control 50004";
    const DWORD process = program.ProcessId();

    const std::string summary = RemoteReportText(edit, process);
    EXPECT_EQ(summary.substr(0, 30 + 12 + 35), std::string(30, '-') + "系统测试摘要" + std::string(35, '-'));
    // "%18s" and "%-18s" count bytes: the label's four characters take eight of its eighteen.
    EXPECT_EQ(LineWith(summary, "测试股票:"), std::string(9, ' ') + "测试股票:" + "共1支" + std::string(13, ' '));
    const int trades = std::atoi(ValueAfter(summary, " 交易次数:").c_str());
    EXPECT_GT(trades, 0) << "a year of the demo's bars books trades:\n" << summary;
    EXPECT_NE(summary.find("  (占"), std::string::npos);

    NextTab(dialog);
    std::string details;
    ASSERT_TRUE(WaitUntil([&] { return (details = RemoteReportText(edit, process)).find("系统测试详细结果") != std::string::npos; },
                          30000))
        << "详细 shows no details";
    EXPECT_EQ(std::atoi(ValueAfter(details, " 交易次数:").c_str()), trades);
    EXPECT_NE(details.find("买入信号统计"), std::string::npos);

    NextTab(dialog);
    const HWND tradeList = GetDlgItem(dialog, 7088);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(tradeList) != FALSE; }, 30000)) << "明细 shows the trade list";
    EXPECT_EQ(RowCount(tradeList), 2 * trades) << "a buy and a close for each trade";
    EXPECT_FALSE(IsWindowVisible(edit));
    NextTab(dialog);
    std::string settings;
    ASSERT_TRUE(WaitUntil([&] { return (settings = RemoteReportText(edit, process)).find("系统测试设定") != std::string::npos; },
                          30000))
        << "设定 shows no settings";
    EXPECT_EQ(LineWith(settings, "测试方法："), "测试方法：交易系统-均线交叉(5,20)");
    EXPECT_EQ(LineWith(settings, "买入条件："), "买入条件：交易系统-均线交叉(5,20) 公式定义的买入条件");
    EXPECT_EQ(LineWith(settings, "测试周期："), "测试周期：日线");
    EXPECT_NE(LineWith(settings, "测试股票：").find("\t\t初始投入：100000.00元"), std::string::npos)
        << LineWith(settings, "测试股票：");

    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kClose, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, kClose)));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 30000)) << "关闭窗口 ends the test request";
    // The request is over: the program answers again.
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer));
}
