// The day's figures of the finance table: the first 68 bytes of the finance answer, kept
// current from pushed quotes.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct FinanceQuote {
    uint8_t head[16];
    int32_t minutes;     // trading minutes for the per-minute rows; -1: no division
    int32_t volume;      // shares
    float amount;
    int32_t price;       // price units
    int32_t tradeCount;
    int32_t average10;
    int32_t average20;
    int32_t average50;
    int32_t monthHigh;
    int32_t monthLow;
    int32_t yearHigh;
    int32_t yearLow;
    int32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(FinanceQuote) == 68 && offsetof(FinanceQuote, minutes) == 16 &&
              offsetof(FinanceQuote, tradeCount) == 32 && offsetof(FinanceQuote, yearLow) == 60);

constexpr uint16_t kFinanceLimitRequest = 0x0207;
constexpr uint16_t kFinanceQuoteRequest = 0x0606;
