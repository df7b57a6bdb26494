#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "InitAnswerBuilder.h"
#include "MarketFixture.h"
#include "MarketTempFolder.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketLoader.h"
#include "shared/market/MarketTablesLock.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RestrictedMarkets.h"

namespace {
class MarketFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(temp.Path().c_str());
        FreeAllMarkets();
    }
    void TearDown() override
    {
        FileWriteAside::SetFailureHook(nullptr);
        ClearRestrictedMarkets();
        FreeAllMarkets();
        SetModuleFolder(nullptr);
    }
    std::string InitDat(const char* name) { return std::string(GetFolderPath(kFolderInitDat)) + name; }

    MarketTempFolder temp;
};

MarketInfo* Shanghai()
{
    return BuildMarket(0x1100, 20070305,
                       {{"指数", 0x1100, 1000, 2, {{"1A0001", "上证指数", "SZZS", 3000000}}},
                        {"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 10000}, {"600001", "邯郸钢铁", "HDGT", 5000}}}});
}

TEST_F(MarketFileTest, ShanghaiRoundTripsThrough4352Int)
{
    MarketInfo* market = Shanghai();
    RegisterMarketInfo(market);
    ASSERT_EQ(1, WriteMarketFile(market));
    const std::string bytes = MarketTempFolder::ReadBytes(InitDat("4352.int"));
    ASSERT_EQ(6280u + 3 * 52, bytes.size());
    int32_t version = 0, count = 0;
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&count, bytes.data() + 6276, 4);
    EXPECT_EQ(1000, version);
    EXPECT_EQ(3, count);
    EXPECT_EQ(0, std::memcmp(bytes.data() + 4, &market->block, sizeof(MarketBlock)));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 6280 + 52 + 4, "\x01\x11" "600000", 8));  // second entry's key

    MarketInfo copy(0x1100);
    ASSERT_EQ(1, ReadMarketFile(&copy));
    EXPECT_EQ(0, std::memcmp(&copy.block, &market->block, sizeof(MarketBlock)));
    ASSERT_EQ(3, copy.GetStockCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(market->GetStock(i)->key, copy.GetStock(i)->key);
        EXPECT_STREQ(market->GetStock(i)->GetName(), copy.GetStock(i)->GetName());
        EXPECT_EQ(market->GetStock(i)->previousClose, copy.GetStock(i)->previousClose);
    }
    EXPECT_EQ(2, copy.FindStockIndex("600001", 0, kSearchCode));
    EXPECT_EQ(1, copy.FindStockIndex("pfyh", 0, kSearchPinyin));
    // What was read writes the same bytes again.
    copy.marketWord = 0x1100;
    ASSERT_EQ(1, WriteMarketFileTo(&copy, temp.File("again.int").c_str()));
    EXPECT_EQ(bytes, MarketTempFolder::ReadBytes(temp.File("again.int")));
}

TEST_F(MarketFileTest, LongMarketEntriesTake84Bytes)
{
    auto* market = new MarketInfo(0x1400);
    market->ResizeStocks(2);
    auto* entry = static_cast<LongStockEntry*>(market->GetStock(1));
    entry->key.type = 0x1401;
    entry->key.SetCode("HK0001");
    std::memcpy(entry->longName, "a long name", 11);
    RegisterMarketInfo(market);
    ASSERT_EQ(1, SaveMarketFile(0x1400));
    EXPECT_EQ(6280u + 2 * 84, MarketTempFolder::ReadBytes(InitDat("5120.int")).size());
    MarketInfo copy(0x1400);
    ASSERT_EQ(1, ReadMarketFile(&copy));
    EXPECT_STREQ("a long name", copy.GetStock(1)->GetName());
}

TEST_F(MarketFileTest, VersionOtherThan1000TruncatesTheFile)
{
    MarketInfo* market = Shanghai();
    RegisterMarketInfo(market);
    ASSERT_EQ(1, WriteMarketFile(market));
    std::string bytes = MarketTempFolder::ReadBytes(InitDat("4352.int"));
    const int32_t version = 999;
    std::memcpy(&bytes[0], &version, 4);
    MarketTempFolder::WriteBytes(InitDat("4352.int"), bytes);
    MarketInfo other(0x1100);
    EXPECT_EQ(0, ReadMarketFile(&other));
    EXPECT_EQ(0u, MarketTempFolder::ReadBytes(InitDat("4352.int")).size());
    EXPECT_TRUE(MarketTempFolder::Exists(InitDat("4352.int")));
    EXPECT_EQ(0, other.GetStockCount());
    EXPECT_EQ(0, int{other.block.tradingDate});
}

TEST_F(MarketFileTest, ShortAndEmptyFiles)
{
    MarketInfo market(0x1200);
    EXPECT_EQ(0, ReadMarketFile(&market));  // missing
    MarketTempFolder::WriteBytes(InitDat("4608.int"), std::string("\xE8\x03\0\0abcd", 8));
    EXPECT_EQ(0, ReadMarketFile(&market));  // 8 bytes: left untouched
    EXPECT_EQ(8u, MarketTempFolder::ReadBytes(InitDat("4608.int")).size());

    // Exactly the head with n = 0: the block loads, no stocks.
    MarketFileHead head{};
    head.version = 1000;
    head.block.tradingDate = 20070306;
    MarketTempFolder::WriteBytes(InitDat("4608.int"), std::string(reinterpret_cast<char*>(&head), sizeof(head)));
    EXPECT_EQ(1, ReadMarketFile(&market));
    EXPECT_EQ(20070306, int{market.block.tradingDate});
    EXPECT_EQ(0, market.GetStockCount());
}

TEST_F(MarketFileTest, CountsBeyondTheFileReadOnlyTheWholeRecords)
{
    MarketInfo* market = Shanghai();
    RegisterMarketInfo(market);
    ASSERT_EQ(1, WriteMarketFile(market));
    std::string bytes = MarketTempFolder::ReadBytes(InitDat("4352.int"));
    for (int32_t claimed : {0x7FFFFFFF, -1, 3}) {
        std::string changed = bytes.substr(0, bytes.size() - 20);  // the last record cut short
        std::memcpy(&changed[6276], &claimed, 4);
        MarketTempFolder::WriteBytes(InitDat("4352.int"), changed);
        MarketInfo copy(0x1100);
        ASSERT_EQ(1, ReadMarketFile(&copy)) << claimed;
        EXPECT_EQ(claimed < 0 ? 0 : 2, copy.GetStockCount()) << claimed;
    }
}

TEST_F(MarketFileTest, ReadStockFilesRegistersEachNumberedFile)
{
    MarketInfo* market = Shanghai();
    market->marketWord = 0x1100;
    ASSERT_EQ(1, WriteMarketFileTo(market, InitDat("4352.int").c_str()));
    ASSERT_EQ(1, WriteMarketFileTo(market, InitDat("16640.int").c_str()));  // 0x4100
    delete market;
    MarketTempFolder::WriteBytes(InitDat("0.int"), "junk");
    MarketTempFolder::WriteBytes(InitDat("abc.int"), "junk");
    MarketTempFolder::WriteBytes(InitDat("65536.int"), "junk");  // 0 as 16 bits
    EXPECT_EQ(0, ReadStockFiles(""));
    ASSERT_NE(nullptr, GetMarketInfo(0x1100));
    ASSERT_NE(nullptr, GetMarketInfo(0x4100));
    EXPECT_EQ(0x4100, GetMarketInfo(0x4100)->marketWord);
    EXPECT_EQ(3, GetMarketInfo(0x4100)->GetStockCount());
    EXPECT_NE(nullptr, FindStockByCode("600001", 0x1100, kSearchCode, false));
    // The virtual categories went into 0x1100.
    EXPECT_EQ(0x114A, int{GetMarketInfo(0x1100)->block.categories[35].type});
    EXPECT_STREQ("所有基金 ", GetMarketInfo(0x1100)->block.categoryNames[34]);
    EXPECT_EQ(GetGroupCommandBase(0x1000) + 75, int{GetMarketInfo(0x1100)->block.commandNumbers[35]});
    EXPECT_EQ(nullptr, FindMarketInfo(0));
}

TEST_F(MarketFileTest, AWriterStoppedAtAnyStepLeavesTheOldOrTheNewFile)
{
    MarketInfo* market = Shanghai();
    RegisterMarketInfo(market);
    ASSERT_EQ(1, WriteMarketFile(market));
    const std::string old = MarketTempFolder::ReadBytes(InitDat("4352.int"));
    {
        MarketTablesLock::WriteGuard guard;
        market->block.tradingDate = 20070306;
    }
    const std::vector<uint8_t> encoded = EncodeMarketFile(*market);
    const std::string fresh(encoded.begin(), encoded.end());
    int mostSteps = 0;
    for (int failAt = 0; failAt < 10; ++failAt) {
        int steps = 0;
        FileWriteAside::SetFailureHook([&](int step) { ++steps; return step == failAt; });
        const int result = WriteMarketFile(market);
        FileWriteAside::SetFailureHook(nullptr);
        const std::string now = MarketTempFolder::ReadBytes(InitDat("4352.int"));
        if (failAt < steps) {
            EXPECT_EQ(0, result) << failAt;
            EXPECT_EQ(old, now) << failAt;
        } else {
            EXPECT_EQ(1, result) << failAt;
            EXPECT_EQ(fresh, now) << failAt;
        }
        EXPECT_FALSE(MarketTempFolder::Exists(InitDat("4352.int.tmp"))) << failAt;
        MarketTempFolder::WriteBytes(InitDat("4352.int"), old);
        mostSteps = std::max(mostSteps, steps);
    }
    EXPECT_GT(mostSteps, 0) << "no step of the write could be stopped: it did not write aside";
}

TEST_F(MarketFileTest, MinuteIndexFileOfAnotherDateIsDeleted)
{
    MarketInfo* market = Shanghai();
    RegisterMarketInfo(market);
    const std::string fen = std::string(GetFolderPath(kFolderFenshiDat)) + "4352.fen";
    const auto headWithDate = [](int date) {
        MinuteIndexFileHead head{7, date, 241, 0};
        return std::string(reinterpret_cast<char*>(&head), sizeof(head)) + "slots";
    };
    MarketTempFolder::WriteBytes(fen, headWithDate(20070305));
    EXPECT_EQ(1, CheckFenFileDate(market));
    EXPECT_TRUE(MarketTempFolder::Exists(fen));
    MarketTempFolder::WriteBytes(fen, headWithDate(20070302));
    EXPECT_EQ(1, CheckFenFileDate(market));
    EXPECT_FALSE(MarketTempFolder::Exists(fen));
    MarketTempFolder::WriteBytes(fen, "short");  // date 0
    EXPECT_EQ(1, CheckFenFileDate(market));
    EXPECT_FALSE(MarketTempFolder::Exists(fen));
    EXPECT_EQ(1, CheckFenFileDate(market));  // missing
}
}  // namespace

#include "shared/market/FinanceFile.h"
#include "shared/market/MarketStartup.h"

namespace {
TEST_F(MarketFileTest, StartUpLoadsTheFoldersFilesAndShutDownFreesThem)
{
    MarketInfo* market = Shanghai();
    ASSERT_EQ(1, WriteMarketFileTo(market, InitDat("4352.int").c_str()));
    delete market;
    std::string finance(8 + 166, '\0');
    std::memcpy(&finance[8 + 4], "600000", 6);
    MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "curfinance.fin", finance);
    LoadMarketStartupData();
    EXPECT_NE(nullptr, FindStockByCode("600001", 0x1100, kSearchCode, false));
    EXPECT_NE(nullptr, FindMarketInfo(kMarketLongNames));
    const StockKey key = GetMarketInfo(0x1100)->GetStock(1)->key;
    EXPECT_NE(nullptr, FindFinanceData(&key));
    ReleaseMarketData();
    EXPECT_EQ(nullptr, GetMarketInfo(0x1100));
    EXPECT_EQ(nullptr, FindFinanceData(&key));
}
}  // namespace
