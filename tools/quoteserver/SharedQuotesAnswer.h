// The shared-memory quote answer (0x8000) of the formula alerts: for each stock the request
// names, n day bars with the day's moving quote as the last one, n the request's batch size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>
#include "shared/market/BarRecord.h"
#include "shared/market/StockKey.h"

constexpr uint16_t kSharedQuotesRequest = 0x8000;
constexpr size_t kSharedQuotesBatchAt = 22;
constexpr size_t kSharedQuotesCountAt = 28;
constexpr size_t kSharedQuotesKeysAt = 32;
constexpr size_t kSharedQuotesRecordsAt = 24;
constexpr int kSharedQuotesMaxBatch = 150;

struct SharedQuotesRequest {
    std::vector<StockKey> keys;  // as many as the bytes hold
    int batch = 0;               // 1 to 150
    uint8_t sequence = 0;
    uint32_t requester = 0;
};
// False for a packet too short to hold its head.
bool ParseSharedQuotesRequest(const uint8_t* packet, size_t length, SharedQuotesRequest& out);

// A stock's day bars (oldest first, today's moving bar last); empty for a stock the market
// does not hold.
using SharedQuotesBars = std::function<std::vector<BarRecord>(const StockKey& key, int batch)>;
// The answer: type, sequence and requester as asked, the record count at 20 and per stock
// {int32 n, key at 4 (code at 6), n bars, a 40-byte block}. Stocks without bars are left out.
std::vector<uint8_t> BuildSharedQuotesAnswer(const SharedQuotesRequest& request, const SharedQuotesBars& bars);
// The last batch − 1 bars of the file before today and the moving quote as today's bar.
std::vector<BarRecord> DayBarsWithToday(const std::vector<BarRecord>& file, const BarRecord& today, int batch);
