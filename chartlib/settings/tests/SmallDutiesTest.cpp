#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/ErrorLog.h"
#include "chartlib/settings/FormerNames.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "TestProgramFolder.h"

namespace {

TEST(ErrorLog, RecordIsStampTextAndLineBreak)
{
    SYSTEMTIME t{};
    t.wYear = 2007;
    t.wMonth = 3;
    t.wDay = 3;
    t.wHour = 9;
    t.wMinute = 5;
    t.wSecond = 7;
    EXPECT_EQ(FormatErrorRecord(t, "abcdef", 3), "***03090507***abc\r\n");
    EXPECT_EQ(FormatErrorRecord(t, "a\nb", 3), "***03090507***a\nb\r\n");
}

TEST(ErrorLog, AppendsAndIgnoresEmptyTexts)
{
    const std::string path = TestProgramFolder() + "error.dat";
    ::DeleteFileA(path.c_str());
    WriteErrorLog("xyz", 0);
    WriteErrorLog("xyz", -4);
    EXPECT_EQ(::GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    WriteErrorLog("void A::B()", 11);
    WriteErrorLog("second", 6);
    const std::string text = ReadFileBytes(path);
    ASSERT_EQ(text.size(), 2 * 16 + 11 + 6u);
    EXPECT_EQ(text.substr(0, 3), "***");
    EXPECT_EQ(text.substr(11, 3), "***");
    EXPECT_EQ(text.substr(14, 13), "void A::B()\r\n");
    EXPECT_EQ(text.substr(text.size() - 8), "second\r\n");
    ::DeleteFileA(path.c_str());
}

TEST(SmallAccessors, IndicatorLineColourOnlyInsideTheList)
{
    TestProgramFolder();
    CPublicData data;
    data.LoadDefaults();
    ASSERT_EQ(data.m_indicatorLineColors.GetSize(), 23);
    struct Case {
        int index;
        bool found;
    } cases[] = {{0, true}, {22, true}, {23, false}, {-1, false}, {0x8000, false}, {0x10000, true}};
    for (const Case& c : cases)
        EXPECT_EQ(data.GetIndicatorLineColor(c.index) != nullptr, c.found) << c.index;
    EXPECT_EQ(data.GetIndicatorLineColor(22), data.m_indicatorLineColors[22]);
}

TEST(SmallAccessors, MapKeepsTheFirstValueOfAKey)
{
    CMapPtrToPtr map;
    int a = 0, b = 0;
    void* key = reinterpret_cast<void*>(26175);
    EXPECT_EQ(FindOrAddMapValue(map, key, &a), &a);
    EXPECT_EQ(FindOrAddMapValue(map, key, &b), &a);
    EXPECT_EQ(map.GetCount(), 1);
}

class FormerNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = TestProgramFolder() + "Setting\\oldname.ini";
        ::CreateDirectoryA((TestProgramFolder() + "Setting").c_str(), nullptr);
        ::DeleteFileA(path_.c_str());
        FreeAllMarkets();
        RegisterFixtureMarkets();
        // Futures names are looked up under the futures group word itself.
        RegisterMarketInfo(BuildMarket(0x4000, 20070305, {{"期货", 0x4000, 1, 0, {{"AL0703", "沪铝", "HL", 0}}}}));
        CreatePlaceholderMarkets();
        market_ = FindMarketInfo(kFormerNameMarketWord);
        ASSERT_NE(market_, nullptr);
    }
    void TearDown() override
    {
        ::DeleteFileA(path_.c_str());
        FreeAllMarkets();
    }
    void SetModified(int minute)
    {
        HANDLE file = ::CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        SYSTEMTIME t{};
        t.wYear = 2007;
        t.wMonth = 3;
        t.wDay = 5;
        t.wHour = 10;
        t.wMinute = static_cast<WORD>(minute);
        FILETIME local{}, utc{};
        ::SystemTimeToFileTime(&t, &local);
        ::LocalFileTimeToFileTime(&local, &utc);
        ::SetFileTime(file, nullptr, nullptr, &utc);
        ::CloseHandle(file);
    }
    std::string Entries() const
    {
        std::string joined;
        for (int i = 0; i < market_->GetStockCount(); ++i) {
            StockEntry* e = market_->GetStock(i);
            joined += std::string(e->GetCode()) + "=" + std::string(e->GetName()) + "|";
        }
        return joined;
    }
    std::string path_;
    MarketInfo* market_ = nullptr;
};

TEST_F(FormerNamesTest, NamesComeLastFirstAsCopiesOfTheRealStock)
{
    WriteTextFile(path_, "[股票曾用名]\n600000=甲,乙\n999999=无\n[期货曾用名]\nAL0703= 铝 \n");
    EXPECT_EQ(LoadFormerNames(1), 1);
    EXPECT_EQ(Entries(), "600000=乙|600000=甲|AL0703=铝|");
    ASSERT_EQ(market_->block.categoryCount, 1);
    EXPECT_EQ(market_->block.categories[0].type, kFormerNameCategory);
    EXPECT_EQ(market_->block.categories[0].stockCount, 3);
    EXPECT_STREQ(market_->block.categories[0].name, "曾用名");
    EXPECT_EQ(market_->GetStock(0)->key.type, 0x1101);  // names the real stock
    EXPECT_EQ(market_->GetStock(0)->previousClose, 10000);
    ASSERT_EQ(market_->GetStockCount(), 3);
    EXPECT_EQ(market_->GetStock(2)->key.type, 0x4000);
}

TEST_F(FormerNamesTest, ManyNamesPerCodeAllGetFilledEntries)
{
    WriteTextFile(path_, "[股票曾用名]\n600000=a1,a2,a3,a4,a5,a6\n600001=b1,b2,b3,b4,b5,b6\n"
                         "000001=c1,c2,c3,c4,c5,c6\n");
    EXPECT_EQ(LoadFormerNames(1), 1);
    ASSERT_EQ(market_->GetStockCount(), 18);
    EXPECT_EQ(market_->block.categories[0].stockCount, 18);
    for (int i = 0; i < 18; ++i) {
        StockEntry* e = market_->GetStock(i);
        EXPECT_FALSE(e->GetName().IsEmpty()) << i;
        EXPECT_FALSE(e->GetCode().IsEmpty()) << i;
    }
    EXPECT_EQ(std::string(market_->GetStock(17)->GetName()), "c1");
}

TEST_F(FormerNamesTest, LoadsAgainOnlyWhenTheFileChanged)
{
    EXPECT_EQ(LoadFormerNames(0), 0);  // no file
    WriteTextFile(path_, "[股票曾用名]\n600000=甲\n");
    SetModified(1);
    EXPECT_EQ(LoadFormerNames(0), 1);
    EXPECT_EQ(market_->dateStamp, 3051001);
    EXPECT_EQ(Entries(), "600000=甲|");
    WriteTextFile(path_, "[股票曾用名]\n600000=乙\n");
    SetModified(1);
    EXPECT_EQ(LoadFormerNames(0), 1);
    EXPECT_EQ(Entries(), "600000=甲|");  // same minute: current
    SetModified(2);
    EXPECT_EQ(LoadFormerNames(0), 1);
    EXPECT_EQ(Entries(), "600000=乙|");
}

TEST_F(FormerNamesTest, KeysWithoutValuesAndEmptyFiles)
{
    WriteTextFile(path_, "[股票曾用名]\n600000=\n");
    EXPECT_EQ(LoadFormerNames(1), 1);
    EXPECT_EQ(market_->GetStockCount(), 0);
    EXPECT_EQ(market_->block.categories[0].stockCount, 0);
    WriteTextFile(path_, "; nothing\n");
    EXPECT_EQ(LoadFormerNames(1), 0);
    FreeAllMarkets();
    WriteTextFile(path_, "[股票曾用名]\n600000=甲\n");
    EXPECT_EQ(LoadFormerNames(1), 0);  // no former-name market
    market_ = nullptr;
}

TEST_F(FormerNamesTest, RandomFilesKeepEntriesInsideTheList)
{
    std::mt19937 random(4113);
    const char* codes[] = {"600000", "600001", "000001", "AL0703", "USDJPY", "DJI", "x", ""};
    const char* sections[] = {"股票曾用名", "期货曾用名", "外汇曾用名", "外盘曾用名", "港股曾用名", "其他"};
    for (int round = 0; round < 30; ++round) {
        std::string text;
        for (int s = 0; s < 4; ++s) {
            text += std::string("[") + sections[random() % 6] + "]\n";
            for (int k = static_cast<int>(random() % 6); k > 0; --k) {
                text += codes[random() % 8];
                text += "=";
                for (int n = static_cast<int>(random() % 40); n > 0; --n)
                    text += "ab,甲 "[random() % 7];
                text += "\n";
            }
        }
        WriteTextFile(path_, text);
        const int result = LoadFormerNames(1);
        ASSERT_TRUE(result == 0 || result == 1);
        if (result == 1 && market_->block.categoryCount == 1) {
            EXPECT_EQ(market_->block.categories[0].stockCount, market_->GetStockCount());
            for (int i = 0; i < market_->GetStockCount(); ++i)
                ASSERT_NE(market_->GetStock(i), nullptr);
        }
    }
}

TEST(HelpTexts, KeyTextOrPlaceholderAndMissingKeysAppended)
{
    const std::string path = TestProgramFolder() + "Setting\\HelpID.cfg";
    ::CreateDirectoryA((TestProgramFolder() + "Setting").c_str(), nullptr);
    WriteTextFile(path, "[设置-颜色]颜色的说明[other]x");
    EXPECT_EQ(std::string(GetHelpIdFileEntry("[设置-颜色]")), "颜色的说明");
    EXPECT_EQ(std::string(GetHelpIdFileEntry("[无此键]")), "这是什么?");
    EXPECT_NE(ReadFileBytes(path).find("[无此键]"), std::string::npos);

    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::string text;
        for (int n = static_cast<int>(random() % 200); n > 0; --n)
            text += "[]-ab\r\n"[random() % 7];
        WriteTextFile(path, text);
        GetHelpIdFileEntry("[a-b]");
    }
    ::DeleteFileA(path.c_str());
}

}  // namespace
