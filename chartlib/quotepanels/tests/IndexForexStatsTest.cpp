/*
 * Builds quote and statistics answers byte by byte, feeds them to three side tables and compares
 * the text of their cells. Quote and Stats lay out the answers, Make builds a table and ties it to
 * the fixture's host, and TakeAnswer hands the bytes over with the sequence number drawn in SetUp.
 * Prices travel as scaled integers: 202000 reads 202.00 for the index, 11500 reads 1.15 for the
 * currency pair. The first character of a cell is part of the expected text, and on a price '+' or
 * '-' tells on which side of the reference it lies. The last two tests cover scrolling and
 * randomly altered answers.
 */
#include <cstring>
#include <random>
#include <string>
#include "QuoteAnswers.h"
#include "TableFixture.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/quotepanels/DrawRForexInfo.h"
#include "chartlib/quotepanels/DrawRIndexQuote.h"
#include "chartlib/quotepanels/DrawRPriceStats.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/NoValueText.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

StockEntry* Find(MarketType word, const char* code)
{
    const StockKey key = FixtureKey(word, code);
    return FindStockOrDefault(&key, false);
}

// A 0x0201 answer whose first entry is `first` (the table's stock unless given).
std::vector<uint8_t> Quote(const StockKey& key, uint8_t sequence, const std::vector<std::pair<size_t, int32_t>>& fields,
                           const StockKey* first = nullptr)
{
    // The head takes 20 bytes, so the entry starts at 20 and its value block at 20 + 192 = 212;
    // field offsets count from there. `key` stays in the head even when `first` puts another stock
    // in the entry.
    std::vector<uint8_t> p = AnswerHead(0x0201, sequence, key, 0, 20);
    const size_t at = AppendQuoteEntry(p, first != nullptr ? *first : key);
    for (const auto& [offset, value] : fields)
        PutValue<int32_t>(p.data(), at + 192 + offset, value);
    return p;
}

std::vector<uint8_t> Stats(const StockKey& key, uint8_t sequence, int32_t reference, int32_t firstValue)
{
    std::vector<uint8_t> p = AnswerHead(kPriceStatsType, sequence, key, 1, 80);
    PutValue<StockKey>(p.data(), 20, key);
    // The reference decides the sign of the seven prices below. They fill bytes 52 to 79, the last
    // one at 52 + 4 * 6 = 76, which exactly ends the 80-byte answer.
    PutValue<int32_t>(p.data(), 28, reference);
    for (int i = 0; i < 7; ++i)
        PutValue<int32_t>(p.data(), 52 + 4 * i, firstValue + 100 * i);
    return p;
}

class SideTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        RegisterFixtureMarkets();
        RegisterMarketInfo(BuildMarket(0x7100, 20070305, {{"指数", 0x7101, 1000, 2, {{"HSI", "恒生指数", "HSZS", 200000}}}}));
        host.SetDataObject(&data);
        sequence = AdvanceRequestSequence(1);
    }
    void TearDown() override
    {
        // The page style is global, so a changed id would leak into later tests. The host also has
        // to let go of `data`, which is destroyed before it.
        GetPublicData()->m_currentPageStyle.id = savedStyle;
        host.SetDataObject(nullptr);
    }
    // `rows` goes on to BuildRows: a stock for the index table, an int16_t layout for the forex
    // table, nothing for the statistics. The host is set first and the stock last, once the rows
    // exist.
    template <typename Table, typename... Rows>
    std::unique_ptr<Table> Make(StockEntry* stock, Rows... rows)
    {
        std::unique_ptr<Table> table;
        if constexpr (std::is_same_v<Table, CDrawRForexInfo>)
            table = std::make_unique<Table>(nullptr);
        else
            table = std::make_unique<Table>(CRect(0, 0, 0, 0));
        table->SetHost(&host);
        // EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and this
        // function returns the table.
        EXPECT_EQ(1, table->BuildRows(&host, rows...));
        table->SetStocks(stock, 1, &host);
        return table;
    }
    std::string Cell(const CDrawRTable& t, int i) { return static_cast<const char*>(CellOf(t, i)); }

    PlainHost host;
    MainDataObject data;
    uint8_t sequence = 0;
    int32_t savedStyle = GetPublicData()->m_currentPageStyle.id;
};

TEST_F(SideTables, TheIndexQuoteTakesOnlyItsClassOfBlock)
{
    StockEntry* hsi = Find(0x7101, "HSI");
    ASSERT_NE(nullptr, hsi);
    auto table = Make<CDrawRIndexQuote>(hsi, hsi);
    ASSERT_EQ(9u, table->rowDefs.size());
    EXPECT_EQ(1, table->groups);
    EXPECT_EQ(0x0Au, table->rowDefs[1]->flags);
    EXPECT_EQ(0x20u, table->rowDefs[1]->percent);
    const std::vector<std::pair<size_t, int32_t>> fields = {{0, 199000}, {4, 203000}, {8, 198000}, {12, 202000},
                                                            {16, 123456}};
    const StockKey futures = Find(0x4100, "CU0703")->key;
    // The head names HSI but the entry is a futures contract, so the answer is refused and the
    // cells stay blank.
    EXPECT_FALSE(TakeAnswer(*table, &host, Quote(hsi->key, sequence, fields, &futures)));
    EXPECT_EQ("", Cell(*table, 0));
    std::vector<uint8_t> answer = Quote(hsi->key, sequence, fields);
    // The amount is a float, which Quote can't write through its int32_t fields. It sits at offset
    // 20 of the value block, and 1234567 shows as 123万.
    PutValue<float>(answer.data(), 20 + 192 + 20, 1234567.0f);
    ASSERT_TRUE(TakeAnswer(*table, &host, answer));
    EXPECT_EQ("+202.00", Cell(*table, 0));
    // Against the previous close of 200.00, a latest price of 202.00 gives +2.00, and 2 / 200 is
    // +1.00%. The volume was sent as a positive 123456, so its '-' is not arithmetic.
    EXPECT_EQ("+2.00", Cell(*table, 1));
    EXPECT_EQ("+1.00%", Cell(*table, 2));
    EXPECT_EQ("-123456", Cell(*table, 3));
    EXPECT_EQ("+123万", Cell(*table, 4));
    EXPECT_EQ(" 200.00", Cell(*table, 5));
    EXPECT_EQ("-198.00", Cell(*table, 8));
    EXPECT_FALSE(TakeAnswer(*table, &host, answer, answer.size() - 1));
}

TEST_F(SideTables, TheForexQuoteShowsOnlyWhenWhole)
{
    StockEntry* pair = Find(0x8100, "USDJPY");
    auto table = Make<CDrawRForexInfo>(pair, int16_t{0});
    ASSERT_EQ(10u, table->rowDefs.size());
    EXPECT_EQ(10, table->rowsPerGroup);
    // open, high, low, latest, bid, ask
    auto quote = [&](int32_t latest, int32_t bid) {
        return Quote(pair->key, sequence, {{0, 11000}, {4, 12000}, {8, 10000}, {12, latest}, {16, bid}, {20, 11600}});
    };
    // An answer without a bid still counts as taken, so the return value alone doesn't tell
    // whether cells were written.
    ASSERT_TRUE(TakeAnswer(*table, &host, quote(1200000, 0)));
    EXPECT_EQ("", Cell(*table, 0));  // no bid: nothing written
    ASSERT_TRUE(TakeAnswer(*table, &host, quote(1200000, 11500)));
    // High 12000 and low 10000 give 2000 / 10000 = 20%.
    EXPECT_EQ("+20.00%", Cell(*table, 3));  // 震幅: (high - low) of the low
    EXPECT_EQ(nullptr, table->rowDefs[3]->valueColor);  // coloured by its '+'
    EXPECT_EQ(kNoValueText, Cell(*table, 2));  // latest at the reference
    EXPECT_EQ(" 120.00", Cell(*table, 0));
    ASSERT_TRUE(TakeAnswer(*table, &host, quote(1212000, 11500)));
    // The reference is 1200000, so the rise is 12000 / 1200000 = 1%. The bid of 1.15 lies below
    // 120.00 and gets a '-'.
    EXPECT_EQ("+1.00%", Cell(*table, 2));
    EXPECT_EQ("-1.15", Cell(*table, 4));
    // Five groups of two.
    auto paired = Make<CDrawRForexInfo>(pair, int16_t{1});
    EXPECT_EQ(5, paired->groups);
    EXPECT_EQ(2, paired->rowsPerGroup);
    EXPECT_STREQ("涨幅", paired->rowDefs[2]->label);
}

TEST_F(SideTables, TheStatisticsComeOnlyFromTheirAnswer)
{
    StockEntry* share = Find(0x1101, "600000");
    auto table = Make<CDrawRPriceStats>(share);
    ASSERT_EQ(7u, table->rowDefs.size());
    EXPECT_EQ(1, table->groups);
    EXPECT_STREQ("10天均价", table->rowDefs[0]->label);
    ASSERT_TRUE(TakeAnswer(*table, &host, Stats(share->key, sequence, 10100, 10000)));
    // Cell i holds 10000 + 100 * i. With 10100 as the reference, cell 0 lies below it and gets
    // '-', while cells 2 and 6 lie above it and get '+'.
    EXPECT_EQ("-10.00", Cell(*table, 0));
    EXPECT_EQ("+10.20", Cell(*table, 2));
    EXPECT_EQ("+10.60", Cell(*table, 6));
    std::vector<uint8_t> stats = Stats(share->key, sequence, 10100, 10000);
    // One byte short of 80 is refused, and so is a complete answer for another share.
    EXPECT_FALSE(TakeAnswer(*table, &host, stats, 79));
    EXPECT_FALSE(TakeAnswer(*table, &host, Stats(Find(0x1101, "600001")->key, sequence, 1, 2)));

    // Real-time answers of any instrument leave the cells.
    auto futures = Make<CDrawRPriceStats>(Find(0x4100, "CU0703"));
    ASSERT_TRUE(TakeAnswer(*futures, &host, Stats(Find(0x4100, "CU0703")->key, sequence, 100, 100)));
    const std::string before = Cell(*futures, 2);
    const StockKey key = Find(0x4100, "CU0703")->key;
    EXPECT_FALSE(TakeAnswer(*futures, &host, Quote(key, sequence, {{4, 500}, {8, 3}, {16, 1000}})));
    // The push has the body of a quote, so Quote builds it with sequence 0 and the type word is
    // overwritten afterwards.
    std::vector<uint8_t> push = Quote(key, 0, {{4, 500}, {8, 3}});
    PutValue<uint16_t>(push.data(), 0, 0x0A01);
    EXPECT_FALSE(TakeAnswer(*futures, &host, push));
    EXPECT_EQ(before, Cell(*futures, 2));

    // The request: 0x060A for the stock, handed back and listed.
    DispatchArgs lists(sequence);
    int16_t length = 0;
    const StockEntry* asked = nullptr;
    // The returned array belongs to the caller, hence the unique_ptr; the stock, the length and
    // the list come back through the arguments.
    std::unique_ptr<uint8_t[]> request(table->BuildRequest(&asked, sequence, &length, &lists));
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(28, length);
    EXPECT_EQ(kPriceStatsType, ValueAt<uint16_t>(request.get(), 0));
    EXPECT_EQ(table->GetStockRecord(), asked);
    ASSERT_EQ(1u, lists.stocks.size());
    lists.stocks.clear();
}

TEST_F(SideTables, StatisticsKeysAndTheWheelMoveTheFirstVisibleRow)
{
    // The style bit is set before Make because it decides the layout: two groups of four instead
    // of one group of seven. Seven rows in eight cells leave the last one empty.
    GetPublicData()->m_currentPageStyle.id = savedStyle | 4;
    auto table = Make<CDrawRPriceStats>(Find(0x1101, "600000"));
    EXPECT_EQ(2, table->groups);
    EXPECT_EQ(4, table->rowsPerGroup);
    EXPECT_STREQ("  52周最低", table->rowDefs[6]->label);
    EXPECT_EQ(8, table->CellCount());
    ASSERT_TRUE(TakeAnswer(*table, &host, Stats(table->GetStockRecord()->key, sequence, 10000, 10000)));
    EXPECT_EQ("", Cell(*table, 7));  // the second group's last cell

    // Right steps by rowsPerGroup, from 0 to 4, and the next step would be 8. Down steps by one
    // row. The result is 1 for a key the table uses and 0 for 'A'.
    EXPECT_EQ(1, table->OnKey(VK_RIGHT, 1, 0, &host));
    EXPECT_EQ(4, table->firstRow);
    EXPECT_EQ(1, table->OnKey(VK_RIGHT, 1, 0, &host));
    EXPECT_EQ(0, table->firstRow);  // past the filled rows: wrapped
    EXPECT_EQ(1, table->OnKey(VK_DOWN, 1, 0, &host));
    EXPECT_EQ(1, table->OnKey(VK_DOWN, 1, 0, &host));
    EXPECT_EQ(2, table->firstRow);
    EXPECT_EQ(0, table->OnKey('A', 1, 0, &host));

    const RECT area{10, 10, 210, 200};
    // The wheel is tested against these bounds, so they come first. A notch is 120: 240 goes up
    // two rows, from 2 to 0, and -120 goes down one.
    table->SetBounds(&area, &host);
    EXPECT_EQ(1, table->OnMouseWheel(0, 240, 50, 50));
    EXPECT_EQ(0, table->firstRow);
    EXPECT_EQ(1, table->OnMouseWheel(0, -120, 50, 50));
    EXPECT_EQ(1, table->firstRow);
    // Less than a full notch is still taken, but the row stays. The point (5, 5) below lies
    // outside the area, so that event is not taken at all.
    EXPECT_EQ(1, table->OnMouseWheel(0, -119, 50, 50));
    EXPECT_EQ(1, table->firstRow);
    EXPECT_EQ(0, table->OnMouseWheel(0, -240, 5, 5));
    EXPECT_EQ(1, table->firstRow);
}

TEST_F(SideTables, RandomAndMutatedAnswersNeverReadPastTheirEnd)
{
    GuardedBytes guard;
    StockEntry* hsi = Find(0x7101, "HSI");
    StockEntry* pair = Find(0x8100, "USDJPY");
    StockEntry* share = Find(0x1101, "600000");
    auto index = Make<CDrawRIndexQuote>(hsi, hsi);
    auto forex = Make<CDrawRForexInfo>(pair, int16_t{1});
    auto stats = Make<CDrawRPriceStats>(share);
    std::vector<std::vector<uint8_t>> seeds = {Stats(share->key, sequence, 1, 2)};
    for (StockEntry* stock : {hsi, pair})
        for (uint16_t type : {0x0201, 0x0A01, 0x0301, 0x0305, 0x0304}) {
            // One quote-shaped body goes out under five type words, so code for other layouts
            // meets bytes that were not arranged for it. With the statistics this makes 1 + 2 * 5
            // = 11 seeds.
            std::vector<uint8_t> p = Quote(stock->key, sequence, {{0, 1}, {4, 2}, {8, 1}, {12, 2}, {16, 1}, {20, 1}});
            PutValue<uint16_t>(p.data(), 0, type);
            seeds.push_back(p);
        }
    // The tables live across the whole run, so an answer also meets the state that earlier ones
    // left behind. This body compares no cell text.
    FeedMutatedAnswers(guard, seeds, 111, [&](CommNotify& n, std::mt19937& random) {
        TakeInEveryMode({index.get(), forex.get(), stats.get()}, &host, n, random);
    });
}

}  // namespace
