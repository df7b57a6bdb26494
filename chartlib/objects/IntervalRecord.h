// The packed statistics record of a range of bars that the page hands to the statistics
// window (the requester clears it and sets the dates and the fields of bytes 8 to 24).
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"

#pragma pack(push, 1)
struct IntervalRecord {
    int32_t startDate;  // yyyymmdd, -1 for the selection (in/out)
    int32_t endDate;
    int32_t requester[4];
    uint8_t intervalKind;  // 1 interval statistics, 0 stage statistics
    StockKey key;
    int32_t count;
    int32_t firstOpen;
    int32_t firstTime;  // seconds since 1970 of local midnight; 0 for an invalid date
    int32_t high;
    int32_t highTime;
    int32_t low;
    int32_t lowTime;
    int32_t lastClose;
    int32_t lastTime;
    int32_t referenceClose;
    double amountSum;
    double volumeSum;
    double closeSum;
    double circulatingShares;
    uint8_t cleared[4];
};
#pragma pack(pop)
static_assert(sizeof(IntervalRecord) == 109, "IntervalRecord is 109 bytes");
static_assert(offsetof(IntervalRecord, intervalKind) == 24 && offsetof(IntervalRecord, key) == 25);
static_assert(offsetof(IntervalRecord, count) == 33 && offsetof(IntervalRecord, firstTime) == 41);
static_assert(offsetof(IntervalRecord, high) == 45 && offsetof(IntervalRecord, lowTime) == 57);
static_assert(offsetof(IntervalRecord, lastTime) == 65 && offsetof(IntervalRecord, referenceClose) == 69);
static_assert(offsetof(IntervalRecord, amountSum) == 73 && offsetof(IntervalRecord, volumeSum) == 81);
static_assert(offsetof(IntervalRecord, closeSum) == 89 && offsetof(IntervalRecord, circulatingShares) == 97);
static_assert(offsetof(IntervalRecord, cleared) == 105);

// Seconds since 1970 of local midnight of a yyyymmdd date; 0 for an invalid date.
int32_t LocalMidnightSeconds(int32_t yyyymmdd);
