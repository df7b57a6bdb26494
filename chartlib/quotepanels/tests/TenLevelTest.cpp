/*
 * Feeds hand-built answer packets to a ten-level order book table and an eighteen-row quote table,
 * then compares cell texts, request bytes and painted bars with worked values. The fixture
 * registers the markets, gives the host a data object and draws a request sequence, which the
 * requested answers carry while pushes carry 0. Tests build their tables through Make and hand
 * packets over with TakeAnswer, whose result tells whether the table took anything. Prices are
 * integers in thousandths, and volumes are in shares, shown as lots of 100.
 */
#include <cstring>
#include <random>
#include <string>
#include "QuoteAnswers.h"
#include "TableFixture.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/quotepanels/DrawRLevel2Info.h"
#include "chartlib/quotepanels/DrawRStockBSTen.h"
#include "chartlib/quotepanels/TenLevelRecord.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

StockEntry* Share(const char* code)
{
    const StockKey key = FixtureKey(0x1101, code);
    return FindStockOrDefault(&key, false);
}

// A ten-level answer with one entry per key; entry k's prices start at base + 1000 k.
std::vector<uint8_t> TenLevels(uint16_t type, uint8_t sequence, const std::vector<StockKey>& keys, int32_t base,
                               float bidTotal = 0, float askTotal = 0, int32_t trades = 0)
{
    // The 20-byte head is followed by the records. An empty key list gets a zero key in the head,
    // because keys[0] must not be read then.
    std::vector<uint8_t> p = AnswerHead(type, sequence, keys.empty() ? StockKey{} : keys[0],
                                        static_cast<uint16_t>(keys.size()), 20 + keys.size() * sizeof(TenLevelRecord));
    for (size_t k = 0; k < keys.size(); ++k) {
        TenLevelRecord r{};
        r.key = keys[k];
        for (int i = 0; i < 5; ++i) {
            // Index 0 is level 6 and index 4 is level 10, since levels 1 to 5 come from the plain
            // quote. With base 10000 the tenth bid is 10000 - 100 = 9900 with 1000 shares, and the
            // tenth ask is 10100 with 2000.
            r.buy[i] = {base + static_cast<int32_t>(1000 * k) - 10 * (i + 6), 100 * (i + 6)};
            r.sell[i] = {base + static_cast<int32_t>(1000 * k) + 10 * (i + 6), 200 * (i + 6)};
        }
        r.bidTotal = bidTotal;
        r.askTotal = askTotal;
        r.tradeCount = trades;
        PutValue<TenLevelRecord>(p.data(), 20 + k * sizeof(TenLevelRecord), r);
    }
    return p;
}

// A 0x0201 answer of a share whose five levels step 10 from 10000.
std::vector<uint8_t> ShareQuote(const StockKey& key, uint8_t sequence, int32_t latest, uint32_t total)
{
    std::vector<uint8_t> p = AnswerHead(0x0201, sequence, key, 0, 20);
    const size_t at = AppendQuoteEntry(p, key);
    // The stock block starts 192 bytes into the entry. The pointer is taken after the append,
    // because growing the vector can move its bytes.
    uint8_t* q = p.data() + at + 192;
    PutValue<int32_t>(q, 0, 9900);
    PutValue<int32_t>(q, 4, 10300);
    PutValue<int32_t>(q, 8, 9800);
    PutValue<int32_t>(q, 12, latest);
    PutValue<uint32_t>(q, 16, total);
    PutValue<float>(q, 20, 5000000.0f);
    for (int k = 0; k < 5; ++k) {
        // Price and volume pairs take 8 bytes each, so the five bids fill offsets 24 to 63 and the
        // five asks start at 64.
        PutValue<int32_t>(q, 24 + 8 * k, 10000 - 10 * (k + 1));
        PutValue<int32_t>(q, 28 + 8 * k, 100 * (k + 1));
        PutValue<int32_t>(q, 64 + 8 * k, 10000 + 10 * (k + 1));
        PutValue<int32_t>(q, 68 + 8 * k, 200 * (k + 1));
    }
    return p;
}

class TenLevel : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        RegisterFixtureMarkets();
        host.SetDataObject(&data);
        sequence = AdvanceRequestSequence(1);
        share = Share("600000");
    }
    void TearDown() override
    {
        // One test changes the global page style, so the value saved at construction goes back
        // after each test.
        GetPublicData()->m_currentPageStyle.id = savedStyle;
        // Members are destroyed in reverse order, data before host, so the host has to let go of
        // the data object here.
        host.SetDataObject(nullptr);
    }
    template <typename Table>
    std::unique_ptr<Table> Make(StockEntry* stock, const RECT& area = {0, 0, 0, 0})
    {
        auto table = std::make_unique<Table>(area, 0);
        table->SetHost(&host);
        // An EXPECT is used because ASSERT macros return void and this function returns the table.
        EXPECT_EQ(1, table->BuildRows(&host));
        table->SetStocks(stock, 1, &host);
        return table;
    }
    std::string Cell(const CDrawRTable& t, int i) { return static_cast<const char*>(CellOf(t, i)); }

    PlainHost host;
    MainDataObject data;
    uint8_t sequence = 0;
    StockEntry* share = nullptr;
    int32_t savedStyle = GetPublicData()->m_currentPageStyle.id;
};

TEST_F(TenLevel, TwentyRowsWithLinesUnlessOptionFour)
{
    for (bool option4 : {false, true}) {
        // Bit 4 of the page style is forced on or off while the other saved bits stay as they are.
        GetPublicData()->m_currentPageStyle.id = option4 ? (savedStyle | 4) : (savedStyle & ~4);
        auto book = Make<CDrawRStockBSTen>(share);
        ASSERT_EQ(20u, book->rowDefs.size());
        EXPECT_STREQ("卖十", book->rowDefs[0]->label);
        EXPECT_STREQ("卖一", book->rowDefs[9]->label);
        EXPECT_STREQ("买一", book->rowDefs[10]->label);
        EXPECT_STREQ("买十", book->rowDefs[19]->label);
        std::vector<int> lines;
        for (int i = 0; i < 20; ++i)
            if (book->rowDefs[i]->separatorPenStyle != kLineNoSeparator)
                lines.push_back(i);
        // Without the option the lines sit on row 9, the last ask, and on row 19, the last bid.
        // With it there are none.
        EXPECT_EQ(option4 ? std::vector<int>{} : std::vector<int>({9, 19}), lines);
        EXPECT_EQ(option4, book->TestStyle(0x04000000) != 0);
        ASSERT_EQ(2u, book->columnDefs.size());
        EXPECT_EQ(40, book->columnDefs[0]->size);
        EXPECT_EQ("[个股-右小图基本信息]", book->GetName());
    }
    auto info = Make<CDrawRLevel2Info>(share);
    ASSERT_EQ(18u, info->rowDefs.size());
    // Eighteen rows in groups of nine make two groups, so row 9 + n stands beside row n.
    EXPECT_EQ(9, info->rowsPerGroup);
    EXPECT_STREQ("每笔", info->rowDefs[16]->label);
    EXPECT_STREQ("外盘", info->rowDefs[17]->label);
}

TEST_F(TenLevel, TheBookFillsFromTheQuoteAndTheOwnTenLevelEntry)
{
    auto book = Make<CDrawRStockBSTen>(share);
    ASSERT_TRUE(TakeAnswer(*book, &host, ShareQuote(share->key, sequence, 10000, 1000)));
    // The book has two columns, so row r has its price in cell 2 * r and its volume in the next
    // one. Row 5 is 卖五: 10000 + 50 gives 10.05, and its 1000 shares give 10 lots.
    EXPECT_EQ("+10.05", Cell(*book, 2 * 5));       // 卖五
    EXPECT_EQ("+10", Cell(*book, 2 * 5 + 1));      // its volume in lots
    EXPECT_EQ("+10.01", Cell(*book, 2 * 9));       // 卖一
    EXPECT_EQ("-9.99", Cell(*book, 2 * 10));       // 买一
    EXPECT_EQ("+5", Cell(*book, 2 * 14 + 1));      // 买五's volume
    // The plain quote has five levels a side, so the tenth ask stays empty until a ten-level
    // answer comes.
    EXPECT_EQ("", Cell(*book, 0));

    const StockKey keys[] = {Share("600001")->key, share->key, Share("600004")->key};
    // Base 9000 puts the first entry around 9000, the second around 10000 and the third around
    // 11000. Reading the wrong entry would show 9.10 or 11.10 in the top row instead of 10.10.
    ASSERT_TRUE(TakeAnswer(*book, &host, TenLevels(kTenLevelRequest, sequence, {keys[0], keys[1], keys[2]}, 9000)));
    // The own entry is the second: its prices start at 10000.
    EXPECT_EQ("+10.10", Cell(*book, 0));           // 卖十
    EXPECT_EQ("+20", Cell(*book, 1));              // 2000 shares in hundreds
    EXPECT_EQ("+10.06", Cell(*book, 2 * 4));       // 卖六
    EXPECT_EQ("-9.94", Cell(*book, 2 * 15));       // 买六
    EXPECT_EQ("-9.90", Cell(*book, 2 * 19));       // 买十
    EXPECT_EQ("+10", Cell(*book, 2 * 19 + 1));
    EXPECT_EQ("+10.01", Cell(*book, 2 * 9));       // the quote's levels stay

    // A push of another stock's levels changes nothing; a cut entry is not read.
    const std::string before = Cell(*book, 0);
    EXPECT_FALSE(TakeAnswer(*book, &host, TenLevels(kTenLevelPush, 0, {keys[0], keys[2]}, 20000)));
    std::vector<uint8_t> own = TenLevels(kTenLevelPush, 0, {share->key}, 30000);
    // One byte is missing from the only record, so the book must refuse it and keep the old text.
    // The same packet at full length is taken right after.
    EXPECT_FALSE(TakeAnswer(*book, &host, own, own.size() - 1));
    EXPECT_EQ(before, Cell(*book, 0));
    ASSERT_TRUE(TakeAnswer(*book, &host, own));
    EXPECT_EQ("+30.10", Cell(*book, 0));
}

TEST_F(TenLevel, TheRequestPairIsTheTenLevelAnswerAndItsPush)
{
    auto book = Make<CDrawRStockBSTen>(share);
    DispatchArgs lists(sequence);
    int16_t length = 0;
    const StockEntry* asked = nullptr;
    // One call yields two packets: the ten-level request goes into the dispatch lists, and the
    // push subscription is the return value.
    std::unique_ptr<uint8_t[]> push(book->BuildRequest(&asked, sequence, &length, &lists));
    ASSERT_NE(nullptr, push);
    // 20 bytes of head and one 8-byte key.
    ASSERT_EQ(28, length);
    ASSERT_EQ(1u, lists.packets.size());
    ASSERT_EQ(28, lists.lengths[0]);
    uint8_t expected[28] = {};
    PutValue<uint16_t>(expected, 0, 0x020A);
    expected[2] = sequence;
    PutValue<int32_t>(expected, 4, book->id);
    PutValue<StockKey>(expected, 8, share->key);
    PutValue<uint16_t>(expected, 16, 1);
    PutValue<StockKey>(expected, 20, share->key);
    // The whole packet is compared, so the bytes not set above must be zero too.
    EXPECT_EQ(0, std::memcmp(expected, lists.packets[0], 28));
    // The subscription differs from the request in its type alone; sequence, table id and keys are
    // the same.
    PutValue<uint16_t>(expected, 0, 0x0A0B);
    EXPECT_EQ(0, std::memcmp(expected, push.get(), 28));
    EXPECT_EQ(book->GetStockRecord(), asked);
    // The quote table asks for the plain quote.
    auto info = Make<CDrawRLevel2Info>(share);
    std::unique_ptr<uint8_t[]> quote(info->BuildRequest(nullptr, sequence, &length));
    ASSERT_NE(nullptr, quote);
    EXPECT_EQ(0x0201, ValueAt<uint16_t>(quote.get(), 0));
}

TEST_F(TenLevel, TheQuoteTableShowsLimitsTradesAndPerTradeVolume)
{
    auto info = Make<CDrawRLevel2Info>(share);
    ASSERT_TRUE(TakeAnswer(*info, &host, ShareQuote(share->key, sequence, 10100, 10000)));
    EXPECT_EQ("+10.10", Cell(*info, 0));
    EXPECT_EQ("+0.10", Cell(*info, 1));
    EXPECT_EQ("+1.00%", Cell(*info, 2));
    EXPECT_EQ("+100", Cell(*info, 3));      // 10000 shares in lots
    // The share's previous close is 10.00, as the change of +0.10 at 10.10 shows, so limits of ten
    // percent lie at 11.00 and 9.00.
    EXPECT_EQ("+11.00", Cell(*info, 6));    // 涨停
    EXPECT_EQ("-9.00", Cell(*info, 9 + 6)); // 跌停
    EXPECT_EQ("", Cell(*info, 16));          // no trade count yet
    // The trade count comes with the ten levels and the total volume with the quote, so the
    // per-trade cell needs both: 10000 / 20 = 500 shares, or 5 lots.
    ASSERT_TRUE(TakeAnswer(*info, &host, TenLevels(kTenLevelPush, 0, {share->key}, 10000, 300, 100, 20)));
    EXPECT_EQ("+20", Cell(*info, 7));        // 总笔
    EXPECT_EQ("+5", Cell(*info, 16));        // 每笔: 10000 shares over 20 trades, in lots
    EXPECT_FLOAT_EQ(300, info->bidTotal);
    EXPECT_FLOAT_EQ(100, info->askTotal);
    // Another stock's ten levels leave the totals.
    EXPECT_FALSE(TakeAnswer(*info, &host, TenLevels(kTenLevelPush, 0, {Share("600001")->key}, 10000, 1, 900, 3)));
    EXPECT_FLOAT_EQ(300, info->bidTotal);
}

TEST_F(TenLevel, TheStrengthBarsAreTheTotalsInProportion)
{
    auto info = Make<CDrawRLevel2Info>(share, RECT{0, 0, 300, 360});
    const RECT area{0, 0, 300, 360};
    info->SetBounds(&area, &host);
    ASSERT_TRUE(TakeAnswer(*info, &host, TenLevels(kTenLevelPush, 0, {share->key}, 10000, 300, 100, 20)));
    int bid = 0, ask = 0;
    info->BarPercents(&bid, &ask);
    // The larger total is 100 percent and the other is measured against it: 100 * 100 / 300 = 33,
    // rounded down.
    EXPECT_EQ(100, bid);
    EXPECT_EQ(33, ask);

    MemoryCanvas canvas(900, 400);
    info->Draw(&canvas.dc, CRect(0, 0, 900, 400));
    // Counts the bar's pixels along one line just below the top inset of a cell. The scan goes on
    // to the canvas edge instead of the cell's right edge, because a full bar is two cells long.
    auto runOf = [&](int cell, int topInset, auto isBar) {
        const POINT at = info->SplitCellIndex(cell);
        RECT rect;
        EXPECT_NE(0, info->GetCellRect(at.x, at.y, &rect));
        const int y = rect.top + topInset + 1;
        int n = 0;
        for (int x = rect.left; x < 900; ++x)
            if (isBar(canvas.dc.GetPixel(x, y)))
                ++n;
        return std::make_pair(n, static_cast<int>(rect.right - rect.left));
    };
    // A range of reds counts as the bar, so the test doesn't hang on one exact shade.
    const auto red = runOf(12, 2, [](COLORREF c) {
        return GetRValue(c) >= 160 && GetRValue(c) <= 210 && GetGValue(c) >= 50 && GetGValue(c) <= 100;
    });
    const auto green = runOf(11, 1, [](COLORREF c) {
        return GetGValue(c) >= 105 && GetGValue(c) <= 170 && GetRValue(c) >= 30 && GetRValue(c) <= 60;
    });
    // A cell without width would let the two comparisons below pass as 0 == 0.
    ASSERT_GT(red.second, 10);
    EXPECT_EQ(2 * red.second, red.first);
    // The product is divided last, as whole numbers, so the expected length loses its fraction
    // once.
    EXPECT_EQ(2 * green.second * 33 / 100, green.first);
}

TEST_F(TenLevel, RandomAndMutatedAnswersNeverReadPastTheirEnd)
{
    GuardedBytes guard;
    auto book = Make<CDrawRStockBSTen>(share);
    auto info = Make<CDrawRLevel2Info>(share);
    std::vector<std::vector<uint8_t>> seeds = {
        TenLevels(kTenLevelRequest, sequence, {Share("600001")->key, share->key}, 10000, 3, 4, 5),
        TenLevels(kTenLevelPush, 0, {share->key}, 10000, 3, 4, 5), ShareQuote(share->key, sequence, 10000, 500)};
    // A valid quote body under other types sends the same bytes down other reading paths. The
    // content needn't make sense for the type.
    for (uint16_t type : {0x0A01, 0x0301, 0x0305, 0x0304}) {
        std::vector<uint8_t> p = ShareQuote(share->key, sequence, 10000, 500);
        PutValue<uint16_t>(p.data(), 0, type);
        seeds.push_back(p);
    }
    // Both tables get each packet and keep their state between packets. Offset 16 is where these
    // answers hold their entry count.
    FeedMutatedAnswers(guard, seeds, 114, [&](CommNotify& n, std::mt19937& random) {
        TakeInEveryMode({book.get(), info.get()}, &host, n, random);
    }, {16}, 4);
}

}  // namespace
