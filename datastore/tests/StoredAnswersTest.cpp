/*
 * Checks the answers given from files on disk: rankings, financial records, mass trades and
 * information texts. A test puts a file in place, either by writing it directly or by filing an
 * answer, then sends a request through AskOne and compares the returned bytes. An empty answer
 * means the request was refused or had no data. Several cases ask with odd lengths, counts, paths
 * or ranges, to show that an answer stays within its file, its request and its folder.
 */
#include "FilingFixture.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {

class StoredAnswersTest : public FilingFixture {
protected:
    void SetUp() override
    {
        Market(0x1100, 0x1101, {"600000"});
        Market(0x1200, 0x1201, {"000001"});
    }
    // The number is the last word of the body. The ranking test adds the same number to its base
    // path, so request 1 reads the file ending in "1".
    static std::vector<uint8_t> RankingRequest(MarketType market, int16_t number)
    {
        std::vector<uint8_t> body;
        Append(body, market);
        Append<int16_t>(body, 1);
        Append<int16_t>(body, 1);
        Append(body, number);
        return Request(0x0205, 1, body);
    }
    // An information request: the text at 36, the name at 164, the path at 228, the range at 24.
    std::vector<uint8_t> InfoRequest(uint16_t type, const char* text, const char* name, const char* path,
                                     int32_t start = 0, int32_t end = 0) const
    {
        // The body starts at packet offset 20, so text, name and path at 16, 144 and 208 here are
        // the 36, 164 and 228 above. The zeros end each string, so the text must stay below 128
        // bytes and the name below 64.
        std::vector<uint8_t> body(400, 0);
        PutValue(body.data(), 4, start);
        PutValue(body.data(), 8, end);
        std::memcpy(body.data() + 16, text, std::strlen(text));
        std::memcpy(body.data() + 144, name, std::strlen(name));
        std::memcpy(body.data() + 208, path, std::strlen(path));
        return Request(type, 50, body, a_);
    }
    static std::string Data(const std::vector<uint8_t>& answer)
    {
        // An answer is a 420-byte head, the data and a closing zero, so even empty data takes 421
        // bytes. The length at 416 leaves the zero out: ten bytes of data make an answer of 431.
        if (answer.size() < 421)
            return "(none)";
        EXPECT_EQ(answer.size() - 421, static_cast<size_t>(At<int32_t>(answer, 416)));
        EXPECT_EQ(0, answer.back());
        return std::string(answer.begin() + 420, answer.end() - 1);
    }
    std::string RunLog() const { return TempFolder::ReadBytes(folders_.Program() + "Setting\\runlog.dat"); }
    const StockKey a_ = MakeKey(0x1101, "600000");
};

TEST_F(StoredAnswersTest, RankingFilesOfValidLengthsOnly)
{
    const std::string base(CMassDataFile().GetMassDataFilePath(0x1101, kMassRankingKind));
    const struct {
        // The answered lengths 24 and 40 leave 8 over when divided by 16, while 32 does not.
        // Length 8 does as well, but is shorter than the 16-byte head.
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
            // The type comes from the request, and everything from byte 16 on comes from the file.
            EXPECT_EQ(0, std::memcmp(answer.data(), request.data(), 2));
            EXPECT_EQ(0x21, answer[2]);
            EXPECT_EQ(std::vector<uint8_t>(file.begin() + 16, file.end()), std::vector<uint8_t>(answer.begin() + 16, answer.end()));
        } else {
            EXPECT_TRUE(answer.empty());
            // The path is part of the logged line, so a case cannot be satisfied by the entry of
            // an earlier one.
            EXPECT_NE(std::string::npos, RunLog().find(std::string(c.logged) + path + "失败"));
        }
        // Each case gets its own file name; otherwise the last case would find an earlier file
        // instead of none.
        ++number;
    }
}

TEST_F(StoredAnswersTest, FinancialDataInWholeRecords)
{
    CString path;
    GetLocalDataFileName(path, &a_, kDataFinance, 0, "", nullptr);
    // Three records of 160 bytes and 20 bytes over, which the answer drops: 20 + 480 = 500 bytes
    // in all.
    const auto file = Pattern(500, 7);
    TempFolder::WriteBytes(std::string(path), std::string(file.begin(), file.end()));
    const auto answer = AskOne(Request(0x0802, 0, {}, a_));
    ASSERT_EQ(20u + 3 * 160, answer.size());
    EXPECT_EQ(3, At<int16_t>(answer, 16));
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 480), std::vector<uint8_t>(answer.begin() + 20, answer.end()));
    // One byte short of a single record, so there is nothing to answer.
    TempFolder::WriteBytes(std::string(path), std::string(159, 'x'));
    EXPECT_TRUE(AskOne(Request(0x0802, 0, {}, a_)).empty());
}

TEST_F(StoredAnswersTest, MassTradesOfTheMarketsInRequestOrder)
{
    const StockKey b = MakeKey(0x1201, "000001");
    File(MassAnswer({MassRecord(a_, 1), MassRecord(b, 2), MassRecord(a_, 3)}));
    // Ends at packet offset 152, which is where the market count has to stand; the market words
    // follow from 156.
    std::vector<uint8_t> body = Pattern(132, 0x50);  // +20 to +152, the text from +24
    Append<int32_t>(body, 2);
    Append<MarketType>(body, 0x1200);
    Append<MarketType>(body, 0x1100);
    body.resize(144, 0);
    auto request = Request(0x0901, 18, body);
    const auto answer = AskOne(request);
    ASSERT_EQ(148u + 3 * 24, answer.size());
    // The 128 bytes of text come back unchanged, moved from offset 24 to 16.
    EXPECT_EQ(std::vector<uint8_t>(request.begin() + 24, request.begin() + 152),
              std::vector<uint8_t>(answer.begin() + 16, answer.begin() + 144));
    EXPECT_EQ(3, At<int32_t>(answer, 144));
    // Market 0x1200 was asked for first, so record 2 leads; records 1 and 3 of the other market
    // follow in the order they were filed.
    EXPECT_EQ(2, At<int32_t>(answer, 148));
    EXPECT_EQ(1, At<int32_t>(answer, 148 + 24));
    EXPECT_EQ(3, At<int32_t>(answer, 148 + 48));

    // A market count past the request is refused.
    PutValue<int32_t>(request.data(), 152, 5);
    EXPECT_TRUE(AskOne(request).empty());
    // The five markets above would need ten bytes from 156 to 166, but the request ends at 164. A
    // negative count is refused as well.
    PutValue<int32_t>(request.data(), 152, -1);
    EXPECT_TRUE(AskOne(request).empty());
}

TEST_F(StoredAnswersTest, UserInformationStaysInItsFolder)
{
    const std::string folder = std::string(GetFolderPath(kFolderInfoData)) + "UsrDefInfo\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    TempFolder::WriteBytes(folder + "notes.txt", "user notes");
    // Neither this file nor the one in the program folder may answer "..\..\secret.txt": its last
    // name is secret.txt, which this folder does not have.
    TempFolder::WriteBytes(folder + "..-secret.txt", "made valid");
    TempFolder::WriteBytes(folders_.Program() + "secret.txt", "outside");
    const auto request = [this](const char* path, uint16_t type = 0x0504) {
        return InfoRequest(type, "UsrDef;x;y", "name", path);
    };
    const auto answer = AskOne(request("C:\\any\\notes.txt"));
    ASSERT_EQ(420u + 10 + 1, answer.size());
    // In the answer the text, name and path stand four bytes earlier than in the request.
    EXPECT_EQ("UsrDef;x;y", std::string(reinterpret_cast<const char*>(answer.data()) + 32));
    EXPECT_EQ("name", std::string(reinterpret_cast<const char*>(answer.data()) + 160));
    EXPECT_EQ("C:\\any\\notes.txt", std::string(reinterpret_cast<const char*>(answer.data()) + 224));
    EXPECT_EQ(10, At<int32_t>(answer, 416));
    EXPECT_EQ("user notes", std::string(reinterpret_cast<const char*>(answer.data()) + 420));

    // A parent folder, a reserved device name, an empty path, and a closing backslash that leaves
    // the last name empty.
    for (const char* path : {"..", "CON", "", "notes.txt\\"})
        EXPECT_TRUE(AskOne(request(path)).empty()) << path;
    // Only the last name of the path counts: a climb out of the folder names nothing outside.
    EXPECT_TRUE(AskOne(request("..\\..\\secret.txt")).empty());
    auto shortRequest = request("notes.txt");
    // A full request is 420 bytes, so this one is a single byte short.
    shortRequest.resize(419);
    EXPECT_TRUE(AskOne(shortRequest).empty());
    EXPECT_TRUE(AskOne(request("notes.txt", 0x0502)).empty());
}

TEST_F(StoredAnswersTest, FiledAnswersAreAnsweredAgain)
{
    // A ranking answer of mask 0x0005 and 10 rows.
    std::vector<uint8_t> body = {5, 0, 10, 0, 0, 0, 4, 0};
    // Mask 0x0005 has two bits set, so each of the ten rows has two values of 16 bytes: 320 bytes.
    // With 8 bytes before them and the 16-byte head, the answer has 344.
    const auto rows = Pattern(10 * 2 * 16, 3);
    body.insert(body.end(), rows.begin(), rows.end());
    const auto ranking = Answer(0x0205, StockKey{0x1101, {}}, body);
    File(ranking);
    const auto request = RankingRequest(0x1101, 4);
    const auto answer = AskOne(request);
    ASSERT_EQ(344u, answer.size());
    EXPECT_EQ(std::vector<uint8_t>(request.begin(), request.begin() + 2), std::vector<uint8_t>(answer.begin(), answer.begin() + 2));
    EXPECT_EQ(std::vector<uint8_t>(ranking.begin() + 16, ranking.end()), std::vector<uint8_t>(answer.begin() + 16, answer.end()));

    // Financial statements.
    std::vector<uint8_t> finance;
    Append<uint16_t>(finance, 2);
    // Pads the count word to four bytes, so the two records of 160 start at offset 20 of the
    // packet.
    finance.resize(4, 0);
    const auto statements = Pattern(320, 9);
    finance.insert(finance.end(), statements.begin(), statements.end());
    File(Answer(0x0802, a_, finance));
    const auto financeAnswer = AskOne(Request(0x0802, 0, {}, a_));
    ASSERT_EQ(340u, financeAnswer.size());
    EXPECT_EQ(statements, std::vector<uint8_t>(financeAnswer.begin() + 20, financeAnswer.end()));
}

TEST_F(StoredAnswersTest, StockInformationOfASourceFolder)
{
    const std::string folder = std::string(GetFolderPath(kFolderInfoData)) + "巨潮资讯\\上证F10资讯路径\\";
    // For this stock the %s becomes 上证, which gives the name of the folder created here.
    const char text[] = "%sF10资讯路径;巨潮资讯;;";
    ASSERT_EQ(1, CreateFolderPath(folder.c_str(), true));
    // With the name "srv", the file "srv-a.txt" is preferred to "a.txt" and returned whole,
    // although the request gives a range of 2 to 5.
    TempFolder::WriteBytes(folder + "srv-a.txt", "server copy");
    TempFolder::WriteBytes(folder + "a.txt", "0123456789");
    EXPECT_EQ("server copy", Data(AskOne(InfoRequest(0x0503, text, "srv", "x\\a.txt", 2, 5))));
    const struct {
        // The end is exclusive, so 2 to 5 gives "234". A start past the data gives the whole text,
        // and an end before the start reads to the end. A negative start begins at 0 but keeps the
        // length: -4 to 3 gives seven characters.
        int32_t start, end;
        const char* data;
    } ranges[] = {{2, 5, "234"}, {20, 3, "0123456789"}, {-4, 3, "0123456"}, {6, 2, "6789"}, {7, 99, "789"}, {0, 0, "0123456789"}};
    for (const auto& r : ranges)
        EXPECT_EQ(r.data, Data(AskOne(InfoRequest(0x0503, text, "other", "a.txt", r.start, r.end)))) << r.start;
    // Types 0x0502 and 0x0501 take neither a name nor a range into account here: 2 to 5 still
    // returns the whole text.
    EXPECT_EQ("0123456789", Data(AskOne(InfoRequest(0x0502, text, "", "a.txt", 2, 5))));
    EXPECT_EQ("0123456789", Data(AskOne(InfoRequest(0x0501, text, "", "a.txt"))));
    EXPECT_EQ("(none)", Data(AskOne(InfoRequest(0x0502, "%s报表资讯路径;巨潮资讯;上证F10资讯路径;", "", "a.txt"))));
    EXPECT_EQ("(none)", Data(AskOne(InfoRequest(0x0505, text, "", "a.txt"))));

    // Names from the request stay names of the folder.
    TempFolder::WriteBytes(folder + "..-..-a.txt", "joined");
    // The backslash in the name becomes a dash, so "..\.." and "a.txt" join to "..-..-a.txt", a
    // plain file name in the same folder.
    EXPECT_EQ("joined", Data(AskOne(InfoRequest(0x0503, text, "..\\..", "a.txt"))));
    // As a folder part of the text, ".." gets no answer, in the second field or the third.
    EXPECT_EQ("(none)", Data(AskOne(InfoRequest(0x0501, "%sF10资讯路径;..;;", "", "a.txt"))));
    EXPECT_EQ("(none)", Data(AskOne(InfoRequest(0x0501, "%sF10资讯路径;巨潮资讯;..;", "", "a.txt"))));
    EXPECT_EQ("(none)", Data(AskOne(InfoRequest(0x0501, "x;;;", "", "a.txt"))));  // no section
}

}  // namespace
