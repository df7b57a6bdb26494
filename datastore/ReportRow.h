// One stock's row while a local report answer is built.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"

constexpr int kReportQuoteWords = 28;   // the first 112 bytes of the quote record

#pragma pack(push, 1)
struct ReportRow {
    uint8_t reserved[16];
    StockKey key;
    int32_t reference;   // previous close, average or current volume, by the sort column
    int32_t zero;
    int32_t quote[kReportQuoteWords];
};
#pragma pack(pop)
static_assert(sizeof(ReportRow) == 144, "report row is 144 bytes");
static_assert(offsetof(ReportRow, key) == 16 && offsetof(ReportRow, reference) == 24 &&
              offsetof(ReportRow, quote) == 32, "report row layout");
