/*
 * Feeds hand-built answers to the report table's reader and checks which rows and cells they
 * change. A test shows stocks in a fake table, builds a packet from a head and records, and hands
 * it over as a finished notification; the fake notes stores, row bindings, sorts and timer calls.
 * List answers must carry the current request sequence and the table's tag, while pushes need
 * neither. Several tests depend on the step from record to record, since a wrong step puts one
 * stock's values in another's row.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "chartlib/settings/NoValueText.h"
#include "shared/market/CommNotify.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockUnits.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/grid/QuoteValueFormat.h"
#include "tickdesk/grid/ReportAnswerReader.h"
#include "tickdesk/grid/tests/FakeReportTable.h"
#include "tickdesk/grid/tests/QuoteRecordBuilder.h"

namespace {

// Holds three stocks of one market and the helpers that build, deliver and price answers for them.
class AnswerReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The markets must be registered before Stock() can find anything, and the sequence is
        // taken before any answer is built, because the reader compares answers with it.
        RegisterFixtureMarkets();
        sequence = AdvanceRequestSequence(1);
        a = Stock("600000");
        b = Stock("600001");
        c = Stock("600004");
    }
    // The stock pointers belong to the markets and are dead after this call.
    void TearDown() override { FreeAllMarkets(); }

    static StockEntry* Stock(const char* code)
    {
        const StockKey key = MakeKey(0x1101, code);
        return FindStock(&key, false);
    }
    static std::vector<uint8_t> Record(const StockEntry* stock, int32_t last)
    {
        // The last price stands at byte 12 of the market part, which is byte 204 of the record;
        // column 10049 shows it.
        return QuoteRecordBuilder(stock->key).Market(12, last).Bytes();
    }
    // Returns the reader's verdict: 1 for an answer it used, 0 for one it dropped. The
    // notification only points at the packet, which must therefore live until the call returns.
    int Deliver(ReportAnswerReader& reader, const std::vector<uint8_t>& packet, int subKind = kCommComplete)
    {
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.event = kCommLoggedIn;
        notify.subKind = subKind;
        notify.total = static_cast<int32_t>(packet.size());
        notify.data = packet.data();
        return reader.OnCommData(&notify);
    }
    // Builds a list in which every stock has the same last price. The head takes the first stock's
    // key, so the list must not be empty.
    std::vector<uint8_t> List(uint16_t type, uint8_t seq, uint32_t requester, std::vector<const StockEntry*> stocks,
                              int32_t last = 12340)
    {
        auto packet = AnswerHead(type, seq, requester, stocks[0]->key, static_cast<int16_t>(stocks.size()));
        for (const StockEntry* stock : stocks)
            Append(packet, Record(stock, last));
        return packet;
    }
    // The expected text comes from the real formatter with the stock's own close, unit and
    // decimals. These tests thus check that the right value reaches the right cell; the form of
    // the text is tested elsewhere.
    static std::string Price(const StockEntry* stock, int32_t last)
    {
        char text[64];
        FormatQuoteValueInt(last, stock->previousClose, GetPriceUnit(&stock->key), GetPriceDecimals(&stock->key),
                            text, sizeof text, 0);
        return text;
    }

    uint8_t sequence = 0;
    StockEntry *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(AnswerReaderTest, AcceptanceBySequenceAndRequester)
{
    FakeReportTable table({10047, 10049});
    table.ShowStocks({a, b});
    ReportAnswerReader& reader = table.reader;

    // An older request's answer is dropped, also when this table asked for it.
    EXPECT_EQ(Deliver(reader, List(kAnswerStockList, static_cast<uint8_t>(sequence - 1), table.tag, {a})), 0);
    EXPECT_EQ(Deliver(reader, List(kAnswerStockList, sequence, table.tag + 1, {a})), 0);  // another requester
    EXPECT_EQ(Deliver(reader, List(kAnswerStockList, sequence, table.tag, {a}), kCommProgressing), 0);
    // The returned zeros alone would not show that the dropped answers left the cells alone.
    EXPECT_EQ(table.storeCount, 0);

    EXPECT_EQ(Deliver(reader, List(kAnswerStockList, sequence, table.tag, {a})), 1);
    EXPECT_EQ(table.Str(1, 10049), Price(a, 12340));

    // A push is taken whatever its sequence and requester.
    auto push = AnswerHead(kAnswerPush, static_cast<uint8_t>(sequence + 77), 0, b->key, 1);
    // The push names b, which stands in row 2; the cell written from the list in row 1 is not
    // involved.
    Append(push, Record(b, 5000));
    EXPECT_EQ(Deliver(reader, push), 1);
    EXPECT_EQ(table.Str(2, 10049), Price(b, 5000));
    EXPECT_EQ(table.lastColours, &table.pushColours);
    EXPECT_EQ(table.lastFlags & kPushCellFlags, kPushCellFlags);

    // Block answers need the sequence only.
    auto block = AnswerHead(kAnswerBlock, static_cast<uint8_t>(sequence - 1), table.tag, a->key, 1);
    block.resize(20 + kBlockRecordSize);
    EXPECT_EQ(Deliver(reader, block), 0);
    // The two codes are the accepted list and the push. The dropped answers, the unfinished one
    // and the outdated block never reached a handler.
    EXPECT_EQ(table.handled, (std::vector<int>{0x0201, 0x0A01}));  // through the overridable handlers
    // This check compares the sequence for a push and lets the list type through with an old
    // number.
    EXPECT_EQ(ReportAnswerReader::AcceptPushedSequence(static_cast<uint8_t>(sequence - 1), kAnswerPush), 0);
    EXPECT_EQ(ReportAnswerReader::AcceptPushedSequence(sequence, kAnswerPush), 1);
    EXPECT_EQ(ReportAnswerReader::AcceptPushedSequence(static_cast<uint8_t>(sequence - 1), kAnswerStockList), 1);
}

TEST_F(AnswerReaderTest, RepeatedValueRewritesNothing)
{
    FakeReportTable table({10047, 10049, 10048, 10051});
    table.ShowStocks({a});
    ReportAnswerReader& reader = table.reader;
    Deliver(reader, List(kAnswerStockList, sequence, table.tag, {a}));
    const int stores = table.storeCount;
    // Without a first store the comparison below would hold for a reader that does nothing.
    EXPECT_GT(stores, 0);
    Deliver(reader, List(kAnswerStockList, sequence, table.tag, {a}));
    EXPECT_EQ(table.storeCount, stores);
}

// A sorted page's total at +18 is the length of the server's list.
TEST_F(AnswerReaderTest, SortedPageTotalResizesRowStocks)
{
    FakeReportTable table({10047, 10049});
    table.ShowStocks({a, b, c});
    ReportAnswerReader& reader = table.reader;
    // The answer carries two records, but the server's list is 50 long. The stock list grows to 51
    // entries because entry 0 belongs to the heading row.
    auto page = AnswerHead(kAnswerSortedPage, sequence, table.tag, a->key, 2, 50);
    Append(page, Record(b, 1));
    Append(page, Record(a, 2));
    EXPECT_EQ(Deliver(reader, page), 1);
    EXPECT_EQ(table.GetRowStockCount(), 51);
    ASSERT_EQ(table.recalcs.size(), 1u);
    EXPECT_EQ(table.recalcs[0], std::make_pair(51, 1));
    // The rows are bound in the server's order.
    ASSERT_EQ(table.bound.size(), 2u);
    EXPECT_EQ(table.RowStock(1), b);
    EXPECT_EQ(table.RowStock(2), a);
    EXPECT_EQ(table.bound[1], std::make_pair(2, 1));  // row 2, row number first + 1

    // A total equal to the stocks and fewer records than the page: the pages end after them.
    FakeReportTable same({10047, 10049});
    // Here the total of 3 matches the stocks shown, so the list stays at 3 + 1 entries. The page
    // from 10 to 29 has room for 20 rows and gets 2 records, so the recalculation is noted as 10 +
    // 2 = 12 and 10 + 1 = 11.
    same.ShowStocks({a, b, c});
    same.pageFirst = 10;
    same.pageLast = 29;
    ReportAnswerReader& sameReader = same.reader;
    auto short_ = AnswerHead(kAnswerSortedPage, sequence, same.tag, a->key, 2, 3);
    Append(short_, Record(c, 1));
    Append(short_, Record(a, 2));
    Deliver(sameReader, short_);
    EXPECT_EQ(same.GetRowStockCount(), 4);
    ASSERT_EQ(same.recalcs.size(), 1u);
    EXPECT_EQ(same.recalcs[0], std::make_pair(12, 11));
}

TEST_F(AnswerReaderTest, PageAnswerSkipsUnknownStocksAndAsksAfterASortedPage)
{
    FakeReportTable table({10047, 10049});
    table.ShowStocks({a, b, c});
    table.sorted = true;
    ReportAnswerReader& reader = table.reader;
    auto page = AnswerHead(kAnswerSortedPage, sequence, table.tag, a->key, 3);
    Append(page, Record(c, 1));
    // The market word is a known one, so the reader can still step over this record and find the
    // next. Rows are counted by stocks bound, not by records read, which puts a in row 2 and not
    // 3.
    Append(page, QuoteRecordBuilder(MakeKey(0x1101, "999999")).Bytes());  // not in the stock tables
    Append(page, Record(a, 2));
    Deliver(reader, page);
    EXPECT_EQ(table.RowStock(1), c);
    EXPECT_EQ(table.RowStock(2), a);
    EXPECT_EQ(table.bound.size(), 2u);  // the unknown stock took no row
    EXPECT_EQ(table.sortedPageRequests, 1);
    // Widths are adjusted once for the answer, not once for each record.
    EXPECT_EQ(table.widthPasses, 1);
}

// Records step by their own market's size.
TEST_F(AnswerReaderTest, RecordsStepByTheirMarketSize)
{
    FakeReportTable table({10047, 10049});
    ReportAnswerReader& reader = table.reader;
    auto two = AnswerHead(kAnswerPush, 0, 0, a->key, 2);
    std::memset(two.data() + 16, 0, 4);
    two[16] = 2;  // a 32-bit count
    Append(two, Record(a, 1));
    Append(two, Record(b, 2));
    // A stock record of this market has 192 + 112 = 304 bytes.
    ASSERT_EQ(two.size(), 20u + 2 * 304);
    size_t offset = 0;
    // The result is the zero-based position of the record and offset is its first byte: b is
    // second, at 20 + 304 = 324.
    EXPECT_EQ(reader.FindQuoteRecords(two.data(), two.size(), &offset, b, nullptr), 1);
    EXPECT_EQ(offset, 324u);

    // Mixed sizes: a Hong Kong record of 300 bytes between two stock records.
    auto mixed = AnswerHead(kAnswerPush, 0, 0, a->key, 3);
    std::memset(mixed.data() + 16, 0, 4);
    mixed[16] = 3;
    Append(mixed, Record(a, 1));
    Append(mixed, QuoteRecordBuilder(MakeKey(0x2100, "00005")).Bytes());
    Append(mixed, Record(b, 2));
    // Dividing the 908 bytes evenly by three would step 302 and miss the second record at 324.
    // Adding each record's own length leads to b at 20 + 304 + 300 = 624.
    EXPECT_EQ(reader.FindQuoteRecords(mixed.data(), mixed.size(), &offset, b, nullptr), 2);
    EXPECT_EQ(offset, 20u + 304 + 300);
    std::vector<size_t> all;
    // The offset may be null when the caller wants just the count or the list; a non-null list
    // changes the result from a position to a number of matches.
    EXPECT_EQ(reader.FindQuoteRecords(mixed.data(), mixed.size(), nullptr, a, &all), 1);
    // A count past the records present stops at the bytes.
    mixed[16] = 100;
    EXPECT_EQ(reader.FindQuoteRecords(mixed.data(), mixed.size(), &offset, b, nullptr), 2);
    // The record at 624 needs bytes up to 928 and 927 are left, so b is not found at all rather
    // than returned cut short.
    mixed.resize(mixed.size() - 1);  // the last record no longer fits
    EXPECT_EQ(reader.FindQuoteRecords(mixed.data(), mixed.size(), &offset, b, nullptr), -1);
}

// The local store answers a list of n keys with (n + 1) x 456 + 20 bytes: the rows' records
// packed from +20, then zeros. Its count 19 (a zero heading key and 18 stocks) fills 18 rows.
TEST_F(AnswerReaderTest, LocalStoreListShapeFillsEveryRow)
{
    std::vector<StockEntry*> stocks;
    std::vector<StockKey> keys;
    RegisterMarketInfo(BuildMarket(0x1300, 20070305, {{"A股", 0x1301, 1000, 2, {}}}));
    MarketInfo* market = GetMarketInfo(0x1301);
    // The entries must exist before the loop can fetch them, and each gets its key before it is
    // indexed under its code.
    market->ResizeStocks(18);
    for (int i = 0; i < 18; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 1 + i);
        StockEntry* entry = market->GetStock(i);
        entry->key = MakeKey(0x1301, code);
        market->IndexStock(code, "x", "x", static_cast<int16_t>(i));
        stocks.push_back(entry);
    }
    FakeReportTable table({10047, 10049}, 18);
    table.ShowStocks(stocks);
    ReportAnswerReader& reader = table.reader;
    // The count says 19 although 18 records are packed; the last one counted falls in the zeros
    // that follow and must not take a row.
    auto answer = AnswerHead(kAnswerStockList, sequence, table.tag, stocks[0]->key, 19);
    // The price adds the character code of the last digit: code 000001 gives 1000 + 49 = 1049,
    // code 000002 gives 1050. Neighbouring rows differ, so a shifted record shows up.
    for (StockEntry* stock : stocks)
        Append(answer, QuoteRecordBuilder(stock->key).Market(12, 1000 + stock->key.code[5]).Bytes());
    answer.resize(20 * 456 + 20, 0);
    // The answer is 20 x 456 + 20 = 9140 bytes long, and (9140 - 20) / 19 = 480. This pins the
    // layout for which an even step would go wrong.
    ASSERT_EQ((answer.size() - 20) / 19, 480u);  // the even share would step 480
    Deliver(reader, answer);
    for (int row = 1; row <= 18; ++row)
        EXPECT_EQ(table.Str(row, 10049), Price(stocks[static_cast<size_t>(row - 1)],
                                               1000 + stocks[static_cast<size_t>(row - 1)]->key.code[5]))
            << row;
}

TEST_F(AnswerReaderTest, PushResortsASortedTableAndStopsTheRepaintTimer)
{
    FakeReportTable table({10047, 10049});
    table.ShowStocks({a});
    table.sorted = true;
    ReportAnswerReader& reader = table.reader;
    // Sequence and requester can be 0 because a push is accepted without them.
    auto push = AnswerHead(kAnswerPush, 0, 0, a->key, 1);
    Append(push, Record(a, 5000));
    Deliver(reader, push);
    EXPECT_EQ(table.resorts, 1);
    // The timer alternates over the three deliveries: the first push starts it, the second kills
    // it and repaints, and the third starts it again. A second start shows that the kill also
    // cleared the table's own note of a running timer.
    EXPECT_TRUE(table.timer);
    EXPECT_EQ(table.timerStarts, 1);
    Deliver(reader, push);
    EXPECT_FALSE(table.timer);  // killed, not only forgotten
    EXPECT_EQ(table.timerKills, 1);
    EXPECT_GE(table.repaints, 1);
    Deliver(reader, push);
    EXPECT_EQ(table.timerStarts, 2);
}

TEST_F(AnswerReaderTest, Level2OrderAndColumns)
{
    FakeReportTable table({10047, 10138, 10141, 10144});
    table.ShowStocks({a, b, c});
    ReportAnswerReader& reader = table.reader;
    auto order = AnswerHead(kAnswerLevel2, sequence, table.tag, a->key, 0);
    // Sub-type 102 carries an order of stocks: the records are bare 8-byte keys, and their number
    // stands at +20 instead of +16.
    order[16] = 102;
    order.resize(24, 0);
    order[20] = 4;  // four keys, one unknown
    for (const StockKey& key : {c->key, MakeKey(0x1101, "999999"), a->key, b->key})
        order.insert(order.end(), reinterpret_cast<const uint8_t*>(&key), reinterpret_cast<const uint8_t*>(&key) + 8);
    Deliver(reader, order);
    EXPECT_TRUE(table.serverOrder);
    // The place of a key in the answer is its row. Key 1 puts c in row 1, the unknown key 2 leaves
    // b in row 2, key 3 puts a in row 3, and key 4 has no row left and is ignored.
    EXPECT_EQ(table.RowStock(1), c);
    EXPECT_EQ(table.RowStock(2), b);  // the unknown key leaves its entry
    EXPECT_EQ(table.RowStock(3), a);
    EXPECT_EQ(table.GetRowStockCount(), 4);  // never past rowStocks

    auto values = AnswerHead(kAnswerLevel2, sequence, table.tag, a->key, 0);
    // Sub-type 100 carries values: after the key come three 32-bit numbers at +8, +12 and +16, for
    // columns 10138, 10141 and 10144.
    values[16] = 100;
    values.resize(24, 0);
    values[20] = 1;
    std::vector<uint8_t> record(20, 0);
    std::memcpy(record.data(), &a->key, 8);
    const int32_t x = 12, y = -3, z = 0;
    std::memcpy(record.data() + 8, &x, 4);
    std::memcpy(record.data() + 12, &y, 4);
    std::memcpy(record.data() + 16, &z, 4);
    Append(values, record);
    Deliver(reader, values);
    // The order answer above moved a to row 3, so the values are expected there. They are plain
    // integers: no plus sign, and zero is shown as 0 instead of the no-value text.
    EXPECT_EQ(table.Str(3, 10138), "12");
    EXPECT_EQ(table.Str(3, 10141), "-3");
    EXPECT_EQ(table.Str(3, 10144), "0");
}

TEST_F(AnswerReaderTest, TickRecordWalk)
{
    FakeReportTable table({10047});
    ReportAnswerReader& reader = table.reader;
    auto ticks = AnswerHead(0x0301, 0, 0, a->key, 2);
    // A tick record is the key, a 32-bit tick count at +8 and then 24 bytes for each tick, so its
    // length is known only after its count is read.
    auto tickRecord = [](const StockKey& key, int32_t m) {
        std::vector<uint8_t> bytes(12 + 24 * static_cast<size_t>(m), 0);
        std::memcpy(bytes.data(), &key, 8);
        std::memcpy(bytes.data() + 8, &m, 4);
        return bytes;
    };
    Append(ticks, tickRecord(a->key, 3));
    Append(ticks, tickRecord(b->key, 1));
    EXPECT_EQ(reader.FindTickRecordOffset(ticks.data(), ticks.size(), a), 0);
    // A hit is returned as minus the number of bytes skipped after the head: a's record of 12 + 3
    // x 24 = 84 bytes gives -84. The -1 for a missing stock cannot be mistaken for a hit, since a
    // skipped record has at least 12 bytes.
    EXPECT_EQ(reader.FindTickRecordOffset(ticks.data(), ticks.size(), b), -(12 + 72));
    EXPECT_EQ(reader.FindTickRecordOffset(ticks.data(), ticks.size(), c), -1);
    const int32_t huge = 0x7FFFFFFF;  // a tick count past the bytes ends the walk
    // Byte 28 is the count of the first record, 20 + 8. Its length would lie far past the packet,
    // so the walk stops there and b, though still present, is not reached.
    std::memcpy(ticks.data() + 28, &huge, 4);
    EXPECT_EQ(reader.FindTickRecordOffset(ticks.data(), ticks.size(), b), -1);
}

}  // namespace
