// The 0x0202 block quote request and the filing of its answer into the quote map.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <random>
#include <vector>
#include "GuardedBytes.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/reports/BlockQuoteRequest.h"

namespace {

std::unique_ptr<StockEntry> Stock(MarketType type, const char* code)
{
    auto stock = std::make_unique<StockEntry>();
    stock->key.type = type;
    stock->key.SetCode(code);
    return stock;
}

std::vector<uint8_t> Answer(uint32_t owner, const std::vector<std::pair<StockKey, int32_t>>& records, int32_t declared = -1)
{
    std::vector<uint8_t> packet(28 + 24 * records.size(), 0);
    PutValue<uint16_t>(packet.data(), 0, kBlockQuoteType);
    PutValue<uint32_t>(packet.data(), 4, owner);
    PutValue<int32_t>(packet.data(), 24, declared >= 0 ? declared : static_cast<int32_t>(24 * records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        uint8_t* r = packet.data() + 28 + 24 * i;
        std::memcpy(r, &records[i].first, 8);
        PutValue<int32_t>(r, 8, 1000);
        PutValue<int32_t>(r, 12, records[i].second);
        PutValue<int32_t>(r, 16, 77);
        PutValue<float>(r, 20, 1234.5f);
    }
    return packet;
}

TEST(BlockQuoteRequestTest, TwoHotBlocksSharingAStockRequestItOnce)
{
    auto a = Stock(0x1101, "600000"), b = Stock(0x1101, "600001"), c = Stock(0x1201, "000001");
    // Same code in another market: a different stock.
    auto d = Stock(0x1201, "600000");
    HotBlockList list;
    auto first = std::make_unique<HotBlockRecord>();
    first->stocks = {a.get(), b.get()};
    auto second = std::make_unique<HotBlockRecord>();
    second->stocks = {b.get(), c.get(), d.get(), a.get()};
    list.blocks.push_back(std::move(first));
    list.blocks.push_back(std::move(second));
    const std::vector<const StockEntry*> stocks = list.CollectExclusiveStocks();
    ASSERT_EQ((std::vector<const StockEntry*>{a.get(), b.get(), c.get(), d.get()}), stocks);

    const std::vector<uint8_t> packet = BuildBlockQuoteRequest(stocks, 0x5A, 0x12345678);
    std::vector<uint8_t> expected = {0x02, 0x02, 0x5A, 0x00, 0x78, 0x56, 0x34, 0x12};
    auto key = [&](const StockEntry& s) {
        const auto* k = reinterpret_cast<const uint8_t*>(&s.key);
        expected.insert(expected.end(), k, k + 8);
    };
    key(*a);
    const uint8_t fixed[] = {6, 0, 0, 0, 57, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x08, 4, 0};
    expected.insert(expected.end(), fixed, fixed + sizeof fixed);
    for (const StockEntry* s : stocks)
        key(*s);
    expected.resize(expected.size() + 4, 0);  // the length is 8n + 36
    EXPECT_EQ(8u * 4 + 36, packet.size());
    EXPECT_EQ(expected, packet);
    EXPECT_TRUE(BuildBlockQuoteRequest({}, 1, 1).empty());
}

TEST(BlockQuoteRequestTest, AnswersFileOnlyWholeRecordsOfAskedStocks)
{
    auto a = Stock(0x1101, "600000"), b = Stock(0x1101, "600001"), other = Stock(0x1201, "600000");
    const std::vector<StockKey> asked = {a->key, b->key};
    BlockQuoteMap quotes;
    CString text;
    // Three records; the length field claims 2.5 records: the half is ignored.
    std::vector<uint8_t> packet = Answer(1, {{a->key, 1010}, {other->key, 999}, {b->key, 1020}}, 24 * 2 + 12);
    EXPECT_EQ(2u, CountBlockQuoteRecords(packet.data(), packet.size()));
    EXPECT_EQ(1, FileBlockQuotes(packet.data(), packet.size(), asked, quotes, text));
    ASSERT_EQ(1u, quotes.size());
    const BlockNowQuote& quote = *quotes.at(a->key);
    EXPECT_EQ(1010, quote.latestPrice);
    EXPECT_EQ(1000, quote.openPrice);
    EXPECT_EQ(77, quote.volume);
    EXPECT_EQ(0x1101, quote.key.type) << "the record of the other market's 600000 was not asked for";
    EXPECT_STREQ("代码:600000 \t最新价: 1010 \t开盘价: 1000 \t金额: 1234.500 \t总手: 77\r\n", text);

    // A length beyond the bytes received counts only the records that came.
    packet = Answer(1, {{a->key, 1}, {b->key, 2}}, 24 * 100);
    EXPECT_EQ(2u, CountBlockQuoteRecords(packet.data(), packet.size()));
    EXPECT_EQ(2, FileBlockQuotes(packet.data(), packet.size(), asked, quotes, text));
    EXPECT_EQ(2u, quotes.size());
    EXPECT_EQ(0u, CountBlockQuoteRecords(packet.data(), 27));

    // One code in two markets: two members, each with its own quote.
    packet = Answer(1, {{a->key, 1010}, {other->key, 999}}, 24 * 2);
    EXPECT_EQ(2, FileBlockQuotes(packet.data(), packet.size(), {a->key, other->key}, quotes, text));
    EXPECT_EQ(1010, quotes.at(a->key)->latestPrice);
    EXPECT_EQ(999, quotes.at(other->key)->latestPrice);
}

TEST(BlockQuoteRequestTest, RandomAnswersNeitherCrashNorReadPast)
{
    auto a = Stock(0x1101, "600000");
    const std::vector<StockKey> asked = {a->key};
    std::mt19937 random(202);
    for (int round = 0; round < 3000; ++round) {
        const size_t size = random() % 200;
        GuardedBytes bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes.data()[i] = static_cast<unsigned char>(random());
        if (size >= 36 && round % 2 == 0)
            std::memcpy(bytes.data() + 28, &a->key, 8);
        BlockQuoteMap quotes;
        CString text;
        const int filed = FileBlockQuotes(bytes.data(), size, asked, quotes, text);
        EXPECT_LE(static_cast<size_t>(filed) * 24, size < 28 ? 0 : size - 28);
        EXPECT_LE(quotes.size(), 1u);
    }
}

}  // namespace
