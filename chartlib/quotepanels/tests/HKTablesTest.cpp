/*
 * Checks four Hong Kong tables (the text quote, the static list, the static data page, the order
 * book) by handing them synthetic quotes and static answers and comparing the cell texts. A test
 * builds a table with host, rows and stock in that order, sends bytes through TakeAnswer and reads
 * the cells by index. The tables share a cache of lot sizes, so one table's answer can change what
 * the next one shows at the start. The plus or minus before a price tells whether it is above or
 * below the previous close.
 */
#include <memory>
#include <string>
#include <vector>
#include "HKFixture.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/quotepanels/DrawRHKStaticData.h"
#include "chartlib/quotepanels/DrawRHKStaticList.h"
#include "chartlib/quotepanels/DrawRHKStockInfo.h"
#include "chartlib/quotepanels/DrawRHKTextQuote.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/NoValueText.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RequestSequence.h"

namespace {

class HKTables : public HKPanelTest {
protected:
    void SetUp() override
    {
        HKPanelTest::SetUp();
        warrant = Find(kHKWarrant, "12345");
        ASSERT_NE(nullptr, warrant);
        // The warrant has a static record; the stock none.
        folder.Write({{warrant->key, HKRecordBytes(160, 10000, 85.5f, 25500.0f)}});
    }
    template <typename Table, typename... Args>
    std::unique_ptr<Table> Make(StockEntry* on, Args... args)
    {
        // The extra arguments go to the constructor after the rectangle; here that is the flavour,
        // 1 for the stock and 0 for a warrant. The static list takes its flavour in BuildRows
        // instead and so has a helper of its own.
        auto table = std::make_unique<Table>(CRect(0, 0, 0, 0), args...);
        table->SetHost(&host);
        EXPECT_EQ(1, table->BuildRows(&host));
        table->SetStocks(on, 1, &host);
        return table;
    }
    std::unique_ptr<CDrawRHKStaticList> MakeList(StockEntry* on, int flavour)
    {
        auto table = std::make_unique<CDrawRHKStaticList>(CRect(0, 0, 0, 0));
        table->SetHost(&host);
        EXPECT_EQ(1, table->BuildRows(&host, flavour));
        table->SetStocks(on, 1, &host);
        return table;
    }
    std::unique_ptr<CDrawRHKStockInfo> MakeBook(StockEntry* on)
    {
        auto table = std::make_unique<CDrawRHKStockInfo>(CRect(0, 0, 0, 0));
        table->SetHost(&host);
        EXPECT_EQ(1, table->BuildRows(&host));
        table->SetStocks(on, 1, &host);
        return table;
    }
    static std::vector<std::string> Cells(const CDrawRTable& t)
    {
        std::vector<std::string> out;
        for (int i = 0; i < t.CellCount(); ++i)
            out.push_back(Cell(t, i));
        return out;
    }
    static std::vector<std::string> Labels(const CDrawRTable& t)
    {
        std::vector<std::string> out;
        for (const auto& row : t.rowDefs)
            out.push_back(row->label);
        return out;
    }
    // A quote of the stock against its previous close 80.000.
    static HKQuote StockQuote()
    {
        HKQuote q;
        HKQuoteBlock& b = q.block;
        b.open = 79000, b.high = 81000, b.low = 78500, b.nominal = 80800;
        b.volume = 1234567, b.turnover = 9.8e7f, b.bid = 79750, b.ask = 80000, b.yield = 3500;
        b.equilibriumPrice = 80400, b.equilibriumVolume = 1500, b.lotSize = 400;
        for (int k = 0; k < 5; ++k) {
            // Bids grow from 1000 to 5000, 15000 in all, against five asks of 1000. With order
            // counts from 10 and from 20, a cell's text shows which level and side it was filled
            // from.
            b.bidVolumes[k] = 1000 * (k + 1);
            b.askVolumes[k] = 1000;
            b.askOrders[k] = static_cast<uint16_t>(10 + k);
            b.bidOrders[k] = static_cast<uint16_t>(20 + k);
        }
        q.common.minute = 100;
        q.common.current = 300;
        q.common.outer = 50;    // 卖价差
        q.common.inner = 60;    // 买价差
        q.common.opened = 999;  // trades
        q.common.closed = 1234; // price-earnings x 100
        return q;
    }
    static HKStaticAnswer StaticAnswer(const StockKey& key, uint8_t sequence)
    {
        HKStaticAnswer a{};
        a.type = kHKStaticType;
        a.sequence = sequence;
        a.key = key;
        a.minutes = 0;
        a.volume = 123456;
        a.turnover = 5.0e6f;
        a.reference = 80000;
        a.trades = 0;
        a.earningsRatio = 12345;
        a.yieldOrGearing = 2500;
        a.discountOrEffective = 1500;
        // The averages lie on both sides of the previous close of 80.000, so the expected texts
        // show both signs.
        a.averages[0] = 79000, a.averages[1] = 79500, a.averages[2] = 80100;
        a.monthHigh = 82000, a.monthLow = 76000, a.yearHigh = 90000, a.yearLow = 70000;
        a.volatility = 23456;
        return a;
    }

    StockEntry* warrant = nullptr;
};

TEST_F(HKTables, TheTextQuoteRowsOfBothFlavoursAndItsStyle)
{
    // The bits 0x84 of the page style choose between the narrow and the wide form of these tables
    // and are read when a table is built, so they have to be set before Make.
    GetPublicData()->m_currentPageStyle.id = savedStyle & ~0x84;
    auto plain = Make<CDrawRHKTextQuote>(stock, 1);
    const std::vector<std::string> head = {"开盘价", "最高价", "最低价", "昨收价", "按盘价", "涨跌", "幅度",
                                           "成交股数", "成交金额", "交易宗数", "交易单位", "平衡价格", "平衡成交"};
    std::vector<std::string> expected = head;
    // Only the two rows after the common head depend on the flavour: price-earnings and yield for
    // a stock, premium and strike price for a warrant. The last three rows are the same.
    for (const char* label : {"市盈率", "周息率%", "加权均价", "买价差", "卖价差"})
        expected.push_back(label);
    EXPECT_EQ(expected, Labels(*plain));
    EXPECT_EQ(18, plain->rowsPerGroup);
    EXPECT_EQ(1, plain->groups);
    EXPECT_EQ(18, plain->CellCount());
    EXPECT_EQ("[港股-文本报价]", plain->GetName());
    EXPECT_EQ(0x4009400u, plain->GetStyle() & 0x4009F00u);
    EXPECT_EQ(DisplayColor(14), plain->rowDefs[8]->valueColor);

    GetPublicData()->m_currentPageStyle.id = savedStyle | 0x80;
    auto wide = Make<CDrawRHKTextQuote>(warrant, 0);
    expected = head;
    for (const char* label : {" 溢价 %", "认股价", "加权均价", "买价差", "卖价差"})
        expected.push_back(label);
    EXPECT_EQ(expected, Labels(*wide));
    EXPECT_EQ(0x4009000u, wide->GetStyle() & 0x4009000u);
}

TEST_F(HKTables, TheTextQuoteFillsEveryRow)
{
    auto table = Make<CDrawRHKTextQuote>(stock, 1);
    const HKQuote q = StockQuote();
    ASSERT_TRUE(TakeAnswer(*table, &host, q.Entry(0x0201, stock->key, sequence)));
    // Some of these are derived. The change is 80.800 - 80.000 = 0.800, or 1.00% of the close; the
    // weighted average is 98000000 / 1234567 = 79.380, and the price-earnings figure of 1234 is
    // divided by 100. Values that have no direction, such as the lot size, have a blank where
    // others have a sign.
    const std::vector<std::string> expected = {
        "-79.000", "+81.000", "-78.500", " 80.000", "+80.800", "+0.800", "+1.00%", "+1.23M", "+98.00M",
        "+999",    " 400",    "+80.400", "+1.50K",  "+12.34",  " 3.500", "+79.380", "-0.060", "-0.050"};
    EXPECT_EQ(expected, Cells(*table));
    // The fill also stores the lot size under the stock's key, where other tables find it.
    EXPECT_EQ(400, GetHkStaticValue(&stock->key));
}

TEST_F(HKTables, TheTextQuoteScalesVolumesAndGuardsItsDivisions)
{
    auto table = Make<CDrawRHKTextQuote>(stock, 1);
    struct Case {
        int32_t volume;
        const char* shown;
    };
    // Exactly 1000000 still reads 1000.00K; the M needs more than a million. The zero case must
    // stay last, because the check after the loop reads the table as it leaves it.
    const Case cases[] = {{1234567, "+1.23M"}, {1500, "+1.50K"}, {999, "+999"}, {1000000, "+1000.00K"},
                          {0, kNoValueText}};
    for (const Case& c : cases) {
        HKQuote q = StockQuote();
        q.block.volume = c.volume;
        ASSERT_TRUE(TakeAnswer(*table, &host, q.Entry(0x0201, stock->key, sequence)));
        EXPECT_EQ(c.shown, Cell(*table, 7)) << c.volume;
    }
    // Zero volume: the weighted average is the nominal price.
    EXPECT_EQ("+80.800", Cell(*table, 15));
    // Nominal price 0: no change and no amplitude.
    HKQuote q = StockQuote();
    q.block.nominal = 0;
    ASSERT_TRUE(TakeAnswer(*table, &host, q.Entry(0x0201, stock->key, sequence)));
    EXPECT_EQ(kNoValueText, Cell(*table, 5));
    EXPECT_EQ(kNoValueText, Cell(*table, 6));
    // A stock without a previous close: no change and no amplitude either.
    StockEntry* unclosed = Find(kHKStock, "00011");
    ASSERT_NE(nullptr, unclosed);
    auto other = Make<CDrawRHKTextQuote>(unclosed, 1);
    ASSERT_TRUE(TakeAnswer(*other, &host, StockQuote().Entry(0x0201, unclosed->key, sequence)));
    EXPECT_EQ(kNoValueText, Cell(*other, 5));
    EXPECT_EQ(kNoValueText, Cell(*other, 6));
}

TEST_F(HKTables, TheTextQuoteRoutesEachAnswerAndRepaintsByTheRule)
{
    auto table = Make<CDrawRHKTextQuote>(stock, 1);
    HKQuote q = StockQuote();
    // Each carrier of the block, read at its own offsets.
    const char* const names[] = {"0x0201", "0x0A01", "0x0301", "0x0305"};
    for (int i = 0; i < 4; ++i) {
        HKQuote changed = q;
        // The price differs for each carrier (81.000, 81.100 and so on), so an answer that was
        // ignored would leave the previous text in the cell and be noticed.
        changed.block.nominal = 81000 + 100 * i;
        const std::vector<uint8_t> bytes = i == 0   ? changed.Entry(0x0201, stock->key, sequence)
                                           : i == 1 ? changed.Entry(0x0A01, stock->key, 0)
                                                    : changed.Snapshot(i == 2 ? 0x0301 : 0x0305, stock->key, sequence);
        const size_t repaints = host.redraws.size();
        ASSERT_TRUE(TakeAnswer(*table, &host, bytes)) << names[i];
        EXPECT_EQ("+81." + std::to_string(i) + "00", Cell(*table, 4)) << names[i];
        EXPECT_EQ("+999", Cell(*table, 9)) << names[i];  // the common block at its offset
        EXPECT_EQ(repaints + 1, host.redraws.size()) << names[i];
    }
    const std::vector<std::string> before = Cells(*table);
    // A first entry of another class: nothing changes, but the table is repainted.
    const StockKey share = FixtureKey(0x1101, "600000");
    // The entry of the other class is put in front of the stock's own. TakeAnswer still returns
    // true: in this test its result tells whether the table was repainted, not whether a cell
    // changed.
    size_t repaints = host.redraws.size();
    EXPECT_TRUE(TakeAnswer(*table, &host, q.Entry(0x0201, stock->key, sequence, &share)));
    EXPECT_EQ(before, Cells(*table));
    EXPECT_EQ(repaints + 1, host.redraws.size());
    // An answer of another type naming the stock: repainted, unchanged.
    EXPECT_TRUE(TakeAnswer(*table, &host, AnswerHead(0x0602, sequence, stock->key, 1, 64)));
    EXPECT_EQ(before, Cells(*table));
    // No entries, another stock, a cut block: no repaint.
    repaints = host.redraws.size();
    std::vector<uint8_t> empty = q.Entry(0x0201, stock->key, sequence);
    PutValue<uint16_t>(empty.data(), 16, 0);
    EXPECT_FALSE(TakeAnswer(*table, &host, empty));
    EXPECT_FALSE(TakeAnswer(*table, &host, q.Entry(0x0201, warrant->key, sequence)));
    // The last argument is the length handed over. 307 bytes of the snapshot and 319 of the entry
    // are too few for the block, so the table must not read it in part.
    EXPECT_FALSE(TakeAnswer(*table, &host, q.Snapshot(0x0301, stock->key, sequence), 307));
    EXPECT_FALSE(TakeAnswer(*table, &host, q.Entry(0x0201, stock->key, sequence), 319));
    EXPECT_EQ(repaints, host.redraws.size());
    // History mode: no answer changes the table, none repaints it.
    table->AddStyle(kTableHistoryMode);
    HKQuote other = q;
    // The price is far from the shown one, so any of the four carriers that got through would
    // change the cells.
    other.block.nominal = 70000;
    for (const auto& bytes : {other.Entry(0x0201, stock->key, sequence), other.Entry(0x0A01, stock->key, 0),
                              other.Snapshot(0x0301, stock->key, sequence), other.Snapshot(0x0305, stock->key, sequence)})
        EXPECT_FALSE(TakeAnswer(*table, &host, bytes));
    EXPECT_EQ(before, Cells(*table));
    EXPECT_EQ(repaints, host.redraws.size());
}

TEST_F(HKTables, TheLotSizeIsShownOnlyOnceLearntAndAZeroLotCachesOne)
{
    auto table = Make<CDrawRHKTextQuote>(stock, 1);
    EXPECT_EQ("", Cell(*table, 10));  // nothing cached, no record
    HKQuote q = StockQuote();
    q.block.lotSize = 0;
    // A lot size of 0 is stored as 1, so whoever divides by the cached value doesn't divide by 0.
    ASSERT_TRUE(TakeAnswer(*table, &host, q.Entry(0x0201, stock->key, sequence)));
    EXPECT_EQ(" 1", Cell(*table, 10));
    EXPECT_EQ(1, GetHkStaticValue(&stock->key));
    q.block.lotSize = 500;
    ASSERT_TRUE(TakeAnswer(*table, &host, q.Entry(0x0201, stock->key, sequence)));
    // A new table of the security shows the learnt lot at once; the warrant its record's.
    EXPECT_EQ(" 500", Cell(*Make<CDrawRHKTextQuote>(stock, 1), 10));
    EXPECT_EQ(" 10000", Cell(*Make<CDrawRHKTextQuote>(warrant, 0), 10));
    // Reading the warrant's record again (its strike price) keeps the lot learnt since.
    auto quote = Make<CDrawRHKTextQuote>(warrant, 0);
    // The record says 10000 and the answer 2000. Filling the strike price reads the record again,
    // and if that also stored its lot size, the newer 2000 would be lost.
    q.block.lotSize = 2000;
    ASSERT_TRUE(TakeAnswer(*quote, &host, q.Entry(0x0201, warrant->key, sequence)));
    EXPECT_EQ(" 2000", Cell(*Make<CDrawRHKTextQuote>(warrant, 0), 10));
}

TEST_F(HKTables, TheWarrantShowsTheStrikePriceOfItsRecord)
{
    auto table = Make<CDrawRHKTextQuote>(warrant, 0);
    ASSERT_TRUE(TakeAnswer(*table, &host, StockQuote().Entry(0x0201, warrant->key, sequence)));
    EXPECT_EQ(" 85.500", Cell(*table, 14));
    EXPECT_EQ("+3.500", Cell(*table, 13));  // the premium against the warrant's close 0.500
    StockEntry* bare = Find(kHKWarrant, "12346");
    auto without = Make<CDrawRHKTextQuote>(bare, 0);
    ASSERT_TRUE(TakeAnswer(*without, &host, StockQuote().Entry(0x0201, bare->key, sequence)));
    EXPECT_EQ(kNoValueText, Cell(*without, 14));
}

TEST_F(HKTables, WithoutAMainDataObjectNothingIsFilled)
{
    auto table = Make<CDrawRHKTextQuote>(stock, 1);
    host.SetDataObject(nullptr);
    TakeAnswer(*table, &host, StockQuote().Entry(0x0201, stock->key, sequence));
    // The cells are still empty strings and not the no-value text, which shows that the fill was
    // skipped as a whole and didn't run with zeros.
    EXPECT_EQ(std::vector<std::string>(18, ""), Cells(*table));
}

TEST_F(HKTables, TheStaticListFillsTheStaticAnswerOfBothFlavours)
{
    auto list = MakeList(stock, 1);
    EXPECT_EQ(21, list->rowsPerGroup);
    EXPECT_EQ(1, list->groups);
    ASSERT_TRUE(TakeAnswer(*list, &host, StaticAnswerBytes(StaticAnswer(stock->key, sequence))));
    // 0 trades and 0 minutes: the divisors count as 1.
    const std::vector<std::string> expected = {
        " 1",      " HKD()",   " 0.250/0.250", "",        "+23.456", "+12.345", "+2.500",
        "+1.500",  "+5000.000", kNoValueText,  "+123456", "+5000000", "+123456", "+5000000",
        "-79.000", "-79.500",  "+80.100",      "+82.000", "-76.000", "+90.000", "-70.000"};
    // Nothing is cached for this stock, so its lot size reads 1. The turnover of 5000000 appears
    // in thousands in cell 8, and cell 3 stays empty because the static answer brings no high and
    // low of the day.
    EXPECT_EQ(expected, Cells(*list));

    auto warrants = MakeList(warrant, 0);
    EXPECT_STREQ("引申波幅(%)", warrants->rowDefs[5]->label);
    EXPECT_STREQ("有效控股比率", warrants->rowDefs[7]->label);
    ASSERT_TRUE(TakeAnswer(*warrants, &host, StaticAnswerBytes(StaticAnswer(warrant->key, sequence))));
    EXPECT_EQ("+25.500", Cell(*warrants, 5));  // the record's, not the answer's 12.345
    EXPECT_EQ(" 10000", Cell(*warrants, 0));
    auto bare = MakeList(Find(kHKWarrant, "12346"), 0);
    ASSERT_TRUE(TakeAnswer(*bare, &host, StaticAnswerBytes(StaticAnswer(bare->GetStockRecord()->key, sequence))));
    // Without a record this row has no value; it doesn't fall back on the answer's 12.345. The row
    // before it does come from the answer.
    EXPECT_EQ(kNoValueText, Cell(*bare, 5));
    EXPECT_EQ("+23.456", Cell(*bare, 4));

    // With trades and minutes, per trade and per minute.
    HKStaticAnswer a = StaticAnswer(stock->key, sequence);
    // Four trades give 123456 / 4 = 30864 shares and 5000000 / 4 = 1250000 in money per trade.
    // Over 100 minutes the volume is 1234.56 a minute, rounded to 1235.
    a.trades = 4, a.minutes = 100;
    ASSERT_TRUE(TakeAnswer(*list, &host, StaticAnswerBytes(a)));
    EXPECT_EQ("+30864", Cell(*list, 12));
    EXPECT_EQ("+1250000", Cell(*list, 13));
    EXPECT_EQ("+1235", Cell(*list, 10));
    EXPECT_EQ("+50", Cell(*list, 11));
    // A cut static answer, or one in history mode, changes nothing.
    const std::vector<std::string> before = Cells(*list);
    // The changed volume would show up in the cells if one of the two refused answers were taken
    // after all.
    a.volume = 1;
    EXPECT_FALSE(TakeAnswer(*list, &host, StaticAnswerBytes(a), sizeof a - 1));
    list->AddStyle(kTableHistoryMode);
    EXPECT_FALSE(TakeAnswer(*list, &host, StaticAnswerBytes(a)));
    EXPECT_EQ(before, Cells(*list));
}

TEST_F(HKTables, TheStaticListRealTimeRows)
{
    auto list = MakeList(stock, 1);
    HKQuote q = StockQuote();
    // Bid and ask lie in different price ranges, so their steps differ: 0.010 at 1.500 and 0.250
    // at 80.000. The amplitude is (1100 - 1000) / 1000 = 10%, measured against the low and not
    // against the previous close.
    q.block.high = 1100, q.block.low = 1000, q.block.bid = 1500, q.block.ask = 80000;
    q.block.volume = 5000, q.block.turnover = 2.0e6f;
    // Four trades and ten minutes give 5000 / 4 = 1250 shares per trade and 5000 / 10 = 500 per
    // minute.
    q.common.opened = 4, q.common.minute = 10;
    ASSERT_TRUE(TakeAnswer(*list, &host, q.Entry(0x0201, stock->key, sequence)));
    EXPECT_EQ(" 400", Cell(*list, 0));
    EXPECT_EQ(" 0.010/0.250", Cell(*list, 2));
    EXPECT_EQ("+10.00", Cell(*list, 3));
    EXPECT_EQ("+2000.000", Cell(*list, 8));
    EXPECT_EQ("+4", Cell(*list, 9));
    EXPECT_EQ("+500", Cell(*list, 10));
    EXPECT_EQ("+200.000", Cell(*list, 11));
    EXPECT_EQ("+1250", Cell(*list, 12));
    EXPECT_EQ("+500000", Cell(*list, 13));
}

TEST_F(HKTables, TheStaticDataPage)
{
    auto page = Make<CDrawRHKStaticData>(stock, 1);
    EXPECT_EQ("[港股-静态数据页]", page->GetName());
    EXPECT_EQ(5, page->rowsPerGroup);
    EXPECT_EQ(2, page->groups);
    EXPECT_STREQ("  金额/宗数", page->rowDefs[9]->label);
    ASSERT_TRUE(TakeAnswer(*page, &host, StaticAnswerBytes(StaticAnswer(stock->key, sequence))));
    EXPECT_EQ("+23.456", Cell(*page, 1));
    EXPECT_EQ("+82.000", Cell(*page, 2));
    EXPECT_EQ("-76.000", Cell(*page, 3));
    EXPECT_EQ("-79.500", Cell(*page, 5));
    EXPECT_EQ("+80.100", Cell(*page, 6));
    EXPECT_EQ("+90.000", Cell(*page, 7));
    EXPECT_EQ("-70.000", Cell(*page, 8));
    struct Case {
        int32_t high, low, trades;
        const char* amplitude;
        const char* perTrade;
    };
    // In the second case the low and the trades are 0 and both divisors count as 1: 1234 / 1 is
    // 123400%, and 5000 shares per trade is the whole volume.
    const Case cases[] = {{1100, 1000, 4, "+10.000", "+1250"}, {1234, 0, 0, "+123400.000", "+5000"}};
    for (const Case& c : cases) {
        HKQuote q = StockQuote();
        q.block.high = c.high, q.block.low = c.low, q.block.volume = 5000, q.block.turnover = 4.0e6f;
        q.common.opened = c.trades;
        ASSERT_TRUE(TakeAnswer(*page, &host, q.Entry(0x0201, stock->key, sequence)));
        EXPECT_EQ(c.amplitude, Cell(*page, 0)) << c.low;
        EXPECT_EQ(c.perTrade, Cell(*page, 4)) << c.low;
    }
    // This reads what the second case left: with 0 trades the whole turnover counts as one trade.
    // After the first case it would be 1000000.
    EXPECT_EQ("+4000000", Cell(*page, 9));
}

TEST_F(HKTables, TheStaticRequestIsTwentyEightBytesAndListsTheStock)
{
    auto page = Make<CDrawRHKStaticData>(stock, 0);
    auto list = MakeList(stock, 1);
    for (CDrawRTable* table : std::initializer_list<CDrawRTable*>{page.get(), list.get()}) {
        DispatchArgs lists(sequence);
        int16_t length = -1;
        const StockEntry* asked = nullptr;
        std::unique_ptr<uint8_t[]> request(
            table == page.get() ? page->BuildRequest(&asked, 0x5A, &length, &lists)
                                : list->BuildRequest(&asked, 0x5A, &length, &lists));
        ASSERT_NE(nullptr, request);
        ASSERT_EQ(28, length);
        // The buffer starts as zeros and all 28 bytes are compared, so bytes that the request
        // fails to set are noticed too. The stock's key appears twice, in the head at 8 and as the
        // single entry at 20.
        std::vector<uint8_t> expected(28, 0);
        PutValue<uint16_t>(expected.data(), 0, 0x0609);
        expected[2] = 0x5A;
        PutValue<int32_t>(expected.data(), 4, table->id);
        PutValue<StockKey>(expected.data(), 8, stock->key);
        PutValue<uint16_t>(expected.data(), 16, 1);
        PutValue<StockKey>(expected.data(), 20, stock->key);
        EXPECT_EQ(expected, std::vector<uint8_t>(request.get(), request.get() + 28));
        EXPECT_EQ(table->GetStockRecord(), asked);
        ASSERT_EQ(1u, lists.stocks.size());
        EXPECT_EQ(table->GetStockRecord(), lists.stocks[0]);
        lists.stocks.clear();
    }
    // A table without a stock has nothing to ask for; it returns null, sets the length to 0 and
    // accepts null for both the stock pointer and the lists.
    CDrawRHKStaticData none(CRect(0, 0, 0, 0), 0);
    int16_t length = -1;
    EXPECT_EQ(nullptr, none.BuildRequest(nullptr, 1, &length, nullptr));
    EXPECT_EQ(0, length);
}

TEST_F(HKTables, TheWideListStandsInTwoGroupsAndScrollsByWheelAndKeys)
{
    GetPublicData()->m_currentPageStyle.id = savedStyle | 0x04;
    auto list = MakeList(stock, 1);
    EXPECT_EQ(2, list->groups);
    EXPECT_EQ(11, list->rowsPerGroup);
    // 21 rows in two groups round up to 11 each, so the grid has one cell more than the list has
    // rows.
    EXPECT_EQ(22, list->CellCount());
    GetPublicData()->m_currentPageStyle.id = savedStyle & ~0x84;
    auto narrow = MakeList(stock, 1);
    const RECT area{10, 10, 210, 120};
    narrow->SetBounds(&area, &host);
    EXPECT_EQ(1, narrow->OnKey(VK_DOWN, 1, 0, &host));
    EXPECT_EQ(1, narrow->OnKey(VK_DOWN, 1, 0, &host));
    EXPECT_EQ(1, narrow->OnKey(VK_DOWN, 1, 0, &host));
    EXPECT_EQ(3, narrow->firstRow);
    // A wheel notch is 120 and moves one row, upwards when positive: 240 goes from row 3 to 1, and
    // -120 on to row 2.
    EXPECT_EQ(1, narrow->OnMouseWheel(0, 240, 50, 50));
    EXPECT_EQ(1, narrow->firstRow);
    EXPECT_EQ(1, narrow->OnMouseWheel(0, -120, 50, 50));
    EXPECT_EQ(2, narrow->firstRow);
    // The point lies outside the table's area, which starts at 10, so the wheel is left to others.
    EXPECT_EQ(0, narrow->OnMouseWheel(0, 240, 5, 5));
    EXPECT_EQ(2, narrow->firstRow);
}

TEST_F(HKTables, TheOrderBookRowsAndStyle)
{
    auto book = MakeBook(stock);
    EXPECT_EQ(34u, book->rowDefs.size());
    EXPECT_EQ(17, book->rowsPerGroup);
    EXPECT_EQ(2, book->groups);
    // The 34 rows are numbered down the left group first, so 16 ends the left group and 17 starts
    // the right one.
    EXPECT_STREQ("IEP", book->rowDefs[16]->label);
    EXPECT_STREQ(" 委差", book->rowDefs[17]->label);
    EXPECT_STREQ(" IEV", book->rowDefs[33]->label);
    EXPECT_EQ(CDrawRQuoteTable::VolumeColor(), book->rowDefs[18]->valueColor);
    EXPECT_EQ("[个股-右小图基本信息]", book->GetName());
    CDrawRHKStockInfo fresh(CRect(0, 0, 0, 0));
    EXPECT_EQ(0x9C00u, fresh.GetStyle());
}

TEST_F(HKTables, TheOrderBookDerivesItsLevelsAndFillsEveryCell)
{
    auto book = MakeBook(stock);
    HKQuote q = StockQuote();
    ASSERT_TRUE(TakeAnswer(*book, &host, q.Entry(0x0201, stock->key, sequence)));
    // Bids 15000 against asks 5000.
    EXPECT_EQ("+50.00%", Cell(*book, 0));
    // The quote has only the best bid and ask; the other levels are one price step apart, 0.250 at
    // this price. Asks are listed from the fifth down to the best in cell 5, bids from the best in
    // cell 6 down to the fifth.
    const std::vector<std::string> asks = {"+81.000", "+80.750", "+80.500", "+80.250", " 80.000"};
    const std::vector<std::string> bids = {"-79.750", "-79.500", "-79.250", "-79.000", "-78.750"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(asks[i], Cell(*book, 1 + i)) << i;
        EXPECT_EQ(bids[i], Cell(*book, 6 + i)) << i;
    }
    EXPECT_EQ("+80.800", Cell(*book, 11));
    EXPECT_EQ("+0.800", Cell(*book, 12));
    EXPECT_EQ("+1.00%", Cell(*book, 13));
    EXPECT_EQ("+123.46万", Cell(*book, 14));
    EXPECT_EQ("+300", Cell(*book, 15));
    EXPECT_EQ(" 80.400", Cell(*book, 16));
    // The difference is 15000 - 5000 = 10000, and cell 0 shows it as a share of the total of
    // 20000, which is 50%.
    EXPECT_EQ("+10000", Cell(*book, 17));
    // The order counts in brackets prove the order of the levels: asks run backwards from 14 to
    // 10, bids forwards from 20 to 24, in line with the price cells on the left.
    EXPECT_EQ("+1000( 14)", Cell(*book, 18));  // ask 5
    EXPECT_EQ("+1000( 10)", Cell(*book, 22));  // ask 1
    EXPECT_EQ("+1000( 20)", Cell(*book, 23));  // bid 1
    EXPECT_EQ("+5000( 24)", Cell(*book, 27));  // bid 5
    EXPECT_EQ("-79.380", Cell(*book, 28));
    EXPECT_EQ("-79.000", Cell(*book, 29));
    EXPECT_EQ("+81.000", Cell(*book, 30));
    EXPECT_EQ("-78.500", Cell(*book, 31));
    EXPECT_EQ(kNoValueText, Cell(*book, 32));  // no average volume
    EXPECT_EQ("+1500", Cell(*book, 33));

    // A step of 0.01 at 1.500: 10 price units, not 9.
    q.block.ask = 1500;
    q.block.bid = 0;
    ASSERT_TRUE(TakeAnswer(*book, &host, q.Entry(0x0201, stock->key, sequence)));
    // Four steps of 10 above 1500 give 1540. A bid of 0 has no levels to derive, so its five cells
    // show no value.
    EXPECT_EQ("-1.540", Cell(*book, 1));
    EXPECT_EQ("-1.500", Cell(*book, 5));
    for (int i = 6; i <= 10; ++i)
        EXPECT_EQ(kNoValueText, Cell(*book, i)) << i;
    // A bid so low that the lower levels would fall below 0.
    q.block.bid = 2;
    ASSERT_TRUE(TakeAnswer(*book, &host, q.Entry(0x0201, stock->key, sequence)));
    EXPECT_EQ("-0.002", Cell(*book, 6));
    // One unit below 2 is 1, and the next level would be 0, which is not a price, so the cells
    // show no value from there on.
    EXPECT_EQ("-0.001", Cell(*book, 7));
    EXPECT_EQ(kNoValueText, Cell(*book, 8));
}

TEST_F(HKTables, TheOrderBookEdgeCases)
{
    auto book = MakeBook(stock);
    struct Case {
        int32_t volume;
        const char* total;
    };
    // The total switches units at ten thousand and at a hundred million: 56789 reads 5.68万, while
    // 9999 stays as it is.
    const Case cases[] = {{123456789, "+1.23亿"}, {56789, "+5.68万"}, {9999, "+9999"}, {0, kNoValueText}};
    for (const Case& c : cases) {
        HKQuote q = StockQuote();
        q.block.volume = c.volume;
        q.block.ask = 0;
        for (int k = 0; k < 5; ++k)
            q.block.bidVolumes[k] = q.block.askVolumes[k] = 700;
        ASSERT_TRUE(TakeAnswer(*book, &host, q.Entry(0x0201, stock->key, sequence)));
        EXPECT_EQ(c.total, Cell(*book, 14)) << c.volume;
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(kNoValueText, Cell(*book, i)) << i;
        // Both sides add up to 3500, and a difference of 0 is shown as no value rather than as
        // 0.00%.
        EXPECT_EQ(kNoValueText, Cell(*book, 0));
        EXPECT_EQ(kNoValueText, Cell(*book, 17));
    }
    EXPECT_EQ(kNoValueText, Cell(*book, 28));  // no volume, no average price
}

TEST_F(HKTables, TheOrderBookVolumeRatio)
{
    const int32_t savedAverage = stock->averageVolume;
    // The average is changed only while the book is built and then put back, since the entry is
    // shared with other tests. The ratio below still uses 100, so the book read the average when
    // it got its stock. At the last minute the ratio is simply 24100 / 100 = 241.
    stock->averageVolume = 100;
    auto book = MakeBook(stock);
    stock->averageVolume = savedAverage;
    const int minutes = GetMinutePointCount(kHKStock);
    ASSERT_GT(minutes, 0);
    HKQuote q = StockQuote();
    q.block.volume = 24100;
    q.common.minute = static_cast<uint16_t>(minutes - 1);
    ASSERT_TRUE(TakeAnswer(*book, &host, q.Entry(0x0201, stock->key, sequence)));
    // At the day's end the ratio is the volume over the average of a whole day's minutes.
    EXPECT_EQ("+241.00", Cell(*book, 32));
}

TEST_F(HKTables, AfterAnOrderBookFillTheTextQuoteKeepsTheLotOfItsLastAnswer)
{
    auto quote = Make<CDrawRHKTextQuote>(stock, 1);
    auto book = MakeBook(stock);
    HKQuote q = StockQuote();
    q.block.lotSize = 400;
    ASSERT_TRUE(TakeAnswer(*quote, &host, q.Entry(0x0201, stock->key, sequence)));
    ASSERT_TRUE(TakeAnswer(*book, &host, q.Entry(0x0201, stock->key, sequence)));
    EXPECT_EQ(400, GetHkStaticValue(&stock->key));
    EXPECT_EQ(" 400", Cell(*Make<CDrawRHKTextQuote>(stock, 1), 10));
    auto list = MakeList(stock, 1);
    ASSERT_TRUE(TakeAnswer(*list, &host, StaticAnswerBytes(StaticAnswer(stock->key, sequence))));
    // The static answer brings no lot size; the list takes the 400 that the two quote tables left
    // in the cache.
    EXPECT_EQ(" 400", Cell(*list, 0));
    // A block without a lot size caches 1, as the text quote does.
    q.block.lotSize = 0;
    ASSERT_TRUE(TakeAnswer(*book, &host, q.Entry(0x0201, stock->key, sequence)));
    // The 1 replaces the 400 learnt before, so the cache follows the last block and doesn't keep
    // the last lot size above 0.
    EXPECT_EQ(1, GetHkStaticValue(&stock->key));
}

TEST_F(HKTables, TheLevelTextsPaintInTheFixedColourWithoutTheirSign)
{
    auto book = MakeBook(stock);
    const RECT area{0, 0, 260, 420};
    book->SetBounds(&area, &host);
    ASSERT_TRUE(TakeAnswer(*book, &host, StockQuote().Entry(0x0201, stock->key, sequence)));
    MemoryCanvas canvas(260, 420);
    book->Draw(&canvas.dc, CRect(area));
    RECT cell{};
    ASSERT_EQ(1, book->GetCellRect(0, 18, &cell));
    // The cell's text is +1000( 14), and a leading plus would normally mean the rise colour.
    // Finding the volume colour and no pixel of the rise colour shows that the row's fixed colour
    // wins over the sign.
    EXPECT_GT(canvas.Count(cell, *CDrawRQuoteTable::VolumeColor()), 0);
    EXPECT_EQ(0, canvas.Count(cell, SettingColor(9)));  // not the rise colour of the '+'
}

}  // namespace
