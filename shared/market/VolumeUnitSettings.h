// The user's volume-unit options, part of the display settings record (filled there).
#pragma once
#include <cstdint>

struct VolumeUnitSettings {
    int32_t indexUnit;    // volume unit for indices
    int32_t futuresUnit;  // volume unit for futures and outer markets
    int32_t stockUnit;    // volume unit for other Shanghai and Shenzhen securities
};  // 0 or less: not set
static_assert(sizeof(VolumeUnitSettings) == 12);
