// End to end: the server's condition.ini reaches Peltomark.exe's Setting folder at login;
// 系统选股 (27189) opens the screening dialog with the tab 演示选股, whose first condition
// 今日涨幅大于3% lists exactly the shares the server named on its own quotes, with 现价 from
// the quote answer and moving with the pushes; 关闭 and 27189 again make a fresh dialog.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

constexpr ULONGLONG kWait = 30000;

bool AskedForQuotes(InProcessServer& server)
{
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        if (s.loggedIn)
            for (uint16_t type : s.requestTypes)
                if (type == 0x0201 || type == 0x0203)
                    return true;
    return false;
}

// A tab's caption of another process: the record and its text live in that process.
std::string RemoteTabText(HWND tabs, DWORD process, int index)
{
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (target == nullptr)
        return "(no access)";
    constexpr size_t kText = 128;
    auto* remote = static_cast<uint8_t*>(VirtualAllocEx(target, nullptr, sizeof(TCITEMA) + kText, MEM_COMMIT, PAGE_READWRITE));
    std::string text = "(no memory)";
    if (remote != nullptr) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = reinterpret_cast<LPSTR>(remote + sizeof(TCITEMA));
        item.cchTextMax = static_cast<int>(kText);
        char buffer[kText] = {};
        DWORD_PTR result = 0;
        if (WriteProcessMemory(target, remote, &item, sizeof item, nullptr) &&
            SendMessageTimeoutA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote),
                                SMTO_ABORTIFHUNG, 10000, &result) &&
            ReadProcessMemory(target, remote + sizeof(TCITEMA), buffer, kText - 1, nullptr))
            text = buffer;
        VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    }
    CloseHandle(target);
    return text;
}

// The codes of the server's last answer to the condition, from its log line
// "condition NAME: N stocks WORD:CODE ..."; false while there is none.
bool AnsweredCodes(InProcessServer& server, const std::string& name, std::set<std::string>& codes)
{
    const std::string mark = " condition " + name + ": ";
    bool found = false;
    for (const std::string& line : server.Log()) {
        const size_t at = line.find(mark);
        if (at == std::string::npos)
            continue;
        found = true;
        codes.clear();
        std::istringstream words(line.substr(at + mark.size()));
        std::string word;
        words >> word >> word;  // N stocks
        while (words >> word)
            codes.insert(word.substr(word.find(':') + 1));
    }
    return found;
}

std::set<std::string> RowCodes(HWND list, DWORD process)
{
    std::set<std::string> codes;
    for (int row = 0; row < RowCount(list); ++row)
        codes.insert(RemoteCell(list, process, row, 0));
    return codes;
}

int RowOf(HWND list, DWORD process, const std::string& code)
{
    for (int row = 0; row < RowCount(list); ++row)
        if (RemoteCell(list, process, row, 0) == code)
            return row;
    return -1;
}

TEST(PeltomarkEndToEndServerScreening, ConditionsFromTheServerListItsSharesWithMovingPrices)
{
    InProcessServer server{[](QuoteServerConfig& c) { c.acceptAny = true; }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (report = program.FindChild("VELGridCtrl")) != nullptr; }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return AskedForQuotes(server); }, kWait));
    ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, kWait));

    // The served file, as the login fetched it.
    const std::string setting = folder.Path() + "Setting\\condition.ini";
    std::string text;
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::ifstream in(setting, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return text.find("[演示选股]") != std::string::npos;
        },
        kWait))
        << "no condition.ini in the Setting folder";

    // One share surely above 3 %; its price then stays where it was set.
    ASSERT_EQ("ok", server.Control("price 1101 600000 +5%"));
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_COMMAND, 27189, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = VisibleWindowOf(program.ProcessId(), "系统选股")) != nullptr; }, kWait))
        << "27189 showed no 系统选股 window";
    const HWND tabs = GetDlgItem(dialog, 1100);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(RemoteTabText(tabs, program.ProcessId(), 0), "演示选股");
    const HWND names = GetDlgItem(dialog, 1038);
    ASSERT_EQ(RowCount(names), 3);
    EXPECT_EQ(RemoteCell(names, program.ProcessId(), 0, 0), "今日涨幅大于3%");

    std::set<std::string> expected;
    ASSERT_TRUE(WaitUntil([&] { return AnsweredCodes(server, "今日涨幅大于3%", expected); }, kWait))
        << "the server saw no condition request";
    ASSERT_EQ(expected.count("600000"), 1u);
    const HWND results = GetDlgItem(dialog, 1037);
    ASSERT_TRUE(WaitUntil([&] { return RowCodes(results, program.ProcessId()) == expected; }, kWait))
        << "the rows are not the server's " << expected.size() << " shares";
    const int row = RowOf(results, program.ProcessId(), "600000");
    ASSERT_GE(row, 0);
    std::string price;
    ASSERT_TRUE(WaitUntil(
        [&] {
            price = RemoteCell(results, program.ProcessId(), row, 2);
            return price.find_first_of("0123456789") != std::string::npos;
        },
        kWait))
        << "现价 was not filled: \"" << price << "\"";
    std::printf("600000: 现价 \"%s\", 涨幅 \"%s\"\n", price.c_str(), RemoteCell(results, program.ProcessId(), row, 4).c_str());

    // The pushes of the dialog's stocks carry the new price.
    ASSERT_EQ("ok", server.Control("price 1101 600000 +8%"));
    std::string moved;
    ASSERT_TRUE(WaitUntil([&] { return (moved = RemoteCell(results, program.ProcessId(), row, 2)) != price; }, kWait))
        << "现价 stayed \"" << price << "\"";
    std::printf("600000 after the push: 现价 \"%s\"\n", moved.c_str());

    // 关闭 destroys it; the command makes a new one.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, kWait)) << "关闭 did not destroy the dialog";
    PostMessageA(main, WM_COMMAND, 27189, 0);
    HWND again = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (again = VisibleWindowOf(program.ProcessId(), "系统选股")) != nullptr; }, kWait))
        << "27189 after 关闭 showed no dialog";
    EXPECT_EQ(RowCount(GetDlgItem(again, 1038)), 3);
}

}  // namespace
