// The stocks a quote report request lists from the stock tables.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/reports/OpenRequestFields.h"
#include "tickdesk/reports/ReportStockCollection.h"

namespace {

// Checks which stocks a request or a category word adds to a list, against the fixture's markets.
// The markets must be registered first. Request fills only the kind at byte 4 and the market word
// at byte 8.
std::vector<char> Request(int32_t subType, MarketType word)
{
    std::vector<char> bytes(kOpenRequestSize, 0);
    std::memcpy(bytes.data() + 4, &subType, 4);
    std::memcpy(bytes.data() + 8, &word, 2);
    return bytes;
}

TEST(ReportStockCollectionTest, AMarketRequestListsItsCategoryInOrder)
{
    RegisterFixtureMarkets();
    std::vector<StockEntry*> stocks;
    EXPECT_EQ(3, CollectReportStocks(Request(0x100, 0x1101).data(), stocks));
    ASSERT_EQ(3u, stocks.size());
    EXPECT_EQ("600000", std::string(stocks[0]->GetCode()));
    EXPECT_EQ("600004", std::string(stocks[2]->GetCode()));
    // The list is not cleared: this stock goes behind the three already there, while the return
    // value counts only what was added.
    EXPECT_EQ(1, CollectCategoryStocks(0x1201, stocks));
    EXPECT_EQ("000001", std::string(stocks.back()->GetCode()));
    EXPECT_EQ(0, CollectCategoryStocks(0x1206, stocks));
    // A kind that is not listed here adds nothing, so the total stays at 3 + 1 = 4.
    EXPECT_EQ(0, CollectReportStocks(Request(0x500, 0x1101).data(), stocks));
    EXPECT_EQ(4u, stocks.size());

    // 所有A股 lists Shanghai's A shares, then Shenzhen's.
    std::vector<StockEntry*> all;
    EXPECT_EQ(4, CollectReportStocks(Request(0x100, 0x1141).data(), all));
    ASSERT_EQ(4u, all.size());
    EXPECT_EQ("600000", std::string(all[0]->GetCode()));
    EXPECT_EQ("000001", std::string(all[3]->GetCode()));
    // Comes last because the lists hold pointers to entries of the market tables.
    FreeAllMarkets();
}

}  // namespace
