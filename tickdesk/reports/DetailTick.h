// One trade of the tick detail table; also the record layout of the tick answers and of the
// pushed trade blocks.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct DetailTick {
    int16_t minute;       // minute offset within the trading day
    uint8_t positionSide; // futures
    uint8_t seconds;      // within the minute; 0 for none
    int32_t price;        // price units
    int32_t volume;       // cumulative day volume in an answer, the trade's own once stored
    int32_t bid;
    int32_t ask;
    int32_t extra;        // futures: open interest; Hong Kong: trade-type character in the low byte
};
#pragma pack(pop)
static_assert(sizeof(DetailTick) == 24, "DetailTick is 24 bytes");
static_assert(offsetof(DetailTick, price) == 4 && offsetof(DetailTick, volume) == 8 &&
              offsetof(DetailTick, bid) == 12 && offsetof(DetailTick, ask) == 16 && offsetof(DetailTick, extra) == 20);
