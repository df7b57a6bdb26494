// The composite ranking answer: its head, the nine runs in bit order, each ranked its way,
// the rows the request asks for, and requests of any bytes.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <random>
#include <vector>
#include "shared/market/PacketBytes.h"
#include "tools/quoteserver/RankingAnswer.h"

namespace {

// Hand-made requests and stocks go to BuildRankingAnswer, and the answer is read back at fixed
// offsets: a 24-byte head, then nine runs of 16-byte entries. Request puts the category word at 8
// and the row count at 22, which are also the values the tests vary. One test checks order and
// values, one checks size and row limits under changed and shortened requests, and the last asks
// RanksInCategory directly which stock types a word takes in.
std::vector<uint8_t> Request(uint16_t word, uint16_t rows, uint8_t sequence)
{
    std::vector<uint8_t> r(36, 0);
    r[0] = 0x05;
    r[1] = 0x02;
    r[2] = sequence;
    r[4] = 0x2A;
    std::memcpy(r.data() + 8, &word, 2);
    std::memcpy(r.data() + 22, &rows, 2);
    return r;
}

// The type is fixed at 0x1101, so a request for that category ranks these stocks. Volume 150
// against an average of 100 gives them all the same volume ratio.
RankedStock Stock(const char* code, int32_t close, int32_t open, int32_t latest, float amount)
{
    RankedStock s;
    s.key.type = 0x1101;
    s.key.SetCode(code);
    s.previousClose = close;
    s.averageVolume = 100;
    s.quote.open = open;
    s.quote.latest = latest;
    s.quote.volume = 150;
    s.quote.amount = amount;
    return s;
}

}  // namespace

TEST(RankingAnswerTest, NineRunsRankedEachTheirWay)
{
    // The prices single out a leader per ranking: 600000 rises by 100 on 1000, 600004 falls by 100
    // and also has the largest amount. Three stocks against two rows leave one out of each run.
    const std::vector<RankedStock> stocks = {Stock("600000", 1000, 1000, 1100, 5e6f), Stock("600004", 1000, 1000, 900, 9e6f),
                                             Stock("600006", 1000, 1000, 1000, 1e6f)};
    const auto request = Request(0x1101, 2, 77);
    const auto answer = BuildRankingAnswer(request.data(), request.size(), stocks);
    // 24 + 9 * 2 * 16 = 312 bytes. This must stop the test on failure, since the lambdas below
    // index into the answer unchecked.
    ASSERT_EQ(answer.size(), 24u + 9 * 2 * 16);
    EXPECT_EQ(answer[2], 77);
    EXPECT_EQ(answer[4], 0x2A);  // the requester comes back
    // The lowest nine bits are set, one for each run that follows.
    EXPECT_EQ(ValueAt<uint16_t>(answer.data(), 16), 0x1FF);
    EXPECT_EQ(ValueAt<uint16_t>(answer.data(), 18), 2);
    EXPECT_EQ(ValueAt<uint16_t>(answer.data(), 20), 5);
    // An entry starts with its key, whose two type bytes come before the six code characters. Run
    // 8, entry 0 starts at 24 + 16 * 16 = 280, so its code is at 282.
    auto code = [&](int run, int entry) {
        return std::string(reinterpret_cast<const char*>(answer.data()) + 24 + (run * 2 + entry) * 16 + 2, 6);
    };
    auto value = [&](int run, int entry) { return ValueAt<int32_t>(answer.data(), 24 + (run * 2 + entry) * 16 + 12); };
    EXPECT_EQ(code(0, 0), "600000");  // rise
    EXPECT_EQ(value(0, 0), 1000);     // 10.00%
    EXPECT_EQ(code(1, 0), "600004");  // fall
    EXPECT_EQ(value(1, 0), -1000);
    EXPECT_EQ(code(8, 0), "600004");  // amount
    // 9,000,000 yuan is 900.00 units of 10,000, carried in hundredths as 90000.
    EXPECT_EQ(value(8, 0), 90000);    // 900.00 (10,000 yuan)
    // The three stocks tie here, so the value is checked and not which code comes first.
    EXPECT_EQ(value(7, 0), 150);      // volume ratio 1.50
}

TEST(RankingAnswerTest, ShortAndRandomRequestsAnswerWithinBounds)
{
    // Sixty stocks are more than the 50 rows an answer may hold, so the row limit is reached
    // before the stocks run out.
    const std::vector<RankedStock> stocks(60, Stock("600000", 1000, 990, 1010, 1e6f));
    EXPECT_TRUE(BuildRankingAnswer(nullptr, 0, stocks).empty());
    const auto request = Request(0x1101, 9, 1);
    EXPECT_TRUE(BuildRankingAnswer(request.data(), 25, stocks).empty());
    std::mt19937 random(205);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> r = request;
        r[random() % r.size()] = static_cast<uint8_t>(random());
        // The new length runs from 0 to the full 36, so the changed byte may itself be cut away.
        r.resize(random() % (r.size() + 1));
        auto copy = std::make_unique<uint8_t[]>(r.size() + 1);
        std::memcpy(copy.get(), r.data(), r.size());
        const auto answer = BuildRankingAnswer(copy.get(), r.size(), stocks);
        if (r.size() < 26) {
            ASSERT_TRUE(answer.empty());
            continue;
        }
        // The answer's own row count fixes its size, for a changed request may ask for 0 or 65535
        // rows. The size must hold even when a changed category word matches none of the stocks.
        const uint16_t rows = ValueAt<uint16_t>(answer.data(), 18);
        ASSERT_GE(rows, 1);
        ASSERT_LE(rows, 50);
        ASSERT_EQ(answer.size(), 24u + 9u * rows * 16);
    }
}

TEST(RankingAnswerTest, AllASharesWordTakesEveryExchangesSharesButNoIndex)
{
    const struct {
        uint16_t word, type;
        bool in;
    } cases[] = {
        {kRankingAllAShares, 0x1101, true},  {kRankingAllAShares, 0x1201, true},
        {kRankingAllAShares, 0x1100, false}, {kRankingAllAShares, 0x1200, false},  // indices
        {kRankingAllAShares, 0x110E, false}, {kRankingAllAShares, 0x1102, false},  // B shares
        {kRankingAllAShares, 0x1001, false}, {kRankingAllAShares, 0x2101, false},
        {0x1102, 0x1102, true},              {0x1102, 0x1101, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RanksInCategory(c.word, c.type), c.in) << std::hex << c.word << " " << c.type;
}
