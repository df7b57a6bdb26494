// End to end: 工具 → 联动分析 (30019) on Peltomark.exe lists the companies of the program's
// Setting\UniteAnalyseStock.ini with their names and, from the finance file the server hands
// out at login, their total shares; closing hides the window and the command shows it again.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr ULONGLONG kWait = 30000;

bool HasFinanceFile(const std::string& folder)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExA((folder + "Setting\\curfinance.fin").c_str(), GetFileExInfoStandard, &data) &&
           data.nFileSizeLow > 8;
}

// The total shares the server's finance table gives a code: item 3 of its made-up figures.
std::string TotalSharesOf(const char* code)
{
    const int seed = std::atoi(code) % 997;
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(static_cast<float>(seed + 20) / 10.0f));
    return text;
}

TEST(PeltomarkEndToEndUniteAnalysis, TheCommandListsTheCompaniesWithTheirTotalShares)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    CreateDirectoryA((folder.Path() + "Setting").c_str(), nullptr);
    MarketTempFolder::WriteBytes(folder.Path() + "Setting\\UniteAnalyseStock.ini",
                                 "[0]\r\nA-Type=4353\r\nA-Code=600000\r\n[1]\r\nA-Type=4609\r\nA-Code=000001\r\n");
    ASSERT_TRUE(program.Start(folder.Path()));
    ASSERT_NE(program.WaitForReport(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return HasFinanceFile(folder.Path()); }, 60000)) << "no finance file filed at login";
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, kWait));

    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_COMMAND, 30019, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = VisibleWindowOf(program.ProcessId(), "联动分析")) != nullptr; }, kWait))
        << "30019 showed no joint analysis";
    const HWND list = GetDlgItem(dialog, 10158);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(RowCount(list), 2);
    for (int row = 0; row < 2; ++row) {
        const std::string name = RemoteCell(list, program.ProcessId(), row, 0);
        std::printf("line %d: %s, %s, %s\n", row, name.c_str(), RemoteCell(list, program.ProcessId(), row, 2).c_str(),
                    RemoteCell(list, program.ProcessId(), row, 11).c_str());
        EXPECT_EQ(name.rfind("\xD1\xDD\xCA\xBE", 0), 0u) << "a demo name begins 演示: " << name;  // 演示 in GBK
    }
    EXPECT_EQ(RemoteCell(list, program.ProcessId(), 0, 11), TotalSharesOf("600000"));
    EXPECT_EQ(RemoteCell(list, program.ProcessId(), 1, 11), TotalSharesOf("000001"));
    EXPECT_EQ(RemoteCell(list, program.ProcessId(), 0, 3), "");  // no B share

    // Closing hides it and saves the columns; the command shows the same window again.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, kWait)) << "关闭 did not hide the window";
    EXPECT_NE(GetFileAttributesA((folder.Path() + "Setting\\UniteAnalyseColName.def").c_str()), INVALID_FILE_ATTRIBUTES);
    PostMessageA(main, WM_COMMAND, 30019, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(dialog) != FALSE; }, kWait)) << "the window was not reused";
    EXPECT_EQ(RowCount(list), 2);
}

}  // namespace
