#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include "MarketFixture.h"
#include "platform/classlib/Time.h"
#include "shared/market/CodeHashTable.h"
#include "shared/market/DefaultStockEntry.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/StockUnits.h"

namespace {
StockKey Key(MarketType type, const char* code)
{
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

class MarketTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeAllMarkets();
        SetStockLookupHook(nullptr);
        RegisterFixtureMarkets();
    }
    void TearDown() override
    {
        FreeAllMarkets();
        SetStockLookupHook(nullptr);
    }
};

struct UnitCase {
    const char* name;
    int actual;
    int expected;
};

TEST_F(MarketTablesTest, UnitAndLookupRules)
{
    const StockKey outer = Key(0x5900, "DJI");
    const StockKey futures = Key(0x4100, "CU0703");
    const StockKey unknownForex = Key(0x8100, "GBPUSD");
    const StockKey yen = Key(0x8100, "USDJPY");
    const StockKey euro = Key(0x8100, "EURUSD");
    const StockKey bond = Key(0x1101, "130001");
    const StockKey fund = Key(0x1101, "500001");
    const StockKey share = Key(0x1101, "600000");
    const StockKey beyond = Key(0x110F, "600000");
    const StockKey composite = Key(0x1200, "2C01  ");
    const StockKey otherIndex = Key(0x1100, "1B0009");
    const StockEntry* futuresEntry = FindStock(&futures, false);
    ASSERT_NE(nullptr, futuresEntry);
    const VolumeUnitSettings settings{10, 5, 1000};
    const UnitCase cases[] = {
        {"market decimals of 0x5900", GetMarketPriceDecimals(0x5900), 3},
        {"price decimals of a 0x5900 key", GetPriceDecimals(&outer), 2},
        {"outer 0x5402", GetMarketPriceDecimals(0x5402), 4},
        {"futures market decimals", GetMarketPriceDecimals(0x4100), 0},
        {"futures entry decimals", GetEntryPriceDecimals(futuresEntry), 2},
        {"futures price decimals", GetPriceDecimals(&futures), 2},
        {"forex not in the tables", GetPriceDecimals(&unknownForex), 4},
        {"forex close 120", GetPriceDecimals(&yen), 2},
        {"forex close 1.3", GetPriceDecimals(&euro), 4},
        {"Hong Kong", GetMarketPriceDecimals(0x2100), 3},
        {"B shares", GetMarketPriceDecimals(0x1102), 3},
        {"funds", GetMarketPriceDecimals(0x1104), 4},
        {"code prefix 13", GetPriceDecimals(&bond), 3},
        {"code prefix 500", GetCodePriceDecimals(&fund), 3},
        {"code 600000", GetCodePriceDecimals(&share), -1},
        {"null key decimals", GetPriceDecimals(nullptr), 2},
        {"null entry decimals", GetEntryPriceDecimals(nullptr), 2},
        {"price unit", GetPriceUnit(&share), 1000},
        {"category 0xF reads category 0", GetPriceUnit(&beyond), 1000},
        {"unregistered price unit", GetMarketPriceUnit(0x6100), 1},
        {"null key price unit", GetPriceUnit(nullptr), 1},
        {"hand of A shares", GetSharesPerHand(0x1101, 0), 100},
        {"hand of a bond", GetSharesPerHand(0x1103, 0), 1},
        {"hand of an index", GetSharesPerHand(0x1100, 0), 1},
        {"hand of futures", GetSharesPerHand(0x4105, 0), 1},
        {"hand of outer", GetSharesPerHand(0x5101, 0), 1},
        {"hand of forex", GetSharesPerHand(0x8101, 0), 1},
        {"configured hand", GetSharesPerHand(0x1101, 50), 50},
        {"configured hand read as int16", GetSharesPerHand(0x1101, 0x10000), 100},
        {"volume unit null", GetVolumeUnit(nullptr, 0), 1},
        {"configured index unit", GetConfiguredVolumeUnit(&composite, &settings), 10},
        {"configured stock unit", GetConfiguredVolumeUnit(&share, &settings), 1000},
        {"configured futures unit", GetConfiguredVolumeUnit(&futures, &settings), 5},
        {"configured forex unit", GetConfiguredVolumeUnit(&yen, &settings), 1},
        {"no settings", GetConfiguredVolumeUnit(&share, nullptr), 100},
        {"kind of 2C01", GetMajorIndexKind(&composite), 25},
        {"kind of another index", GetMajorIndexKind(&otherIndex), 40},
        {"kind of a share", GetMajorIndexKind(&share), 96},
        {"kind of null", GetMajorIndexKind(nullptr), 96},
        {"clock 570", OffsetToClockMinute(0x1101, 0, nullptr), 570},
        {"clock 690", OffsetToClockMinute(0x1101, 120, nullptr), 690},
        {"clock 781", OffsetToClockMinute(0x1101, 121, nullptr), 781},
        {"clock capped at 900", OffsetToClockMinute(0x1101, 400, nullptr), 900},
        {"clock without market", OffsetToClockMinute(0x6101, 10, nullptr), 0},
        {"offset of 13:00", ClockToMinuteOffset(0x1101, 1300), 120},
        {"offset of 12:00", ClockToMinuteOffset(0x1101, 1200), 0},
        {"offset of 9:31", ClockToMinuteOffset(0x1101, 931), 1},
        {"minute points", GetMinutePointCount(0x1101), 241},
        {"minute points of word 0", GetMinutePointCount(0), 0},
        {"stock count of category 1", GetCategoryStockCount(0x1101), 3},
        {"stock count of 0xF: the last category", GetCategoryStockCount(0x110F), 1},
        {"first index of category 1", GetCategoryFirstIndex(0x1101), 2},
        {"first index of 0xF: category 0", GetCategoryFirstIndex(0x110F), 0},
        {"trailing blank found", GetMarketInfo(0x1100)->FindStockIndex("600000 ", 0, kSearchCode), 2},
        {"code case ignored", GetMarketInfo(0x1100)->FindStockIndex("1a0001", 0, kSearchCode), 0},
        {"pinyin of four letters", GetMarketInfo(0x1100)->FindStockIndex("pfyh", 0, kSearchPinyin), 2},
        {"name", GetMarketInfo(0x1100)->FindStockIndex("邯郸钢铁", 0, kSearchName), 3},
        {"empty text", GetMarketInfo(0x1100)->FindStockIndex("", 0, kSearchCode), -1},
        {"no search flag", GetMarketInfo(0x1100)->FindStockIndex("600000", 0, 0), -1},
        {"command base of group 4", GetGroupCommandBase(0x4101), 26576},
        {"command base of group 3", GetGroupCommandBase(0x3101), -1},
    };
    for (const UnitCase& c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.name;
}

TEST_F(MarketTablesTest, ShanghaiWarrantsAndHongKongShowSingleShares)
{
    const StockKey warrant = Key(0x110A, "580000");
    const StockKey shenzhenWarrant = Key(0x120A, "031001");
    const StockKey hongKong = Key(0x2101, "00001");
    EXPECT_EQ(1, GetVolumeUnit(&warrant, 0));
    EXPECT_EQ(100, GetVolumeUnit(&shenzhenWarrant, 0));
    EXPECT_EQ(1, GetVolumeUnit(&hongKong, 0));
    const StockKey group7 = Key(0x7101, "X1");
    EXPECT_EQ(1, GetVolumeUnit(&group7, 0));
    EXPECT_EQ(100, GetVolumeUnit(&shenzhenWarrant, 0));
}

TEST_F(MarketTablesTest, MarketLookupsMaskAsDocumented)
{
    EXPECT_EQ(nullptr, FindMarketInfo(0x1101));
    EXPECT_EQ(0x1100, GetMarketInfo(0x1101)->marketWord);
    EXPECT_EQ(nullptr, FindMarketInfo(0));
    RegisterMarketInfo(new MarketInfo(0x1000));
    EXPECT_EQ(0x1000, FindMarketInfo(0x1101)->marketWord);
    auto* duplicate = new MarketInfo(0x1100);
    EXPECT_EQ(1, RegisterMarketInfo(duplicate));
    EXPECT_NE(duplicate, GetMarketInfo(0x1100));  // the registered one stays
    delete duplicate;
    EXPECT_EQ(0, RegisterMarketInfo(nullptr));
    EXPECT_EQ(1, RemoveMarketInfo(0x1001));
    EXPECT_EQ(0, RemoveMarketInfo(0x1000));
}

TEST_F(MarketTablesTest, WalkOrderDecidesTheFirstMatch)
{
    // 0x1100 and 0x1210 share bucket 0; the newer one comes first in the walk.
    RegisterMarketInfo(BuildMarket(0x1210, 20070305, {{"新", 0x1211, 1, 0, {{"600000", "同码", "TM", 0}}}}));
    EXPECT_EQ(0x1211, FindStockByCode("600000", 0, kSearchCode, false)->key.type);
    EXPECT_EQ(0x1101, FindStockByCode("600000", 0x1100, kSearchCode, false)->key.type);
    MarketInfo* market = nullptr;
    EXPECT_EQ(0, FindStockIndexInMarkets(&market, "600000", 0x1213, kSearchCode));
    EXPECT_EQ(0x1210, market->marketWord);
    EXPECT_EQ(-1, FindStockIndexInMarkets(&market, "999999", 0, kSearchCode));
    EXPECT_EQ(nullptr, market);
}

TEST_F(MarketTablesTest, FallbackEntryAndHook)
{
    EXPECT_EQ(nullptr, FindStockByCode("999999", 0, kSearchCode, false));
    StockEntry* fallback = FindStockByCode("999999", 0, kSearchCode, true);
    ASSERT_EQ(GetDefaultStockEntry(), fallback);
    EXPECT_EQ(0x1101, fallback->key.type);
    EXPECT_STREQ("600000", fallback->GetCode());
    EXPECT_EQ(nullptr, FindStockByCode("999999", 0, kSearchCode | kSearchNoFallback, true));
    EXPECT_EQ(nullptr, FindStock(nullptr, false));
    EXPECT_EQ(GetDefaultStockEntry(), FindStock(nullptr, true));

    static StockEntry* current = nullptr;
    current = FindStockByCode("000001", 0x1200, kSearchCode, false);
    SetStockLookupHook([](StockEntry* entry, int) { entry->CopyFrom(current); });
    EXPECT_EQ(0x1201, GetDefaultStockEntry()->key.type);
    EXPECT_STREQ("深发展A", GetDefaultStockEntry()->GetName());
    SetStockLookupHook(nullptr);
    current->key.SetCode("000002");
    EXPECT_STREQ("000001", GetDefaultStockEntry()->GetCode());  // no hook: left as it was
    current->key.SetCode("000001");
    // Put the process-wide entry back as it was made.
    SetStockLookupHook([](StockEntry* entry, int) {
        entry->ClearFields();
        entry->key.type = 0x1101;
        entry->key.SetCode("600000");
    });
    GetDefaultStockEntry();
    SetStockLookupHook(nullptr);
}

TEST_F(MarketTablesTest, FindStockUsesTheKeysMarket)
{
    const StockKey key = Key(0x1201, "000001");
    EXPECT_EQ(0x1201, FindStock(&key, false)->key.type);
    const StockKey wrongMarket = Key(0x1101, "000001");
    EXPECT_EQ(nullptr, FindStock(&wrongMarket, false));
    EXPECT_STREQ("沪铜", FindStockByCodeSkipLong("cu0703", 0, kSearchCode)->GetName());
    EXPECT_EQ(0x1200, FindMajorIndexEntry(27)->key.type);
    EXPECT_EQ(nullptr, FindMajorIndexEntry(24));  // 1B0001 is not listed
    EXPECT_EQ(nullptr, FindMajorIndexEntry(40));
}

TEST_F(MarketTablesTest, NextAndPreviousStockWrapInTheCategory)
{
    EXPECT_STREQ("600000", GetNextStock("600004", 0x1101, kSearchCode)->GetCode());
    EXPECT_STREQ("600004", GetPrevStock("600000", 0x1101, kSearchCode)->GetCode());
    EXPECT_STREQ("600001", GetNextStock("600000", 0x1101, kSearchCode)->GetCode());
    // Entries with an empty code or a leading blank are skipped.
    GetMarketInfo(0x1100)->GetStock(3)->key.SetCode(" 60001");
    EXPECT_STREQ("600004", GetNextStock("600000", 0x1101, kSearchCode)->GetCode());
    // A category of one stock comes back to the stock itself.
    EXPECT_STREQ("900901", GetNextStock("900901", 0x1102, kSearchCode)->GetCode());
    EXPECT_EQ(nullptr, GetNextStock("999999", 0x1101, kSearchCode));
}

TEST_F(MarketTablesTest, GroupsAndCounts)
{
    RegisterMarketInfo(BuildMarket(0x1210, 20070305, {{"新", 0x1211, 1, 0, {{"000002", "二", "E", 0}}}}));
    CreatePlaceholderMarkets();
    CPtrArray markets;
    EXPECT_EQ(4, GetMarketsOfGroup(0x1000, markets));
    const MarketType expected[] = {0x1100, 0x1200, 0x1210, 0x1400};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], static_cast<MarketInfo*>(markets.GetAt(i))->marketWord);
    CWordArray words;
    EXPECT_EQ(4, GetMarketWordsOfGroup(0x1000, words));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], words.GetAt(i));
    EXPECT_EQ(16, CountStocksInMarkets(nullptr, 0));
    EXPECT_EQ(12, CountStocksInMarkets(nullptr, 0x1101));
    CPtrArray stocks;
    EXPECT_EQ(2, CountStocksInMarkets(&stocks, 0x8000));
}

TEST_F(MarketTablesTest, CategoryCommandNumbers)
{
    EXPECT_EQ(1, NumberMarketCategories(0x1000));
    // Shanghai is walked before Shenzhen (buckets 0 and 16): five numbers, then two.
    EXPECT_EQ(26637, GetCategoryCommandId(0x1100, 0));
    EXPECT_EQ(26641, GetCategoryCommandId(0x1100, 4));
    EXPECT_EQ(26643, GetCategoryCommandId(0x1200, 1));
    EXPECT_EQ(-1, GetCategoryCommandId(0x1200, 5));
    EXPECT_EQ(0x1102, GetCommandIdCategory(26639));
    EXPECT_EQ(-1, GetCommandIdCategory(99999));
}

TEST_F(MarketTablesTest, MinuteOffsetToTime)
{
    CTime time;
    EXPECT_EQ(1, MinuteOffsetToTime(&time, 0x1101, 121, false, 0));
    EXPECT_EQ(CTime(2007, 3, 5, 13, 1, 0), time);
    EXPECT_EQ(1, MinuteOffsetToTime(&time, 0x1101, 235, true, 0));  // snapped to the close
    EXPECT_EQ(CTime(2007, 3, 5, 15, 0, 0), time);
    EXPECT_EQ(2, MinuteOffsetToTime(&time, 0x1101, 500, false, 2));
    EXPECT_EQ(CTime(2007, 3, 5, 15, 0, 0), time);
    EXPECT_EQ(0, MinuteOffsetToTime(&time, 0x1101, 500, false, 1));
    EXPECT_EQ(CTime(2007, 3, 5, 0, 0, 0), time);
    EXPECT_EQ(0, MinuteOffsetToTime(&time, 0x6101, 1, false, 0));
}

TEST(CodeHashTable, SlotsAreNeverOverwritten)
{
    CodeHashTable table;
    EXPECT_EQ(0, table.Create(0));
    ASSERT_EQ(1, table.Create(static_cast<int>(CodeHashTable::kCodeSlots)));
    const StockKey a = Key(0x1101, "600000");
    const StockKey b = Key(0x1201, "600000");
    const int first = 7, second = 8;
    EXPECT_EQ(1, table.AddKey(&a, &first));
    EXPECT_EQ(0, table.AddKey(&b, &second));
    ASSERT_NE(nullptr, table.FindKey(&b));
    EXPECT_EQ(7, *table.FindKey(&b));
    // Code hash: powers of 33 over the signed bytes, mod 999999.
    const uint32_t h = '6' * 39135393u + '0' * 1185921u + '0' * 35937u + '0' * 1089u + '0' * 33u + '0';
    EXPECT_EQ(h % 999999u, CodeHashTable::CodeSlot(a));
    EXPECT_EQ(7, *table.GetAt(static_cast<int>(h % 999999u)));

    CodeHashTable small;
    small.Create(10);
    EXPECT_EQ(1, small.Add("abc", &first));
    EXPECT_EQ(0, small.Add(CString("abc"), &second));
    EXPECT_EQ(7, *small.Find("abc"));
    EXPECT_EQ(('a' * 33u + 'b') * 33u + 'c', CodeHashTable::TextHash("abc", 3));
    EXPECT_EQ(0, small.AddKey(&a, &first));  // the code slot lies beyond ten slots
    EXPECT_EQ(nullptr, small.GetAt(10));
    EXPECT_EQ(nullptr, small.GetAt(-1));
}
}  // namespace

namespace {
// An outer market whose night session runs past midnight.
void RegisterNightMarket(int tradingDate)
{
    MarketInfo* market = BuildMarket(0x5900, tradingDate, {{"外盘", 0x5900, 100, 0, {{"DJI", "道琼斯", "DQS", 0}}}});
    MarketCategory& category = market->block.categories[0];
    category.sessions[0] = {1260, 1440};
    category.sessions[1] = {0, 300};
    category.lastMinuteOffset = 480;
    RegisterMarketInfo(market);
}

class NightMarketTest : public ::testing::Test {
protected:
    void SetUp() override { FreeAllMarkets(); }
    void TearDown() override { FreeAllMarkets(); }
};

TEST_F(NightMarketTest, SessionsPastMidnightMoveTheDateOverTheWeekend)
{
    CTime time;
    RegisterNightMarket(20070309);  // a Friday
    EXPECT_EQ(1, MinuteOffsetToTime(&time, 0x5900, 100, false, 0));
    EXPECT_EQ(CTime(2007, 3, 9, 22, 40, 0), time);
    EXPECT_EQ(1, MinuteOffsetToTime(&time, 0x5900, 200, false, 0));  // past midnight: Saturday
    EXPECT_EQ(CTime(2007, 3, 10, 0, 20, 0), time);
    EXPECT_EQ(1, MinuteOffsetToTime(&time, 0x5900, 100, false, 1));  // the next trading day
    EXPECT_EQ(CTime(2007, 3, 12, 0, 0, 0), time);
    EXPECT_EQ(0, MinuteOffsetToTime(&time, 0x5900, 600, false, 0));
    EXPECT_EQ(CTime(2007, 3, 12, 5, 0, 0), time);
    EXPECT_EQ(1260, OffsetToClockMinute(0x5900, 0, nullptr));
    int crosses = 0;
    EXPECT_EQ(120, OffsetToClockMinute(0x5900, 300, &crosses));
    EXPECT_EQ(1, crosses);

    FreeAllMarkets();
    RegisterNightMarket(20070310);  // a Saturday: a Sunday result moves on and says so
    EXPECT_EQ(0, MinuteOffsetToTime(&time, 0x5900, 200, false, 0));
    EXPECT_EQ(CTime(2007, 3, 12, 0, 20, 0), time);
}
}  // namespace
