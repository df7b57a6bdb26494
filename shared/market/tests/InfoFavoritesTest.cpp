// Favourites files as bytes, and the search over a folder tree of news files.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shared/market/FileWriteAside.h"
#include "shared/market/InfoFavorites.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

InfoItem Item(const char* title, int32_t date, int32_t number = 7)
{
    InfoItem item{};
    std::strncpy(item.title, title, sizeof item.title - 1);
    item.date = date;
    item.number = number;
    return item;
}

// A news file: the tagged head, then the items.
std::string News(const std::vector<InfoItem>& items)
{
    std::string bytes(16, '\0');
    std::memcpy(&bytes[0], "zqinfo", 6);
    for (const InfoItem& item : items)
        bytes.append(reinterpret_cast<const char*>(&item), sizeof item);
    return bytes;
}

std::vector<std::string> Titles(const std::string& file)
{
    int count = 0;
    const std::vector<uint8_t> entries = LoadFavoriteFile(&count, file.c_str());
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i) {
        InfoItem item;
        std::memcpy(&item, entries.data() + i * kFavoriteEntrySize, sizeof item);
        titles.emplace_back(item.title);
    }
    return titles;
}

TEST(InfoFavorites, TheFileOfWholeEntries)
{
    MarketTempFolder temp;
    const std::string path = temp.File("a.fav");
    int count = -1;
    MarketTempFolder::WriteBytes(path, "");
    EXPECT_TRUE(LoadFavoriteFile(&count, path.c_str()).empty());
    EXPECT_FALSE(MarketTempFolder::Exists(path)) << "an empty file is deleted";
    MarketTempFolder::WriteBytes(path, std::string(1040, 'x'));
    EXPECT_EQ(1040u, LoadFavoriteFile(&count, path.c_str()).size());
    EXPECT_EQ(2, count);
    MarketTempFolder::WriteBytes(path, std::string(1000, 'x'));
    EXPECT_TRUE(LoadFavoriteFile(&count, path.c_str()).empty());
    EXPECT_EQ(0, count);
    EXPECT_EQ(1000u, MarketTempFolder::ReadBytes(path).size()) << "a damaged file stays as it is";
}

TEST(InfoFavorites, AddingKeepsOneEntryAnItemAndWritesAside)
{
    MarketTempFolder temp;
    const std::string path = temp.File("b.fav");
    StockKey stock{};
    stock.type = 0x1101;
    stock.SetCode("600000");
    ASSERT_EQ(1, AddFavorite(Item("Abc新闻", 20261201), &stock, "%s特色资讯路径", "巨潮资讯", "演示", "InfoTree.ini", path.c_str()));
    EXPECT_EQ(0, AddFavorite(Item("aBC新闻", 20261201), nullptr, "p", "s", "k", "i", path.c_str()))
        << "other capitals, same date and number: the same item";
    EXPECT_EQ(1, AddFavorite(Item("Abc新闻", 20261201, 8), nullptr, "p", "", "k", "i", path.c_str()));
    const std::string bytes = MarketTempFolder::ReadBytes(path);
    ASSERT_EQ(2u * kFavoriteEntrySize, bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data() + 256, &stock, sizeof stock));
    EXPECT_EQ(std::string("%s特色资讯路径;巨潮资讯;演示;InfoTree.ini"), std::string(bytes.data() + 264));
    EXPECT_EQ(std::string("p; ;k;i"), std::string(bytes.data() + kFavoriteEntrySize + 264));
    EXPECT_EQ(std::string(8, '\0'), bytes.substr(kFavoriteEntrySize + 256, 8)) << "no security";

    // A write that stops on the way leaves the old file.
    FileWriteAside::SetFailureHook([](int step) { return step == 1; });
    EXPECT_EQ(0, AddFavorite(Item("third", 1), nullptr, "p", "s", "k", "i", path.c_str()));
    FileWriteAside::SetFailureHook(nullptr);
    EXPECT_EQ(bytes, MarketTempFolder::ReadBytes(path));

    EXPECT_EQ(1, ClearFavoriteFile(path.c_str(), false));
    EXPECT_EQ(0u, MarketTempFolder::ReadBytes(path).size());
    EXPECT_TRUE(MarketTempFolder::Exists(path));
    EXPECT_EQ(1, ClearFavoriteFile(path.c_str(), true));
    EXPECT_FALSE(MarketTempFolder::Exists(path));
    EXPECT_EQ(0, ClearFavoriteFile("", true));
}

TEST(InfoFavorites, TitlesMatchAtCharacterBoundariesAndDatesByRange)
{
    // "中国" is D6D0 B9FA; this title's characters B0D6, D0B9 and FAA1 hold those bytes across
    // their boundaries.
    const char across[] = "\xB0\xD6\xD0\xB9\xFA\xA1";
    const std::vector<InfoItem> items = {Item("中国银行", 20261201), Item(across, 20261202), Item("银行", 20261203)};
    std::vector<const InfoItem*> hits;
    EXPECT_EQ(1, SearchNewsTitles(items.data(), 3, hits, {"中国"}, NULL, nullptr));
    EXPECT_EQ(&items[0], hits[0]);
    EXPECT_EQ(2, SearchNewsTitles(items.data(), 3, hits, {"银行", ""}, NULL, nullptr)) << "every word; empty always";
    EXPECT_EQ(0, SearchNewsTitles(items.data(), 3, hits, {}, NULL, nullptr));
    EXPECT_EQ(2, SelectNewsItemsByDate(items.data(), 3, hits, 20261202, 20261203, NULL, nullptr));
    EXPECT_EQ(0, SelectNewsItemsByDate(items.data(), 3, hits, 0, 0, NULL, nullptr));
    SearchState stop{kSearchStopAll};
    EXPECT_EQ(0, SelectNewsItemsByDate(items.data(), 3, hits, 1, 99999999, NULL, &stop));
    SearchState walkOnly{kSearchStopWalk};
    EXPECT_EQ(3, SelectNewsItemsByDate(items.data(), 3, hits, 1, 99999999, NULL, &walkOnly))
        << "4 stops the walk, not a selection";
}

class InfoSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDirectoryA(temp_.File("a").c_str(), nullptr);
        CreateDirectoryA(temp_.File("a\\b").c_str(), nullptr);
        MarketTempFolder::WriteBytes(temp_.File("a\\one.nws"), News({Item("上证指数上涨", 20261201), Item("银行", 20261202)}));
        MarketTempFolder::WriteBytes(temp_.File("a\\b\\two.NWS"), News({Item("上证指数上涨", 20261201), Item("深证", 20261210)}));
        MarketTempFolder::WriteBytes(temp_.File("a\\b\\bad.nws"), std::string(300, '\x01'));
        MarketTempFolder::WriteBytes(temp_.File("a\\other.txt"), News({Item("上证", 20261201)}));
        result_ = temp_.File("hits.fav");
    }
    void Search(std::vector<CString> words, int32_t first, int32_t last, const SearchState* state = nullptr)
    {
        SearchInfoFiles(temp_.File("a/").c_str(), words, first, last, "巨潮资讯", "搜索", "InfoTree.ini", result_.c_str(),
                        ".nws", NULL, state);
    }
    MarketTempFolder temp_;
    std::string result_;
};

TEST_F(InfoSearchTest, WordsOrDatesCollectEachHitOnce)
{
    Search({}, 0, 0);
    EXPECT_FALSE(MarketTempFolder::Exists(result_)) << "no words, no dates: nothing";
    Search({"上证"}, 20300101, 20300102);
    EXPECT_EQ(std::vector<std::string>{"上证指数上涨"}, Titles(result_)) << "words ignore the dates; one hit in two files";
    const std::string bytes = MarketTempFolder::ReadBytes(result_);
    EXPECT_EQ(std::string("%s特色资讯路径;巨潮资讯;搜索;InfoTree.ini"), std::string(bytes.data() + 264));
    Search({}, 20261202, 20261231);
    std::vector<std::string> titles = Titles(result_);
    std::sort(titles.begin() + 1, titles.end());  // the walk's order among the new hits is the folder's
    std::vector<std::string> expected = {"上证指数上涨", "银行", "深证"};
    std::sort(expected.begin() + 1, expected.end());
    EXPECT_EQ(expected, titles);
}

TEST_F(InfoSearchTest, TheStateStopsTheWalkAndItsDepthIsBounded)
{
    SearchState stop{kSearchStopWalk};
    Search({"上证"}, 0, 0, &stop);
    EXPECT_FALSE(MarketTempFolder::Exists(result_));
    // The walk goes at most 32 levels down, so a tree that loops (a link back up, where the
    // file system reports none) ends.
    std::string deep = temp_.File("a");
    for (int level = 1; level <= 34; ++level) {
        deep += "\\d";
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
        if (level == 20)
            MarketTempFolder::WriteBytes(deep + "\\near.nws", News({Item("近处", 20261201)}));
    }
    MarketTempFolder::WriteBytes(deep + "\\far.nws", News({Item("远处", 20261201)}));
    Search({"处"}, 0, 0);
    EXPECT_EQ(std::vector<std::string>{"近处"}, Titles(result_));
}

}  // namespace
