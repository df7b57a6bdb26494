// The frame's range answer for a StockPickRequest, by kind: a block, a list of category words
// with the all-of-a-kind categories, every market, a single category.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/settings/BlockFiles.h"
#include "formula/engine/StockPickRequest.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/frame/PickRangeStocks.h"

namespace {

std::string Codes(const CPtrArray& stocks)
{
    std::string codes;
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        codes += static_cast<StockEntry*>(stocks[i])->key.GetCode().GetString() + std::string(",");
    return codes;
}

}  // namespace

TEST(PickRangeStocks, EachKindListsItsRangeInDisplayOrder)
{
    // The fixture's markets for this test; those that were not there before go again after it,
    // since the frame tests that follow build their own.
    const MarketType words[] = {0x1100, 0x1200, 0x4100, 0x5900, 0x8100};
    std::vector<MarketType> added;
    for (MarketType word : words)
        if (FindMarketInfo(word) == nullptr)
            added.push_back(word);
    RegisterFixtureMarkets();
    ::CreateDirectoryA(GetFolderPath(kFolderBlock), nullptr);
    ASSERT_TRUE(WriteBlockMembers(GetBlockFilePath("取值板块"), {FixtureKey(0x1201, "000001"), FixtureKey(0x1101, "600000")}));

    const auto run = [&](const StockPickRequest& request) {
        CPtrArray stocks;
        stocks.Add(nullptr);  // appended to, not replaced
        const int result = CollectPickRangeStocks(request, stocks);
        EXPECT_EQ(result + 1, stocks.GetSize());
        stocks.RemoveAt(0);
        return Codes(stocks);
    };
    StockPickRequest block;
    block.kind = kPickSystemBlock;
    block.SetName("取值板块");
    EXPECT_EQ("000001,600000,", run(block));
    block.kind = kPickUserBlock;
    EXPECT_EQ("000001,600000,", run(block));

    StockPickRequest list;
    list.kind = kPickMarketList;
    const MarketType listed[] = {0x1141, 0x4100};
    std::memcpy(list.trailing, listed, sizeof listed);
    EXPECT_EQ("600000,600001,600004,000001,CU0703,", run(list)) << "所有A股 spans both exchanges";

    StockPickRequest every;
    every.kind = kPickEveryMarket;
    const std::string all = run(every);
    for (const char* code : {"1A0001", "600000", "000001", "CU0703", "DJI", "USDJPY"})
        EXPECT_NE(std::string::npos, all.find(code)) << code;

    StockPickRequest category;
    category.kind = kPickCategory;
    category.key.type = 0x1101;
    EXPECT_EQ("600000,600001,600004,", run(category));
    category.key.type = 0x7700;
    EXPECT_EQ("", run(category)) << "an unknown market lists nothing";
    ::DeleteFileA(GetBlockFilePath("取值板块"));
    for (MarketType word : added)
        RemoveMarketInfo(word);
}
