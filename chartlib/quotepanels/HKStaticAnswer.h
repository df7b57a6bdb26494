// The Hong Kong static-data answer 0x0609: averages, month and 52-week extremes, the
// valuation or gearing ratios and the per-trade and per-minute bases of one security.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"

constexpr uint16_t kHKStaticType = 0x0609;

#pragma pack(push, 1)
struct HKStaticAnswer {
    uint16_t type;
    uint8_t sequence;
    uint8_t reserved;
    int32_t requester;
    StockKey key;
    int32_t minutes;  // trading minutes, divisor of the per-minute figures
    int32_t volume;   // shares
    float turnover;
    int32_t reference;  // the previous close
    int32_t trades;
    int32_t earningsRatio;  // expected, x 1000 (stocks)
    int32_t yieldOrGearing;           // x 1000: dividend yield (stocks), gearing (warrants)
    int32_t discountOrEffective;      // x 1000: price discount (stocks), effective gearing (warrants)
    int32_t averages[3];              // 10, 20 and 50 days
    int32_t monthHigh;
    int32_t monthLow;
    int32_t yearHigh;  // 52 weeks
    int32_t yearLow;
    int32_t volatility;  // historical, x 1000
};
#pragma pack(pop)
static_assert(offsetof(HKStaticAnswer, key) == 8 && offsetof(HKStaticAnswer, minutes) == 16);
static_assert(offsetof(HKStaticAnswer, reference) == 28 && offsetof(HKStaticAnswer, earningsRatio) == 36);
static_assert(offsetof(HKStaticAnswer, averages) == 48 && offsetof(HKStaticAnswer, monthHigh) == 60);
static_assert(offsetof(HKStaticAnswer, yearLow) == 72 && offsetof(HKStaticAnswer, volatility) == 76);
static_assert(sizeof(HKStaticAnswer) == 80);
