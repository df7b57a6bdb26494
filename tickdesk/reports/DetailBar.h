// One bar of the period bar table: the bar as prepared for display and its five-bar averages.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/BarRecord.h"

#pragma pack(push, 1)
struct DetailBar {
    BarRecord bar;
    int32_t averageClose;
    int32_t averageVolume;
};
#pragma pack(pop)
static_assert(sizeof(DetailBar) == 48, "DetailBar is 48 bytes");
static_assert(offsetof(DetailBar, averageClose) == 40 && offsetof(DetailBar, averageVolume) == 44);
