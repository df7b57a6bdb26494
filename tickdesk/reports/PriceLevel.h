// One price of the price distribution table: the volume traded there and its split into
// seller-initiated (inner) and buyer-initiated (outer) volume.
#pragma once
#include <cstddef>
#include <cstdint>

struct PriceLevel {
    int32_t price;  // price units
    int32_t volume;
    int32_t inner;
    int32_t outer;
};
static_assert(sizeof(PriceLevel) == 16 && offsetof(PriceLevel, inner) == 8 && offsetof(PriceLevel, outer) == 12);

// The largest and smallest inner and outer volume over the levels.
struct PriceLevelRanges {
    int32_t innerMax = 0;
    int32_t innerMin = 0;
    int32_t outerMax = 0;
    int32_t outerMin = 0;
};
