// One condition group of a run: its date window, whether all its items must hold, its items
// and the matches they gave together for the current stock.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "chartlib/indicators/CalcItem.h"

class CalcGroup {
public:
    int32_t daySpan = 0;
    int32_t endDate = 0;  // yyyymmdd
    int32_t allFlag = 0;
    std::vector<std::unique_ptr<CalcItem>> items;
    std::vector<CalcMatch> matches;
    // The item whose bars the first of the matches indexes: with several items, not
    // necessarily the one evaluated last.
    CalcItem* firstMatchItem = nullptr;
};
