/*
 * Files answers and minute records into the intraday store and checks the resulting data block, a
 * tick area of kTickHeadSize bytes followed by minute records. WriteMinutes or WriteMinuteArea
 * lays down known minutes, File passes in an answer, and Block reads the stored bytes back.
 * SetMinutes changes the trading minutes that decide how many records a block may hold.
 */
#include "FilingFixture.h"
#include "datastore/MinuteFiling.h"

namespace {

class MinuteFilingTest : public FilingFixture {
protected:
    void SetUp() override { Market(0x1100, 0x1101, {"600000", "600001"}); }
    // Category 1 of market 0x1100 (the stocks' category) with the trading minutes.
    static void SetMinutes(int minutes)
    {
        // The market made in SetUp is changed in place, so it has to exist before this call. The
        // count of 2 puts category 1 inside the list.
        MarketInfo* market = GetMarketInfo(0x1100);
        market->block.categoryCount = 2;
        market->block.categories[1].type = 0x1101;
        std::strcpy(market->block.categories[1].name, "A");
        market->block.categories[1].totalTradeMinutes = static_cast<int16_t>(minutes);
    }
    static std::vector<uint8_t> Block(const StockKey& key)
    {
        uint8_t record[kFenRecordSize];
        return GetIntradayStore(GetMarketInfo(key.type))->ReadDataBlock(key, record, sizeof(record));
    }
    static int32_t Word(const std::vector<uint8_t>& block, int minute, int word)
    {
        return At<int32_t>(block, kTickHeadSize + static_cast<size_t>(minute) * kMinuteRecordSize + 4 * word);
    }
    const StockKey a_ = MakeKey(0x1101, "600000");
};

TEST_F(MinuteFilingTest, MinuteAreaOfTheCategorysTradingMinutes)
{
    // An even number of minutes gets one record more (240 gives 241, 242 gives 243), while the odd
    // 241 stays. 2000 is held to 1441, and 0 gives the same 241 as a 240-minute day.
    const struct {
        int minutes, records;
    } cases[] = {{240, 241}, {241, 241}, {242, 243}, {300, 301}, {2000, 1441}, {0, 241}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        SetMinutes(c.minutes);
        EXPECT_EQ(c.records, MinuteAreaRecords(0x1101));
    }
    // The block of a stock is sized for the whole area at its first write.
    SetMinutes(300);
    // 400 records are offered, but the area for 300 minutes has 301, so the surplus is cut.
    std::vector<uint8_t> minutes(400 * kMinuteRecordSize, 0x11);
    ASSERT_EQ(1, WriteMinuteArea(a_, nullptr, nullptr, nullptr, 0, minutes.data(), 400));
    EXPECT_EQ(static_cast<size_t>(kTickHeadSize + 301 * kMinuteRecordSize), Block(a_).size());
    EXPECT_EQ(kTickHeadSize + 301 * kMinuteRecordSize, GetIntradayStore(GetMarketInfo(0x1100))->FindIndexEntry(a_)->blockSize);
}

TEST_F(MinuteFilingTest, TheLastEighteenTicksAreKept)
{
    std::vector<uint8_t> body;
    Append<int32_t>(body, 25);
    for (int t = 1; t <= 25; ++t)
        for (int w = 0; w < 6; ++w)
            Append<int32_t>(body, t * 10 + w);
    File(Answer(0x0603, a_, body));
    const auto block = Block(a_);
    ASSERT_EQ(static_cast<size_t>(kTickHeadSize), block.size());
    // Of ticks 1 to 25 the first seven are dropped: slot 0 holds tick 8, whose first word is 80,
    // and slot 17 holds tick 25 with 250.
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ((k + 8) * 10, At<int32_t>(block, static_cast<size_t>(k) * kTickRecordSize)) << k;
}

TEST_F(MinuteFilingTest, AnswerFieldsGoOverTheStoredMinutes)
{
    WriteMinutes(a_, 0, 100);  // word w of minute m: m x 1000 + 4w
    std::vector<uint8_t> body;
    Append<uint16_t>(body, 50);
    body.resize(4, 0);
    for (int j = 0; j < 50; ++j) {
        Append<int32_t>(body, -j);
        Append<int32_t>(body, -j - 1000);
    }
    File(Answer(0x0303, a_, body));
    const auto block = Block(a_);
    // The answer's count of 50 becomes the length of the minute area, so the stored minutes 50 to
    // 99 are gone.
    ASSERT_EQ(static_cast<size_t>(kTickHeadSize + 50 * kMinuteRecordSize), block.size());
    for (int j = 0; j < 50; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(-j, Word(block, j, 3));
        EXPECT_EQ(-j - 1000, Word(block, j, 4));
        for (int w : {0, 1, 2, 5, 6, 7, 8})
            EXPECT_EQ(j * 1000 + 4 * w, Word(block, j, w));
    }
}

TEST_F(MinuteFilingTest, EachTypeFillsItsWords)
{
    const struct {
        uint16_t type;
        int itemSize;
        std::vector<std::pair<int, int>> filled;  // (byte offset in the minute, bytes), in item order
    } cases[] = {
        {0x060B, 4, {{20, 4}}},
        {0x0703, 8, {{0, 4}, {4, 4}}},
        {0x0704, 12, {{0, 4}, {4, 4}, {32, 4}}},
        {0x0705, 16, {{0, 4}, {4, 4}, {24, 2}, {26, 2}, {28, 2}}},
        {0x0706, 16, {{0, 4}, {4, 4}, {12, 4}, {16, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        WriteMinutes(a_, 0, 3);
        const std::vector<uint8_t> before = Block(a_);
        std::vector<uint8_t> body;
        // Types from 0x0700 up carry 80 bytes ahead of the count, which puts the count at byte 80
        // and the items at 84 instead of 0 and 4.
        const bool index = c.type >= 0x0700;
        if (index)
            body = Pattern(80, 3);
        Append<uint16_t>(body, 2);
        body.resize(index ? 84 : 4, 0);
        const auto items = Pattern(2u * c.itemSize, c.type);
        body.insert(body.end(), items.begin(), items.end());
        File(Answer(c.type, a_, body));
        // Starts from the first two stored minutes, over which the item bytes are laid. The third
        // minute is left out because the answer counts two.
        std::vector<uint8_t> expected(before.begin(), before.begin() + kTickHeadSize + 2 * kMinuteRecordSize);
        for (int j = 0; j < 2; ++j) {
            // Runs through the item's bytes in order. For 0x0705, item bytes 8 to 13 go to offsets
            // 24, 26 and 28 of the minute, and the last two of its 16 bytes are not stored.
            size_t from = static_cast<size_t>(j) * c.itemSize;
            for (const auto& [offset, size] : c.filled) {
                std::memcpy(expected.data() + kTickHeadSize + j * kMinuteRecordSize + offset, items.data() + from, size);
                from += size;
            }
        }
        const auto block = Block(a_);
        EXPECT_EQ(std::vector<uint8_t>(expected.begin() + kTickHeadSize, expected.end()),
                  std::vector<uint8_t>(block.begin() + kTickHeadSize, block.end()));
        if (index) {
            const auto record = Record(a_);
            EXPECT_EQ(Pattern(80, 3), std::vector<uint8_t>(record.begin() + 40, record.begin() + 120));
        }
    }
}

TEST_F(MinuteFilingTest, CountZeroOrItemsPastThePacketWriteNothing)
{
    WriteMinutes(a_, 2, 10);
    const auto before = folders_.Files();
    std::vector<uint8_t> body;
    Append<uint16_t>(body, 0);
    body.resize(20, 1);
    File(Answer(0x0303, a_, body));
    PutValue<uint16_t>(body.data(), 0, 3);  // three items of 8 bytes in 16
    File(Answer(0x0303, a_, body));
    std::vector<uint8_t> ticks;
    // 0x10000000 ticks of 24 bytes come to 0x180000000, which does not fit in 32 bits; the low 32
    // bits are negative as an int. The count has to be refused even though a wrapped size could
    // pass for a small one.
    Append<int32_t>(ticks, 0x10000000);
    ticks.resize(4 + 48, 1);
    File(Answer(0x0603, a_, ticks));
    EXPECT_EQ(before, folders_.Files());
}

}  // namespace
