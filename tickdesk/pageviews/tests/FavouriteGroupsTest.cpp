// The favourites section's operations on a settings file of the test's own: the lists read
// and written, the combo filled only from keys, and a null value removing a key.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/ComboBox.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/pageviews/FavouriteGroups.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"

namespace {

// Each test gets a settings file in a temp folder of its own, so keys written by one test can't
// show up in another. SetUp points the process-wide settings path at that file and TearDown puts
// the old path back while the folder member still exists.
class FavouriteGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the path is replaced, or there would be nothing to restore.
        previous = GetSettingsFilePath();
        file = folder.Path() + "Peltomark.ini";
        SetSettingsFilePath(file.c_str());
    }
    void TearDown() override { SetSettingsFilePath(previous); }
    CString Raw(const char* key) { return ReadProfileValue("我的收藏夹", key, "<none>", file.c_str()); }
    MarketTempFolder folder;
    std::string file;
    CString previous;
};

TEST_F(FavouriteGroups, ListsAreJoinedWithoutEmptyEntriesAndReadBackWhole)
{
    // The middle entry has an item but no name, so it is dropped together with its "x". Groups are
    // joined by ";" and a name and its items by ",".
    std::vector<NamedStringList> lists = {{"MACD", {}}, {"", {"x"}}, {"KDJ", {"9", "3"}}};
    ASSERT_TRUE(SaveFavouriteGroups("趋势组合", lists));
    EXPECT_STREQ("MACD;KDJ,9,3", Raw("趋势组合").GetString());
    // Reading adds to the vector and returns its new total: one entry already there plus two read
    // gives 3, and the read groups start at index 1.
    std::vector<NamedStringList> read = {{"before", {}}};
    EXPECT_EQ(3, ReadFavouriteGroups("趋势组合", read)) << "appended after what the list held";
    ASSERT_EQ(3u, read.size());
    EXPECT_STREQ("MACD", read[1].name.GetString());
    EXPECT_TRUE(read[1].items.empty());
    EXPECT_STREQ("KDJ", read[2].name.GetString());
    ASSERT_EQ(2u, read[2].items.size());
    EXPECT_STREQ("3", read[2].items[1].GetString());
    EXPECT_FALSE(SaveFavouriteGroups("", lists)) << "an empty key";
    std::vector<NamedStringList> none;
    EXPECT_EQ(0, ReadFavouriteGroups("缺失", none));
}

TEST_F(FavouriteGroups, ANullValueDeletesTheKey)
{
    // The second key stays behind, so the name list shows that only "短线" was removed and not the
    // whole section.
    ASSERT_TRUE(WriteFavouriteEntry("缺省", "VOL;MACD"));
    ASSERT_TRUE(WriteFavouriteEntry("短线", "KDJ"));
    ASSERT_TRUE(WriteFavouriteEntry("短线", nullptr));
    EXPECT_STREQ("<none>", Raw("短线").GetString());
    const std::vector<CString> names = LoadFavouriteNames();
    ASSERT_EQ(1u, names.size());
    EXPECT_STREQ("缺省", names[0].GetString());
}

TEST_F(FavouriteGroups, TheComboIsRefilledOnlyWhenTheSectionHasKeys)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 200, 200, NULL, NULL));
    CComboBox combo;
    // There is no CBS_SORT in the style; with it the combo would order the names itself and the
    // file order check below would fail.
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 150, 200), &host, 10219));
    combo.AddString("kept");
    EXPECT_EQ(0, FillFavouriteCombo(&combo));
    EXPECT_EQ(1, combo.GetCount()) << "no keys: left alone";
    WriteFavouriteEntry("b组", "KDJ");
    WriteFavouriteEntry("a组", "VOL");
    // The refill clears the combo first: "kept" is gone and the count is 2, not 3.
    EXPECT_EQ(2, FillFavouriteCombo(&combo));
    ASSERT_EQ(2, combo.GetCount());
    CString first;
    combo.GetLBText(0, first);
    EXPECT_STREQ("b组", first.GetString()) << "file order";
    combo.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(FavouriteGroups, GroupsSaveInTheirFormAndReadBackEqual)
{
    const std::vector<NamedStringList> three = {{"MACD", {"a", "b"}}, {"KDJ", {}}, {"RSI", {}}};
    ASSERT_TRUE(SaveFavouriteGroups("三组", three));
    EXPECT_STREQ("MACD,a,b;KDJ;RSI", Raw("三组").GetString());
    std::vector<NamedStringList> read;
    ASSERT_EQ(3, ReadFavouriteGroups("三组", read));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(three[i].name.GetString(), read[i].name.GetString());
        ASSERT_EQ(three[i].items.size(), read[i].items.size());
        for (size_t j = 0; j < three[i].items.size(); ++j)
            EXPECT_STREQ(three[i].items[j].GetString(), read[i].items[j].GetString());
    }
    // A last entry without a name leaves its ";"; empty pieces read as nothing.
    ASSERT_TRUE(SaveFavouriteGroups("尾", {{"VOL", {}}, {"", {"x"}}}));
    EXPECT_STREQ("VOL;", Raw("尾").GetString());
    ASSERT_TRUE(WriteFavouriteEntry("缺省", "VOL;MACD"));
    // Split at ";" this gives "", ",", "MA,,5" and "". Only the third has a name, and the empty
    // piece between its commas is skipped, which leaves MA with the single item "5".
    ASSERT_TRUE(WriteFavouriteEntry("空段", ";,;MA,,5;"));
    std::vector<NamedStringList> defaults;
    ASSERT_EQ(2, ReadFavouriteGroups("缺省", defaults));
    EXPECT_TRUE(defaults[0].items.empty() && defaults[1].items.empty());
    std::vector<NamedStringList> pieces;
    ASSERT_EQ(1, ReadFavouriteGroups("空段", pieces));
    ASSERT_EQ(1u, pieces[0].items.size());
    EXPECT_STREQ("5", pieces[0].items[0].GetString());
}

TEST_F(FavouriteGroups, AnEmptyProfileListsNoNames)
{
    // The file exists but holds no bytes, so there is no section to list.
    MarketTempFolder::WriteBytes(file, "");
    EXPECT_TRUE(LoadFavouriteNames().empty());
}

}  // namespace
