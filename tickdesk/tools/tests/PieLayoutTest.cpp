// The interval statistics' pie: skipped zero slices, the end of the fourth slice at 100 %,
// labels dropped when twice their width exceeds the chord, the circle at the frame's right.
#include <gtest/gtest.h>
#include "tickdesk/tools/PieLayout.h"

namespace {

std::function<void(const char*, int*, int*)> FixedLabel(int width)
{
    return [width](const char*, int* w, int* h) {
        *w = width;
        *h = 10;
    };
}

TEST(PieLayout, SlicesEndsAndLabels)
{
    const PieRect circle{0, 0, 80, 80};
    const int percents[5] = {60, 25, 10, 5, 0};
    std::vector<PieSlice> slices = LayoutPie(circle, percents, 5, FixedLabel(6));
    ASSERT_EQ(slices.size(), 4u);
    EXPECT_EQ(slices[0].start.x, 80);
    EXPECT_EQ(slices[0].start.y, 40);
    EXPECT_EQ(slices[0].end.x, 8);    // 60 %: (40 + trunc(cos × 40), 40 − trunc(sin × 40))
    EXPECT_EQ(slices[0].end.y, 63);
    EXPECT_EQ(slices[1].start.x, slices[0].end.x);
    EXPECT_EQ(slices[3].index, 3);
    EXPECT_EQ(slices[3].start.x, 78);   // 95 %
    EXPECT_EQ(slices[3].start.y, 52);
    EXPECT_EQ(slices[3].end.x, 79);     // 100 % with π as 22/7 stops short of 3 o'clock
    EXPECT_EQ(slices[3].end.y, 40);
    EXPECT_TRUE(slices[3].labelled);    // chord 12, twice 6 fits
    slices = LayoutPie(circle, percents, 5, FixedLabel(7));
    EXPECT_FALSE(slices[3].labelled);
    slices = LayoutPie(circle, percents, 5, FixedLabel(500));
    EXPECT_TRUE(slices[0].labelled);    // 50 % or more: always
    EXPECT_FALSE(slices[1].labelled);
    // The 60 % label: half the radius at 30 %, point (34, 21), centred above it.
    slices = LayoutPie(circle, percents, 5, FixedLabel(6));
    EXPECT_EQ(slices[0].label.x, 31);
    EXPECT_EQ(slices[0].label.y, 11);
}

TEST(PieLayout, LastSliceClosesAndOutOfRangeShares)
{
    const PieRect circle{0, 0, 80, 80};
    const int whole[5] = {0, 0, 0, 0, 100};
    std::vector<PieSlice> slices = LayoutPie(circle, whole, 5, FixedLabel(6));
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0].end.x, 80);
    EXPECT_EQ(slices[0].end.y, 40);
    const int none[5] = {0, -5, 0, 0, 0};
    EXPECT_TRUE(LayoutPie(circle, none, 5, FixedLabel(6)).empty());
    const int over[5] = {400, 0, 0, 0, 0};
    slices = LayoutPie(circle, over, 5, FixedLabel(6));
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0].percent, 100);
}

TEST(PieLayout, FrameBecomesACircleAtItsRightEdge)
{
    const PieRect square = SquarePieFrame({0, 0, 100, 80});
    EXPECT_EQ(square.left, 20);
    EXPECT_EQ(square.right, 100);
    EXPECT_EQ(square.right - square.left, 80);
    EXPECT_EQ(SquarePieFrame({5, 5, 85, 85}).left, 5);
}

} // namespace
