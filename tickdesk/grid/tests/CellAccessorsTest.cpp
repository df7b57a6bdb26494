// The small defaults of the grid's cell items and the display settings' lookups.
#include <gtest/gtest.h>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCellItem.h"

// Checks what callers get when nothing specific was set: a cell item without pointers falls back
// to fixed bits, and an unknown colour id still yields a usable pointer.
TEST(CellAccessors, AnEntryWithoutFormatPointersFormatsWithTheDefaults)
{
    GridCellItem item;
    EXPECT_EQ(item.MaskBits(), 117);
    EXPECT_EQ(item.FormatBits(), 38);
    int32_t mask = 5, format = 9;
    item.mask = &mask;
    item.format = &format;
    EXPECT_EQ(item.MaskBits(), 5);
    EXPECT_EQ(item.FormatBits(), 9);
}

TEST(CellAccessors, PublicItemsAreNeverNullAndTheColumnFontIgnoresItsId)
{
    GetPublicData()->LoadDefaults();
    ColorItemArray& colours = GetPublicData()->GetColorList();
    ASSERT_GT(colours.GetSize(), 0);
    ColorItem* first = colours[0];
    // Addresses are compared, so the lookup has to return the list entry's own colour and not a
    // copy.
    EXPECT_EQ(GetPublicItemById(first->id), &first->color);
    COLORREF* unknown = GetPublicItemById(31999);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(*unknown, 0xFFFFFFu);
    // Cut to 16 bits, 70000 would be 4464; the expected result is the same shared fallback address
    // that 31999 gets.
    EXPECT_EQ(GetPublicItemById(70000), unknown) << "an id past 16 bits";
    EXPECT_EQ(DefaultColumnFont(10047), DefaultColumnFont(1));
    EXPECT_EQ(DefaultColumnFont(10083), DefaultColumnFont(65535));
}
