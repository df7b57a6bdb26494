// The shared range from a range list: each security once by market and code, in the order
// first met; a null list keeps the range, an empty one empties it.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"

namespace {

// Checks how CollectBlockStocks turns a list of RangeItem entries into the shared RangeStockArray.
// FrameSource, installed by SetUp, turns an item into a key, logs it in Asked and adds the stocks
// a test stored under that key in Blocks. Both containers are statics shared by the tests, so
// SetUp clears them. TearDown removes the source and empties the array before the fixture's stocks
// are destroyed.
std::map<std::string, std::vector<StockEntry*>>& Blocks()
{
    static std::map<std::string, std::vector<StockEntry*>> blocks;
    return blocks;
}
std::vector<std::string>& Asked()
{
    static std::vector<std::string> asked;
    return asked;
}

// The page frame: blocks by name, categories as "#<word>".
void FrameSource(const RangeItem& item, CPtrArray& stocks)
{
    // A block is looked up by name, another item by the low 16 bits of its code in decimal:
    // 0x11101 gives 0x1101, so the key is "#4353".
    const std::string key = item.code == kRangeItemBlock ? std::string(item.name) : "#" + std::to_string(item.code & 0xFFFF);
    Asked().push_back(key);
    // operator[] makes an empty entry for an unknown key, so such an item adds no stocks.
    for (StockEntry* stock : Blocks()[key])
        stocks.Add(stock);
}

class RangeStocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Blocks().clear();
        Asked().clear();
        SetRangeStockSource(&FrameSource);
        // S(0) and S(1) share the code 000001 and differ in market type only, so comparing codes
        // alone would lose one of them.
        for (const auto& [type, code] : std::vector<std::pair<MarketType, const char*>>{
                 {0x1100, "000001"}, {0x1200, "000001"}, {0x1101, "600000"}, {0x1201, "000002"}}) {
            stocks.push_back(std::make_unique<StockEntry>());
            stocks.back()->key.type = type;
            stocks.back()->key.SetCode(code);
        }
    }
    void TearDown() override
    {
        SetRangeStockSource(nullptr);
        // The array holds plain pointers to the stocks below, which die with the fixture.
        RangeStockArray().RemoveAll();
    }
    // Stores the addresses of the elements, so items must outlive the list and must not grow after
    // this call.
    static void Fill(CPtrArray& list, std::vector<RangeItem>& items)
    {
        for (RangeItem& item : items)
            list.Add(&item);
    }
    std::vector<StockEntry*> Range()
    {
        std::vector<StockEntry*> out;
        for (INT_PTR i = 0; i < RangeStockArray().GetSize(); ++i)
            out.push_back(static_cast<StockEntry*>(RangeStockArray()[i]));
        return out;
    }
    StockEntry* S(int i) { return stocks[static_cast<size_t>(i)].get(); }
    // Held by pointer so that the addresses given to Blocks do not depend on how the vector grows.
    std::vector<std::unique_ptr<StockEntry>> stocks;
};

TEST_F(RangeStocksTest, SharedSecuritiesOnceAndSameCodesOfTwoMarketsBoth)
{
    Blocks()["#4353"] = {S(2), S(0)};        // category 0x1101
    Blocks()["演示板块"] = {S(0), S(1), S(3)};  // 000001 of Shenzhen beside that of Shanghai
    std::vector<RangeItem> items{{"上海A股", 0x11101}, {"演示板块", kRangeItemBlock}, {"", kRangeItemBlock}};
    CPtrArray list;
    Fill(list, items);
    CollectBlockStocks(&list);
    // S(0) comes with both items but stands once, at the place the first item gave it.
    EXPECT_EQ((std::vector<StockEntry*>{S(2), S(0), S(1), S(3)}), Range());
    // The low 16 bits are the category; an empty block name is not asked for.
    EXPECT_EQ((std::vector<std::string>{"#4353", "演示板块"}), Asked());
}

TEST_F(RangeStocksTest, NullListKeepsTheRangeAndAnEmptyListEmptiesIt)
{
    // The same stock twice within one block, where the first test repeats it across two items.
    Blocks()["甲"] = {S(1), S(1)};
    std::vector<RangeItem> items{{"甲", kRangeItemBlock}};
    CPtrArray list;
    Fill(list, items);
    CollectBlockStocks(&list);
    // A range that is not empty is needed here, or the null call below would have nothing to keep.
    ASSERT_EQ(std::vector<StockEntry*>{S(1)}, Range());
    CollectBlockStocks(nullptr);
    EXPECT_EQ(std::vector<StockEntry*>{S(1)}, Range());
    CPtrArray empty;
    CollectBlockStocks(&empty);
    EXPECT_TRUE(Range().empty());
    // Without the frame's source, blocks contribute nothing.
    SetRangeStockSource(nullptr);
    // Blocks still holds 甲, so only the missing source can explain an empty result.
    CollectBlockStocks(&list);
    EXPECT_TRUE(Range().empty());
}

TEST_F(RangeStocksTest, StockCodeItemsAreFoundByTheirCode)
{
    // Blocks has no entries in this test; the codes must be found in the registered markets.
    RegisterFixtureMarkets();
    std::vector<RangeItem> items{{"600001", kRangeItemStockCode}, {"000001", kRangeItemStockCode}};
    CPtrArray list;
    Fill(list, items);
    CollectBlockStocks(&list);
    const std::vector<StockEntry*> range = Range();
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(GetStockCodeText(&range[0]->key), "600001") << "not the default stock in its place";
    EXPECT_EQ(GetStockCodeText(&range[1]->key), "000001");
    // The range points at stocks of the fixture markets, so it is emptied before they are freed.
    RangeStockArray().RemoveAll();
    FreeAllMarkets();
}

}  // namespace
