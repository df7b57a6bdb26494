// The interval parameters: each of the five ranges, the warning that names the interval and
// its limit, and OK without a change leaving the caller's array as it was.
#include <gtest/gtest.h>
#include <vector>
#include "tickdesk/pageviews/TableParamSetting.h"

namespace {

// CheckIntervals returns -1 when the values pass, otherwise the zero-based index of the first bad
// one. The warning counts from 1, so index 1 is reported as 区间2.
TEST(TableParamSetting, EachIntervalWithinItsOwnRange)
{
    EXPECT_EQ(DefaultIntervals(), (std::vector<int>{3, 5, 10, 20, 60}));
    EXPECT_EQ(CheckIntervals(DefaultIntervals(), nullptr), -1);
    // The upper limits themselves, 20, 40, 80, 180 and 360, are still accepted; the next line does
    // the same for the lower limit 1.
    EXPECT_EQ(CheckIntervals({20, 40, 80, 180, 360}, nullptr), -1);
    EXPECT_EQ(CheckIntervals({1, 1, 1, 1, 1}, nullptr), -1);
    CString warning;
    EXPECT_EQ(CheckIntervals({3, 41, 10, 20, 60}, &warning), 1);
    EXPECT_STREQ(warning, "区间2设置错误，只能设置1~40之间的值!");
    EXPECT_EQ(CheckIntervals({21, 41, 10, 20, 60}, &warning), 0) << "the first bad value stops the check";
    EXPECT_STREQ(warning, "区间1设置错误，只能设置1~20之间的值!");
    EXPECT_EQ(CheckIntervals({3, 5, 10, 20, 361}, &warning), 4);
    EXPECT_STREQ(warning, "区间5设置错误，只能设置1~360之间的值!");
    EXPECT_EQ(CheckIntervals({3, 5, 0, 20, 60}, nullptr), 2);
    EXPECT_EQ(CheckIntervals({3, 5, 10, -4, 60}, nullptr), 3);
    // With two values given, index 2 is the first one missing and is reported like a bad value.
    EXPECT_EQ(CheckIntervals({3, 5}, nullptr), 2) << "missing values are no values";
}

// IDCANCEL tells the caller that nothing changed, and its array is left alone; IDOK comes with the
// new values stored.
TEST(TableParamSetting, AnUnchangedArrayEndsAsCancel)
{
    std::vector<int> caller{3, 5, 10, 20, 60};
    EXPECT_EQ(StoreIntervals({3, 5, 10, 20, 60}, caller), IDCANCEL);
    EXPECT_EQ(caller, (std::vector<int>{3, 5, 10, 20, 60}));
    EXPECT_EQ(StoreIntervals({4, 5, 10, 20, 60}, caller), IDOK);
    EXPECT_EQ(caller, (std::vector<int>{4, 5, 10, 20, 60}));
    std::vector<int> shorter{3, 5, 10};
    // The first three values agree, but five are not three, so the whole list is stored. The zeros
    // go in as well: StoreIntervals compares and stores, while the ranges are the business of
    // CheckIntervals.
    EXPECT_EQ(StoreIntervals({3, 5, 10, 0, 0}, shorter), IDOK) << "another length is a change";
    EXPECT_EQ(shorter.size(), 5u);
}

}  // namespace
