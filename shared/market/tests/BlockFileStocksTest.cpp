#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "MarketFixture.h"
#include "MarketTempFolder.h"
#include "shared/market/BlockFileReader.h"
#include "shared/market/BlockFileStocks.h"
#include "shared/market/DefaultStockEntry.h"
#include "shared/market/ProgramFolders.h"

namespace {

std::string KeyBytes(MarketType type, const char* code)
{
    const StockKey key = FixtureKey(type, code);
    return std::string(reinterpret_cast<const char*>(&key), sizeof key);
}

std::string Word(int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string OldMember(const char* code)
{
    std::string member(12, 'z');
    std::memcpy(&member[2], code, 6);
    return member;
}

class BlockFileStocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(temp_.Path().c_str());
        FreeAllMarkets();
        RegisterFixtureMarkets();
        folder_ = std::string(GetBlockFolder());
    }
    void TearDown() override
    {
        FreeAllMarkets();
        SetModuleFolder(nullptr);
    }
    std::string Path(const char* name) const { return folder_ + name + ".blk"; }
    void Write(const char* name, const std::string& bytes) { MarketTempFolder::WriteBytes(Path(name), bytes); }
    MarketTempFolder temp_;
    std::string folder_;
};

TEST_F(BlockFileStocksTest, KeysAreReadFromCurrentFilesOnly)
{
    const std::string pufa = KeyBytes(0x1101, "600000");
    const std::string shenfa = KeyBytes(0x1201, "000001");
    const struct {
        const char* what;
        std::string bytes;
        int count;
    } cases[] = {
        {"20 bytes", Word(888) + pufa + shenfa, 2},
        {"23 bytes, the fragment ignored", Word(888) + pufa + shenfa + "abc", 2},
        {"4 bytes", Word(888), 0},
        {"another mark", Word(887) + pufa, 0},
        {"old form, not converted here", Word(165) + OldMember("600000"), 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("k", c.bytes);
        GlobalBuffer buffer;
        buffer.Allocate(3);  // a held block is released first
        ASSERT_EQ(ReadBlockFileKeys(buffer, " k "), c.count);
        if (c.count > 0) {
            ASSERT_EQ(buffer.Size(), static_cast<size_t>(c.count) * 8);
            EXPECT_EQ(std::string(static_cast<const char*>(buffer.Data()), buffer.Size()),
                      c.bytes.substr(4, buffer.Size()));
        }
        EXPECT_EQ(MarketTempFolder::ReadBytes(Path("k")), c.bytes);  // read, never written
    }
    GlobalBuffer buffer;
    EXPECT_EQ(ReadBlockFileKeys(buffer, "missing"), 0);
    EXPECT_EQ(ReadBlockFileKeys(buffer, ""), 0);
    EXPECT_EQ(ReadBlockFileKeys(buffer, nullptr), 0);
}

TEST_F(BlockFileStocksTest, StocksInFileOrderWithTheDefaultForUnknownKeys)
{
    Write("s", Word(888) + KeyBytes(0x1201, "000001") + KeyBytes(0x1101, "699999") + KeyBytes(0x1101, "600000"));
    CPtrArray stocks;
    stocks.Add(nullptr);  // appended to, not emptied
    ASSERT_EQ(LoadBlockFileStocks(&stocks, "s"), 3);
    ASSERT_EQ(stocks.GetSize(), 4);
    EXPECT_STREQ(static_cast<StockEntry*>(stocks[1])->key.GetCode(), "000001");
    EXPECT_EQ(static_cast<StockEntry*>(stocks[2]), GetDefaultStockEntry());
    EXPECT_STREQ(static_cast<StockEntry*>(stocks[3])->key.GetCode(), "600000");
    EXPECT_EQ(LoadBlockFileStocks(nullptr, "s"), 3);
    Write("short", "\x78\x03\x00");
    EXPECT_EQ(LoadBlockFileStocks(&stocks, "short"), 0);
    EXPECT_EQ(LoadBlockFileStocks(&stocks, "missing"), 0);
    EXPECT_EQ(stocks.GetSize(), 4);
}

TEST_F(BlockFileStocksTest, OldFormConvertedOnlyWhenEveryCodeResolves)
{
    // 28 bytes, both codes known: a 20-byte file of their keys, written aside.
    Write("old", Word(165) + OldMember("600001") + OldMember("000001"));
    CPtrArray stocks;
    ASSERT_EQ(LoadBlockFileStocks(&stocks, "old"), 2);
    EXPECT_EQ(MarketTempFolder::ReadBytes(Path("old")), Word(888) + KeyBytes(0x1101, "600001") + KeyBytes(0x1201, "000001"));
    EXPECT_FALSE(MarketTempFolder::Exists(Path("old") + ".tmp"));

    // An unknown code: the file stays as it was and the code reaches the reader's callers.
    const std::string unknown = Word(165) + OldMember("600001") + OldMember("777777");
    Write("mixed", unknown);
    std::vector<StockKey> members;
    ASSERT_TRUE(ReadBlockMembers(GetBlockFilePath("mixed"), members));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], FixtureKey(0x1101, "600001"));
    EXPECT_EQ(members[1], FixtureKey(0, "777777"));
    EXPECT_EQ(LoadBlockFileStocks(nullptr, "mixed"), 2);
    EXPECT_EQ(MarketTempFolder::ReadBytes(Path("mixed")), unknown);
}

TEST_F(BlockFileStocksTest, NamesThatAreNoPlainFileNameTouchNoFile)
{
    const std::string outside = temp_.Path() + "x.blk";
    MarketTempFolder::WriteBytes(outside, Word(888) + KeyBytes(0x1101, "600000"));
    GlobalBuffer buffer;
    for (const char* name : {"..\\x", "../x", "C:x", "a\\..\\..\\x", "*", "con"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadBlockFileKeys(buffer, name), 0);
        EXPECT_EQ(LoadBlockFileStocks(nullptr, name), 0);
    }
    EXPECT_EQ(buffer.Data(), nullptr);
}

TEST(GlobalBuffer, AllocatesZeroFilledBlocks)
{
    GlobalBuffer buffer;
    EXPECT_EQ(buffer.Allocate(0), nullptr);
    EXPECT_EQ(buffer.Allocate(-5), nullptr);
    auto* bytes = static_cast<unsigned char*>(buffer.Allocate(64));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(bytes[i], 0);
    buffer.Free();
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.Size(), 0u);
}

}  // namespace
