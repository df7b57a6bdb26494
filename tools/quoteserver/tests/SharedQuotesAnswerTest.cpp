// The formula alerts' shared-memory quote answer, byte for byte.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "shared/market/PacketBytes.h"
#include "tools/quoteserver/SharedQuotesAnswer.h"

namespace {

// The key is zeroed first, so any byte that SetCode leaves alone still has a known value when keys
// are compared or copied raw into a packet.
StockKey Key(MarketType type, const char* code)
{
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

// Lays out a 32-byte header, then 8 bytes per key, then 16 zero bytes: two keys give 64 bytes,
// with the keys at 32 to 47. The count is written as passed, not taken from the keys, so a test
// can claim more keys than the packet holds.
std::vector<uint8_t> Request(const std::vector<StockKey>& keys, uint16_t batch, uint32_t count)
{
    std::vector<uint8_t> packet(48 + 8 * keys.size(), 0);
    PutValue(packet.data(), 0, uint16_t{0x8000});
    packet[2] = 0x21;
    PutValue(packet.data(), 4, uint32_t{0x12345678});
    PutValue(packet.data(), 22, batch);
    PutValue(packet.data(), 28, count);
    // The raw copy relies on StockKey being exactly 8 bytes with no pointers inside.
    std::memcpy(packet.data() + 32, keys.data(), keys.size() * 8);
    return packet;
}

// All four prices are equal, so one number identifies the bar wherever it turns up in an answer.
BarRecord Bar(int32_t date, int32_t close)
{
    BarRecord bar{};
    bar.date = date;
    bar.open = bar.high = bar.low = bar.close = close;
    return bar;
}

TEST(SharedQuotesAnswer, TheRequestsKeysAreBoundedByItsBytes)
{
    const std::vector<StockKey> keys{Key(0x1101, "600000"), Key(0x1201, "000001")};
    SharedQuotesRequest request;
    std::vector<uint8_t> packet = Request(keys, 70, 2);
    ASSERT_TRUE(ParseSharedQuotesRequest(packet.data(), packet.size(), request));
    EXPECT_EQ(request.keys, keys);
    EXPECT_EQ(request.batch, 70);
    EXPECT_EQ(request.sequence, 0x21);
    // A count past the bytes reads the keys they hold; a batch of 0 or past 150 is bounded.
    packet = Request(keys, 0, 1000000);
    // Twelve bytes after the header hold one whole key and half of the second, which must be
    // dropped: 12 / 8 = 1.
    packet.resize(32 + 12);
    ASSERT_TRUE(ParseSharedQuotesRequest(packet.data(), packet.size(), request));
    EXPECT_EQ(request.keys.size(), 1u);
    EXPECT_EQ(request.batch, 1);
    packet = Request(keys, 9999, 2);
    ASSERT_TRUE(ParseSharedQuotesRequest(packet.data(), packet.size(), request));
    EXPECT_EQ(request.batch, 150);
    // One byte short of the 32-byte header.
    EXPECT_FALSE(ParseSharedQuotesRequest(packet.data(), 31, request));
}

TEST(SharedQuotesAnswer, RecordsCarryTheDayBarsAndToday)
{
    // The last bar has today's date and a close of 1, a marker that would show up if the stored
    // bar won over the quote.
    const std::vector<BarRecord> file{Bar(20261225, 9000), Bar(20261228, 9100), Bar(20261229, 9200), Bar(20261230, 1)};
    const BarRecord today = Bar(20261230, 9500);
    const std::vector<BarRecord> days = DayBarsWithToday(file, today, 3);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].date, 20261228);
    EXPECT_EQ(days[1].date, 20261229);
    EXPECT_EQ(days[2].close, 9500) << "the file's own bar of today gives way to the moving quote";

    SharedQuotesRequest request;
    // The middle key gets no bars from the callback below, so it must leave no gap between the
    // other two records.
    request.keys = {Key(0x1101, "600000"), Key(0x1101, "999999"), Key(0x1201, "000001")};
    request.batch = 3;
    request.sequence = 7;
    request.requester = 0xABCD;
    const std::vector<uint8_t> answer = BuildSharedQuotesAnswer(request, [&](const StockKey& key, int batch) {
        return key.code[0] == '9' ? std::vector<BarRecord>{} : DayBarsWithToday(file, today, batch);
    });
    // A 24-byte header and two records of 12 + 120 + 40 = 172 bytes: 368 in all.
    ASSERT_EQ(answer.size(), 24u + 2 * (12 + 3 * 40 + 40));
    EXPECT_EQ(ValueAt<uint16_t>(answer.data(), 0), 0x8000);
    EXPECT_EQ(answer[2], 7);
    EXPECT_EQ(ValueAt<uint32_t>(answer.data(), 4), 0xABCDu);
    // Counts the records written, not the three keys asked for.
    EXPECT_EQ(ValueAt<int32_t>(answer.data(), 20), 2);
    const uint8_t* first = answer.data() + 24;
    EXPECT_EQ(ValueAt<int32_t>(first, 0), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first + 6), 6), "600000");
    EXPECT_EQ(ValueAt<int32_t>(first, 12 + 2 * 40 + 16), 9500) << "the last bar's price at 16";
    const uint8_t* second = first + 12 + 3 * 40 + 40;
    EXPECT_EQ(ValueAt<uint16_t>(second, 4), 0x1201);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second + 6), 6), "000001");
    // With no record to send, even the header is left out.
    request.keys = {Key(0x1101, "999999")};
    EXPECT_TRUE(BuildSharedQuotesAnswer(request, [](const StockKey&, int) { return std::vector<BarRecord>{}; }).empty());
}

}  // namespace
