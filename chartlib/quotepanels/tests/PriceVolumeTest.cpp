// The price-volume chart: how ticks become buy and sell volume per price, the grid and bar
// rules of its drawing, its cursor, requests and answers.
#include <cstring>
#include "TableFixture.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/TrendDayPane.h"
#include "chartlib/quotepanels/DrawRPriceVolume.h"
#include "chartlib/quotepanels/PanelGlobals.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/CommNotify.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

// Counts the hook calls, which tells a tick list request from a history request: the latter leaves
// the count unchanged.
class TickHost : public PlainHost {
public:
    void AfterTickListRequest() override { ++afterRequests; }
    int afterRequests = 0;
};

class TrendPane : public CCutBase, public ZqTrendDayPane {
public:
    int32_t GetShownDay() const override { return 20070305; }
};

// The volume is the running total of the day, not that of the tick; the chart works out the tick's
// share from the difference to the total before.
PriceVolumeTick Tick(int32_t price, int32_t cumulative, int32_t bid, int32_t ask)
{
    return PriceVolumeTick{0, price, cumulative, bid, ask};
}

void AppendTick(std::vector<uint8_t>& p, const PriceVolumeTick& t)
{
    // The offset is taken before the vector grows, and data() is fetched anew for each field
    // because growing may move the buffer.
    const size_t at = p.size();
    p.resize(at + kTickSize, 0);
    PutValue(p.data(), at, t.time);
    PutValue(p.data(), at + 4, t.price);
    PutValue(p.data(), at + 8, t.cumulativeVolume);
    PutValue(p.data(), at + 12, t.bid);
    PutValue(p.data(), at + 16, t.ask);
}

class PriceVolume : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        RegisterFixtureMarkets();
        host.SetDataObject(&data);
        const StockKey key = FixtureKey(0x1101, "600000");
        share = FindStockOrDefault(&key, false);
        ASSERT_NE(nullptr, share);
        chart.SetHost(&host);
        chart.SetStock(share, 1, &host);
        const RECT all{0, 0, 300, 300};
        chart.SetBounds(&all, &host);
    }
    // The data object is declared after the host and so destroyed first; the host must let go of
    // it before that.
    void TearDown() override { host.SetDataObject(nullptr); }
    void Add(std::initializer_list<PriceVolumeTick> ticks, bool full)
    {
        const std::vector<PriceVolumeTick> list(ticks);
        chart.AddTicks(list.data(), static_cast<int>(list.size()), full, 0);
    }
    // Points into the chart's own levels, so tests look a level up again after each change instead
    // of keeping the pointer.
    const PriceVolumeEntry* Level(int32_t price) const
    {
        for (const auto& level : chart.levels)
            if (level.price == price)
                return &level;
        return nullptr;
    }
    bool Update(const std::vector<uint8_t>& packet)
    {
        return TakeAnswer(chart, packet, &host);
    }
    // The stated count is written as given and not adjusted to what is appended later, so a test
    // can state 1000 ticks and send two.
    std::vector<uint8_t> Head(uint16_t type, int32_t count)
    {
        std::vector<uint8_t> p(20, 0);
        PutValue(p.data(), 0, type);
        p[2] = AdvanceRequestSequence(0);
        PutValue(p.data(), 8, share->key);
        PutValue(p.data(), 16, count);
        return p;
    }
    void Draw(MemoryCanvas& canvas) { chart.Draw(&canvas.dc, chart.bounds); }

    TickHost host;
    MainDataObject data;
    StockEntry* share = nullptr;
    CDrawRPriceVolume chart{CRect(), 60, 30, 30, 40};
};

TEST_F(PriceVolume, StartsWithItsFieldsAndCollapsesANegativePlot)
{
    EXPECT_EQ(kHalfRangeUnset, chart.halfRange);
    EXPECT_LT(chart.halfRange, 0);
    EXPECT_STREQ("[个股-右小图价]", chart.GetName());
    // The margins 60, 30, 30 and 40 come off the 300 by 300 bounds: right is 300 - 30 = 270,
    // bottom is 300 - 40 = 260.
    EXPECT_EQ(CRect(60, 30, 270, 260), chart.plot);
    // Here the right edge would be 50 - 30 = 20, left of 60, and the bottom 50 - 40 = 10, above
    // 30. All four sides become 0 and no rows remain.
    const RECT narrow{0, 0, 50, 50};
    chart.SetBounds(&narrow, &host);
    EXPECT_EQ(0, chart.plot.left);
    EXPECT_EQ(0, chart.plot.right);
    EXPECT_EQ(0, chart.plot.top);
    EXPECT_EQ(0, chart.plot.bottom);
    EXPECT_EQ(0, chart.rowCount);
    EXPECT_TRUE(chart.rowY.empty());
}

TEST_F(PriceVolume, SplitsATickBetweenBidAndAskAndTakesTheNearerSideOtherwise)
{
    Add({Tick(10050, 101, 10000, 10100)}, true);   // halfway: 50 each, one unit lost
    // The base is the full 101 although only 100 were shared out, so this tick counts 201 - 101 =
    // 100 and the sell side reaches 50 + 100 = 150.
    Add({Tick(10050, 201, 10050, 10100)}, false);  // at the bid: sell
    Add({Tick(10100, 301, 10000, 10100)}, false);  // at the ask: buy
    // 20 above the bid and 80 below the ask: the whole 10 goes to the sell side. Only an exact
    // halfway price is split.
    Add({Tick(10020, 311, 10000, 10100)}, false);  // nearer the bid
    Add({Tick(10080, 331, 10000, 10100)}, false);  // nearer the ask
    ASSERT_NE(nullptr, Level(10050));
    EXPECT_EQ(150, Level(10050)->sellVolume);
    EXPECT_EQ(50, Level(10050)->buyVolume);
    EXPECT_EQ(100, Level(10100)->buyVolume);
    EXPECT_EQ(10, Level(10020)->sellVolume);
    EXPECT_EQ(20, Level(10080)->buyVolume);
    // Highest price first.
    std::vector<int32_t> prices(chart.levelPrices);
    EXPECT_EQ((std::vector<int32_t>{10100, 10080, 10050, 10020}), prices);
    // The largest volume is that of one side: level 10050 holds 150 + 50 = 200 in all, but 150
    // counts, as each side has its own bar.
    EXPECT_EQ(150, chart.largestVolume);
}

TEST_F(PriceVolume, AFallingCumulativeVolumeAddsNothingAndBecomesTheBase)
{
    Add({Tick(10000, 100, 10000, 10100)}, true);
    Add({Tick(10000, 50, 10000, 10100)}, false);
    EXPECT_EQ(100, Level(10000)->sellVolume);
    EXPECT_EQ(50, chart.lastCumulative);
    // Counts 80 - 50 = 30 from the lowered base, giving 130; measured from the old 100 it would
    // add nothing.
    Add({Tick(10000, 80, 10000, 10100)}, false);
    EXPECT_EQ(130, Level(10000)->sellVolume);
    // A full list starts from nothing again.
    Add({Tick(10000, 10, 10000, 10100)}, true);
    EXPECT_EQ(10, Level(10000)->sellVolume);
}

TEST_F(PriceVolume, AnOddRowCountBecomesEvenWithTheHeightShared)
{
    // Leaves a plot exactly 90 high between the margins of 30 and 40.
    const RECT rect{0, 0, 300, 30 + 90 + 40};
    chart.SetBounds(&rect, &host);
    EXPECT_EQ(5, chart.rowCount);
    Add({Tick(10000, 100, 10000, 10100)}, true);
    MemoryCanvas canvas(300, 300);
    // SetBounds alone leaves five rows; drawing makes them six, so that a grid line falls on the
    // middle, and 90 / 6 gives the height 15.
    Draw(canvas);
    EXPECT_EQ(6, chart.rowCount);
    EXPECT_EQ(15, chart.rowHeight);
    // Six rows have seven lines, stored from the bottom of the plot upwards.
    ASSERT_EQ(7u, chart.rowY.size());
    EXPECT_EQ(chart.plot.bottom, chart.rowY.front());
    EXPECT_EQ(chart.plot.top, chart.rowY.back());
    EXPECT_EQ(0, chart.columnCount % 2);
}

TEST_F(PriceVolume, TradesAtTheReferenceSitOnTheMiddleLine)
{
    // The bid equals the trade price, so the whole volume lands on one side and the chart has a
    // single level, whose bar is barY[0].
    Add({Tick(share->previousClose, 100, share->previousClose, share->previousClose + 10)}, true);
    MemoryCanvas canvas(300, 300);
    Draw(canvas);
    const int middle = chart.rowCount / 2;
    // Fatal, since with no rows the index below would be out of range.
    ASSERT_GT(chart.rowCount, 0);
    EXPECT_EQ(share->previousClose, chart.rowPrices[middle]);
    int y = 0;
    ASSERT_TRUE(chart.PriceToY(share->previousClose, &y));
    EXPECT_EQ(chart.rowY[middle], y);
    EXPECT_EQ(y, chart.barY[0]);
}

TEST_F(PriceVolume, BarHeightFollowsThePlotHeight)
{
    // The steps aren't uniform: 560 and 700 both give 5, and even a plot of 100 keeps a bar of 1.
    const struct {
        int height;
        int bar;
    } cases[] = {{100, 1}, {290, 2}, {420, 3}, {560, 5}, {700, 5}, {980, 7}, {1200, 8}};
    Add({Tick(10000, 100, 10000, 10100)}, true);
    for (const auto& c : cases) {
        const RECT rect{0, 0, 300, 30 + c.height + 40};
        chart.SetBounds(&rect, &host);
        // A tiny canvas is enough, because the bar height comes from the plot and not from the
        // surface drawn on.
        MemoryCanvas canvas(10, 10);
        Draw(canvas);
        EXPECT_EQ(c.bar, chart.barHeight) << c.height;
    }
}

TEST_F(PriceVolume, KeysMoveTheCursorWithWraps)
{
    Add({Tick(10100, 100, 10000, 10100), Tick(10000, 200, 10000, 10100), Tick(9900, 300, 9900, 10000)}, true);
    // Index 0 is the highest price, so here 10100, 10000 and 9900 are 0, 1 and 2. Up lowers the
    // index, and with no cursor shown the first press lands on the last level.
    EXPECT_EQ(1, chart.OnKey(VK_UP, 1, 0, &host));
    EXPECT_EQ(1, chart.cursorShown);
    EXPECT_EQ(2, chart.cursorIndex);  // the lowest price
    // Down from the last level wraps to the first, and Up from there wraps back.
    EXPECT_EQ(1, chart.OnKey(VK_DOWN, 1, 0, &host));
    EXPECT_EQ(0, chart.cursorIndex);
    EXPECT_EQ(1, chart.OnKey(VK_UP, 1, 0, &host));
    EXPECT_EQ(2, chart.cursorIndex);
    EXPECT_EQ(1, chart.OnKey(VK_HOME, 1, 0, &host));
    EXPECT_EQ(0, chart.cursorIndex);
    EXPECT_EQ(1, chart.OnKey(VK_END, 1, 0, &host));
    EXPECT_EQ(2, chart.cursorIndex);
    EXPECT_EQ(1, chart.OnKey(VK_ESCAPE, 1, 0, &host));
    EXPECT_EQ(0, chart.cursorShown);
    // The result tells whether the key was used: with no cursor, Escape has nothing to hide and
    // Home nothing to move, while Up and Down bring the cursor back.
    EXPECT_EQ(0, chart.OnKey(VK_ESCAPE, 1, 0, &host));
    EXPECT_EQ(0, chart.OnKey(VK_HOME, 1, 0, &host));
    EXPECT_EQ(1, chart.OnKey(VK_DOWN, 1, 0, &host));
    EXPECT_EQ(0, chart.cursorIndex);
    EXPECT_EQ(0, chart.OnKey('A', 1, 0, &host));
}

TEST_F(PriceVolume, AClickPlacesTheCursorOnTheNearestLevel)
{
    Add({Tick(10100, 100, 10000, 10100), Tick(9900, 300, 9900, 10000)}, true);
    MemoryCanvas canvas(300, 300);
    // Drawing can still change the row count, so the position of a price is asked for only
    // afterwards.
    Draw(canvas);
    int y = 0;
    ASSERT_TRUE(chart.PriceToY(9900, &y));
    // One pixel off the level still selects it. The result is 0 even though the cursor was placed,
    // so only the cursor fields show the effect.
    EXPECT_EQ(0, chart.OnClick(POINT{150, y - 1}, &host, 1));
    EXPECT_EQ(1, chart.cursorShown);
    EXPECT_EQ(1, chart.cursorIndex);
    // Without placement or outside the plot nothing moves; a flat plot places nothing.
    chart.cursorShown = 0;
    EXPECT_EQ(0, chart.OnClick(POINT{150, y}, &host, 0));
    // An x of 5 lies in the left margin, as the plot starts at 60.
    EXPECT_EQ(0, chart.OnClick(POINT{5, y}, &host, 1));
    EXPECT_EQ(0, chart.cursorShown);
    chart.plot.bottom = chart.plot.top;
    EXPECT_EQ(0, chart.OnClick(POINT{150, chart.plot.top}, &host, 1));
    EXPECT_EQ(0, chart.cursorShown);
}

TEST_F(PriceVolume, RequestsTheTickListOrTheHistoryDayOfTheTrendPane)
{
    int16_t length = 0;
    // The packet comes back as an array the caller must release with delete[], and its size
    // through the length pointer.
    uint8_t* packet = chart.BuildRequest(0, 0x35, &length, 0, 0, 0, 0);
    ASSERT_NE(nullptr, packet);
    EXPECT_EQ(28, length);
    EXPECT_EQ(kTickListRequest, ValueAt<uint16_t>(packet, 0));
    EXPECT_EQ(1, host.afterRequests);
    delete[] packet;

    TrendPane trend;
    host.activePane = &trend;
    chart.AddStyle(kPriceVolumeHistory);
    // Gives the chart a level, so that the empty list checked below proves the history request
    // cleared it.
    Add({Tick(10000, 100, 10000, 10100)}, true);
    packet = chart.BuildRequest(0, 0x35, &length, 0, 0, 0, 0);
    // Reset before the fatal checks, which would otherwise leave the host pointing at a pane whose
    // scope has ended.
    host.activePane = nullptr;
    ASSERT_NE(nullptr, packet);
    ASSERT_EQ(kHistoryTickRequestSize, length);
    // The whole packet is compared, so the bytes not set here must be zero in the request too. The
    // stock's key appears twice, at 8 and at 20.
    std::vector<uint8_t> expected(44, 0);
    PutValue<uint16_t>(expected.data(), 0, 0x0604);
    expected[2] = 0x35;
    PutValue<int32_t>(expected.data(), 4, chart.id);
    PutValue(expected.data(), 8, share->key);
    PutValue<uint16_t>(expected.data(), 16, 3);
    PutValue(expected.data(), 20, share->key);
    PutValue<int16_t>(expected.data(), 28, -1);
    PutValue<int32_t>(expected.data(), 32, 20070305);
    EXPECT_EQ(expected, std::vector<uint8_t>(packet, packet + length));
    EXPECT_TRUE(chart.levels.empty());
    // Still 1 from the first request: a history request doesn't call the host's hook.
    EXPECT_EQ(1, host.afterRequests);
    delete[] packet;
    // Without a trend pane the day is 0.
    packet = chart.BuildRequest(0, 0x35, &length, 0, 0, 0, 0);
    EXPECT_EQ(0, ValueAt<int32_t>(packet, 32));
    delete[] packet;
}

TEST_F(PriceVolume, TakesFullListsPushedTicksAndPushedQuotes)
{
    // A stated count beyond the bytes takes the ticks that are there.
    std::vector<uint8_t> full = Head(kTickListRequest, 1000);
    // At the bid, 100 go to the sell side; the next tick adds 150 - 100 = 50 at the ask.
    AppendTick(full, Tick(10000, 100, 10000, 10100));
    AppendTick(full, Tick(10100, 150, 10000, 10100));
    ASSERT_TRUE(Update(full));
    EXPECT_EQ(100, Level(10000)->sellVolume);
    EXPECT_EQ(50, Level(10100)->buyVolume);

    // Pushed ticks: the own entry after another stock's.
    std::vector<uint8_t> push = Head(kPushedTickList, 2);
    // Each pushed entry is a 12-byte header, the key and a tick count at 8, followed by its ticks.
    // The own entry is reached only by stepping over the other stock's header and tick.
    const size_t other = push.size();
    push.resize(other + 12, 0);
    PutValue(push.data(), other, FixtureKey(0x1101, "600001"));
    PutValue<int32_t>(push.data(), other + 8, 1);
    AppendTick(push, Tick(20000, 999, 20000, 20100));
    const size_t own = push.size();
    push.resize(own + 12, 0);
    PutValue(push.data(), own, share->key);
    PutValue<int32_t>(push.data(), own + 8, 1);
    // Continues from the total of the full list: 170 - 150 = 20, so the sell side becomes 120. Had
    // the other stock's 999 become the base, nothing would be added.
    AppendTick(push, Tick(10000, 170, 10000, 10100));
    ASSERT_TRUE(Update(push));
    EXPECT_EQ(120, Level(10000)->sellVolume);
    EXPECT_EQ(nullptr, Level(20000));

    // A pushed quote: latest, total volume, buy-1 and sell-1 of the entry's quote block.
    std::vector<uint8_t> quote = Head(0x0A01, 1);
    std::vector<uint8_t> entry(260, 0);
    PutValue(entry.data(), 0, share->key);
    // The key is written first because the size is worked out from the entry's bytes.
    const int size = GetMarketSpecificPart(entry.data(), 192);
    // At least 260 bytes, so that the last field written, at 256, fits whatever size was returned.
    entry.resize(static_cast<size_t>(std::max(size, 260)), 0);
    PutValue<int32_t>(entry.data(), 204, 10100);
    PutValue<int32_t>(entry.data(), 208, 200);
    PutValue<int32_t>(entry.data(), 216, 10000);
    PutValue<int32_t>(entry.data(), 256, 10100);
    quote.insert(quote.end(), entry.begin(), entry.end());
    ASSERT_TRUE(Update(quote));
    // The quote's total continues from the pushed tick: 200 - 170 = 30 at the ask, added to the 50
    // already there.
    EXPECT_EQ(80, Level(10100)->buyVolume);

    // In history mode only the history list counts, at the history previous close.
    chart.AddStyle(kPriceVolumeHistory);
    EXPECT_FALSE(Update(full));
    EXPECT_FALSE(Update(push));
    EXPECT_FALSE(Update(quote));
    // A global the chart reads when the history list arrives, so it is set before the update and
    // put back to 0 for the tests that follow.
    HistoryPrevClose = 9000;
    std::vector<uint8_t> history = Head(kHistoryTickRequest, 1);
    AppendTick(history, Tick(9500, 100, 9500, 9600));
    ASSERT_TRUE(Update(history));
    EXPECT_EQ(9000, chart.referencePrice);
    // The history list replaces the earlier levels rather than adding to them.
    EXPECT_EQ(1u, chart.levels.size());
    HistoryPrevClose = 0;
}

TEST_F(PriceVolume, DrawsBuyBarsLeftAndSellBarsRightInTheRiseAndFallColours)
{
    // The first tick buys 200 at the ask, the second sells 300 - 200 = 100 at the bid, so the sell
    // bar must be half as long as the buy bar.
    Add({Tick(10100, 200, 10000, 10100), Tick(9900, 300, 9900, 10000)}, true);
    MemoryCanvas canvas(300, 300);
    Draw(canvas);
    const COLORREF rise = SettingColor(9);
    const COLORREF fall = SettingColor(10);
    // The column count is even, so this line is the exact centre from which both kinds of bar
    // grow.
    const int centre = chart.columnX[chart.columnCount / 2];
    int buyY = 0;
    int sellY = 0;
    ASSERT_TRUE(chart.PriceToY(10100, &buyY));
    ASSERT_TRUE(chart.PriceToY(9900, &sellY));
    // The buy bar reaches half the plot (the largest volume); the sell bar half of that.
    const int full = chart.plot.Width() / 2;
    // The plot is 210 wide, so the full bar is 105 pixels, starting 2 beside the centre; at least
    // 103 must have the colour. The sell bar needs 52 - 2 = 50.
    EXPECT_GE(canvas.Count(CRect(centre - 2 - full, buyY - 1, centre - 2, buyY + 1), rise), full - 2);
    EXPECT_EQ(0, canvas.Count(CRect(centre, buyY - 1, chart.plot.right, buyY + 1), rise));
    EXPECT_GE(canvas.Count(CRect(centre + 2, sellY - 1, centre + 2 + full / 2, sellY + 1), fall), full / 2 - 2);
    EXPECT_EQ(0, canvas.Count(CRect(chart.plot.left, sellY - 1, centre, sellY + 1), fall));
    // Price labels left of the plot: rise colour above the middle, fall colour below.
    const int middleY = chart.rowY[chart.rowCount / 2];
    // The areas stop 8 pixels short of the middle line on both sides, which keeps the label of the
    // middle price out of either count.
    EXPECT_GT(canvas.Count(CRect(0, chart.plot.top - 8, chart.plot.left - 2, middleY - 8), rise), 0);
    EXPECT_GT(canvas.Count(CRect(0, middleY + 8, chart.plot.left - 2, chart.plot.bottom + 8), fall), 0);
    EXPECT_EQ(0, canvas.Count(CRect(0, middleY + 8, chart.plot.left - 2, chart.plot.bottom + 8), rise));
    // Volume labels under the plot, and the strip's captions above it.
    EXPECT_GT(canvas.CountNot(CRect(chart.plot.left - 20, chart.plot.bottom + 10, chart.plot.right + 20, 300),
                              RGB(0, 0, 0)),
              20);
    EXPECT_GT(canvas.Count(CRect(chart.plot.left, 0, chart.plot.right, chart.plot.top - 9), SettingColor(5)), 0);
    // Drawing with levels leaves the empty bit clear, the counterpart of the next test.
    EXPECT_EQ(0, chart.TestStyle(kPriceVolumeEmpty));
}

TEST_F(PriceVolume, WithoutLevelsNothingIsDrawnAndTheEmptyBitIsSet)
{
    MemoryCanvas canvas(300, 300);
    Draw(canvas);
    EXPECT_NE(0u, chart.TestStyle(kPriceVolumeEmpty));
    // Counts pixels that aren't black over the whole canvas, so even a frame or a grid line would
    // fail the test.
    EXPECT_EQ(0, canvas.CountNot(CRect(0, 0, 300, 300), RGB(0, 0, 0)));
}

TEST_F(PriceVolume, TheStripShowsTheCursorLevelsVolumesInUnits)
{
    Add({Tick(10100, 20000, 10000, 10100)}, true);
    // Down shows the cursor on the only level, whose 20000 were all bought at the ask.
    chart.OnKey(VK_DOWN, 1, 0, &host);
    MemoryCanvas withCursor(300, 300);
    Draw(withCursor);
    chart.OnKey(VK_ESCAPE, 1, 0, &host);
    MemoryCanvas without(300, 300);
    Draw(without);
    const CRect strip(chart.plot.left, 0, chart.plot.right, chart.plot.top - 9);
    // The two drawings differ only in the cursor, so the additional pixels in the rise colour come
    // from the cursor level's volume.
    EXPECT_GT(withCursor.Count(strip, SettingColor(9)), without.Count(strip, SettingColor(9)));
}

TEST_F(PriceVolume, PriceTextsHaveTheFractionPaddedToTheDecimals)
{
    chart.priceUnit = 1000;
    chart.priceDecimals = 2;
    // With a unit of 1000, 10100 is 10 and a rest of 100, written as 10 in two decimals. For 10050
    // the rest is .05, which without the padding zero would read as 10.5.
    EXPECT_STREQ("10.10", chart.PriceText(10100));
    EXPECT_STREQ("10.05", chart.PriceText(10050));
    chart.priceDecimals = 3;
    EXPECT_STREQ("9.005", chart.PriceText(9005));
    // With no decimals both the fraction and the point disappear.
    chart.priceDecimals = 0;
    EXPECT_STREQ("10", chart.PriceText(10100));
}

}  // namespace
