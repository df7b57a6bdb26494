// The Level-2 right bar's sizes by market group: the same group keeps the size, another takes
// its stored size or stores the current one, the stored sizes read back, collapsing.
#include <gtest/gtest.h>
#include <windows.h>
#include "shared/market/LetterPairs.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/globals/RightBarSizes.h"
#include "tickdesk/pageviews/Lvl2RightSizes.h"

namespace {

const CSize kScreen(1280, 1024);

TEST(Lvl2RightSizes, GroupsKeepTheirSizes)
{
    RightBarSizes store;
    Lvl2RightSizes bar(store);
    // The first stock's group has no size yet: it stores the current extent.
    EXPECT_FALSE(bar.OnMarketChange(0x1101, 0, kScreen));
    EXPECT_EQ(0x1000, bar.currentGroup);
    CSize size;
    ASSERT_TRUE(store.Lookup(0x1000, size));
    EXPECT_EQ(CSize(226, 200), size);
    // The user widens the bar; a second stock of the group keeps the width.
    bar.current = CSize(300, 200);
    EXPECT_EQ(1, bar.StoreSize(0, 0x1000, bar.current));
    EXPECT_FALSE(bar.OnMarketChange(0x1102, 0, kScreen));
    EXPECT_EQ(CSize(300, 200), bar.current);
    // Another group with a stored size applies it; back again, the first group's.
    store.Set(0x2000, CSize(180, 200));
    EXPECT_TRUE(bar.OnMarketChange(0x2101, 0, kScreen));
    EXPECT_EQ(CSize(180, 200), bar.current);
    EXPECT_EQ(CSize(300, 200), bar.previous);
    EXPECT_TRUE(bar.OnMarketChange(0x1101, 0, kScreen));
    EXPECT_EQ(CSize(300, 200), bar.current);
    // A group new to the store keeps the current size and stores it.
    EXPECT_FALSE(bar.OnMarketChange(0x3101, 0, kScreen));
    ASSERT_TRUE(store.Lookup(0x3000, size));
    EXPECT_EQ(CSize(300, 200), size);
}

TEST(Lvl2RightSizes, WithoutAStockOrGroupNothingHappens)
{
    RightBarSizes store;
    Lvl2RightSizes bar(store);
    EXPECT_FALSE(bar.OnMarketChange(0, 0, kScreen));
    EXPECT_EQ(0, bar.currentGroup);
    EXPECT_EQ(0, bar.StoreSize(0, 0, CSize(10, 10)));
    EXPECT_TRUE(store.Records().empty());
    EXPECT_EQ(bar.current, bar.GetSizeForGroup(0, 0));
    EXPECT_TRUE(store.Records().empty());
    // With word 0 the shown stock's group counts.
    store.Set(0x2000, CSize(150, 120));
    EXPECT_TRUE(bar.OnMarketChange(0, 0x2000, kScreen));
    EXPECT_EQ(CSize(150, 120), bar.current);
}

TEST(Lvl2RightSizes, SizesBeyondTheScreenAreNotApplied)
{
    RightBarSizes store;
    Lvl2RightSizes bar(store);
    store.Set(0x2000, CSize(5000, 200));
    EXPECT_FALSE(bar.OnMarketChange(0x2101, 0, kScreen));
    EXPECT_EQ(CSize(226, 200), bar.current);
}

TEST(Lvl2RightSizes, StoredSizesReadBackAndBadKeysAreSkipped)
{
    MarketTempFolder folder;
    const std::string file = folder.File("PeltoStrat.ini");
    {
        RightBarSizes store;
        store.Set(0x1000, CSize(240, 210));
        store.Set(0x2000, CSize(200, 180));
        store.Save(file.c_str());
    }
    const uint8_t sizeBytes[8] = {10, 0, 0, 0, 10, 0, 0, 0};
    WriteLetterEncodedProfileString("右小图宽度", "0", sizeBytes, 8, file.c_str());
    WriteLetterEncodedProfileString("右小图宽度", "12288", sizeBytes, 7, file.c_str());
    RightBarSizes read;
    read.LoadOnce(file.c_str());
    CSize size;
    ASSERT_TRUE(read.Lookup(0x1000, size));
    EXPECT_EQ(CSize(240, 210), size);
    ASSERT_TRUE(read.Lookup(0x2000, size));
    EXPECT_EQ(CSize(200, 180), size);
    EXPECT_FALSE(read.Lookup(0, size)) << "key 0";
    EXPECT_FALSE(read.Lookup(0x3000, size)) << "a 7-byte value";
}

TEST(Lvl2RightSizes, CollapsedByTheDockingSide)
{
    struct Case {
        uint32_t style;
        CSize extent;
        bool collapsed;
    };
    const Case cases[] = {
        {kLvl2DockRight, CSize(1, 500), true},  {kLvl2DockRight, CSize(226, 500), false},
        {kLvl2DockLeft, CSize(0, 500), true},   {kLvl2DockTop, CSize(800, 1), true},
        {kLvl2DockBottom, CSize(800, 200), false}, {0, CSize(226, 200), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.collapsed, IsLvl2RightCollapsed(c.style, c.extent)) << c.style;
}

}  // namespace
