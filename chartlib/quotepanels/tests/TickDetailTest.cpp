/*
 * Drives the tick list table with built packets and checks the rows it shows, its scrolling and
 * the request it writes. Requested tick answers rebuild the list, while pushed quotes and pushed
 * ticks append to it. For shares a row's volume is the growth of the day's running total, so each
 * result depends on what the table took before and the order of packets in a test matters. In
 * index mode the table keeps one row per index and updates it in place. The fixture sets up
 * markets, host, data object and sequence, and Make gives a table its kind, stock and area.
 */
#include <cstring>
#include <random>
#include <string>
#include "QuoteAnswers.h"
#include "TableFixture.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/quotepanels/PanelGlobals.h"
#include "chartlib/settings/HKQuoteDelay.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/NoValueText.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockCompare.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

StockEntry* Find(MarketType word, const char* code)
{
    const StockKey key = FixtureKey(word, code);
    return FindStockOrDefault(&key, false);
}

// For shares total is the day's running volume, not the trade's own. The tests use extra in two
// ways: as a running count of trades in list kind 1, and as a trade type letter for Hong Kong
// stocks.
TickRecord Tick(int16_t minute, uint8_t seconds, int32_t price, uint32_t total, int32_t bid, int32_t ask,
                int32_t extra = 0)
{
    TickRecord t{};
    t.minute = minute;
    t.seconds = seconds;
    t.price = price;
    t.total = total;
    t.bid = bid;
    t.ask = ask;
    t.extra = extra;
    return t;
}

// A tick answer: 0x0601/0x0603/0x0604 (count at +16) or 0x0305 (count at +152).
std::vector<uint8_t> TickAnswer(uint16_t type, uint8_t sequence, const StockKey& key,
                                const std::vector<TickRecord>& ticks, int claimed = -1)
{
    // The 0x0305 snapshot has its count at 152 and the other types at 16; in both layouts the
    // records start 4 bytes after it.
    const size_t countAt = type == 0x0305 ? 152 : 16;
    std::vector<uint8_t> p = AnswerHead(type, sequence, key, 0, countAt + 4 + ticks.size() * sizeof(TickRecord));
    // A claimed count of 0 or more replaces the real one, so a test can announce more records than
    // it sends.
    PutValue<uint16_t>(p.data(), countAt, static_cast<uint16_t>(claimed >= 0 ? claimed : ticks.size()));
    for (size_t i = 0; i < ticks.size(); ++i)
        PutValue<TickRecord>(p.data(), countAt + 4 + i * sizeof(TickRecord), ticks[i]);
    return p;
}

// A pushed quote of a share: minute and seconds in the common part, the stock block's
// latest, total volume, bid 1 and ask 1.
std::vector<uint8_t> SharePush(const StockKey& key, uint16_t minute, uint8_t seconds, int32_t price, uint32_t total,
                               int32_t bid, int32_t ask)
{
    std::vector<uint8_t> p = AnswerHead(0x0A01, 0, key, 0, 20);
    // The entry's offset is kept instead of a pointer, so it stays good however the vector grows.
    // The minute sits at +8 and the seconds at +10; the price fields are in the block at +192.
    const size_t at = AppendQuoteEntry(p, key);
    PutValue<uint16_t>(p.data(), at + 8, minute);
    p[at + 10] = seconds;
    PutValue<int32_t>(p.data(), at + 192 + 12, price);
    PutValue<uint32_t>(p.data(), at + 192 + 16, total);
    PutValue<int32_t>(p.data(), at + 192 + 24, bid);
    PutValue<int32_t>(p.data(), at + 192 + 64, ask);
    return p;
}

// A main data object whose stock list is a fixed list of shares.
class ListingData : public MainDataObject {
public:
    // Notes the selector for the test to check and hands out plain pointers. The entries remain
    // owned by listed, so this object has to outlive their use, and the result comes through out
    // and count while the return value is null.
    StockEntry* GetStockList(const StockSelector& selector, int* count, CPtrArray* out, int*) override
    {
        asked = selector;
        for (auto& entry : listed)
            out->Add(entry.get());
        *count = static_cast<int>(listed.size());
        return nullptr;
    }
    std::vector<std::unique_ptr<StockEntry>> listed;
    StockSelector asked{};
};

class TickList : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        RegisterFixtureMarkets();
        // The Hong Kong stock isn't looked up from the common fixture markets but from this one,
        // so it has to be registered before a test calls Find for it.
        RegisterMarketInfo(BuildMarket(0x2100, 20070305, {{"主板", 0x2101, 1000, 3, {{"00001", "长和", "CH", 0}}}}));
        host.SetDataObject(&data);
        sequence = AdvanceRequestSequence(1);
        // The delay is a global that one test changes, so each test starts from no delay.
        HKQuoteDelay = 0;
    }
    void TearDown() override { host.SetDataObject(nullptr); }
    std::unique_ptr<CDrawRTickDetail> Make(StockEntry* stock, int kind, const RECT& area = {0, 0, 240, 600})
    {
        auto table = std::make_unique<CDrawRTickDetail>(nullptr);
        table->SetHost(&host);
        // The kind is set before the stock and the area, so the columns exist by the time rows are
        // placed in them.
        table->SetListKind(&host, kind);
        table->SetStocks(stock, 1, &host);
        table->SetBounds(&area, &host);
        return table;
    }
    // Joins a row's cells with bars, so one comparison covers texts, signs and padding. The cells
    // lie row after row, which makes the index row * columns + c.
    std::string Row(const CDrawRTable& table, int row)
    {
        std::string out;
        for (int c = 0; c < table.columns; ++c)
            out += std::string(c ? "|" : "") + static_cast<const char*>(CellOf(table, row * table.columns + c));
        return out;
    }

    PlainHost host;
    MainDataObject data;
    uint8_t sequence = 0;
};

TEST_F(TickList, KindsSetTheirColumns)
{
    struct Case {
        int kind;
        std::vector<std::string> headers;
    };
    const Case cases[] = {
        {1, {"时间", "最新", "    手", "   笔"}},
        {2, {" 时间", "   最新价", "   手数", "增仓", "开平仓"}},
        {3, {"  时间", "    最新价", "    涨跌"}},
        {4, {"  时间", "最新价"}},
        {5, {"  名称", "最新价", "  涨跌"}},
        {0, {"  时间", "最新价", "    手数"}},
    };
    for (const Case& c : cases) {
        auto table = Make(Find(0x1101, "600000"), c.kind);
        ASSERT_EQ(c.headers.size(), table->columnDefs.size()) << c.kind;
        // The labels are compared with their leading blanks, which are part of the text.
        for (size_t i = 0; i < c.headers.size(); ++i)
            EXPECT_EQ(c.headers[i], table->columnDefs[i]->label) << c.kind;
        EXPECT_EQ(DT_LEFT, table->columnDefs[0]->textFormat);
        EXPECT_EQ(DT_RIGHT, table->columnDefs[1]->textFormat);
        EXPECT_EQ(SettingColor(15), *table->columnDefs[0]->valueColor);
        // A single row definition serves all ticks, however many the list holds.
        EXPECT_EQ(1u, table->rowDefs.size());
    }
    auto table = Make(Find(0x1101, "600000"), 1);
    // The address is kept, not the text: a rebuilt column would have the same label but be another
    // object.
    const RTableLineDef* before = table->columnDefs[0].get();
    table->SetListKind(&host, 1);  // the same kind keeps the table as it is
    EXPECT_EQ(before, table->columnDefs[0].get());
    EXPECT_EQ("[个股-右小图明]", table->GetName());
    EXPECT_NE(0u, table->TestStyle(0x04000000));
}

TEST_F(TickList, PushedQuotesAddARowOnlyWhenTheTotalVolumeGrows)
{
    StockEntry* share = Find(0x1101, "600000");
    auto table = Make(share, 0);
    const StockKey key = share->key;
    // The first trade at the ask: its whole volume, bought.
    ASSERT_TRUE(TakeAnswer(*table, &host, SharePush(key, 1, 5, 10500, 1000, 10400, 10500)));
    ASSERT_EQ(1, table->filledRows);
    EXPECT_EQ("09:31:05|+10.50|+10", Row(*table, 0));
    // The same total again adds nothing.
    EXPECT_FALSE(TakeAnswer(*table, &host, SharePush(key, 1, 8, 10500, 1000, 10400, 10500)));
    EXPECT_EQ(1, table->filledRows);
    // At the previous bid: sold.
    ASSERT_TRUE(TakeAnswer(*table, &host, SharePush(key, 2, 0, 10400, 1500, 10300, 10400)));
    EXPECT_EQ("09:32:00|+10.40|-5", Row(*table, 1));
    // A falling total (a new day) shows nothing and is the new base.
    EXPECT_FALSE(TakeAnswer(*table, &host, SharePush(key, 0, 1, 10350, 800, 10300, 10400)));
    EXPECT_EQ(2, table->filledRows);
    // 900 - 800 = 100 shares make one lot. The price 10350 lies between the previous bid 10300 and
    // ask 10400, so the volume has a blank in place of a sign.
    ASSERT_TRUE(TakeAnswer(*table, &host, SharePush(key, 0, 2, 10350, 900, 10300, 10400)));
    EXPECT_EQ("09:30:02|+10.35| 1", Row(*table, 2));
    // Less than one lot more is no trade.
    EXPECT_FALSE(TakeAnswer(*table, &host, SharePush(key, 0, 3, 10350, 950, 10300, 10400)));
    // Another stock's push, and any push in history mode, change nothing.
    EXPECT_FALSE(TakeAnswer(*table, &host, SharePush(Find(0x1101, "600001")->key, 0, 4, 10350, 5000, 1, 2)));
    table->AddStyle(kTableHistoryMode);
    // The total of 9000 would add a row in normal mode, so the refusal comes from the history
    // style.
    EXPECT_FALSE(TakeAnswer(*table, &host, SharePush(key, 0, 5, 10350, 9000, 10300, 10400)));
    EXPECT_EQ(3, table->filledRows);
}

TEST_F(TickList, ATradePushedAfterTheCloseShowsAtTheClose)
{
    StockEntry* share = Find(0x1101, "600000");
    auto table = Make(share, 0);
    // Two sessions of 120 minutes with the noon break between them: minute 120 ends the morning at
    // 11:30 and minute 240 ends the day at 15:00.
    ASSERT_TRUE(TakeAnswer(*table, &host, SharePush(share->key, 240, 0, 10500, 1000, 10400, 10500)));
    EXPECT_EQ("15:00:00|+10.50|+10", Row(*table, 0));
    // One minute past the day's last trading minute, as the server pushes the closing auction.
    ASSERT_TRUE(TakeAnswer(*table, &host, SharePush(share->key, 241, 3, 10600, 1500, 10500, 10600)));
    ASSERT_EQ(2, table->filledRows);
    EXPECT_EQ("15:00:03|+10.60|+5", Row(*table, 1));
}

TEST_F(TickList, TickAnswersRebuildTheListAndTheSnapshotShowsItsLast18)
{
    StockEntry* share = Find(0x1101, "600000");
    auto table = Make(share, 0);
    std::vector<TickRecord> ticks;
    for (int i = 0; i < 25; ++i)
        ticks.push_back(Tick(static_cast<int16_t>(i), 0, 10000 + 10 * i, 100u * (i + 1), 9990, 10000));
    // The first five records give five rows. The 18 rows after the next answer show that an answer
    // replaces the list; appending would give 23.
    ASSERT_TRUE(TakeAnswer(*table, &host, TickAnswer(0x0601, sequence, share->key, {ticks.begin(), ticks.begin() + 5})));
    EXPECT_EQ(5, table->filledRows);
    ASSERT_TRUE(TakeAnswer(*table, &host, TickAnswer(0x0305, sequence, share->key, ticks)));
    ASSERT_EQ(18, table->filledRows);
    // 25 - 18 = 7 records are left out, so the list starts at index 7: minute 7, price 10070. Its
    // predecessor isn't used, so the running total of 800 shares shows as 8 lots.
    EXPECT_EQ("09:37:00|+10.07|+8", Row(*table, 0));  // the 8th record, its whole volume first
    // Index 24 does have a predecessor in the list: 2500 - 2400 = 100 shares, one lot.
    EXPECT_EQ("09:54:00|+10.24|+1", Row(*table, 17));
    // A count beyond the records received takes the records there are.
    ASSERT_TRUE(TakeAnswer(*table, &host, TickAnswer(0x0603, sequence, share->key, {ticks.begin(), ticks.begin() + 4}, 900)));
    EXPECT_EQ(4, table->filledRows);
    // Zero-volume records are skipped; another request's answer is not taken.
    std::vector<TickRecord> withEmpty = {ticks[0], Tick(1, 0, 10001, 0, 1, 2), ticks[2]};
    ASSERT_TRUE(TakeAnswer(*table, &host, TickAnswer(0x0601, sequence, share->key, withEmpty)));
    EXPECT_EQ(2, table->filledRows);
    // The cast keeps the sequence in one byte, so 255 + 1 wraps to 0 and still differs from the
    // table's own.
    EXPECT_FALSE(TakeAnswer(*table, &host, TickAnswer(0x0601, static_cast<uint8_t>(sequence + 1), share->key, ticks)));
    EXPECT_EQ(2, table->filledRows);
    // History ticks only in history mode, against the day's previous close.
    EXPECT_FALSE(TakeAnswer(*table, &host, TickAnswer(0x0604, sequence, share->key, ticks)));
    table->AddStyle(kTableHistoryMode);
    // 10000 is below this close of 10020, so the price gets a minus, though the same price had
    // none against the share's usual close of 10.00. The volume keeps its plus because the trade
    // was at the ask.
    HistoryPrevClose = 10020;
    ASSERT_TRUE(TakeAnswer(*table, &host, TickAnswer(0x0604, sequence, share->key, {ticks.begin(), ticks.begin() + 3})));
    EXPECT_EQ("09:30:00|-10.00|+1", Row(*table, 0));
}

TEST_F(TickList, HongKongTradesShowTheirOwnVolume)
{
    StockEntry* stock = Find(0x2101, "00001");
    // Without the market registered in the set-up there would be no stock to give the tables.
    ASSERT_NE(nullptr, stock);
    struct Case {
        uint32_t shares;
        int32_t price;
        const char* volume;
    };
    // Between the bid and the ask: neither bought nor sold.
    const Case cases[] = {{1500000, 5050, " 1M"}, {2500, 5050, " 2K"}, {999, 5050, " 999"}, {999, 5100, "+999"},
                          {999, 5000, "-999"}};
    for (const Case& c : cases) {
        // A new table for each case, so no earlier tick can have a part in the result.
        auto table = Make(stock, 0);
        ASSERT_EQ(1, table->AddTick(Tick(0, 7, c.price, c.shares, 5000, 5100, 'A'), -1, nullptr, 0, false));
        EXPECT_STREQ(c.volume, CellOf(*table, 2)) << c.shares;
        EXPECT_STREQ("09:30:07", CellOf(*table, 0));
    }
    // Other trade types show the clock minute and the type.
    auto table = Make(stock, 0);
    // Minute 61 after 09:30 is 10:31. The letter takes the place of the seconds that type A shows.
    ASSERT_EQ(1, table->AddTick(Tick(61, 7, 5050, 100, 5000, 5100, 'P'), -1, nullptr, 0, false));
    EXPECT_STREQ("10:31P", CellOf(*table, 0));
    // While the quotes come delayed the tick answers are not taken.
    HKQuoteDelay = 10;
    // The same answer is sent twice with only the delay changed, so the delay alone decides.
    EXPECT_FALSE(TakeAnswer(*table, &host, TickAnswer(0x0601, sequence, stock->key, {Tick(0, 0, 5000, 10, 1, 2, 'A')})));
    HKQuoteDelay = 0;
    EXPECT_TRUE(TakeAnswer(*table, &host, TickAnswer(0x0601, sequence, stock->key, {Tick(0, 0, 5000, 10, 1, 2, 'A')})));
}

TEST_F(TickList, IndexRowsAreKeptOnePerIndexAndUpdatedInPlace)
{
    StockEntry* index = Find(0x1100, "1A0001");
    auto table = Make(index, kTickListIndexes);
    // Builds a requested answer with two indexes, a share and a stock of another market. The last
    // two have prices as well, so their absence from the list is not due to a missing value.
    auto answer = [&](int32_t first, int32_t second) {
        std::vector<uint8_t> p = AnswerHead(0x0201, sequence, index->key, 0, 20);
        const StockKey keys[] = {index->key, Find(0x1100, "1A0002")->key, Find(0x1101, "600000")->key,
                                 Find(0x1200, "2C01  ")->key};
        const int32_t prices[] = {first, second, 10500, 1000};
        for (size_t i = 0; i < std::size(keys); ++i) {
            const size_t at = AppendQuoteEntry(p, keys[i]);
            PutValue<int32_t>(p.data(), at + 192 + 12, prices[i]);
        }
        return p;
    };
    ASSERT_TRUE(TakeAnswer(*table, &host, answer(3030000, 0)));
    EXPECT_EQ(1, table->filledRows);  // an index without a value is not listed
    // The change is taken from the index's previous close of 3000.00: 3030.00 - 3000.00 = 30.00.
    EXPECT_EQ("上证指数|+3030.00|+30.00", Row(*table, 0));
    ASSERT_TRUE(TakeAnswer(*table, &host, answer(2990000, 1500)));
    // The second index has a value now and gets a new row, while the first keeps its place and
    // only its numbers change.
    ASSERT_EQ(2, table->filledRows);
    EXPECT_EQ("上证指数|-2990.00|-10.00", Row(*table, 0));
    // With no previous close to compare with, the change equals the value itself.
    EXPECT_EQ("A股指数|+1.50|+1.50", Row(*table, 1));
    // A push updates the row in place.
    std::vector<uint8_t> push = AnswerHead(0x0A01, 0, index->key, 0, 20);
    const size_t at = AppendQuoteEntry(push, Find(0x1100, "1A0002")->key);
    PutValue<int32_t>(push.data(), at + 192 + 12, 1600);
    // The push names the second index alone, so the row is found by its key and not by its
    // position in the packet.
    ASSERT_TRUE(TakeAnswer(*table, &host, push));
    EXPECT_EQ(2, table->filledRows);
    EXPECT_EQ("A股指数|+1.60|+1.60", Row(*table, 1));
}

TEST_F(TickList, IndexesWhoseCutNamesAgreeKeepRowsOfTheirOwn)
{
    // The names agree in their first four characters, which take 8 bytes in the two-byte encoding,
    // so the shown names can't tell the rows apart.
    RegisterMarketInfo(BuildMarket(0x1300, 20070305, {{"指数", 0x1300, 1000, 0,
        {{"3A0001", "演示上证综指", "A", 3000000}, {"3A0002", "演示上证A股", "B", 2000000}, {"3A0003", "演示上证B股", "C", 0}}}}));
    StockEntry* index = Find(0x1300, "3A0001");
    auto table = Make(index, kTickListIndexes);
    // The first pass creates the rows and the second has to find them again. Matching by shown
    // name would put both indexes into one row.
    for (int32_t step : {0, 10000}) {
        std::vector<uint8_t> p = AnswerHead(0x0201, sequence, index->key, 0, 20);
        for (const char* code : {"3A0002", "3A0003"}) {
            const size_t at = AppendQuoteEntry(p, Find(0x1300, code)->key);
            // 204 is the latest price, 192 + 12. The last digit of the code picks the value:
            // 2100000 for one index and 300000 for the other, raised by 10000 in the second pass.
            PutValue<int32_t>(p.data(), at + 204, (code[5] == '2' ? 2100000 : 300000) + step);
        }
        ASSERT_TRUE(TakeAnswer(*table, &host, p));
    }
    ASSERT_EQ(2, table->filledRows);
    // 2100000 + 10000 shows as 2110.00, which is 110.00 above the previous close of 2000.00.
    EXPECT_EQ("演示上证|+2110.00|+110.00", Row(*table, 0));  // names cut to 8 bytes
    EXPECT_EQ("演示上证|+310.00|+310.00", Row(*table, 1));
}

TEST_F(TickList, TheListScrollsSoThatTheNewestRowIsTheLastVisible)
{
    StockEntry* share = Find(0x1101, "600000");
    auto table = Make(share, 0, RECT{0, 0, 240, 120});
    const int visible = table->rowsPerGroup;
    // The area has to show more than one row but fewer than the 30 ticks, or there would be
    // nothing to scroll.
    ASSERT_GT(visible, 1);
    ASSERT_LT(visible, 20);
    std::vector<TickRecord> ticks;
    for (int i = 0; i < 30; ++i)
        ticks.push_back(Tick(static_cast<int16_t>(i), 0, 10000 + 10 * i, 100u * (i + 1), 9990, 10000));
    ASSERT_TRUE(TakeAnswer(*table, &host, TickAnswer(0x0601, sequence, share->key, ticks)));
    ASSERT_EQ(30, table->filledRows);
    // With the first row at 30 - visible, the last visible row is index 29, the newest tick.
    EXPECT_EQ(30 - visible, table->firstRow);
    EXPECT_EQ(1, table->OnKey(VK_UP, 1, 0, &host));
    EXPECT_EQ(29 - visible, table->firstRow);
    EXPECT_EQ(1, table->OnKey(VK_DOWN, 1, 0, &host));
    // The list is at its end already, so the key isn't taken and the first row stays.
    EXPECT_EQ(0, table->OnKey(VK_DOWN, 1, 0, &host));
    EXPECT_EQ(30 - visible, table->firstRow);
    // A push scrolls the new row into the last visible line.
    table->OnKey(VK_UP, 1, 0, &host);
    // The total of 9000 is above the last tick's 3000, which makes this a trade and gives row 31.
    ASSERT_TRUE(TakeAnswer(*table, &host, SharePush(share->key, 40, 0, 10100, 9000, 10000, 10100)));
    EXPECT_EQ(31 - visible, table->firstRow);
    // Moved to another place, the list still ends with the newest row.
    const RECT taller{0, 0, 240, 240};
    table->SetBounds(&taller, &host);
    // The taller area shows more rows, so the earlier visible count no longer holds and the table
    // is asked again.
    EXPECT_EQ(31 - table->rowsPerGroup, table->firstRow);
}

TEST_F(TickList, TheIndexRequestCountsTheKeysItWrites)
{
    struct Case {
        MarketType word;
        const char* code;
        int listed;
        std::vector<int> entries;  // the list entries whose keys are written
    };
    // Entry 0 is left out in each case. The first index takes entries 1 to 5 and then from 19 on;
    // the other takes 20 at most, though 30 are listed. A list with only entry 0 still gives a
    // packet, with a count of 0.
    const Case cases[] = {
        {0x1200, "2C01  ", 25, {1, 2, 3, 4, 5, 19, 20, 21, 22, 23, 24}},
        {0x1100, "1A0001", 30, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {0x1100, "1A0001", 1, {}},
    };
    for (const Case& c : cases) {
        ListingData listing;
        for (int i = 0; i < c.listed; ++i) {
            auto entry = std::make_unique<StockEntry>();
            entry->key = FixtureKey(0x1201, std::to_string(100 + i).c_str());
            listing.listed.push_back(std::move(entry));
        }
        // The listing lives for one round of the loop, so the host is pointed back at the
        // fixture's data before the round ends.
        host.SetDataObject(&listing);
        StockEntry* index = Find(c.word, c.code);
        auto table = Make(index, kTickListIndexes);
        int16_t length = -1;
        const StockEntry* asked = nullptr;
        std::unique_ptr<uint8_t[]> packet(table->BuildRequest(&asked, sequence, &length));
        ASSERT_NE(nullptr, packet);
        EXPECT_EQ(256u, listing.asked.kind);
        // The list is asked for with the table's own index as the key.
        EXPECT_TRUE(IsSameStock(&listing.asked.key, &index->key));
        EXPECT_EQ(table->GetStockRecord(), asked);
        // 20 bytes of head and 8 for each key: 108, 180 and 20 bytes for the three cases. The zero
        // fill makes the comparison cover the unset bytes too.
        std::vector<uint8_t> expected(20 + 8 * c.entries.size(), 0);
        PutValue<uint16_t>(expected.data(), 0, 0x0201);
        expected[2] = sequence;
        PutValue<int32_t>(expected.data(), 4, table->id);
        PutValue<StockKey>(expected.data(), 8, index->key);
        // The count is that of the keys written, not of the entries the list returned, so 25
        // listed entries give 11 here.
        PutValue<uint16_t>(expected.data(), 16, static_cast<uint16_t>(c.entries.size()));
        for (size_t i = 0; i < c.entries.size(); ++i)
            PutValue<StockKey>(expected.data(), 20 + 8 * i, listing.listed[c.entries[i]]->key);
        ASSERT_EQ(static_cast<int>(expected.size()), length) << c.code << " " << c.listed;
        EXPECT_EQ(0, std::memcmp(expected.data(), packet.get(), expected.size())) << c.code;
        host.SetDataObject(&data);
    }
    // Shares ask nothing of their own; without a data object there is no list.
    auto share = Make(Find(0x1101, "600000"), 0);
    // Starts at -1 so that the 0 below proves the length was written even though no packet came
    // back.
    int16_t length = -1;
    EXPECT_EQ(nullptr, share->BuildRequest(nullptr, sequence, &length));
    EXPECT_EQ(0, length);
    auto index = Make(Find(0x1100, "1A0001"), kTickListIndexes);
    host.SetDataObject(nullptr);
    EXPECT_EQ(nullptr, index->BuildRequest(nullptr, sequence, &length));
}

TEST_F(TickList, PushedTicksAppendFromTheOwnEntry)
{
    StockEntry* share = Find(0x1101, "600000");
    auto table = Make(share, 1);
    // Appends one stock's entry: an 8-byte key, a 4-byte count and the ticks. The write position
    // is an offset because resize can move the buffer, and the count of entries at 16 goes up by
    // one with each call.
    auto entry = [](std::vector<uint8_t>& p, const StockKey& key, const std::vector<TickRecord>& ticks) {
        const size_t at = p.size();
        p.resize(at + 12 + ticks.size() * sizeof(TickRecord));
        PutValue<StockKey>(p.data(), at, key);
        PutValue<int32_t>(p.data(), at + 8, static_cast<int32_t>(ticks.size()));
        for (size_t i = 0; i < ticks.size(); ++i)
            PutValue<TickRecord>(p.data(), at + 12 + i * sizeof(TickRecord), ticks[i]);
        PutValue<int32_t>(p.data(), 16, ValueAt<int32_t>(p.data(), 16) + 1);
    };
    std::vector<uint8_t> push = AnswerHead(0x0A06, 0, StockKey{}, 0, 20);
    // Another stock comes first, so the table has to step over 12 bytes plus that entry's own
    // ticks to reach its own.
    entry(push, Find(0x1101, "600001")->key, {Tick(0, 1, 5000, 100, 1, 2), Tick(0, 2, 5001, 200, 1, 2)});
    entry(push, share->key, {Tick(0, 1, 10000, 300, 9990, 10000, 7), Tick(0, 2, 10010, 500, 10000, 10010, 9),
                             Tick(0, 3, 10000, 500, 10000, 10010, 9)});
    ASSERT_TRUE(TakeAnswer(*table, &host, push));
    // Three ticks but two rows: the third has the same total of 500 as the second, so nothing was
    // traded.
    ASSERT_EQ(2, table->filledRows);
    // The price equals the previous close and has no sign. The first tick shows its whole total,
    // 300 shares, and its whole trade count, 7.
    EXPECT_EQ("09:30:01| 10.00|+3| 7", Row(*table, 0));
    // Both numbers are growth over the tick before: 500 - 300 = 200 shares, or 2 lots, and 9 - 7 =
    // 2 trades.
    EXPECT_EQ("09:30:02|+10.01|+2| 2", Row(*table, 1));
    // The own entry cut short is not read.
    EXPECT_FALSE(TakeAnswer(*table, &host, push, push.size() - 1));
}

TEST_F(TickList, RandomAndMutatedAnswersNeverReadPastTheirEnd)
{
    GuardedBytes guard;
    StockEntry* share = Find(0x1101, "600000");
    StockEntry* index = Find(0x1100, "1A0001");
    // Five tables with different kinds of stock and list, so the same bytes meet different columns
    // and market rules.
    std::vector<std::unique_ptr<CDrawRTickDetail>> tables;
    tables.push_back(Make(share, 1));
    tables.push_back(Make(index, kTickListIndexes));
    tables.push_back(Make(Find(0x2101, "00001"), 0));
    tables.push_back(Make(Find(0x4100, "CU0703"), 2));
    tables.push_back(Make(Find(0x5900, "DJI"), 3));

    std::vector<TickRecord> ticks;
    for (int i = 0; i < 20; ++i)
        ticks.push_back(Tick(static_cast<int16_t>(i), 0, 10000 + i, 100u * (i + 1), 9990, 10100, i));
    std::vector<std::vector<uint8_t>> seeds;
    for (uint16_t type : {0x0305, 0x0601, 0x0603, 0x0604})
        seeds.push_back(TickAnswer(type, sequence, share->key, ticks));
    seeds.push_back(SharePush(share->key, 3, 0, 10000, 500, 9990, 10000));
    std::vector<uint8_t> quotes = AnswerHead(0x0201, sequence, index->key, 0, 20);
    for (const char* code : {"1A0001", "1A0002"}) {
        const size_t at = AppendQuoteEntry(quotes, Find(0x1100, code)->key);
        PutValue<int32_t>(quotes.data(), at + 204, 3000);
    }
    seeds.push_back(quotes);
    // One entry with three ticks of 24 bytes left at zero; only the key and the tick count are
    // filled in.
    std::vector<uint8_t> pushed = AnswerHead(0x0A06, 0, StockKey{}, 1, 20 + 12 + 3 * 24);
    PutValue<StockKey>(pushed.data(), 20, share->key);
    PutValue<int32_t>(pushed.data(), 28, 3);
    seeds.push_back(pushed);

    // The tables keep their rows from packet to packet, so a packet also meets whatever the
    // mutated ones before it left behind.
    FeedMutatedAnswers(guard, seeds, 107, [&](CommNotify& n, std::mt19937& random) {
        for (auto& table : tables) {
            // Some answer types are taken only in history mode and others only outside it, so the
            // mode is drawn anew for each table and packet.
            if (random() % 2 == 0)
                table->AddStyle(kTableHistoryMode);
            else
                table->ClearStyle(kTableHistoryMode);
            table->OnUpdate(&n, &host);
            // The filled rows must fit in the cells the table has, whatever count a packet
            // claimed. A failed ASSERT leaves this callback only, not the whole test.
            ASSERT_LE(table->filledRows * table->columns, table->CellCount());
            ASSERT_GE(table->firstRow, 0);
        }
    }, {16, 152}, 5);
}

}  // namespace
