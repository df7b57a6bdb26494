#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <thread>
#include "MarketFixture.h"
#include "shared/market/MarketTablesLock.h"

namespace {
MarketInfo* ShanghaiWith(std::initializer_list<FixtureStock> stocks, int date)
{
    return BuildMarket(0x1100, date, {{"A股", 0x1101, 1000, 0, stocks}});
}

class MarketSwapTest : public ::testing::Test {
protected:
    void SetUp() override { FreeAllMarkets(); }
    void TearDown() override { FreeAllMarkets(); }
};

TEST_F(MarketSwapTest, EntriesOfStocksStillListedKeepTheirAddress)
{
    RegisterMarketInfo(ShanghaiWith({{"600000", "旧名", "JM", 1}, {"600001", "退市", "TS", 2}}, 20070305));
    StockEntry* held = FindStockByCode("600000", 0x1100, kSearchCode, false);
    ASSERT_NE(nullptr, held);

    MarketInfo* built = ShanghaiWith({{"600002", "新股", "XG", 3}, {"600000", "新名", "XM", 4}}, 20070306);
    MarketInfo* table = SwapInMarket(built);
    ASSERT_EQ(GetMarketInfo(0x1101), table);
    EXPECT_EQ(20070306, int{table->block.tradingDate});
    EXPECT_EQ(2, table->GetStockCount());
    EXPECT_EQ(held, FindStockByCode("600000", 0x1100, kSearchCode, false));  // same object, new data
    EXPECT_STREQ("新名", held->GetName());
    EXPECT_EQ(4, held->previousClose);
    EXPECT_EQ(held, table->GetStock(1));
    EXPECT_STREQ("600002", table->GetStock(0)->GetCode());
    EXPECT_EQ(nullptr, FindStockByCode("600001", 0x1100, kSearchCode, false));
    EXPECT_EQ(0, table->FindStockIndex("xg", 0, kSearchPinyin));
}

TEST_F(MarketSwapTest, AMarketNotYetInTheTablesIsRegistered)
{
    MarketInfo* built = ShanghaiWith({{"600000", "浦发银行", "PFYH", 1}}, 20070305);
    EXPECT_EQ(built, SwapInMarket(built));
    EXPECT_EQ(built, GetMarketInfo(0x1100));
    EXPECT_EQ(nullptr, SwapInMarket(nullptr));
}

TEST_F(MarketSwapTest, ReadersNeverSeeAHalfSwappedMarket)
{
    RegisterMarketInfo(ShanghaiWith({{"600000", "A", "A", 0}, {"600001", "B", "B", 0}}, 20070305));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!stop.load()) {
            MarketTablesLock::ReadGuard guard;
            const MarketInfo* market = GetMarketInfo(0x1100);
            const int count = market ? market->GetStockCount() : 0;
            for (int i = 0; i < count; ++i) {
                const StockEntry* entry = market->GetStock(i);
                const int found = entry ? market->FindStockIndex(entry->GetCode(), 0, kSearchCode) : -1;
                if (!entry || found != i)
                    bad.fetch_add(1);
            }
        }
    });
    for (int round = 0; round < 200; ++round) {
        if (round % 2)
            SwapInMarket(ShanghaiWith({{"600001", "B", "B", round}, {"600000", "A", "A", round}}, 20070305));
        else
            SwapInMarket(ShanghaiWith({{"600002", "C", "C", round}, {"600000", "A", "A", round},
                                       {"600001", "B", "B", round}}, 20070305));
    }
    stop = true;
    reader.join();
    EXPECT_EQ(0, bad.load());
}

TEST(MarketTablesLock, GuardsNestOnOneThread)
{
    MarketTablesLock::WriteGuard outer;
    EXPECT_TRUE(outer.IsHeld());
    {
        MarketTablesLock::ReadGuard inner;  // passes: this thread holds the lock
        MarketTablesLock::WriteGuard again;
        EXPECT_TRUE(again.IsHeld());
    }
}

TEST(MarketTablesLock, AReaderCannotTakeTheWriteLock)
{
    MarketTablesLock::ReadGuard reader;
    MarketTablesLock::WriteGuard writer;  // returns at once instead of waiting for itself
    EXPECT_FALSE(writer.IsHeld());
}

TEST(MarketInfo, StockListSizing)
{
    MarketInfo market(0x1400);
    EXPECT_EQ(nullptr, market.ResizeStocks(0));
    EXPECT_EQ(nullptr, market.ResizeStocks(0x10000));
    EXPECT_EQ(nullptr, market.ResizeStocks(-3));
    ASSERT_NE(nullptr, market.ResizeStocks(3));
    EXPECT_TRUE(IsLongStockEntry(market.GetStock(2)));
    EXPECT_EQ(nullptr, market.GetStock(3));
    EXPECT_EQ(nullptr, market.GetStock(-1));
    EXPECT_EQ(5, market.GrowStocks(5));
    EXPECT_EQ(0, market.GrowStocks(4));
    EXPECT_EQ(2, market.SetStockCount(2));
    EXPECT_EQ(nullptr, market.GetStock(2));
    EXPECT_EQ(1, market.IndexStock("AB", "Name", "NM", 1));
    EXPECT_EQ(1, market.IndexStock("ab", "Other", "OT", 0));  // the code is taken: nothing added
    EXPECT_EQ(1, market.FindStockIndex("aB", 0, kSearchCode));
    EXPECT_EQ(-1, market.FindStockIndex("other", 0, kSearchName));
    EXPECT_EQ(1, market.FindStockIndex("NAME", 0, kSearchName | kSearchCode));

    StockKey key{};
    key.type = 0x1401;
    key.SetCode("X");
    market.GetStock(0)->key = key;
    EXPECT_EQ(market.GetStock(0), market.TakeStock(&key, false));
    key.SetCode("Y");
    EXPECT_EQ(market.GetStock(1), market.TakeStock(&key, false));  // the last unused entry
    StockEntry* taken = market.TakeStock(&key, true);
    EXPECT_EQ(1, market.GetStockCount());
    CPtrArray list;
    list.Add(taken);
    list.Add(market.GetStock(0));
    market.ReplaceStocks(list);  // both kept, nothing deleted twice
    EXPECT_EQ(2, market.GetStockCount());
    EXPECT_EQ(taken, market.GetStock(0));
    market.ClearStocks();
    EXPECT_EQ(0, market.GetStockCount());
    EXPECT_EQ(-1, market.FindStockIndex("ab", 0, kSearchCode));
}
}  // namespace
