// One column of the finance bar chart: a report date, the item's value at that date and how
// its bar and labels are coloured.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>

class CFont;

struct FinanceBarItem {
    double value = 0.0;  // storage units of the view's unit descriptor
    int32_t date = 0;    // yyyymmdd
    int32_t words[3] = {15555, 7, 0};
    int16_t depth = 0;  // pixel depth of the top and side faces; 0 = the width
    int16_t width = 0;  // pixel offset of the faces; 0 = column width / 8
    COLORREF barColour = 0x00C000;
    COLORREF barColour2 = 0x00FF00;
    COLORREF barColour3 = 0x00FF00;
    COLORREF valueColour = 0x00D400;
    CFont* valueFont = nullptr;  // borrowed; null = the figure's text font
    COLORREF dateColour = 0x808000;
    CFont* dateFont = nullptr;  // borrowed; null = the figure's text font
    COLORREF labelBackColour = 0xFF000000;
};

// One row of a finance report as the view holds it: the report date, then one value per
// column of the report.
struct FinanceReportRow {
    int32_t date = 0;
    std::vector<float> values;
};

// How the view describes the storage unit of an item column.
#pragma pack(push, 1)
struct FinanceUnitDescriptor {
    int32_t divisor = 1;
    char unit[32] = {};
};
#pragma pack(pop)
static_assert(sizeof(FinanceUnitDescriptor) == 36, "the unit descriptor is 36 bytes");
