#include "FilingFixture.h"
#include "shared/market/RunLog.h"

namespace {

class StoredAnswersTest : public FilingFixture {
protected:
    void SetUp() override
    {
        Market(0x1100, 0x1101, {"600000"});
        Market(0x1200, 0x1201, {"000001"});
    }
    static std::vector<uint8_t> RankingRequest(MarketType market, int16_t number)
    {
        std::vector<uint8_t> body;
        Append(body, market);
        Append<int16_t>(body, 1);
        Append<int16_t>(body, 1);
        Append(body, number);
        return Request(0x0205, 1, body);
    }
    std::string RunLog() const { return TempFolder::ReadBytes(folders_.Program() + "Setting\\runlog.dat"); }
    const StockKey a_ = MakeKey(0x1101, "600000");
};

TEST_F(StoredAnswersTest, RankingFilesOfValidLengthsOnly)
{
    const std::string base(CMassDataFile().GetMassDataFilePath(0x1101, kMassRankingKind));
    const struct {
        size_t size;  // 0: no file
        bool answered;
        const char* logged;
    } cases[] = {
        {24, true, nullptr},
        {40, true, nullptr},
        {32, false, "81文件长度不合法:"},
        {8, false, "81文件长度不合法:"},  // shorter than the head it must carry
        {0, false, "打开81文件:"},
    };
    int16_t number = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string path = base + std::to_string(number);
        const auto file = Pattern(c.size, 0x40);
        if (c.size > 0)
            TempFolder::WriteBytes(path, std::string(file.begin(), file.end()));
        const auto request = RankingRequest(0x1101, number);
        const auto answer = AskOne(request);
        if (c.answered) {
            ASSERT_EQ(c.size, answer.size());
            EXPECT_EQ(0, std::memcmp(answer.data(), request.data(), 2));
            EXPECT_EQ(0x21, answer[2]);
            EXPECT_EQ(std::vector<uint8_t>(file.begin() + 16, file.end()), std::vector<uint8_t>(answer.begin() + 16, answer.end()));
        } else {
            EXPECT_TRUE(answer.empty());
            EXPECT_NE(std::string::npos, RunLog().find(std::string(c.logged) + path + "失败"));
        }
        ++number;
    }
}

TEST_F(StoredAnswersTest, FinancialDataInWholeRecords)
{
    CString path;
    GetLocalDataFileName(path, &a_, kDataFinance, 0, "", nullptr);
    const auto file = Pattern(500, 7);
    TempFolder::WriteBytes(std::string(path), std::string(file.begin(), file.end()));
    const auto answer = AskOne(Request(0x0802, 0, {}, a_));
    ASSERT_EQ(20u + 3 * 160, answer.size());
    EXPECT_EQ(3, At<int16_t>(answer, 16));
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 480), std::vector<uint8_t>(answer.begin() + 20, answer.end()));
    TempFolder::WriteBytes(std::string(path), std::string(159, 'x'));
    EXPECT_TRUE(AskOne(Request(0x0802, 0, {}, a_)).empty());
}

TEST_F(StoredAnswersTest, MassTradesOfTheMarketsInRequestOrder)
{
    const StockKey b = MakeKey(0x1201, "000001");
    File(MassAnswer({MassRecord(a_, 1), MassRecord(b, 2), MassRecord(a_, 3)}));
    std::vector<uint8_t> body = Pattern(132, 0x50);  // +20 to +152, the text from +24
    Append<int32_t>(body, 2);
    Append<MarketType>(body, 0x1200);
    Append<MarketType>(body, 0x1100);
    body.resize(144, 0);
    auto request = Request(0x0901, 18, body);
    const auto answer = AskOne(request);
    ASSERT_EQ(148u + 3 * 24, answer.size());
    EXPECT_EQ(std::vector<uint8_t>(request.begin() + 24, request.begin() + 152),
              std::vector<uint8_t>(answer.begin() + 16, answer.begin() + 144));
    EXPECT_EQ(3, At<int32_t>(answer, 144));
    EXPECT_EQ(2, At<int32_t>(answer, 148));
    EXPECT_EQ(1, At<int32_t>(answer, 148 + 24));
    EXPECT_EQ(3, At<int32_t>(answer, 148 + 48));

    // A market count past the request is refused.
    PutValue<int32_t>(request.data(), 152, 5);
    EXPECT_TRUE(AskOne(request).empty());
    PutValue<int32_t>(request.data(), 152, -1);
    EXPECT_TRUE(AskOne(request).empty());
}

TEST_F(StoredAnswersTest, UserInformationStaysInItsFolder)
{
    const std::string folder = std::string(GetInfoDataFolder()) + "UsrDefInfo\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    TempFolder::WriteBytes(folder + "notes.txt", "user notes");
    TempFolder::WriteBytes(folder + "..-secret.txt", "made valid");
    TempFolder::WriteBytes(folders_.Program() + "secret.txt", "outside");
    const auto request = [](const char* path, uint16_t type = 0x0504) {
        std::vector<uint8_t> body(400, 0);
        std::memcpy(body.data() + 16, "UsrDef;x;y", 10);      // text at 36
        std::memcpy(body.data() + 144, "name", 4);           // name at 164
        std::memcpy(body.data() + 208, path, std::strlen(path));  // path at 228
        return Request(type, 50, body);
    };
    const auto answer = AskOne(request("C:\\any\\notes.txt"));
    ASSERT_EQ(420u + 10 + 1, answer.size());
    EXPECT_EQ("UsrDef;x;y", std::string(reinterpret_cast<const char*>(answer.data()) + 32));
    EXPECT_EQ("name", std::string(reinterpret_cast<const char*>(answer.data()) + 160));
    EXPECT_EQ(10, At<int32_t>(answer, 416));
    EXPECT_EQ("user notes", std::string(reinterpret_cast<const char*>(answer.data()) + 420));

    for (const char* path : {"..", "CON", "", "notes.txt\\"})
        EXPECT_TRUE(AskOne(request(path)).empty()) << path;
    // Only the last name of the path counts: a climb out of the folder names nothing outside.
    EXPECT_TRUE(AskOne(request("..\\..\\secret.txt")).empty());
    auto shortRequest = request("notes.txt");
    shortRequest.resize(419);
    EXPECT_TRUE(AskOne(shortRequest).empty());
    EXPECT_TRUE(AskOne(request("notes.txt", 0x0502)).empty());
}

}  // namespace
