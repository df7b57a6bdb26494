// The tick table over fed answers and pushes.
#include <gtest/gtest.h>
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/reports/GridTrendDetail.h"
#include "tickdesk/reports/tests/DetailTablesFixture.h"

namespace {

// Feeds byte packets to the tick table and checks the rows, cells, sort order and pages that come
// out. Tick makes one trade, TickAnswer packs trades behind a 20-byte head as the reply to the
// table's own request, and QuotePush makes a live quote with one record. Outside Hong Kong the fed
// volumes are running totals, so what a push adds depends on what was fed before it, and the order
// of the Feed calls matters. Expected row numbers start at 1, since row 0 is the heading.
class CountingTrendDetail : public CGridTrendDetail {
public:
    int refills = 0;
    // Counts first and then forwards, so the page is still filled and the table behaves like the
    // plain class.
    void OnPageChanged(GridPageRange* range) override
    {
        ++refills;
        CGridTrendDetail::OnPageChanged(range);
    }
};

// Starts from a zeroed record, so any field without a parameter, such as extra, is 0. Prices are
// in thousandths: 10500 shows as 10.50.
DetailTick Tick(int16_t minute, uint8_t seconds, int32_t price, int32_t volume, int32_t bid = 0, int32_t ask = 0)
{
    DetailTick tick = {};
    tick.minute = minute;
    tick.seconds = seconds;
    tick.price = price;
    tick.volume = volume;
    tick.bid = bid;
    tick.ask = ask;
    return tick;
}

class TrendDetailTest : public DetailTablesTest {
protected:
    // Addresses the packet to the table by its requester id, which lands in bytes 4 to 7. The
    // trade count is at byte 16 and the 24-byte trades start at byte 20, so two trades make 68
    // bytes.
    std::vector<uint8_t> TickAnswer(CGridTrendDetail& table, const StockKey& key, const std::vector<DetailTick>& ticks)
    {
        std::vector<uint8_t> packet = Head(kTickRequest, table.RequesterId(), key, 20 + 24 * ticks.size());
        PutValue<int32_t>(packet.data(), 16, static_cast<int32_t>(ticks.size()));
        // The data pointer of an empty vector may be null, which memcpy must not be given even for
        // zero bytes.
        if (!ticks.empty())
            std::memcpy(packet.data() + 20, ticks.data(), 24 * ticks.size());
        return packet;
    }
    // A pushed quote answer with one record of a market whose part has partSize bytes.
    static std::vector<uint8_t> QuotePush(const StockKey& key, int partSize, int16_t minute, int32_t price,
                                          int32_t volume, int32_t interest = 0)
    {
        // The record is 192 common bytes plus the market's part: 316 bytes in all for a part of
        // 104, 324 for one of 112. The last write below ends at record byte 220, so partSize must
        // be at least 28. Bytes not written stay zero.
        std::vector<uint8_t> packet(20 + 192 + partSize);
        WriteU16(packet.data(), 0x0A01);
        PutValue<int32_t>(packet.data(), 16, 1);
        // The offsets from here on count from the record's start, not the packet's.
        uint8_t* record = packet.data() + 20;
        std::memcpy(record, &key, sizeof key);
        PutValue<int16_t>(record, 8, minute);
        PutValue<uint32_t>(record, 12, 1);
        PutValue<int32_t>(record, 204, price);
        PutValue<int32_t>(record, 208, volume);
        PutValue<int32_t>(record, 212, interest);
        PutValue<int32_t>(record, 216, price - 10);
        return packet;
    }
};

TEST_F(TrendDetailTest, RequestsAreTheTwentyEightBytesOfTheStockAndHongKongAlsoSubscribesToTrades)
{
    struct Case {
        MarketType type;
        const char* code;
        bool pushRequest;
    } cases[] = {{kShanghaiA, "600000", false}, {kHongKong, "00700 ", true}, {kFutures, "CU0703", false}};
    for (const Case& c : cases) {
        auto table = Open<CGridTrendDetail>(c.type, c.code);
        std::vector<const StockEntry*> stocks;
        std::vector<uint8_t*> extra;
        std::vector<int> lengths;
        int length = 0;
        uint32_t requester = 0;
        // The request comes back as a new[] array that the caller owns, hence the array form of
        // unique_ptr.
        std::unique_ptr<uint8_t[]> packet(
            table->MakeReportRequest(&requester, 0x5A, &length, 0, &stocks, &extra, &lengths));
        // Must stop the test on failure, because the comparison below reads 28 bytes whatever the
        // length is.
        ASSERT_EQ(28, length);
        const StockKey key = Key(c.type, c.code);
        // Zero-filled, so the bytes not set below, 3, 18 and 19, are also required to be zero in
        // the real packet.
        std::vector<uint8_t> expected(28);
        WriteU16(expected.data(), 0x0601);
        expected[2] = 0x5A;
        WriteU32(expected.data() + 4, table->RequesterId());
        std::memcpy(expected.data() + 8, &key, 8);
        WriteU16(expected.data() + 16, 1);
        std::memcpy(expected.data() + 20, &key, 8);
        EXPECT_EQ(expected, std::vector<uint8_t>(packet.get(), packet.get() + 28)) << c.code;
        EXPECT_EQ(table->RequesterId(), requester);
        ASSERT_EQ(1u, stocks.size());
        ASSERT_EQ(c.pushRequest ? 1u : 0u, extra.size()) << c.code;
        if (c.pushRequest) {
            // The trade subscription differs from the tick request in its first two bytes only, so
            // the same expected bytes are used again.
            WriteU16(expected.data(), 0x0A06);
            EXPECT_EQ(28, lengths[0]);
            EXPECT_EQ(expected, std::vector<uint8_t>(extra[0], extra[0] + 28));
            // Extra packets are handed over as raw new[] arrays, and the caller has to free them.
            delete[] extra[0];
        }
    }
}

TEST_F(TrendDetailTest, AnswerRulesListTradesOfWholeUnitsAndLateZeroVolumePriceChanges)
{
    auto table = Open<CGridTrendDetail>(kShanghaiA, "600000");
    // The expected rows rest on this unit: a growth of 500 is listed, while one of 50, from 1500
    // to 1550, is not.
    ASSERT_EQ(100, table->GetVolumeUnitValue());
    const StockKey key = Key(kShanghaiA, "600000");
    const std::vector<DetailTick> answer = {
        Tick(1, 0, 10100, 1000, 10090, 10110),  // first trade: its whole volume
        Tick(1, 7, 10200, 1500, 10190, 10210),  // same minute, with seconds
        Tick(2, 0, 10300, 1550),                // grew by less than one unit
        Tick(3, 0, 10400, 1550),                // no volume, new price, before the close
        Tick(240, 0, 10500, 1550),              // no volume, new price, at the close
        Tick(241, 0, 10500, 1550),              // no volume, same price
    };
    ASSERT_EQ(1, Feed(*table, TickAnswer(*table, key, answer)));
    const std::vector<DetailTick>& ticks = table->GetTicks();
    ASSERT_EQ(3u, ticks.size());
    EXPECT_EQ(1000, ticks[0].volume);
    EXPECT_EQ(500, ticks[1].volume);
    EXPECT_EQ(240, ticks[2].minute);
    EXPECT_EQ(0, ticks[2].volume);
    // The running total moves to 1550 although the last 50 never got a row, so the next trade is
    // measured from 1550 and not from 1500.
    EXPECT_EQ(1550, table->GetLastCumulativeVolume());

    EXPECT_EQ(CString("09:31"), CellText(*table, 1, 11000));
    // A second trade within minute 1 shows its seconds in place of repeating 09:31.
    EXPECT_EQ(CString("   .07"), CellText(*table, 2, 11000));
    const CString volume = CellText(*table, 2, 11005);
    ASSERT_FALSE(volume.IsEmpty());
    EXPECT_EQ('+', volume[0]);  // at or above the previous trade's ask
    // 500 is five units of 100. Only the digit is looked for, which leaves the padding of the cell
    // free.
    EXPECT_NE(-1, volume.Find('5'));

    // An answer for another requester, or with no records, changes nothing.
    std::vector<uint8_t> foreign = TickAnswer(*table, key, {Tick(5, 0, 1, 99999)});
    // Bytes 4 to 7 hold the requester id. The volume of 99999 is far above 1550, so this trade
    // would get a row if the id were not checked.
    WriteU32(foreign.data() + 4, table->RequesterId() + 1);
    EXPECT_EQ(0, Feed(*table, foreign));
    EXPECT_EQ(0, Feed(*table, TickAnswer(*table, key, {})));
    EXPECT_EQ(3u, table->GetTicks().size());
}

// A push carries the day's running volume, so a trade's size is known only from the second push
// on: 1300 - 1000 = 300. Without the baseline rule the first push would show the whole 1000 as one
// trade.
TEST_F(TrendDetailTest, TheFirstFuturesPushOnlySetsTheBaselineAndLaterOnesAddTheirTrade)
{
    auto table = Open<CGridTrendDetail>(kFutures, "CU0703");
    EXPECT_NE(-1, table->LookupColumnIndex(11007));
    EXPECT_NE(-1, table->LookupColumnIndex(11008));
    const StockKey key = Key(kFutures, "CU0703");
    // Returns 1 although no row appears: the push was taken, and its volume is kept as the
    // baseline.
    EXPECT_EQ(1, Feed(*table, QuotePush(key, 104, 5, 50100, 1000, 7000)));
    EXPECT_TRUE(table->GetTicks().empty());
    EXPECT_EQ(1000, table->GetLastCumulativeVolume());
    EXPECT_EQ(1, Feed(*table, QuotePush(key, 104, 6, 50200, 1300, 7100)));
    ASSERT_EQ(1u, table->GetTicks().size());
    EXPECT_EQ(300, table->GetTicks()[0].volume);
    // The interest field of the push ends up in the tick's extra.
    EXPECT_EQ(7100, table->GetTicks()[0].extra);
    // The same volume again adds nothing.
    Feed(*table, QuotePush(key, 104, 6, 50300, 1300, 7100));
    // The price did change, to 50300, but 1300 - 1300 leaves no volume and minute 6 is before the
    // close, so no row is due.
    EXPECT_EQ(1u, table->GetTicks().size());
}

TEST_F(TrendDetailTest, ForeignExchangeShowsThreeColumnsInThreeSections)
{
    auto table = Open<CGridTrendDetail>(kForex, "USDJPY");
    EXPECT_EQ(3, table->GetColumnCount());
    EXPECT_EQ(3, table->GetSectionCount());
    EXPECT_EQ(-1, table->LookupColumnIndex(11003));
    EXPECT_TRUE(table->GetTitle().IsEmpty());
    EXPECT_EQ(CString("[F1分笔成交明细]"), table->GetName());
}

TEST_F(TrendDetailTest, VolumesSortAsUnsignedValues)
{
    auto table = Open<CGridTrendDetail>(kHongKong, "00700 ");
    const StockKey key = Key(kHongKong, "00700 ");
    // As a signed 32-bit value this is -1294967296, so a signed comparison would sort the largest
    // trade first.
    const int32_t huge = static_cast<int32_t>(3000000000u);
    // Hong Kong volumes are each trade's own and not running totals: 200 after the huge one is
    // listed as 200.
    Feed(*table, TickAnswer(*table, key, {Tick(1, 0, 300000, 100), Tick(2, 0, 300000, huge), Tick(3, 0, 300000, 200)}));
    ASSERT_EQ(3u, table->GetTicks().size());
    // The direction is set before the sort, which then uses it; 1 puts the smallest value first.
    // Sorting reorders the list that GetTicks returns.
    table->SetSortDirection(1);
    table->SortByColumn(11005);
    EXPECT_EQ(100, table->GetTicks()[0].volume);
    EXPECT_EQ(200, table->GetTicks()[1].volume);
    EXPECT_EQ(huge, table->GetTicks()[2].volume);
    EXPECT_EQ(3000000000.0, table->GetSortValue(&table->GetTicks()[2], nullptr, 11005));
}

// The distance keeps its sign, and one previous close is subtracted from all three prices, so the
// rows come out in plain price order. The volumes are equal and cannot decide the order.
TEST_F(TrendDetailTest, TheChangeColumnSortsByThePricesDistanceFromThePreviousClose)
{
    auto table = Open<CGridTrendDetail>(kHongKong, "00700 ");
    const StockKey key = Key(kHongKong, "00700 ");
    Feed(*table, TickAnswer(*table, key, {Tick(1, 0, 310000, 100), Tick(2, 0, 290000, 100), Tick(3, 0, 300000, 100)}));
    ASSERT_EQ(3u, table->GetTicks().size());
    table->SetSortDirection(1);
    table->SortByColumn(11002);
    EXPECT_EQ(290000, table->GetTicks()[0].price);
    EXPECT_EQ(300000, table->GetTicks()[1].price);
    EXPECT_EQ(310000, table->GetTicks()[2].price);
}

TEST_F(TrendDetailTest, ALivePushInsertsOneRowWithoutRefillingThePage)
{
    auto table = Open<CountingTrendDetail>(kShanghaiA, "600000");
    const StockKey key = Key(kShanghaiA, "600000");
    Feed(*table, TickAnswer(*table, key, {Tick(1, 0, 10100, 1000), Tick(2, 0, 10200, 1500)}));
    ASSERT_EQ(2u, table->GetTicks().size());
    // Both values are taken after the answer, which may fill the page itself; only what the push
    // does is measured.
    const int rows = table->GetRowCount();
    const int refills = table->refills;
    EXPECT_EQ(1, Feed(*table, QuotePush(key, 112, 3, 10300, 1800)));
    ASSERT_EQ(3u, table->GetTicks().size());
    EXPECT_EQ(300, table->GetTicks()[2].volume);
    EXPECT_EQ(rows + 1, table->GetRowCount());
    EXPECT_EQ(refills, table->refills);
    // The row count includes the heading, so the old count is the index of the row just added.
    EXPECT_EQ(CString("09:33"), CellText(*table, rows, 11000));
}

// One packet holds blocks for two stocks, each with an 8-byte key, a 4-byte count and 24 bytes a
// trade: 20 + 36 + 108 = 164 bytes. The minutes 4, 5, 3, 6 leave two rows, because 3 is less than
// 5 and ends the block, so that 6 is not taken either.
TEST_F(TrendDetailTest, PushedTradeBlocksAppendUntilTheMinuteGoesBack)
{
    auto table = Open<CGridTrendDetail>(kHongKong, "00700 ");
    const StockKey key = Key(kHongKong, "00700 ");
    const StockKey other = Key(kHongKong, "00005 ");
    std::vector<DetailTick> mine = {Tick(4, 0, 300100, 100), Tick(5, 0, 300200, 200), Tick(3, 0, 300300, 300),
                                    Tick(6, 0, 300400, 400)};
    std::vector<uint8_t> packet(20 + (12 + 24) + (12 + 24 * mine.size()));
    WriteU16(packet.data(), 0x0A06);
    PutValue<int32_t>(packet.data(), 16, 2);
    size_t at = 20;
    // The other stock's block comes first, so the table has to step over it by its count to reach
    // its own.
    std::memcpy(packet.data() + at, &other, 8);
    PutValue<int32_t>(packet.data(), at + 8, 1);
    at += 12 + 24;
    std::memcpy(packet.data() + at, &key, 8);
    PutValue<int32_t>(packet.data(), at + 8, static_cast<int32_t>(mine.size()));
    std::memcpy(packet.data() + at + 12, mine.data(), 24 * mine.size());
    EXPECT_EQ(1, Feed(*table, packet));
    ASSERT_EQ(2u, table->GetTicks().size());
    EXPECT_EQ(5, table->GetTicks()[1].minute);
}

// Trades pushed after the close carry the minute past the day's last one. Whether the page
// shown has room for the push or is full (the push then starts a page of its own, which is all
// the user sees) depends on the page's height; either way the push shows at the close.
TEST_F(TrendDetailTest, TradesPushedAfterTheCloseShowAtTheCloseOnAFullPageAndWithRoomLeft)
{
    const StockKey key = Key(kShanghaiA, "600000");
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full page" : "room left");
        auto table = Open<CGridTrendDetail>(kShanghaiA, "600000");
        Feed(*table, TickAnswer(*table, key, {Tick(240, 0, 10100, 1000)}));
        // A full page is every row of every section.
        const int capacity = table->GetRowsPerSection() * table->GetSectionCount();
        ASSERT_GT(capacity, 2);
        const int count = full ? capacity : capacity - 1;
        std::vector<DetailTick> ticks;
        // The minutes run up to the close and the totals grow by 1000, ten units, so each trade
        // gets a row. With a count of 60 the minutes go from 181 to 240.
        for (int i = 0; i < count; ++i)
            ticks.push_back(Tick(static_cast<int16_t>(240 - count + 1 + i), 0, 10100 + i, 1000 * (i + 1)));
        Feed(*table, TickAnswer(*table, key, ticks));
        // The list has count trades and not one more, so the second answer took the place of the
        // single trade fed first.
        ASSERT_EQ(static_cast<size_t>(count), table->GetTicks().size());
        ASSERT_EQ(1, table->GetPageCount());
        ASSERT_EQ(CString("15:00"), CellText(*table, count, 11000)) << "the answer's closing trade";

        // Minute 241 is past the close, and the total is 1000 above the last one, enough for a row
        // of its own.
        EXPECT_EQ(1, Feed(*table, QuotePush(key, 112, 241, 10500, 1000 * (count + 1))));
        ASSERT_EQ(static_cast<size_t>(count + 1), table->GetTicks().size());
        EXPECT_EQ(full ? 2 : 1, table->GetPageCount());
        EXPECT_EQ(table->GetPageCount() - 1, table->GetCurrentPage()) << "the newest trades stay in view";
        // On a new page the push is the only trade, at row 1; with room left it follows the count
        // trades already there.
        const int row = full ? 1 : count + 1;
        ASSERT_EQ(row + 1, table->GetRowCount());
        EXPECT_EQ(CString("15:00"), CellText(*table, row, 11000));
        EXPECT_NE(CellText(*table, row, 11001).Find("10.50"), -1) << "and its price";
    }
}

}  // namespace
