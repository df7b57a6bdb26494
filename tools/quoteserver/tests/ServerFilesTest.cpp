// The files the server hands out and the commentary it pushes, filed by the local data store
// into a client folder as the program files them.
#include "tools/quoteserver/tests/QuoteServerFixture.h"
#include "datastore/DownloadedFiles.h"
#include "datastore/LocalDataFolders.h"
#include "datastore/LocalDataSource.h"
#include "datastore/SystemBlockConversion.h"
#include "shared/market/DownloadStamps.h"
#include "shared/market/FileRequest.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "tools/quoteserver/ClientSite.h"
#include "tools/quoteserver/ServerFiles.h"
#include "tools/demodata/DemoInformation.h"

namespace {

Bytes FileRequest(const char* name, uint8_t sequence)
{
    int16_t length = 0;
    std::unique_ptr<uint8_t[]> packet(BuildFileRequest(name, sequence, &length, 0));
    return Bytes(packet.get(), packet.get() + length);
}

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(missing)";
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

const char* const kServed[] = {"stockclock.ini", "stockstar.ini", "dynnews.ini", "serversetting.ini",
                               "sysblock.ini",   "sysblock.dat"};

// Until a server's settings block names its commentaries, the client folder that the server
// points at names the demo one; a name the folder holds itself stays.
TEST(ServerFiles, TheClientFolderNamesTheDemoCommentary)
{
    MarketTempFolder program;
    const std::string file = program.Path() + "Setting\\serversetting.ini";
    const auto named = [&] {
        char value[64] = "";
        GetPrivateProfileStringA("实时解盘-258", "1", "", value, sizeof value, file.c_str());
        return std::string(value);
    };
    std::string error;
    ASSERT_TRUE(PointClientAtServer(program.Path(), 9999, error)) << error;
    EXPECT_EQ(named(), "演示解盘;demo");
    ASSERT_TRUE(WritePrivateProfileStringA("实时解盘-258", "1", "自有解盘;x", file.c_str()));
    ASSERT_TRUE(PointClientAtServer(program.Path(), 9999, error)) << error;
    EXPECT_EQ(named(), "自有解盘;x");
}

// The demo settings text names the login's rights word and switches the star ranks on; the
// unchanged demo texts of earlier runs (without the star switch, and before that with a fixed
// class 1) become today's, a file of the user's stays as it is.
TEST(ServerFiles, DemoSettingsNameTheLoginsRightsWord)
{
    const std::string today = DemoServerSettingsText();
    ASSERT_NE(today.find("|class=$class|star=1\r\n"), std::string::npos);
    std::string withoutStar = today;
    withoutStar.erase(withoutStar.find("|star=1"), 7);
    std::string earlier = withoutStar;
    earlier.replace(earlier.find("class=$class"), 12, "class=1");
    for (auto [held, expected] : {std::pair<std::string, std::string>{earlier, today},
                                  {withoutStar, today},
                                  {earlier + "x", earlier + "x"}}) {
        MarketTempFolder data;
        MarketTempFolder::WriteBytes(data.File("settings.ini"), held);
        ServerFiles files;
        std::string error;
        ASSERT_TRUE(files.Open(data.Path(), error)) << error;
        EXPECT_EQ(MarketTempFolder::ReadBytes(data.File("settings.ini")), expected);
    }
}

TEST(ServerFiles, FileAnswersAndCommentaryAreFiledIntoTheClientFolder)
{
    std::vector<Bytes> answers, pushes;
    {
        InProcessServer server([](QuoteServerConfig& config) { config.commentaryIntervalMs = 300; });
        ASSERT_TRUE(server.Started());
        TestClient client;
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.LogIn("alice", "pw-alice"));
        std::vector<Bytes> requests;
        for (const char* name : kServed)
            requests.push_back(FileRequest(name, 11));
        requests.push_back(FileRequest("curfinance.fin", 12));
        requests.push_back(FileRequest("exright.dat", 12));
        requests.push_back(FileRequest("nothere.ini", 13));
        Bytes outside = FileRequest("x", 13);
        std::memcpy(&outside[228], "..\\InitDat\\4352.int", 19);  // a path where a name belongs
        requests.push_back(outside);
        for (const Bytes& request : requests)
            ASSERT_TRUE(client.Send(request));
        ASSERT_TRUE(client.WaitFor([&] { return client.OfType(0x0505).size() >= 8 && !client.OfType(0x0A08).empty(); }));
        answers = client.OfType(0x0505);
        pushes = client.OfType(0x0A08);
        for (const char* name : kServed)
            EXPECT_EQ(1u, server.LogCount(std::string("file \"") + name + "\" answered")) << name;
        EXPECT_EQ(1u, server.LogCount("file \"nothere.ini\" not held"));
        EXPECT_EQ(1u, server.LogCount("file \"..\\InitDat\\4352.int\" not held"));
        EXPECT_GE(server.LogCount("commentary item"), 1u);
    }
    ASSERT_EQ(8u, answers.size()) << "names the server does not hold get no answer";

    // The program folder of a client, with the server's market still in the tables.
    MarketTempFolder program;
    SetModuleFolder(program.Path().c_str());
    ResetDataFolders();
    InitDataFolders();
    FreeFinanceMap(false);
    auto* shanghai = new MarketInfo(0x1100);  // the client's market, whose date the tables record
    shanghai->block.type = 0x1100;
    shanghai->block.tradingDate = 20261216;
    ASSERT_EQ(1, RegisterMarketInfo(shanghai));
    LocalDataSource source;
    for (const Bytes& packet : answers)
        source.WriteReceivedData(packet.data(), static_cast<int>(packet.size()), 0);
    source.WriteReceivedData(pushes[0].data(), static_cast<int>(pushes[0].size()), 0);

    const std::string setting = program.Path() + "Setting\\";
    for (const char* name : kServed) {
        EXPECT_EQ(ReadAll(DemoFolder() + "files\\" + name), ReadAll(setting + name)) << name;
        const auto stamp = ReadDownloadStamp((setting + name).c_str());
        ASSERT_TRUE(stamp) << name;
        std::vector<uint8_t> bytes;
        const std::string text = ReadAll(setting + name);
        bytes.assign(text.begin(), text.end());
        EXPECT_EQ(ServerFiles::Stamp(bytes), std::vector<uint8_t>(stamp->begin(), stamp->end())) << name;
    }
    const StockKey share = ShareA();
    EXPECT_NE(nullptr, FindFinanceData(&share)) << "the finance table was installed";
    EXPECT_EQ(20261216, GetPrivateProfileIntA("LastUpdated", "curfinance.fin", 0, (setting + "Peltomark.ini").c_str()));
    EXPECT_EQ(20261216, GetPrivateProfileIntA("LastUpdated", "exright.dat", 0, (setting + "Peltomark.ini").c_str()));
    // The pair of system block files became the demo blocks.
    ASSERT_TRUE(WaitForSystemBlockConversions(10000));
    const std::string blocks = program.Path() + "Block\\";
    const size_t keys = ReadAll(setting + "sysblock.dat").size() / 12;
    EXPECT_GT(keys, 1u);
    EXPECT_EQ(ReadAll(setting + "sysblock.ini"), ReadAll(blocks + "block.def"));
    EXPECT_EQ(4 + 8 * keys, ReadAll(blocks + "演示全部.blk").size());
    EXPECT_EQ(4 + 8 * (keys / 2), ReadAll(blocks + "演示甲类.blk").size());
    RemoveMarketInfo(0x1100);
    const std::string favorites = program.Path() + "InfoData\\实时解盘\\";
    EXPECT_EQ(static_cast<size_t>(kFavoriteItemSize), ReadAll(favorites + "演示解盘.fav").size());

    // The next requests carry the stamps: unchanged files are not sent again.
    const Bytes again = FileRequest("stockclock.ini", 14);
    EXPECT_EQ(1, static_cast<int32_t>(ReadU32(&again[32])));
    FreeFinanceMap(false);
    {
        InProcessServer server;
        TestClient client;
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.LogIn("alice", "pw-alice"));
        ASSERT_TRUE(client.Send(again));
        ASSERT_TRUE(client.Send(FileRequest("curfinance.fin", 15)));  // built where no stamp is kept
        ASSERT_TRUE(client.WaitFor([&] { return client.OfType(0x0505).size() >= 1; }));
        ASSERT_TRUE(client.WaitFor([&] { return server.LogCount("unchanged") >= 1; }));
        EXPECT_EQ(1u, server.LogCount("file \"stockclock.ini\" unchanged: not sent again"));
        EXPECT_EQ(1u, client.OfType(0x0505).size());
    }
}

}  // namespace
