// One quote snapshot of the bid/ask history table; also the record layout of its answers.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kHisOrderLevels = 5;

#pragma pack(push, 1)
struct HisOrderRecord {
    int16_t minute;        // minute offset within the trading day
    int16_t lot;           // shares per lot; 0 means 100
    int32_t volume;        // cumulative day volume
    int32_t price;         // last trade
    int32_t reference;     // previous close, for colours
    int32_t bid[kHisOrderLevels * 2];  // price, volume of levels 1 to 5
    int32_t ask[kHisOrderLevels * 2];
};
#pragma pack(pop)
static_assert(sizeof(HisOrderRecord) == 96, "HisOrderRecord is 96 bytes");
static_assert(offsetof(HisOrderRecord, bid) == 16 && offsetof(HisOrderRecord, ask) == 56);
