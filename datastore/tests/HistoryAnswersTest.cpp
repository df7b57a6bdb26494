#include <random>
#include "IntradayFixture.h"
#include "datastore/HisDataBaseFile.h"
#include "datastore/LocalDataFolders.h"

namespace {

class HistoryAnswersTest : public IntradayFixture {
protected:
    void SetUp() override { Market(0x1100, 0x1101, {"600000", "600001"}); }
    static CString FileOf(int16_t kind)
    {
        CString path;
        GetLocalDataFileName(path, &Key(), kind, 0, "", nullptr);
        return path;
    }
    static const StockKey& Key()
    {
        static const StockKey key = MakeKey(0x1101, "600000");
        return key;
    }
    // count records of size bytes, word 0 of record i = tag x 1000 + i, as day of the file.
    static void Store(int16_t kind, int32_t type, int32_t day, int count, int size, int tag,
                      const std::vector<uint8_t>& entry = {})
    {
        std::vector<uint8_t> records(static_cast<size_t>(count) * size, 0);
        for (int i = 0; i < count; ++i) {
            const int32_t v = tag * 1000 + i;
            std::memcpy(records.data() + static_cast<size_t>(i) * size, &v, 4);
        }
        CHisDataBaseFile file(FileOf(kind), type);
        ASSERT_TRUE(file.Load());
        ASSERT_TRUE(file.WriteBlock(records.data(), count, entry.empty() ? nullptr : entry.data(), day));
    }
    static std::vector<uint8_t> KeyBody(size_t size)
    {
        std::vector<uint8_t> body;
        Append(body, Key());
        body.resize(size, 0);
        return body;
    }
};

TEST_F(HistoryAnswersTest, TrendHistoryOfTheTradingDateCarriesItsCallerData)
{
    std::vector<uint8_t> entry(140, 0);
    for (size_t i = 16; i < 140; ++i)
        entry[i] = static_cast<uint8_t>(i);
    Store(772, kHisTrendType, kFixtureDate - 1, 3, 20, 1);
    Store(772, kHisTrendType, kFixtureDate, 5, 20, 2, entry);
    auto body = KeyBody(16);  // key 0 at offset 28: the trading date
    auto answer = AskOne(Request(0x0304, 2, body));
    ASSERT_EQ(5u * 20 + 140, answer.size());
    EXPECT_EQ(0x0304, At<uint16_t>(answer, 0));
    // The count at 136 lies over the end of the caller data.
    EXPECT_EQ(std::vector<uint8_t>(entry.begin() + 16, entry.begin() + 136),
              std::vector<uint8_t>(answer.begin() + 16, answer.begin() + 136));
    EXPECT_EQ(entry[138], answer[138]);
    EXPECT_EQ(5, At<int16_t>(answer, 136));
    EXPECT_EQ(2000, At<int32_t>(answer, 140));
    EXPECT_EQ(2004, At<int32_t>(answer, 140 + 80));
    // One day back: the day before, whose entry had no caller data.
    const int32_t back = -1;
    std::memcpy(body.data() + 8, &back, 4);
    answer = AskOne(Request(0x0304, 2, body));
    ASSERT_EQ(3u * 20 + 140, answer.size());
    EXPECT_EQ(1000, At<int32_t>(answer, 140));
    // A key that lies outside the request is never read.
    EXPECT_TRUE(AskOne(Request(0x0304, 0, KeyBody(8))).empty());
    EXPECT_TRUE(AskOne(Request(0x0304, 1, KeyBody(8))).empty());
}

TEST_F(HistoryAnswersTest, TicksOfTodayAndOfAChosenDay)
{
    Store(773, kHisTickType, kFixtureDate - 1, 4, 24, 1);
    Store(773, kHisTickType, kFixtureDate, 6, 24, 2);
    auto answer = AskOne(Request(0x0601, 1, KeyBody(8)));
    ASSERT_EQ(20u + 6 * 24, answer.size());
    EXPECT_EQ(6, At<int16_t>(answer, 16));
    EXPECT_EQ(2005, At<int32_t>(answer, 20 + 5 * 24));
    // 0x0604 with key 0 reads today's ticks, not the last stored day; skip 1, two wanted.
    std::vector<uint8_t> body = KeyBody(16);
    const int16_t skip = 1, wanted = 2;
    std::memcpy(body.data() + 8, &skip, 2);
    std::memcpy(body.data() + 10, &wanted, 2);
    answer = AskOne(Request(0x0604, 2, body));
    ASSERT_EQ(20u + 2 * 24, answer.size());
    EXPECT_EQ(2003, At<int32_t>(answer, 20));
    EXPECT_EQ(2004, At<int32_t>(answer, 44));
    const int32_t yesterday = kFixtureDate - 1;
    std::memcpy(body.data() + 12, &yesterday, 4);
    answer = AskOne(Request(0x0604, 2, body));
    ASSERT_EQ(20u + 2 * 24, answer.size());
    EXPECT_EQ(1001, At<int32_t>(answer, 20));
    // A skip below -1 or a count below 0 reads nothing.
    const int16_t bad = -5;
    std::memcpy(body.data() + 10, &bad, 2);
    EXPECT_TRUE(AskOne(Request(0x0604, 2, body)).empty());
    // The summary needs no file.
    answer = AskOne(Request(0x0606, 1, KeyBody(8)));
    EXPECT_EQ(68u, answer.size());
}

TEST_F(HistoryAnswersTest, TickQuoteAnswersWhenTradingEvenWithoutTicks)
{
    const StockKey other = MakeKey(0x1101, "600001");
    std::vector<uint8_t> body;
    Append(body, other);
    EXPECT_TRUE(AskOne(Request(0x0305, 1, body)).empty());  // no ticks, no trading
    uint8_t part[24 + 270] = {};
    const int32_t volume = 300;
    std::memcpy(part + 52 - 16, &volume, 4);
    part[0] = 9;
    ASSERT_EQ(1, GetIntradayStore(GetMarketInfo(0x1101))->WriteRecordPart(other, part, 0, sizeof(part)));
    auto answer = AskOne(Request(0x0305, 1, body));
    ASSERT_EQ(156u, answer.size());
    EXPECT_EQ(9, answer[16]);
    EXPECT_EQ(0, At<int32_t>(answer, 152));
    // With today's ticks they follow the quote.
    Store(773, kHisTickType, kFixtureDate, 3, 24, 4);
    answer = AskOne(Request(0x0305, 1, KeyBody(8)));
    ASSERT_EQ(156u + 3 * 24, answer.size());
    EXPECT_EQ(3, At<int32_t>(answer, 152));
    EXPECT_EQ(4002, At<int32_t>(answer, 156 + 48));
}

TEST_F(HistoryAnswersTest, DayHistoryBase)
{
    Store(1538, kHisDayBaseType, kFixtureDate - 3, 4, 96, 7);
    std::vector<uint8_t> body = KeyBody(16);
    const int16_t skip = 0, wanted = 2;
    std::memcpy(body.data() + 8, &skip, 2);
    std::memcpy(body.data() + 10, &wanted, 2);
    const int32_t day = kFixtureDate - 3;
    std::memcpy(body.data() + 12, &day, 4);
    const auto answer = AskOne(Request(0x0602, 2, body));
    ASSERT_EQ(2u * 96 + 28, answer.size());
    EXPECT_EQ(0, At<int16_t>(answer, 16));
    EXPECT_EQ(2, At<int16_t>(answer, 18));
    EXPECT_EQ(day, At<int32_t>(answer, 20));
    EXPECT_EQ(2, At<int32_t>(answer, 24));
    EXPECT_EQ(7002, At<int32_t>(answer, 28));
    // A day that is not stored, or a request too short for its fields: no answer.
    const int32_t missing = kFixtureDate - 2;
    std::memcpy(body.data() + 12, &missing, 4);
    EXPECT_TRUE(AskOne(Request(0x0602, 2, body)).empty());
    EXPECT_TRUE(AskOne(Request(0x0602, -16, KeyBody(8))).empty());
}

TEST_F(HistoryAnswersTest, TickRecordsNeverDestroyTheTickFileTheyShare)
{
    Store(773, kHisTickType, kFixtureDate, 6, 24, 2);
    const std::string before = ReadFileBytes(std::string(FileOf(773)));
    EXPECT_TRUE(AskOne(Request(0x0605, 1, KeyBody(8))).empty());
    EXPECT_EQ(before, ReadFileBytes(std::string(FileOf(773))));
    EXPECT_FALSE(AskOne(Request(0x0601, 1, KeyBody(8))).empty());
    // A file of tick records answers them, and then the tick requests find nothing.
    DeleteFileA(FileOf(773));
    Store(773, kHisTickRecordType, kFixtureDate, 5, 16, 3);
    const auto answer = AskOne(Request(0x0605, 1, KeyBody(8)));
    ASSERT_EQ(20u + 5 * 16, answer.size());
    EXPECT_EQ(5, At<int16_t>(answer, 16));
    EXPECT_EQ(3004, At<int32_t>(answer, 20 + 64));
    EXPECT_TRUE(AskOne(Request(0x0601, 1, KeyBody(8))).empty());
    // Answers create no file for a stock without one.
    std::vector<uint8_t> body;
    Append(body, MakeKey(0x1101, "600001"));
    EXPECT_TRUE(AskOne(Request(0x0601, 1, body)).empty());
    CString path;
    const StockKey other = MakeKey(0x1101, "600001");
    GetLocalDataFileName(path, &other, 773, 0, "", nullptr);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path));
}

// Seeded random history requests, stored files present: answers are never shorter than
// their head and the files are left as they were.
TEST_F(HistoryAnswersTest, RandomRequestsOnlyRead)
{
    Store(772, kHisTrendType, kFixtureDate, 5, 20, 1);
    Store(773, kHisTickType, kFixtureDate, 7, 24, 2);
    Store(1538, kHisDayBaseType, kFixtureDate - 1, 4, 96, 3);
    const std::string ticks = ReadFileBytes(std::string(FileOf(773)));
    std::mt19937 random(1907);
    const uint16_t types[] = {0x0304, 0x0305, 0x0601, 0x0602, 0x0604, 0x0605, 0x0606};
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> packet(20 + random() % 24, 0);
        for (auto& b : packet)
            b = static_cast<uint8_t>(random());
        const uint16_t type = types[random() % std::size(types)];
        std::memcpy(packet.data(), &type, 2);
        if (packet.size() >= 28 && random() % 3)
            std::memcpy(packet.data() + 20, &Key(), 8);
        if (random() % 2) {
            const int16_t count = static_cast<int16_t>((packet.size() - 20) / 8);
            std::memcpy(packet.data() + 16, &count, 2);
        }
        for (const auto& answer : Ask(packet))
            ASSERT_GE(answer.size(), 20u) << round;
    }
    EXPECT_EQ(ticks, ReadFileBytes(std::string(FileOf(773))));
}

}  // namespace
