// The demo market's published finance reports: four years of half-year and year-end reports
// and the first quarter of the year after, made up from the stock's code so that every run
// shows the same bars.
#pragma once
#include <vector>
#include "shared/market/FinanceReportRecord.h"
#include "shared/market/StockKey.h"

// Oldest first; empty for an index (code starting with a letter or "1A"/"2A").
std::vector<FinanceReportRecord> DemoFinanceReports(const StockKey& key, int lastYear);
