// Single numbers about a stock by item id: real-time quote items and finance items.
#pragma once
#include <cstdint>
#include "shared/market/StockKey.h"

struct StockSummary;

// The formula engine's no-value mark as a double.
constexpr double kInvalidItemValue = -2147483648.0;

// Item ids of the finance record.
constexpr unsigned kFinanceBShares = 11155;
constexpr unsigned kFinanceCirculatingA = 11157;
constexpr unsigned kFinanceEarningsPerShare = 11195;

// The real-time item of the record (ids 3 to 40 and the report column ids); priceUnit <= 0
// counts as 1. The invalid value for unknown ids and items that cannot be given.
double GetRealtimeValue(const StockSummary* record, int id, double priceUnit);
// Finance items 3 to 11 (ids 11151 to 11159) and 12 to 39 (ids 11172 to 11199) of a finance
// record (an int32 flag, then 39 floats); the invalid value otherwise.
double GetFinanceValue(const float* financeRecord, unsigned id);
// Circulating shares in hands: B shares or circulating A shares x 100, 0 for an index.
double GetCirculatingHands(const float* financeRecord, const StockKey* key);
