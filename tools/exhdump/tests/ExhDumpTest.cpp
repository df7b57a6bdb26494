/*
 * Checks the dump in two ways: by calling DumpExhFile in this process and by running exhdump.exe
 * with its output caught in a pipe. Both read a file that the fixture saves into a temporary
 * folder before each test. The second test compares the two texts byte for byte.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "formulaui/backtest/ExchResultFile.h"
#include "formulaui/backtest/tests/BacktestTestUtil.h"
#include "tools/exhdump/ExhDump.h"

namespace {

// The program's exit code and what it printed on its standard output.
int RunExhDump(const std::string& arguments, std::string& output) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!::CreatePipe(&read, &write, &inherit, 0)) return -1;
    ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = write;
    // Errors share the pipe with normal output, so the message for an unreadable file also ends up
    // in output.
    start.hStdError = write;
    PROCESS_INFORMATION process{};
    std::string command = "exhdump.exe " + arguments;
    const BOOL started = ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                          nullptr, &start, &process);
    ::CloseHandle(write);
    if (!started) {
        ::CloseHandle(read);
        return -1;
    }
    // Reading goes on until no write end of the pipe is open, which is why the parent closes its
    // own first. Waiting for the process before reading could hang, with the child blocked on a
    // full pipe.
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) output.append(buffer, got);
    ::CloseHandle(read);
    ::WaitForSingleObject(process.hProcess, 60000);
    // A child still running after the 60-second wait yields 259 (STILL_ACTIVE), which matches
    // neither expected code.
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    return static_cast<int>(code);
}

class ExhDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The run-wide values outlive a single test, so they are reset before this fixture sets
        // its own.
        ResetRunWide();
        GetExchRunWide().initialCapital = 100000.0;
        GetExchRunWide().testStartDate = 20200101;
        GetExchRunWide().testEndDate = 20201231;
        run = FixtureRun();
        settings.model.m_stocks = {FixtureEntry(Key(0x1101, "600000")), FixtureEntry(Key(0x1201, "000001"))};
        settings.buy.m_conditionLine = "ENTERLONG";
        ASSERT_EQ(0, SaveExchResultFile(Path().c_str(), settings, run.get()));
    }
    std::string Path() const { return folder.Path() + "fixture.exh"; }
    EngineTempFolder folder;
    ExchSettings settings;
    std::unique_ptr<ExchRunResult> run;
};

TEST_F(ExhDumpTest, PrintsTheSettingsTheWholeMarketAndEveryBook) {
    std::string text;
    ASSERT_TRUE(DumpExhFile(Path().c_str(), text));
    CString netProfit;
    netProfit.Format("净利润=%.2f\r\n", +run->m_statistics.m_whole.netProfit);
    // The whole-market count of 3 is the tradeCount figure; the books' 4 and 2 come from
    // GetTradeCount() and do not add up to it.
    for (const char* part : {"单股票测试", "每只股票投入资金=100000.00 手续费率=0.0035", "测试对象=2 1101:600000 1201:000001",
                             "测试时间=20200101-20201231", "条件=ENTERLONG op=0 \"5\" \"5\"", "[全市场]\r\n股票数=2\r\n",
                             "交易次数=3\r\n", "胜率(%)=66.67\r\n", "[交易明细] 2\r\n", "1101:600000 演示银行 交易=4\r\n",
                             "1201:000001 演示发展 交易=2\r\n"})
        EXPECT_NE(std::string::npos, text.find(part)) << part << "\n" << text;
    EXPECT_NE(std::string::npos, text.find(netProfit.GetString()));
}

TEST_F(ExhDumpTest, TheProgramPrintsTheSameAndRefusesADamagedFile) {
    std::string expected, printed;
    ASSERT_TRUE(DumpExhFile(Path().c_str(), expected));
    // The quotes keep a path with spaces as one argument; otherwise the program would return 2 for
    // a wrong argument count.
    ASSERT_EQ(0, RunExhDump("\"" + Path() + "\"", printed));
    EXPECT_EQ(expected, printed);

    const std::string cut = folder.Path() + "cut.exh";
    // The length is given because the data ends in a zero byte, which a string length would leave
    // out.
    EngineTempFolder::WriteFile(cut, "\x01\x01\x00", 3);
    // RunExhDump appends to its output, so the first run's text must go.
    printed.clear();
    EXPECT_EQ(1, RunExhDump("\"" + cut + "\"", printed));
    EXPECT_NE(std::string::npos, printed.find("不能读取评测文件"));
}

}  // namespace
