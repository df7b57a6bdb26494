// A bar at which a condition held: its date from the data source's date series and its index.
// A data-field condition that holds has no bar: {-1, -1}.
#pragma once
#include <cstdint>

struct CalcMatch {
    int32_t date = -1;
    int32_t bar = -1;
    bool IsBar() const { return !(date == -1 && bar == -1); }
    bool operator==(const CalcMatch& other) const { return date == other.date && bar == other.bar; }
};
static_assert(sizeof(CalcMatch) == 8, "CalcMatch is 8 bytes");
