// The exchange calculation: one trading-system formula over one stock's history for the
// back-test engine, on the application thread, without a worker.
#pragma once
#include <cstdint>
#include "formula/engine/ExchCalcRequest.h"

// A return code of ExchCalcResult. The request's first-bar pointer stays valid until the next
// exchange calculation.
int ExchangeCalcForStock(ExchCalcRequest* request);
// Copies n elements' values into output line 0, 1 or 2 and sets its count to those copied: 1,
// or 0 when a pointer is missing or the line has room for fewer than n (then only that many
// are copied).
int CopyOutputLine(OutputLineSet* set, const CalcValue* source, int32_t n, int line);
