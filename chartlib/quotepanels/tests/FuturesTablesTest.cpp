/*
 * Hands hand-built answer packets to the futures tables and reads the outcome back as cell text. A
 * test looks up a fixture stock, places a table on it, writes the bytes of an answer and passes
 * them through Update, which tells whether the table took them. Host, data object and request
 * sequence live in the fixture class, and the quote answers carry that sequence because a table
 * refuses one with another number. The last test drops the cell checks and feeds mutated packets
 * to three tables at once.
 */
#include <cstring>
#include <random>
#include "QuoteAnswers.h"
#include "TableFixture.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/TrendDayPane.h"
#include "chartlib/quotepanels/DrawRFiveLevelQuote.h"
#include "chartlib/quotepanels/DrawRFuturesInfo.h"
#include "chartlib/quotepanels/DrawRFuturesPosition.h"
#include "chartlib/quotepanels/PanelGlobals.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/NoValueText.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

void RegisterDepthMarkets()
{
    RegisterFixtureMarkets();
    RegisterMarketInfo(BuildMarket(0x4500, 20070305, {{"股指", 0x4501, 1, 0, {{"IF0703", "股指0703", "GZ", 0}}}}));
    RegisterMarketInfo(BuildMarket(0x4400, 20070305, {{"商品", 0x4401, 1, 0, {{"RU0705", "橡胶0705", "XJ", 0}}}}));
}

StockEntry* Find(MarketType word, const char* code)
{
    const StockKey key = FixtureKey(word, code);
    return FindStockOrDefault(&key, false);
}

// A market block of the futures layout.
struct Market {
    int32_t open = 0, high = 0, low = 0, latest = 0, total = 0, interest = 0;
    int32_t buy1 = 0, buyVolume = 0, sell1 = 0, sellVolume = 0, settlement = 0, average = 0, previousInterest = 0;
    // The first eleven fields lie back to back, so the settlement, at index 10, lands at offset
    // 40. The average and the previous interest stand apart at 80 and 100, so the block must hold
    // at least 104 bytes to carry them all.
    void WriteTo(uint8_t* at) const
    {
        const int32_t fields[] = {open, high, low, latest, total, interest, buy1, buyVolume, sell1, sellVolume, settlement};
        for (size_t i = 0; i < std::size(fields); ++i)
            PutValue<int32_t>(at, 4 * i, fields[i]);
        PutValue<int32_t>(at, 80, average);
        PutValue<int32_t>(at, 100, previousInterest);
    }
};

// One entry follows the 20-byte head: its key at 20, the common part at 28 and the market block at
// 212, which is 192 bytes into the entry. The key is written twice, in the head and in the entry.
std::vector<uint8_t> QuoteAnswer(const StockKey& key, const Market& m, uint8_t sequence)
{
    std::vector<uint8_t> p(212 + 112, 0);
    PutValue<uint16_t>(p.data(), 0, 0x0201);
    p[2] = sequence;
    PutValue<StockKey>(p.data(), 8, key);
    PutValue<uint16_t>(p.data(), 16, 1);
    PutValue<StockKey>(p.data(), 20, key);
    PutValue<int32_t>(p.data(), 28 + 8, 7);  // outer volume
    m.WriteTo(p.data() + 212);
    return p;
}

// The length can shorten the packet but never lengthen it, as it is capped at the real size. The
// notice points into the vector, which has to outlive it.
CommNotify Notice(const std::vector<uint8_t>& packet, size_t length = SIZE_MAX)
{
    CommNotify n{};
    n.subKind = kCommComplete;
    n.total = static_cast<int32_t>(std::min(length, packet.size()));
    n.data = packet.data();
    return n;
}

class TrendPane : public CCutBase, public ZqTrendDayPane {
public:
    int32_t GetShownDay() const override { return 20070305; }
};

class FuturesTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        RegisterDepthMarkets();
        host.SetDataObject(&data);
        sequence = AdvanceRequestSequence(1);
    }
    void TearDown() override
    {
        // The panes are locals of the test bodies and are gone by now, so the pointer to one is
        // dropped here.
        host.activePane = nullptr;
        host.SetDataObject(nullptr);
    }
    // An ASSERT in here leaves only this helper, and the calling test runs on. The filled row
    // count is set by hand after SetStocks; a test that calls SetStocks again sets it again too.
    template <typename Table>
    void Place(Table& table, StockEntry* stock)
    {
        table.SetHost(&host);
        if constexpr (std::is_same_v<Table, CDrawRFuturesPosition>)
            ASSERT_EQ(1, table.BuildRows(&host));
        else
            ASSERT_EQ(1, table.BuildRows(&host, stock));
        table.SetStocks(stock, 1, &host);
        table.filledRows = table.rowsPerGroup * 2;
    }
    CString Cell(const CDrawRTable& table, int index)
    {
        CString text;
        table.GetCellText(index, text);
        return text;
    }
    bool Update(CDrawRTable& table, const std::vector<uint8_t>& packet, size_t length = SIZE_MAX)
    {
        CommNotify n = Notice(packet, length);
        return table.OnUpdate(&n, &host) != 0;
    }

    PlainHost host;
    MainDataObject data;
    uint8_t sequence = 0;
};

TEST_F(FuturesTables, RowsFollowTheMarketsDepth)
{
    struct Case {
        MarketType word;
        const char* code;
        size_t rows;
    };
    // Twenty rows are the plain table of two columns of ten. The other two markets add six and ten
    // rows to a column for their depth, giving 2 * 16 = 32 and 2 * 20 = 40.
    const Case cases[] = {{0x4501, "IF0703", 40}, {0x4401, "RU0705", 32}, {0x4100, "CU0703", 20}};
    for (const Case& c : cases) {
        CDrawRFuturesInfo table(CRect(0, 0, 0, 0));
        Place(table, Find(c.word, c.code));
        EXPECT_EQ(c.rows, table.rowDefs.size()) << c.code;
        EXPECT_EQ(static_cast<int>(c.rows / 2), table.rowsPerGroup);
        EXPECT_STREQ("涨跌", table.rowDefs[0]->label);
        // Rows are numbered down the first column and then down the second, so the second column
        // starts at half the count.
        EXPECT_STREQ(" 涨幅", table.rowDefs[c.rows / 2]->label);
        EXPECT_EQ(PS_INSIDEFRAME, table.rowDefs.back()->separatorPenStyle);
        EXPECT_EQ("[期货-右小图基本信息]", table.GetName());
    }
    CDrawRFuturesInfo deep(CRect(0, 0, 0, 0));
    Place(deep, Find(0x4501, "IF0703"));
    // Sells run from the fifth level down to the first in rows 10 to 14, and buys from 15 on. Row
    // 34 is 14 + 20, the same line in the second column, so the separator crosses both.
    EXPECT_STREQ("卖⑤", deep.rowDefs[10]->label);
    EXPECT_STREQ("卖①", deep.rowDefs[14]->label);
    EXPECT_EQ(PS_INSIDEFRAME, deep.rowDefs[14]->separatorPenStyle);
    EXPECT_STREQ("买⑤", deep.rowDefs[19]->label);
    EXPECT_EQ(PS_INSIDEFRAME, deep.rowDefs[34]->separatorPenStyle);  // beside 卖①
    EXPECT_NE(0u, deep.TestStyle(kTableLabelColumn | kTableFixedRows));

    CDrawRFiveLevelQuote five(CRect(0, 0, 0, 0));
    Place(five, Find(0x5900, "DJI"));
    EXPECT_EQ(32u, five.rowDefs.size());
    EXPECT_STREQ("最新", five.rowDefs[10]->label);
    EXPECT_STREQ("内盘", five.rowDefs[31]->label);
    CDrawRFuturesPosition position(CRect(0, 0, 0, 0));
    Place(position, Find(0x4100, "CU0703"));
    EXPECT_EQ(14u, position.rowDefs.size());
    EXPECT_STREQ(" 增仓", position.rowDefs[8]->label);
}

TEST_F(FuturesTables, DepthMarketsAskForTheDepthBesideTheQuote)
{
    CDrawRFuturesInfo deep(CRect(0, 0, 0, 0));
    Place(deep, Find(0x4501, "IF0703"));
    DispatchArgs lists(sequence);
    int16_t length = 0;
    std::unique_ptr<uint8_t[]> quote(deep.BuildRequest(nullptr, sequence, &length, &lists));
    ASSERT_NE(nullptr, quote);
    EXPECT_EQ(28, length);
    EXPECT_EQ(0x0201, ValueAt<uint16_t>(quote.get(), 0));
    ASSERT_EQ(1u, lists.packets.size());
    EXPECT_EQ(28, lists.lengths[0]);
    // The depth request must equal the quote request in all 28 bytes but the type, so the expected
    // packet is a copy with the type replaced.
    uint8_t expected[28];
    std::memcpy(expected, quote.get(), sizeof expected);
    PutValue<uint16_t>(expected, 0, 0x0209);
    EXPECT_EQ(0, std::memcmp(expected, lists.packets[0], sizeof expected));

    CDrawRFuturesInfo plain(CRect(0, 0, 0, 0));
    Place(plain, Find(0x4100, "CU0703"));
    DispatchArgs none(sequence);
    std::unique_ptr<uint8_t[]> only(plain.BuildRequest(nullptr, sequence, &length, &none));
    ASSERT_NE(nullptr, only);
    EXPECT_TRUE(none.packets.empty());
}

TEST_F(FuturesTables, TheQuoteFillsTheFuturesCells)
{
    StockEntry* stock = Find(0x4100, "CU0703");
    CDrawRFuturesInfo table(CRect(0, 0, 0, 0));
    Place(table, stock);
    // The average field stays zero, so cell 14 has to come from (100 + 90 + 130 + 120) / 4 = 110.
    // The other results are 120 - 100 = 20 for the rise, 50 - 40 = 10 for the interest, and (300 -
    // 100) / (300 + 100) = 50% for the volume ratio.
    Market m;
    m.open = 100, m.low = 90, m.high = 130, m.latest = 120, m.settlement = 100;
    m.buyVolume = 300, m.sellVolume = 100, m.interest = 50, m.previousInterest = 40;
    ASSERT_TRUE(Update(table, QuoteAnswer(stock->key, m, sequence)));
    EXPECT_STREQ("+20", Cell(table, 0));        // 涨跌
    EXPECT_STREQ("+120.00", Cell(table, 1));       // 最新价 against the settlement
    EXPECT_STREQ("+7", Cell(table, 9));         // 外盘
    EXPECT_STREQ("+20.00%", Cell(table, 10));   // 涨幅
    EXPECT_STREQ("+10", Cell(table, 12));       // 日增
    EXPECT_STREQ("+110.00", Cell(table, 14));      // 均价 from the four prices
    EXPECT_STREQ("+50.00%", Cell(table, 15));   // 委比
    EXPECT_STREQ("+200", Cell(table, 16));      // 委差

    m.buyVolume = m.sellVolume = 80;
    // A latest price of zero means there is no price: cell 0 must show the no-value text and not 0
    // - 100 = -100.
    m.latest = 0;
    ASSERT_TRUE(Update(table, QuoteAnswer(stock->key, m, sequence)));
    EXPECT_STREQ(kNoValueText, Cell(table, 15));  // equal volumes: no ratio
    EXPECT_STREQ(kNoValueText, Cell(table, 0));

    // Another request's answer, or one for another stock, changes nothing.
    EXPECT_FALSE(Update(table, QuoteAnswer(stock->key, m, static_cast<uint8_t>(sequence + 1))));
    EXPECT_FALSE(Update(table, QuoteAnswer(Find(0x1101, "600000")->key, m, sequence)));
    // A block cut short is not read.
    EXPECT_FALSE(Update(table, QuoteAnswer(stock->key, m, sequence), 212 + 103));
    // The same bytes were taken a moment ago; without a data object on the host the table refuses
    // them.
    host.SetDataObject(nullptr);
    EXPECT_FALSE(Update(table, QuoteAnswer(stock->key, m, sequence)));
}

// Open and settlement differ here, so a rise taken from the wrong one shows: 10 / 110 would give
// about 9.09%. In the test before both are 100 and could not be told apart.
TEST_F(FuturesTables, TheRiseIsMeasuredFromTheSettlementNotTheOpen)
{
    StockEntry* stock = Find(0x4100, "CU0703");
    CDrawRFuturesInfo table(CRect(0, 0, 0, 0));
    Place(table, stock);
    Market m;
    m.open = 110, m.low = 100, m.high = 125, m.latest = 120, m.settlement = 100;
    ASSERT_TRUE(Update(table, QuoteAnswer(stock->key, m, sequence)));
    EXPECT_STREQ("+20.00%", Cell(table, 10));  // 涨幅: (120 - 100) / 100, not (120 - 110) / 110
}

TEST_F(FuturesTables, APushedDepthAnswerFillsFromTheMatchingEntry)
{
    StockEntry* stock = Find(0x4501, "IF0703");
    CDrawRFuturesInfo table(CRect(0, 0, 0, 0));
    Place(table, stock);
    // Entries of 88 bytes start at 20: a key, five buy pairs of price and volume at +8, and five
    // sell pairs at +48. The table's own stock comes second, at 20 + 88 = 108, and the sequence
    // byte stays zero.
    std::vector<uint8_t> push(20 + 2 * 88, 0);
    PutValue<uint16_t>(push.data(), 0, 0x0A0A);
    PutValue<uint16_t>(push.data(), 16, 2);
    PutValue<StockKey>(push.data(), 20, Find(0x4401, "RU0705")->key);
    PutValue<StockKey>(push.data(), 108, stock->key);
    for (int level = 0; level < 5; ++level) {
        // Had the table read the first entry, cell 10 would show 904 instead of 504.
        PutValue<int32_t>(push.data(), 20 + 8 + 40 + 8 * level, 900 + level);       // other entry's sells
        PutValue<int32_t>(push.data(), 108 + 8 + 40 + 8 * level, 500 + level);      // own sells
        PutValue<int32_t>(push.data(), 108 + 8 + 40 + 8 * level + 4, 10 + level);   // own sell volumes
        PutValue<int32_t>(push.data(), 108 + 8 + 8 * level, 400 - level);           // own buys
    }
    ASSERT_TRUE(Update(table, push));
    EXPECT_STREQ("+504.00", Cell(table, 10));  // sell 5
    EXPECT_STREQ("+501.00", Cell(table, 13));  // sell 2
    EXPECT_STREQ("+399.00", Cell(table, 16));  // buy 2
    EXPECT_STREQ("+396.00", Cell(table, 19));  // buy 5
    EXPECT_STREQ("+14", Cell(table, 30));   // sell 5 volume
    // The own entry ends exactly at the packet's end, 108 + 88 = 196, so one byte less already
    // makes it incomplete.
    EXPECT_FALSE(Update(table, push, push.size() - 1));  // the own entry cut
    table.AddStyle(kTableHistoryMode);
    EXPECT_FALSE(Update(table, push));
}

TEST_F(FuturesTables, OpenInterestGrowthStartsAtZeroAfterAStockChange)
{
    StockEntry* stock = Find(0x4100, "CU0703");
    CDrawRFuturesPosition table(CRect(0, 0, 0, 0));
    Place(table, stock);
    Market m;
    m.interest = 100;
    ASSERT_TRUE(Update(table, QuoteAnswer(stock->key, m, sequence)));
    EXPECT_STREQ(kNoValueText, Cell(table, 8));
    m.interest = 105;
    ASSERT_TRUE(Update(table, QuoteAnswer(stock->key, m, sequence)));
    EXPECT_STREQ("+5", Cell(table, 8));
    // Setting even the same stock again forgets the last interest. The next answer, still 105, is
    // a new starting point and shows no growth, neither 0 nor 5.
    table.SetStocks(stock, 1, &host);
    table.filledRows = 14;
    ASSERT_TRUE(Update(table, QuoteAnswer(stock->key, m, sequence)));
    EXPECT_STREQ(kNoValueText, Cell(table, 8));
}

TEST_F(FuturesTables, HistoryAnswersOfTheShownDaySetThePreviousClose)
{
    StockEntry* stock = Find(0x5900, "DJI");
    CDrawRFiveLevelQuote table(CRect(0, 0, 0, 0));
    Place(table, stock);
    TrendPane trend;
    host.activePane = &trend;
    std::vector<uint8_t> history(140, 0);
    PutValue<uint16_t>(history.data(), 0, 0x0304);
    history[2] = sequence;
    PutValue<StockKey>(history.data(), 8, stock->key);
    PutValue<int32_t>(history.data(), 16, 20070302);
    PutValue<int32_t>(history.data(), 20, 4321);
    PutValue<int32_t>(history.data(), 24 + 12, 5000);  // latest
    PutValue<int32_t>(history.data(), 24 + 40, 4900);  // settlement
    table.AddStyle(kTableHistoryMode);
    // This is a global that outlives a test, so it is zeroed first; the refused answer of another
    // day must then leave it at zero.
    HistoryPrevClose = 0;
    EXPECT_FALSE(Update(table, history));
    EXPECT_EQ(0, HistoryPrevClose);
    PutValue<int32_t>(history.data(), 16, 20070305);
    ASSERT_TRUE(Update(table, history));
    EXPECT_EQ(4321, HistoryPrevClose);
    EXPECT_EQ(4900, FiveLevelPrevSettlement);
    EXPECT_FALSE(Update(table, history, 137));
}

TEST_F(FuturesTables, RandomAndMutatedAnswersNeverReadPastTheirEnd)
{
    GuardedBytes guard;
    TrendPane trend;
    host.activePane = &trend;
    CDrawRFuturesInfo deep(CRect(0, 0, 0, 0));
    Place(deep, Find(0x4501, "IF0703"));
    CDrawRFiveLevelQuote five(CRect(0, 0, 0, 0));
    Place(five, Find(0x5900, "DJI"));
    CDrawRFuturesPosition position(CRect(0, 0, 0, 0));
    Place(position, Find(0x4100, "CU0703"));

    std::vector<std::vector<uint8_t>> seeds;
    const uint16_t types[] = {0x0A01, 0x0201, 0x0301, 0x0305, 0x0304, 0x0309, 0x0209, 0x0A0A};
    for (uint16_t type : types) {
        // Every seed names IF0703, which is the stock of the deep table alone. To the other two an
        // unchanged seed is an answer for another stock.
        std::vector<uint8_t> p = QuoteAnswer(Find(0x4501, "IF0703")->key, Market{}, sequence);
        PutValue<uint16_t>(p.data(), 0, type);
        if (type == 0x0A01 || type == 0x0A0A) {
            PutValue<int32_t>(p.data(), 16, 1);
            PutValue<StockKey>(p.data(), 20, Find(0x4501, "IF0703")->key);
        }
        seeds.push_back(p);
    }
    FeedMutatedAnswers(guard, seeds, 110, [&](CommNotify& n, std::mt19937& random) {
        TakeInEveryMode({&deep, &five, &position}, &host, n, random);
    });
}

}  // namespace
