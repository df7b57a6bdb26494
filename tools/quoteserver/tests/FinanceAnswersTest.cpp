// The finance table's answers: the limit prices of each kind of security, the limit answer's
// records for the keys its request holds, the day's figures from the quote and the bars, and
// the latest finance records (0x0801).
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "shared/market/PacketBytes.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "tools/demodata/DemoFinanceFigures.h"
#include "tools/quoteserver/FinanceAnswers.h"

namespace {

StockKey KeyOf(MarketType type, const char* code)
{
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

std::unique_ptr<StockEntry> Entry(MarketType type, const char* code, const char* name, int32_t close)
{
    auto entry = std::make_unique<StockEntry>();
    entry->key = KeyOf(type, code);
    // The copy stops one byte short of the field, which leaves the last byte for the terminator.
    std::strncpy(entry->name, name, sizeof entry->name - 1);
    entry->previousClose = close;
    return entry;
}

// A request of the finance table's form: head, key at +8, count at +16, keys from +20.
std::vector<uint8_t> Request(uint16_t type, const std::vector<StockKey>& keys, uint16_t count)
{
    // Even without keys there is room for one, so the shortest request has 28 bytes. The count is
    // passed apart from the keys, so a test can make the two disagree.
    std::vector<uint8_t> p(20 + 8 * std::max<size_t>(1, keys.size()), 0);
    PutValue<uint16_t>(p.data(), 0, type);
    p[2] = 0x5A;
    PutValue<uint32_t>(p.data(), 4, 0xC0FFEE01);
    if (!keys.empty())
        std::memcpy(p.data() + 8, &keys[0], 8);
    PutValue<uint16_t>(p.data(), 16, count);
    for (size_t i = 0; i < keys.size(); ++i)
        std::memcpy(p.data() + 20 + 8 * i, &keys[i], 8);
    return p;
}

// Stocks the answers look up, by code.
class Book {
public:
    // std::move is only a cast here: the code is read from the entry before the assignment takes
    // it over. An entry with the same code replaces the earlier one.
    void Add(std::unique_ptr<StockEntry> entry) { stocks_[entry->key.GetCode().GetString()] = std::move(entry); }
    const StockEntry* Find(const StockKey& key) const
    {
        // The map is keyed by the code alone, so the whole key is compared as well: 600000 of type
        // 0x1201 does not find the 600000 stored as 0x1101. The entry stays owned by the book.
        const auto it = stocks_.find(key.GetCode().GetString());
        return it != stocks_.end() && it->second->key == key ? it->second.get() : nullptr;
    }
    std::vector<uint8_t> Limits(const uint8_t* request, size_t length) const
    {
        // The first callback looks the stock up, the second gives its price step: 1 for types
        // whose last hex digit is 4, such as 0x1104, and 10 for the others.
        return BuildLimitAnswer(
            request, length, [this](const StockKey& key) { return Find(key); },
            [](const StockKey& key) { return (key.type & 0xF) == 4 ? 1 : 10; });
    }

private:
    std::map<std::string, std::unique_ptr<StockEntry>> stocks_;
};

// The login's 28-byte request (file missing, count 1, stamp 20261216) answered with one 168-byte
// record per stock: key, flag 1, the demo's 39 items; the head echoed but for the count.
TEST(FinanceRecordsAnswer, OneRecordPerStockWithTheDemosItems)
{
    std::vector<uint8_t> request(28, 0);
    PutValue<uint16_t>(request.data(), 0, kFinanceRecordsRequest);
    request[2] = 1;
    request[3] = 1 << 2;
    PutValue<uint32_t>(request.data(), 4, 77);
    PutValue<uint16_t>(request.data(), 16, 1);
    PutValue<uint32_t>(request.data(), 20, 20261216);
    const std::vector<StockKey> stocks = {KeyOf(0x1101, "600000"), KeyOf(0x1201, "000001")};
    const std::vector<uint8_t> answer =
        BuildFinanceRecordsAnswer(request.data(), request.size(), stocks, DemoFinanceItems);
    // A record is an 8-byte key, a 4-byte flag and 39 four-byte items, 8 + 4 + 156 = 168.
    ASSERT_EQ(20u + 2 * 168, answer.size());
    EXPECT_EQ(0, std::memcmp(answer.data(), request.data(), 16)) << "type, sequence, channel and requester";
    EXPECT_EQ(2, ValueAt<int16_t>(answer.data(), 16));
    for (size_t i = 0; i < stocks.size(); ++i) {
        const size_t at = 20 + 168 * i;
        EXPECT_EQ(0, std::memcmp(answer.data() + at, &stocks[i], 8)) << i;
        EXPECT_EQ(1, ValueAt<int32_t>(answer.data(), at + 8)) << i;
        // The expected items come from the function the answer was built with, so this checks
        // where they are put; the two fixed figures below check the values.
        float items[kFinanceItemCount] = {};
        DemoFinanceItems(stocks[i], items);
        EXPECT_EQ(0, std::memcmp(answer.data() + at + 12, items, sizeof items)) << i;
    }
    // 600000: code % 997 = 803, so 60150 circulating and 75187.5 in all (items 9 and 3).
    EXPECT_EQ(60150.0f, ValueAt<float>(answer.data(), 20 + 12 + 4 * 8));
    // Items are numbered from 1, so item 3 is at index 2, which is byte 20 + 12 + 8 = 40 of the
    // answer.
    EXPECT_EQ(75187.5f, ValueAt<float>(answer.data(), 20 + 12 + 4 * 2));

    EXPECT_TRUE(BuildFinanceRecordsAnswer(request.data(), 27, stocks, DemoFinanceItems).empty());
    // An empty stock list still gets the 20-byte head with a count of 0, whereas a request one
    // byte short gets nothing.
    const std::vector<uint8_t> none = BuildFinanceRecordsAnswer(request.data(), request.size(), {}, DemoFinanceItems);
    ASSERT_EQ(20u, none.size());
    EXPECT_EQ(0, ValueAt<int16_t>(none.data(), 16));
}

}  // namespace

TEST(FinanceLimits, TenPercentFivePercentForSpecialTreatmentAndNoneWhereTheDayHasNoLimit)
{
    // Prices are in thousandths and tick is the step they are rounded to. 12340 plus and minus 10
    // % is 13574 and 11106, which become 13570 and 11110 with a step of 10.
    struct Case {
        MarketType type;
        const char* name;
        int32_t close, tick, up, down;
    } cases[] = {
        {0x1101, "演示银行01", 10000, 10, 11000, 9000},
        {0x1101, "演示银行01", 12340, 10, 13570, 11110},
        {0x1101, "演示银行01", 12350, 10, 13590, 11120},   // 13.585 and 11.115: halves round up
        {0x1101, "演示银行01", 10004, 10, 11000, 9000},    // 11.0044 and 9.0036 to the cent
        {0x1201, "ST演示", 10000, 10, 10500, 9500},
        {0x1201, "*ST演示", 12350, 10, 12970, 11730},      // 12.9675 and 11.7325
        {0x1104, "演示基金01", 1234, 1, 1357, 1111},       // funds to the tenth of a cent
        {0x1102, "演示B股", 500, 1, 550, 450},
        {0x1100, "演示指数", 3000000, 10, 0, 0},           // indices have no limit
        {0x1101, "N演示", 10000, 10, 0, 0},                // nor a name's first trading day
        {0x1101, "演示银行01", 0, 10, 0, 0},               // nor a stock without a previous close
        {0x2101, "演示港股", 10000, 10, 0, 0},             // nor other markets
    };
    for (const Case& c : cases) {
        // The code is the same in every row, so the type, the name and the close decide the
        // limits, and the tick their rounding.
        const auto stock = Entry(c.type, "600000", c.name, c.close);
        const LimitPrices limits = ComputeLimitPrices(*stock, c.tick);
        EXPECT_EQ(c.up, limits.up) << c.name << " " << c.close;
        EXPECT_EQ(c.down, limits.down) << c.name << " " << c.close;
    }
}

TEST(FinanceLimitAnswer, OneRecordForEachKnownStockOfTheRequestWithTheHeadEchoed)
{
    Book book;
    book.Add(Entry(0x1101, "600000", "演示银行01", 10000));
    book.Add(Entry(0x1201, "000002", "*ST演示", 10000));
    book.Add(Entry(0x1100, "1A0001", "演示指数", 3000000));
    // The second key has a known type but a code the book lacks; the fourth is an index, which is
    // in the book and so keeps its record with both limits at 0.
    const std::vector<StockKey> keys = {KeyOf(0x1101, "600000"), KeyOf(0x1101, "699999"), KeyOf(0x1201, "000002"),
                                        KeyOf(0x1100, "1A0001")};
    const std::vector<uint8_t> request = Request(kLimitRequest, keys, 4);
    const std::vector<uint8_t> answer = book.Limits(request.data(), request.size());
    ASSERT_EQ(20u + 3 * 16, answer.size()) << "the unknown stock has no record";
    EXPECT_EQ(0, std::memcmp(answer.data(), request.data(), 16)) << "type, sequence, requester and key";
    // The count is written anew as the number of records; the request asked for 4.
    EXPECT_EQ(3, ValueAt<uint16_t>(answer.data(), 16));
    EXPECT_EQ(0, ValueAt<uint16_t>(answer.data(), 18));
    // The limits travel as floats but keep the scale of the integer prices, so 11.00 is sent as
    // 11000.
    const struct {
        StockKey key;
        float up, down;
    } expected[] = {{keys[0], 11000, 9000}, {keys[2], 10500, 9500}, {keys[3], 0, 0}};
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = 20 + 16 * i;
        EXPECT_EQ(0, std::memcmp(answer.data() + at, &expected[i].key, 8)) << i;
        EXPECT_EQ(expected[i].up, ValueAt<float>(answer.data(), at + 8)) << i;
        EXPECT_EQ(expected[i].down, ValueAt<float>(answer.data(), at + 12)) << i;
    }
}

TEST(FinanceLimitAnswer, ReadsOnlyTheKeysTheRequestsBytesHold)
{
    Book book;
    book.Add(Entry(0x1101, "600000", "演示银行01", 10000));
    book.Add(Entry(0x1101, "600003", "演示银行02", 20000));
    GuardedBuffer guarded;
    // A count far above the two keys sent: the reader stops at the guard page's edge.
    const std::vector<uint8_t> request =
        Request(kLimitRequest, {KeyOf(0x1101, "600000"), KeyOf(0x1101, "600003")}, 0x7FFF);
    // Each length from 0 to 36 is tried. Below 28 no whole key fits, 28 to 35 hold one and 36
    // holds both, whatever the count of 0x7FFF claims.
    for (size_t cut = 0; cut <= request.size(); ++cut) {
        const uint8_t* placed = guarded.Place(request.data(), cut);
        const std::vector<uint8_t> answer = book.Limits(placed, cut);
        const size_t records = cut < 28 ? 0 : (cut - 20) / 8;
        ASSERT_EQ(records == 0 ? 0 : 20 + 16 * records, answer.size()) << cut;
        if (records != 0) {
            EXPECT_EQ(records, ValueAt<uint16_t>(answer.data(), 16)) << cut;
        }
    }
    // A count of none, or only unknown stocks, asks for nothing.
    const std::vector<uint8_t> none = Request(kLimitRequest, {KeyOf(0x1101, "600000")}, 0);
    EXPECT_TRUE(book.Limits(none.data(), none.size()).empty());
    // The code is in the book but under type 0x1101, so this key is unknown.
    const std::vector<uint8_t> unknown = Request(kLimitRequest, {KeyOf(0x1201, "600000")}, 1);
    EXPECT_TRUE(book.Limits(unknown.data(), unknown.size()).empty());
    EXPECT_TRUE(book.Limits(nullptr, 28).empty());
}

TEST(FinanceLimitAnswer, RandomRequestsGiveOneWholeRecordPerKnownKeyTheyHold)
{
    Book book;
    book.Add(Entry(0x1101, "600000", "演示银行01", 10000));
    book.Add(Entry(0x1100, "1A0001", "演示指数", 3000000));
    const StockKey known[] = {KeyOf(0x1101, "600000"), KeyOf(0x1100, "1A0001")};
    std::mt19937 random(20261220);
    GuardedBuffer guarded;
    int answered = 0;
    for (int round = 0; round < 3000; ++round) {
        // Up to 119 bytes, enough for (119 - 20) / 8 = 12 whole keys, and sometimes too few for
        // one.
        std::vector<uint8_t> bytes(random() % 120);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        // Known keys at some of the key places, so that records are made too.
        for (size_t at = 20; at + 8 <= bytes.size(); at += 8)
            if (random() % 2 == 0)
                std::memcpy(bytes.data() + at, &known[random() % 2], 8);
        // A fully random count is mostly far above the keys held, so about half of the requests
        // that reach the field get one from 0 to 11, which lets the count set the limit at times.
        if (bytes.size() >= 18 && random() % 2 == 0)
            PutValue<uint16_t>(bytes.data(), 16, static_cast<uint16_t>(random() % 12));
        const uint8_t* placed = guarded.Place(bytes.data(), bytes.size());
        const std::vector<uint8_t> answer = book.Limits(placed, bytes.size());
        // No answer is a proper result for a request that is too short, counts no keys or names no
        // known stock.
        if (answer.empty())
            continue;
        ++answered;
        const size_t records = ValueAt<uint16_t>(answer.data(), 16);
        ASSERT_GE(records, 1u) << round;
        // A non-empty answer needs one whole key, at least 28 bytes, so the subtraction does not
        // wrap below zero.
        ASSERT_LE(records, (bytes.size() - 20) / 8) << round;
        ASSERT_EQ(20 + 16 * records, answer.size()) << round;
        for (size_t i = 0; i < records; ++i)
            EXPECT_NE(nullptr, book.Find(ValueAt<StockKey>(answer.data(), 20 + 16 * i))) << round;
    }
    // Without this floor the loop could pass with each round skipped as empty.
    EXPECT_GT(answered, 300) << "the rounds made records too";
}

TEST(FinanceFiguresAnswer, TheQuoteTheAveragesAndTheExtremesIncludingTodaysPrice)
{
    // 300 days: closes 1001..1300, each day's high 50 above and low 50 below its close.
    std::vector<BarRecord> days(300);
    for (int i = 0; i < 300; ++i) {
        BarRecord& bar = days[static_cast<size_t>(i)];
        bar = {};
        // Only rising numbers, not calendar dates; the days run oldest first.
        bar.date = 20200000 + i;
        bar.close = 1001 + i;
        bar.high = bar.close + 50;
        bar.low = bar.close - 50;
    }
    const StockKey key = KeyOf(0x1101, "600000");
    const std::vector<uint8_t> request = Request(kFiguresRequest, {key}, 1);
    FiguresQuote quote;
    // Above the last close of 1300 but under the highest high of 1350, so the highs below still
    // come from the bars.
    quote.price = 1320;
    quote.volume = 4000000;
    quote.amount = 5.25e7f;
    quote.minutes = 240;
    const std::vector<uint8_t> answer = BuildFiguresAnswer(request.data(), request.size(), quote, days);
    ASSERT_EQ(68u, answer.size());
    EXPECT_EQ(0, std::memcmp(answer.data(), request.data(), 16));
    EXPECT_EQ(240, ValueAt<int32_t>(answer.data(), 16));
    EXPECT_EQ(4000000, ValueAt<int32_t>(answer.data(), 20));
    EXPECT_EQ(5.25e7f, ValueAt<float>(answer.data(), 24));
    EXPECT_EQ(1320, ValueAt<int32_t>(answer.data(), 28));
    EXPECT_EQ(2000, ValueAt<int32_t>(answer.data(), 32));
    // Closes 1291 to 1300 average 1295.5 and the fraction is dropped, giving 1295; the next two
    // figures take the newest 20 and 50 closes, 1290 and 1275.
    EXPECT_EQ((1291 + 1300) / 2, ValueAt<int32_t>(answer.data(), 36));  // the newest 10 closes
    EXPECT_EQ((1281 + 1300) / 2, ValueAt<int32_t>(answer.data(), 40));
    EXPECT_EQ((1251 + 1300) / 2, ValueAt<int32_t>(answer.data(), 44));
    EXPECT_EQ(1350, ValueAt<int32_t>(answer.data(), 48));            // the newest 22 days' high
    // The newest 22 days start at close 1279, whose low of 1229 is the smallest.
    EXPECT_EQ(1279 - 50, ValueAt<int32_t>(answer.data(), 52));
    EXPECT_EQ(1350, ValueAt<int32_t>(answer.data(), 56));
    EXPECT_EQ(1051 - 50, ValueAt<int32_t>(answer.data(), 60));       // the newest 250
    EXPECT_EQ(0, ValueAt<int32_t>(answer.data(), 64));

    // Today's price beyond every bar is a new high, and below them a new low.
    quote.price = 1400;
    // 1400 passes the best high of 1350, so the price itself becomes the 22-day high.
    EXPECT_EQ(1400, ValueAt<int32_t>(BuildFiguresAnswer(request.data(), request.size(), quote, days).data(), 48));
    quote.price = 900;
    const std::vector<uint8_t> low = BuildFiguresAnswer(request.data(), request.size(), quote, days);
    EXPECT_EQ(900, ValueAt<int32_t>(low.data(), 52));
    EXPECT_EQ(900, ValueAt<int32_t>(low.data(), 60));
    // The low price leaves the 250-day high at the bars' 1350.
    EXPECT_EQ(1350, ValueAt<int32_t>(low.data(), 56));

    // Without bars only the quote is known; nothing traded gives no trades.
    quote = FiguresQuote{};
    const std::vector<uint8_t> empty = BuildFiguresAnswer(request.data(), request.size(), quote, {});
    ASSERT_EQ(68u, empty.size());
    // Minutes, volume and amount fill +16 to +27; the check starts behind them and covers the
    // price, the averages and the extremes.
    for (size_t at = 28; at < 68; at += 4)
        EXPECT_EQ(0, ValueAt<int32_t>(empty.data(), at)) << at;
    EXPECT_TRUE(BuildFiguresAnswer(request.data(), 27, quote, days).empty());
}
