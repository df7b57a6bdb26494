/*
 * Checks how a market of block entries is built from files in the block folder, and how market
 * words map to category names. The fixture gives each test fresh placeholder markets and a folder
 * without the files named here, so a test writes its files first, then calls BuildBlockMarket and
 * reads the result through market_. Calls within a test depend on each other: a later build adds
 * to, or replaces, what an earlier one left.
 */
#include <gtest/gtest.h>
#include <string>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/BlockMarket.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/LongStockEntry.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "TestProgramFolder.h"

namespace {

class BlockMarketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestProgramFolder();
        folder_ = std::string(GetBlockFolder());
        Clean();
        FreeAllMarkets();
        CreatePlaceholderMarkets();
        market_ = FindMarketInfo(kBlockMarketWord);
        ASSERT_NE(market_, nullptr);
    }
    void TearDown() override
    {
        Clean();
        FreeAllMarkets();
    }
    // UsrDefblock.def is on the list because BuildBlockMarket writes it: a copy left behind would
    // feed user blocks into the next test.
    void Clean()
    {
        for (const char* name : {"钢铁.blk", "银行.blk", "条件选股.blk", "block.def", "UsrDefblock.def"})
            ::DeleteFileA((folder_ + name).c_str());
    }
    std::string Entries() const
    {
        std::string joined;
        for (int i = 0; i < market_->GetStockCount(); ++i) {
            StockEntry* entry = market_->GetStock(i);
            joined += std::string(entry->GetCode()) + "=" + std::string(entry->GetName()) + "|";
        }
        return joined;
    }
    std::string folder_;
    MarketInfo* market_ = nullptr;
};

TEST_F(BlockMarketTest, BlocksBecomeEntriesNumberedOn)
{
    WriteTextFile(folder_ + "钢铁.blk", "");
    WriteTextFile(folder_ + "条件选股.blk", "");
    WriteTextFile(folder_ + "block.def", "[行业]\n钢铁=\n");
    EXPECT_EQ(BuildBlockMarket(0), 1);
    // 自选板块 has no .blk file, yet the build records it here and lists it first; 条件选股.blk exists and
    // gets no entry.
    EXPECT_EQ(ReadIniValue(folder_ + "UsrDefblock.def", "自定义板块", "自选板块"), "-");
    EXPECT_EQ(Entries(), "BK0001=自选板块|BK0002=钢铁|");

    WriteTextFile(folder_ + "银行.blk", "");
    EXPECT_EQ(BuildBlockMarket(1), 1);  // forced: built again from the files
    std::string built = Entries();
    // Which of 钢铁 and 银行 becomes BK0002 is left open, so only the first entry is compared by name;
    // built keeps the actual order for later.
    EXPECT_EQ(built.substr(0, std::string("BK0001=自选板块|").size()), "BK0001=自选板块|");
    EXPECT_NE(built.find("BK0003="), std::string::npos);
    EXPECT_EQ(market_->GetStockCount(), 3);
    const MarketCategory& category = market_->block.categories[0];
    EXPECT_EQ(market_->block.categoryCount, 1);
    EXPECT_EQ(category.type, kBlockMarketCategory);
    EXPECT_EQ(category.stockCount, 3);
    EXPECT_STREQ(category.name, "热门板块报价表");
    StockEntry* first = market_->GetStock(0);
    EXPECT_TRUE(IsLongStockEntry(first));
    EXPECT_EQ(first->key.type, kBlockMarketCategory);
    EXPECT_EQ(market_->FindStockIndex("BK0002", kBlockMarketWord, kSearchCode), 1);
    EXPECT_EQ(market_->FindStockIndex("自选板块", kBlockMarketWord, kSearchName), 0);

    // Two user blocks without files come on a later call, numbered after the others.
    WriteTextFile(folder_ + "UsrDefblock.def", "[自定义板块]\n自选板块=-\n我的一=\n钢铁=\n我的二=\n");
    EXPECT_EQ(BuildBlockMarket(0), 1);
    // 自选板块 and 钢铁 are already in the market and are skipped, so the new names take numbers 4 and
    // 5.
    EXPECT_EQ(Entries(), built + "BK0004=我的一|BK0005=我的二|");
    EXPECT_EQ(market_->block.categories[0].stockCount, 5);
    EXPECT_EQ(BuildBlockMarket(0), 0);  // nothing more to add
    EXPECT_EQ(market_->GetStockCount(), 5);
    EXPECT_EQ(AddUserBlocksToMarket(nullptr), 0);
}

TEST_F(BlockMarketTest, ANewDefinitionFileRebuilds)
{
    WriteTextFile(folder_ + "钢铁.blk", "");
    WriteTextFile(folder_ + "block.def", "[行业]\n钢铁=\n");
    EXPECT_EQ(BuildBlockMarket(0), 1);
    EXPECT_EQ(market_->GetStockCount(), 2);
    // block.def from another day: the market is built anew, the files listed again.
    HANDLE file = ::CreateFileA((folder_ + "block.def").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    FILETIME old{};
    // The third field is the day of the week, which the conversion ignores; the date is 4 March
    // 2020. Noon UTC keeps that date in local time for offsets under twelve hours.
    SYSTEMTIME day{2020, 3, 0, 4, 12, 0, 0, 0};
    ::SystemTimeToFileTime(&day, &old);
    ::SetFileTime(file, nullptr, nullptr, &old);
    ::CloseHandle(file);
    ::DeleteFileA((folder_ + "钢铁.blk").c_str());
    EXPECT_EQ(BuildBlockMarket(0), 1);
    // block.def still names 钢铁, but with its file gone it gets no entry; a build that only
    // appended would have kept two.
    EXPECT_EQ(Entries(), "BK0001=自选板块|");
    EXPECT_EQ(market_->dateStamp, 20200304);

    RemoveMarketInfo(kBlockMarketWord);
    EXPECT_EQ(BuildBlockMarket(1), 0);  // no block market
}

TEST_F(BlockMarketTest, CategoryNames)
{
    RegisterFixtureMarkets();
    MarketType words[] = {0x1141, 0x114A, 0x1145, 0x1101, 0x1201, 0x1104, 0x1109};
    CPublicData data;
    EXPECT_STREQ(data.GetCategoryName(&words[0]), "所有A股");
    EXPECT_STREQ(data.GetCategoryName(&words[3]), "");  // no main data object yet
    EXPECT_STREQ(data.GetCategoryName(nullptr), "");
    // Constructing the object is enough to change results: 0x1101 gave an empty name above and
    // gives A股 from here on, while 0x1141 needs no such object.
    MainDataObject main;
    const char* expected[] = {"所有A股", "所有权证", "", "A股", "A股", "基金", ""};
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(data.GetCategoryName(&words[i]), expected[i]) << std::hex << words[i];
    EXPECT_STREQ(GetMarketCategoryName(0x1100, 2), "B股");
    EXPECT_STREQ(GetMarketCategoryName(0x7700, 1), "");
}

}  // namespace
