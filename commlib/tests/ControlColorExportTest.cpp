// The library's SetControlColor export: kind 1 keeps the block, any other kind copies the nine
// groups into the skinned dialogs' colour set with a brush of each colour, and a null block
// changes nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include "commlib/LinkwireApi.h"
#include "shared/skin/ControlColourSet.h"

namespace {

COLORREF BrushColour(HBRUSH brush)
{
    LOGBRUSH lb = {};
    ::GetObjectA(brush, sizeof lb, &lb);
    return lb.lbColor;
}

ControlColourBlock Block(COLORREF base)
{
    ControlColourBlock block = {};
    block.size = sizeof block;
    for (int pair = 0; pair < kControlColourPairs; ++pair)
        SetControlColourPair(block, pair, base + pair, RGB(0, 0, 10 + pair), 0);
    return block;
}

TEST(LinkwireControlColor, TheGroupsOfTheBlockBecomeTheDialogsColoursAndBrushes)
{
    ControlColourBlock block = Block(RGB(10, 20, 30));
    EXPECT_EQ(1, SetControlColor(0, &block));
    for (int pair = 0; pair < kControlColourPairs; ++pair) {
        const ControlColorGroup* group = GetControlColorGroup(pair + 1);
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(RGB(10, 20, 30) + pair, group->colour) << "group " << pair + 1;
        EXPECT_EQ(static_cast<int32_t>(RGB(0, 0, 10 + pair)), group->values[0]) << "group " << pair + 1;
        ASSERT_NE(nullptr, group->brush);
        EXPECT_EQ(group->colour, BrushColour(group->brush)) << "group " << pair + 1;
    }

    // Kind 1 keeps the block and leaves the set; a null block of another kind changes nothing.
    ControlColourBlock kept = Block(RGB(90, 90, 90));
    const HBRUSH brush = GetControlColorGroup(7)->brush;
    EXPECT_EQ(1, SetControlColor(1, &kept));
    EXPECT_EQ(&kept, GetKeptColorBlock());
    EXPECT_EQ(0, SetControlColor(2, nullptr));
    EXPECT_EQ(RGB(10, 20, 30) + 6, GetControlColorGroup(7)->colour);
    EXPECT_EQ(brush, GetControlColorGroup(7)->brush);

    // A later scheme replaces colours and brushes again.
    ControlColourBlock next = Block(RGB(200, 100, 50));
    EXPECT_EQ(1, SetControlColor(2, &next));
    EXPECT_EQ(RGB(200, 100, 50) + 6, BrushColour(GetControlColorGroup(7)->brush));
    EXPECT_EQ(1, SetControlColor(1, nullptr));
    ReleaseControlColorBrushes();
    EXPECT_EQ(nullptr, GetControlColorGroup(7)->brush);
}

}  // namespace
