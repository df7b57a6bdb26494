// End to end: Peltomark.exe from a temporary program folder whose Communication.ini points
// at the server, with the real Linkwire.dll, logs in, asks for its initialisation, and its
// quote report asks for quotes that the server then pushes. (What the report's cells show of
// the pushes is checked on the screen in PeltomarkPriceCellTest.cpp.)
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <sstream>
#include "PeltomarkProgram.h"
#include "shared/market/CommNotify.h"
#include "shared/market/DownloadStamps.h"
#include "tools/quoteserver/ServerFiles.h"

namespace {

std::string Types(const std::vector<uint16_t>& types)
{
    std::ostringstream out;
    for (uint16_t t : types)
        out << std::hex << "0x" << t << " ";
    return out.str();
}

// Position of the first request of the type, or -1.
int PositionOf(const std::vector<uint16_t>& types, uint16_t type)
{
    auto it = std::find(types.begin(), types.end(), type);
    return it == types.end() ? -1 : static_cast<int>(it - types.begin());
}

// The request types a session sent, its push registrations (which precede every batch) left out.
std::vector<uint16_t> WithoutRegistrations(const std::vector<uint16_t>& types)
{
    std::vector<uint16_t> out;
    for (uint16_t type : types)
        if (type != 0x0A01 && type != 0x0A0A)
            out.push_back(type);
    return out;
}

// The program installed in the folder and started against the server.
void StartAgainst(InProcessServer& server, MarketTempFolder& folder, PeltomarkProgram& program)
{
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
}

TEST(PeltomarkEndToEnd, TheProgramLogsInAndSendsItsInitialisationInOrder)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_NO_FATAL_FAILURE(StartAgainst(server, folder, program));
    // The initialisation ends with the system-block, ex-rights and finance requests.
    std::vector<uint16_t> types;
    int initSession = 0;
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < 30000) {
        // With the quotes relay the initialisation travels on the relay's own session, the
        // push registrations and the report's requests on the program's channel.
        for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
            if (s.loggedIn && PositionOf(WithoutRegistrations(s.requestTypes), 0x0801) >= 0) {
                types = WithoutRegistrations(s.requestTypes);
                initSession = s.id;
            }
        if (PositionOf(types, 0x0801) >= 0)
            break;
        Sleep(100);
    }
    ASSERT_GE(PositionOf(types, 0x0801), 0) << "no initialisation after the login: " << Types(types);
    // The market request first, then the account notice, system blocks, ex-rights, finance.
    const int init = PositionOf(types, 0x0101), notice = PositionOf(types, 0x0103), blocks = PositionOf(types, 0x0806),
              exRights = PositionOf(types, 0x0803), finance = PositionOf(types, 0x0801);
    EXPECT_EQ(0, init) << Types(types);
    EXPECT_LT(init, notice) << Types(types);
    EXPECT_LT(notice, blocks) << Types(types);
    EXPECT_LT(blocks, exRights) << Types(types);
    EXPECT_LT(exRights, finance) << Types(types);
    // The relay ends its batch with its mark, which the server echoes.
    const std::string mark = "session " + std::to_string(initSession) + " relay mark 0x1905 echoed";
    for (const ULONGLONG from = GetTickCount64(); server.LogCount(mark) == 0 && GetTickCount64() - from < 10000;)
        Sleep(100);
    EXPECT_EQ(1u, server.LogCount(mark));
    EXPECT_EQ(1u, server.LogCount("relay mark 0x1905 echoed")) << "one relay sent its batch";
    // The markets the login reply carried were applied: the program asked for none again.
    EXPECT_EQ(1u, server.LogCount("named every market")) << Types(types);
    EXPECT_TRUE(MarketTempFolder::Exists(folder.File("InitDat\\4352.int")));

    // The program opens on its quote report, which asks for its rows' quotes; the server then
    // pushes them to the program's session.
    const int before = server.Server().Pushes();
    int reportSession = 0;
    auto asked = [&] {
        for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
            if (s.loggedIn && (PositionOf(s.requestTypes, 0x0201) >= 0 || PositionOf(s.requestTypes, 0x0203) >= 0)) {
                types = s.requestTypes;
                reportSession = s.id;
                return true;
            }
        return false;
    };
    for (const ULONGLONG from = GetTickCount64(); !asked() && GetTickCount64() - from < 15000;)
        Sleep(100);
    ASSERT_TRUE(asked()) << "the quote report asked for nothing: " << Types(types);
    EXPECT_NE(reportSession, initSession) << "the initialisation went on the quotes relay's own session";
    EXPECT_EQ(PositionOf(WithoutRegistrations(types), 0x0101), -1) << "no initialisation on the channel: " << Types(types);
    int loggedIn = 0;
    for (const QuoteServer::SessionInfo& s : server.Server().Sessions())
        loggedIn += s.loggedIn ? 1 : 0;
    EXPECT_EQ(loggedIn, 2) << "the program's channel and the quotes relay";
    for (const ULONGLONG from = GetTickCount64(); server.Server().Pushes() == before && GetTickCount64() - from < 5000;)
        Sleep(100);
    EXPECT_GT(server.Server().Pushes(), before) << "no push went to the program";

    // A "VEL Comm Data" from another process carries an address of that process: the main
    // window, which takes the relays' answers, leaves it alone and goes on.
    const HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    const uint8_t forged[] = {0x01, 0x02, 0, 0, 0, 0, 0, 0};
    CommNotify notify = {};
    notify.size = kCommNotifyDataSize;
    notify.session = 1;
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = notify.done = sizeof forged;
    notify.data = forged;
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(main, RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify),
                        SMTO_ABORTIFHUNG, 10000, &answer);
    EXPECT_EQ(answer, 0u) << "the made-up notice was taken";
    EXPECT_NE(SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer), 0)
        << "the program stopped answering";
    const int pushed = server.Server().Pushes();
    for (const ULONGLONG from = GetTickCount64(); server.Server().Pushes() == pushed && GetTickCount64() - from < 10000;)
        Sleep(100);
    EXPECT_GT(server.Server().Pushes(), pushed) << "the program's sessions went on";
    EXPECT_TRUE(IsWindow(main));
}

// The login's file requests leave the served files in the program's Setting folder with their
// stamps.
TEST(PeltomarkEndToEnd, ServedFilesLandInTheProgramFolderWithTheirStamps)
{
    InProcessServer server([](QuoteServerConfig& c) { c.acceptAny = true; });
    MarketTempFolder folder;
    PeltomarkProgram program;
    ASSERT_NO_FATAL_FAILURE(StartAgainst(server, folder, program));
    const std::string clock = folder.File("Setting\\stockclock.ini");
    for (const ULONGLONG start = GetTickCount64(); GetTickCount64() - start < 30000; Sleep(100))
        if (MarketTempFolder::Exists(clock) && ReadDownloadStamp(clock.c_str()))
            break;
    std::string lines;
    for (const std::string& line : server.Log())
        lines += line + "\n";
    ASSERT_TRUE(MarketTempFolder::Exists(clock)) << "the login's file requests were not answered and filed:\n" << lines;
    const std::string bytes = MarketTempFolder::ReadBytes(clock);
    EXPECT_EQ(MarketTempFolder::ReadBytes(DemoFolder() + "files\\stockclock.ini"), bytes);
    const auto stamp = ReadDownloadStamp(clock.c_str());
    ASSERT_TRUE(stamp);
    EXPECT_EQ(ServerFiles::Stamp(std::vector<uint8_t>(bytes.begin(), bytes.end())),
              std::vector<uint8_t>(stamp->begin(), stamp->end()));
    EXPECT_EQ(1u, server.LogCount("file \"stockclock.ini\" answered"));
    EXPECT_GE(server.LogCount("file \"welcome.htm\" not held"), 1u);
}

}  // namespace
