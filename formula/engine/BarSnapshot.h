// One bar of a match as the selection hands it with its result: twelve 32-bit floats.
#pragma once
#include <cstddef>

struct BarSnapshot {
    float date = 0;
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    float amount = 0;
    float volume = 0;
    float zero = 0;
    float previousClose = 0;
    float previousHigh = 0;
    float spare[2] = {};
};
static_assert(sizeof(BarSnapshot) == 48, "BarSnapshot is 48 bytes");
static_assert(offsetof(BarSnapshot, previousClose) == 32 && offsetof(BarSnapshot, spare) == 40);
