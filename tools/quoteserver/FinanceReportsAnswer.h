// The answer to a finance report request (0x0802): the request's head with the record count
// at +16, then the stock's reports oldest first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/FinanceReportRecord.h"

// Empty for a request shorter than 28 bytes (head and one stock key).
std::vector<uint8_t> BuildFinanceReportsAnswer(const uint8_t* request, size_t length,
                                               const std::vector<FinanceReportRecord>& reports);
