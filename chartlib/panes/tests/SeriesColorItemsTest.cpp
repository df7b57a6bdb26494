// The default colours of the minute chart's extra series and the maps that bind series to them.
#include <gtest/gtest.h>
#include <string>
#include "chartlib/panes/EtfColorItems.h"
#include "chartlib/panes/SeriesColorMap.h"

namespace {

// One row of the expected defaults. A COLORREF holds blue in the high byte and red in the low one,
// so 0xFF0000 is blue and 0x0000FF is red.
struct Expected {
    const char* name;
    COLORREF colour;
};
// The position in the table is the key, so the order matters: "IOPV" is key 26 and the last row is
// key 28.
constexpr Expected kTable[kEtfColorItemCount] = {
    {"成交价", 0xFFFFFF},   {"成交量", 0xFFFF00},   {"ETF买1", 0xFF00FF},   {"ETF买2", 0x00EAEA},
    {"ETF买3", 0xAE00AE},   {"ETF买4", 0xFFFF00},   {"ETF买5", 0xFF0000},   {"ETF卖1", 0x808080},
    {"ETF卖2", 0x008080},   {"ETF卖3", 0x000080},   {"ETF卖4", 0x808000},   {"ETF卖5", 0x800000},
    {"股份买1", 0xFF0000},  {"股份买2", 0xC07B7B},  {"股份买3", 0x666666},  {"股份买4", 0x0000FF},
    {"股份买5", 0x5BADFF},  {"股份卖1", 0x71B33C},  {"股份卖2", 0x00FFFF},  {"股份卖3", 0x00FF00},
    {"股份卖4", 0x8B8368},  {"股份卖5", 0xFFFFFF},  {"ETF卖自动", 0x008000}, {"ETF买自动", 0x00FF00},
    {"股份买自动", 0x32CD32}, {"股份卖自动", 0x6C6C6C}, {"IOPV", 0xD0C800},     {"成本线1", 0x6A6A6A},
    {"成本线2", 0x6E6E6E},
};

TEST(EtfColorItems, FilledOnceWithTheTable)
{
    InitEtfColorItems();
    for (int key = 0; key < kEtfColorItemCount; ++key) {
        const ColorItem* item = GetEtfColorItem(key);
        ASSERT_NE(nullptr, item);
        EXPECT_STREQ(kTable[key].name, item->name) << key;
        EXPECT_EQ(kTable[key].colour, item->color) << key;
        EXPECT_EQ(0, item->id);
        EXPECT_EQ(0, item->penStyle);
        EXPECT_EQ(1, item->penWidth);
    }
    // Keys run from 0 to 28, so 29 is the first one past the end; both sides give null.
    EXPECT_EQ(nullptr, GetEtfColorItem(29));
    EXPECT_EQ(nullptr, GetEtfColorItem(-1));
    GetEtfColorItem(26)->color = 0x123456;  // a user's change
    SeriesColorMap map;                      // constructs call it again
    InitEtfColorItems();
    EXPECT_EQ(0x123456u, GetEtfColorItem(26)->color) << "a second call changes nothing";
    // The items are shared by the whole process, so the changed colour is put back for the tests
    // that run after this one.
    GetEtfColorItem(26)->color = kTable[26].colour;
}

// Of keys 0, 1, 26 and 27 only the last two are reported, in rising order. The maximum bounds what
// is written.
TEST(SeriesColorMap, CollectKeysSkipsPriceAndVolumeAndStopsAtTheMaximum)
{
    SeriesColorMap map;
    map.AddKeys({0, 1, 26, 27}, 4);
    // The -1 marks places that CollectKeys has not written, so the check of keys[1] shows that a
    // maximum of 1 is kept.
    int16_t keys[4] = {-1, -1, -1, -1};
    EXPECT_EQ(1, map.CollectKeys(keys, 1));
    EXPECT_NE(0, keys[0]);
    EXPECT_NE(1, keys[0]);
    EXPECT_EQ(-1, keys[1]);
    EXPECT_EQ(2, map.CollectKeys(keys, 4));
    EXPECT_EQ(26, keys[0]);
    EXPECT_EQ(27, keys[1]);
    EXPECT_EQ(GetEtfColorItem(27), map.Find(27)->item);
    // The extra line points at the same shared item, so a change of the item's colour shows in
    // both.
    EXPECT_EQ(GetEtfColorItem(27), map.GetExtraLines()->at(27)->colour);
}

TEST(SeriesColorMap, PresentKeysAndSameSizeBuffersKeepTheirValues)
{
    SeriesColorMap map;
    map.AddKeys({3, 4}, 3);
    map.Find(3)->values = {7, 8, 9};
    // Key 3 is present and keeps 7, 8, 9; key 5 is new and starts with three zeros.
    map.AddKeys({3, 5}, 3);
    EXPECT_EQ((std::vector<int32_t>{7, 8, 9}), map.Find(3)->values);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0}), map.Find(5)->values);
    map.ResizeAll(3);
    EXPECT_EQ((std::vector<int32_t>{7, 8, 9}), map.Find(3)->values);
    map.ResizeAll(0);
    EXPECT_TRUE(map.Find(3)->values.empty());
    EXPECT_EQ(nullptr, map.GetExtraLines()->at(3)->values) << "no buffer, nothing to index";
    // Size 2 differs from the emptied buffers, so this gives fresh ones. ClearValues then zeroes
    // the values but keeps the length.
    map.ResizeAll(2);
    map.Find(4)->values = {1, 2};
    map.ClearValues();
    EXPECT_EQ((std::vector<int32_t>{0, 0}), map.Find(4)->values);
    map.DeleteEntries();
    EXPECT_EQ(0, map.GetCount());
    EXPECT_TRUE(map.GetExtraLines()->empty());
}

// Before anything is set, GetSelection fills all four places with 0. Its result is the low 16 bits
// of the second argument: 0x12345 gives 0x2345.
TEST(SeriesColorMap, SelectionValues)
{
    SeriesColorMap map;
    int16_t out[4] = {9, 9, 9, 9};
    EXPECT_EQ(0x2345, map.GetSelection(out, 0x12345));
    EXPECT_EQ((std::vector<int16_t>{0, 0, 0, 0}), std::vector<int16_t>(out, out + 4));
    const int16_t values[4] = {1, -2, 3, 4};
    map.SetSelection(values);
    map.GetSelection(out, 0);
    EXPECT_EQ((std::vector<int16_t>{1, -2, 3, 4}), std::vector<int16_t>(out, out + 4));
}

}  // namespace
