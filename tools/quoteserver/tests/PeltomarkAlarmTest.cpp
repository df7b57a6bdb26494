// End to end: Peltomark.exe against the server with an alarm file watching 600000. 预警开关
// (30022) to the active page frame registers the watch; a price set past the upper break
// price shows the "预警列表" window with the alarm, read back from the program's list; after
// a normal close the file holds the high the alarms saw.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"
#include <commctrl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"

namespace {

// HqAlarm.Dat with one stock: the default thresholds, the flags, the stock's entry, the pop-up.
Bytes AlarmFile(uint32_t flags, double upper, double lower, int32_t highest, int32_t lowest)
{
    Bytes file;
    auto put = [&](const void* value, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(value);
        file.insert(file.end(), bytes, bytes + size);
    };
    for (double threshold : {5.0, 5.0, 5.0, 0.1, 50.0, 0.1, 50.0, 500.0})
        put(&threshold, 8);
    const int32_t head[3] = {1, static_cast<int32_t>(flags), 0};
    put(head, sizeof head);
    file.push_back(6);
    put("600000", 6);
    const uint16_t market = 0x1101;
    put(&market, 2);
    put(&upper, 8);
    put(&lower, 8);
    put(&highest, 4);
    put(&lowest, 4);
    const uint32_t volume = 0;
    put(&volume, 4);
    const int32_t popUp = 1;
    put(&popUp, 4);
    return file;
}

bool Watching(QuoteServer& server, const StockKey& key)
{
    for (const QuoteServer::SessionInfo& s : server.Sessions())
        if (s.loggedIn && std::find(s.watchKeys.begin(), s.watchKeys.end(), key) != s.watchKeys.end())
            return true;
    return false;
}

}  // namespace

TEST(PeltomarkEndToEnd, TheAlarmSwitchWatchesTheFilesStockAndAPushedBreakShowsInTheAlarmList)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    ASSERT_TRUE(server.Started());

    // The previous close as the server answers it once set to +0%.
    ASSERT_EQ("ok", server.Control("price 1101 600000 +0%"));
    TestClient probe;
    ASSERT_TRUE(probe.Connect(server.Port()));
    ASSERT_TRUE(probe.LogIn("alice", "pw-alice"));
    ASSERT_TRUE(probe.Send(QuoteListRequest({ShareA()}, 60)));
    ASSERT_TRUE(probe.WaitFor([&] { return !probe.OfType(0x0201).empty(); }, 10000));
    const int32_t close = PriceIn(probe.OfType(0x0201)[0], ShareA());
    ASSERT_GT(close, 0);
    probe.Close();

    // Break prices 2 % around the close; the new-high check on, from a high of +5 % so that the
    // walk before the alarms start stays below it.
    MarketTempFolder folder;
    std::string error;
    ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
    CreateDirectoryA((folder.Path() + "Setting").c_str(), nullptr);
    const std::string alarmFile = folder.Path() + "Setting\\HqAlarm.Dat";
    const Bytes file = AlarmFile(0x1, close * 1.02 / 1000.0, close * 0.98 / 1000.0,
                                 static_cast<int32_t>(close * 1.05), static_cast<int32_t>(close * 0.95));
    MarketTempFolder::WriteBytes(alarmFile, std::string(file.begin(), file.end()));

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

    ASSERT_EQ("ok", server.Control("price 1101 600000 +0%"));
    ASSERT_TRUE(PostMessageA(page, WM_COMMAND, 30022, 0));
    ASSERT_TRUE(WaitUntil([&] { return Watching(server.Server(), ShareA()); }, 30000)) << "no watch of 600000";
    EXPECT_EQ(1u, server.LogCount(" watch: 1101:600000"));

    // +10 %: the walk keeps prices within 10 % of the close, so nothing later lifts the high.
    ASSERT_EQ("ok", server.Control("price 1101 600000 +10%"));
    const int32_t pushed = static_cast<int32_t>(std::lround(close * 1.10));
    HWND alarms = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (alarms = VisibleWindowOf(program.ProcessId(), "预警列表")) != nullptr; }, 30000))
        << "the alarm list never showed";
    const HWND rows = GetDlgItem(alarms, 10158);
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return RowCount(rows) >= 1; }, 10000));
    char price[32];
    std::snprintf(price, sizeof price, "%.3f", pushed / 1000.0);
    EXPECT_EQ(RemoteCell(rows, program.ProcessId(), 0, 0), "600000");
    EXPECT_EQ(RemoteCell(rows, program.ProcessId(), 0, 3), price);
    EXPECT_EQ(RemoteCell(rows, program.ProcessId(), 0, 5), "冲破上破价预警|创新高预警");
    EXPECT_FALSE(RemoteCell(rows, program.ProcessId(), 0, 1).empty());

    // A normal close: the main window's close, its question answered yes.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, program.ProcessId());
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(PostMessageA(program.MainWindow(), WM_CLOSE, 0, 0));
    HWND question = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (question = VisibleWindowOf(program.ProcessId(), "提示")) != nullptr; }, 20000));
    PostMessageA(question, WM_COMMAND, IDYES, 0);
    EXPECT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0) << "the program did not end";
    CloseHandle(process);

    const std::string saved = MarketTempFolder::ReadBytes(alarmFile);
    ASSERT_EQ(saved.size(), file.size());
    int32_t highest = 0;
    std::memcpy(&highest, saved.data() + 76 + 7 + 2 + 16, 4);
    EXPECT_EQ(highest, pushed) << "the high the alarms saw";
}
