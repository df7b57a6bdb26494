// One published finance report of a stock, as the answer to request 0x0802 carries it: the
// report date and the 39 finance items in the order of the current-finance file.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint16_t kFinanceReportRequest = 0x0802;
constexpr int kFinanceReportFieldCount = 39;
// The answer's head: the request's 20 bytes, the record count (int16) at +16.
constexpr int kFinanceReportAnswerHead = 20;

#pragma pack(push, 1)
struct FinanceReportRecord {
    int32_t date;  // YYYYMMDD
    float fields[kFinanceReportFieldCount];  // item n at fields[n - 1]
};
#pragma pack(pop)
static_assert(sizeof(FinanceReportRecord) == 160, "a finance report is 160 bytes");
static_assert(offsetof(FinanceReportRecord, fields) == 4, "the items follow the date");
