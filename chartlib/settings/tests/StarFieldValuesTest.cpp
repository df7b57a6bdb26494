// The star field's field masks and item values, as tables of (item, quote, finance) -> value.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "chartlib/settings/PublicData.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RealTimeQuote.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "TestProgramFolder.h"

namespace {

constexpr uint32_t Bit(int n)
{
    return 1u << n;
}

TEST(StarFieldMask, ItemsOrTheirFieldBitsAndEmptyListsGiveNothing)
{
    CPublicData* data = GetPublicData();
    uint32_t mask = 0xDEAD, extra = 0xBEEF;
    EXPECT_EQ(data->GetStarFieldFieldMask(&mask, &extra, 10071, 10060, 0), 1);
    EXPECT_EQ(mask, Bit(4) | Bit(7) | Bit(9) | Bit(11) | Bit(13) | Bit(15) | Bit(17) | Bit(19) | Bit(21) | Bit(23) |
                        Bit(25));
    EXPECT_EQ(mask & Bit(26), 0u);
    EXPECT_EQ(extra, 0u);

    mask = extra = 0xFFFF;
    EXPECT_EQ(data->GetStarFieldFieldMask(&mask, &extra, 0), 0);
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(extra, 0u);

    struct Case {
        int id;
        uint32_t mask;
        uint32_t extra;
    };
    const Case cases[] = {
        {10048, Bit(0), 0},          {10057, Bit(3), 0},           {10051, Bit(4) | Bit(26), 0},
        {10052, Bit(26), 2},         {10065, Bit(26), 8},          {10066, Bit(26), 4},
        {10069, Bit(4) | Bit(5), 0}, {10070, Bit(1) | Bit(2), 0},  {10106, Bit(10), 0},
        {10107, Bit(11) | Bit(26), 0}, {10120, Bit(24), 0},        {10121, Bit(25) | Bit(26), 0},
        {10112, Bit(16), 0},         {10113, Bit(17) | Bit(26), 0}, {10059, 0, 0},
        // Only the low 16 bits of an id count.
        {0x70000 + 10053, Bit(1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(data->GetStarFieldFieldMask(&mask, &extra, c.id, 0), c.mask != 0 || c.extra != 0 ? 1 : 0);
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(extra, c.extra);
    }
}

// Finance items by id: 11151 to 11159 are floats 3 to 11 of the record, 11172 to 11199
// floats 12 to 39 (float 0 being the record's flag).
void SetItem(FinanceFileRecord& record, int id, float value)
{
    const int index = id <= 11159 ? id - 11148 : id - 11160;
    record.items[index - 1] = value;
}

class StarFieldValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestProgramFolder();
        RegisterFixtureMarkets();
        FinanceFileRecord shares{};
        std::memcpy(shares.code, "600000", 6);
        SetItem(shares, 11151, 5000.0f);
        SetItem(shares, 11155, 300.0f);      // B shares
        SetItem(shares, 11157, 20000.0f);    // circulating A shares
        SetItem(shares, 11195, 0.5f);        // earnings per share
        FinanceFileRecord empty{};
        std::memcpy(empty.code, "600001", 6);  // all zero: no earnings, no capital
        std::string bytes(kFinanceFileHeadSize, '\0');
        bytes.append(reinterpret_cast<const char*>(&shares), sizeof shares);
        bytes.append(reinterpret_cast<const char*>(&empty), sizeof empty);
        const std::string path = std::string(GetFinanceFilePath());
        WriteTextFile(path, bytes);
        ASSERT_EQ(LoadFinanceFile(""), 2);

        entry.key.type = 0x1101;
        entry.key.SetCode("600000");
        entry.previousClose = 10000;
        entry.averageVolume = 4800;
        poor.key.type = 0x1101;
        poor.key.SetCode("600001");
        poor.previousClose = 0;
        poor.averageVolume = 0;

        std::memset(&quote, 0, sizeof quote);
        quote.open = 10100;
        quote.high = 10500;
        quote.low = 9800;
        quote.newPrice = 10250;
        quote.totalVolume = 120000;
        quote.amount = 1.2e9f;
        for (int level = 1; level <= 5; ++level) {
            quote.bid[(level - 1) * 2] = 10250 - level * 10;
            quote.bid[(level - 1) * 2 + 1] = 100 * level;  // 1500 in all
            quote.ask[(level - 1) * 2] = 10250 + level * 10;
            quote.ask[(level - 1) * 2 + 1] = 50 * level;   // 750 in all
        }
        quote.lotWord = 100;
        extra = {300, 7000, 5000};
    }
    void TearDown() override
    {
        FreeFinanceMap(true);
        FreeAllMarkets();
    }
    double Value(int id, const StockEntry* stock = nullptr, const RealTimeQuote* q = nullptr, int divisor = 1000)
    {
        return GetPublicData()->GetStarFieldItemValue(q != nullptr ? q : &quote, &extra,
                                                      stock != nullptr ? stock : &entry, divisor, 2, id);
    }

    StockEntry entry;
    StockEntry poor;
    RealTimeQuote quote;
    RealTimeExtra extra;
};

TEST_F(StarFieldValues, QuoteItemsFromTheQuoteTheExtraRecordAndTheEntry)
{
    const double points = GetMinutePointCount(0x1101);
    const double minutes = GetTotalTradeMinutes(0x1101);
    ASSERT_GT(points, 0);
    struct Case {
        int id;
        double value;
    };
    const Case cases[] = {
        {10048, 10.1},
        {10049, 10.25},
        {10053, 10.5},
        {10054, 9.8},
        {10055, 10.24},
        {10102, 10.24},
        {10110, 10.2},
        {10112, 10.26},
        {10120, 10.3},
        {10050, 0.25},
        {10057, 2.5},
        {10059, 10.0},
        {10051, 1200},  // volume in lots of 100
        {10103, 1},
        {10111, 5},
        {10121, 2.5},
        {10052, 3},
        {10066, 70},
        {10065, 50},
        {10067, 120000},
        {10069, 1.2e9 / 120000},
        {10070, 700.0 / 10000},
        {10060, std::trunc(120000 * points * 100 / ((minutes + 1) * 4800)) * 0.01},
        {10071, std::trunc(750.0 * 10000 / 2250) * 0.01},
        {10072, 7.5},
        {10122, 120000 / (2000000 * 0.0001) * 0.0001},
        {10123, 4800},
        {10124, 10250 / (1000 * 0.5)},
        {10058, 0},
        {10125, 0},
        {10047, 0},
        // Finance items.
        {11151, 5000},
        {11157, 20000},
        {11155, 20000},  // "B股" of an A share shows its circulating A shares
        {11195, 0.5},
        {11160, 0},
        {11200, 0},
        {11221, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_NEAR(Value(c.id), c.value, std::fabs(c.value) * 1e-6 + 1e-9);
    }
}

TEST_F(StarFieldValues, ZeroDivisorsAndMissingRecordsGiveZero)
{
    RealTimeQuote unpriced = quote;
    unpriced.newPrice = 0;
    EXPECT_EQ(Value(10057, nullptr, &unpriced), 0);  // not -100
    EXPECT_EQ(Value(10050, nullptr, &unpriced), 0);
    RealTimeQuote idle = quote;
    idle.totalVolume = 0;
    EXPECT_EQ(Value(10069, nullptr, &idle), 0);
    RealTimeQuote balanced = quote;
    for (int level = 1; level <= 5; ++level)
        balanced.ask[(level - 1) * 2 + 1] = balanced.bid[(level - 1) * 2 + 1];
    EXPECT_EQ(Value(10071, nullptr, &balanced), 0);
    RealTimeQuote emptyBook = quote;
    std::memset(emptyBook.bid, 0, sizeof emptyBook.bid);
    std::memset(emptyBook.ask, 0, sizeof emptyBook.ask);
    EXPECT_EQ(Value(10071, nullptr, &emptyBook), 0);

    // No previous close, average volume, capital or earnings.
    for (int id : {10057, 10070, 10060, 10122, 10124}) {
        SCOPED_TRACE(id);
        const double value = Value(id, &poor);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_EQ(value, 0);
    }
    // A stock with no finance data at all.
    StockEntry unknown;
    unknown.key.type = 0x1101;
    unknown.key.SetCode("600004");
    unknown.previousClose = 10000;
    for (int id : {10122, 10124, 11157, 11151})
        EXPECT_EQ(Value(id, &unknown), 0) << id;

    EXPECT_EQ(Value(10049, nullptr, nullptr, 0), 0);  // no price divisor
    EXPECT_EQ(GetPublicData()->GetStarFieldItemValue(&quote, &extra, nullptr, 1000, 2, 10049), 0);
    EXPECT_EQ(GetPublicData()->GetStarFieldItemValue(nullptr, &extra, &entry, 1000, 2, 10049), 0);
    EXPECT_EQ(GetPublicData()->GetStarFieldItemValue(&quote, nullptr, &entry, 1000, 2, 10049), 0);
    // Finance items need no quote.
    EXPECT_EQ(GetPublicData()->GetStarFieldItemValue(nullptr, nullptr, &entry, 0, 2, 11151), 5000);
}

}  // namespace
