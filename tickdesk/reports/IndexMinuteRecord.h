// One minute of an index's day as the index minute table keeps it, and the record of the
// minute answer it is built from.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct IndexMinuteRecord {
    int32_t value;           // index value, price units
    int32_t volume;          // cumulative
    float amount;            // cumulative
    int16_t rising;
    int16_t falling;
    int16_t minute;          // offset within the trading day
    int32_t intervalVolume;  // since the previous row
    float intervalAmount;
};

// A minute of the 0x0605 answer; its position in the answer is its minute offset.
struct IndexMinuteAnswerRecord {
    int32_t value;
    int32_t volume;
    float amount;
    int16_t rising;
    int16_t falling;
};
#pragma pack(pop)
static_assert(sizeof(IndexMinuteRecord) == 26);
static_assert(offsetof(IndexMinuteRecord, minute) == 16 && offsetof(IndexMinuteRecord, intervalVolume) == 18 &&
              offsetof(IndexMinuteRecord, intervalAmount) == 22);
static_assert(sizeof(IndexMinuteAnswerRecord) == 16 && offsetof(IndexMinuteAnswerRecord, rising) == 12);
