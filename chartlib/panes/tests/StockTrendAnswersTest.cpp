// The minute pane's answers and pushes: the day chart merged minute by minute, the pushed
// minutes and quotes filling gaps, mutated packets of every type, and the local store's
// answer painted by the pane.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "StockTrendFixture.h"
#include "StockTrendPackets.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/tests/MemoryDC.h"
#include "chartlib/objects/tests/MinuteTestKit.h"
#include "shared/market/QuoteSize.h"
#include "datastore/tests/IntradayFixture.h"
#include "shared/market/CommNotify.h"
#include "shared/market/RequestSequence.h"

namespace {

class StockTrendAnswersTest : public StockTrendTest {
protected:
    void SetUp() override
    {
        StockTrendTest::SetUp();
        RegisterMarketInfo(BuildMarket(0x2100, 20240305, {{"港股", 0x2101, 1000, 3, {{"00005", "汇丰控股", "HFKG", 100}}}}));
    }
    StockEntry* HongKong() { return Find(0x2101, "00005"); }
};

struct MergeCase {
    const char* name;
    MarketType word;
    const char* code;
    int32_t open;
    int32_t averageVolume;
    std::vector<Minute> minutes;
    std::vector<int32_t> prices, volumes, averages;
    bool ratiosZero;
};

TEST_F(StockTrendAnswersTest, DayChartMergesEachMinuteByMarket)
{
    const std::vector<MergeCase> cases = {
        // Cumulative volumes become differences; the open shows up to the first traded minute.
        {"Shanghai", 0x1101, "600000", 1005, 10000, {{1010, 0}, {1020, 100}, {0, 100}, {1030, 300}},
         {1005, 1005, 1005, 1030}, {0, 100, 0, 200}, {1005, 1020, 1020, 1027}, false},
        // A first minute without trade takes the open; later ones copy the minute before.
        {"no trade", 0x2101, "00005", 495, 100, {{0, 0}, {510, 0}, {0, 0}},
         {495, 510, 510}, {0, 0, 0}, {495, 495, 495}, false},
        // Without an open the previous close of the record stands in.
        {"no open", 0x1101, "600004", 0, 10000, {{0, 0}}, {1000}, {0}, {1000}, false},
        // Hong Kong records carry their own minute's volume: they add up.
        {"Hong Kong", 0x2101, "00005", 0, 100, {{500, 10}, {510, 10}, {520, 20}},
         {500, 510, 520}, {10, 10, 20}, {500, 505, 513}, false},
        // Foreign exchange counts ticks and keeps the average at the open.
        {"forex", 0x8101, "EURUSD", 10805, 10800, {{10810, 3}, {10790, 5}},
         {10810, 10790}, {3, 5}, {10805, 10805}, false},
        {"no average volume", 0x1101, "600000", 0, 0, {{1010, 100}, {1020, 300}},
         {1010, 1020}, {100, 200}, {1010, 1017}, true},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        StockEntry* security = Find(c.word, c.code);
        ASSERT_NE(security, nullptr);
        security->previousClose = c.word == 0x8101 ? 10800 : c.word == 0x2101 ? 500 : 1000;
        security->averageVolume = c.averageVolume;
        auto pane = MakePane(security);
        ASSERT_EQ(1, Deliver(*pane, DayChart(pane->id, security->key, c.open, c.minutes)));
        EXPECT_EQ(Prices(*pane), c.prices);
        EXPECT_EQ(FirstOf(pane->volumes, pane->pointCount), c.volumes);
        EXPECT_EQ(FirstOf(pane->averages, pane->pointCount), c.averages);
        if (c.ratiosZero)
            EXPECT_EQ(FirstOf(pane->volumeRatios, pane->pointCount), std::vector<int32_t>(c.minutes.size(), 0));
        else if (c.word == 0x1101 && c.minutes.size() == 4)
            // (capacity - 1) x V x 100 / ((k + 1) x average volume) at the last minute.
            EXPECT_EQ(pane->volumeRatios[3], (pane->pointCapacity - 1) * 300 * 100 / 40000);
    }
}

TEST_F(StockTrendAnswersTest, DayChartChecksRequesterSecurityAndLength)
{
    auto pane = MakePane(Stock());
    const std::vector<Minute> minutes = {{1010, 100}, {1020, 200}};
    // 16 bytes more than the records need: the records are the packet's tail.
    auto longer = DayChart(pane->id, Stock()->key, 0, {{1, 1}, {1, 1}, {1010, 100}, {1020, 200}});
    Put(longer, 16, int16_t{2});
    ASSERT_EQ(1, Deliver(*pane, longer));
    EXPECT_EQ(Prices(*pane), (std::vector<int32_t>{1010, 1020}));

    EXPECT_EQ(0, Deliver(*pane, DayChart(pane->id + 1, Stock()->key, 0, minutes))) << "another requester";
    EXPECT_EQ(0, Deliver(*pane, DayChart(pane->id, Find(0x1101, "600004")->key, 0, minutes))) << "another security";
    auto stale = DayChart(pane->id, Stock()->key, 0, minutes);
    stale[2] = static_cast<uint8_t>(stale[2] + 1);
    EXPECT_EQ(0, Deliver(*pane, stale)) << "an older request";
    // A notice whose length is negative is no packet.
    {
        const auto packet = DayChart(pane->id, Stock()->key, 0, minutes);
        CommNotify notice{};
        notice.event = kCommReceived;
        notice.subKind = kCommComplete;
        notice.total = -8;
        notice.data = packet.data();
        const uint8_t* read = nullptr;
        int length = 0;
        EXPECT_FALSE(ReadDataNotice(&notice, &read, &length));
        EXPECT_EQ(0, pane->OnUpdate(&notice, nullptr));
    }
    // A count larger than the bytes: only the records received are read.
    auto claims = DayChart(pane->id, Stock()->key, 0, minutes);
    Put(claims, 16, int16_t{200});
    ASSERT_EQ(1, Deliver(*pane, claims));
    EXPECT_EQ(pane->pointCount, 2);
    // More records than a day has: at most pointsPerDay.
    std::vector<Minute> many(300, Minute{1000, 0});
    ASSERT_EQ(1, Deliver(*pane, DayChart(pane->id, Stock()->key, 0, many)));
    EXPECT_EQ(pane->pointCount, pane->pointsPerDay);
}

TEST_F(StockTrendAnswersTest, PushesFillGapsAndUpdateTheLastMinute)
{
    StockEntry* s = Stock();
    s->averageVolume = 0;
    auto pane = MakePane(s);
    ASSERT_EQ(1, Deliver(*pane, DayChart(pane->id, s->key, 0, {{1010, 100}, {1020, 200}, {1030, 300}})));
    // A quote for minute 5 with 3 filled: minutes 3 and 4 copy minute 2 with no volume.
    ASSERT_EQ(1, Deliver(*pane, PushedQuote(s->key, 5, 1050, 400, 7, 9)));
    EXPECT_EQ(Prices(*pane), (std::vector<int32_t>{1010, 1020, 1030, 1030, 1030, 1050}));
    EXPECT_EQ(FirstOf(pane->volumes, 6), (std::vector<int32_t>{100, 100, 100, 0, 0, 100}));
    EXPECT_EQ(pane->averages[3], pane->averages[2]);
    EXPECT_EQ(pane->averages[5], static_cast<int32_t>(std::trunc((1010 * 100 + 1020 * 100 + 1030 * 100 + 1050 * 100) / 400.0 + 0.5)));
    EXPECT_EQ(pane->buyVolumes[5], 35);
    EXPECT_EQ(pane->sellVolumes[5], 45);
    // A quote naming an older minute updates the last filled one.
    ASSERT_EQ(1, Deliver(*pane, PushedQuote(s->key, 1, 1060, 450)));
    EXPECT_EQ(pane->pointCount, 6);
    EXPECT_EQ(PointPrice(pane->Points(), 5), 1060);
    EXPECT_EQ(pane->volumes[5], 150);
    EXPECT_EQ(PointPrice(pane->Points(), 1), 1020);
    // A quote outside the arrays changes nothing.
    const auto before = pane->points;
    EXPECT_EQ(0, Deliver(*pane, PushedQuote(s->key, 900, 1, 9999)));
    EXPECT_EQ(pane->points, before);
    // A pushed minute: a slot outside the arrays changes nothing; a new one extends the day.
    EXPECT_EQ(0, Deliver(*pane, PushedMinute(s->key, 300, 1, 10)));
    EXPECT_EQ(0, Deliver(*pane, PushedMinute(s->key, -1, 1, 10)));
    EXPECT_EQ(pane->points, before);
    ASSERT_EQ(1, Deliver(*pane, PushedMinute(s->key, 8, 1070, 50)));
    EXPECT_EQ(pane->pointCount, 9);
    EXPECT_EQ(Prices(*pane).back(), 1070);
    EXPECT_EQ(pane->volumes[8], 50);
    EXPECT_EQ(PointPrice(pane->Points(), 7), 1060);
    EXPECT_EQ(pane->volumes[7], 0);
}

TEST_F(StockTrendAnswersTest, ForexQuotesCountPriceChanges)
{
    StockEntry* fx = Forex();
    fx->previousClose = 10800;
    auto pane = MakePane(fx);
    ASSERT_EQ(1, Deliver(*pane, DayChart(pane->id, fx->key, 0, {{10810, 2}})));
    EXPECT_EQ(pane->trendFigure->averages, nullptr) << "the day chart of foreign exchange has no average line";
    ASSERT_EQ(1, Deliver(*pane, PushedQuote(fx->key, 0, 10820, 0)));
    ASSERT_EQ(1, Deliver(*pane, PushedQuote(fx->key, 0, 10820, 0)));
    EXPECT_EQ(pane->volumes[0], 3) << "one for the change, none for the same price";
    EXPECT_EQ(pane->averages[0], 10800);
}

TEST_F(StockTrendAnswersTest, StrengthOpenInterestAndBasePriceLists)
{
    StockEntry* s = Stock();
    auto pane = MakePane(s, kLowerOpenInterest);
    auto strength = Head(0x303, pane->id, s->key, 3, 20 + 24);
    for (int32_t j = 0; j < 3; ++j) {
        Put(strength, 20 + 8 * static_cast<size_t>(j), 10 + j);
        Put(strength, 24 + 8 * static_cast<size_t>(j), 20 + j);
    }
    ASSERT_EQ(1, Deliver(*pane, strength));
    EXPECT_EQ(FirstOf(pane->buyVolumes, 4), (std::vector<int32_t>{10, 11, 12, 0}));
    EXPECT_EQ(FirstOf(pane->sellVolumes, 4), (std::vector<int32_t>{20, 21, 22, 0}));

    // An open interest of 0 repeats the minute before; the count is bounded by the bytes.
    auto interest = Head(0x60B, pane->id, s->key, 9, 20 + 16);
    Put(interest, 20, int32_t{500});
    Put(interest, 24, int32_t{0});
    Put(interest, 28, int32_t{520});
    Put(interest, 32, int32_t{0});
    ASSERT_EQ(1, Deliver(*pane, interest));
    EXPECT_EQ(FirstOf(pane->openInterest, 5), (std::vector<int32_t>{500, 500, 520, 520, 0}));

    // The base-price list: the base price at +16 stands in for the open; volumes are differences.
    auto base = Head(0x703, pane->id, s->key, 0, 100 + 24);
    pane = MakePane(s, kLowerNone, kTrendNoContextMenu);
    Put(base, 16, int32_t{995});
    Put(base, 96, int16_t{3});
    const Minute rows[] = {{0, 0}, {1010, 200}, {0, 150}};
    for (size_t k = 0; k < 3; ++k) {
        Put(base, 100 + 8 * k, rows[k].price);
        Put(base, 104 + 8 * k, rows[k].volume);
    }
    EXPECT_EQ(0, Deliver(*MakePane(s), base)) << "the day chart of the page does not take it";
    ASSERT_EQ(1, Deliver(*pane, base));
    EXPECT_EQ(Prices(*pane), (std::vector<int32_t>{995, 1010, 1010}));
    EXPECT_EQ(FirstOf(pane->volumes, 3), (std::vector<int32_t>{0, 200, 0}));
    EXPECT_EQ(FirstOf(pane->averages, 3), (std::vector<int32_t>{995, 1010, 1010}));
    Put(base, 96, int16_t{30});
    ASSERT_EQ(1, Deliver(*pane, base));
    EXPECT_EQ(pane->pointCount, 3) << "a count past the packet reads only the records received";
}

// Mutated answers of every type: nothing is read past the packet and the arrays stay whole.
TEST_F(StockTrendAnswersTest, MutatedAnswersStayInside)
{
    StockEntry* s = Stock();
    auto pane = MakePane(s, kLowerBuySell);
    const std::vector<Minute> day(240, Minute{1010, 100});
    std::vector<std::vector<uint8_t>> seeds = {
        DayChart(pane->id, s->key, 1000, day),
        DayChart(pane->id, s->key, 1000, day, 0, 0x302),
        Head(0x303, pane->id, s->key, 10, 20 + 80),
        Head(0x60B, pane->id, s->key, 10, 20 + 40),
        Head(0x703, pane->id, s->key, 0, 100 + 80),
        PushedQuote(s->key, 3, 1020, 5000),
        PushedMinute(s->key, 3, 1020, 50),
    };
    Put(seeds[4], 96, int16_t{10});
    std::mt19937 random(70);
    for (int round = 0; round < 4000; ++round) {
        Deliver(*pane, Mutated(seeds[static_cast<size_t>(round) % seeds.size()], random));
        ASSERT_LE(pane->pointCount, pane->pointCapacity);
        ASSERT_GE(pane->pointCount, 0);
        ASSERT_EQ(pane->volumes.size(), static_cast<size_t>(pane->pointCapacity));
        ASSERT_EQ(pane->points.size(), static_cast<size_t>(pane->pointCapacity) * sizeof(MinutePricePoint));
    }
}

constexpr COLORREF kPrice = RGB(240, 240, 20);

class StoreAnswerPaneTest : public IntradayFixture {
protected:
    PlainHost host{CRect(0, 0, 482, 300)};
    MainDataObject data;
};

// The local store's day chart of a demo stock, merged by the pane and painted: the price line
// passes through each minute's price.
TEST_F(StoreAnswerPaneTest, PaneDrawsTheStoresPrices)
{
    MarketInfo* market = Market(0x1100, 0x1101, {"600000"});
    const StockKey key = MakeKey(0x1101, "600000");
    const int minutes = 120;
    std::vector<uint8_t> block(kTickHeadSize + 241 * kMinuteRecordSize, 0);
    std::vector<int32_t> expected;
    for (int m = 0; m < minutes; ++m) {
        const int32_t price = 1000 + static_cast<int32_t>(std::lround(40 * std::sin(m / 9.0) + m / 4.0));
        const uint32_t volume = 100u * static_cast<uint32_t>(m + 1);
        std::memcpy(block.data() + kTickHeadSize + m * kMinuteRecordSize, &price, 4);
        std::memcpy(block.data() + kTickHeadSize + m * kMinuteRecordSize + 4, &volume, 4);
        expected.push_back(price);
    }
    IntradayStore* store = GetIntradayStore(GetMarketInfo(key.type));
    ASSERT_EQ(1, store->WriteDataBlock(key, block.data(), kTickHeadSize + minutes * kMinuteRecordSize,
                                       static_cast<int>(block.size())));
    std::vector<uint8_t> body;
    Append(body, key);
    std::vector<uint8_t> answer = AskOne(Request(0x0301, 1, body, key));
    ASSERT_EQ(answer.size(), 312u + 8 * minutes);
    // The pane's day: one category of the stock with the standard sessions.
    MarketCategory& category = market->block.categories[0];
    category.type = 0x1101;
    category.priceUnit = 1000;
    category.priceDecimals = 2;
    category.firstIndex = 0;
    category.stockCount = 1;
    SetStandardSessions(category);
    market->block.categoryCount = 1;

    if (GetPublicData()->FindColorItem(4) == nullptr)
        GetPublicData()->LoadDefaults();
    FixedColours colours{{{30, kPrice}}};
    host.SetDataObject(&data);
    StockKey find = key;
    StockEntry* security = FindStock(&find, false);
    ASSERT_NE(security, nullptr);
    CCutStockTrend pane(nullptr, CRect(0, 0, 482, 300), &host, 0, security);
    const CRect area(0, 0, 482, 300);
    pane.Layout(&area, &host, 0);
    answer[2] = AdvanceRequestSequence(0);
    const int32_t requester = pane.id;
    std::memcpy(answer.data() + 4, &requester, 4);
    ASSERT_EQ(1, Deliver(pane, answer));
    ASSERT_EQ(pane.pointCount, minutes);
    MemoryDC canvas(482, 300);
    ASSERT_NE(pane.trendFigure, nullptr);
    // The page draws the pane's figures, then the pane.
    pane.trendFigure->Draw(&canvas.cdc, CRect(0, 0, 482, 300));
    pane.Draw(&canvas.cdc, CRect(0, 0, 482, 300));
    // The column's line pixels run between the neighbouring minutes' rows through this one
    // (two rows for the rounding of the scale).
    const RECT strip = MinuteTitleStrip(*pane.trendFigure);
    int counted = 0;
    auto onLine = [&](int shift) {
        int on = 0;
        counted = 0;
        for (int m = 1; m < minutes; ++m) {
            const POINT at = pane.trendFigure->DataToPoint(m, expected[static_cast<size_t>(m)] + shift);
            const int top = canvas.Top(at.x, kPrice);
            // The legend covers the line under the title strip.
            if (at.y < strip.bottom + 2)
                continue;
            ++counted;
            on += top >= 0 && top - 2 <= at.y && at.y <= canvas.Bottom(at.x, kPrice) + 2 ? 1 : 0;
        }
        return on;
    };
    const int on = onLine(0);
    EXPECT_EQ(on, counted) << "every minute's price is on the line";
    EXPECT_GT(counted, minutes * 3 / 4);
    EXPECT_LT(onLine(15), minutes / 2) << "prices 15 units off are not";
    EXPECT_GT(canvas.Count(kPrice), minutes);
}

}  // namespace
