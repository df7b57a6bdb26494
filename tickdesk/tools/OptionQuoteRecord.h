// The records of the Hong Kong options report: one option series quote (83 bytes, packed)
// and the range of one contract month in the quote table (12 bytes).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct OptionQuoteRecord {
    int32_t strikeKey;        // consecutive records of one key share a row
    uint8_t reserved1[10];
    uint8_t kind;             // 'P' a put, else a call
    float strike;
    uint8_t reserved2[4];
    float sheet1First;
    float sheet1Second;
    float analysisSecond;     // sheets 2 to 5
    uint8_t reserved3[4];
    float standardSecond;     // sheet 0
    float bid;                // also sheet 0's first field
    float ask;
    float bidQuantity;
    float askQuantity;
    float analysisFirst;      // sheets 2 to 5
    uint8_t reserved4[20];
};
struct ContractMonthRange {
    int32_t reserved;
    int32_t first;  // the month's first record in the quote table
    int32_t last;   // its last record, inclusive
};
#pragma pack(pop)

static_assert(sizeof(OptionQuoteRecord) == 83, "an option quote is 83 bytes");
static_assert(offsetof(OptionQuoteRecord, kind) == 14 && offsetof(OptionQuoteRecord, strike) == 15 &&
              offsetof(OptionQuoteRecord, sheet1First) == 23 && offsetof(OptionQuoteRecord, sheet1Second) == 27 &&
              offsetof(OptionQuoteRecord, analysisSecond) == 31 && offsetof(OptionQuoteRecord, standardSecond) == 39 &&
              offsetof(OptionQuoteRecord, bid) == 43 && offsetof(OptionQuoteRecord, ask) == 47 &&
              offsetof(OptionQuoteRecord, bidQuantity) == 51 && offsetof(OptionQuoteRecord, askQuantity) == 55 &&
              offsetof(OptionQuoteRecord, analysisFirst) == 59);
static_assert(sizeof(ContractMonthRange) == 12, "a contract month range is 12 bytes");
