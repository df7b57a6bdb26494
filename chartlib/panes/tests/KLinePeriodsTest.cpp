#include <gtest/gtest.h>
#include "chartlib/panes/KLinePeriods.h"

TEST(KLinePeriods, Placeholder) { EXPECT_EQ(6, NextCyclePeriod(5)); }
