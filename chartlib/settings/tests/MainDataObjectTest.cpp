/*
 * Runs stock lists, block files, market-list requests and the shared data-layer state against two
 * small hand-made markets. The fixture registers the markets and puts a recorder in place of the
 * request sender, so a request ends up in g_sent and can be compared byte by byte. A selector goes
 * into GetStockList, which fills a list of entry pointers, a count and an index. Much of the state
 * is process-wide, so TearDown has to undo it for the next test.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "TestProgramFolder.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/ReportGathering.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/RestrictedMarkets.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

// Holds its own copy of the packet, so it can be examined after the sending call has returned.
struct SentRequest {
    std::vector<uint8_t> bytes;
    uint8_t requester;
};
// The sender is a plain function without a context argument, so its record must be global; SetUp
// empties it.
std::vector<SentRequest> g_sent;

void RecordRequest(const uint8_t* packet, int length, uint8_t requester)
{
    g_sent.push_back({std::vector<uint8_t>(packet, packet + length), requester});
}

// Shanghai as the fixture has it, and Shenzhen with categories 1 and 6.
void RegisterMarkets()
{
    // The high byte of a market word names the exchange and the low digit the category: 0x1206 is
    // Shenzhen's category 6.
    RegisterMarketInfo(BuildMarket(0x1100, 20070305,
        {{"指数", 0x1100, 1000, 0, {{"1A0001", "上证指数", "SZZS", 0}}},
         {"A股", 0x1101, 1000, 0, {{"600000", "浦发银行", "PFYH", 0}, {"600001", "邯郸钢铁", "HDGT", 0}}}}));
    RegisterMarketInfo(BuildMarket(0x1200, 20070305,
        {{"指数", 0x1200, 1000, 0, {{"2A01", "成份指数", "CFZS", 0}}},
         {"A股", 0x1201, 1000, 0, {{"000001", "深发展A", "SFZA", 0}}},
         {"B股", 0x1202, 1000, 0, {}}, {"债券", 0x1203, 1000, 0, {}}, {"基金", 0x1204, 1000, 0, {}},
         {"权证", 0x1205, 1000, 0, {}},
         {"中小板", 0x1206, 1000, 0, {{"002001", "演示中小", "YSZX", 0}, {"002002", "演示中二", "YSZE", 0}}}}));
}

StockKey Key(MarketType type, const char* code)
{
    // Starts from zeros because keys are written out and compared as raw bytes, where leftovers
    // behind a short code would count.
    StockKey key{};
    key.type = type;
    key.SetCode(code);
    return key;
}

// The market slots stay zero, so the word in the key decides what is listed unless a test fills
// them.
StockSelector Selector(uint32_t kind, MarketType word, const char* code = "")
{
    StockSelector selector{};
    selector.kind = kind;
    selector.key = Key(word, code);
    return selector;
}

// The list holds untyped pointers; the cast relies on GetStockList putting in nothing but stock
// entries.
std::vector<std::string> Codes(const CPtrArray& list)
{
    std::vector<std::string> codes;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        codes.emplace_back(static_cast<StockEntry*>(list.GetAt(i))->key.GetCode());
    return codes;
}

class MainDataObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called for its effect alone; the returned folder isn't needed here.
        TestProgramFolder();
        // Drops markets left from elsewhere, so the lists hold just the stocks registered next.
        FreeAllMarkets();
        RegisterMarkets();
        g_sent.clear();
        SetMarketListSender(RecordRequest);
    }
    void TearDown() override
    {
        SetMarketListSender(nullptr);
        ClearRestrictedMarkets();
        FreeAllMarkets();
        // An all-zero key takes the default stock away again; the last test expects to start
        // without one.
        SetDefaultStock(StockKey{});
    }
};

TEST_F(MainDataObjectTest, LastConstructedSelfAndCurrentStock)
{
    EXPECT_EQ(nullptr, GetMainDataObject());
    // Zeroed first, so a type that is still 0 shows that the copy wrote nothing.
    StockEntry copied{};
    CopyCurrentStock(&copied);  // nothing to copy from
    EXPECT_EQ(0, copied.key.type);
    {
        // The constructor makes this object the current one, and leaving the block makes the
        // global pointer null again.
        MainDataObject data;
        EXPECT_EQ(&data, GetMainDataObject());
        EXPECT_EQ(&data, data.GetSelf());
        EXPECT_EQ(CopyCurrentStock, GetCurrentStockCallback());
        const StockKey key = Key(0x1101, "600000");
        const StockEntry* pufa = FindStock(&key, false);
        ASSERT_NE(nullptr, pufa);
        data.SetCurrentQuote(pufa);
        GetCurrentStockCallback()(&copied);
        EXPECT_EQ(0, std::memcmp(&copied, pufa, sizeof(StockEntry)));
    }
    EXPECT_EQ(nullptr, GetMainDataObject());
}

TEST_F(MainDataObjectTest, CombinedShanghaiShenzhenListsBothExchangesAndSmallCaps)
{
    MainDataObject data;
    CPtrArray list;
    int count = -5, index = -1;
    // Bit 0x40 turns 0x1101 into 0x1141, which asks for category 1 of both exchanges: Shanghai
    // first, then Shenzhen, then Shenzhen's small caps from 0x1206.
    const StockSelector selector = Selector(kSelectMarketOrCategory, 0x1101 | 0x40, "000001");
    EXPECT_EQ(nullptr, data.GetStockList(selector, &count, &list, &index));
    EXPECT_EQ((std::vector<std::string>{"600000", "600001", "000001", "002001", "002002"}), Codes(list));
    EXPECT_EQ(5, count);
    EXPECT_EQ(-1, index) << "the selector's key carries the combined word, which no listed stock has";
    // Another category with the bit: no small caps.
    CPtrArray funds;
    // 0x1140 asks for category 0, so this list receives the index of each exchange. The index
    // pointer may be null.
    data.GetStockList(Selector(kSelectMarketOrCategory, 0x1100 | 0x40), &count, &funds, nullptr);
    EXPECT_EQ((std::vector<std::string>{"1A0001", "2A01"}), Codes(funds));
}

TEST_F(MainDataObjectTest, CategoriesMarketListsAndTheFirstStock)
{
    MainDataObject data;
    CPtrArray list;
    int count = 0, index = -1;
    data.GetStockList(Selector(kSelectMarketOrCategory, 0x1101, "600001"), &count, &list, &index);
    EXPECT_EQ((std::vector<std::string>{"600000", "600001"}), Codes(list));
    EXPECT_EQ(2, count);
    // The index counts from 1: 600001 is the second entry, so 2.
    EXPECT_EQ(2, index);
    StockSelector several = Selector(kSelectMarketOrCategory, 0x1101);
    // Filled slots take the place of the key's word: nothing from 0x1101 is listed, and the stocks
    // follow the order of the slots, small caps first.
    several.markets[0] = 0x1206;
    several.markets[1] = 0x1201;
    CPtrArray both;
    data.GetStockList(several, &count, &both, nullptr);
    EXPECT_EQ((std::vector<std::string>{"002001", "002002", "000001"}), Codes(both));
    EXPECT_EQ(3, count);
    // Without a list to fill, the call returns the category's first entry and still counts all of
    // it.
    StockEntry* first = data.GetStockList(Selector(0, 0x1206), &count, nullptr, nullptr);
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("002001", first->key.GetCode());
    EXPECT_EQ(2, count);
    // An unregistered market gives null and sets the count to 0, overwriting the 2 from before.
    EXPECT_EQ(nullptr, data.GetStockList(Selector(0, 0x7700), &count, nullptr, nullptr));
    EXPECT_EQ(0, count);
}

TEST_F(MainDataObjectTest, ListedMarketIsAskedOfTheServer)
{
    // The decimal digits match the hex digits of the market word: 1201 restricts 0x1201.
    AddRestrictedMarket(1201);
    MainDataObject data;
    CPtrArray list;
    int count = 7;
    // The stock is registered locally, yet the list stays empty and the count drops from 7 to 0,
    // because a restricted market is only requested from the server.
    EXPECT_EQ(nullptr, data.GetStockList(Selector(kSelectMarketOrCategory, 0x1201, "000001"), &count, &list, nullptr));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, list.GetSize());
    ASSERT_EQ(1u, g_sent.size());
    // Starts from zeros and compares the whole packet, so a stray byte between the named offsets
    // would fail too.
    std::vector<uint8_t> expected(kMarketListRequestLength, 0);
    expected[0] = 0x01;
    expected[1] = 0x0F;
    // Taken from the recorded request, since the running number depends on the requests sent
    // before.
    expected[2] = g_sent[0].requester;
    const StockKey key = Key(0x1201, "000001");
    std::memcpy(expected.data() + 8, &key, 8);
    expected[16] = 34;
    expected[280] = 8;
    EXPECT_EQ(expected, g_sent[0].bytes);
    RequestMarketList(nullptr, 0x01020304);
    ASSERT_EQ(2u, g_sent.size());
    // The number is one byte, so the cast lets 255 be followed by 0.
    EXPECT_EQ(static_cast<uint8_t>(g_sent[0].requester + 1), g_sent[1].requester);
    EXPECT_EQ(g_sent[1].requester, g_sent[1].bytes[2]);
    EXPECT_EQ(0x00, g_sent[1].bytes[8]);
    EXPECT_EQ(0x10, g_sent[1].bytes[9]);  // market word 0x1000 without a key
    // The second argument lies at offset 280, low byte first: 0x01020304 begins with 04 and ends
    // with 01 at 283.
    EXPECT_EQ(0x04, g_sent[1].bytes[280]);
    EXPECT_EQ(0x01, g_sent[1].bytes[283]);
}

TEST_F(MainDataObjectTest, BlocksThroughTheBlockFilesAndTheStoreReader)
{
    const std::string folder = std::string(GetBlockFolder());
    // The length is given because the four leading bytes contain zeros, at which a plain string
    // would end.
    std::string bytes("\x78\x03\0\0", 4);
    for (const StockKey& key : {Key(0x1201, "000001"), Key(0x1101, "600001")})
        bytes.append(reinterpret_cast<const char*>(&key), sizeof key);
    WriteTextFile(folder + "演示板块.blk", bytes);
    MainDataObject data;
    // The word 0x1101 doesn't filter a block: the Shenzhen stock is listed as well, in file order.
    StockSelector selector = Selector(kSelectBlockKind, 0x1101);
    std::strcpy(selector.blockName, "演示板块");
    CPtrArray list;
    int count = 0;
    data.GetStockList(selector, &count, &list, nullptr);
    EXPECT_EQ((std::vector<std::string>{"000001", "600001"}), Codes(list));
    EXPECT_EQ(2, count);

    EXPECT_TRUE(ReadBlockStocks("演示板块").empty());  // no reader installed yet
    InstallBlockStockReader();
    const std::vector<StockKey> keys = ReadBlockStocks("演示板块");
    ASSERT_EQ(2u, keys.size());
    EXPECT_EQ(Key(0x1201, "000001"), keys[0]);
    // A name with path parts yields no stocks.
    EXPECT_TRUE(ReadBlockStocks("..\\..\\x").empty());
    // The reader is global, and the check for "no reader" above needs it absent at the start.
    SetBlockStockReader(nullptr);
    ::DeleteFileA((folder + "演示板块.blk").c_str());
}

TEST_F(MainDataObjectTest, DefaultStockDataServiceAndPageRecord)
{
    // With neither a key nor a default there is nothing to return.
    EXPECT_EQ(nullptr, FindStockOrDefault(nullptr, false));
    SetDefaultStock(Key(0x1100, "1A0001"));
    ASSERT_NE(nullptr, FindStockOrDefault(nullptr, false));
    EXPECT_STREQ("1A0001", FindStockOrDefault(nullptr, false)->key.GetCode());
    const StockKey pufa = Key(0x1101, "600000");
    // A key that is found takes precedence over the default.
    EXPECT_STREQ("600000", FindStockOrDefault(&pufa, false)->key.GetCode());
    LocalDataSource* service = GetDataService();
    ASSERT_NE(nullptr, service);
    EXPECT_EQ(service, GetDataService());
    // Filled with a nonzero value, so the cleared record below can't be mistaken for an untouched
    // one.
    std::vector<uint8_t> record(kPageRecordSize, 0x5A);
    SetPageRecord(record.data());
    EXPECT_EQ(0, std::memcmp(record.data(), GetPageRecord(), kPageRecordSize));
    // Null clears the record to zeros; GetPageRecord still returns a readable block of full size.
    SetPageRecord(nullptr);
    EXPECT_EQ(std::vector<uint8_t>(kPageRecordSize, 0), std::vector<uint8_t>(GetPageRecord(), GetPageRecord() + kPageRecordSize));
    // Releasing also drops the registered markets, so market and entry pointers fetched earlier
    // must not be used afterwards.
    ReleaseDataLayer();
    EXPECT_EQ(nullptr, GetMarketInfo(0x1100));
    EXPECT_NE(nullptr, GetDataService());  // made again on the next use
}

}  // namespace
