// One page of a grid in paged mode.
#pragma once
#include <cstdint>

// The first and last data row of one page.
struct GridPageRange {
    int32_t first = 0;
    int32_t last = 0;
};
