// Analysis cells: unit steps, the colour marker against the previous close, sort numbers.
#include <gtest/gtest.h>
#include <string>
#include "tickdesk/reports/AnalysisCell.h"

namespace {

// Each case holds a cell already built by its factory, so the loop compares finished strings.
// MakePrice takes the value, the reference and the price unit, and divides the reference by the
// unit before choosing the mark: 1300 at unit 100 is 13.00, so 12.34 is a fall.
TEST(AnalysisCellFormat, UnitStepsAndMarkers)
{
    // The value is divided by the largest step it reaches: 2.5e8 by 1e8 shows 2.50 with 亿, 25000
    // by 1e4 shows 2.50 with 万. A reference of 0 gives the plus mark, an equal one a blank.
    struct Case {
        const char* what;
        AnalysisCell cell;
        const char* value;
        const char* unit;
    } cases[] = {
        {"price 2.5e8", AnalysisCell::MakePrice(2.5e8, 0, 1000), "+2.50", "亿"},
        {"price 2.5e4", AnalysisCell::MakePrice(25000, 0, 1000), "+2.50", "万"},
        {"price 1500", AnalysisCell::MakePrice(1500, 0, 1000), "+1.50", "千"},
        // 12.34 against 12.000 (unit 1000) and against 13.00 (unit 100): the reference follows
        // the category's price unit.
        {"rise at unit 1000", AnalysisCell::MakePrice(12.34, 12000, 1000), "+12.34", ""},
        {"fall at unit 100", AnalysisCell::MakePrice(12.34, 1300, 100), "-12.34", ""},
        {"flat", AnalysisCell::MakePrice(12.0, 12000, 1000), " 12.00", ""},
        // A whole cent carried as a float is that cent; a true half cent is cut.
        {"float price", AnalysisCell::MakePrice(static_cast<double>(37.23f), 0, 1000), "+37.23", ""},
        {"half cent", AnalysisCell::MakePrice(37.225, 0, 1000), "+37.22", ""},
        {"float percent", AnalysisCell::MakeScaled(static_cast<double>(-2.07f)), "-2.07", ""},
        {"negative percent", AnalysisCell::MakeScaled(-3.456), "-3.45", ""},
        {"amount", AnalysisCell::MakeScaled(123456789.0), "+1.23", "亿"},
        // A count: no sign before it, and a zero is "0".
        {"plain", AnalysisCell::MakePlain(42.9), "42", ""},
        {"plain zero", AnalysisCell::MakePlain(0), "0", ""},
        {"plain negative", AnalysisCell::MakePlain(-3.5), "-3", ""},
        {"plain negative fraction", AnalysisCell::MakePlain(-0.4), "0", ""},
        {"unit number", AnalysisCell::MakeUnitNumber(-15000), "-1.50", "万"},
        {"small unit number", AnalysisCell::MakeUnitNumber(3.14159), "3.14", ""},
        {"invalid", AnalysisCell::MakeUnitNumber(kAnalysisInvalidValue), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, std::string(c.cell.value)) << c.what;
        EXPECT_EQ(c.unit, std::string(c.cell.unit)) << c.what;
        // Even the invalid value, with both strings empty, counts as a number cell and not as
        // text.
        EXPECT_FALSE(c.cell.textOnly) << c.what;
    }
    // Far beyond 32 bits after scaling: formatted, not wrapped.
    const AnalysisCell huge = AnalysisCell::MakePrice(1e30, 0, 1000);
    // Just the unit and the leading mark are compared, since the digits of 1e30 are not exact in a
    // double.
    EXPECT_EQ("亿", std::string(huge.unit));
    EXPECT_EQ('+', huge.value[0]);
}

TEST(AnalysisCellSort, NumbersByUnitTextAndTime)
{
    AnalysisCell cell;
    struct Case {
        const char* value;
        const char* unit;
        bool textOnly;
        int column;
        double expected;
    } cases[] = {
        {"1.5", "万", false, 10057, 15000},
        {"2.50", "亿", false, 10057, 2.5e8},
        {"3", "千", false, 10057, 3000},
        {"-4.25", "", false, 10057, -4.25},
        {"7", "个", false, 10057, 0},
        {"演示", "", true, 10057, 0},
        {"10:31:05", "", false, kAnalysisTimeColumn, 103105},
    };
    // One cell serves all cases, so all three fields are set on each pass and nothing carries
    // over.
    for (const Case& c : cases) {
        cell.value = c.value;
        cell.unit = c.unit;
        cell.textOnly = c.textOnly;
        // The number is the text times its unit, so 1.5 with 万 is 15000. An unknown unit or a text
        // cell gives 0. A time drops its colons: 10:31:05 becomes 103105.
        EXPECT_DOUBLE_EQ(c.expected, AnalysisCell::GetSortNumber(&cell, c.column)) << c.value << c.unit;
    }
    // A missing cell sorts as 0.
    EXPECT_EQ(0, AnalysisCell::GetSortNumber(nullptr, 10057));
    EXPECT_EQ("1.5万", std::string(AnalysisCell{false, "1.5", "万"}.GetText()));
}

}  // namespace
