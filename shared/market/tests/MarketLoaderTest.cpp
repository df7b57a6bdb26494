/*
 * Feeds market records built in memory to LoadMarketRecord and checks the market registered under
 * the record's word. The record builders produce the bytes, Load passes them on, and the tests
 * then look through GetMarketInfo and FindStockByCode. ShanghaiRecord puts the index 1A0001 ahead
 * of the listed stocks, so the counts are one higher than the lists suggest. Markets, restricted
 * types and the module folder are shared by the whole process, so the fixture resets them around
 * each test. The pinyin tests call the initials builder directly.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "GuardedBuffer.h"
#include "InitAnswerBuilder.h"
#include "MarketFixture.h"
#include "PinyinFixture.h"
#include "shared/market/MarketLoader.h"
#include "shared/market/RestrictedMarkets.h"

namespace {
class MarketLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(temp.Path().c_str());
        FreeAllMarkets();
        WriteTestPinyinFile();
    }
    void TearDown() override
    {
        // A restriction left behind would blank the matching stocks in the tests that follow.
        ClearRestrictedMarkets();
        FreeAllMarkets();
        SetModuleFolder(nullptr);
    }
    // The default stock count is far above what these records hold, so it sets no limit. A caller
    // that passes out gets null when the loader hands back no market.
    static int Load(const std::vector<uint8_t>& bytes, int stockCount = 0x7FFF, MarketInfo** out = nullptr)
    {
        MarketInfo* market = nullptr;
        const int result = LoadMarketRecord(bytes.data(), bytes.size(), stockCount, &market, nullptr, true);
        if (out)
            *out = market;
        return result;
    }
    MarketTempFolder temp;
};

// Takes the full field with an explicit length, because the groups are padded with zeros and a
// plain string comparison would stop at the first one.
std::string Field(const char* pinyin)
{
    return std::string(pinyin, kPinyinFieldSize);
}

TEST_F(MarketLoaderTest, PinyinGroups)
{
    // The 16 bytes are four groups of four letters, each padded with zeros. With two readings for
    // the first and last character, the second case gives CQYH, ZQYX, CQYX and ZQYH: both first
    // readings, both second, then the two mixtures.
    struct Case {
        const char* name;
        const char* expected;  // 16 bytes
    } cases[] = {
        {"浦发银行", "PFYHPFYX\0\0\0\0\0\0\0\0"},  // one polyphonic: groups 1 and 2
        {"重庆银行", "CQYHZQYXCQYXZQYH"},      // two: all four groups
        {"银行", "YH\0\0YX\0\0\0\0\0\0\0\0\0\0"},  // reads as two letters
        {"A1银", "Y\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"},  // digits and Latin letters are not listed
        {"浦发银行浦发", "PFYHPFYX\0\0\0\0\0\0\0\0"},  // only the first four characters
        {"", "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"},
    };
    for (const Case& c : cases) {
        char out[kPinyinFieldSize];
        BuildPinyinInitials(c.name, out, static_cast<int>(std::strlen(c.name)));
        EXPECT_EQ(std::string(c.expected, 16), Field(out)) << c.name;
    }
    // Several readings come back separated by a comma, which is where the second group of a name
    // gets its letters.
    EXPECT_STREQ("H,X", GetPinyinLetters("行"));
    EXPECT_STREQ("F", GetPinyinLetters("风"));
}

TEST_F(MarketLoaderTest, PinyinFieldIsExactly16BytesAndNeverReadsPast)
{
    char field[kStockNameSize] = "银行";
    // The lengths claim at least the whole field, so reading has to stop at the zero after the
    // name. 0x10000 would become 0 if it were cut to 16 bits, and the result would then be empty.
    for (int length : {16, 0x10000, 0x12345678, 0x7FFFFFFF}) {
        char out[32];
        // The filler shows how far the builder writes: bytes 16 to 31 must still be 0x55
        // afterwards.
        std::memset(out, 0x55, sizeof(out));
        BuildPinyinInitials(field, out, length);
        EXPECT_EQ(Field("YH\0\0YX\0\0\0\0\0\0\0\0\0\0"), Field(out)) << length;
        EXPECT_EQ(std::string(16, '\x55'), std::string(out + 16, 16)) << length;
    }
    GuardedBuffer guard;
    // Only three bytes are placed, without the literal's final zero, so looking for the second
    // half of the last character would read past the input.
    const char* placed = reinterpret_cast<const char*>(guard.Place("银\xD0", 3));  // a final lead byte
    char out[kPinyinFieldSize];
    BuildPinyinInitials(placed, out, 3);
    EXPECT_EQ(Field("Y\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"), Field(out));
}

TEST_F(MarketLoaderTest, RecordBuildsTheMarketWithPinyinAndKeepsEntriesOfListedKeys)
{
    MarketInfo* market = nullptr;
    ASSERT_EQ(1, Load(ShanghaiRecord(20070305, {{"600000", "浦发银行", 10000, 777}, {"600001", "重庆银行", 5000, 1}})
                          .Bytes(),
                      0x7FFF, &market));
    ASSERT_EQ(GetMarketInfo(0x1100), market);
    EXPECT_EQ(20070305, int{market->block.tradingDate});
    EXPECT_EQ(0x1234, int{market->block.checkWord});
    EXPECT_EQ(2, int{market->block.categoryCount});
    EXPECT_STREQ("A股", market->block.categoryNames[1]);
    StockEntry* kept = FindStockByCode("600000", 0x1100, kSearchCode, false);
    ASSERT_NE(nullptr, kept);
    EXPECT_STREQ("浦发银行", kept->GetName());
    EXPECT_EQ(Field("PFYHPFYX\0\0\0\0\0\0\0\0"), Field(kept->pinyin));
    EXPECT_EQ(777, kept->averageVolume);
    EXPECT_EQ(kept, FindStockByCode("浦发银行", 0x1100, kSearchName, false));
    // Looked up only to show that the entry exists; the pointer is not used after the reload,
    // which removes that stock.
    StockEntry* dropped = FindStockByCode("600001", 0x1100, kSearchCode, false);
    ASSERT_NE(nullptr, dropped);

    // Re-initialised: the entry of 600000 stays the same object, 600001 goes.
    ASSERT_EQ(1, Load(ShanghaiRecord(20070306, {{"600002", "新股", 1, 0}, {"600000", "浦发银行", 10100, 0}}).Bytes()));
    // 600000 moves from position 1 to 2 but keeps its address, so a pointer obtained before a
    // reload still works for a stock that stays listed.
    EXPECT_EQ(kept, FindStockByCode("600000", 0x1100, kSearchCode, false));
    EXPECT_EQ(10100, kept->previousClose);
    EXPECT_EQ(nullptr, FindStockByCode("600001", 0x1100, kSearchCode, false));
    EXPECT_EQ(3, GetMarketInfo(0x1100)->GetStockCount());
}

TEST_F(MarketLoaderTest, RefusedRecordsLeaveTheMarketAsItWas)
{
    ASSERT_EQ(1, Load(ShanghaiRecord(20070305, {{"600000", "浦发银行", 1, 0}}).Bytes()));
    // A copy by value, so it still holds the old contents for the comparison after the refused
    // loads.
    const MarketBlock before = GetMarketInfo(0x1100)->block;

    // Each of these records has one reason to be refused: no date, no stocks, too many categories,
    // no categories, or a market word of zero.
    RecordBuilder noDate = ShanghaiRecord(0, {{"600009", "X", 1, 0}});
    RecordBuilder noStocks(0x1100, "沪", 20070306);
    noStocks.Category("指数", 0x1100, {});
    RecordBuilder sixty(0x1100, "沪", 20070306);
    for (int k = 0; k < 60; ++k)
        sixty.Category("类", 0x1100, {{"60000" + std::to_string(k % 10), "X", 1, 0}});
    RecordBuilder noCategories(0x1100, "沪", 20070306);
    RecordBuilder wordZero(0x0000, "零", 20070306);
    wordZero.Category("A", 0, {{"1", "X", 1, 0}});
    for (RecordBuilder* record : {&noDate, &noStocks, &sixty, &noCategories, &wordZero})
        EXPECT_EQ(0, Load(record->Bytes()));
    EXPECT_EQ(0, std::memcmp(&before, &GetMarketInfo(0x1100)->block, sizeof(before)));
    EXPECT_EQ(2, GetMarketInfo(0x1100)->GetStockCount());
    EXPECT_EQ(nullptr, FindStockByCode("600009", 0x1100, kSearchCode, false));

    // Negative counts and short bytes are refused before anything is read.
    std::vector<uint8_t> bytes = ShanghaiRecord(20070306, {{"600009", "X", 1, 0}}).Bytes();
    // Tries each shorter length, from no bytes up to one less than the full record. The null
    // argument also shows that a caller need not ask for the market.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_EQ(0, LoadMarketRecord(bytes.data(), cut, 0x7FFF, nullptr, nullptr, true)) << cut;
    // Two 0xFF bytes read as -1 in a signed 16-bit field in either byte order.
    bytes[22] = 0xFF;
    bytes[23] = 0xFF;  // c = -1
    EXPECT_EQ(0, Load(bytes));
    EXPECT_EQ(2, GetMarketInfo(0x1100)->GetStockCount());
}

TEST_F(MarketLoaderTest, StockCountIsTheSmallestOfCountTotalAndRecords)
{
    RecordBuilder record = ShanghaiRecord(20070305, {{"600000", "A", 1, 0}, {"600001", "B", 2, 0}, {"600002", "C", 3, 0}});
    // The smallest of 0x7FFF allowed, 2 claimed and 4 sent is 2, so 1A0001 and 600000 are taken
    // and 600001 is left out.
    record.Categories()[1].stockCount = 1;  // the categories claim 2 stocks of the 4 sent
    ASSERT_EQ(1, Load(record.Bytes()));
    EXPECT_EQ(2, GetMarketInfo(0x1100)->GetStockCount());
    EXPECT_EQ(nullptr, FindStockByCode("600001", 0x1100, kSearchCode, false));
    // Here two stocks are sent and claimed, but the argument allows one, so only the index
    // remains.
    ASSERT_EQ(1, Load(ShanghaiRecord(20070305, {{"600000", "A", 1, 0}}).Bytes(), 1));
    EXPECT_EQ(1, GetMarketInfo(0x1100)->GetStockCount());
    // No stock to read: the block changes, the stocks stay.
    ASSERT_EQ(1, Load(ShanghaiRecord(20070307, {{"600005", "E", 1, 0}}).Bytes(), 0));
    EXPECT_EQ(20070307, int{GetMarketInfo(0x1100)->block.tradingDate});
    EXPECT_EQ(1, GetMarketInfo(0x1100)->GetStockCount());
    EXPECT_NE(nullptr, FindStockByCode("1A0001", 0x1100, kSearchCode, false));
}

TEST_F(MarketLoaderTest, RestrictedMarketStocksAreBlanked)
{
    // The restriction is written with decimal digits: 1101 stands for the category type 0x1101, as
    // the checks at the end show.
    AddRestrictedMarket(1101);
    ASSERT_EQ(1, Load(ShanghaiRecord(20070305, {{"600000", "浦发银行", 1, 0}}).Bytes()));
    const MarketInfo* market = GetMarketInfo(0x1100);
    // A blanked stock keeps its slot, so the positions of the other stocks do not shift.
    ASSERT_EQ(2, market->GetStockCount());
    const StockEntry* blank = market->GetStock(1);
    EXPECT_EQ(StockKey{}, blank->key);
    EXPECT_EQ(std::string(16, '\0'), std::string(blank->name, 16));
    EXPECT_EQ(nullptr, FindStockByCode("600000", 0x1100, kSearchCode, false));
    EXPECT_NE(nullptr, FindStockByCode("1A0001", 0x1100, kSearchCode, false));
    EXPECT_EQ(1, IsListedMarketType(0x1101));
    EXPECT_EQ(0, IsListedMarketType(0x1102));
}

TEST_F(MarketLoaderTest, NameTableSlotsAreTrimmedAndCut)
{
    RecordBuilder record = ShanghaiRecord(20070305, {{"600000", "A", 1, 0}});
    // Two spaces and 18 letters fill all 20 bytes, so the slot has no final zero.
    std::memcpy(record.Categories()[1].name, "  ABCDEFGHIJKLMNOPQR", 20);  // 20 bytes, no zero
    ASSERT_EQ(1, Load(record.Bytes()));
    const MarketBlock& block = GetMarketInfo(0x1100)->block;
    // The slot is cut to 19 bytes before the spaces are trimmed, which loses the R and leaves 17
    // letters. Trimming first would have kept all 18.
    EXPECT_EQ(std::string("ABCDEFGHIJKLMNOPQ\0\0\0", 20), std::string(block.categoryNames[1], 20));
    // Only the name table is tidied; the category itself keeps the bytes as they were sent.
    EXPECT_EQ(0, std::memcmp(block.categories[1].name, "  ABCDEFGHIJKLMNOPQR", 20));
}

TEST_F(MarketLoaderTest, VirtualCategoriesNeedTheShanghaiStockList)
{
    EXPECT_EQ(0, AddVirtualCategories(0x1140));
    ASSERT_EQ(1, Load(ShanghaiRecord(20070305, {{"600000", "A", 1, 0}}).Bytes()));
    EXPECT_EQ(1, AddVirtualCategories(0x1140));
    const MarketBlock& block = GetMarketInfo(0x1100)->block;
    // The virtual categories sit in slots from 30 on and are not counted, so a loop up to
    // categoryCount does not reach them.
    EXPECT_EQ(2, int{block.categoryCount});
    EXPECT_EQ(0x1140, int{block.categories[30].type});
    EXPECT_STREQ("所有指数", block.categoryNames[30]);
    EXPECT_STREQ("所有权证 ", block.categoryNames[35]);
    // Command numbers and types advance together: base + 70 belongs to 0x1140 in slot 30, and base
    // + 71 gives 0x1141.
    EXPECT_EQ(GetGroupCommandBase(0x1000) + 70, int{block.commandNumbers[30]});
    EXPECT_EQ(0x1141, GetCommandIdCategory(GetGroupCommandBase(0x1000) + 71));
}
}  // namespace
