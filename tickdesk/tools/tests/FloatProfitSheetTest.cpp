// The floating profit-and-loss sheet: trades, averages, realised and floating profits and the
// remaining capital against hand-worked values; rows kept per whole key; the *.ykh bytes against
// a hand-made image, cut and mutated files refused with nothing kept; the quote request's bytes
// and the bounded walk of the answer.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "shared/market/PacketHeader.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "tickdesk/tools/FloatProfitSheet.h"

namespace {

StockKey Key(MarketType word, const char* code)
{
    StockKey key{};
    key.type = word;
    key.SetCode(code);
    return key;
}

TradeInput Trade(const StockKey& key, int direction, bool add, float price, int32_t quantity)
{
    TradeInput t;
    t.key = key;
    t.code = GetStockCodeText(&key);
    t.name = "PF";
    t.date = "2026/12/29";
    t.direction = direction;
    t.add = add;
    t.price = price;
    t.quantity = quantity;
    return t;
}

TradeOutcome Apply(FloatProfitSheet& sheet, const TradeInput& trade)
{
    int index = -1;
    return sheet.ApplyTrade(trade, &index);
}

// Little-endian bytes written by hand, apart from the code under test.
struct Image {
    std::vector<uint8_t> bytes;
    template <typename T>
    Image& Put(T value)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
        return *this;
    }
    Image& Raw(const char* text, size_t size)
    {
        bytes.insert(bytes.end(), text, text + size);
        return *this;
    }
    Image& Str(const std::string& text)
    {
        if (text.size() < 255) {
            Put<uint8_t>(static_cast<uint8_t>(text.size()));
        } else {
            Put<uint8_t>(0xFF);
            Put<uint16_t>(static_cast<uint16_t>(text.size()));
        }
        return Raw(text.data(), text.size());
    }
};

// 100 at 10 and 100 at 12 bought, 100 at 12 sold, rate 10, capital 10000.
FloatProfitSheet WorkedSheet()
{
    FloatProfitSheet sheet;
    sheet.totalCapital = sheet.remainingCapital = 10000;
    const StockKey key = Key(0x1101, "600000");
    Apply(sheet, Trade(key, 0, true, 10, 100));
    Apply(sheet, Trade(key, 0, true, 12, 100));
    Apply(sheet, Trade(key, 1, true, 12, 100));
    return sheet;
}

}  // namespace

TEST(FloatProfitSheet, BuysSellsAndAQuoteGiveTheHandWorkedFigures)
{
    FloatProfitSheet sheet;
    sheet.totalCapital = sheet.remainingCapital = 10000;
    const StockKey key = Key(0x1101, "600000");
    EXPECT_EQ(Apply(sheet, Trade(key, 0, true, 10, 100)), TradeOutcome::Appended);
    EXPECT_EQ(Apply(sheet, Trade(key, 0, true, 12, 100)), TradeOutcome::Updated);
    ASSERT_EQ(sheet.rows.size(), 1u);
    EXPECT_FLOAT_EQ(sheet.rows[0].averageBuy, 11.0f);
    EXPECT_EQ(sheet.rows[0].netBuy, 200);
    // 2200 bought, 22 of fees: 10000 - 2222.
    EXPECT_DOUBLE_EQ(sheet.remainingCapital, 7778.0);

    EXPECT_EQ(Apply(sheet, Trade(key, 1, true, 12, 100)), TradeOutcome::Updated);
    // 100 x 1.00 - 100 x 10 x 12 x 0.001 - 100 x 10 x 11 x 0.001
    EXPECT_FLOAT_EQ(sheet.rows[0].realised, 77.0f);
    // (2200 + 1200) x 0.01 + (2200 - 1200) = 1034 in use.
    EXPECT_NEAR(sheet.remainingCapital, 8966.0, 1e-3);

    EXPECT_EQ(sheet.ApplyLatestPrice(key, 11500), std::vector<int>{0});
    EXPECT_FLOAT_EQ(sheet.rows[0].floating, 50.0f);  // (11.5 - 11.0) x (200 - 100)
    EXPECT_EQ(std::string(sheet.ResultText()), "77.00/50.00");

    sheet.rate = 5;
    sheet.Recompute(0);
    EXPECT_FLOAT_EQ(sheet.rows[0].realised, 100.0f - 6.0f - 5.5f);
}

TEST(FloatProfitSheet, RefusalsAndRemovals)
{
    const StockKey key = Key(0x1101, "600000");
    FloatProfitSheet sheet = WorkedSheet();
    const FloatProfitRow before = sheet.rows[0];
    // 200 bought, 100 sold: 101 more is beyond what is held.
    EXPECT_EQ(Apply(sheet, Trade(key, 1, true, 12, 101)), TradeOutcome::NotEnoughBought);
    EXPECT_EQ(sheet.rows[0].sells.size(), before.sells.size());
    EXPECT_EQ(sheet.rows[0].netSell, 100);
    // Reducing sells has no limit; below none sold the row goes.
    EXPECT_EQ(Apply(sheet, Trade(key, 1, false, 12, 50)), TradeOutcome::Updated);
    EXPECT_EQ(sheet.rows[0].netSell, 50);
    EXPECT_EQ(Apply(sheet, Trade(key, 1, false, 12, 500)), TradeOutcome::Removed);
    EXPECT_TRUE(sheet.rows.empty());

    FloatProfitSheet empty;
    EXPECT_EQ(Apply(empty, Trade(key, 1, true, 12, 1)), TradeOutcome::NoTradeData);
    EXPECT_EQ(Apply(empty, Trade(key, 0, false, 12, 1)), TradeOutcome::NoRow);
    EXPECT_TRUE(empty.rows.empty());

    // Every buy reduced with 减出: net 0 and 0, the row goes.
    FloatProfitSheet reduced;
    Apply(reduced, Trade(key, 0, true, 10, 100));
    EXPECT_EQ(Apply(reduced, Trade(key, 0, false, 10, 100)), TradeOutcome::Removed);
    EXPECT_TRUE(reduced.rows.empty());
    // The same state reached with 加入 keeps the row.
    FloatProfitSheet kept;
    Apply(kept, Trade(key, 0, true, 10, 100));
    kept.rows[0].buyReductions.push_back({10, 100});
    EXPECT_EQ(Apply(kept, Trade(key, 0, true, 10, 0)), TradeOutcome::Updated);
    ASSERT_EQ(kept.rows.size(), 1u);
    EXPECT_EQ(kept.rows[0].netBuy, 0);
}

TEST(FloatProfitSheet, TheSameCodeInTwoMarketsIsTwoRowsEachWithItsOwnQuote)
{
    FloatProfitSheet sheet;
    const StockKey sh = Key(0x1101, "000001"), sz = Key(0x1201, "000001");
    EXPECT_EQ(Apply(sheet, Trade(sh, 0, true, 10, 100)), TradeOutcome::Appended);
    EXPECT_EQ(Apply(sheet, Trade(sz, 0, true, 20, 300)), TradeOutcome::Appended);
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.ApplyLatestPrice(sz, 21000), std::vector<int>{1});
    EXPECT_EQ(sheet.ApplyLatestPrice(sh, 12000), std::vector<int>{0});
    EXPECT_FLOAT_EQ(sheet.rows[0].floating, 200.0f);
    EXPECT_FLOAT_EQ(sheet.rows[1].floating, 300.0f);
}

TEST(FloatProfitHistoryFile, BytesEqualTheHandMadeImageAndReadBack)
{
    FloatProfitSheet sheet = WorkedSheet();
    sheet.rows[0].name = std::string(300, 'N').c_str();  // a long name takes the 0xFF prefix
    sheet.rows[0].floating = 50;
    Image image;
    image.Put<double>(10000).Put<double>(sheet.remainingCapital).Put<float>(10).Put<int32_t>(1);
    image.Raw("600000", 6).Put<uint16_t>(0x1101).Str("600000").Str(std::string(300, 'N'));
    image.Put<float>(11).Put<int32_t>(200).Put<float>(12).Put<int32_t>(100).Str("2026/12/29");
    image.Put<float>(77).Put<float>(50);
    image.Put<int32_t>(2).Put<int32_t>(100).Put<float>(10).Put<int32_t>(100).Put<float>(12);
    image.Put<int32_t>(0);
    image.Put<int32_t>(1).Put<int32_t>(100).Put<float>(12);
    image.Put<int32_t>(0);
    EXPECT_EQ(sheet.Encode(), image.bytes);

    FloatProfitSheet read;
    ASSERT_TRUE(read.Decode(image.bytes.data(), image.bytes.size()));
    ASSERT_EQ(read.rows.size(), 1u);
    const FloatProfitRow& row = read.rows[0];
    EXPECT_EQ(row.key, Key(0x1101, "600000"));
    EXPECT_EQ(std::string(row.code), "600000");
    EXPECT_EQ(std::string(row.name), std::string(300, 'N'));
    EXPECT_EQ(std::string(row.date), "2026/12/29");
    EXPECT_EQ(row.buys, (std::vector<TradeEntry>{{10, 100}, {12, 100}}));
    EXPECT_EQ(row.sells, (std::vector<TradeEntry>{{12, 100}}));
    EXPECT_TRUE(row.buyReductions.empty() && row.sellReductions.empty());
    EXPECT_EQ(row.averageBuy, 11);
    EXPECT_EQ(row.netSell, 100);
    EXPECT_EQ(read.rate, 10);
    EXPECT_EQ(read.totalCapital, 10000);
}

TEST(FloatProfitHistoryFile, AFileCutAnywhereIsRefusedWithNoRows)
{
    FloatProfitSheet two = WorkedSheet();
    two.rows.push_back(two.rows[0]);
    two.rows[1].key = Key(0x1201, "000001");
    const std::vector<uint8_t> bytes = two.Encode();
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        FloatProfitSheet read;
        read.rows.push_back(FloatProfitRow{});
        read.totalCapital = 5;
        EXPECT_FALSE(read.Decode(bytes.data(), cut)) << cut;
        EXPECT_TRUE(read.rows.empty()) << cut;
        EXPECT_EQ(read.totalCapital, 5) << "nothing of a refused file is taken, " << cut;
    }
    // A count far beyond the bytes is refused before anything is made for it.
    std::vector<uint8_t> huge = bytes;
    const int32_t count = 0x7FFFFFFF;
    std::memcpy(huge.data() + 20, &count, 4);
    FloatProfitSheet read;
    EXPECT_FALSE(read.Decode(huge.data(), huge.size()));
}

TEST(FloatProfitHistoryFile, MutatedFilesNeverReadOutsideAndWhatIsReadReencodes)
{
    FloatProfitSheet two = WorkedSheet();
    two.rows.push_back(two.rows[0]);
    two.rows[1].key = Key(0x1201, "000001");
    const std::vector<uint8_t> good = two.Encode();
    std::mt19937 random(20261229);
    GuardedBuffer guard;
    int taken = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes = good;
        const int kind = round % 4;
        if (kind == 0) {
            for (int i = 0; i < 3; ++i)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        } else if (kind == 1) {
            bytes.resize(random() % bytes.size());
        } else if (kind == 2) {
            // A count field of a list or the row count made large or negative.
            const size_t at = random() % (bytes.size() - 4);
            const int32_t value = static_cast<int32_t>(random());
            std::memcpy(bytes.data() + at, &value, 4);
        } else {
            bytes.resize(random() % 200);
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random());
        }
        const uint8_t* placed = guard.Place(bytes.data(), bytes.size());
        FloatProfitSheet read;
        if (read.Decode(placed, bytes.size())) {
            ++taken;
            const std::vector<uint8_t> again = read.Encode();
            ASSERT_LE(again.size(), bytes.size()) << round;
            EXPECT_TRUE(std::equal(again.begin(), again.end(), bytes.begin())) << round;
        } else {
            EXPECT_TRUE(read.rows.empty()) << round;
        }
    }
    EXPECT_GT(taken, 0) << "some mutations leave a readable file";
}

TEST(FloatProfitQuotes, RequestBytesAndABoundedAnswerWalk)
{
    const StockKey a = Key(0x1101, "600000"), b = Key(0x1201, "000001");
    const std::vector<uint8_t> request = BuildFloatProfitQuoteRequest({a, b});
    std::vector<uint8_t> expected(36, 0);
    expected[0] = 0x01;
    expected[1] = 0x02;
    expected[2] = 0x67;
    expected[16] = 2;
    std::memcpy(&expected[20], &a, 8);
    std::memcpy(&expected[28], &b, 8);
    EXPECT_EQ(request, expected);
    EXPECT_EQ(BuildFloatProfitQuoteRequest({a}).size(), 28u);

    // Two stock records of 192 + 112 bytes, latest price at 204 of each.
    auto answer = [](uint8_t sequence, int16_t count, std::vector<std::pair<StockKey, int32_t>> records, StockKey head) {
        std::vector<uint8_t> packet(20, 0);
        packet[0] = 0x01;
        packet[1] = 0x02;
        packet[2] = sequence;
        std::memcpy(&packet[8], &head, 8);
        std::memcpy(&packet[16], &count, 2);
        for (const auto& [key, price] : records) {
            std::vector<uint8_t> record(304, 0);
            std::memcpy(record.data(), &key, 8);
            std::memcpy(record.data() + 204, &price, 4);
            packet.insert(packet.end(), record.begin(), record.end());
        }
        return packet;
    };
    std::vector<QuotePrice> prices;
    std::vector<uint8_t> packet = answer(0x67, 2, {{a, 11500}, {b, 21000}}, StockKey{});
    ASSERT_TRUE(ReadFloatProfitQuoteAnswer(packet.data(), packet.size(), prices));
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[0].key, a);
    EXPECT_EQ(prices[0].price, 11500);
    EXPECT_EQ(prices[1].price, 21000);

    // A count beyond the bytes: only the records that came.
    prices.clear();
    packet = answer(0x67, 9, {{a, 11500}}, StockKey{});
    GuardedBuffer guard;
    ASSERT_TRUE(ReadFloatProfitQuoteAnswer(guard.Place(packet.data(), packet.size()), packet.size(), prices));
    EXPECT_EQ(prices.size(), 1u);

    // A record of unknown class ends the walk, unless the header's key gives a size.
    const StockKey odd = Key(0x9999, "ZZZZZZ");
    prices.clear();
    packet = answer(0x67, 2, {{odd, 1}, {a, 2}}, StockKey{});
    ASSERT_TRUE(ReadFloatProfitQuoteAnswer(packet.data(), packet.size(), prices));
    EXPECT_TRUE(prices.empty());
    prices.clear();
    packet = answer(0x67, 2, {{odd, 1}, {a, 2}}, a);
    ASSERT_TRUE(ReadFloatProfitQuoteAnswer(packet.data(), packet.size(), prices));
    EXPECT_EQ(prices.size(), 2u);

    packet = answer(0x66, 1, {{a, 11500}}, StockKey{});
    EXPECT_FALSE(ReadFloatProfitQuoteAnswer(packet.data(), packet.size(), prices)) << "another sequence";
    packet = answer(0x67, 0, {}, StockKey{});
    EXPECT_FALSE(ReadFloatProfitQuoteAnswer(packet.data(), packet.size(), prices)) << "no records";
}
