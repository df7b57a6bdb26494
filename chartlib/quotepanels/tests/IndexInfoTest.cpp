/*
 * Tests the two-strip index table from two sides: Fill is called directly with a decoded block,
 * and complete answers go through TakeAnswer. IndexFields writes the raw block, which
 * LoadIndexBlock decodes for the Fill tests and which the answer tests place inside a quote entry,
 * an index answer or a trend answer. The fixture's table shows 1A0001, whose previous close is
 * 3000.00; signs and percentages are measured against it until history mode brings a close of its
 * own. Prices are scaled by 1000, so 3030000 reads 3030.00. The last test feeds in randomly
 * altered answers.
 */
#include <random>
#include <string>
#include "QuoteAnswers.h"
#include "TableFixture.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/TrendDayPane.h"
#include "chartlib/quotepanels/DrawRIndexInfo.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/NoValueText.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

// Raw values of one index block. Fields default to zero, so a test sets just those it needs.
struct IndexFields {
    int32_t open = 0, high = 0, low = 0, last = 0;
    uint32_t volume = 0;
    float amount = 0;
    int16_t rising = 0, falling = 0, issues = 0;
    uint32_t bid = 0, ask = 0;
    int16_t issuesWide = 0;
    // `at` needs at least 60 bytes, since the last field ends at 58 + 2. The gaps at 30 to 31 and
    // 40 to 57 keep whatever the buffer held.
    void WriteTo(uint8_t* at) const
    {
        PutValue<int32_t>(at, 0, open);
        PutValue<int32_t>(at, 4, high);
        PutValue<int32_t>(at, 8, low);
        PutValue<int32_t>(at, 12, last);
        PutValue<uint32_t>(at, 16, volume);
        PutValue<float>(at, 20, amount);
        PutValue<int16_t>(at, 24, rising);
        PutValue<int16_t>(at, 26, falling);
        PutValue<int16_t>(at, 28, issues);
        PutValue<uint32_t>(at, 32, bid);
        PutValue<uint32_t>(at, 36, ask);
        PutValue<int16_t>(at, 58, issuesWide);
    }
};

// Reports a fixed shown day as yyyymmdd, the same day that the history answers below carry at byte
// 16.
class TrendPane : public CCutBase, public ZqTrendDayPane {
public:
    int32_t GetShownDay() const override { return 20070305; }
};

class IndexPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        RegisterFixtureMarkets();
        host.SetDataObject(&data);
        sequence = AdvanceRequestSequence(1);
        index = Find("1A0001");
        table = std::make_unique<CDrawRIndexInfo>(nullptr);
        // The tables built further down go through the same order before they are filled: SetHost,
        // BuildRows, SetStocks.
        table->SetHost(&host);
        ASSERT_EQ(1, table->BuildRows(&host));
        table->SetStocks(index, 1, &host);
    }
    void TearDown() override
    {
        // Tests point activePane at a local TrendPane, which is gone when TearDown runs, so the
        // pointer is dropped before the table and the host are destroyed.
        host.activePane = nullptr;
        host.SetDataObject(nullptr);
    }
    static StockEntry* Find(const char* code)
    {
        const StockKey key = FixtureKey(0x1100, code);
        return FindStockOrDefault(&key, false);
    }
    std::vector<uint8_t> Quote(const IndexFields& f, const StockKey& other)
    {
        std::vector<uint8_t> p = AnswerHead(0x0201, sequence, index->key, 0, 20);
        // `other` stands before the index, so code that took the first entry would show the wrong
        // stock.
        AppendQuoteEntry(p, other);
        const size_t at = AppendQuoteEntry(p, index->key);
        f.WriteTo(p.data() + at + 192);
        return p;
    }
    std::string Cell(int i) { return static_cast<const char*>(CellOf(*table, i)); }

    PlainHost host;
    MainDataObject data;
    uint8_t sequence = 0;
    StockEntry* index = nullptr;
    std::unique_ptr<CDrawRIndexInfo> table;
};

TEST_F(IndexPanel, TwoStripsOfElevenRows)
{
    ASSERT_EQ(22u, table->rowDefs.size());
    EXPECT_EQ(11, table->rowsPerGroup);
    EXPECT_EQ(2, table->groups);
    EXPECT_STREQ("成交", table->rowDefs[0]->label);
    EXPECT_STREQ("下跌家数", table->rowDefs[10]->label);
    // With eleven rows to a strip, row 11 opens the second one; the labels checked there start
    // with a blank.
    EXPECT_STREQ(" 昨收", table->rowDefs[11]->label);
    EXPECT_STREQ(" 委差", table->rowDefs[16]->label);
    // valueColor is a pointer, so the colour behind it is compared. These two rows have a fixed
    // colour from the settings.
    EXPECT_EQ(SettingColor(11), *table->rowDefs[20]->valueColor);
    EXPECT_EQ(SettingColor(10), *table->rowDefs[21]->valueColor);
    EXPECT_EQ(0x2Au, table->rowDefs[1]->flags);
    for (int row : {4, 5, 7, 10, 15, 16, 18})
        EXPECT_NE(kLineNoSeparator, table->rowDefs[row]->separatorPenStyle) << row;
    EXPECT_EQ("[大盘-右小图基本信息]", table->GetName());
}

TEST_F(IndexPanel, FillWritesTheCounts)
{
    struct Case {
        int16_t issues, rising, falling, wide;
        const char *risingText, *flatText, *fallingText;
    };
    // Flat is issues - rising - falling: 1200 - 700 - 400 = 100. In the third case 10 - 3 - 9 = -2
    // is raised to zero, and a zero count shows as "--". In the last, the wide count gives 20 - 3
    // - 4 = 13 where the narrow one would give 3.
    const Case cases[] = {
        {1200, 700, 400, 0, " 700", " 100", " 400"},
        {1200, 0, 400, 0, " -- ", " 800", " 400"},
        {10, 3, 9, 0, " 3 ", " -- ", " 9 "},  // never fewer than none flat
        {10, 3, 4, 20, " 3 ", " 13", " 4 "},  // the wide count first
    };
    for (const Case& c : cases) {
        IndexFields f;
        f.issues = c.issues, f.rising = c.rising, f.falling = c.falling, f.issuesWide = c.wide;
        uint8_t block[80] = {};
        f.WriteTo(block);
        IndexQuoteBlock b;
        // Fill takes a decoded block, so the raw bytes pass through LoadIndexBlock first, which is
        // told how many there are.
        ASSERT_TRUE(CDrawRIndexInfo::LoadIndexBlock(block, sizeof block, &b));
        table->Fill(b, nullptr, 0);
        EXPECT_EQ(c.risingText, Cell(19)) << c.rising;
        EXPECT_EQ(c.flatText, Cell(20)) << c.rising;
        EXPECT_EQ(c.fallingText, Cell(21)) << c.rising;
        EXPECT_EQ(" ", Cell(8));
    }
}

TEST_F(IndexPanel, FillWritesPricesRatiosAndAmounts)
{
    IndexFields f;
    f.open = 3010000, f.high = 3060000, f.low = 2970000, f.last = 3030000;
    f.bid = 300, f.ask = 100, f.amount = 50, f.volume = 5000;
    uint8_t block[80] = {};
    f.WriteTo(block);
    IndexQuoteBlock b;
    ASSERT_TRUE(CDrawRIndexInfo::LoadIndexBlock(block, sizeof block, &b));
    table->Fill(b, nullptr, 0);
    EXPECT_EQ("+3030.00", Cell(0));
    // The latest price of 3030.00 against 3000.00 gives +30.00, and 30 / 3000 is +1.00%.
    EXPECT_EQ("+30.00", Cell(1));
    EXPECT_EQ("+1.00%", Cell(2));
    EXPECT_EQ(" 5000", Cell(3));
    EXPECT_EQ("-5000", Cell(4));  // 50 hundreds, as a whole number
    // Bid and ask totals give (300 - 100) / (300 + 100) = 50%. The range in cell 15 is (3060 -
    // 2970) / 3000 = 3%.
    EXPECT_EQ("+50.00%", Cell(5));
    EXPECT_EQ(" 3000.00", Cell(11));
    EXPECT_EQ("+3.00%", Cell(15));  // (high - low) of the previous close
    EXPECT_EQ("+200", Cell(16));
    EXPECT_EQ("+300", Cell(17));
    EXPECT_EQ("+100", Cell(18));

    struct Range {
        uint32_t volume;
        float amount;
        const char *volumeText, *amountText;
    };
    // Amounts count in hundreds: 101 means 10100 and shows as 1万, 2500000 means 2.5亿. A value
    // right on a bound keeps the smaller unit: volume 10000 is written in full, and amount
    // 1000000, exactly 1亿, as 10000万.
    const Range ranges[] = {{10000, 101, " 10000", " 1万"}, {123456, 2500000, " 12万", " 2.50亿"},
                            {200000000, 1000000, " 2.00亿", " 10000万"}};
    for (const Range& r : ranges) {
        f.volume = r.volume, f.amount = r.amount;
        f.WriteTo(block);
        ASSERT_TRUE(CDrawRIndexInfo::LoadIndexBlock(block, sizeof block, &b));
        table->Fill(b, nullptr, 0);
        EXPECT_EQ(r.volumeText, Cell(3));
        EXPECT_EQ(r.amountText, Cell(4));
    }

    // Equal totals give no ratio; without a previous close no change and no range.
    f.ask = 300;
    f.WriteTo(block);
    ASSERT_TRUE(CDrawRIndexInfo::LoadIndexBlock(block, sizeof block, &b));
    // A second table is needed because the fixture's index has a previous close and 1A0002 has
    // none. Bid and ask are both 300 here, and the zero difference shows as no value instead of
    // 0%.
    CDrawRIndexInfo bare(nullptr);
    bare.SetHost(&host);
    ASSERT_EQ(1, bare.BuildRows(&host));
    bare.SetStocks(Find("1A0002"), 1, &host);
    bare.Fill(b, nullptr, 0);
    EXPECT_STREQ(kNoValueText, CellOf(bare, 2));
    EXPECT_STREQ(kNoValueText, CellOf(bare, 15));
    EXPECT_STREQ(kNoValueText, CellOf(bare, 5));
    // No data object, no values.
    host.SetDataObject(nullptr);
    // `b` still holds a full block, so the empty cell comes from the host having no data object.
    CDrawRIndexInfo orphan(nullptr);
    orphan.SetHost(&host);
    orphan.BuildRows(&host);
    orphan.SetStocks(index, 1, &host);
    orphan.Fill(b, nullptr, 0);
    EXPECT_STREQ("", CellOf(orphan, 0));
}

TEST_F(IndexPanel, AnswersGiveTheIndexBlock)
{
    IndexFields f;
    f.last = 3030000, f.rising = 5;
    // 0x0201: the entry of the index, wherever it stands.
    ASSERT_TRUE(TakeAnswer(*table, &host, Quote(f, Find("1A0002")->key)));
    EXPECT_EQ("+3030.00", Cell(0));
    EXPECT_EQ(" 5 ", Cell(19));
    std::vector<uint8_t> cut = Quote(f, Find("1A0002")->key);
    // The missing byte belongs to the last entry, the index's own, and the answer is refused as a
    // whole.
    EXPECT_FALSE(TakeAnswer(*table, &host, cut, cut.size() - 1));

    // The index answers: 80 bytes at +16.
    for (uint16_t type : {0x0702, 0x0704, 0x0706}) {
        std::vector<uint8_t> p = AnswerHead(type, sequence, index->key, 0, 96);
        // The price differs by type, so a cell left over from the previous round would fail:
        // 0x0702 gives 3000020, shown as 3000.02.
        f.last = 3000000 + 10 * (type - 0x0700);
        f.WriteTo(p.data() + 16);
        ASSERT_TRUE(TakeAnswer(*table, &host, p)) << type;
        EXPECT_EQ("+3000.0" + std::to_string(type - 0x0700), Cell(0));
        // The block ends at 16 + 80 = 96, so 95 bytes are one too few.
        EXPECT_FALSE(TakeAnswer(*table, &host, p, 95));
    }
    // A push of the index's own entry.
    std::vector<uint8_t> push = AnswerHead(0x0A01, 0, StockKey{}, 0, 20);
    // The head carries an empty key and sequence 0, so the entry's key is what ties this push to
    // the table.
    const size_t at = AppendQuoteEntry(push, index->key);
    f.last = 2900000;
    f.WriteTo(push.data() + at + 192);
    ASSERT_TRUE(TakeAnswer(*table, &host, push));
    EXPECT_EQ("-2900.00", Cell(0));

    // History mode: only the trend answers of the shown day, against their previous close.
    TrendPane trend;
    host.activePane = &trend;
    table->AddStyle(kTableHistoryMode);
    // The same kind of quote was taken above; with the history style on it is refused.
    EXPECT_FALSE(TakeAnswer(*table, &host, Quote(f, Find("1A0002")->key)));
    std::vector<uint8_t> history = AnswerHead(0x0304, sequence, index->key, 0, 24 + 80);
    // A trend answer has the day at 16, the previous close at 20 and the block at 24, which makes
    // 24 + 80 = 104 bytes.
    PutValue<int32_t>(history.data(), 16, 20070305);
    PutValue<int32_t>(history.data(), 20, 2800000);
    f.last = 2900000;
    f.WriteTo(history.data() + 24);
    ASSERT_TRUE(TakeAnswer(*table, &host, history));
    // 2900.00 had a '-' against 3000.00 in the push above. Here it is measured against the 2800.00
    // sent with the answer, so the sign turns to '+'.
    EXPECT_EQ("+2900.00", Cell(0));
    EXPECT_EQ(" 2800.00", Cell(11));
    // Nothing but the day changes, so the refusal comes from its mismatch with GetShownDay.
    PutValue<int32_t>(history.data(), 16, 20070302);
    EXPECT_FALSE(TakeAnswer(*table, &host, history));
}

TEST_F(IndexPanel, RandomAndMutatedAnswersNeverReadPastTheirEnd)
{
    GuardedBytes guard;
    TrendPane trend;
    // History mode needs a pane that names the shown day. The seeds carry the same day, so an
    // unaltered 0x0304 answer gets past that check.
    host.activePane = &trend;
    IndexFields f;
    f.last = 3000000, f.issues = 100;
    std::vector<std::vector<uint8_t>> seeds = {Quote(f, Find("1A0002")->key)};
    for (uint16_t type : {0x0702, 0x0705, 0x0304, 0x0309}) {
        // 104 bytes exactly fit a trend answer and leave 8 spare for an index answer such as
        // 0x0702, where the day written at 16 lands in the open price.
        std::vector<uint8_t> p = AnswerHead(type, sequence, index->key, 0, 104);
        PutValue<int32_t>(p.data(), 16, 20070305);
        seeds.push_back(p);
    }
    std::vector<uint8_t> push = AnswerHead(0x0A01, 0, StockKey{}, 0, 20);
    // The index's entry comes second, so altered bytes also strike the entry that has to be passed
    // to reach it.
    AppendQuoteEntry(push, Find("1A0002")->key);
    AppendQuoteEntry(push, index->key);
    seeds.push_back(push);
    // One table takes the whole run, so each answer meets the cells and state left by those before
    // it.
    FeedMutatedAnswers(guard, seeds, 106, [&](CommNotify& n, std::mt19937& random) {
        TakeInEveryMode({table.get()}, &host, n, random);
    });
}

}  // namespace
