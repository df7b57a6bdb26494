// One trading day of the minute pane: the day head a history answer carries (date, previous
// close, quote block, minute count) and the current day's trading state.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/RealTimeQuote.h"

#pragma pack(push, 1)
struct DayRecord {
    int32_t date = 0;           // yyyymmdd; 0 or less: the market's current date
    int32_t previousClose = 0;
    RealTimeQuote quote{};      // the day's quote block: the real-time quote and its last word
    uint8_t quoteTail[4] = {};
    int16_t minuteCount = 241;
    uint8_t spare[2] = {0, 0};
    int32_t trading[6] = {0, 0, 0, 0, 0, 0};  // [1]: the last trade's volume
    uint8_t unused[24] = {};
};
#pragma pack(pop)
static_assert(sizeof(RealTimeQuote) + 4 == 112, "the quote block is 112 bytes");
static_assert(sizeof(DayRecord) == 172, "DayRecord is 172 bytes");
static_assert(offsetof(DayRecord, quote) == 8 && offsetof(DayRecord, minuteCount) == 120);
static_assert(offsetof(DayRecord, trading) == 124 && offsetof(DayRecord, unused) == 148);
constexpr size_t kDayRecordHeadSize = 124;  // what a history answer carries
