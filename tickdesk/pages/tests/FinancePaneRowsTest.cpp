// The right-hand finance pane's rows: the field order, the units and the value texts.
#include <gtest/gtest.h>
#include <string>
#include "tickdesk/pages/FinancePaneRows.h"

// Checks the finance pane's two plain functions by table: the text of a field's value and the
// fixed list of field ids.
TEST(FinancePaneRows, ValueTextsTakeTheirUnitAndTrimTheirDecimals)
{
    // Field 11151 counts in 万, so 52000 becomes 5.2亿; field 11172 counts in thousands, so the same
    // number becomes 5200万. Decimals are cut, not rounded: -3.456 gives -3.45, with a leading
    // space for negatives.
    struct Case {
        int field;
        double value;
        const char* text;
    } cases[] = {
        {11151, 52000, "5.2亿"},    {11151, 3500, "3500万"},   {11195, 12, "12元"},       {11195, 0.1234, "0.12元"},
        {11195, 0.005, "0.005元"},  {11195, 0, ""},             {11172, 52000, "5200万"},  {11172, 250000, "2.5亿"},
        {11198, 12.5, "12.5％"},    {11195, -3.456, " -3.45元"}, {11151, -52000, " -5.2亿"}, {11195, -2147483648.0, ""},
        {11195, 0.000001, ""},      {11180, 1.005, "1元"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(FinanceValueText(c.field, c.value).GetString()), c.text) << c.field << " " << c.value;
}

TEST(FinancePaneRows, FieldOrderAsThePaneListsThem)
{
    const auto& ids = FinancePaneFieldIds();
    ASSERT_EQ(ids.size(), 14u + 10u + 6u + 7u);
    EXPECT_EQ(ids.front(), 11151);
    EXPECT_EQ(ids[1], 11157);
    EXPECT_EQ(ids[2], 11199);
    // The second group starts at index 14 and the third at 14 + 10 = 24.
    EXPECT_EQ(ids[14], 11172);
    EXPECT_EQ(ids[23], 11181);
    EXPECT_EQ(ids[24], 11184);
    EXPECT_EQ(ids.back(), 11198);
}
