// The big-font quote box: its request bytes, the answers it takes and refuses, its texts and
// what it draws; mutated answers never take it past its buffer or the answer.
#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <random>
#include <vector>
#include "chartlib/quotepanels/DrawBigQuoteBox.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/QuoteSize.h"
#include "platform/classlib/tests/MemoryPixels.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/GuardedBuffer.h"
#include "shared/market/tests/MarketFixture.h"
#include "chartlib/objects/tests/ChartTestHost.h"

namespace {

// Builds a quote answer byte by byte: a 20-byte head with the type at 0, the sequence at 2 and the
// record count at 16, then the records one after another. Notice hands out a pointer into bytes,
// so a notice can go stale when another Record call makes the vector grow.
struct QuoteAnswer {
    explicit QuoteAnswer(uint16_t type, uint8_t sequence)
    {
        bytes.resize(20);
        std::memcpy(bytes.data(), &type, 2);
        bytes[2] = sequence;
    }
    // A record of the key's market length; the prices from +192 on.
    void Record(const StockKey& key, std::vector<int32_t> prices, int cut = 0)
    {
        // The record length depends on the key's market. For the 0x1201 stock it comes to 192 +
        // 112 = 304 bytes, the distance a reader must step over to reach the next record.
        const size_t size = 192 + static_cast<size_t>(GetTestPart(key));
        std::vector<uint8_t> record(size, 0);
        std::memcpy(record.data(), &key, sizeof(key));
        for (size_t i = 0; i < prices.size() && 192 + 4 * i + 4 <= size; ++i)
            std::memcpy(record.data() + 192 + 4 * i, &prices[i], 4);
        // A cut shortens the last record while the count below still includes it, as in an answer
        // that breaks off.
        bytes.insert(bytes.end(), record.begin(), record.end() - cut);
        ++count;
        std::memcpy(bytes.data() + 16, &count, 4);
    }
    static int GetTestPart(const StockKey& key) { return QuoteSizeOf(key.type); }
    CommNotify Notice() const
    {
        CommNotify notify{};
        notify.size = sizeof(notify);
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        notify.total = static_cast<int32_t>(bytes.size());
        notify.data = bytes.data();
        return notify;
    }
    std::vector<uint8_t> bytes;
    int32_t count = 0;
};

class QuoteBoxFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtureMarkets();
        mine.key = FixtureKey(0x1101, "600000");
        std::memcpy(mine.name, "浦发银行", 8);
        // Prices are in thousandths, so this is 10.00 and the latest price 10100 used below is
        // 10.10.
        mine.previousClose = 10000;
        other.key = FixtureKey(0x1201, "000001");
        box.SetStocks(&mine, 1, &host);
        // SetStocks asks for a redraw, and the tests count redraws from zero.
        host.redraws.clear();
    }
    // open, high, low, latest, price A, price B
    std::vector<int32_t> Prices(int32_t latest) const { return {9800, 10600, 9700, latest, 10450, 10460}; }
    int Offer(const QuoteAnswer& answer)
    {
        CommNotify notify = answer.Notice();
        return box.OnUpdate(&notify, &host);
    }

    StockEntry mine;
    StockEntry other;
    PlainHost host;
    CDrawBigQuoteBox box{CRect(0, 0, 420, 300)};
};

}  // namespace

TEST_F(QuoteBoxFixture, RequestBytes)
{
    const uint8_t sequence = AdvanceRequestSequence(3);
    // Starts at an impossible length, so the 28 below must have been written by the call.
    int16_t length = -1;
    std::unique_ptr<uint8_t[]> packet(box.BuildRequest(0, 0, &length, 0, 0, 0, 0));
    ASSERT_NE(nullptr, packet);
    ASSERT_EQ(28, length);
    // 28 bytes are the 20-byte head and one 8-byte key. Whatever is not set here must be zero in
    // the packet too.
    std::array<uint8_t, 28> expected{};
    expected[0] = 0x01;
    expected[1] = 0x02;
    expected[2] = sequence;
    std::memcpy(&expected[4], &box.id, 4);
    expected[16] = 1;
    std::memcpy(&expected[20], &mine.key, 8);
    EXPECT_EQ(0, std::memcmp(expected.data(), packet.get(), 28));
    EXPECT_NE(0, box.id);

    // Without own records the object's stock record is asked for; with none, nothing.
    CDrawBigQuoteBox bare(CRect(0, 0, 10, 10));
    EXPECT_EQ(nullptr, bare.BuildRequest(0, 0, &length, 0, 0, 0, 0));
    EXPECT_EQ(0, length);
    bare.SetStockRecord(&other);
    packet.reset(bare.BuildRequest(0, 0, &length, 0, 0, 0, 0));
    ASSERT_NE(nullptr, packet);
    EXPECT_EQ(0, std::memcmp(&other.key, packet.get() + 20, 8));
}

TEST_F(QuoteBoxFixture, StyleAndStocks)
{
    EXPECT_EQ(0u, box.GetStyle() & 0xF00);
    EXPECT_NE(0u, box.GetStyle() & 0x4000000);
    for (const auto* font : {&box.titleFont, &box.priceFontA, &box.priceFontB, &box.priceFontC, &box.labelFont,
                             &box.valueFont})
        EXPECT_NE(nullptr, font->get());
    // The new list begins with the other stock, so ShownStock must move from the fixture's stock
    // to the first entry of the new list.
    StockEntry two[2];
    two[0].CopyFrom(&other);
    two[1].CopyFrom(&mine);
    box.SetStocks(two, 2, &host);
    ASSERT_EQ(2, box.stockCount);
    EXPECT_TRUE(box.ShownStock()->key == other.key);
    ASSERT_EQ(1u, host.redraws.size());
    EXPECT_EQ(box.bounds, host.redraws[0]);
    const CRect moved(5, 5, 105, 105);
    EXPECT_EQ(1, box.SetBounds(&moved, nullptr));
    EXPECT_EQ(moved, box.bounds);
}

TEST_F(QuoteBoxFixture, AnswersOfTheCurrentRequestFillTheBuffer)
{
    const uint8_t sequence = AdvanceRequestSequence(1);
    QuoteAnswer answer(0x0201, sequence);
    answer.Record(other.key, {1, 2, 3, 4, 5, 6});  // stepped over
    answer.Record(mine.key, Prices(10100));
    ASSERT_EQ(1, Offer(answer));
    EXPECT_EQ(10100, box.BufferValue(kQuoteLatestAt));
    EXPECT_EQ(10460, box.BufferValue(kQuotePriceBAt));
    EXPECT_EQ(9800, box.BufferValue(kQuoteOpenAt));
    // The wanted record is the second: 20 bytes of head, 304 of the first record, then 192 to its
    // market part. That part lands at the same offset 192 in the buffer.
    EXPECT_EQ(0, std::memcmp(box.buffer.data() + 192, answer.bytes.data() + 20 + 304 + 192, 112));
    ASSERT_EQ(1u, host.redraws.size());
    EXPECT_EQ(box.bounds, host.redraws[0]);

    // The previous request's answer, another stock's, a cut record and other notices change nothing.
    const auto before = box.buffer;
    QuoteAnswer stale(0x0201, static_cast<uint8_t>(sequence - 1));
    stale.Record(mine.key, Prices(20000));
    EXPECT_EQ(0, Offer(stale));
    QuoteAnswer foreign(0x0201, sequence);
    foreign.Record(other.key, Prices(20000));
    EXPECT_EQ(0, Offer(foreign));
    QuoteAnswer cut(0x0201, sequence);
    // One missing byte leaves no whole record, so the box refuses the answer although all six
    // prices did arrive.
    cut.Record(mine.key, Prices(20000), 1);
    EXPECT_EQ(0, Offer(cut));
    QuoteAnswer begun(0x0201, sequence);
    begun.Record(mine.key, Prices(20000));
    CommNotify notify = begun.Notice();
    notify.subKind = kCommBegun;
    EXPECT_EQ(0, box.OnUpdate(&notify, &host));
    QuoteAnswer kline(0x0402, sequence);
    kline.Record(mine.key, Prices(20000));
    EXPECT_EQ(0, Offer(kline));
    EXPECT_EQ(0, box.OnUpdate(nullptr, &host));
    EXPECT_TRUE(before == box.buffer);
    EXPECT_EQ(1u, host.redraws.size());

    // Pushed quotes pass whatever their sequence.
    QuoteAnswer pushed(0x0A01, static_cast<uint8_t>(sequence + 7));
    pushed.Record(mine.key, Prices(10300));
    EXPECT_EQ(1, Offer(pushed));
    EXPECT_EQ(10300, box.BufferValue(kQuoteLatestAt));
}

TEST_F(QuoteBoxFixture, DayLine)
{
    struct Case {
        int32_t latest;
        bool up;
        const char* text;
    };
    // A change of 0 is the formatter's text of no value.
    const Case cases[] = {
        {10000, false, "Down \xA3\xAD On The Day"},  // unchanged
        {0, false, "Down \xA3\xAD On The Day"},      // no trade yet
        {10010, true, "Up 0.01 On The Day"},
        {9500, false, "Down 0.50 On The Day"},
    };
    // The texts follow latest minus previous close: 10010 - 10000 = 10 gives 0.01, and 9500 -
    // 10000 = -500 gives 0.50 with the word Down in place of the sign. A latest price of 0 gives
    // no change rather than a fall of 10.00, and no change counts as down.
    for (const Case& c : cases) {
        std::memcpy(box.buffer.data() + kQuoteLatestAt, &c.latest, 4);
        // Preset to the wrong answer, so a call that leaves it untouched fails the check.
        bool up = !c.up;
        EXPECT_STREQ(c.text, box.DayLineText(&up)) << c.latest;
        EXPECT_EQ(c.up, up) << c.latest;
    }
    const int32_t a = 10450, b = 10460;
    std::memcpy(box.buffer.data() + kQuotePriceAAt, &a, 4);
    std::memcpy(box.buffer.data() + kQuotePriceBAt, &b, 4);
    EXPECT_STREQ("10.45/10.46", box.PriceLineText());
}

TEST_F(QuoteBoxFixture, DrawsTitlePricesAndTheDayLineColour)
{
    const uint8_t sequence = AdvanceRequestSequence(1);
    QuoteAnswer answer(0x0201, sequence);
    answer.Record(mine.key, Prices(10100));
    ASSERT_EQ(1, Offer(answer));
    // The white ground differs from the text colours, so counting the pixels of a colour shows
    // whether that text was drawn.
    auto draw = [&](MemoryPixels& pixels) {
        pixels.Fill(RGB(255, 255, 255));
        box.Draw(&pixels.dc, box.bounds);
    };
    {
        // Without the main data object only the title.
        MemoryPixels pixels(420, 300);
        draw(pixels);
        EXPECT_GT(pixels.Count(CRect(0, 0, 420, 60), RGB(150, 150, 150)), 20);
        EXPECT_EQ(0, pixels.Count(CRect(0, 0, 420, 300), RGB(0, 0, 0)));
    }
    MainDataObject data;
    host.SetDataObject(&data);
    box.SetHost(&host);
    MemoryPixels up(420, 300);
    draw(up);
    // The title sits right: its grey lies in the right half.
    EXPECT_GT(up.Count(CRect(210, 0, 420, 60), RGB(150, 150, 150)), 20);
    EXPECT_EQ(0, up.Count(CRect(0, 0, 60, 60), RGB(150, 150, 150)));
    EXPECT_GT(up.Count(CRect(0, 0, 420, 300), RGB(0, 0, 0)), 200);
    // 10100 is above the previous close, so the day line is red and no green may appear.
    EXPECT_GT(up.Count(CRect(0, 0, 420, 300), RGB(255, 0, 0)), 20);
    EXPECT_EQ(0, up.Count(CRect(0, 0, 420, 300), RGB(0, 255, 0)));
    EXPECT_GT(up.Count(CRect(0, 0, 420, 300), RGB(100, 100, 100)), 20);

    // Equal to the previous close, which counts as down and turns the day line green. The value
    // goes straight into the buffer, so no second answer is needed.
    const int32_t level = 10000;
    std::memcpy(box.buffer.data() + kQuoteLatestAt, &level, 4);
    MemoryPixels down(420, 300);
    draw(down);
    EXPECT_GT(down.Count(CRect(0, 0, 420, 300), RGB(0, 255, 0)), 20);
    EXPECT_EQ(0, down.Count(CRect(0, 0, 420, 300), RGB(255, 0, 0)));
    // The data object ends with this test body while the host, a fixture member, lives longer, so
    // the pointer is taken back first.
    host.SetDataObject(nullptr);
}

TEST_F(QuoteBoxFixture, MutatedAnswersStayInsideTheBufferAndTheAnswer)
{
    // A fixed seed makes a failing round repeat with the same bytes.
    std::mt19937 random(94);
    GuardedBuffer guard;
    const uint8_t sequence = AdvanceRequestSequence(1);
    QuoteAnswer seed(0x0201, sequence);
    seed.Record(other.key, Prices(1));
    seed.Record(mine.key, Prices(10100));
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes;
        // Two rounds in three damage a valid answer with up to eight overwritten bytes and a
        // random cut; the third is made of random bytes.
        if (round % 3 != 2) {
            bytes = seed.bytes;
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < flips; ++i)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            bytes.resize(random() % (bytes.size() + 1));
        } else {
            bytes.resize(random() % 700);
            for (auto& b : bytes)
                b = static_cast<uint8_t>(random());
            // Random bytes would rarely match on type and sequence, so they are given type 0x0201
            // or 0x0A01 and the current sequence to get as far as the records.
            if (bytes.size() >= 3) {
                bytes[0] = 0x01;
                bytes[1] = random() % 2 ? 0x02 : 0x0A;
                bytes[2] = sequence;
            }
        }
        const uint8_t* placed = guard.Place(bytes.data(), bytes.size());
        // Cleared in each round, so bytes taken from an earlier answer are not mistaken for this
        // round's.
        box.buffer.fill(0);
        CommNotify notify{};
        notify.subKind = kCommComplete;
        notify.total = static_cast<int32_t>(bytes.size());
        notify.data = placed;
        const int taken = box.OnUpdate(&notify, &host);
        // The first 192 bytes must stay zero even when an answer is taken, because a record's
        // market part is all that may reach the buffer.
        for (int i = 0; i < 192; ++i)
            ASSERT_EQ(0, box.buffer[static_cast<size_t>(i)]) << round;
        if (taken == 0) {
            for (size_t i = 192; i < box.buffer.size(); ++i)
                ASSERT_EQ(0, box.buffer[i]) << round;
        }
    }
}
