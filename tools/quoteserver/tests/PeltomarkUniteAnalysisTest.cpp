// End to end: 工具 → 联动分析 (30019) on Peltomark.exe, logged in to the loopback server, lists
// the companies of the program's Setting\UniteAnalyseStock.ini with the names of the server's
// market and, from the finance records the server answers at login, their circulating ratio and
// total shares; closing hides the window and the command shows it again.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr ULONGLONG kWait = 30000;

// The server has been asked for quotes: the markets of its login are in the program's tables.
bool AskedForQuotes(InProcessServer& server)
{
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        if (s.loggedIn)
            for (uint16_t type : s.requestTypes)
                if (type == 0x0201 || type == 0x0203)
                    return true;
    return false;
}

// The server has answered the login's finance request (0x0801) of a logged-in session.
bool AskedForFinance(InProcessServer& server)
{
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        if (s.loggedIn)
            for (uint16_t type : s.requestTypes)
                if (type == 0x0801)
                    return true;
    return false;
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
    ASSERT_TRUE(WaitUntil([&] { return AskedForQuotes(server); }, kWait)) << "no quotes asked for after the login";
    ASSERT_TRUE(WaitUntil([&] { return AskedForFinance(server); }, kWait)) << "no finance asked for after the login";
    // The program holds no finance file of its own: the figures are the server's answer's.
    ASSERT_TRUE(WaitUntil(
        [&] { return GetFileAttributesA((folder.Path() + "Setting\\curfinance.fin").c_str()) != INVALID_FILE_ATTRIBUTES; },
        kWait))
        << "the server's finance records were not saved";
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
    // The demo's figures: circulating (20000 + 50 x (code % 997)) x 10,000, of the total 80%.
    EXPECT_EQ(RemoteCell(list, program.ProcessId(), 0, 11), "75187.500000");
    EXPECT_EQ(RemoteCell(list, program.ProcessId(), 1, 11), "25062.500000");
    EXPECT_EQ(RemoteCell(list, program.ProcessId(), 0, 2), "80.00%");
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
