// The price distribution table over fed answers and pushes.
#include <gtest/gtest.h>
#include <random>
#include "chartlib/settings/PublicData.h"
#include "tickdesk/reports/GridSpread.h"
#include "tickdesk/reports/tests/DetailTablesFixture.h"
#include "tickdesk/reports/tests/GuardedBytes.h"

namespace {

constexpr MarketType kIndexMarket = 0x1200;

// Prices are whole thousandths, so 10100 is 10.10. Fields that aren't named here stay zero.
DetailTick Tick(int16_t minute, int32_t price, int32_t volume, int32_t bid, int32_t ask)
{
    DetailTick tick = {};
    tick.minute = minute;
    tick.price = price;
    tick.volume = volume;
    tick.bid = bid;
    tick.ask = ask;
    return tick;
}

class SpreadTest : public DetailTablesTest {
protected:
    // The base sets up its own markets first; the index market is then added for the tests that
    // need an instrument whose pushes aren't split.
    void SetUp() override
    {
        DetailTablesTest::SetUp();
        RegisterMarketInfo(BuildMarket(0x1200, kDetailMarketDate,
                                       {{"指数", kIndexMarket, 1000, 2, {{"1A0001", "综合指数", "ZHZS", 3000000}}}}));
    }
    // Builds a tick answer: a head of 16 bytes, the number of ticks at 16, and the ticks from 20
    // on with 24 bytes each. Two ticks make 20 + 48 = 68 bytes.
    std::vector<uint8_t> TickAnswer(CGridSpread& table, const StockKey& key, const std::vector<DetailTick>& ticks)
    {
        std::vector<uint8_t> packet = Head(0x0601, table.RequesterId(), key, 20 + 24 * ticks.size());
        PutValue<int32_t>(packet.data(), 16, static_cast<int32_t>(ticks.size()));
        // An empty vector may have a null data pointer, which memcpy must not be given.
        if (!ticks.empty())
            std::memcpy(packet.data() + 20, ticks.data(), 24 * ticks.size());
        return packet;
    }
    // The prices in the order the levels are stored, which is descending by price and doesn't
    // follow the sorting of the rows.
    static std::vector<int32_t> Prices(const CGridSpread& table)
    {
        std::vector<int32_t> prices;
        for (const PriceLevel& level : table.GetLevels())
            prices.push_back(level.price);
        return prices;
    }
    const StockKey stock = Key(kShanghaiA, "600000");
};

TEST_F(SpreadTest, RequestIsTheTickRequestAndHongKongAlsoSubscribesToTrades)
{
    for (MarketType type : {kShanghaiA, kHongKong}) {
        const char* code = type == kHongKong ? "00700 " : "600000";
        auto table = Open<CGridSpread>(type, code);
        std::vector<const StockEntry*> stocks;
        std::vector<uint8_t*> extra;
        std::vector<int> lengths;
        int length = 0;
        // The main packet is held by the unique_ptr. The packets in the extra list belong to the
        // caller as well and are freed one by one below.
        std::unique_ptr<uint8_t[]> packet(table->MakeReportRequest(nullptr, 0x21, &length, 0, &stocks, &extra, &lengths));
        ASSERT_EQ(28, length);
        const StockKey key = Key(type, code);
        std::vector<uint8_t> expected(28);
        // The 28 bytes hold the code at 0, the given byte 0x21 at 2, the requester at 4, the
        // stock's key at 8, the count 1 at 16 and the same key again at 20. What isn't written
        // stays zero, and the comparison covers that too.
        WriteU16(expected.data(), 0x0601);
        expected[2] = 0x21;
        WriteU32(expected.data() + 4, table->RequesterId());
        std::memcpy(expected.data() + 8, &key, 8);
        WriteU16(expected.data() + 16, 1);
        std::memcpy(expected.data() + 20, &key, 8);
        EXPECT_EQ(expected, std::vector<uint8_t>(packet.get(), packet.get() + 28));
        ASSERT_EQ(type == kHongKong ? 1u : 0u, extra.size());
        if (!extra.empty()) {
            // The subscription for Hong Kong differs from the request in its code alone, so the
            // expected bytes are used again.
            WriteU16(expected.data(), 0x0A06);
            EXPECT_EQ(expected, std::vector<uint8_t>(extra[0], extra[0] + 28));
            EXPECT_EQ(28, lengths[0]);
            delete[] extra[0];
        }
    }
    auto table = Open<CGridSpread>(kShanghaiA, "600000");
    EXPECT_EQ(CString("[F2分价报表]"), table->GetName());
    // The ids in the order they are shown. They don't run in sequence: 11068, the inner volume,
    // comes last.
    const int order[] = {11066, 11067, 11069, 11070, 11068};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i, table->LookupColumnIndex(order[i]));
}

TEST_F(SpreadTest, TicksSplitByTheNearerQuoteAndAnOddMidpointUnitIsNotAttributed)
{
    // Outside Hong Kong a tick carries the day's volume so far, so each one counts with its
    // difference from the tick before.
    auto table = Open<CGridSpread>(kShanghaiA, "600000", 0, 1600, 560);
    ASSERT_EQ(1, Feed(*table, TickAnswer(*table, stock,
                                         {Tick(1, 10100, 1000, 10090, 10100),   // at the ask: outer
                                          Tick(2, 10000, 1300, 10000, 10010),   // at the bid: inner
                                          Tick(3, 10050, 1601, 10000, 10100),   // midway, odd delta 301
                                          Tick(4, 10050, 1601, 10000, 10100),   // same volume: skipped
                                          Tick(241, 10060, 1601, 10000, 10100)  // after the session, new price
                                         })));
    // Highest price first. The tick after the session still opens a level at 10060, although it
    // brings no volume.
    EXPECT_EQ((std::vector<int32_t>{10100, 10060, 10050, 10000}), Prices(*table));
    const auto& levels = table->GetLevels();
    EXPECT_EQ(1000, levels[0].outer);
    EXPECT_EQ(0, levels[0].inner);
    // 1300 less the 1000 before it is 300, traded at the bid and so inner.
    EXPECT_EQ(300, levels[3].inner);
    // 1601 less 1300 is 301. Each side gets half, cut to 150, and the last unit counts only in the
    // level's volume.
    EXPECT_EQ(301, levels[2].volume);
    EXPECT_EQ(300, levels[2].inner + levels[2].outer);  // one unit less than the level
    EXPECT_EQ(0, levels[1].volume);
    // The day's volume is the last total received, and here also the sum of the levels: 1000 + 300
    // + 301.
    EXPECT_EQ(1601, table->GetDayVolume());
    int index = -1;
    EXPECT_TRUE(table->FindLevel(10050, &index));
    EXPECT_EQ(2, index);
    EXPECT_FALSE(table->FindLevel(10070, &index));
    // For a price that isn't there the index is the place where it would go: 10070 belongs before
    // 10060, at 1, and a price below all the others belongs at the end, at 4.
    EXPECT_EQ(1, index);
    EXPECT_FALSE(table->FindLevel(1, &index));
    EXPECT_EQ(4, index);
    EXPECT_EQ(CString("+10.10"), CellText(*table, 1, 11066));
}

TEST_F(SpreadTest, AMidpointPushGivesTheOddUnitToOuterAndAnIndexPushIsNotSplit)
{
    auto table = Open<CGridSpread>(kShanghaiA, "600000");
    // This tick sets the starting total of 1000 against which the pushes below are measured.
    Feed(*table, TickAnswer(*table, stock, {Tick(1, 10100, 1000, 10090, 10100)}));
    const int rows = table->GetRowCount();
    ASSERT_EQ(1, Feed(*table, QuotePush(stock, 10050, 1301, 10000, 10100)));
    ASSERT_EQ(2u, table->GetLevels().size());
    const PriceLevel mid = table->GetLevels()[1];
    EXPECT_EQ(301, mid.volume);
    // The push brings 1301 - 1000 = 301. Inner gets 150 and outer the remaining 151, so here the
    // two sides add up to the level, unlike in a tick answer.
    EXPECT_EQ(150, mid.inner);
    EXPECT_EQ(151, mid.outer);
    EXPECT_EQ(rows + 1, table->GetRowCount());
    // No new volume at a new price adds no level.
    Feed(*table, QuotePush(stock, 9000, 1301, 8990, 9010));
    // This is another difference from a tick answer, where a new price makes a level even without
    // volume.
    EXPECT_EQ(2u, table->GetLevels().size());

    auto index = Open<CGridSpread>(kIndexMarket, "1A0001");
    const StockKey indexKey = Key(kIndexMarket, "1A0001");
    Feed(*index, TickAnswer(*index, indexKey, {Tick(1, 3000000, 1000, 0, 0)}));
    Feed(*index, QuotePush(indexKey, 3000000, 1500, 2999000, 3000000));
    ASSERT_EQ(1u, index->GetLevels().size());
    EXPECT_EQ(1500, index->GetLevels()[0].volume);
    // The 1000 of the tick answer were split, but the 500 of the push went into the level's volume
    // alone. For an index the two sides can thus be less than the volume.
    EXPECT_EQ(1000, index->GetLevels()[0].inner + index->GetLevels()[0].outer);  // the push added no split
}

TEST_F(SpreadTest, HongKongTradesCountWithTheirOwnVolume)
{
    auto table = Open<CGridSpread>(kHongKong, "00700 ");
    const StockKey key = Key(kHongKong, "00700 ");
    // The third trade has the same volume as the second. Read as a running total it would be
    // skipped as no change; as a trade it counts in full.
    Feed(*table, TickAnswer(*table, key, {Tick(1, 300000, 200, 299800, 300000), Tick(2, 300000, 300, 299800, 300000),
                                          Tick(3, 299800, 300, 299800, 300000)}));
    ASSERT_EQ(2u, table->GetLevels().size());
    // 200 + 300, both at the ask. Taken as differences they would make only 300.
    EXPECT_EQ(500, table->GetLevels()[0].volume);
    EXPECT_EQ(500, table->GetLevels()[0].outer);
    EXPECT_EQ(300, table->GetLevels()[1].inner);
}

TEST_F(SpreadTest, ShareColumnUsesTheLevelSumAndSortingKeepsMergesOnTheirPrice)
{
    auto table = Open<CGridSpread>(kShanghaiA, "600000");
    Feed(*table, TickAnswer(*table, stock, {Tick(1, 10300, 100, 10290, 10300), Tick(2, 10200, 400, 10190, 10200),
                                            Tick(3, 10100, 1000, 10090, 10100)}));
    // The levels hold 100, 300 and 600, so the lowest price in row 3 has 600 of 1000.
    EXPECT_EQ(CString("60.00  "), CellText(*table, 3, 11069));
    table->SetSortDirection(0);
    table->SortByColumn(11067);
    // Sorting changes the row order alone, which lists level indexes: the largest volume is at
    // level 2. The levels stay in order of price, and the search for a price relies on that.
    EXPECT_EQ((std::vector<int>{2, 1, 0}), table->GetRowOrder());
    EXPECT_EQ((std::vector<int32_t>{10300, 10200, 10100}), Prices(*table));
    // A push at a new price while sorted by volume still lands between its neighbours in price.
    Feed(*table, QuotePush(stock, 10250, 1200, 10240, 10250));
    EXPECT_EQ((std::vector<int32_t>{10300, 10250, 10200, 10100}), Prices(*table));
    // 1200 - 1000 = 200 for the new level.
    EXPECT_EQ(200, table->GetLevels()[1].volume);
    // and a push at an existing price adds to that price's level.
    Feed(*table, QuotePush(stock, 10200, 1250, 10190, 10200));
    // 1250 - 1200 = 50 on top of the 300 already there.
    EXPECT_EQ(350, table->GetLevels()[2].volume);
    // By volume the rows are now 600, 350, 200 and 100, so the third one is the new level at
    // 10250. The new level has taken its place in the sorted rows as well.
    EXPECT_EQ(10250, table->LevelAtRow(3)->price);
    // The base is the sum of all levels: 100 + 200 + 350 + 600 = 1250.
    EXPECT_EQ(100.0 * 350 / 1250, table->GetSortValue(&table->GetLevels()[2], nullptr, 11069));
}

TEST_F(SpreadTest, ForeignExchangeTakesNothingAndRandomTickAnswersStayInTheirBytes)
{
    auto forex = Open<CGridSpread>(kForex, "USDJPY");
    // The answer is well formed, so the 0 comes from the market type and not from the bytes.
    EXPECT_EQ(0, Feed(*forex, TickAnswer(*forex, Key(kForex, "USDJPY"), {Tick(1, 100, 100, 99, 101)})));
    EXPECT_TRUE(forex->GetLevels().empty());

    // A fixed seed, so a failing round can be found again by its number.
    std::mt19937 random(125);
    auto table = Open<CGridSpread>(kHongKong, "00700 ");
    const StockKey key = Key(kHongKong, "00700 ");
    for (int round = 0; round < 2000; ++round) {
        // From no tick up to nine. The prices below take only five values, so both new levels and
        // hits on existing ones come up often.
        std::vector<DetailTick> ticks(random() % 10);
        for (auto& t : ticks)
            t = Tick(static_cast<int16_t>(random()), static_cast<int32_t>(random() % 5),
                     static_cast<int32_t>(random()), static_cast<int32_t>(random()), static_cast<int32_t>(random()));
        std::vector<uint8_t> packet = TickAnswer(*table, key, ticks);
        // The code is stored low byte first, so these two bytes read as 0x0A06.
        if (round % 2)
            packet[0] = 0x06, packet[1] = 0x0A;  // the same bytes as a trade push
        // In about half of the rounds the count no longer fits the ticks that follow, and it may
        // be negative or huge.
        if (random() % 2)
            PutValue<int32_t>(packet.data(), 16, static_cast<int32_t>(random()));
        // Cuts the packet at a random length; the + 1 lets the full length come up too. The cut
        // may fall inside the head, the count or a tick.
        packet.resize(random() % (packet.size() + 1));
        // The buffer has exactly the length of the cut packet, so the data the table is given ends
        // where the packet ends.
        GuardedBytes bytes(packet.size());
        if (!packet.empty())
            std::memcpy(bytes.data(), packet.data(), packet.size());
        CommNotify notify = {};
        notify.subKind = kCommComplete;
        notify.total = static_cast<int32_t>(packet.size());
        notify.data = bytes.data();
        table->OnCommData(&notify);
        // Strictly descending means ordered and without a price twice. The loop begins at 1
        // because each level is compared with the one before it.
        for (size_t i = 1; i < table->GetLevels().size(); ++i)
            ASSERT_GT(table->GetLevels()[i - 1].price, table->GetLevels()[i].price) << "round " << round;
        // Each level needs its row, also after a packet that was taken only in part or not at all.
        ASSERT_EQ(table->GetLevels().size(), table->GetRowOrder().size());
    }
}

}  // namespace

#include <cmath>
#include "platform/classlib/DC.h"
#include "tickdesk/reports/SpreadBars.h"

namespace {

TEST(SpreadBarsTest, BarsGrowFromTheOuterEdgesAndValuesOutsideTheScaleDrawNone)
{
    // A cell 100 wide and 20 high that doesn't start at 0, so a place computed without the cell's
    // left edge would show.
    const RECT cell = {100, 0, 200, 20};
    RECT bar = {};
    ASSERT_TRUE(SpreadBarRect(cell, 50, 0, 100, true, &bar));
    // The flag true puts the bar at the left side, 3 pixels in from the edge; the same inset
    // applies at the top and the bottom.
    EXPECT_EQ(103, bar.left);
    EXPECT_EQ(103 + 35, bar.right);
    EXPECT_EQ(3, bar.top);
    EXPECT_EQ(17, bar.bottom);
    ASSERT_TRUE(SpreadBarRect(cell, 100, 0, 100, false, &bar));
    EXPECT_EQ(197, bar.right);
    // The full value gives the longest bar: 0.7 × 100 - 6 = 64 pixels, measured from the right
    // side this time.
    EXPECT_EQ(197 - 64, bar.left);
    ASSERT_TRUE(SpreadBarRect(cell, 0, 0, 100, false, &bar));
    EXPECT_EQ(1, bar.right - bar.left);  // at least one pixel
    EXPECT_FALSE(SpreadBarRect(cell, 101, 0, 100, true, &bar));  // above the scale
    EXPECT_FALSE(SpreadBarRect(cell, 5, 5, 5, true, &bar));      // an empty scale
    // A cell 6 pixels wide has nothing left between the two insets of 3.
    EXPECT_FALSE(SpreadBarRect(RECT{0, 0, 6, 20}, 5, 0, 10, true, &bar));
    // The two bar columns share what the others leave: (500 - 200 - 2) / 2 = 149.
    EXPECT_EQ(149, SpreadBarColumnWidth(500, 200));
    // When the other columns are wider than the section, the result is 0 and not a negative width.
    EXPECT_EQ(0, SpreadBarColumnWidth(100, 200));
}

TEST_F(SpreadTest, BarScaleFollowsTheWiderRangeAndTheBarColumnsFillTheSection)
{
    auto table = Open<CGridSpread>(kShanghaiA, "600000");
    double low = -1, high = -1;
    // The false result has to be checked before the numbers are used, since without split volume
    // there is no scale.
    EXPECT_FALSE(table->GetBarScale(&low, &high));  // nothing traded: both columns blank
    Feed(*table, TickAnswer(*table, stock, {Tick(1, 10100, 1000, 10090, 10100), Tick(2, 10200, 3000, 10190, 10200)}));
    ASSERT_TRUE(table->GetBarScale(&low, &high));
    EXPECT_EQ(0.0, low);
    // The second tick brings 3000 - 1000 = 2000 shares at the ask, which is 20 lots of 100.
    EXPECT_EQ(20.0, high);  // only outer volume: the largest outer volume in lots
    const int inner = table->LookupColumnIndex(11068);
    const int outer = table->LookupColumnIndex(11070);
    // The second width shows that the bar columns are fitted again when the window changes size.
    for (int width : {780, 600}) {
        table->MoveWindow(0, 0, width, 500);
        EXPECT_EQ(table->GetColumnWidth(inner), table->GetColumnWidth(outer));
        int used = 0;
        for (int col = 0; col < table->GetColumnCount(); ++col)
            if (col != inner && col != outer)
                used += table->GetColumnWidth(col);
        // The same rule as in SpreadBarColumnWidth, worked out here from the widths the table
        // really has.
        EXPECT_EQ((table->GetSectionWidth() - used - 2) / 2, table->GetColumnWidth(inner)) << width;
    }
}

}  // namespace

namespace {

// A cell of the table painted into a memory bitmap; the colour at x, y of the cell.
class CellPainting {
public:
    // The cell is painted at its place in the table, so the bitmap has to reach from the origin to
    // the cell's far corner, with 10 pixels to spare.
    CellPainting(CGridSpread& table, int row, int col) : m_dc(::CreateCompatibleDC(NULL))
    {
        table.GetCellRect(row, col, &m_rect);
        m_bitmap = ::CreateBitmap(m_rect.right + 10, m_rect.bottom + 10, 1, 32, nullptr);
        m_old = ::SelectObject(m_dc, m_bitmap);
        // The CDC only borrows the handle for the drawing. It must be detached before it goes out
        // of scope, or it would delete the context that At still reads from.
        CDC dc;
        dc.Attach(m_dc);
        table.DrawCell(&dc, row, col, &m_rect, TRUE);
        dc.Detach();
    }
    // The earlier bitmap is selected back first, because GDI doesn't delete a bitmap that is still
    // selected into a context. The context goes last.
    ~CellPainting()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    // Takes coordinates within the cell and moves them to the cell's place in the bitmap.
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, m_rect.left + x, m_rect.top + y); }
    int Width() const { return m_rect.right - m_rect.left; }
    int Height() const { return m_rect.bottom - m_rect.top; }

private:
    HDC m_dc;
    HBITMAP m_bitmap = NULL;
    HGDIOBJ m_old = NULL;
    RECT m_rect = {};
};

TEST_F(SpreadTest, OnlyOuterVolumePaintsOuterBarsAtTheirComputedPlaceAndNoInnerBars)
{
    // A wide table, so that the bars are long enough to be probed at single pixels.
    auto table = Open<CGridSpread>(kShanghaiA, "600000", 0, 900, 500);
    Feed(*table, TickAnswer(*table, stock, {Tick(1, 10100, 1000, 10090, 10100), Tick(2, 10200, 3000, 10190, 10200)}));
    const int outer = table->LookupColumnIndex(11070);
    const int inner = table->LookupColumnIndex(11068);
    // Row 1 is the highest price, 10200 with the largest outer volume: a full-length bar.
    CellPainting full(*table, 1, outer);
    ASSERT_GT(full.Width(), 40);
    // The middle of the height lies well inside the bar, clear of the insets at the top and the
    // bottom.
    const int y = full.Height() / 2;
    // The bar's left end by the rule of SpreadBarRect: a cell 100 wide would give 100 - 3 - 64 =
    // 33.
    const int barLeft = full.Width() - 3 - static_cast<int>(std::lround(0.7 * full.Width() - 6));
    // Two pixels from the right edge is still the inset of 3, and five pixels is already the bar.
    EXPECT_NE(full.At(full.Width() - 2, y), full.At(full.Width() - 5, y));  // inside the bar vs the inset
    EXPECT_EQ(full.At(full.Width() - 5, y), full.At(barLeft + 1, y));
    // Row 2 holds half of it: the bar starts halfway along.
    CellPainting half(*table, 2, outer);
    // 10100 has 1000 outer shares against the largest 2000, so the length is multiplied by 0.5.
    const int halfLeft = half.Width() - 3 - static_cast<int>(std::lround((0.7 * half.Width() - 6) * 0.5));
    EXPECT_EQ(full.At(full.Width() - 5, y), half.At(halfLeft + 1, y));
    // The probe keeps 3 pixels away from the computed end, so rounding by a pixel doesn't decide
    // the result.
    EXPECT_NE(full.At(full.Width() - 5, y), half.At(halfLeft - 3, y));
    // No inner volume: the inner cell has no bar colour anywhere along its middle.
    CellPainting none(*table, 1, inner);
    // The bar's colour is taken from the painted full bar, so this check needs no colour value of
    // its own.
    for (int x = 0; x < none.Width(); ++x)
        ASSERT_NE(full.At(full.Width() - 5, y), none.At(x, y)) << x;
}

}  // namespace

namespace {

// Looks a display colour up by its id. The static loads the default settings on the first call
// only, and an id without an entry gives a colour of its own, RGB(1, 2, 3).
COLORREF DisplayColour(int16_t id)
{
    static const bool loaded = GetPublicData()->LoadDefaults() != 0;
    (void)loaded;
    ColorItem* item = GetPublicData()->GetColorMember(id);
    return item != nullptr ? item->color : RGB(1, 2, 3);
}

// Whether the colour appears in the columns [from, to) of the painted cell.
bool HasColour(const CellPainting& painting, COLORREF colour, int from, int to)
{
    // The range is cut to the cell, so callers may pass rough limits, and a range that ends up
    // empty finds nothing.
    for (int x = std::max(0, from); x < std::min(to, painting.Width()); ++x)
        for (int y = 0; y < painting.Height(); ++y)
            if (painting.At(x, y) == colour)
                return true;
    return false;
}

TEST_F(SpreadTest, BarValuesSitInTheOuterThirtyPercentAndTextColumnsTakeTheirColours)
{
    const COLORREF rise = DisplayColour(9), fall = DisplayColour(10), volume = DisplayColour(12);
    // If both lookups failed they would return the same substitute colour, and the checks below
    // couldn't tell rise from fall.
    ASSERT_NE(rise, fall);
    auto table = Open<CGridSpread>(kShanghaiA, "600000", 0, 900, 500);
    // The first tick trades at its bid and becomes 1000 inner; the second trades at its ask and
    // becomes 2000 outer. Each price thus has volume on one side only.
    Feed(*table, TickAnswer(*table, stock, {Tick(1, 10100, 1000, 10100, 10110), Tick(2, 10200, 3000, 10190, 10200)}));
    // Row 2, 10100: 1000 shares at the bid, a full inner bar; its value in the fall colour on the right.
    CellPainting inner(*table, 2, table->LookupColumnIndex(11068));
    const int w = inner.Width();
    // The inner bar is drawn in from the left and ends near 70 percent of the width, so this
    // colour found further right must come from the number.
    EXPECT_TRUE(HasColour(inner, fall, static_cast<int>(0.7 * w) + 4, w));  // past the bar's end
    // Row 1, 10200: only outer volume; its value in the rise colour on the left, nothing in the middle.
    CellPainting outer(*table, 1, table->LookupColumnIndex(11070));
    // The outer bar comes in from the right, so its number stands in the left 30 percent.
    EXPECT_TRUE(HasColour(outer, rise, 0, static_cast<int>(0.3 * outer.Width())));
    for (int id : {11067, 11069}) {
        CellPainting text(*table, 1, table->LookupColumnIndex(id));
        EXPECT_TRUE(HasColour(text, volume, 0, text.Width())) << id;
    }
    // The user can't drag any of the five columns, which keeps the two bar columns at the widths
    // computed for them.
    for (int id : {11066, 11067, 11068, 11069, 11070})
        EXPECT_FALSE(table->IsColumnResizable(table->LookupColumnIndex(id))) << id;
}

TEST_F(SpreadTest, WithNoSplitVolumeBothBarColumnsStayBlank)
{
    auto table = Open<CGridSpread>(kShanghaiA, "600000", 0, 900, 500);
    // One share midway between bid and ask: volume at the price, nothing inner or outer.
    Feed(*table, TickAnswer(*table, stock, {Tick(1, 10100, 1, 10000, 10200)}));
    // Half of one share, cut to a whole number, is 0 for each side. The level exists, but there is
    // nothing to take a scale from.
    ASSERT_EQ(1, table->GetLevels()[0].volume);
    for (int id : {11068, 11070}) {
        CellPainting cell(*table, 1, table->LookupColumnIndex(id));
        for (int x = 0; x < cell.Width(); ++x)
            ASSERT_EQ(RGB(0, 0, 0), cell.At(x, cell.Height() / 2)) << id << " at " << x;  // not painted at all
    }
}

}  // namespace
